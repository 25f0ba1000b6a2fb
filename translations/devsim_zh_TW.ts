<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Devsim</name>
    <message>
        <source>the window needs %1 and %2 beside this program</source>
        <translation>視窗模式需要本程式所在的資料夾中有 %1 與 %2</translation>
    </message>
    <message>
        <source>cannot link the helper %1 to %2</source>
        <translation>無法將輔助程式 %1 連結到 %2</translation>
    </message>
    <message>
        <source>A simulated Ostrel-4.5 device on a pseudo-terminal, or behind a device server of its own (--rfc2217). Prints the port path, or &quot;listening on HOST:PORT&quot;, on the first line of its output and runs until interrupted.</source>
        <translation>在虛擬終端機上模擬的 Ostrel-4.5 裝置，或位於自己的序列裝置伺服器
後方（--rfc2217）。輸出的第一行為埠路徑或 &quot;listening on HOST:PORT&quot;，
之後持續執行直到被中斷。</translation>
    </message>
    <message>
        <source>Line speed: %1.</source>
        <translation>鮑率：%1。</translation>
    </message>
    <message>
        <source>Character format: %1.</source>
        <translation>資料格式：%1。</translation>
    </message>
    <message>
        <source>Radio address, 0 to 65535.</source>
        <translation>無線位址，0 至 65535。</translation>
    </message>
    <message>
        <source>Radio channel index (0 to 31; up to 255 sent as is).</source>
        <translation>無線頻道編號（0 至 31；255 以內的值會原樣送出）。</translation>
    </message>
    <message>
        <source>Make a symbolic link to the port at this path.</source>
        <translation>在此路徑建立指向該埠的符號連結。</translation>
    </message>
    <message>
        <source>ok, silent, wrong-marker, short, late=MS, glitch=N, noise[=BYTES], hangup=N or ignore-writes; with --rfc2217 also server-keeps-line (confirms its own 9600 8N1 whatever is asked) or server-silent (never answers the option negotiation).</source>
        <translation>ok、silent、wrong-marker、short、late=MS、glitch=N、noise[=BYTES]、hangup=N 或 ignore-writes；搭配 --rfc2217 時另有 server-keeps-line（無論要求什麼，都只確認自己的 9600 8N1）或 server-silent（從不回應選項協商）。</translation>
    </message>
    <message>
        <source>Append the frame log to this file instead of standard output.</source>
        <translation>將訊框紀錄附加到此檔案，而不是標準輸出。</translation>
    </message>
    <message>
        <source>Start the window program beside this device, with the helper that keeps the parity on the pseudo-terminal, and run until the window closes. Without --link the port gets a link at %1.</source>
        <translation>與此裝置一起啟動視窗程式，並載入在虛擬終端機上保留同位設定的輔助程式，執行到視窗關閉為止。未指定 --link 時，會在 %1 建立指向該埠的連結。</translation>
    </message>
    <message>
        <source>Serve the device over the network with RFC 2217 (Telnet COM-PORT option), on HOST:PORT, [IPV6]:PORT or PORT alone (127.0.0.1), instead of a pseudo-terminal; port 0 picks a free one. The line&apos;s speed and format, parity included, are those the program sets. One program at a time: a second connection is closed at once.</source>
        <translation>不使用虛擬終端機，改以 RFC 2217（Telnet COM-PORT 選項）經由網路提供此裝置；位址為 HOST:PORT、[IPV6]:PORT 或單獨的 PORT（127.0.0.1）；連接埠 0 表示自動選用一個空閒的連接埠。線路的鮑率與資料格式（含同位）由連線的程式設定。一次只服務一個程式：第二個連線會立即被關閉。</translation>
    </message>
    <message>
        <source>Let --rfc2217 listen on an address other machines can reach.</source>
        <translation>允許 --rfc2217 在其他電腦可連線的位址上監聽。</translation>
    </message>
    <message>
        <source>%1 See &apos;ostrel-devsim --help&apos;.</source>
        <translation>%1請參閱 &apos;ostrel-devsim --help&apos;。</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; see &apos;ostrel-devsim --help&apos;</source>
        <translation>多餘的引數 &apos;%1&apos;；請參閱 &apos;ostrel-devsim --help&apos;</translation>
    </message>
    <message>
        <source>--baud must be %1</source>
        <translation>--baud 必須是 %1</translation>
    </message>
    <message>
        <source>--format must be %1</source>
        <translation>--format 必須是 %1</translation>
    </message>
    <message>
        <source>--address must be 0 to %1</source>
        <translation>--address 必須是 0 至 %1</translation>
    </message>
    <message>
        <source>--channel must be 0 to 255</source>
        <translation>--channel 必須是 0 至 255</translation>
    </message>
    <message>
        <source>unknown --mode %1</source>
        <translation>未知的 --mode %1</translation>
    </message>
    <message>
        <source>--rfc2217 must be HOST:PORT, [IPV6]:PORT or PORT, not %1</source>
        <translation>--rfc2217 必須是 HOST:PORT、[IPV6]:PORT 或 PORT，而不是 %1</translation>
    </message>
    <message>
        <source>%1 can be reached from other machines; give --listen-anywhere to listen there all the same</source>
        <translation>其他電腦可以連線到 %1；若仍要在此監聽，請加上 --listen-anywhere</translation>
    </message>
    <message>
        <source>--%1 is for a pseudo-terminal, not with --rfc2217</source>
        <translation>--%1 用於虛擬終端機，不能與 --rfc2217 一起使用</translation>
    </message>
    <message>
        <source>--mode %1 needs --rfc2217</source>
        <translation>--mode %1 需要 --rfc2217</translation>
    </message>
    <message>
        <source>--listen-anywhere needs --rfc2217</source>
        <translation>--listen-anywhere 需要 --rfc2217</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>the log %1 is incomplete from here: %2</source>
        <translation>紀錄 %1 從此處起不完整：%2</translation>
    </message>
    <message>
        <source>cannot make the link %1</source>
        <translation>無法建立連結 %1</translation>
    </message>
    <message>
        <source>ostrel-devsim: a pseudo-terminal drops the parity bit, so 8E1 and 8N1 look alike here. For real parity use --window, or --rfc2217 127.0.0.1:PORT with ostrel-cli --port rfc2217://127.0.0.1:PORT.</source>
        <translation>ostrel-devsim: 虛擬終端機會捨棄同位位元，因此在這裡 8E1 與 8N1 看起來一樣。若需要真正的同位檢查，請使用 --window，或以 --rfc2217 127.0.0.1:PORT 搭配 ostrel-cli --port rfc2217://127.0.0.1:PORT。</translation>
    </message>
    <message>
        <source>Simulated device at %1 (%2, address %3, channel %4): the window starts with it in its port field; press Read.</source>
        <translation>模擬裝置位於 %1（%2，位址 %3，頻道 %4）：視窗啟動時埠欄位已填入此埠；請按「讀取」。</translation>
    </message>
    <message>
        <source>Connect N devices to the line one after another, as at a station where units are swapped: each starts at the settings above and keeps what it is given; the last one stays.</source>
        <translation>依序將 N 台裝置連接到線路上，就如同在工作站上更換單元：每台裝置都先以上述設定開始，之後一直保留寫入給它的設定；最後一台會一直留在線路上。</translation>
    </message>
    <message>
        <source>With --devices, take a device away this long after it answered a read-back of a write it took.</source>
        <translation>搭配 --devices 時，裝置接受寫入並回應其回讀確認後，經過此時間（毫秒）即將其移除。</translation>
    </message>
    <message>
        <source>With --devices, how long the line stays without a device before the next one is connected.</source>
        <translation>搭配 --devices 時，連接下一台裝置之前，線路上沒有裝置的時間（毫秒）。</translation>
    </message>
    <message>
        <source>--devices must be 1 to %1</source>
        <translation>--devices 必須是 1 至 %1</translation>
    </message>
    <message>
        <source>--swap-after and --swap-gap must be 0 to %1</source>
        <translation>--swap-after 與 --swap-gap 必須是 0 至 %1</translation>
    </message>
    <message>
        <source>--swap-after and --swap-gap go with --devices</source>
        <translation>--swap-after 與 --swap-gap 須與 --devices 一起使用</translation>
    </message>
    <message>
        <source>%1 The frame log is the same in every language.</source>
        <comment>after what --language does</comment>
        <translation>%1訊框紀錄在任何語言下都相同。</translation>
    </message>
</context>
</TS>
