<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>FleetMessages</name>
    <message>
        <source>Line %1 of the plan is not UTF-8 text: save the plan from the spreadsheet as &quot;CSV UTF-8&quot;.</source>
        <translation>規劃表的第 %1 行不是 UTF-8 文字：請在試算表中將規劃表另存為「CSV UTF-8 (逗號分隔)」。</translation>
    </message>
    <message>
        <source>The plan is empty: its first row must name the columns, such as unit,address,frequency.</source>
        <translation>規劃表沒有任何內容：第一列必須寫出欄位名稱，例如 unit,address,frequency。</translation>
    </message>
    <message>
        <source>The plan names its columns but holds no unit: add one row per unit below the header.</source>
        <translation>規劃表寫了欄位名稱，但沒有任何單元：請在標題列下方為每個單元加一列。</translation>
    </message>
    <message>
        <source>Row %1: the plan holds more units than there are addresses (%2); split it into several plans.</source>
        <translation>第 %1 列：規劃表的單元數多於可用的位址數（%2）；請拆成多份規劃表。</translation>
    </message>
    <message>
        <source>Row 1, column %1: the column has no name, but row %2 has a value in it; name the column or empty it.</source>
        <translation>第 1 列第 %1 欄：此欄沒有名稱，但第 %2 列在此欄中有值；請為此欄命名，或將其清空。</translation>
    </message>
    <message>
        <source>Row 1: the plan has no column &quot;%1&quot;; every plan needs the columns unit and address.</source>
        <translation>第 1 列：規劃表沒有 &quot;%1&quot; 欄；每份規劃表都需要 unit 與 address 欄。</translation>
    </message>
    <message>
        <source>Row %1, column %2: the quote that opens this cell is never closed, so the rest of the file is inside it.</source>
        <translation>第 %1 列第 %2 欄：此儲存格開頭的引號一直沒有結束，因此檔案其餘的內容都被包在其中。</translation>
    </message>
    <message>
        <source>Row %1, column %2: there is text after the quote that closes this cell; put the whole cell in quotes.</source>
        <translation>第 %1 列第 %2 欄：此儲存格結尾的引號後面還有文字；請將整個儲存格的內容放在引號內。</translation>
    </message>
    <message>
        <source>Row %1, column %2: there is a value in a column the header does not name; name the column or empty the cell.</source>
        <translation>第 %1 列第 %2 欄：標題列未命名的欄中有值；請為此欄命名，或清空此儲存格。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the cell is empty; every unit needs a value here.</source>
        <translation>第 %1 列第 %2 欄（%3）：儲存格未填寫；每個單元在此都必須有值。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the row gives both a frequency and a channel; give one of them.</source>
        <translation>第 %1 列第 %2 欄（%3）：此列同時指定了頻率與頻道；請擇一指定。</translation>
    </message>
    <message>
        <source>Row %1: the unit is a %2, whose band is %3 to %4 MHz; the default frequency %5 MHz is not in it. Give the row a frequency or channel of its own.</source>
        <translation>第 %1 列：此單元是 %2，其頻段為 %3 至 %4 MHz；預設頻率 %5 MHz 不在此頻段內。請為此列另行指定頻率或頻道。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the address %4 is on row %5 too; each unit needs an address of its own.</source>
        <translation>第 %1 列第 %2 欄（%3）：位址 %4 也出現在第 %5 列；每個單元都需要自己的位址。</translation>
    </message>
    <message>
        <source>Row %1: the record says %2 was given %3 on %4, but the plan now gives it %5. Redo the unit to give it the new values, or correct the plan.</source>
        <translation>第 %1 列：作業紀錄顯示 %2 已於 %4 設為 %3，但規劃表現在指定的是 %5。請重做此單元以套用新值，或修正規劃表。</translation>
    </message>
    <message>
        <source>Row %1: the record says the address %2 was given to %3 on %4, so %5 cannot have it; give %5 another address.</source>
        <translation>第 %1 列：作業紀錄顯示位址 %2 已於 %4 指派給 %3，因此 %5 不能使用此位址；請為 %5 指定其他位址。</translation>
    </message>
    <message>
        <source>Line %1 of the record %2 was cut short while it was written (the program was stopped or the power lost); it is skipped.</source>
        <translation>作業紀錄 %2 的第 %1 行在寫入時被截斷（程式被停止或斷電）；已略過此行。</translation>
    </message>
    <message>
        <source>Line %1 of the record %2 is not a record entry; it is skipped.</source>
        <translation>作業紀錄 %2 的第 %1 行不是作業紀錄項目；已略過此行。</translation>
    </message>
    <message>
        <source>The plan changed after the record %1 was written: its last entry was made for a plan with other contents (another SHA-256).</source>
        <translation>作業紀錄 %1 寫入後，規劃表已變更：其最後一筆項目是針對內容不同的規劃表（SHA-256 不同）。</translation>
    </message>
    <message>
        <source>not done</source>
        <translation>未執行</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>已確認</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>未變更</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>找不到</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>未確認</translation>
    </message>
    <message>
        <source>mismatch</source>
        <translation>不一致</translation>
    </message>
    <message>
        <source>port error</source>
        <translation>埠錯誤</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>已略過</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>address %1</source>
        <translation>位址 %1</translation>
    </message>
    <message>
        <source>channel %1 (%2 MHz)</source>
        <translation>頻道 %1（%2 MHz）</translation>
    </message>
    <message>
        <source>this is %1 again: it was given %2 on %3</source>
        <translation>這又是 %1：它已於 %3 設為 %2</translation>
    </message>
    <message>
        <source>%1; nothing was sent</source>
        <comment>after which unit the device is</comment>
        <translation>%1；未傳送任何內容</translation>
    </message>
    <message>
        <source>stopped before the device answered; nothing was written</source>
        <translation>在裝置回應之前已停止；未寫入任何內容</translation>
    </message>
    <message>
        <source>the line settings of &quot;%1&quot; are fixed at the device server and unknown here, and the unit is given none; nothing was written</source>
        <translation>&quot;%1&quot; 的通訊設定固定在序列裝置伺服器上，此處無從得知，而此單元未指定通訊設定；未寫入任何內容</translation>
    </message>
    <message>
        <source>%1 is not what the device can hold; nothing was written</source>
        <translation>裝置無法接受 %1；未寫入任何內容</translation>
    </message>
    <message>
        <source>the system did not send the whole request for %1; the device may have taken part of it</source>
        <translation>系統未完整送出寫入 %1 的請求；裝置可能只收到其中一部分</translation>
    </message>
    <message>
        <source>%1 The request for %2 may not have gone out whole.</source>
        <comment>after why the port went away</comment>
        <translation>%1寫入 %2 的請求可能未完整送出。</translation>
    </message>
    <message>
        <source>stopped before the request went out; nothing was written</source>
        <translation>在送出請求之前已停止；未寫入任何內容</translation>
    </message>
    <message>
        <source>wrote %1, but nothing answered at %2 afterwards: the device may not have taken it</source>
        <translation>已寫入 %1；但之後在 %2 下一直沒有回應：裝置可能未接受</translation>
    </message>
    <message>
        <source>wrote %1, stopped before it was read back</source>
        <translation>已寫入 %1；在回讀確認之前已停止</translation>
    </message>
    <message>
        <source>no change: holds %1</source>
        <translation>無需變更：裝置的設定已是 %1</translation>
    </message>
    <message>
        <source>line: fixed at the device server, %1 planned</source>
        <translation>通訊設定：固定在序列裝置伺服器上，規劃為 %1</translation>
    </message>
    <message>
        <source>line: %1 now, %2 planned</source>
        <translation>通訊設定：目前 %1，規劃為 %2</translation>
    </message>
    <message>
        <source>line: %1, no change</source>
        <translation>通訊設定：%1，無需變更</translation>
    </message>
    <message>
        <source>address: %1 now, %2 planned</source>
        <translation>位址：目前 %1，規劃為 %2</translation>
    </message>
    <message>
        <source>address: %1, no change</source>
        <translation>位址：%1，無需變更</translation>
    </message>
    <message>
        <source>%1 now, %2 planned</source>
        <comment>channel now, channel planned</comment>
        <translation>目前%1，規劃為%2</translation>
    </message>
    <message>
        <source>%1, no change</source>
        <comment>the channel</comment>
        <translation>%1，無需變更</translation>
    </message>
    <message>
        <source>would write: %1; nothing was sent</source>
        <translation>將寫入：%1；未傳送任何內容</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between the values of a preview</comment>
        <translation>；</translation>
    </message>
    <message>
        <source>%1 is not a record of this program: it does not begin with a record&apos;s header. Nothing is written to it; check the file name.</source>
        <translation>%1 不是本程式的作業紀錄：它的開頭不是作業紀錄的標頭。不會寫入任何內容；請檢查檔案名稱。</translation>
    </message>
    <message>
        <source>The record %1 is of format version %2, which this version of the program does not read; use a newer version.</source>
        <translation>作業紀錄 %1 的格式版本為 %2，此版本的程式無法讀取；請使用較新的版本。</translation>
    </message>
    <message>
        <source>Damage in the record %1: line %2 does not follow what comes before it; lines were removed, changed or added there.</source>
        <translation>作業紀錄 %1 有損壞：第 %2 行與前面的內容接不上；該處有行被刪除、更改或加入。</translation>
    </message>
    <message>
        <source>Damage in the record %1: the entry on line %2 does not follow the one on line %3; an entry was changed, removed or moved there, or the line is another record&apos;s.</source>
        <translation>作業紀錄 %1 有損壞：第 %2 行的項目與第 %3 行的項目接不上；該處有項目被更改、刪除或移動，或該行屬於另一份作業紀錄。</translation>
    </message>
    <message>
        <source>Damage in the record %1: line %2 is not an entry of it; its bytes were changed, or it was added.</source>
        <translation>作業紀錄 %1 有損壞：第 %2 行不是它的項目；該行的位元組被更改，或是後來加入的。</translation>
    </message>
    <message numerus="yes">
        <source>The record %1 holds %n entries of kinds this version of the program does not read (the first on line %2): a newer version continued it. The report passes over them; only the newer version goes on with the record.</source>
        <translation>
            <numerusform>作業紀錄 %1 含有 %n 個此版本程式無法讀取的項目（第一個在第 %2 行）：較新的版本曾接續寫入。報告會略過這些項目；只有較新的版本能繼續使用此作業紀錄。</numerusform>
        </translation>
    </message>
    <message>
        <source>The record %1 is no longer the file the run opened: it was removed or renamed, or its folder is gone. Nothing more can be recorded.</source>
        <translation>作業紀錄 %1 已不是本次執行開啟的檔案：它被刪除或改名，或所在的資料夾已不存在。無法再記錄任何內容。</translation>
    </message>
    <message>
        <source>The record %1 was appended to after it was read: another run works on it. Nothing was opened; start again once it is done.</source>
        <translation>作業紀錄 %1 在讀取後又被附加寫入：另一次執行正在使用它。未開啟任何埠；請待其完成後再重新開始。</translation>
    </message>
    <message numerus="yes">
        <source>The record %1 does not hold the head %2: it has %n entries, so entries were cut from its end.</source>
        <translation>
            <numerusform>作業紀錄 %1 不含指紋 %2：它只有 %n 個項目，因此末端的項目已被截斷。</numerusform>
        </translation>
    </message>
    <message>
        <source>The record %1 does not hold the head %2: its entry %3 has another SHA-256, so it or an entry before it was changed.</source>
        <translation>作業紀錄 %1 不含指紋 %2：其第 %3 個項目的 SHA-256 不同，因此該項目或之前的項目已被更改。</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n entries)</source>
        <translation>
            <numerusform>%1（%n 個項目）</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 was not begun, for the record cannot take it: %2</source>
        <translation>%1 未開始處理，因為無法記入作業紀錄：%2</translation>
    </message>
    <message>
        <source>%1 was not written: what was to be sent could not be recorded first: %2</source>
        <translation>%1 未寫入：要送出的內容無法先記入作業紀錄：%2</translation>
    </message>
    <message>
        <source>%1 was written and checked, but the record could not take it: %2</source>
        <translation>%1 已寫入並確認，但無法記入作業紀錄：%2</translation>
    </message>
    <message>
        <source>%1 holds its values already, but the record could not take it: %2</source>
        <translation>%1 的設定已是規劃的值，但無法記入作業紀錄：%2</translation>
    </message>
    <message>
        <source>%1: what became of it could not be recorded: %2</source>
        <translation>%1：其結果無法記入作業紀錄：%2</translation>
    </message>
    <message>
        <source>this is %1, just finished</source>
        <translation>這是剛處理完的 %1</translation>
    </message>
    <message>
        <source>holds %1 as written on %2, not read back then; verified now</source>
        <translation>裝置的設定為 %2 寫入的 %1，當時未回讀確認；現已確認</translation>
    </message>
    <message>
        <source>nothing was sent</source>
        <translation>未傳送任何內容</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <comment>a cell&apos;s text, quoted</comment>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message numerus="yes">
        <source>&quot;%1…&quot; (%n characters)</source>
        <comment>the start of a long cell&apos;s text, quoted</comment>
        <translation>
            <numerusform>&quot;%1…&quot;（共 %n 個字元）</numerusform>
        </translation>
    </message>
    <message>
        <source>Row 1, column %1: %2 is not a column of a plan; the columns are %3.</source>
        <translation>第 1 列第 %1 欄：%2 不是規劃表的欄位；可用的欄位有 %3。</translation>
    </message>
    <message>
        <source>Row 1, column %1: the column %2 is named again after column %3; name each column once.</source>
        <translation>第 1 列第 %1 欄：欄位 %2 在第 %3 欄之後又出現一次；每個欄位只能出現一次。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 cannot be a unit&apos;s label: at most %5 characters, no control characters, and not beginning with = + - or @, which a spreadsheet takes for a formula.</source>
        <translation>第 %1 列第 %2 欄（%3）：%4 不能作為單元標籤：最多 %5 個字元，不含控制字元，且不能以 = + - 或 @ 開頭（試算表會將其視為公式）。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not an address: %5 to %6 in decimal, or hexadecimal after $ or 0x (e.g. $1F or 0x1F).</source>
        <translation>第 %1 列第 %2 欄（%3）：%4 不是有效的位址：應為十進位 %5 至 %6，或在 $ 或 0x 之後接十六進位（例如 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a channel: %5 to %6 in decimal.</source>
        <translation>第 %1 列第 %2 欄（%3）：%4 不是有效的頻道：應為十進位 %5 至 %6。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a frequency of the %5: %6 to %7 MHz, in whole MHz.</source>
        <translation>第 %1 列第 %2 欄（%3）：%4 不是 %5 的有效頻率：應為 %6 至 %7 MHz，以整數 MHz 表示。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a line setting: a speed (%5) and a format (%6) such as 19200-8N1.</source>
        <translation>第 %1 列第 %2 欄（%3）：%4 不是有效的通訊設定：應為鮑率（%5）加資料格式（%6），例如 19200-8N1。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a model: %5 or %6 (or %7, %8).</source>
        <translation>第 %1 列第 %2 欄（%3）：%4 不是有效的型號：應為 %5 或 %6（或 %7、%8）。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a port: a name such as ttyUSB0, a path, or a device server&apos;s rfc2217://HOST:PORT or tcp://HOST:PORT.</source>
        <translation>第 %1 列第 %2 欄（%3）：%4 不是有效的埠：應為名稱（例如 ttyUSB0）、路徑，或序列裝置伺服器的 rfc2217://HOST:PORT 或 tcp://HOST:PORT。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the unit %4 is on row %5 too; each unit has one row.</source>
        <translation>第 %1 列第 %2 欄（%3）：單元 %4 也出現在第 %5 列；每個單元只能有一列。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the port %4 is on row %5 too; a port takes one unit at a time. Leave the cell empty for units connected in turn at a station.</source>
        <translation>第 %1 列第 %2 欄（%3）：埠 %4 也出現在第 %5 列；一個埠一次只接一個單元。要在工作站依序連接的單元，請將此儲存格留空。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is a raw TCP port, whose line settings are fixed at the device server and unknown here; give the unit the line settings it is to use (normally the server&apos;s).</source>
        <translation>第 %1 列第 %2 欄（%3）：%4 是原始 TCP 埠，其通訊設定固定在序列裝置伺服器上，此處無從得知；請為此單元指定要使用的通訊設定（通常與伺服器相同）。</translation>
    </message>
    <message>
        <source>The unit %1 to be redone is not in the plan.</source>
        <translation>要重做的單元 %1 不在規劃表中。</translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <comment>after the problems listed</comment>
        <translation>
            <numerusform>以及另外 %n 項。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 The run stops: no unit goes on without its record.</source>
        <comment>after why the record cannot be written</comment>
        <translation>%1本次執行停止：沒有作業紀錄，任何單元都不會繼續處理。</translation>
    </message>
    <message>
        <source>%1 Trying again until it works.</source>
        <comment>after why the station&apos;s port failed</comment>
        <translation>%1將持續重試，直到恢復正常。</translation>
    </message>
    <message>
        <source>Plan: %1</source>
        <translation>規劃表：%1</translation>
    </message>
    <message>
        <source>Record: %1</source>
        <translation>作業紀錄：%1</translation>
    </message>
    <message>
        <source>wrote %1, verified</source>
        <translation>已寫入 %1；已確認</translation>
    </message>
    <message>
        <source>already holds %1; nothing was sent</source>
        <translation>裝置已為 %1；未傳送任何內容</translation>
    </message>
    <message>
        <source>set aside by the technician; nothing was tried</source>
        <translation>技術人員已將其擱置；未做任何嘗試</translation>
    </message>
    <message>
        <source>This program&apos;s part for ledgers on a PostgreSQL server (ostrel-postgres-ledger) cannot be loaded: %1</source>
        <translation>本程式用於 PostgreSQL 伺服器上共用紀錄庫的元件（ostrel-postgres-ledger）無法載入：%1</translation>
    </message>
    <message>
        <source>The ledger %1 holds no plan named &apos;%2&apos;, and there is no file of that name either.</source>
        <translation>共用紀錄庫 %1 中沒有名為 &apos;%2&apos; 的規劃表，也沒有這個名稱的檔案。</translation>
    </message>
    <message>
        <source>The plan &apos;%1&apos; in the ledger %2 holds entries already; a record is brought only into a plan without any.</source>
        <translation>共用紀錄庫 %2 中的規劃表 &apos;%1&apos; 已有項目；作業紀錄只能匯入尚無項目的規劃表。</translation>
    </message>
    <message>
        <source>Line %1 of the record %2 holds bytes that are not UTF-8 text, which the ledger cannot keep as they are; nothing was brought in.</source>
        <translation>作業紀錄 %2 的第 %1 行含有不是 UTF-8 文字的位元組，共用紀錄庫無法原樣保存；未匯入任何內容。</translation>
    </message>
    <message>
        <source>The unit is done at another station (ledger %1).</source>
        <translation>此單元已在另一個工作站完成（共用紀錄庫 %1）。</translation>
    </message>
    <message>
        <source>The unit is being worked at the station %1 (ledger %2).</source>
        <translation>此單元正在工作站 %1 處理中（共用紀錄庫 %2）。</translation>
    </message>
    <message>
        <source>This station&apos;s claim on the unit ran out while the ledger %1 could not be reached, and another station may work it now; nothing was sent.</source>
        <translation>無法連上共用紀錄庫 %1 期間，本工作站對此單元的認領已過期，另一個工作站可能正在處理它；未傳送任何內容。</translation>
    </message>
    <message>
        <source>The ledger&apos;s connection text cannot be read.</source>
        <translation>無法解讀共用紀錄庫的連線字串。</translation>
    </message>
    <message>
        <source>The ledger&apos;s connection text cannot be read: %1</source>
        <translation>無法解讀共用紀錄庫的連線字串：%1</translation>
    </message>
    <message>
        <source>The ledger&apos;s connection text gives a password. Give it in PGPASSWORD, the password file (~/.pgpass) or the service file instead, so that it stands on no command line and in no message; nothing was sent to the server.</source>
        <translation>共用紀錄庫的連線字串中含有密碼。請改在 PGPASSWORD、密碼檔（~/.pgpass）或服務檔中提供，讓密碼不會出現在命令列或任何訊息中；未傳送任何內容到伺服器。</translation>
    </message>
    <message>
        <source>The ledger&apos;s connection text gives %1 a value with &apos;;&apos;, which Qt&apos;s PostgreSQL driver cannot pass on.</source>
        <translation>共用紀錄庫的連線字串中 %1 的值含有 &apos;;&apos;，Qt 的 PostgreSQL 驅動程式無法傳遞。</translation>
    </message>
    <message>
        <source>Qt&apos;s PostgreSQL driver is not installed (on Debian: sudo apt install libqt6sql6-psql), so the ledger %1 cannot be reached.</source>
        <translation>未安裝 Qt 的 PostgreSQL 驅動程式（Debian：sudo apt install libqt6sql6-psql），因此無法連上共用紀錄庫 %1。</translation>
    </message>
    <message>
        <source>No connection to the ledger %1: %2</source>
        <translation>無法連線到共用紀錄庫 %1：%2</translation>
    </message>
    <message>
        <source>The connection to the ledger %1 is lost.</source>
        <translation>與共用紀錄庫 %1 的連線已中斷。</translation>
    </message>
    <message>
        <source>The connection to the ledger %1 is lost: %2</source>
        <translation>與共用紀錄庫 %1 的連線已中斷：%2</translation>
    </message>
    <message>
        <source>The ledger %1 gave no answer in time; the connection was given up.</source>
        <translation>共用紀錄庫 %1 未在時限內回應；已放棄此連線。</translation>
    </message>
    <message>
        <source>The ledger %1 refused for want of rights: %2 The manual says which rights a station needs.</source>
        <translation>共用紀錄庫 %1 因權限不足而拒絕：%2 工作站需要哪些權限，請見使用手冊。</translation>
    </message>
    <message>
        <source>The ledger %1 refused: %2 (SQLSTATE %3)</source>
        <translation>共用紀錄庫 %1 拒絕：%2（SQLSTATE %3）</translation>
    </message>
    <message>
        <source>Whether it kept the last change is not known; it is read back once the ledger is back.</source>
        <translation>無法得知它是否保留了最後一次變更；待共用紀錄庫恢復後會回讀確認。</translation>
    </message>
    <message>
        <source>The ledger %1 was made by a newer version of this program (its tables are of version %2); this version does not work on it: use a newer version.</source>
        <translation>共用紀錄庫 %1 是由較新版本的本程式建立的（其資料表為第 %2 版）；此版本不會處理它：請使用較新的版本。</translation>
    </message>
    <message>
        <source>The database of the ledger %1 holds a schema &quot;ostrel&quot; that this program did not make; it is left alone. Give the ledger a database of its own.</source>
        <translation>共用紀錄庫 %1 的資料庫中有一個不是本程式建立的結構描述 &quot;ostrel&quot;；不予變動。請為共用紀錄庫使用專屬的資料庫。</translation>
    </message>
    <message>
        <source>The database of the ledger %1 holds its text as %2, not UTF-8, so entries would not keep their bytes; make the database with ENCODING &apos;UTF8&apos;.</source>
        <translation>共用紀錄庫 %1 的資料庫以 %2 而非 UTF-8 保存文字，項目將無法保留原本的位元組；請以 ENCODING &apos;UTF8&apos; 建立資料庫。</translation>
    </message>
    <message>
        <source>The ledger %1 holds this plan&apos;s name for another file now (SHA-256 %2); nothing was opened.</source>
        <translation>共用紀錄庫 %1 中此規劃表的名稱現在屬於另一個檔案（SHA-256 %2）；未開啟任何埠。</translation>
    </message>
    <message>
        <source>The ledger %1 holds this plan without a network, and keeps it so.</source>
        <translation>共用紀錄庫 %1 中此規劃表未指定網路，並維持如此。</translation>
    </message>
    <message>
        <source>The ledger %1 holds this plan on the network &apos;%2&apos;, and keeps it there.</source>
        <translation>共用紀錄庫 %1 中此規劃表屬於網路 &apos;%2&apos;，並維持不變。</translation>
    </message>
    <message>
        <source>address %1 (%2) is %3 of the plan &apos;%4&apos;</source>
        <translation>位址 %1（%2）是規劃表 &apos;%4&apos; 的 %3</translation>
    </message>
    <message numerus="yes">
        <source>The plan gives %n address(es) that other plans of the ledger %1 give on the same network: %2</source>
        <translation>
            <numerusform>此規劃表有 %n 個位址已由共用紀錄庫 %1 中同一網路上的其他規劃表使用：%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>另有 %n 個。</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was stored; give the plan other addresses.</source>
        <translation>未儲存任何內容；請為此規劃表指定其他位址。</translation>
    </message>
    <message>
        <source>this is %1 of plan &apos;%2&apos;: it was given %3 on %4</source>
        <translation>這是規劃表 &apos;%2&apos; 的 %1：它已於 %4 設為 %3</translation>
    </message>
    <message>
        <source>done at another station</source>
        <translation>已在另一個工作站完成</translation>
    </message>
    <message>
        <source>its port is not at this machine; it is left to the station that has it</source>
        <translation>它的埠不在這台機器上；留給擁有該埠的工作站處理</translation>
    </message>
    <message>
        <source>its claim ran out while the ledger could not be reached, and another station may take it; nothing was sent</source>
        <translation>無法連上共用紀錄庫期間它的認領已過期，另一個工作站可能會接手；未傳送任何內容</translation>
    </message>
</context>
<context>
    <name>ReportFormat</name>
    <message numerus="yes">
        <source>Units: %n; verified: %1, unchanged: %2, failed: %3, not yet done: %4.</source>
        <translation>
            <numerusform>單元：%n；已確認：%1，未變更：%2，失敗：%3，尚未執行：%4。</numerusform>
        </translation>
    </message>
    <message>
        <source>Plan: none found, so units the record does not name are not counted.</source>
        <translation>規劃表：未找到，因此未計入作業紀錄未提及的單元。</translation>
    </message>
    <message>
        <source>The plan changed after the record&apos;s last entry was made: the record was written for another version of it.</source>
        <translation>作業紀錄的最後一筆項目寫入後，規劃表已變更：作業紀錄是針對規劃表的另一個版本寫入的。</translation>
    </message>
    <message numerus="yes">
        <source>The record was written for %n versions of the plan.</source>
        <translation>
            <numerusform>此作業紀錄涵蓋規劃表的 %n 個版本。</numerusform>
        </translation>
    </message>
    <message>
        <source>; read back: %1</source>
        <translation>；回讀值：%1</translation>
    </message>
    <message numerus="yes">
        <source>Damage in %n places in all.</source>
        <translation>
            <numerusform>共有 %n 處損壞。</numerusform>
        </translation>
    </message>
    <message>
        <source>The record cannot vouch for %1, whose entries come after the damage.</source>
        <translation>作業紀錄無法保證 %1 的內容，其項目位於損壞處之後。</translation>
    </message>
    <message>
        <source>Record head: %1</source>
        <translation>作業紀錄指紋：%1</translation>
    </message>
    <message>
        <source>The record is of the format before chained entries: damage in it cannot be shown, and it has no head to keep.</source>
        <translation>此作業紀錄是鏈結項目之前的格式：無法指出其中的損壞，也沒有可保存的指紋。</translation>
    </message>
    <message>
        <source>; written %1 by an earlier run, checked %2</source>
        <translation>；先前的執行於 %1 寫入，於 %2 確認</translation>
    </message>
    <message>
        <source>; a write went out %1 and was not read back</source>
        <translation>；於 %1 送出寫入請求，未回讀確認</translation>
    </message>
    <message>
        <source>; after the damage</source>
        <translation>；位於損壞處之後</translation>
    </message>
    <message>
        <source>Ledger: %1</source>
        <translation>共用紀錄庫：%1</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>verified</source>
        <translation>已確認</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>未變更</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>not yet done</source>
        <translation>尚未完成</translation>
    </message>
    <message>
        <source>%1 MHz</source>
        <translation>%1 MHz</translation>
    </message>
    <message>
        <source>channel %1</source>
        <translation>頻道 %1</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>通訊設定 %1</translation>
    </message>
    <message>
        <source>address %1</source>
        <translation>位址 %1</translation>
    </message>
    <message>
        <source>no change</source>
        <translation>無變更</translation>
    </message>
    <message>
        <source>Provisioning report: %1</source>
        <translation>批次設定報告：%1</translation>
    </message>
    <message>
        <source>en</source>
        <comment>this language&apos;s tag for an HTML page</comment>
        <translation>zh-Hant-TW</translation>
    </message>
    <message>
        <source>%1 to %2 UTC</source>
        <translation>%1 至 %2 UTC</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>批次</translation>
    </message>
    <message>
        <source>Technicians</source>
        <translation>技術人員</translation>
    </message>
    <message>
        <source>Hosts</source>
        <translation>主機</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>規劃表</translation>
    </message>
    <message>
        <source>none found</source>
        <translation>找不到</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>作業紀錄</translation>
    </message>
    <message>
        <source>The plan changed after the record&apos;s last entry was made: the record was written for another version of it.</source>
        <translation>作業紀錄的最後一筆項目寫入後，規劃表已變更：作業紀錄是針對規劃表的另一個版本寫入的。</translation>
    </message>
    <message>
        <source>The record cannot vouch for %1, whose entries come after the damage.</source>
        <translation>作業紀錄無法保證 %1 的內容，其項目位於損壞處之後。</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>總計</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>單元</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>單元</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>位址</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>頻率</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>通訊設定</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Time (UTC)</source>
        <translation>時間（UTC）</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>技術人員</translation>
    </message>
    <message>
        <source>Before → after</source>
        <translation>原值 → 新值</translation>
    </message>
    <message numerus="yes">
        <source>Record head: %n entries, the last with SHA-256 %1.</source>
        <translation>
            <numerusform>作業紀錄指紋：%n 筆項目，最後一筆的 SHA-256 為 %1。</numerusform>
        </translation>
    </message>
    <message>
        <source>The record has no head: it is of the format before chained entries, or holds none.</source>
        <translation>此作業紀錄沒有指紋：它是鏈結項目之前的格式，或沒有任何項目。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a share of the units and its count</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>To check the ledger against this page: ostrel-cli report --ledger URL --plan %2 --expect-head %1</source>
        <translation>要以此頁核對共用紀錄庫：ostrel-cli report --ledger URL --plan %2 --expect-head %1</translation>
    </message>
    <message>
        <source>To check the record against this page: ostrel-cli report %2 --expect-head %1</source>
        <translation>要以此頁核對作業紀錄：ostrel-cli report %2 --expect-head %1</translation>
    </message>
</context>
</TS>
