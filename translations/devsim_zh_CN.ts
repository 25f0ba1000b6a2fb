<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Devsim</name>
    <message>
        <source>the window needs %1 and %2 beside this program</source>
        <translation>窗口模式需要本程序所在的文件夹中有 %1 和 %2</translation>
    </message>
    <message>
        <source>cannot link the helper %1 to %2</source>
        <translation>无法将辅助程序 %1 链接到 %2</translation>
    </message>
    <message>
        <source>A simulated Ostrel-4.5 device on a pseudo-terminal, or behind a device server of its own (--rfc2217). Prints the port path, or &quot;listening on HOST:PORT&quot;, on the first line of its output and runs until interrupted.</source>
        <translation>在伪终端上模拟的 Ostrel-4.5 设备，或位于自带的串口服务器之后
（--rfc2217）。输出的第一行为端口路径或 &quot;listening on HOST:PORT&quot;，
之后持续运行直到被中断。</translation>
    </message>
    <message>
        <source>Line speed: %1.</source>
        <translation>波特率：%1。</translation>
    </message>
    <message>
        <source>Character format: %1.</source>
        <translation>数据格式：%1。</translation>
    </message>
    <message>
        <source>Radio address, 0 to 65535.</source>
        <translation>无线地址，0 至 65535。</translation>
    </message>
    <message>
        <source>Radio channel index (0 to 31; up to 255 sent as is).</source>
        <translation>无线信道编号（0 至 31；255 以内的值按原样发送）。</translation>
    </message>
    <message>
        <source>Make a symbolic link to the port at this path.</source>
        <translation>在此路径创建指向该端口的符号链接。</translation>
    </message>
    <message>
        <source>ok, silent, wrong-marker, short, late=MS, glitch=N, noise[=BYTES], hangup=N or ignore-writes; with --rfc2217 also server-keeps-line (confirms its own 9600 8N1 whatever is asked) or server-silent (never answers the option negotiation).</source>
        <translation>ok、silent、wrong-marker、short、late=MS、glitch=N、noise[=BYTES]、hangup=N 或 ignore-writes；配合 --rfc2217 时还有 server-keeps-line（无论请求什么，都只确认自己的 9600 8N1）或 server-silent（从不应答选项协商）。</translation>
    </message>
    <message>
        <source>Append the frame log to this file instead of standard output.</source>
        <translation>将帧日志追加到此文件，而不是标准输出。</translation>
    </message>
    <message>
        <source>Start the window program beside this device, with the helper that keeps the parity on the pseudo-terminal, and run until the window closes. Without --link the port gets a link at %1.</source>
        <translation>与此设备一起启动窗口程序，并加载在伪终端上保留校验设置的辅助程序，运行到窗口关闭为止。未指定 --link 时，会在 %1 创建指向该端口的链接。</translation>
    </message>
    <message>
        <source>Serve the device over the network with RFC 2217 (Telnet COM-PORT option), on HOST:PORT, [IPV6]:PORT or PORT alone (127.0.0.1), instead of a pseudo-terminal; port 0 picks a free one. The line&apos;s speed and format, parity included, are those the program sets. One program at a time: a second connection is closed at once.</source>
        <translation>不使用伪终端，改用 RFC 2217（Telnet COM-PORT 选项）通过网络提供此设备；地址为 HOST:PORT、[IPV6]:PORT 或单独的 PORT（127.0.0.1）；端口 0 表示自动选择空闲端口。线路的波特率和数据格式（含校验）由连接的程序设置。一次只服务一个程序：第二个连接会立即被关闭。</translation>
    </message>
    <message>
        <source>Let --rfc2217 listen on an address other machines can reach.</source>
        <translation>允许 --rfc2217 在其他计算机可访问的地址上监听。</translation>
    </message>
    <message>
        <source>%1 See &apos;ostrel-devsim --help&apos;.</source>
        <translation>%1请参阅 &apos;ostrel-devsim --help&apos;。</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; see &apos;ostrel-devsim --help&apos;</source>
        <translation>多余的参数 &apos;%1&apos;；请参阅 &apos;ostrel-devsim --help&apos;</translation>
    </message>
    <message>
        <source>--baud must be %1</source>
        <translation>--baud 必须是 %1</translation>
    </message>
    <message>
        <source>--format must be %1</source>
        <translation>--format 必须是 %1</translation>
    </message>
    <message>
        <source>--address must be 0 to %1</source>
        <translation>--address 必须是 0 至 %1</translation>
    </message>
    <message>
        <source>--channel must be 0 to 255</source>
        <translation>--channel 必须是 0 至 255</translation>
    </message>
    <message>
        <source>unknown --mode %1</source>
        <translation>未知的 --mode %1</translation>
    </message>
    <message>
        <source>--rfc2217 must be HOST:PORT, [IPV6]:PORT or PORT, not %1</source>
        <translation>--rfc2217 必须是 HOST:PORT、[IPV6]:PORT 或 PORT，而不是 %1</translation>
    </message>
    <message>
        <source>%1 can be reached from other machines; give --listen-anywhere to listen there all the same</source>
        <translation>其他计算机可以访问 %1；如仍要在此监听，请加上 --listen-anywhere</translation>
    </message>
    <message>
        <source>--%1 is for a pseudo-terminal, not with --rfc2217</source>
        <translation>--%1 用于伪终端，不能与 --rfc2217 一起使用</translation>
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
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>the log %1 is incomplete from here: %2</source>
        <translation>日志 %1 从此处起不完整：%2</translation>
    </message>
    <message>
        <source>cannot make the link %1</source>
        <translation>无法创建链接 %1</translation>
    </message>
    <message>
        <source>ostrel-devsim: a pseudo-terminal drops the parity bit, so 8E1 and 8N1 look alike here. For real parity use --window, or --rfc2217 127.0.0.1:PORT with ostrel-cli --port rfc2217://127.0.0.1:PORT.</source>
        <translation>ostrel-devsim: 伪终端会丢弃校验位，因此在这里 8E1 和 8N1 看起来一样。如需真正的校验，请使用 --window，或用 --rfc2217 127.0.0.1:PORT 配合 ostrel-cli --port rfc2217://127.0.0.1:PORT。</translation>
    </message>
    <message>
        <source>Simulated device at %1 (%2, address %3, channel %4): the window starts with it in its port field; press Read.</source>
        <translation>模拟设备位于 %1（%2，地址 %3，信道 %4）：窗口启动时端口栏已填入该端口；请按“读取”。</translation>
    </message>
    <message>
        <source>Connect N devices to the line one after another, as at a station where units are swapped: each starts at the settings above and keeps what it is given; the last one stays.</source>
        <translation>依次将 N 台设备连接到线路上，就如同在工作站上更换单元：每台设备都先以上述参数开始，之后一直保留写入给它的参数；最后一台会一直留在线路上。</translation>
    </message>
    <message>
        <source>With --devices, take a device away this long after it answered a read-back of a write it took.</source>
        <translation>配合 --devices 时，设备接受写入并应答其回读确认后，经过此时间（毫秒）即将其移除。</translation>
    </message>
    <message>
        <source>With --devices, how long the line stays without a device before the next one is connected.</source>
        <translation>配合 --devices 时，连接下一台设备之前，线路上没有设备的时间（毫秒）。</translation>
    </message>
    <message>
        <source>--devices must be 1 to %1</source>
        <translation>--devices 必须是 1 至 %1</translation>
    </message>
    <message>
        <source>--swap-after and --swap-gap must be 0 to %1</source>
        <translation>--swap-after 和 --swap-gap 必须是 0 至 %1</translation>
    </message>
    <message>
        <source>--swap-after and --swap-gap go with --devices</source>
        <translation>--swap-after 和 --swap-gap 需与 --devices 一起使用</translation>
    </message>
    <message>
        <source>%1 The frame log is the same in every language.</source>
        <comment>after what --language does</comment>
        <translation>%1帧日志在任何语言下都相同。</translation>
    </message>
</context>
</TS>
