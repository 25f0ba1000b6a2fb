<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>FileListText</name>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <comment>the size of a file</comment>
        <translation>
            <numerusform>%n 位元組</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LabelSheet</name>
    <message>
        <source>%1 MHz</source>
        <translation>%1 MHz</translation>
    </message>
    <message>
        <source>Address %1</source>
        <translation>位址 %1</translation>
    </message>
    <message>
        <source>Labels</source>
        <translation>標籤</translation>
    </message>
    <message>
        <source>The PDF could not be made.</source>
        <translation>無法產生 PDF。</translation>
    </message>
</context>
<context>
    <name>LabelSheet::Grid</name>
    <message>
        <source>%1 × %2 labels, %3 × %4 mm</source>
        <translation>%1 × %2 張標籤，%3 × %4 mm</translation>
    </message>
</context>
<context>
    <name>LedgerStationsView</name>
    <message>
        <source>Stations working the plan</source>
        <translation>處理此規劃表的工作站</translation>
    </message>
    <message>
        <source>Every station working this plan in the ledger, as the server tells: its host and ports, the unit it works on now and how many it finished.</source>
        <translation>共用紀錄庫中處理此規劃表的每個工作站（依伺服器通知）：其主機與埠、目前處理的單元，以及已完成的數量。</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>主機</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>埠</translation>
    </message>
    <message>
        <source>Working on</source>
        <translation>處理中</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>State</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>working</source>
        <translation>工作中</translation>
    </message>
    <message>
        <source>ended %1</source>
        <translation>已於 %1 結束</translation>
    </message>
    <message>
        <source>silent since %1</source>
        <translation>自 %1 起無回應</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Modbus Parm.</source>
        <translation>Modbus 參數</translation>
    </message>
    <message>
        <source>BAUD :</source>
        <translation>鮑率：</translation>
    </message>
    <message>
        <source>Data :</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Ostrel Parm.</source>
        <translation>Ostrel 參數</translation>
    </message>
    <message>
        <source>Frequency :</source>
        <translation>頻率：</translation>
    </message>
    <message>
        <source>Address  :</source>
        <translation>位址：</translation>
    </message>
    <message>
        <source>MHz</source>
        <translation>MHz</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>選擇型號</translation>
    </message>
    <message>
        <source>Current Parm. :</source>
        <translation>目前參數：</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>埠</translation>
    </message>
    <message>
        <source>Current baud rate</source>
        <translation>目前鮑率</translation>
    </message>
    <message>
        <source>Current data format</source>
        <translation>目前資料格式</translation>
    </message>
    <message>
        <source>New baud rate</source>
        <translation>新鮑率</translation>
    </message>
    <message>
        <source>New data format</source>
        <translation>新資料格式</translation>
    </message>
    <message>
        <source>Radio frequency (MHz)</source>
        <translation>無線頻率（MHz）</translation>
    </message>
    <message>
        <source>Radio address</source>
        <translation>無線位址</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型號</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進度</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>標誌</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>讀取(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Write</source>
        <translation>寫入(&amp;W)</translation>
    </message>
    <message>
        <source>Radio frequency for the device, in MHz: %1 to %2 for the %3</source>
        <translation>裝置的無線頻率（MHz）：%3 為 %1 至 %2</translation>
    </message>
    <message>
        <source>Radio frequency for the device, in MHz: %1 to %2</source>
        <translation>裝置的無線頻率（MHz）：%1 至 %2</translation>
    </message>
    <message>
        <source>The field is empty.</source>
        <translation>此欄位未填寫。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one of %2.</source>
        <translation>&quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an address: 0 to %2 in decimal, or hexadecimal after $ or 0x (e.g. $1F or 0x1F).</source>
        <translation>&quot;%1&quot; 不是有效的位址：應為十進位 0 至 %2，或在 $ 或 0x 之後接十六進位（例如 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is outside 0 to %2.</source>
        <translation>&quot;%1&quot; 超出 0 至 %2 的範圍。</translation>
    </message>
    <message>
        <source>device server, used before</source>
        <translation>曾用過的序列裝置伺服器</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a port and what the system knows of it</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>8E1 (even parity) or 8N1 (no parity)</source>
        <translation>8E1（偶同位）或 8N1（無同位）</translation>
    </message>
    <message>
        <source>Speed the device uses now: %1 baud (Read fills it in, Write sends at it)</source>
        <translation>裝置目前使用的鮑率：%1（「讀取」會自動填入，「寫入」以此鮑率傳送）</translation>
    </message>
    <message>
        <source>Data format the device uses now: %1</source>
        <translation>裝置目前使用的資料格式：%1</translation>
    </message>
    <message>
        <source>New speed for the device: %1 baud</source>
        <translation>裝置的新鮑率：%1</translation>
    </message>
    <message>
        <source>New data format for the device: %1</source>
        <translation>裝置的新資料格式：%1</translation>
    </message>
    <message>
        <source>Radio address for the device: 0 to %1 (hexadecimal with $ or 0x, e.g. $1F)</source>
        <translation>裝置的無線位址：0 至 %1（十六進位請加 $ 或 0x，例如 $1F）</translation>
    </message>
    <message>
        <source>The device&apos;s model; it sets the frequency list</source>
        <translation>裝置的型號；決定頻率清單</translation>
    </message>
    <message>
        <source>%1: %2 to %3 MHz</source>
        <translation>%1：%2 至 %3 MHz</translation>
    </message>
    <message>
        <source>Find the device on the port, trying each speed and data format, and show its settings</source>
        <translation>在此埠上逐一嘗試各種鮑率與資料格式來尋找裝置，並顯示其設定</translation>
    </message>
    <message>
        <source>Send the new settings under Current Parm., then read them back to check them</source>
        <translation>以「目前參數」送出下方的新設定，再回讀確認</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>停止(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>結束(&amp;E)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Stop the operation; the port is released at once</source>
        <translation>停止作業；立即釋放埠</translation>
    </message>
    <message>
        <source>Close the program; the fields are kept for the next start</source>
        <translation>關閉程式；各欄位的內容會保留到下次啟動</translation>
    </message>
    <message>
        <source>Reading %1 (%2/%3)</source>
        <translation>正在讀取 %1（%2/%3）</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>正在以 %1 寫入</translation>
    </message>
    <message>
        <source>Checking %1 (%2)</source>
        <translation>正在以 %1 回讀確認（第 %2 次）</translation>
    </message>
    <message>
        <source>Port the device is on now: %1, rfc2217://HOST:PORT or tcp://HOST:PORT</source>
        <translation>裝置目前所接的埠：%1、rfc2217://HOST:PORT 或 tcp://HOST:PORT</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Message</source>
        <translation>訊息</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示訊息</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>PlanGenerationDialog</name>
    <message>
        <source>New plan</source>
        <translation>新增規劃表</translation>
    </message>
    <message>
        <source>Each unit keeps its own</source>
        <translation>各單元保留原值</translation>
    </message>
    <message>
        <source>Channel (0 to 31)</source>
        <translation>頻道（0 至 31）</translation>
    </message>
    <message>
        <source>Frequency in MHz</source>
        <translation>頻率（MHz）</translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation>單元數(&amp;U)：</translation>
    </message>
    <message>
        <source>How many units the plan holds, one row each.</source>
        <translation>規劃表的單元數，每個單元一列。</translation>
    </message>
    <message>
        <source>&amp;First address:</source>
        <translation>起始位址(&amp;F)：</translation>
    </message>
    <message>
        <source>The first unit&apos;s address: 0 to 65535, in decimal or hexadecimal after $ or 0x.</source>
        <translation>第一個單元的位址：十進位 0 至 65535，或在 $ 或 0x 之後接十六進位。</translation>
    </message>
    <message>
        <source>Address &amp;step:</source>
        <translation>位址間距(&amp;S)：</translation>
    </message>
    <message>
        <source>How far each unit&apos;s address is from the one before.</source>
        <translation>每個單元的位址與前一個單元相差多少。</translation>
    </message>
    <message>
        <source>Label &amp;prefix:</source>
        <translation>標籤前置字(&amp;P)：</translation>
    </message>
    <message>
        <source>The labels are this prefix and the unit&apos;s number from 1, with at least three digits (U-001).</source>
        <translation>標籤由此前置字加上單元序號組成，序號從 1 起，至少三位數（U-001）。</translation>
    </message>
    <message>
        <source>&amp;Line settings:</source>
        <translation>通訊設定(&amp;L)：</translation>
    </message>
    <message>
        <source>The line settings every unit is to get.</source>
        <translation>每個單元要設成的通訊設定。</translation>
    </message>
    <message>
        <source>&amp;Radio:</source>
        <translation>頻道設定(&amp;R)：</translation>
    </message>
    <message>
        <source>Whether every unit gets a channel, a frequency, or keeps its own.</source>
        <translation>每個單元設定頻道或頻率，或保留原值。</translation>
    </message>
    <message>
        <source>Channel or fre&amp;quency:</source>
        <translation>頻道或頻率(&amp;Q)：</translation>
    </message>
    <message>
        <source>The channel (0 to 31) or the frequency in whole MHz of the model&apos;s band.</source>
        <translation>頻道（0 至 31），或型號頻段內以整數 MHz 表示的頻率。</translation>
    </message>
    <message>
        <source>&amp;Model:</source>
        <translation>型號(&amp;M)：</translation>
    </message>
    <message>
        <source>The units&apos; model, whose band the frequency is in.</source>
        <translation>單元的型號；頻率應在此型號的頻段內。</translation>
    </message>
    <message>
        <source>Make the plan</source>
        <translation>建立規劃表</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The first address &quot;%1&quot; is not an address: 0 to 65535, in decimal or hexadecimal after $ or 0x.</source>
        <translation>起始位址 &quot;%1&quot; 無效：應為十進位 0 至 65535，或在 $ 或 0x 之後接十六進位。</translation>
    </message>
    <message>
        <source>The channel &quot;%1&quot; is not a channel: 0 to 31.</source>
        <translation>頻道 &quot;%1&quot; 無效：應為 0 至 31。</translation>
    </message>
    <message>
        <source>The frequency &quot;%1&quot; is not a whole MHz from %2.</source>
        <translation>頻率 &quot;%1&quot; 不是 %2 範圍內的整數 MHz。</translation>
    </message>
    <message>
        <source>A plan holds 1 to %1 units.</source>
        <translation>規劃表可包含 1 至 %1 個單元。</translation>
    </message>
    <message>
        <source>The first address is not an address: 0 to 65535.</source>
        <translation>起始位址無效：應為 0 至 65535。</translation>
    </message>
    <message>
        <source>The address step is 1 to %1.</source>
        <translation>位址間距應為 1 至 %1。</translation>
    </message>
    <message>
        <source>%1 units from address %2 with a step of %3 reach address %4, past %5; make fewer units or a smaller step.</source>
        <translation>%1 個單元從位址 %2 起、間距 %3，會到達位址 %4，超過 %5；請減少單元數或縮小間距。</translation>
    </message>
    <message>
        <source>The prefix &quot;%1&quot; makes labels such as &quot;%2&quot;, which cannot be units&apos; labels: at most %3 characters, no control characters, no blanks at the start, and not beginning with = + - or @.</source>
        <translation>前置字 &quot;%1&quot; 產生的標籤如 &quot;%2&quot;，不能作為單元的標籤：最多 %3 個字元，不含控制字元，開頭不可為空白，也不可以 = + - 或 @ 開頭。</translation>
    </message>
</context>
<context>
    <name>PlanTableModel</name>
    <message>
        <source>Outcome</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>原值</translation>
    </message>
    <message>
        <source>After</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>empty row: left out of the plan</source>
        <translation>空白列：不列入規劃表</translation>
    </message>
    <message>
        <source>keeps its own channel</source>
        <translation>保留原有頻道</translation>
    </message>
    <message>
        <source>keeps its own line settings</source>
        <translation>保留原有通訊設定</translation>
    </message>
    <message>
        <source>at a station</source>
        <translation>在工作站</translation>
    </message>
    <message>
        <source>to redo</source>
        <translation>待重做</translation>
    </message>
    <message>
        <source>%1, to redo</source>
        <comment>an outcome, then what the next run does</comment>
        <translation>%1，待重做</translation>
    </message>
    <message>
        <source>to skip</source>
        <translation>待略過</translation>
    </message>
    <message>
        <source>%1, to skip</source>
        <comment>an outcome, then what the next run does</comment>
        <translation>%1，待略過</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <comment>what happened — what to do next</comment>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Every cell of this row is empty: a run leaves it out. Fill it in or remove it.</source>
        <translation>此列的所有儲存格都是空的：執行時會略過此列。請填入內容或將其移除。</translation>
    </message>
    <message>
        <source>Empty: %1</source>
        <comment>what an empty cell of the plan takes</comment>
        <translation>空白：%1</translation>
    </message>
    <message>
        <source>Unit</source>
        <comment>a plan&apos;s column</comment>
        <translation>單元</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>a plan&apos;s column</comment>
        <translation>位址</translation>
    </message>
    <message>
        <source>Frequency (MHz)</source>
        <comment>a plan&apos;s column</comment>
        <translation>頻率 (MHz)</translation>
    </message>
    <message>
        <source>Channel</source>
        <comment>a plan&apos;s column</comment>
        <translation>頻道</translation>
    </message>
    <message>
        <source>Line settings</source>
        <comment>a plan&apos;s column</comment>
        <translation>通訊設定</translation>
    </message>
    <message>
        <source>Model</source>
        <comment>a plan&apos;s column</comment>
        <translation>型號</translation>
    </message>
    <message>
        <source>Port</source>
        <comment>a plan&apos;s column</comment>
        <translation>埠</translation>
    </message>
    <message>
        <source>Every cell of this row is empty: a run leaves it out.</source>
        <translation>此列的所有儲存格都是空的：執行時會略過此列。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the plan file</source>
        <translation>規劃表檔案中的 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the plan file, which is no column of a plan: a run leaves it aside</source>
        <translation>規劃表檔案中的 &quot;%1&quot;，這不是規劃表的欄：執行時不予理會</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a column&apos;s heading, then its name in the plan file</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>What happened</source>
        <translation>處理情形</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>no display to show the window on; on a machine without one, use the command-line program ostrel-cli.</source>
        <translation>沒有可顯示視窗的顯示器；在沒有顯示器的電腦上，請使用命令列程式 ostrel-cli。</translation>
    </message>
    <message>
        <source>no display to show the window on (%1); on a machine without one, use the command-line program ostrel-cli.</source>
        <translation>沒有可顯示視窗的顯示器（%1）；在沒有顯示器的電腦上，請使用命令列程式 ostrel-cli。</translation>
    </message>
    <message>
        <source>Append a byte trace of every port opened, line setting applied, frame sent and byte received to FILE, for support.</source>
        <translation>將每次開啟埠、套用通訊設定、送出訊框及收到位元組的位元組追蹤紀錄附加到 FILE，以供技術支援使用。</translation>
    </message>
    <message>
        <source>Put PORT into the port field at the start, in place of the port the settings file holds, as if typed there: %1.</source>
        <translation>啟動時將 PORT 填入埠欄位，取代設定檔中的埠，如同在該欄位中輸入一樣：%1。</translation>
    </message>
    <message>
        <source>--port takes %1, but nothing was given.</source>
        <translation>--port 需要%1，但未提供任何值。</translation>
    </message>
    <message>
        <source>--trace takes the name of the file to write, but nothing was given.</source>
        <translation>--trace 需要指定要寫入的檔案名稱，但未提供任何值。</translation>
    </message>
    <message>
        <source>--language takes a language code such as zh_TW, zh_CN or en, but nothing was given.</source>
        <translation>--language 需要語言代碼，例如 zh_TW、zh_CN 或 en，但未提供任何值。</translation>
    </message>
    <message>
        <source>--port takes %1, not the option &apos;%2&apos;.</source>
        <translation>--port 需要%1，而不是選項 &apos;%2&apos;。</translation>
    </message>
    <message>
        <source>--trace takes the name of the file to write, not the option &apos;%1&apos;.</source>
        <translation>--trace 需要指定要寫入的檔案名稱，而不是選項 &apos;%1&apos;。</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>多餘的引數 &apos;%1&apos;。</translation>
    </message>
    <message>
        <source>--port takes %1, not an empty text.</source>
        <translation>--port 需要%1，不能是空白。</translation>
    </message>
    <message>
        <source>%1: reads and writes the settings of an Ostrel-4.5 device over a serial line.</source>
        <translation>%1：經由序列線路讀取與寫入 Ostrel-4.5 裝置的設定。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>請參閱 &apos;%1 --help&apos;。</translation>
    </message>
    <message>
        <source>The trace cannot be written: %1</source>
        <translation>無法寫入追蹤紀錄：%1</translation>
    </message>
    <message>
        <source>Open the provisioning window instead of the main window, with the plan file PLAN (a CSV) when one is given after the options: it works through a plan&apos;s units at their ports and at stations where they are connected in turn, and keeps their record beside the plan.</source>
        <translation>開啟批次設定視窗而非主視窗；若在選項之後指定規劃表檔案 PLAN（CSV），則開啟該規劃表。此視窗處理規劃表中的單元，包括在專屬埠的單元與在工作站依序連接的單元，並在規劃表旁保存其作業紀錄。</translation>
    </message>
    <message>
        <source>--provision takes one plan file, not also &apos;%1&apos;.</source>
        <translation>--provision 只接受一個規劃表檔案，不能再加上 &apos;%1&apos;。</translation>
    </message>
    <message>
        <source>--port is for the main window; the provisioning window takes its station ports in the window.</source>
        <translation>--port 用於主視窗；批次設定視窗的工作站埠在視窗中輸入。</translation>
    </message>
    <message>
        <source>       %1 --provision [PLAN]</source>
        <comment>the second usage line, under the first</comment>
        <translation>      %1 --provision [PLAN]</translation>
    </message>
    <message>
        <source>a port name such as %1, a path, or rfc2217://HOST:PORT or tcp://HOST:PORT</source>
        <translation>埠名稱（例如 %1）、路徑，或 rfc2217://HOST:PORT、tcp://HOST:PORT</translation>
    </message>
</context>
<context>
    <name>ProvisionPrompt</name>
    <message>
        <source>Connect %1 — address %2, %3 MHz</source>
        <translation>請連接 %1（位址 %2，%3 MHz）</translation>
    </message>
    <message>
        <source>Connect %1 — address %2</source>
        <translation>請連接 %1（位址 %2）</translation>
    </message>
    <message>
        <source>%1. It is worked on as soon as it answers.</source>
        <comment>after which unit to connect</comment>
        <translation>%1。它一回應就會開始處理。</translation>
    </message>
    <message>
        <source>%1, then press Enter.</source>
        <comment>after which unit to connect</comment>
        <translation>%1，然後按 Enter。</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <comment>the unit the operator connected</comment>
        <translation>正在讀取 %1…</translation>
    </message>
    <message>
        <source>Working on %1 — leave it connected.</source>
        <translation>正在處理 %1，請保持連接。</translation>
    </message>
    <message>
        <source>%1; nothing was sent to it.</source>
        <comment>which unit the device is</comment>
        <translation>%1；未傳送任何內容給它。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>unit: what happened</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1; nothing is sent to it. Connect %2 instead.</source>
        <comment>after which unit the device is</comment>
        <translation>%1；不會傳送任何內容給它。請改為連接 %2。</translation>
    </message>
    <message>
        <source>The port works again.</source>
        <translation>此埠已恢復正常。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>station&apos;s port: what it says</comment>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>ProvisionTexts</name>
    <message numerus="yes">
        <source>%n unit(s) of the plan have no port of their own (the first is %1, on row %2): type the port where they are connected in turn into Station ports.</source>
        <translation>
            <numerusform>規劃表中有 %n 個單元沒有專屬埠（第一個是第 %2 列的 %1）：請將依序連接這些單元的埠輸入「工作站埠」。</numerusform>
        </translation>
    </message>
    <message>
        <source>The station port &quot;%1&quot; is no port: %2</source>
        <translation>工作站埠 &quot;%1&quot; 無效：%2</translation>
    </message>
    <message>
        <source>The station ports %1 and %2 are the same port; each station takes one unit at a time.</source>
        <translation>工作站埠 %1 與 %2 是同一個埠；每個工作站一次只接一個單元。</translation>
    </message>
    <message>
        <source>The station port %1 is the port of %2 (row %3) in the plan; a port takes one unit at a time.</source>
        <translation>工作站埠 %1 是規劃表中 %2（第 %3 列）的埠；一個埠一次只接一個單元。</translation>
    </message>
    <message>
        <source>The station port %1 is a raw TCP port, whose line settings are fixed at the device server and unknown here, and %2 (row %3) is given no line settings: give the units a line in the plan.</source>
        <translation>工作站埠 %1 是原始 TCP 埠，其通訊設定固定在序列裝置伺服器上，此處無從得知，而 %2（第 %3 列）未指定通訊設定：請在規劃表中為單元指定通訊設定。</translation>
    </message>
    <message>
        <source>Automatic next is for units connected in turn at a station: type the station&apos;s port too.</source>
        <translation>「自動接續」適用於在工作站依序連接的單元：請同時輸入工作站的埠。</translation>
    </message>
    <message>
        <source>reading at %1</source>
        <translation>正在以 %1 讀取</translation>
    </message>
    <message>
        <source>reading %1 (%2/%3)</source>
        <translation>正在讀取 %1（%2/%3）</translation>
    </message>
    <message>
        <source>checking %1 (%2)</source>
        <translation>正在以 %1 回讀確認（第 %2 次）</translation>
    </message>
    <message>
        <source>writing at %1</source>
        <translation>正在以 %1 寫入</translation>
    </message>
    <message>
        <source>no change</source>
        <translation>無需變更</translation>
    </message>
    <message>
        <source>would write</source>
        <translation>將寫入</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <comment>time, port: what happened</comment>
        <translation>%1，%2：%3</translation>
    </message>
    <message>
        <source>This plan changed since units were recorded, but no unit recorded has other values now. Work on with the new plan?</source>
        <translation>此規劃表在單元記錄之後已變更，但已記錄的單元的值都沒有不同。要以新的規劃表繼續處理嗎？</translation>
    </message>
    <message>
        <source>This plan changed since units were recorded: %1 has other values now. Work on with the new plan?</source>
        <translation>此規劃表在單元記錄之後已變更：%1 現在的值不同了。要以新的規劃表繼續處理嗎？</translation>
    </message>
    <message>
        <source>This plan changed since units were recorded: %1 have other values now. Work on with the new plan?</source>
        <translation>此規劃表在單元記錄之後已變更：%1 現在的值不同了。要以新的規劃表繼續處理嗎？</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <comment>the first units of a list, then how many others</comment>
        <translation>
            <numerusform>%1 及另外 %n 個</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <comment>a list of units, then the last one</comment>
        <translation>%1 及 %2</translation>
    </message>
    <message>
        <source>This is another unit&apos;s radio: take it away and connect %1.</source>
        <translation>這是另一個單元的無線裝置：請將其取下，改接 %1。</translation>
    </message>
    <message>
        <source>Take it away and connect the next unit.</source>
        <translation>請將其取下並連接下一個單元。</translation>
    </message>
    <message>
        <source>Check the cable and that the radio has power, then redo the unit.</source>
        <translation>請檢查線材及無線裝置的電源，然後重做此單元。</translation>
    </message>
    <message>
        <source>Check the adapter, its cable and the port&apos;s name, then redo the unit.</source>
        <translation>請檢查轉接器、其線材及埠名稱，然後重做此單元。</translation>
    </message>
    <message>
        <source>The radio did not answer after the write: check the cable and redo the unit; if it fails again, take it away and mark it.</source>
        <translation>寫入後無線裝置沒有回應：請檢查線材並重做此單元；若再次失敗，請將其取下並做標記。</translation>
    </message>
    <message>
        <source>The radio did not take its settings: take it away and mark it.</source>
        <translation>無線裝置未接受其設定：請將其取下並做標記。</translation>
    </message>
    <message>
        <source>Redo the unit when its radio is at hand.</source>
        <translation>待此單元的無線裝置到位後再重做。</translation>
    </message>
    <message>
        <source>Press Start to go on with it.</source>
        <translation>按「開始」以繼續處理。</translation>
    </message>
    <message>
        <source>No unit of the plan is labelled %1.</source>
        <translation>規劃表中沒有標籤為 %1 的單元。</translation>
    </message>
    <message>
        <source>%1 is being worked at %2 now: redo it once it is finished.</source>
        <translation>%1 正在 %2 處理中：請在完成後再重做。</translation>
    </message>
    <message>
        <source>%1 is being worked at %2 now and cannot be skipped.</source>
        <translation>%1 正在 %2 處理中，無法略過。</translation>
    </message>
    <message>
        <source>%1 is done: there is nothing to skip.</source>
        <translation>%1 已完成：沒有可略過的。</translation>
    </message>
    <message>
        <source>%1 is skipped already in this run.</source>
        <translation>%1 在本次執行中已略過。</translation>
    </message>
    <message>
        <source>%1 cannot be redone in this run.</source>
        <translation>%1 無法在本次執行中重做。</translation>
    </message>
    <message>
        <source>%1 cannot be skipped in this run; mark it once the run is over.</source>
        <translation>%1 無法在本次執行中略過；請在執行結束後再標記。</translation>
    </message>
</context>
<context>
    <name>ProvisionWindow</name>
    <message>
        <source>Ostrel-4.5 Provisioning</source>
        <translation>Ostrel-4.5 批次設定</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>規劃表</translation>
    </message>
    <message>
        <source>One row per unit. Type into a cell to change it; a marked cell says what is wrong with it when you point at it.</source>
        <translation>每個單元一列。在儲存格中輸入即可修改；將游標指向標示的儲存格，即可看到其問題。</translation>
    </message>
    <message>
        <source>Paste rows</source>
        <translation>貼上列</translation>
    </message>
    <message>
        <source>Problems of the plan</source>
        <translation>規劃表的問題</translation>
    </message>
    <message>
        <source>Which unit to connect</source>
        <translation>要連接的單元</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>訊息</translation>
    </message>
    <message>
        <source>&amp;Open plan…</source>
        <translation>開啟規劃表(&amp;O)…</translation>
    </message>
    <message>
        <source>Opens a plan file (CSV) and shows each unit&apos;s last outcome from its record.</source>
        <translation>開啟規劃表檔案（CSV），並從作業紀錄顯示每個單元最後的結果。</translation>
    </message>
    <message>
        <source>&amp;New plan…</source>
        <translation>新增規劃表(&amp;N)…</translation>
    </message>
    <message>
        <source>Makes a plan: how many units, the first address, the step, the labels and the values they share.</source>
        <translation>建立規劃表：單元數、起始位址、間距、標籤，以及共用的設定值。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Saves the plan as CSV, as a spreadsheet opens it (Ctrl+S).</source>
        <translation>將規劃表儲存為試算表可開啟的 CSV（Ctrl+S）。</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>另存新檔(&amp;A)…</translation>
    </message>
    <message>
        <source>Saves the plan in another file; its record is the one beside it.</source>
        <translation>將規劃表儲存到另一個檔案；其作業紀錄是該檔案旁的那一份。</translation>
    </message>
    <message>
        <source>Paste ro&amp;ws</source>
        <translation>貼上列(&amp;W)</translation>
    </message>
    <message>
        <source>Pastes rows copied from a spreadsheet at the current cell (Ctrl+V in the table). A first row naming columns says where the cells go.</source>
        <translation>在目前的儲存格貼上從試算表複製的列（在表格中按 Ctrl+V）。若第一列為欄位名稱，則依其決定各儲存格的位置。</translation>
    </message>
    <message>
        <source>A&amp;dd row</source>
        <translation>新增列(&amp;D)</translation>
    </message>
    <message>
        <source>Adds an empty row at the end of the plan.</source>
        <translation>在規劃表末尾新增一個空白列。</translation>
    </message>
    <message>
        <source>Re&amp;move row</source>
        <translation>移除列(&amp;M)</translation>
    </message>
    <message>
        <source>Removes the current row from the plan.</source>
        <translation>從規劃表移除目前的列。</translation>
    </message>
    <message>
        <source>&amp;Export report…</source>
        <translation>匯出報告(&amp;E)…</translation>
    </message>
    <message>
        <source>Writes the report of the plan&apos;s record as CSV, the same as ostrel-cli report --csv.</source>
        <translation>將規劃表作業紀錄的報告寫成 CSV，與 ostrel-cli report --csv 相同。</translation>
    </message>
    <message>
        <source>S&amp;tation ports:</source>
        <translation>工作站埠(&amp;T)：</translation>
    </message>
    <message>
        <source>Add stat&amp;ion</source>
        <translation>新增工作站(&amp;I)</translation>
    </message>
    <message>
        <source>Adds a field for another station&apos;s port; units are taken in the plan&apos;s order at whichever station is free.</source>
        <translation>新增一個欄位，用來輸入另一個工作站的埠；單元依規劃表的順序，由空閒的工作站接手。</translation>
    </message>
    <message>
        <source>&amp;Read at:</source>
        <translation>讀取用通訊設定(&amp;R)：</translation>
    </message>
    <message>
        <source>Read at</source>
        <translation>讀取用通訊設定</translation>
    </message>
    <message>
        <source>The line settings the units are read at: all of them in the usual order, or only the one a batch of new units is known to use, which finds each unit at once.</source>
        <translation>讀取單元時所用的通訊設定：依一般順序嘗試全部，或只用已知一批新單元所用的那一種，這樣能立即找到每個單元。</translation>
    </message>
    <message>
        <source>every line setting</source>
        <translation>所有通訊設定</translation>
    </message>
    <message>
        <source>A&amp;utomatic next</source>
        <translation>自動接續(&amp;U)</translation>
    </message>
    <message>
        <source>Automatic next</source>
        <translation>自動接續</translation>
    </message>
    <message>
        <source>Each station takes the next unit as soon as a new device answers there, without waiting for Enter.</source>
        <translation>工作站上一有新裝置回應，就接手下一個單元，不必等待按 Enter。</translation>
    </message>
    <message>
        <source>Station port %1</source>
        <translation>工作站埠 %1</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>預覽(&amp;V)</translation>
    </message>
    <message>
        <source>Reads the units at their own ports and shows what a run would change; nothing is sent and nothing is recorded.</source>
        <translation>讀取在專屬埠的單元，並顯示執行會變更哪些內容；不傳送也不記錄任何內容。</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>開始(&amp;S)</translation>
    </message>
    <message>
        <source>Saves the plan and works through it: units at their own ports all at once, the others in turn at the stations.</source>
        <translation>儲存規劃表並開始處理：有專屬埠的單元同時處理，其他單元在工作站依序處理。</translation>
    </message>
    <message>
        <source>&amp;Connected (Enter)</source>
        <translation>已連接(&amp;C) (Enter)</translation>
    </message>
    <message>
        <source>The unit the prompt names is connected: read it and write it.</source>
        <translation>提示中所指的單元已連接：讀取並寫入該單元。</translation>
    </message>
    <message>
        <source>Sto&amp;p (Esc)</source>
        <translation>停止(&amp;P) (Esc)</translation>
    </message>
    <message>
        <source>Stops at once and releases every port; what each unit came to is recorded.</source>
        <translation>立即停止並釋放所有埠；每個單元的結果都會記錄下來。</translation>
    </message>
    <message>
        <source>The plan %1 cannot be opened: %2</source>
        <translation>無法開啟規劃表 %1：%2</translation>
    </message>
    <message>
        <source>The plan cannot be saved as %1: %2</source>
        <translation>無法將規劃表儲存為 %1：%2</translation>
    </message>
    <message>
        <source>The plan has no record yet: save the plan and work on it first.</source>
        <translation>規劃表尚無作業紀錄：請先儲存規劃表並加以處理。</translation>
    </message>
    <message>
        <source>The report cannot be written to %1: %2</source>
        <translation>無法將報告寫入 %1：%2</translation>
    </message>
    <message>
        <source>The report is in %1.</source>
        <translation>報告已寫入 %1。</translation>
    </message>
    <message>
        <source>Open plan</source>
        <translation>開啟規劃表</translation>
    </message>
    <message>
        <source>Plans (%1);;All files (*)</source>
        <translation>規劃表 (%1);;所有檔案 (*)</translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>儲存規劃表</translation>
    </message>
    <message>
        <source>Plans (%1)</source>
        <translation>規劃表 (%1)</translation>
    </message>
    <message>
        <source>Export report</source>
        <translation>匯出報告</translation>
    </message>
    <message>
        <source>Reports (%1)</source>
        <translation>報告 (%1)</translation>
    </message>
    <message numerus="yes">
        <source>The plan has %n problem(s); the marked cells say what they are. Nothing was opened and nothing was sent.</source>
        <translation>
            <numerusform>規劃表有 %n 個問題；標示的儲存格會說明問題所在。未開啟任何埠，也未傳送任何內容。</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was opened and nothing was sent:</source>
        <translation>未開啟任何埠，也未傳送任何內容：</translation>
    </message>
    <message>
        <source>No unit left to do has a port of its own: a preview reads those only, for the others are connected in turn.</source>
        <translation>待處理的單元都沒有專屬埠：預覽只讀取有專屬埠的單元，因為其他單元是依序連接的。</translation>
    </message>
    <message>
        <source>Every unit of the plan is done; the record says so.</source>
        <translation>依作業紀錄，規劃表中的每個單元都已完成。</translation>
    </message>
    <message>
        <source>Preview: the units at their own ports are read; nothing is sent.</source>
        <translation>預覽：讀取在專屬埠的單元；不傳送任何內容。</translation>
    </message>
    <message>
        <source>Stopped. Every port is released.</source>
        <translation>已停止。所有埠均已釋放。</translation>
    </message>
    <message>
        <source>Preview done: nothing was sent. Point at a unit&apos;s outcome to see what would change.</source>
        <translation>預覽完成：未傳送任何內容。將游標指向單元的結果，即可看到會變更的內容。</translation>
    </message>
    <message>
        <source>The run is over. Every port is released.</source>
        <translation>本次執行已結束。所有埠均已釋放。</translation>
    </message>
    <message>
        <source>a new plan, not saved yet</source>
        <translation>新規劃表，尚未儲存</translation>
    </message>
    <message>
        <source>Plan: %1 (changed, not saved)</source>
        <translation>規劃表：%1（已變更，尚未儲存）</translation>
    </message>
    <message>
        <source>New plan</source>
        <translation>新規劃表</translation>
    </message>
    <message>
        <source>%1 — Ostrel-4.5 Provisioning</source>
        <translation>%1 — Ostrel-4.5 批次設定</translation>
    </message>
    <message numerus="yes">
        <source>%n problem(s) in the plan; the first:</source>
        <translation>
            <numerusform>規劃表中有 %n 個問題；第一個是：</numerusform>
        </translation>
    </message>
    <message>
        <source>Working on the units at their own ports…</source>
        <translation>正在處理在專屬埠的單元…</translation>
    </message>
    <message>
        <source>Open or make a plan, type the station&apos;s port, and press Start.</source>
        <translation>請開啟或建立規劃表，輸入工作站的埠，然後按「開始」。</translation>
    </message>
    <message>
        <source>The plan has changes that are not saved. Save them before closing?</source>
        <translation>規劃表有尚未儲存的變更。關閉前要儲存嗎？</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) of the table are empty: a run leaves them out. Fill them in or remove them.</source>
        <translation>
            <numerusform>表格中有 %n 列是空的：執行時會略過這些列。請填入內容或將其移除。</numerusform>
        </translation>
    </message>
    <message>
        <source>Preview done: press Start to work on the plan.</source>
        <translation>預覽完成：按「開始」處理規劃表。</translation>
    </message>
    <message numerus="yes">
        <source>Stopped with %n unit(s) left: press Start to go on, or export the report.</source>
        <translation>
            <numerusform>已停止，尚有 %n 個單元未完成：按「開始」繼續，或匯出報告。</numerusform>
        </translation>
    </message>
    <message>
        <source>All done: export the report.</source>
        <translation>全部完成：請匯出報告。</translation>
    </message>
    <message numerus="yes">
        <source>The run is over with %n unit(s) not done: redo them from their rows, or export the report.</source>
        <translation>
            <numerusform>本次執行結束，有 %n 個單元未完成：請從其所在列重做，或匯出報告。</numerusform>
        </translation>
    </message>
    <message>
        <source>Do not redo %1</source>
        <translation>不重做 %1</translation>
    </message>
    <message numerus="yes">
        <source>Do not redo these %n units</source>
        <translation>
            <numerusform>不重做這 %n 個單元</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Redo %1 in the next run</source>
        <translation>下次執行時重做 %1(&amp;R)</translation>
    </message>
    <message numerus="yes">
        <source>&amp;Redo these %n units in the next run</source>
        <translation>
            <numerusform>下次執行時重做這 %n 個單元(&amp;R)</numerusform>
        </translation>
    </message>
    <message>
        <source>Do not skip %1</source>
        <translation>不略過 %1</translation>
    </message>
    <message numerus="yes">
        <source>Do not skip these %n units</source>
        <translation>
            <numerusform>不略過這 %n 個單元</numerusform>
        </translation>
    </message>
    <message>
        <source>S&amp;kip %1 in the runs</source>
        <translation>執行時略過 %1(&amp;K)</translation>
    </message>
    <message numerus="yes">
        <source>S&amp;kip these %n units in the runs</source>
        <translation>
            <numerusform>執行時略過這 %n 個單元(&amp;K)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: worked on again in the next run, done or not (Start).</source>
        <translation>%1：不論是否已完成，下次執行時都會重新處理（按「開始」）。</translation>
    </message>
    <message>
        <source>%1: skipped by the runs until the mark is taken away (Ctrl+K again).</source>
        <translation>%1：在取消標記（再按一次 Ctrl+K）之前，執行時都會略過。</translation>
    </message>
    <message>
        <source>Go on with the record&apos;s entries as they stand?</source>
        <translation>要照作業紀錄現有的項目繼續嗎？</translation>
    </message>
    <message>
        <source>The record can no longer vouch for %1. Go on with its entries as they stand?</source>
        <translation>作業紀錄已無法保證 %1 的內容。要照現有的項目繼續嗎？</translation>
    </message>
    <message>
        <source>%1 or rfc2217://HOST:PORT</source>
        <translation>%1 或 rfc2217://HOST:PORT</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a port, and what was done at it</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The port where units are connected in turn: a port name such as %1, a path, or rfc2217://HOST:PORT or tcp://HOST:PORT.</source>
        <translation>依序連接單元的埠：埠名稱（例如 %1）、路徑、rfc2217://HOST:PORT 或 tcp://HOST:PORT。</translation>
    </message>
    <message>
        <source>Record he&amp;ld in:</source>
        <translation>作業紀錄保存於(&amp;L)：</translation>
    </message>
    <message>
        <source>Record held in</source>
        <translation>作業紀錄保存於</translation>
    </message>
    <message>
        <source>Where the plan&apos;s record is: the file beside the plan, for one machine, or a ledger on a PostgreSQL server that several stations share, so that no unit is worked twice and no address given twice.</source>
        <translation>規劃表的作業紀錄存放處：規劃表旁的檔案（單機使用），或多個工作站共用、位於 PostgreSQL 伺服器上的共用紀錄庫，讓任何單元都不會處理兩次、任何位址都不會給出兩次。</translation>
    </message>
    <message>
        <source>the file beside the plan</source>
        <translation>規劃表旁的檔案</translation>
    </message>
    <message>
        <source>a ledger on a PostgreSQL server</source>
        <translation>PostgreSQL 伺服器上的共用紀錄庫</translation>
    </message>
    <message>
        <source>Ledger</source>
        <translation>共用紀錄庫</translation>
    </message>
    <message>
        <source>postgresql://HOST/DATABASE or service=NAME</source>
        <translation>postgresql://HOST/DATABASE 或 service=NAME</translation>
    </message>
    <message>
        <source>The ledger&apos;s server as libpq takes it: a URL or keyword text. The password comes from PGPASSWORD, ~/.pgpass or the service file, never from here.</source>
        <translation>共用紀錄庫的伺服器，寫法與 libpq 相同：URL 或關鍵字文字。密碼取自 PGPASSWORD、~/.pgpass 或服務檔，絕不從此處取得。</translation>
    </message>
    <message>
        <source>The ledger&apos;s tables (schema &quot;ostrel&quot;) were made in %1.</source>
        <translation>已在 %1 建立共用紀錄庫的資料表（結構描述 &quot;ostrel&quot;）。</translation>
    </message>
    <message>
        <source>Ledger: %1, plan %2</source>
        <translation>共用紀錄庫：%1，規劃表 %2</translation>
    </message>
    <message>
        <source>Export page…</source>
        <translation>匯出頁面…</translation>
    </message>
    <message>
        <source>Writes the report as one page to print and hand on (HTML, A4), the same as ostrel-cli report --html.</source>
        <translation>將報告寫成一張可列印、可交付的頁面（HTML，A4），與 ostrel-cli report --html 相同。</translation>
    </message>
    <message>
        <source>Print report…</source>
        <translation>列印報告…</translation>
    </message>
    <message>
        <source>Prints the report&apos;s page.</source>
        <translation>列印報告頁面。</translation>
    </message>
    <message>
        <source>Print labels…</source>
        <translation>列印標籤…</translation>
    </message>
    <message>
        <source>Makes a PDF of labels for the verified units, on a sheet of A4 labels: each with the unit, its address, frequency and line, and a QR code of them.</source>
        <translation>為已確認的單元製作標籤 PDF，印在 A4 標籤紙上：每張標籤有單元、位址、頻率與通訊設定，以及這些資料的 QR 碼。</translation>
    </message>
    <message>
        <source>Tec&amp;hnician:</source>
        <translation>技術人員(&amp;H)：</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>技術人員</translation>
    </message>
    <message>
        <source>Who works the units: recorded with every entry beside the system&apos;s user, and named in the report.</source>
        <translation>處理這些單元的人：與系統使用者一起記入每一筆項目，並列在報告中。</translation>
    </message>
    <message>
        <source>The report&apos;s page is in %1.</source>
        <translation>報告頁面已寫入 %1。</translation>
    </message>
    <message>
        <source>No unit of the plan is verified yet: there is no label to print.</source>
        <translation>規劃表中還沒有已確認的單元：沒有可列印的標籤。</translation>
    </message>
    <message>
        <source>The labels cannot be written to %1: %2</source>
        <translation>無法將標籤寫入 %1：%2</translation>
    </message>
    <message numerus="yes">
        <source>%n label(s) are in %1.</source>
        <translation>
            <numerusform>%n 張標籤已寫入 %1。</numerusform>
        </translation>
    </message>
    <message>
        <source>Export page</source>
        <translation>匯出頁面</translation>
    </message>
    <message>
        <source>Pages (*.html)</source>
        <translation>頁面 (*.html)</translation>
    </message>
    <message>
        <source>Print labels</source>
        <translation>列印標籤</translation>
    </message>
    <message>
        <source>The sheet of labels:</source>
        <translation>標籤紙：</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The technician&apos;s name cannot stand in the record as it is: at most %1 characters, no control characters, not beginning with = + - or @.</source>
        <translation>技術人員的姓名無法照原樣記入作業紀錄：最多 %1 個字元，不含控制字元，且不以 = + - 或 @ 開頭。</translation>
    </message>
    <message>
        <source>&amp;Redo %1 in this run</source>
        <translation>在本次執行中重做 %1(&amp;R)</translation>
    </message>
    <message numerus="yes">
        <source>&amp;Redo these %n units in this run</source>
        <translation>
            <numerusform>在本次執行中重做這 %n 個單元(&amp;R)</numerusform>
        </translation>
    </message>
    <message>
        <source>S&amp;kip %1 in this run</source>
        <translation>在本次執行中略過 %1(&amp;K)</translation>
    </message>
    <message numerus="yes">
        <source>S&amp;kip these %n units in this run</source>
        <translation>
            <numerusform>在本次執行中略過這 %n 個單元(&amp;K)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: worked on again in this run.</source>
        <translation>%1：將在本次執行中重新處理。</translation>
    </message>
    <message>
        <source>%1: set aside, recorded as skipped.</source>
        <translation>%1：已擱置，記錄為已略過。</translation>
    </message>
    <message>
        <source>%1: no station is left in this run; worked on again in the next run (Start).</source>
        <translation>%1：本次執行已沒有工作站可處理；將在下次執行時重新處理（按「開始」）。</translation>
    </message>
    <message>
        <source>Open or make a plan, then press Start.</source>
        <translation>請開啟或建立規劃表，然後按「開始」。</translation>
    </message>
    <message>
        <source>Put right the cells marked in the plan, then press Start.</source>
        <translation>請修正規劃表中標示的儲存格，然後按「開始」。</translation>
    </message>
    <message>
        <source>Type the station&apos;s port, then press Start.</source>
        <translation>請輸入工作站的埠，然後按「開始」。</translation>
    </message>
    <message>
        <source>Press Start.</source>
        <translation>請按「開始」。</translation>
    </message>
</context>
<context>
    <name>ResultMessages</name>
    <message>
        <source>Read Parameter OK !</source>
        <translation>讀取參數成功！</translation>
    </message>
    <message>
        <source>Read Parameter Error !</source>
        <translation>讀取參數失敗！</translation>
    </message>
    <message>
        <source>Write Parameter Completed !</source>
        <translation>寫入參數完成！</translation>
    </message>
    <message>
        <source>Write Parameter Error !</source>
        <translation>寫入參數失敗！</translation>
    </message>
    <message>
        <source>%1&#xa0;MHz</source>
        <translation>%1&#xa0;MHz</translation>
    </message>
    <message>
        <source>address %1, %2</source>
        <translation>位址 %1，%2</translation>
    </message>
    <message>
        <source>%1, address %2, %3</source>
        <translation>%1，位址 %2，%3</translation>
    </message>
    <message>
        <source>The line settings are fixed at the device server &quot;%1&quot;: the device answered at them, and the line fields are left as they were.</source>
        <translation>通訊設定固定在序列裝置伺服器 &quot;%1&quot; 上：裝置已以此設定回應，通訊設定欄位維持不變。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; did not take the whole request.</source>
        <translation>序列埠 &quot;%1&quot; 未能送出完整的請求。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; keeps its own line settings: set them to %2 there, or the device will not be found through it again.</source>
        <translation>序列裝置伺服器 &quot;%1&quot; 使用自己的通訊設定：請在伺服器上將其設為 %2，否則將無法再經由它找到裝置。</translation>
    </message>
    <message>
        <source>The device now holds %1. The device server &quot;%2&quot; keeps its own line settings: set them to %3 there, or the device will not be found through it again.</source>
        <translation>裝置目前的設定：%1。序列裝置伺服器 &quot;%2&quot; 使用自己的通訊設定：請在伺服器上將其設為 %3，否則將無法再經由它找到裝置。</translation>
    </message>
    <message>
        <source>The device now holds %1.</source>
        <translation>裝置目前的設定：%1。</translation>
    </message>
    <message>
        <source>The device holds %1 instead.</source>
        <translation>裝置實際的設定：%1。</translation>
    </message>
    <message>
        <source>The request was sent but not confirmed: the device has not answered since. The device server &quot;%1&quot; keeps its own line settings: set them to %2 there, then press Read to find it.</source>
        <translation>請求已送出但未獲確認：裝置此後一直沒有回應。序列裝置伺服器 &quot;%1&quot; 使用自己的通訊設定：請在伺服器上將其設為 %2，然後按「讀取」尋找裝置。</translation>
    </message>
    <message>
        <source>The request was sent but not confirmed: the device has not answered at %1 since. Press Read to find it.</source>
        <translation>請求已送出但未獲確認：此後裝置在 %1 下一直沒有回應。請按「讀取」尋找裝置。</translation>
    </message>
    <message>
        <source>The request was sent but not confirmed. %1</source>
        <translation>請求已送出但未獲確認。%1</translation>
    </message>
    <message>
        <source>The request was sent but not confirmed: the check was stopped. Press Read to see what the device holds now.</source>
        <translation>請求已送出但未獲確認：回讀確認已停止。請按「讀取」查看裝置目前的設定。</translation>
    </message>
    <message>
        <source>The current BAUD is empty: it takes one of %1.</source>
        <translation>目前鮑率未填寫：可用的值為 %1。</translation>
    </message>
    <message>
        <source>The current BAUD &quot;%1&quot; is not one of %2.</source>
        <translation>目前鮑率 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The current Data is empty: it takes one of %1.</source>
        <translation>目前資料格式未填寫：可用的值為 %1。</translation>
    </message>
    <message>
        <source>The current Data &quot;%1&quot; is not one of %2.</source>
        <translation>目前資料格式 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The new BAUD is empty: it takes one of %1.</source>
        <translation>新鮑率未填寫：可用的值為 %1。</translation>
    </message>
    <message>
        <source>The new BAUD &quot;%1&quot; is not one of %2.</source>
        <translation>新鮑率 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The new Data is empty: it takes one of %1.</source>
        <translation>新資料格式未填寫：可用的值為 %1。</translation>
    </message>
    <message>
        <source>The new Data &quot;%1&quot; is not one of %2.</source>
        <translation>新資料格式 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The Address is empty: it takes 0 to %1, in decimal or in hexadecimal after $ or 0x.</source>
        <translation>位址未填寫：請輸入十進位 0 至 %1，或在 $ 或 0x 後輸入十六進位數。</translation>
    </message>
    <message>
        <source>The Address &quot;%1&quot; is outside 0 to %2.</source>
        <translation>位址 &quot;%1&quot; 超出 0 至 %2 的範圍。</translation>
    </message>
    <message>
        <source>The Address &quot;%1&quot; is not an address: 0 to %2 in decimal, or hexadecimal after $ or 0x (e.g. $1F or 0x1F).</source>
        <translation>位址 &quot;%1&quot; 不是有效的位址：應為十進位 0 至 %2，或在 $ 或 0x 之後接十六進位（例如 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>The Frequency is empty: it takes one of %1.</source>
        <translation>頻率未填寫：可用的值為 %1。</translation>
    </message>
    <message>
        <source>The Frequency &quot;%1&quot; is not one of %2.</source>
        <translation>頻率 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; does not exist. Serial ports are named like /dev/ttyUSB0 or /dev/ttyACM0 here: pick one from the port list, which shows the ports of this machine when you click into the field.</source>
        <translation>序列埠 &quot;%1&quot; 不存在。此系統上的序列埠名稱類似 /dev/ttyUSB0 或 /dev/ttyACM0：請從埠清單中選擇，點選此欄位時會列出本機的埠。</translation>
    </message>
</context>
<context>
    <name>SessionStore</name>
    <message>
        <source>The settings file %1 cannot be read:
%2</source>
        <translation>無法讀取設定檔 %1：
%2</translation>
    </message>
    <message>
        <source>The settings cannot be saved to the file %1:
%2</source>
        <translation>無法將設定儲存到檔案 %1：
%2</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>The file is larger than %1 bytes, which no settings file is. Remove it, and the window starts with its first values.</source>
        <translation>此檔案大於 %1 位元組，不可能是設定檔。請刪除它，視窗就會以初始值啟動。</translation>
    </message>
    <message>
        <source>The settings would make the file larger than %1 bytes, more than it can be read back. Remove the sections of other programs from it, or delete it.</source>
        <translation>這些設定會使檔案大於 %1 位元組，超過能讀回的大小。請從中移除其他程式的區段，或刪除此檔案。</translation>
    </message>
    <message>
        <source>It is a symbolic link, which is not followed. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它是符號連結，不會追隨其目標。不會從中讀取，也不會寫入任何內容；若要在此保存設定，請將其刪除。</translation>
    </message>
    <message>
        <source>It is a folder (directory), not a file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它是資料夾（目錄），不是檔案。不會從中讀取，也不會寫入任何內容；若要在此保存設定，請將其刪除。</translation>
    </message>
    <message>
        <source>It is a named pipe, not a file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它是具名管道，不是檔案。不會從中讀取，也不會寫入任何內容；若要在此保存設定，請將其刪除。</translation>
    </message>
    <message>
        <source>It is a device, not a file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它是裝置，不是檔案。不會從中讀取，也不會寫入任何內容；若要在此保存設定，請將其刪除。</translation>
    </message>
    <message>
        <source>It is not a regular file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它不是一般檔案。不會從中讀取，也不會寫入任何內容；若要在此保存設定，請將其刪除。</translation>
    </message>
    <message>
        <source>The file is read-only, so it keeps its earlier settings. Give yourself the right to write it to keep them.</source>
        <translation>此檔案為唯讀，因此仍保留先前的設定。若要保存設定，請給自己寫入此檔案的權限。</translation>
    </message>
    <message>
        <source>%1. Give yourself the right to read it, or remove it.</source>
        <comment>after the system&apos;s words for why a file cannot be read</comment>
        <translation>%1。請給自己讀取此檔案的權限，或將其刪除。</translation>
    </message>
    <message>
        <source>%1. The file is kept whole with its earlier settings; make room on the disk (or raise the file size limit) for the settings to be kept next time.</source>
        <comment>after the system&apos;s words for why a save failed</comment>
        <translation>%1。檔案完整保留先前的設定；請騰出磁碟空間（或提高檔案大小上限），下次才能保存設定。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be written (%2), so the settings cannot be kept there. Make the folder writable, or start a copy of the program from a folder you can write.</source>
        <translation>無法寫入資料夾 %1（%2），因此無法在此保存設定。請讓此資料夾可寫入，或從您可寫入的資料夾啟動程式的複本。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made. Check that your home folder exists and that you can write to it.</source>
        <translation>無法建立資料夾 %1。請確認您的主資料夾存在且可寫入。</translation>
    </message>
</context>
<context>
    <name>StationBoard</name>
    <message>
        <source>%1 — address %2, %3 MHz</source>
        <comment>a unit and what it is given</comment>
        <translation>%1 — 位址 %2，%3 MHz</translation>
    </message>
    <message>
        <source>%1 — address %2</source>
        <comment>a unit and what it is given</comment>
        <translation>%1 — 位址 %2</translation>
    </message>
    <message>
        <source>Station %1 (%2)</source>
        <translation>工作站 %1（%2）</translation>
    </message>
    <message>
        <source>Station&apos;s port</source>
        <translation>工作站埠</translation>
    </message>
    <message>
        <source>Station %1: %2</source>
        <translation>工作站 %1：%2</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>單元</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步驟</translation>
    </message>
    <message>
        <source>Time on the unit</source>
        <translation>此單元所用時間</translation>
    </message>
    <message>
        <source>Verdict&apos;s sign</source>
        <translation>結果圖示</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Waiting for %1 to be connected</source>
        <translation>等待連接 %1</translation>
    </message>
    <message>
        <source>Waiting for %1: connect it, then press Enter</source>
        <translation>等待 %1：請連接後按 Enter</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>處理中…</translation>
    </message>
    <message>
        <source>Leave it connected.</source>
        <translation>請保持連接。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>unit: verdict</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Stopped; the port is released.</source>
        <translation>已停止；此埠已釋放。</translation>
    </message>
    <message>
        <source>No unit left for this station.</source>
        <translation>此工作站已沒有待處理的單元。</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>工作站</translation>
    </message>
    <message>
        <source>Sign of the units at their own ports</source>
        <translation>在專屬埠的單元的圖示</translation>
    </message>
    <message>
        <source>Units at their own ports</source>
        <translation>在專屬埠的單元</translation>
    </message>
    <message>
        <source>Units done and left</source>
        <translation>已完成與剩餘的單元</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>unit: outcome</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Units at their own ports: %1 of %2 working, %3 done, %4 failed.</source>
        <translation>在專屬埠的單元：%2 個中 %1 個處理中，%3 個已完成，%4 個失敗。</translation>
    </message>
    <message>
        <source>%1 Last failed: %2.</source>
        <comment>after the units at their own ports</comment>
        <translation>%1最近失敗：%2。</translation>
    </message>
    <message>
        <source>Preview: %1 of %2 units read.</source>
        <translation>預覽：已讀取 %2 個單元中的 %1 個。</translation>
    </message>
    <message>
        <source>%1 of %2 units done, %3 left.</source>
        <translation>%2 個單元中已完成 %1 個，剩餘 %3 個。</translation>
    </message>
    <message>
        <source>Time left: known once the first unit is finished.</source>
        <translation>剩餘時間：第一個單元完成後即可估算。</translation>
    </message>
    <message>
        <source>About %1 left for this run.</source>
        <translation>本次執行約剩 %1。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>units done and left, then the time left</comment>
        <translation>%1%2</translation>
    </message>
    <message numerus="yes">
        <source>%n s</source>
        <comment>seconds</comment>
        <translation>
            <numerusform>%n 秒</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min</source>
        <comment>minutes</comment>
        <translation>
            <numerusform>%n 分鐘</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <comment>hours and minutes</comment>
        <translation>%1 小時 %2 分鐘</translation>
    </message>
    <message>
        <source>Units at their own ports: %1 of %2 being read, %3 read, %4 failed.</source>
        <translation>在專屬埠的單元：%2 個中 %1 個讀取中，%3 個已讀取，%4 個失敗。</translation>
    </message>
    <message>
        <source>Take it away.</source>
        <translation>請將其取下。</translation>
    </message>
</context>
</TS>
