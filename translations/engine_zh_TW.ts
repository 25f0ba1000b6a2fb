<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>EngineText</name>
    <message>
        <source>%1 baud with data size code %2, parity code %3 and stop size code %4</source>
        <translation>鮑率 %1，資料位元代碼 %2、同位代碼 %3、停止位元代碼 %4</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the items of a list</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>seconds</comment>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 to %2 MHz</source>
        <translation>%1 至 %2 MHz</translation>
    </message>
    <message>
        <source>process %1</source>
        <translation>處理程序 %1</translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <comment>a program and its number</comment>
        <translation>%1（處理程序 %2）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has an IPv6 address without its closing bracket: write it as %2.</source>
        <translation>&quot;%1&quot; 的 IPv6 位址缺少右方括號：請寫成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no port number: write it as %2.</source>
        <translation>&quot;%1&quot; 缺少連接埠號碼：請寫成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no IPv6 address in its brackets: write it as %2.</source>
        <translation>&quot;%1&quot; 的方括號內沒有 IPv6 位址：請寫成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has an IPv6 address outside brackets: write it as %2.</source>
        <translation>&quot;%1&quot; 的 IPv6 位址未加方括號：請寫成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no host: write it as %2.</source>
        <translation>&quot;%1&quot; 未指定主機：請寫成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has a host name that cannot be one: write it as %2.</source>
        <translation>&quot;%1&quot; 的主機名稱無效：請寫成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no port number from 1 to 65535 after the host: write it as %2.</source>
        <translation>&quot;%1&quot; 的主機後面沒有 1 至 65535 的連接埠號碼：請寫成 %2。</translation>
    </message>
    <message>
        <source>No serial port is given.</source>
        <translation>未指定序列埠。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; does not exist.</source>
        <translation>序列埠 &quot;%1&quot; 不存在。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a serial port.</source>
        <translation>&quot;%1&quot; 不是序列埠。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; is in use by another program.</source>
        <translation>序列埠 &quot;%1&quot; 正被其他程式使用。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; is in use by %2.</source>
        <translation>序列埠 &quot;%1&quot; 正被 %2 使用。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; is locked by the file %2, which does not say which program holds it. If no program uses the port, remove that file.</source>
        <translation>序列埠 &quot;%1&quot; 被鎖定檔 %2 鎖定，但該檔案未註明由哪個程式使用。若沒有程式在使用此序列埠，請刪除該檔案。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; could not be opened: too many files are open (the open-file limit is reached). Close other programs, or use fewer ports at once.</source>
        <translation>無法開啟序列埠 &quot;%1&quot;：開啟的檔案過多（已達開啟檔案數上限）。請關閉其他程式，或減少同時使用的埠數。</translation>
    </message>
    <message>
        <source>You are not allowed to use the serial port &quot;%1&quot;. The device belongs to the group &quot;%2&quot;; your user must be a member of that group (log in again after adding it).</source>
        <translation>您沒有使用序列埠 &quot;%1&quot; 的權限。該序列埠屬於群組 &quot;%2&quot;；您的使用者帳戶必須加入該群組（加入後請重新登入）。</translation>
    </message>
    <message>
        <source>You are not allowed to use the serial port &quot;%1&quot;. Only its owner (%2) may open it. Ask an administrator to give it a group you belong to, for example with a udev rule that sets GROUP=&quot;dialout&quot; and MODE=&quot;0660&quot;.</source>
        <translation>您沒有使用序列埠 &quot;%1&quot; 的權限。只有其擁有者（%2）可以開啟它。請系統管理員把它指派給您所屬的群組，例如使用設定 GROUP=&quot;dialout&quot; 與 MODE=&quot;0660&quot; 的 udev 規則。</translation>
    </message>
    <message>
        <source>You are not allowed to use the serial port &quot;%1&quot;.</source>
        <translation>您沒有使用序列埠 &quot;%1&quot; 的權限。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; could not be opened: %2.</source>
        <translation>無法開啟序列埠 &quot;%1&quot;：%2。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; cannot be reached: this installation lacks its network part (%2). Install the program again.</source>
        <translation>無法連線到序列裝置伺服器 &quot;%1&quot;：此安裝缺少網路元件（%2）。請重新安裝程式。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; did not take the connection within %2: check the host, the port number and the network.</source>
        <translation>序列裝置伺服器 &quot;%1&quot; 在 %2 內未接受連線：請檢查主機、連接埠號碼與網路。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; refused the connection: check the port number and that the server is running.</source>
        <translation>序列裝置伺服器 &quot;%1&quot; 拒絕連線：請檢查連接埠號碼，並確認伺服器正在執行。</translation>
    </message>
    <message>
        <source>The host &quot;%1&quot; of &quot;%2&quot; was not found: check its name and the network.</source>
        <translation>找不到 &quot;%2&quot; 的主機 &quot;%1&quot;：請檢查主機名稱與網路。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; could not be reached: too many files are open (the open-file limit is reached). Close other programs, or use fewer ports at once.</source>
        <translation>無法連線到序列裝置伺服器 &quot;%1&quot;：開啟的檔案過多（已達開啟檔案數上限）。請關閉其他程式，或減少同時使用的埠數。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; could not be reached: %2.</source>
        <translation>無法連線到序列裝置伺服器 &quot;%1&quot;：%2。</translation>
    </message>
    <message>
        <source>Stopped before the connection to &quot;%1&quot; was made.</source>
        <translation>在與 &quot;%1&quot; 建立連線之前已停止。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; did not confirm the line settings %2 within %3: is its port set up for RFC 2217? A port with fixed settings is written tcp://HOST:PORT.</source>
        <translation>序列裝置伺服器 &quot;%1&quot; 未在 %3 內確認通訊設定 %2：它的埠是否已設為 RFC 2217？通訊設定固定的埠應寫成 tcp://HOST:PORT。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; does not let its line settings be changed from here. A port with fixed settings is written tcp://HOST:PORT.</source>
        <translation>序列裝置伺服器 &quot;%1&quot; 不允許從這裡變更它的通訊設定。通訊設定固定的埠應寫成 tcp://HOST:PORT。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; did not confirm the line settings %2 within %3: check that it is an RFC 2217 server.</source>
        <translation>序列裝置伺服器 &quot;%1&quot; 未在 %3 內確認通訊設定 %2：請確認它是 RFC 2217 伺服器。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; kept %2 when asked for %3: its port may be fixed to one setting, so set the device&apos;s line there.</source>
        <translation>序列裝置伺服器 &quot;%1&quot; 被要求使用 %3，卻仍保持 %2：它的埠可能固定為單一設定，請將裝置的通訊設定設為該值。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; was disconnected: check the adapter and its cable, then try again.</source>
        <translation>序列埠 &quot;%1&quot; 已中斷連線：請檢查轉接器及其纜線，然後再試一次。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; broke the Telnet protocol (an overlong or broken negotiation), so the connection was closed: check that its port is set up for RFC 2217, then try again.</source>
        <translation>序列裝置伺服器 &quot;%1&quot; 違反了 Telnet 協定（協商過長或損壞），因此連線已關閉：請確認它的埠已設為 RFC 2217，然後再試一次。</translation>
    </message>
    <message>
        <source>The connection to the device server &quot;%1&quot; was lost: check the network and the server, then try again.</source>
        <translation>與序列裝置伺服器 &quot;%1&quot; 的連線已中斷：請檢查網路與伺服器，然後再試一次。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; was disconnected during the scan: check the adapter and its cable, then read again.</source>
        <translation>序列埠 &quot;%1&quot; 在掃描期間中斷連線：請檢查轉接器及其纜線，然後重新讀取。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; broke the Telnet protocol during the scan (an overlong or broken negotiation), so the connection was closed: check that its port is set up for RFC 2217, then read again.</source>
        <translation>序列裝置伺服器 &quot;%1&quot; 在掃描期間違反了 Telnet 協定（協商過長或損壞），因此連線已關閉：請確認它的埠已設為 RFC 2217，然後重新讀取。</translation>
    </message>
    <message>
        <source>The connection to the device server &quot;%1&quot; was lost during the scan: check the network and the server, then read again.</source>
        <translation>與序列裝置伺服器 &quot;%1&quot; 的連線在掃描期間中斷：請檢查網路與伺服器，然後重新讀取。</translation>
    </message>
    <message>
        <source>A reply came back cut short through the device server &quot;%1&quot;: check the cable and its connections.</source>
        <translation>經由序列裝置伺服器 &quot;%1&quot; 收到的回應不完整：請檢查纜線及其接頭。</translation>
    </message>
    <message>
        <source>Bytes came back through the device server &quot;%1&quot; but no reply: is another device or program on the line, or the server&apos;s line set to other settings than the device&apos;s?</source>
        <translation>經由序列裝置伺服器 &quot;%1&quot; 收到了資料，但不是回應：線路上是否有其他裝置或程式，或伺服器端的通訊設定與裝置不同？</translation>
    </message>
    <message>
        <source>Nothing came back through the device server &quot;%1&quot; at the line settings fixed there: check the device, its cable and the server&apos;s line settings.</source>
        <translation>在序列裝置伺服器 &quot;%1&quot; 固定的通訊設定下，沒有收到任何資料：請檢查裝置、其纜線與伺服器的通訊設定。</translation>
    </message>
    <message>
        <source>A reply came back cut short at %1: check the cable and its connections.</source>
        <translation>在 %1 下收到的回應不完整：請檢查纜線及其接頭。</translation>
    </message>
    <message>
        <source>Bytes came back at %1 but no reply: is another device or program on the line?</source>
        <translation>在 %1 下收到了資料，但不是回應：線路上是否有其他裝置或程式？</translation>
    </message>
    <message>
        <source>Nothing came back at %1: check the cable, the device&apos;s power and the port.</source>
        <translation>在 %1 下沒有收到任何資料：請檢查纜線、裝置電源與埠。</translation>
    </message>
    <message>
        <source>Nothing came back at any of the six line settings: check the cable, the device&apos;s power and the port.</source>
        <translation>六種通訊設定下都沒有收到任何資料：請檢查纜線、裝置電源與埠。</translation>
    </message>
    <message numerus="yes">
        <source>Nothing came back at any of the %n line settings: check the cable, the device&apos;s power and the port.</source>
        <translation>
            <numerusform>%n 種通訊設定下都沒有收到任何資料：請檢查纜線、裝置電源與埠。</numerusform>
        </translation>
    </message>
    <message>
        <source>Bytes kept coming through the device server &quot;%1&quot; without a reply: is another device or program sending on the line, or the server&apos;s line set to another speed than the device&apos;s?</source>
        <translation>經由序列裝置伺服器 &quot;%1&quot; 持續收到資料，卻沒有回應：線路上是否有其他裝置或程式正在傳送，或伺服器端的鮑率與裝置不同？</translation>
    </message>
    <message>
        <source>Bytes kept coming at %1 without a reply: is another device or program sending on the line, or a device at another speed?</source>
        <translation>在 %1 下持續收到資料，卻沒有回應：線路上是否有其他裝置或程式正在傳送，或有使用其他鮑率的裝置？</translation>
    </message>
    <message numerus="yes">
        <source>The lock file %1 was empty and unchanged for %n s, and no program held it: a program that ended while it made the file left it. It was removed.</source>
        <translation>
            <numerusform>鎖定檔 %1 是空的，已 %n 秒未變更，也沒有程式持有它：這是某個程式在建立它時結束所留下的。已將其移除。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The lock file %1 named no program, was unchanged for %n s, and no program held it. It was removed.</source>
        <translation>
            <numerusform>鎖定檔 %1 未指出任何程式，已 %n 秒未變更，也沒有程式持有它。已將其移除。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last of a list of choices</comment>
        <translation>%1 或 %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the settings of a device</comment>
        <translation>，</translation>
    </message>
    <message>
        <source>channel %1</source>
        <translation>頻道 %1</translation>
    </message>
    <message>
        <source>%1 Nothing was written.</source>
        <comment>after why nothing was written</comment>
        <translation>%1未寫入任何內容。</translation>
    </message>
    <message>
        <source>%1 is not what the device can hold. Nothing was written.</source>
        <translation>裝置無法接受 %1。未寫入任何內容。</translation>
    </message>
    <message>
        <source>already holds %1; nothing was sent</source>
        <translation>裝置的設定已是 %1；未傳送任何內容</translation>
    </message>
    <message>
        <source>wrote %1, verified</source>
        <translation>已寫入 %1；已確認</translation>
    </message>
    <message>
        <source>wrote %1, but the device holds %2</source>
        <translation>已寫入 %1；但裝置實際的設定為 %2</translation>
    </message>
    <message>
        <source>wrote %1, but before it was read back: %2</source>
        <translation>已寫入 %1；但在回讀確認之前：%2</translation>
    </message>
    <message>
        <source>writing %1 at %2</source>
        <translation>正在以 %2 寫入 %1</translation>
    </message>
    <message>
        <source>%1 takes %2, not &apos;%3&apos;</source>
        <comment>--language or OSTREL_LANGUAGE, the languages, the code given</comment>
        <translation>%1 需要語言代碼 %2，而不是 &apos;%3&apos;</translation>
    </message>
</context>
<context>
    <name>FileMessages</name>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 不存在。</translation>
    </message>
    <message>
        <source>%1 cannot be made: its folder does not exist.</source>
        <translation>無法建立 %1：其所在的資料夾不存在。</translation>
    </message>
    <message>
        <source>%1 is a symbolic link, which is not followed; nothing is read from it or written to it.</source>
        <translation>%1 是符號連結，不會追隨其目標；不會從中讀取，也不會寫入任何內容。</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.</source>
        <translation>%1 是資料夾，不是檔案。</translation>
    </message>
    <message>
        <source>%1 is a named pipe, not a file; nothing is read from it or written to it.</source>
        <translation>%1 是具名管道，不是檔案；不會從中讀取，也不會寫入任何內容。</translation>
    </message>
    <message>
        <source>%1 is a device, not a file; nothing is read from it or written to it.</source>
        <translation>%1 是裝置，不是檔案；不會從中讀取，也不會寫入任何內容。</translation>
    </message>
    <message>
        <source>%1 is not a regular file; nothing is read from it or written to it.</source>
        <translation>%1 不是一般檔案；不會從中讀取，也不會寫入任何內容。</translation>
    </message>
    <message>
        <source>%1 is too large: such a file may hold at most %2 bytes.</source>
        <translation>%1 太大：此類檔案最多只能有 %2 位元組。</translation>
    </message>
    <message>
        <source>%1 already exists and is not overwritten; remove it or choose another name.</source>
        <translation>%1 已存在，不會覆寫；請刪除它或改用其他名稱。</translation>
    </message>
    <message>
        <source>%1 is in use by another run of the program, which appends to it.</source>
        <translation>%1 正被本程式的另一個執行個體使用，它正在附加寫入此檔案。</translation>
    </message>
    <message>
        <source>%1 is read-only and is left as it is.</source>
        <translation>%1 為唯讀檔案，保持原樣不變。</translation>
    </message>
    <message>
        <source>%1 cannot be made: its folder %2 cannot be written (%3).</source>
        <translation>無法建立 %1：無法寫入其所在的資料夾 %2（%3）。</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation>無法讀取 %1：%2。</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2.</source>
        <translation>無法寫入 %1：%2。</translation>
    </message>
    <message>
        <source>the trace %1 is incomplete: %2</source>
        <translation>追蹤紀錄 %1 不完整：%2</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>Options:</source>
        <translation>選項：</translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation>顯示此說明後結束。</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>顯示版本後結束。</translation>
    </message>
    <message>
        <source>Speak this language (zh_TW, zh_CN or en) instead of the one the system is set to; OSTREL_LANGUAGE does the same.</source>
        <translation>使用此語言（zh_TW、zh_CN 或 en），而不是系統設定的語言；OSTREL_LANGUAGE 的作用相同。</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>用法: %1 [options]</translation>
    </message>
</context>
<context>
    <name>SerialPorts</name>
    <message>
        <source>The system&apos;s list of serial ports cannot be read (error %1).</source>
        <translation>無法讀取系統的序列埠清單（錯誤 %1）。</translation>
    </message>
    <message>
        <source>The serial port entry %1 of the system is not text.</source>
        <translation>系統的序列埠項目 %1 不是文字。</translation>
    </message>
    <message>
        <source>serial %1</source>
        <comment>a serial number</comment>
        <translation>序號 %1</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between what is known of a port</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>USB adapter</source>
        <translation>USB 轉接器</translation>
    </message>
    <message>
        <source>built-in serial port</source>
        <translation>內建序列埠</translation>
    </message>
</context>
</TS>
