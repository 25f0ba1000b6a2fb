<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CliMessages</name>
    <message>
        <source>%1, address %2, channel %3 (%4 MHz)</source>
        <translation>%1，位址 %2，頻道 %3（%4 MHz）</translation>
    </message>
    <message>
        <source>%1, address %2, channel %3 (outside the %4 band)</source>
        <translation>%1，位址 %2，頻道 %3（超出 %4 頻段）</translation>
    </message>
    <message>
        <source>address %1, channel %2 (%3 MHz), at the line settings fixed at the device server</source>
        <translation>位址 %1，頻道 %2（%3 MHz），使用序列裝置伺服器上固定的通訊設定</translation>
    </message>
    <message>
        <source>address %1, channel %2 (outside the %3 band), at the line settings fixed at the device server</source>
        <translation>位址 %1，頻道 %2（超出 %3 頻段），使用序列裝置伺服器上固定的通訊設定</translation>
    </message>
    <message>
        <source>stopped before the device answered.</source>
        <translation>在裝置回應之前已停止。</translation>
    </message>
    <message>
        <source>stopped before the port was opened</source>
        <translation>在開啟埠之前已停止</translation>
    </message>
    <message>
        <source>the system did not send the whole request; the device may have taken part of it: read the device to see what it holds</source>
        <translation>系統未送出完整的請求；裝置可能只收到其中一部分：請讀取裝置以查看其目前的設定</translation>
    </message>
    <message>
        <source>%1 The request may not have gone out whole: read the device to see what it holds.</source>
        <comment>after why the port went away</comment>
        <translation>%1請求可能未完整送出：請讀取裝置以查看其目前的設定。</translation>
    </message>
    <message>
        <source>stopped before the request went out. Nothing was written.</source>
        <translation>在送出請求之前已停止。未寫入任何內容。</translation>
    </message>
    <message>
        <source>wrote %1, but nothing answered within %2: the device may not have taken it; read the device to see what it holds</source>
        <translation>已寫入 %1；但 %2 內都沒有回應：裝置可能未接受；請讀取裝置以查看其目前的設定</translation>
    </message>
    <message>
        <source>wrote %1, but nothing answered at %2 within %3: the device may not have taken it; read the device to see what it holds</source>
        <translation>已寫入 %1；但在 %2 下 %3 內都沒有回應：裝置可能未接受；請讀取裝置以查看其目前的設定</translation>
    </message>
    <message>
        <source>wrote %1, stopped before it was read back: read the device to see what it holds</source>
        <translation>已寫入 %1；在回讀確認之前已停止：請讀取裝置以查看其目前的設定</translation>
    </message>
    <message>
        <source>would write %1 at %2 with the request %3; nothing was sent</source>
        <translation>將以 %2 送出請求 %3，寫入 %1；此次未傳送任何內容</translation>
    </message>
    <message>
        <source>wrote %1, not read back</source>
        <translation>已寫入 %1；未回讀確認</translation>
    </message>
    <message>
        <source>%1; the device server&apos;s own line settings must now be %2, or the device will not be found through it again</source>
        <translation>%1；序列裝置伺服器本身的通訊設定現在必須改為 %2，否則將無法再經由它找到裝置</translation>
    </message>
    <message>
        <source>the line settings of &quot;%1&quot; are fixed at the device server and unknown here: give --set-line with the settings the device is to use (normally the server&apos;s). Nothing was written.</source>
        <translation>&quot;%1&quot; 的通訊設定固定在序列裝置伺服器上，此處無從得知：請以 --set-line 指定裝置要使用的通訊設定（通常與伺服器相同）。未寫入任何內容。</translation>
    </message>
    <message>
        <source>trying %1 (%2/%3)</source>
        <translation>正在嘗試 %1（%2/%3）</translation>
    </message>
    <message>
        <source>reading back at %1 (try %2)</source>
        <translation>正在以 %1 回讀確認（第 %2 次）</translation>
    </message>
    <message>
        <source>--trace: %1</source>
        <translation>--trace: %1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>a value</source>
        <translation>一個值</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>用法:</translation>
    </message>
    <message>
        <source>%1 is given more than once</source>
        <translation>%1 重複指定</translation>
    </message>
    <message>
        <source>--%1 takes no value, not &apos;%2&apos;</source>
        <translation>--%1 不接受任何值，但給了 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--%1 takes %2, but nothing was given</source>
        <translation>--%1 需要%2，但未提供任何值</translation>
    </message>
    <message>
        <source>%1 has no option %2; see &apos;%3 --help&apos;</source>
        <translation>%1 沒有選項 %2；請參閱 &apos;%3 --help&apos;</translation>
    </message>
    <message>
        <source>--%1 takes %2, not the option &apos;%3&apos;</source>
        <translation>--%1 需要%2，而不是選項 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; see &apos;%2 --help&apos;</source>
        <translation>多餘的引數 &apos;%1&apos;；請參閱 &apos;%2 --help&apos;</translation>
    </message>
    <message>
        <source>a line setting SPEED-FORMAT such as 19200-8N1 (speed %1; format %2)</source>
        <translation>通訊設定 SPEED-FORMAT，例如 19200-8N1（鮑率 %1；資料格式 %2）</translation>
    </message>
    <message>
        <source>an address from 0 to %1 (decimal, or hexadecimal as $1F or 0x1F)</source>
        <translation>位址 0 至 %1（十進位，或 $1F、0x1F 形式的十六進位）</translation>
    </message>
    <message>
        <source>%1 takes %2, not &apos;%3&apos;</source>
        <translation>%1 需要%2，而不是 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 %2 is given twice</source>
        <translation>%1 %2 指定了兩次</translation>
    </message>
    <message>
        <source>%1 takes 433 or 915, not &apos;%2&apos;</source>
        <translation>%1 需要 433 或 915，而不是 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 takes a whole number from %2 to %3, not &apos;%4&apos;</source>
        <translation>%1 需要 %2 至 %3 的整數，而不是 &apos;%4&apos;</translation>
    </message>
    <message>
        <source>%1 and %2 both choose the channel; give one of them</source>
        <translation>%1 與 %2 都是用來選擇頻道；請擇一指定</translation>
    </message>
    <message>
        <source>%1 takes a channel from 0 to %2, not &apos;%3&apos;</source>
        <translation>%1 需要 0 至 %2 的頻道，而不是 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 takes a frequency of the %2 band in whole MHz, %3, not &apos;%4&apos;</source>
        <translation>%1 需要 %2 頻段內以整數 MHz 表示的頻率（%3），而不是 &apos;%4&apos;</translation>
    </message>
    <message>
        <source>%1 takes seconds, more than 0 and up to %2, not &apos;%3&apos;</source>
        <translation>%1 需要大於 0 且不超過 %2 的秒數，而不是 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 takes the name of the file to write</source>
        <translation>%1 需要指定要寫入的檔案名稱</translation>
    </message>
    <message>
        <source>%1 The --json output and the exit codes never change with the language.</source>
        <comment>after what --language does</comment>
        <translation>%1--json 輸出與結束代碼不會隨語言改變。</translation>
    </message>
</context>
<context>
    <name>ExitStatus</name>
    <message>
        <source>Exit codes (with several ports, the largest among them):
  %1    every port succeeded
  %2    a device did not answer
  %3    usage error: nothing was opened, nothing was sent
  %4    a port (or device server) could not be opened or was lost
  %5    written, but the device did not answer the verifying read
  %6    the verifying read found other values than written
  %7  interrupted (Ctrl+C, SIGINT or SIGTERM)
</source>
        <translation>結束代碼（有多個埠時，取其中最大者）：
  %1    每個埠都成功
  %2    有裝置沒有回應
  %3    用法錯誤：未開啟任何埠，也未傳送任何內容
  %4    無法開啟埠（或序列裝置伺服器），或連線中斷
  %5    已寫入，但回讀確認時裝置沒有回應
  %6    回讀確認讀到的值與寫入的不同
  %7  已中斷（Ctrl+C、SIGINT 或 SIGTERM）
</translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the ports were listed (none, when the machine has none)
  %2    usage error: nothing was listed
  %3    the system&apos;s list of serial ports could not be read
</source>
        <translation>結束代碼：
  %1    已列出埠（本機沒有埠時為空）
  %2    用法錯誤：未列出任何內容
  %3    無法讀取系統的序列埠清單
</translation>
    </message>
    <message>
        <source>Exit codes (with several ports or units, the largest among them):
  %1    every port succeeded
  %2    a device did not answer
  %3    usage error: nothing was opened, nothing was sent
  %4    a port (or device server) could not be opened or was lost
  %5    written, but the device did not answer the verifying read
  %6    the verifying read found other values than written
  %7    provision: no unit failed, but the plan is not finished
  %8    provision: the record could not take an entry; the run stopped
  %9    report: the record is damaged or does not hold the expected head
  %10  interrupted (Ctrl+C, SIGINT or SIGTERM)
</source>
        <translation>結束代碼（有多個埠或單元時，取其中最大者）：
  %1    每個埠都成功
  %2    有裝置沒有回應
  %3    用法錯誤：未開啟任何埠，也未傳送任何內容
  %4    無法開啟埠（或序列裝置伺服器），或連線中斷
  %5    已寫入，但回讀確認時裝置沒有回應
  %6    回讀確認讀到的值與寫入的不同
  %7    provision 指令：沒有單元失敗，但規劃表尚未完成
  %8    provision 指令：作業紀錄無法寫入項目；本次執行已停止
  %9    report 指令：作業紀錄已損壞，或不含預期的指紋
  %10  已中斷（Ctrl+C、SIGINT 或 SIGTERM）
</translation>
    </message>
    <message>
        <source>Exit codes (the largest among the units worked on):
  %1    every unit of the plan is done (verified or unchanged, now or before)
  %2    a unit&apos;s device did not answer
  %3    usage error, or a plan or record that cannot be used: nothing was opened, nothing was sent
  %4    a port (or device server) could not be opened or was lost
  %5    written, but the device did not answer the verifying read
  %6    the verifying read found other values than written
  %7    plan not finished: no unit failed, but units are not done yet
  %8    the record could not take an entry (no space, an I/O error, the file size limit, the record removed or renamed): the run stopped at once
  %9  interrupted (Ctrl+C, SIGINT or SIGTERM)
</source>
        <translation>結束代碼（取本次處理的單元中最大者）：
  %1    規劃表的每個單元都已完成（本次或先前已確認或未變更）
  %2    有單元的裝置沒有回應
  %3    用法錯誤，或規劃表、作業紀錄無法使用：未開啟任何埠，也未傳送任何內容
  %4    無法開啟埠（或序列裝置伺服器），或連線中斷
  %5    已寫入，但回讀確認時裝置沒有回應
  %6    回讀確認讀到的值與寫入的不同
  %7    規劃表尚未完成：沒有單元失敗，但仍有單元尚未完成
  %8    作業紀錄無法寫入項目（磁碟空間不足、I/O 錯誤、檔案大小上限，或作業紀錄被刪除或改名）：本次執行已立即停止
  %9  已中斷（Ctrl+C、SIGINT 或 SIGTERM）
</translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the report was written, and the record&apos;s chain is whole
  %2    usage error, or a record or plan that cannot be read
  %3    the report was written, but the record is damaged or does not hold the head --expect-head names
  %4  --follow was ended by Ctrl+C
</source>
        <translation>結束代碼：
  %1    已寫出報告，且作業紀錄的鏈結完整
  %2    用法錯誤，或無法讀取作業紀錄或規劃表
  %3    已寫出報告，但作業紀錄已損壞，或不含 --expect-head 指定的指紋
  %4  以 Ctrl+C 結束了 --follow
</translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the record was brought in, or the role given its rights
  %2    usage error, or a ledger, record or plan that cannot be used: nothing was changed
</source>
        <translation>結束代碼：
  %1    已匯入作業紀錄，或已授予角色權限
  %2    用法錯誤，或無法使用共用紀錄庫、作業紀錄或規劃表：未做任何變更
</translation>
    </message>
</context>
<context>
    <name>LedgerCommand</name>
    <message>
        <source>Works on a ledger on a PostgreSQL server that several stations share.
import RECORD brings a record file into the ledger line for line, as
the plan it was written for (stored under its file&apos;s name), once its
chain is checked: a report --jsonl of the plan gives the same lines back.
grant ROLE makes the ledger&apos;s tables where there are none and gives the
role what a station needs and nothing more: it reads, adds plans and
entries, claims units, and can neither change nor remove an entry. Run it
as the database&apos;s owner. Opens no port.</source>
        <translation>處理多個工作站共用、位於 PostgreSQL 伺服器上的共用紀錄庫。
import RECORD 在檢查作業紀錄的鏈結後，將它逐行匯入共用紀錄庫，
成為它所對應的規劃表（以檔名儲存）：之後對該規劃表執行
report --jsonl 會得到相同的各行。
grant ROLE 在尚無資料表時建立共用紀錄庫的資料表，並只授予該角色
工作站所需的權限：讀取、新增規劃表與項目、認領單元，但不能變更或
刪除任何項目。請以資料庫擁有者的身分執行。不開啟任何埠。</translation>
    </message>
    <message>
        <source>a ledger&apos;s URL or connection text such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>共用紀錄庫的 URL 或連線字串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>import or grant.</source>
        <translation>import 或 grant。</translation>
    </message>
    <message>
        <source>The record file to import, or the role to grant.</source>
        <translation>要匯入的作業紀錄檔案，或要授予權限的角色。</translation>
    </message>
    <message>
        <source>ledger needs what to do: import RECORD or grant ROLE</source>
        <translation>ledger 需要指定要做什麼：import RECORD 或 grant ROLE</translation>
    </message>
    <message>
        <source>ledger does import RECORD or grant ROLE, not &apos;%1&apos;</source>
        <translation>ledger 可做的是 import RECORD 或 grant ROLE，而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>ledger import needs the record file to bring in</source>
        <translation>ledger import 需要指定要匯入的作業紀錄檔案</translation>
    </message>
    <message>
        <source>ledger grant needs the role to give a station&apos;s rights to</source>
        <translation>ledger grant 需要指定要授予工作站權限的角色</translation>
    </message>
    <message>
        <source>ledger %1 needs --ledger, the ledger&apos;s URL or connection text, such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>ledger %1 需要 --ledger，即共用紀錄庫的 URL 或連線字串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>%1 goes with ledger import, not with grant</source>
        <translation>%1 用於 ledger import，而非 grant</translation>
    </message>
    <message>
        <source>no plan was found for the record %1; give --plan FILE, the plan it was written for</source>
        <translation>找不到作業紀錄 %1 的規劃表；請以 --plan FILE 指定它所對應的規劃表</translation>
    </message>
    <message numerus="yes">
        <source>the plan %1 cannot be stored; nothing was brought in. Problems found: %n</source>
        <translation>
            <numerusform>無法儲存規劃表 %1；未匯入任何內容。發現的問題：%n</numerusform>
        </translation>
    </message>
    <message>
        <source>made the ledger&apos;s tables (schema &quot;ostrel&quot;) in %1</source>
        <translation>已在 %1 建立共用紀錄庫的資料表（結構描述 &quot;ostrel&quot;）</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of %1 are in the ledger %2 as the plan &apos;%3&apos;; the record&apos;s head is %4.</source>
        <translation>
            <numerusform>%1 的 %n 行已匯入共用紀錄庫 %2，成為規劃表 &apos;%3&apos;；作業紀錄指紋為 %4。</numerusform>
        </translation>
    </message>
    <message>
        <source>none yet</source>
        <translation>尚無</translation>
    </message>
    <message>
        <source>%1 may now work as a station on the ledger %2: it reads, adds plans and entries, and claims units; it can neither change nor remove an entry.</source>
        <translation>%1 現在可以作為共用紀錄庫 %2 的工作站：可讀取、新增規劃表與項目、認領單元；不能變更或刪除任何項目。</translation>
    </message>
    <message>
        <source>The ledger on a PostgreSQL server: a URL (postgresql://HOST/DATABASE) or keyword text (service=NAME); the password comes from PGPASSWORD, ~/.pgpass or the service file.</source>
        <translation>PostgreSQL 伺服器上的共用紀錄庫：URL（postgresql://HOST/DATABASE）或關鍵字文字（service=NAME）；密碼取自 PGPASSWORD、~/.pgpass 或服務檔。</translation>
    </message>
    <message>
        <source>import: the plan the record was written for, stored with it under its file&apos;s name (default: the plan file the record names, or the plan beside the record).</source>
        <translation>import：作業紀錄所對應的規劃表，以其檔名與作業紀錄一同儲存（預設：作業紀錄中記載的規劃表檔案，或作業紀錄旁的規劃表）。</translation>
    </message>
    <message>
        <source>import: the network the plan gives its addresses on, when the ledger does not hold the plan yet.</source>
        <translation>import：規劃表所用位址所屬的網路，於共用紀錄庫尚無此規劃表時使用。</translation>
    </message>
</context>
<context>
    <name>OpenFileLimit</name>
    <message>
        <source>too many ports for this system&apos;s open-file limit (%1)</source>
        <translation>埠數過多，超出本系統的開啟檔案數上限（%1）</translation>
    </message>
</context>
<context>
    <name>PlanCommand</name>
    <message>
        <source>Writes a plan to start from: a CSV file (UTF-8 with a byte-order mark) with a
header row and one row per unit, its label, address and the values given here,
for a spreadsheet. With --check, reads a plan and its record as a run would
before it opens any port, and lists what is done and what is left, or every
problem with its row and column. Opens no port.</source>
        <translation>寫出一份可作為起點的規劃表：供試算表使用的 CSV 檔案（UTF-8，含位元組
順序標記），第一列為標題，每個單元一列，含單元標籤、位址及此處指定的值。
使用 --check 時，會如同實際執行時在開啟任何埠之前所做的，讀取規劃表及其作業
紀錄，並列出已完成與尚待處理的單元，或列出每個問題及其所在的列與欄。
不開啟任何埠。</translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the plan was written, or checked and can be run
  %2    usage error, or a plan or record that cannot be used; nothing was written
</source>
        <translation>結束代碼：
  %1    已寫出規劃表，或已檢查且可以執行
  %2    用法錯誤，或規劃表、作業紀錄無法使用；未寫入任何內容
</translation>
    </message>
    <message>
        <source>%1 goes with --check PLAN, which reads a plan instead of writing one</source>
        <translation>%1 須與 --check PLAN 一起使用，而 --check 是讀取規劃表，不是寫出規劃表</translation>
    </message>
    <message>
        <source>plan needs --units N, how many units, and --first-address A, the first unit&apos;s address; or --check PLAN to check a plan</source>
        <translation>plan 需要 --units N（單元數量）與 --first-address A（第一個單元的位址）；或用 --check PLAN 檢查規劃表</translation>
    </message>
    <message>
        <source>plan needs --first-address A, the first unit&apos;s address (decimal, or hexadecimal as $1F or 0x1F)</source>
        <translation>plan 需要 --first-address A，即第一個單元的位址（十進位，或 $1F、0x1F 形式的十六進位）</translation>
    </message>
    <message>
        <source>%1 units from address %2 with --address-step %3 reach address %4, past %5; give fewer units or a smaller step</source>
        <translation>從位址 %2 起以 --address-step %3 遞增的 %1 個單元會到達位址 %4，超過 %5；請減少單元數或縮小間距</translation>
    </message>
    <message>
        <source>--unit-prefix &apos;%1&apos; makes labels such as &apos;%2&apos;, which cannot be units&apos; labels: at most %3 characters, no control characters, no blanks at the start, and not beginning with = + - or @</source>
        <translation>--unit-prefix &apos;%1&apos; 會產生 &apos;%2&apos; 這類標籤，不能作為單元標籤：最多 %3 個字元，不含控制字元，開頭不能是空白，也不能以 = + - 或 @ 開頭</translation>
    </message>
    <message>
        <source>%1 goes with writing a plan, which --check does not; give one or the other</source>
        <translation>%1 用於寫出規劃表，而 --check 不寫出規劃表；請擇一使用</translation>
    </message>
    <message>
        <source>--check takes the plan file to check</source>
        <translation>--check 需要指定要檢查的規劃表檔案</translation>
    </message>
    <message>
        <source>the record cannot be used: %1</source>
        <translation>作業紀錄無法使用：%1</translation>
    </message>
    <message numerus="yes">
        <source>the plan %1 cannot be used; nothing was opened and nothing was sent. Problems found: %n</source>
        <translation>
            <numerusform>規劃表 %1 無法使用；未開啟任何埠，也未傳送任何內容。發現的問題：%n 個</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Give --plan-changed-ok to go on with the plan as it is now.</source>
        <translation>%1若要以目前的規劃表繼續，請加上 --plan-changed-ok。</translation>
    </message>
    <message>
        <source>done</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>to do</source>
        <translation>待處理</translation>
    </message>
    <message>
        <source>redo</source>
        <translation>需重做</translation>
    </message>
    <message>
        <source>port %1</source>
        <translation>埠 %1</translation>
    </message>
    <message numerus="yes">
        <source>Units: %n; done: %1, to do: %2.</source>
        <translation>
            <numerusform>單元：%n；已完成：%1，待處理：%2。</numerusform>
        </translation>
    </message>
    <message>
        <source>How many units the plan holds, 1 to 65536.</source>
        <translation>規劃表中的單元數量，1 至 65536。</translation>
    </message>
    <message>
        <source>The first unit&apos;s radio address, 0 to 65535 ($1F or 0x1F in hexadecimal).</source>
        <translation>第一個單元的無線位址，0 至 65535（十六進位寫成 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>How far each unit&apos;s address is from the one before, 1 to 65535 (default 1).</source>
        <translation>相鄰單元位址的間距，1 至 65535（預設 1）。</translation>
    </message>
    <message>
        <source>What each unit&apos;s label starts with, before its number (default U-: U-001, U-002...).</source>
        <translation>單元標籤中編號前的前置字（預設 U-：U-001、U-002……）。</translation>
    </message>
    <message>
        <source>Write the plan to FILE, a new file, instead of standard output. An existing file is never overwritten.</source>
        <translation>將規劃表寫入新檔案 FILE，而不是標準輸出。絕不覆寫已存在的檔案。</translation>
    </message>
    <message>
        <source>Check the plan in PLAN and its record as a run would before it opens any port, and list what is done and what is left.</source>
        <translation>如同實際執行時在開啟任何埠之前所做的，檢查 PLAN 中的規劃表及其作業紀錄，並列出已完成與待處理的單元。</translation>
    </message>
    <message>
        <source>the record %1 is damaged (see above); give --damage-ok to go on with its entries as they stand</source>
        <translation>作業紀錄 %1 已損壞（見上方）；若要照現有的項目繼續，請加上 --damage-ok</translation>
    </message>
    <message>
        <source>the record %1 is damaged (see above) and can no longer vouch for %2; give --damage-ok to go on with its entries as they stand</source>
        <translation>作業紀錄 %1 已損壞（見上方），已無法保證 %2 的內容；若要照現有的項目繼續，請加上 --damage-ok</translation>
    </message>
    <message>
        <source>going on past the damage: the record can no longer vouch for %1</source>
        <translation>越過損壞處繼續：作業紀錄已無法保證 %1 的內容</translation>
    </message>
    <message>
        <source>at a station</source>
        <translation>在工作站</translation>
    </message>
</context>
<context>
    <name>PlanDefaultOptions</name>
    <message>
        <source>The model of the units whose model cell is empty, for their band: 433 (410 to 441 MHz, the default) or 915 (900 to 931 MHz).</source>
        <translation>未填型號的單元所用的型號，決定其頻段：433（410 至 441 MHz，預設）或 915（900 至 931 MHz）。</translation>
    </message>
    <message>
        <source>The line settings of the units whose line cell is empty, such as 38400-8N1.</source>
        <translation>未填通訊設定的單元所用的通訊設定，例如 38400-8N1。</translation>
    </message>
    <message>
        <source>The radio channel, 0 to 31, of the units whose frequency and channel cells are empty.</source>
        <translation>頻率與頻道都未填的單元所用的無線頻道，0 至 31。</translation>
    </message>
    <message>
        <source>The radio frequency in MHz of the units whose frequency and channel cells are empty, in each unit&apos;s band.</source>
        <translation>頻率與頻道都未填的單元所用的無線頻率（MHz），須在各單元的頻段內。</translation>
    </message>
</context>
<context>
    <name>PlanRecordOptions</name>
    <message>
        <source>--record takes the name of the record file</source>
        <translation>--record 需要指定作業紀錄檔的名稱</translation>
    </message>
    <message>
        <source>The plan&apos;s record (default: beside the plan, PLAN without .csv, then .record.jsonl).</source>
        <translation>規劃表的作業紀錄（預設：位於規劃表旁，檔名為 PLAN 去掉 .csv 再加上 .record.jsonl）。</translation>
    </message>
    <message>
        <source>Work on this unit again even where the record says it is done; give it again for more units.</source>
        <translation>即使作業紀錄顯示此單元已完成，仍重新處理；要重做多個單元請重複指定此選項。</translation>
    </message>
    <message>
        <source>Go on with a plan that changed since its record was written.</source>
        <translation>規劃表在其作業紀錄寫入後有所變更時，仍繼續執行。</translation>
    </message>
    <message>
        <source>Go on with a record whose chain is damaged, taking its entries as they stand; the units it can no longer vouch for are named.</source>
        <translation>作業紀錄的鏈結已損壞時，仍照現有的項目繼續；會列出作業紀錄已無法保證的單元。</translation>
    </message>
    <message>
        <source>--bind takes a unit and its port, UNIT=PORT such as R-017=ttyUSB3, not &apos;%1&apos;</source>
        <translation>--bind 需要單元與其埠 UNIT=PORT，例如 R-017=ttyUSB3，而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--bind %1=%2: no unit of the plan is labelled &quot;%1&quot;</source>
        <translation>--bind %1=%2：規劃表中沒有標籤為 &quot;%1&quot; 的單元</translation>
    </message>
    <message>
        <source>--bind %1=%2: the plan gives %1 the port %3 (row %4); empty its port cell to bind it here</source>
        <translation>--bind %1=%2：規劃表已為 %1 指定埠 %3（第 %4 列）；請清空其 port 儲存格後再於此指定</translation>
    </message>
    <message>
        <source>--bind %1=%2: %1 is bound to %3 already; a unit takes one port</source>
        <translation>--bind %1=%2：%1 已指定到 %3；一個單元只能用一個埠</translation>
    </message>
    <message>
        <source>Work the unit UNIT at PORT, as if its port cell named it, without the plan being edited (its units with a port of their own are worked all at once); give it again for more units.</source>
        <translation>在 PORT 處理單元 UNIT，如同其 port 儲存格寫著該埠，
而不需編輯規劃表（有專屬埠的單元會同時處理）；
多個單元請重複此選項。</translation>
    </message>
    <message>
        <source>a ledger&apos;s URL or connection text such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>共用紀錄庫的 URL 或連線字串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>--ledger takes the ledger&apos;s URL or connection text, such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>--ledger 需要共用紀錄庫的 URL 或連線字串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>--record and --ledger both say where the plan&apos;s record is; give one of them</source>
        <translation>--record 與 --ledger 都是指定規劃表作業紀錄的位置；請擇一指定</translation>
    </message>
    <message>
        <source>Keep the plan&apos;s record in a ledger on a PostgreSQL server that several stations share, instead of the file beside the plan: a URL (postgresql://HOST/DATABASE) or keyword text (&quot;service=NAME&quot;, &quot;host=A,B target_session_attrs=read-write&quot;). The password comes from PGPASSWORD, ~/.pgpass or the service file, never from here. PLAN is then the plan&apos;s file, or the name of a plan the ledger holds.</source>
        <translation>將規劃表的作業紀錄保存在多個工作站共用、位於 PostgreSQL 伺服器上的共用紀錄庫，而不是規劃表旁的檔案：URL（postgresql://HOST/DATABASE）或關鍵字文字（例如 &quot;service=NAME&quot;、&quot;host=A,B target_session_attrs=read-write&quot; 等）。密碼取自 PGPASSWORD、~/.pgpass 或服務檔，絕不從此處取得。此時 PLAN 是規劃表檔案，或共用紀錄庫中的規劃表名稱。</translation>
    </message>
</context>
<context>
    <name>ProgramCommandLine</name>
    <message>
        <source>Usage: %1 COMMAND [options]

</source>
        <translation>用法: %1 COMMAND [options]

</translation>
    </message>
    <message>
        <source>Reads and writes the settings of Ostrel-4.5 devices over serial lines, one
device per port, several ports in parallel.

</source>
        <translation>經由序列線路讀取與寫入 Ostrel-4.5 裝置的設定，每個埠一台裝置，
可同時並行處理多個埠。

</translation>
    </message>
    <message>
        <source>  %1 [COMMAND] --help | --version

</source>
        <translation>  %1 [COMMAND] --help | --version

</translation>
    </message>
    <message>
        <source>Run &apos;%1 COMMAND --help&apos; for the options of a command.

</source>
        <translation>執行 &apos;%1 COMMAND --help&apos; 可查看某個指令的選項。

</translation>
    </message>
    <message>
        <source>--language takes a language code such as zh_TW, zh_CN or en, but nothing was given</source>
        <translation>--language 需要語言代碼，例如 zh_TW、zh_CN 或 en，但未提供任何值</translation>
    </message>
    <message>
        <source>give a command: ports, read, write, plan, provision, report or ledger; see &apos;%1 --help&apos;</source>
        <translation>請指定指令：ports、read、write、plan、provision、report 或 ledger；請參閱 &apos;%1 --help&apos;</translation>
    </message>
    <message>
        <source>the command comes first (ports, read, write, plan, provision, report or ledger), then its options; see &apos;%1 --help&apos;</source>
        <translation>指令要放在最前面（ports、read、write、plan、provision、report 或 ledger），接著才是它的選項；請參閱 &apos;%1 --help&apos;</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;; the commands are ports, read, write, plan, provision, report and ledger; see &apos;%2 --help&apos;</source>
        <translation>未知的指令 &apos;%1&apos;；可用的指令有 ports、read、write、plan、provision、report 與 ledger；請參閱 &apos;%2 --help&apos;</translation>
    </message>
</context>
<context>
    <name>ProvisionCommand</name>
    <message>
        <source>The plan, a CSV file.</source>
        <translation>規劃表，即 CSV 檔案。</translation>
    </message>
    <message>
        <source>provision needs the plan to work through, such as batch1.csv</source>
        <translation>provision 需要指定要處理的規劃表，例如 batch1.csv</translation>
    </message>
    <message numerus="yes">
        <source>%n unit(s) are to be connected in turn at --port, and standard input is no terminal where Enter could say each is connected: give --auto-next to take each as soon as it answers</source>
        <translation>
            <numerusform>有 %n 個單元要在 --port 依序連接，但標準輸入不是終端機，無法以 Enter 告知每個單元已連接：請加上 --auto-next，讓每個單元一回應就開始處理</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unit(s) to work on: %2 at their own ports, %3 at the stations.</source>
        <translation>
            <numerusform>%1：共 %n 個單元要處理，其中 %2 個在專屬埠，%3 個在工作站。</numerusform>
        </translation>
    </message>
    <message>
        <source>Read the units only at these line settings, in the order given (LINE such as 19200-8N1); without it the whole scan is tried, at a station from where the last new device answered.</source>
        <translation>只依給定的順序以這些通訊設定讀取單元（LINE 例如 19200-8N1）；未指定時嘗試完整掃描，在工作站上則從上一台新裝置回應時的通訊設定開始。</translation>
    </message>
    <message>
        <source>How long to keep reading a unit back at its new line settings (default 5).</source>
        <translation>以新的通訊設定持續回讀確認單元的秒數（預設 5）。</translation>
    </message>
    <message>
        <source>Read the units with a port of their own and show, for each, what it holds and what the plan gives it; send nothing, record nothing.</source>
        <translation>讀取有專屬埠的單元，逐一顯示其目前的設定與規劃表指定的值；不傳送任何內容，也不記入作業紀錄。</translation>
    </message>
    <message>
        <source>At the end, one JSON object per unit of the plan, in its order, instead of a line per unit as each is done.</source>
        <translation>結束時依規劃表順序為每個單元輸出一個 JSON 物件，而不是在每個單元完成時各輸出一行文字。</translation>
    </message>
    <message>
        <source>Append a byte trace of every port&apos;s work to FILE, each line naming its port.</source>
        <translation>將各埠作業的位元組追蹤紀錄附加到 FILE，每行都註明所屬的埠。</translation>
    </message>
    <message>
        <source>--operator takes the technician&apos;s name as it is to stand in the record: at most %1 characters, no control characters, not empty and not beginning with = + - or @</source>
        <translation>--operator 需要技術人員的姓名，即記入作業紀錄的寫法：最多 %1 個字元，不含控制字元，不可為空，且不以 = + - 或 @ 開頭</translation>
    </message>
    <message>
        <source>--ask-label is for the stations --port names; give --port too</source>
        <translation>--ask-label 用於 --port 指定的工作站；請一併指定 --port</translation>
    </message>
    <message>
        <source>--ask-label takes each unit&apos;s label at the terminal, and standard input is no terminal where a scanner or a keyboard could give it</source>
        <translation>--ask-label 在終端機上取得每個單元的標籤，但標準輸入不是終端機，無法由掃描器或鍵盤輸入</translation>
    </message>
    <message>
        <source>The technician working the units, as NAME is to appear in the record and the report: recorded with every entry beside the system&apos;s user.</source>
        <translation>處理這些單元的技術人員，NAME 即其在作業紀錄與報告中的寫法：
與系統使用者一起記入每一筆項目。</translation>
    </message>
    <message>
        <source>No progress and no status line on standard error; the prompts at the stations and each unit&apos;s line stay.</source>
        <translation>標準錯誤不顯示進度與狀態列；工作站的提示與每個單元的結果行照常顯示。</translation>
    </message>
    <message>
        <source>Ring the terminal&apos;s bell on each unit&apos;s verdict.</source>
        <translation>每個單元有結果時讓終端機響鈴。</translation>
    </message>
    <message>
        <source>At the stations, ask for the label of each unit connected (scanned, or typed and Enter) and work the plan&apos;s row it names, instead of the next unit in the plan&apos;s order; a label not in the plan, or of a unit done already, is refused with its reason.</source>
        <translation>在工作站詢問每個已連接單元的標籤（掃描，或輸入後按 Enter），
並處理該標籤所指的規劃表列，而非依規劃表順序的下一個單元；
不在規劃表中或已完成單元的標籤會被拒絕並說明原因。</translation>
    </message>
    <message>
        <source>%1 goes with --ledger, the ledger that several stations share</source>
        <translation>%1 需搭配 --ledger（多個工作站共用的共用紀錄庫）使用</translation>
    </message>
    <message>
        <source>--ask-label goes with the record file; with --ledger each station takes the plan&apos;s next unit and says which</source>
        <translation>--ask-label 用於作業紀錄檔案；使用 --ledger 時，每個工作站取用規劃表的下一個單元並說明是哪一個</translation>
    </message>
    <message>
        <source>made the ledger&apos;s tables (schema &quot;ostrel&quot;) in %1</source>
        <translation>已在 %1 建立共用紀錄庫的資料表（結構描述 &quot;ostrel&quot;）</translation>
    </message>
    <message>
        <source>With --ledger: the network the plan gives its addresses on, kept with the plan when the ledger first stores it. Plans of one ledger on one network never give one address twice.</source>
        <translation>搭配 --ledger：規劃表所用位址所屬的網路，於共用紀錄庫首次儲存規劃表時一併保存。同一共用紀錄庫中同一網路上的規劃表絕不會重複給出同一個位址。</translation>
    </message>
    <message>
        <source>With --ledger: how long a station&apos;s claim on a unit lasts unless renewed (default 30); the station renews it while it works, and another station may take the unit once a station that stopped lets it run out.</source>
        <translation>搭配 --ledger：工作站對單元的認領在未續期時可維持多久（預設 30）；工作站處理期間會持續續期，停止的工作站讓認領過期後，其他工作站即可接手該單元。</translation>
    </message>
    <message>
        <source>Works through a plan at the ports. Units with a port of their own are worked all
at once; the others are taken in the plan&apos;s order at the stations --port names:
the program says which unit to connect, reads it, writes only what differs from
the plan, reads it back, records it, and asks for the next. A device that answers
with the values the record says another unit was given is not written. Every
attempt goes into the record, flushed to disk before the next unit starts; units
the record says are done are passed over, so running the plan again finishes it.
At a station&apos;s request, s and Enter skips the unit: it is recorded as skipped.
Everything is checked before any port opens. Ctrl+C stops at once, releases every
port, never cuts a request in half, and records what is known.</source>
        <translation>在各埠處理規劃表中的單元。有專屬埠的單元全部同時處理；其餘單元
依規劃表的順序，在 --port 指定的工作站上逐一處理：程式告知要連接
哪個單元，讀取它，只寫入與規劃表不同的項目，回讀確認，記入作業
紀錄，再請您連接下一個。若裝置回應的值是作業紀錄中已設定給另一個
單元的值，則不寫入該裝置。每次嘗試都會記入作業紀錄，並在下一個
單元開始之前寫入磁碟；作業紀錄顯示已完成的單元會被略過，因此再次
執行同一份規劃表即可將其完成。工作站要求連接單元時，輸入 s 再按
Enter 即略過該單元：記錄為已略過。開啟任何埠之前，會先檢查所有內容。
Ctrl+C 會立即停止並釋放所有埠，絕不會讓請求只送出一半，並將已知的
結果記入作業紀錄。</translation>
    </message>
</context>
<context>
    <name>ProvisionFormatter</name>
    <message>
        <source>%1 (%2)</source>
        <comment>a unit and its port</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>Units: %n; to be written: %1, no change: %2, not read: %3, done: %4.</source>
        <translation>
            <numerusform>單元：%n；將寫入：%1，無需變更：%2，未讀取：%3，已完成：%4。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProvisionProgress</name>
    <message>
        <source>%1; nothing is sent to it. Connect %2 (address %3).</source>
        <comment>after which unit the device is</comment>
        <translation>%1；不會傳送任何內容給它。請連接 %2（位址 %3）。</translation>
    </message>
    <message>
        <source>the port works again.</source>
        <translation>埠已恢復正常。</translation>
    </message>
    <message>
        <source>%1 was taken at another station meanwhile: this device is %2 (address %3).</source>
        <translation>%1 在此期間已由另一個工作站取用：這個裝置是 %2（位址 %3）。</translation>
    </message>
    <message>
        <source>%1 Every port is released and nothing is sent until the ledger is back; the run goes on by itself then.</source>
        <comment>after why the ledger cannot be reached</comment>
        <translation>%1所有埠均已釋放，在共用紀錄庫恢復前不會傳送任何內容；恢復後本次執行會自動繼續。</translation>
    </message>
    <message>
        <source>the ledger is back; the run goes on.</source>
        <translation>共用紀錄庫已恢復；本次執行繼續。</translation>
    </message>
</context>
<context>
    <name>ReportCommand</name>
    <message>
        <source>The record, a .record.jsonl file.</source>
        <translation>作業紀錄，即 .record.jsonl 檔案。</translation>
    </message>
    <message>
        <source>--plan takes the plan file</source>
        <translation>--plan 需要指定規劃表檔案</translation>
    </message>
    <message>
        <source>no plan was found for the record %1, so units it does not name are not counted; give --plan FILE to count them</source>
        <translation>找不到作業紀錄 %1 的規劃表，因此未計入其中未提及的單元；請以 --plan FILE 指定規劃表以計入這些單元</translation>
    </message>
    <message>
        <source>CSV for a spreadsheet on standard output (UTF-8 with a byte-order mark, a header row, one row per unit); the summary goes to standard error.</source>
        <translation>在標準輸出產生試算表用的 CSV（UTF-8，含位元組順序標記、一列標題、每個單元一列）；摘要輸出到標準錯誤。</translation>
    </message>
    <message>
        <source>One JSON object on one line on standard output.</source>
        <translation>在標準輸出以單行輸出一個 JSON 物件。</translation>
    </message>
    <message>
        <source>--expect-head takes the head a report printed, COUNT:HASH (a number of entries, a colon and 64 hexadecimal digits), not &apos;%1&apos;</source>
        <translation>--expect-head 需要報告印出的指紋 COUNT:HASH（項目數、冒號與 64 位十六進位數字），而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>record head: %1</source>
        <translation>作業紀錄指紋：%1</translation>
    </message>
    <message>
        <source>the record holds the head %1: nothing was cut from it or changed up to it</source>
        <translation>作業紀錄含有指紋 %1：其末端未被截斷，此前的內容也未被更改</translation>
    </message>
    <message>
        <source>the record %1 is of the format before chained entries and has no head to check</source>
        <translation>作業紀錄 %1 是鏈結項目之前的格式，沒有可檢查的指紋</translation>
    </message>
    <message>
        <source>Check that the record still holds the head a kept report printed (COUNT:HASH): nothing cut from its end, nothing changed up to it.</source>
        <translation>檢查作業紀錄是否仍含有所保存報告印出的指紋（COUNT:HASH）：末端未被截斷，此前的內容也未被更改。</translation>
    </message>
    <message>
        <source>--separator goes with --csv</source>
        <translation>--separator 需與 --csv 一起使用</translation>
    </message>
    <message>
        <source>--separator takes a comma (,) or a semicolon (;), not &apos;%1&apos;</source>
        <translation>--separator 需要逗號（,）或分號（;），而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--html takes the name of the page to write</source>
        <translation>--html 需要要寫入的頁面檔名</translation>
    </message>
    <message>
        <source>Record head: %1</source>
        <translation>作業紀錄指紋：%1</translation>
    </message>
    <message>
        <source>the report&apos;s page is in %1</source>
        <translation>報告頁面已寫入 %1</translation>
    </message>
    <message>
        <source>With --csv, the character between cells: a comma (the default) or a semicolon (;), which spreadsheets in locales that write a decimal comma expect.</source>
        <translation>與 --csv 一起使用：儲存格之間的分隔字元，逗號（預設）
或分號（;），以小數逗號書寫數字的地區的試算表需要分號。</translation>
    </message>
    <message>
        <source>Write the report to FILE as one page to print (A4), which holds all it shows: the batch, technicians, hosts, tool version, time span, totals, one row per unit with failures first and their reasons, and the record&apos;s head. An existing FILE is replaced. Standard output then has only the summary, unless --csv or --json asks for more.</source>
        <translation>將報告寫入 FILE，成為一張可列印的頁面（A4），內含所需的一切：
批次、技術人員、主機、工具版本、時間範圍、總計、每個單元一列
（失敗的在前並附原因），以及作業紀錄指紋。已有的 FILE 會被取代。
此時標準輸出只有摘要，除非 --csv 或 --json 要求更多。</translation>
    </message>
    <message>
        <source>Reports on a plan&apos;s record: one line per unit with its last outcome, time, port
and values, and how many units are verified, unchanged, failed and not yet done.
Units the record does not name are counted from the plan: the one --plan names,
or the plan file the record names, or the plan beside the record. The record&apos;s
chain is verified as it is read: damage is named, and the record&apos;s head (its
entries and the SHA-256 of the last) is printed in every form, to be kept and
checked later with --expect-head. With --ledger the record is the plan&apos;s in a
ledger that several stations share, and each unit&apos;s station and host are shown.
Opens no port.</source>
        <translation>報告規劃表的作業紀錄：每個單元一行，列出最後的結果、時間、埠與設定值，
並統計已確認、未變更、失敗與尚未執行的單元數。作業紀錄未提及的單元依
規劃表計入：--plan 指定的規劃表、作業紀錄中記載的規劃表檔案，或作業紀錄
旁的規劃表。讀取時會驗證作業紀錄的鏈結：指出損壞之處，並在每種輸出中
印出作業紀錄的指紋（項目數與最後一筆的 SHA-256），供保存並於日後以
--expect-head 檢查。使用 --ledger 時，作業紀錄即多個工作站共用之共用
紀錄庫中該規劃表的作業紀錄，並會列出每個單元的工作站與主機。
不開啟任何埠。</translation>
    </message>
    <message>
        <source>--ledger takes the ledger&apos;s URL or connection text, such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>--ledger 需要共用紀錄庫的 URL 或連線字串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>with --ledger the record is the plan&apos;s in the ledger; give --plan NAME or --plan FILE, not the record file %1</source>
        <translation>使用 --ledger 時，作業紀錄是共用紀錄庫中該規劃表的作業紀錄；請指定 --plan NAME 或 --plan FILE，而不是作業紀錄檔案 %1</translation>
    </message>
    <message>
        <source>report needs the record to report on, such as batch1.record.jsonl, or --ledger URL --plan NAME</source>
        <translation>report 需要指定要報告的作業紀錄，例如 batch1.record.jsonl，或 --ledger URL --plan NAME</translation>
    </message>
    <message>
        <source>%1 goes with --ledger; a record file is already the lines it would give</source>
        <translation>%1 需搭配 --ledger 使用；作業紀錄檔案本身就是它會給出的各行</translation>
    </message>
    <message>
        <source>--csv, --json and --jsonl each choose the form; give one of them</source>
        <translation>--csv、--json 與 --jsonl 都是用來選擇輸出格式；請擇一指定</translation>
    </message>
    <message>
        <source>--follow prints entries as they come, for a person or with --jsonl; --csv, --json and --html are reports of the whole</source>
        <translation>--follow 會在項目出現時逐一印出，供人閱讀或搭配 --jsonl；--csv、--json 與 --html 是整體的報告</translation>
    </message>
    <message>
        <source>report --ledger needs --plan, the plan&apos;s name in the ledger or its file</source>
        <translation>report --ledger 需要 --plan，即共用紀錄庫中的規劃表名稱或其檔案</translation>
    </message>
    <message>
        <source>about to write</source>
        <translation>即將寫入</translation>
    </message>
    <message>
        <source>%1  %2  %3 (%4): %5</source>
        <translation>%1  %2  %3 (%4)：%5</translation>
    </message>
    <message>
        <source>%1 Waiting for it to come back.</source>
        <translation>%1正在等待它恢復。</translation>
    </message>
    <message>
        <source>the ledger is back.</source>
        <translation>共用紀錄庫已恢復。</translation>
    </message>
    <message>
        <source>The plan the record was written for, to count the units not yet tried (default: the plan file the record names, or the plan beside the record). With --ledger the plan&apos;s file, or its name in the ledger.</source>
        <translation>作業紀錄所對應的規劃表，用來計入尚未嘗試的單元（預設：作業紀錄中記載的規劃表檔案，或作業紀錄旁的規劃表）。使用 --ledger 時，為規劃表檔案或其在共用紀錄庫中的名稱。</translation>
    </message>
    <message>
        <source>Report on the plan --plan names in this ledger on a PostgreSQL server instead of a record file: a URL (postgresql://HOST/DATABASE) or keyword text (service=NAME); the password comes from PGPASSWORD, ~/.pgpass or the service file.</source>
        <translation>報告此 PostgreSQL 伺服器上共用紀錄庫中 --plan 所指定的規劃表，而不是作業紀錄檔案：URL（postgresql://HOST/DATABASE）或關鍵字文字（service=NAME）；密碼取自 PGPASSWORD、~/.pgpass 或服務檔。</translation>
    </message>
    <message>
        <source>With --ledger: the plan&apos;s record as a record file holds it, line for line, on standard output; any machine reads it without a server.</source>
        <translation>搭配 --ledger：將規劃表的作業紀錄以作業紀錄檔案的形式逐行輸出到標準輸出；任何機器不需伺服器即可讀取。</translation>
    </message>
    <message>
        <source>With --ledger: print the plan&apos;s entries, then each new one as the stations append it, until Ctrl+C; with --jsonl as record lines.</source>
        <translation>搭配 --ledger：印出規劃表的項目，之後在各工作站附加新項目時逐一印出，直到按下 Ctrl+C；搭配 --jsonl 時以作業紀錄的行輸出。</translation>
    </message>
</context>
<context>
    <name>RequestParser</name>
    <message>
        <source>a port name such as ttyUSB0 or a path such as /dev/ttyUSB0</source>
        <translation>埠名稱（例如 ttyUSB0）或路徑（例如 /dev/ttyUSB0）</translation>
    </message>
    <message>
        <source>Lists the machine&apos;s serial ports with what the system knows of each:
description, manufacturer, serial number, USB vendor:product. Opens no port.</source>
        <translation>列出本機的序列埠，以及系統所知的各埠資訊：
描述、製造商、序號、USB 廠商 ID:產品 ID。不開啟任何埠。</translation>
    </message>
    <message>
        <source>Reads each device&apos;s line settings, radio address and channel. Without --line it
tries 9600 8E1, 9600 8N1, 19200 8E1, 19200 8N1, 38400 8E1 and 38400 8N1 in turn
(up to about 9 s), or from the --line-hint one on, the others after it in
that order; with --line only those given, in that order (about 1.35 s each,
the last listening 1 s more for a late reply).</source>
        <translation>讀取每台裝置的通訊設定、無線位址與頻道。未指定 --line 時，依序嘗試
9600 8E1、9600 8N1、19200 8E1、19200 8N1、38400 8E1 與 38400 8N1
（最多約 9 秒），或從 --line-hint 指定的設定開始，再依此順序嘗試其餘設定；
指定 --line 時只依指定順序嘗試所指定的設定（每項約 1.35 秒，最後一項
多等 1 秒以接收延遲的回應）。</translation>
    </message>
    <message>
        <source>Changes only what a --set option names and keeps the rest as the device holds
it: the device is read first (at the --line settings when given), unless one
--line and every value are given. A device that already holds the settings is
sent nothing. The device sends no acknowledgement, so after writing it is read
back at its new line settings until it answers or the verify timeout runs out.</source>
        <translation>只變更 --set 選項所指定的項目，其餘保持裝置目前的設定：除非已指定單一
--line 及所有設定值，否則會先讀取裝置（有指定 --line 時以其通訊設定讀取）。
裝置已是這些設定時，不傳送任何內容。裝置不會送出確認訊息，因此寫入後會
以新的通訊設定回讀確認，直到裝置回應或確認逾時為止。</translation>
    </message>
    <message>
        <source>433 or 915</source>
        <translation>型號 433 或 915</translation>
    </message>
    <message>
        <source>the name of the file to write</source>
        <translation>一個要寫入的檔案名稱</translation>
    </message>
    <message>
        <source>a channel from 0 to %1</source>
        <translation>頻道 0 至 %1</translation>
    </message>
    <message>
        <source>a frequency in whole MHz, %1 for --model 433 or %2 for --model 915</source>
        <translation>以整數 MHz 表示的頻率，--model 433 為 %1，--model 915 為 %2</translation>
    </message>
    <message>
        <source>a whole number from 0 to %1</source>
        <translation>整數 0 至 %1</translation>
    </message>
    <message>
        <source>seconds, more than 0 and up to %1</source>
        <translation>大於 0 且不超過 %1 的秒數</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has an IPv6 address without its closing bracket: write it as %2</source>
        <translation>--port &quot;%1&quot; 的 IPv6 位址缺少右方括號：請寫成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has no port number: write it as %2</source>
        <translation>--port &quot;%1&quot; 缺少連接埠號碼：請寫成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has no IPv6 address in its brackets: write it as %2</source>
        <translation>--port &quot;%1&quot; 的方括號內沒有 IPv6 位址：請寫成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has an IPv6 address outside brackets: write it as %2</source>
        <translation>--port &quot;%1&quot; 的 IPv6 位址未加方括號：請寫成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; names no host: write it as %2</source>
        <translation>--port &quot;%1&quot; 未指定主機：請寫成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has a host name that cannot be one: write it as %2</source>
        <translation>--port &quot;%1&quot; 的主機名稱無效：請寫成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has no port number from 1 to 65535 after the host: write it as %2</source>
        <translation>--port &quot;%1&quot; 的主機後面沒有 1 至 65535 的連接埠號碼：請寫成 %2</translation>
    </message>
    <message>
        <source>--port takes %1, not an empty text</source>
        <translation>--port 需要%1，不能是空白</translation>
    </message>
    <message>
        <source>--port %1 is given twice; each port takes one device</source>
        <translation>--port %1 指定了兩次；每個埠只接一台裝置</translation>
    </message>
    <message>
        <source>--port %1 and --port %2 are the same port; each port takes one device</source>
        <translation>--port %1 與 --port %2 是同一個埠；每個埠只接一台裝置</translation>
    </message>
    <message>
        <source>--line-hint orders the whole scan, which --line replaces; give one of them</source>
        <translation>--line-hint 決定整個掃描的順序，而 --line 會取代掃描；請擇一指定</translation>
    </message>
    <message>
        <source>write needs at least one of --set-line, --set-address, --set-channel or --set-frequency</source>
        <translation>write 至少需要 --set-line、--set-address、--set-channel 或 --set-frequency 其中之一</translation>
    </message>
    <message>
        <source>--address-step steps on from --set-address; give --set-address too</source>
        <translation>--address-step 是從 --set-address 開始遞增；請同時指定 --set-address</translation>
    </message>
    <message>
        <source>--address-step %1 takes port %2 (%3) to address %4, past %5; give a smaller step or fewer ports</source>
        <translation>--address-step %1 使第 %2 個埠（%3）的位址達到 %4，超過 %5；請縮小間距或減少埠數</translation>
    </message>
    <message>
        <source>--verify-timeout sets how long to read back, which --no-verify skips; give one of them</source>
        <translation>--verify-timeout 設定回讀確認的時間，而 --no-verify 會略過回讀確認；請擇一指定</translation>
    </message>
    <message>
        <source>One JSON object per port per line on standard output instead of the human line.</source>
        <translation>在標準輸出為每個埠輸出一行 JSON 物件，而非給人看的文字。</translation>
    </message>
    <message>
        <source>The port of a device: a bare name (ttyUSB0) is the device of that name in /dev, a path is used as given; rfc2217://HOST:PORT is a device server&apos;s line whose settings are set from here, tcp://HOST:PORT one whose settings are fixed at the server (an IPv6 host in brackets). Give it again for more devices; they run in parallel, one device per port.</source>
        <translation>裝置所在的埠：單純名稱（ttyUSB0）表示 /dev 下的同名裝置，路徑則照原樣使用；rfc2217://HOST:PORT 是由此處設定通訊設定的序列裝置伺服器線路，tcp://HOST:PORT 則是通訊設定固定在伺服器上的線路（IPv6 主機請加方括號）。可重複指定此選項以使用更多裝置；各裝置並行處理，每個埠一台裝置。</translation>
    </message>
    <message>
        <source>Try only these line settings, in the order given (LINE: speed-format, such as 19200-8N1; speeds 9600, 19200, 38400; formats 8E1, 8N1).</source>
        <translation>只依給定的順序嘗試這些通訊設定（LINE：鮑率-資料格式，例如 19200-8N1；鮑率 9600、19200、38400；資料格式 8E1、8N1）。</translation>
    </message>
    <message>
        <source>Try these line settings first, then the other five in the usual order (LINE as for --line).</source>
        <translation>先嘗試此通訊設定，再依一般順序嘗試其餘五種（LINE 同 --line）。</translation>
    </message>
    <message>
        <source>The device&apos;s band, for the frequencies: 433 (410 to 441 MHz, the default) or 915 (900 to 931 MHz).</source>
        <translation>裝置的頻段，用於換算頻率：433（410 至 441 MHz，預設）或 915（900 至 931 MHz）。</translation>
    </message>
    <message>
        <source>Append a byte trace of every port opened, line setting applied, frame sent and byte received to FILE, each line naming its port.</source>
        <translation>將每次開啟埠、套用通訊設定、送出訊框及收到位元組的位元組追蹤紀錄附加到 FILE，每行都註明所屬的埠。</translation>
    </message>
    <message>
        <source>No progress on standard error (it is shown only on a terminal).</source>
        <translation>不在標準錯誤顯示進度（進度只在終端機上顯示）。</translation>
    </message>
    <message>
        <source>New line settings, such as 38400-8N1.</source>
        <translation>新的通訊設定，例如 38400-8N1。</translation>
    </message>
    <message>
        <source>New radio address, 0 to 65535 ($1F or 0x1F in hexadecimal).</source>
        <translation>新的無線位址，0 至 65535（十六進位寫成 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>New radio channel, 0 to 31.</source>
        <translation>新的無線頻道，0 至 31。</translation>
    </message>
    <message>
        <source>New radio frequency in MHz, in the band of --model.</source>
        <translation>新的無線頻率（MHz），須在 --model 的頻段內。</translation>
    </message>
    <message>
        <source>The n-th --port (from 0) gets the --set-address value plus n x K.</source>
        <translation>第 n 個 --port（從 0 起算）的位址為 --set-address 的值加上 n x K。</translation>
    </message>
    <message>
        <source>Let several ports get the same --set-address (without --address-step, or with a step of 0), which is refused otherwise: the radios of one network need addresses of their own.</source>
        <translation>允許多個埠使用相同的 --set-address（未指定 --address-step，或間距為 0），否則會被拒絕：同一網路中的無線裝置各需自己的位址。</translation>
    </message>
    <message>
        <source>Do not read the device back after writing. The device sends no acknowledgement, so the read-back is the only proof a setting stuck.</source>
        <translation>寫入後不回讀確認。裝置不會送出確認訊息，因此回讀確認是設定確實生效的唯一證明。</translation>
    </message>
    <message>
        <source>How long to keep reading back at the new line settings (default 5).</source>
        <translation>以新的通訊設定持續回讀確認的秒數（預設 5）。</translation>
    </message>
    <message>
        <source>Write even when the device already holds the settings.</source>
        <translation>即使裝置已是這些設定，仍然寫入。</translation>
    </message>
    <message>
        <source>Read the device and show the request that would be sent; send nothing.</source>
        <translation>讀取裝置並顯示將要送出的請求；不傳送任何內容。</translation>
    </message>
    <message>
        <source>--port %1 is a raw TCP port, whose line settings are fixed at the device server and unknown here: give --set-line with the settings the device is to use (normally the server&apos;s)</source>
        <translation>--port %1 是原始 TCP 埠，其通訊設定固定在序列裝置伺服器上，此處無從得知：請以 --set-line 指定裝置要使用的通訊設定（通常與伺服器相同）</translation>
    </message>
    <message>
        <source>--address-step 0 gives each of the %1 ports the address %2, but the radios of one network need addresses of their own; give --address-step 1 (or more) for one address per port, or --allow-same-address</source>
        <translation>--address-step 0 會讓 %1 個埠都使用位址 %2，但同一網路中的無線裝置各需自己的位址；請指定 --address-step 1（或更大）讓每個埠各有一個位址，或指定 --allow-same-address</translation>
    </message>
    <message>
        <source>--set-address %1 without --address-step gives each of the %2 ports the address %3, but the radios of one network need addresses of their own; give --address-step 1 (or more) for one address per port, or --allow-same-address</source>
        <translation>未指定 --address-step 的 --set-address %1 會讓 %2 個埠都使用位址 %3，但同一網路中的無線裝置各需自己的位址；請指定 --address-step 1（或更大）讓每個埠各有一個位址，或指定 --allow-same-address</translation>
    </message>
    <message>
        <source>The port of a device: a name as the system lists it, such as COM3 (ports 10 and above too); rfc2217://HOST:PORT is a device server&apos;s line whose settings are set from here, tcp://HOST:PORT one whose settings are fixed at the server (an IPv6 host in brackets). Give it again for more devices; they run in parallel, one device per port.</source>
        <translation>裝置所在的埠：系統列出的名稱，例如 COM3（10 以上的埠也可以）；rfc2217://HOST:PORT 是由此處設定通訊設定的序列裝置伺服器線路，tcp://HOST:PORT 則是通訊設定固定在伺服器上的線路（IPv6 主機請加方括號）。可重複指定此選項以使用更多裝置；各裝置並行處理，每個埠一台裝置。</translation>
    </message>
    <message>
        <source>a port name such as COM3</source>
        <translation>埠名稱（例如 COM3）</translation>
    </message>
    <message>
        <source>%1 needs --port PORT: %2</source>
        <translation>%1 需要 --port PORT：%2</translation>
    </message>
</context>
<context>
    <name>StationOptions</name>
    <message numerus="yes">
        <source>%n unit(s) of the plan have no port of their own (the first is %1, on row %2): give --port PORT for the station where they are connected in turn</source>
        <translation>
            <numerusform>規劃表中有 %n 個單元沒有專屬埠（第一個是第 %2 列的 %1）：請以 --port PORT 指定依序連接這些單元的工作站</numerusform>
        </translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; is no port: %2</source>
        <translation>--port &quot;%1&quot; 不是有效的埠：%2</translation>
    </message>
    <message>
        <source>--port %1 and --port %2 are the same port; each station takes one unit at a time</source>
        <translation>--port %1 與 --port %2 是同一個埠；每個工作站一次只接一個單元</translation>
    </message>
    <message>
        <source>--port %1 is the port of %2 (row %3) in the plan; a port takes one unit at a time</source>
        <translation>--port %1 是規劃表中 %2（第 %3 列）的埠；一個埠一次只接一個單元</translation>
    </message>
    <message>
        <source>--port %1 is a raw TCP port, whose line settings are fixed at the device server and unknown here, and %2 (row %3) is given no line settings: give the units a line, or --set-line with the server&apos;s</source>
        <translation>--port %1 是原始 TCP 埠，其通訊設定固定在序列裝置伺服器上，此處無從得知，而 %2（第 %3 列）未指定通訊設定：請在規劃表中為這些單元填入通訊設定，或以 --set-line 指定伺服器的通訊設定</translation>
    </message>
    <message>
        <source>--auto-next is for the stations --port names; give --port too</source>
        <translation>--auto-next 用於 --port 指定的工作站；請同時指定 --port</translation>
    </message>
    <message>
        <source>A station: the port where the units without a port of their own are connected one after another, in the plan&apos;s order (a port as for read). Give it again for more stations.</source>
        <translation>工作站：沒有專屬埠的單元依規劃表順序逐一連接的埠（寫法與 read 指令相同）。可重複指定此選項以使用更多工作站。</translation>
    </message>
    <message>
        <source>At the stations, take the next unit as soon as a device answers that is not the one worked on last, instead of waiting for Enter; needed without a terminal.</source>
        <translation>在工作站上，一有裝置回應且不是剛處理過的那一台，就接著處理下一個單元，而不是等待使用者按 Enter；沒有終端機時必須使用。</translation>
    </message>
    <message>
        <source>--port takes a port such as %1 or rfc2217://HOST:PORT, not an empty text</source>
        <translation>--port 需要埠，例如 %1 或 rfc2217://HOST:PORT，不能是空白</translation>
    </message>
</context>
<context>
    <name>StationPrompt</name>
    <message>
        <source>connect %1 (address %2); it is worked on as soon as it answers.</source>
        <translation>請連接 %1（位址 %2）；它一回應就會開始處理。</translation>
    </message>
    <message>
        <source>standard input is closed, so nobody can confirm that %1 is connected; the run stops.</source>
        <translation>標準輸入已關閉，無法確認 %1 已連接；本次執行停止。</translation>
    </message>
    <message>
        <source>scan the label of the unit connected here (or type it), then Enter:</source>
        <translation>請掃描此處所連接單元的標籤（或輸入），然後按 Enter：</translation>
    </message>
    <message>
        <source>no unit of the plan is labelled &quot;%1&quot;; scan the label of a unit of the plan.</source>
        <translation>規劃表中沒有標籤為 &quot;%1&quot; 的單元；請掃描規劃表中單元的標籤。</translation>
    </message>
    <message>
        <source>%1 is done already (%2, %3): take it away and scan the next unit&apos;s label.</source>
        <translation>%1 已完成（%2，%3）：請取下它，再掃描下一個單元的標籤。</translation>
    </message>
    <message>
        <source>%1 is done already: take it away and scan the next unit&apos;s label.</source>
        <translation>%1 已完成：請取下它，再掃描下一個單元的標籤。</translation>
    </message>
    <message>
        <source>%1 has a port of its own in the plan (%2) and is worked there; scan the label of a unit for this station.</source>
        <translation>%1 在規劃表中有專屬埠（%2），會在那裡處理；請掃描要在此工作站處理的單元標籤。</translation>
    </message>
    <message>
        <source>%1 is being worked at %2 now; scan another label.</source>
        <translation>%1 正在 %2 處理中；請掃描其他標籤。</translation>
    </message>
    <message>
        <source>%1 is not among the units this run works on; scan another label.</source>
        <translation>%1 不在本次執行要處理的單元之中；請掃描其他標籤。</translation>
    </message>
    <message>
        <source>standard input is closed, so nobody can give the next unit&apos;s label; the run stops.</source>
        <translation>標準輸入已關閉，無人能提供下一個單元的標籤；本次執行停止。</translation>
    </message>
    <message>
        <source>Its write at %1 on %2 was not read back: connect that device; it is read first.</source>
        <translation>它於 %2 在 %1 的寫入未經回讀確認：請連接那個裝置；會先讀取它。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a prompt, then why its unit&apos;s device is the one to connect</comment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>connect %1 (address %2), then press Enter (s and Enter: skip it).</source>
        <translation>請連接 %1（位址 %2），然後按 Enter（輸入 s 再按 Enter：略過它）。</translation>
    </message>
    <message>
        <source>%1 is being worked at %2 now and cannot be skipped.</source>
        <translation>%1 正在 %2 處理中，無法略過。</translation>
    </message>
    <message>
        <source>%1 is done already and is not skipped.</source>
        <translation>%1 已完成，不予略過。</translation>
    </message>
    <message>
        <source>%1 is skipped already.</source>
        <translation>%1 已略過。</translation>
    </message>
    <message>
        <source>%1 cannot be skipped now.</source>
        <translation>%1 目前無法略過。</translation>
    </message>
    <message>
        <source>%1 skipped: recorded as set aside.</source>
        <translation>已略過 %1：已記錄為擱置。</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>reading</source>
        <translation>正在讀取</translation>
    </message>
    <message>
        <source>%1 again, nothing sent</source>
        <translation>又是 %1，未傳送任何內容</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 分鐘</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 小時 %2 分鐘</translation>
    </message>
    <message>
        <source>%1: %2 %3</source>
        <translation>%1：%2 %3</translation>
    </message>
    <message>
        <source>%1: scan the next label</source>
        <translation>%1：請掃描下一個標籤</translation>
    </message>
    <message>
        <source>%1: %2; scan the next label</source>
        <translation>%1：%2；請掃描下一個標籤</translation>
    </message>
    <message>
        <source>%1: waiting for %2</source>
        <translation>%1：等待 %2</translation>
    </message>
    <message>
        <source>%1: %2; waiting for %3</source>
        <translation>%1：%2；等待 %3</translation>
    </message>
    <message>
        <source>%1 at its own port: %2</source>
        <translation>%1 在專屬埠：%2</translation>
    </message>
    <message numerus="yes">
        <source>%n unit(s) at their own ports at work</source>
        <translation>
            <numerusform>%n 個單元在專屬埠處理中</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 done, %2 left</source>
        <translation>已完成 %1，剩餘 %2</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>約剩 %1</translation>
    </message>
    <message>
        <source>%1: nothing left</source>
        <translation>%1：已無待處理</translation>
    </message>
    <message>
        <source>%1: %2; nothing left</source>
        <translation>%1：%2；已無待處理</translation>
    </message>
</context>
</TS>
