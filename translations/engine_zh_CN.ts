<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>EngineText</name>
    <message>
        <source>%1 baud with data size code %2, parity code %3 and stop size code %4</source>
        <translation>波特率 %1，数据位代码 %2、校验位代码 %3、停止位代码 %4</translation>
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
        <translation>进程 %1</translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <comment>a program and its number</comment>
        <translation>%1（进程 %2）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has an IPv6 address without its closing bracket: write it as %2.</source>
        <translation>&quot;%1&quot; 的 IPv6 地址缺少右方括号：请写成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no port number: write it as %2.</source>
        <translation>&quot;%1&quot; 缺少端口号：请写成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no IPv6 address in its brackets: write it as %2.</source>
        <translation>&quot;%1&quot; 的方括号内没有 IPv6 地址：请写成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has an IPv6 address outside brackets: write it as %2.</source>
        <translation>&quot;%1&quot; 的 IPv6 地址未加方括号：请写成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no host: write it as %2.</source>
        <translation>&quot;%1&quot; 未指定主机：请写成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has a host name that cannot be one: write it as %2.</source>
        <translation>&quot;%1&quot; 的主机名无效：请写成 %2。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no port number from 1 to 65535 after the host: write it as %2.</source>
        <translation>&quot;%1&quot; 的主机后面没有 1 至 65535 的端口号：请写成 %2。</translation>
    </message>
    <message>
        <source>No serial port is given.</source>
        <translation>未指定串口。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; does not exist.</source>
        <translation>串口 &quot;%1&quot; 不存在。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a serial port.</source>
        <translation>&quot;%1&quot; 不是串口。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; is in use by another program.</source>
        <translation>串口 &quot;%1&quot; 正被其他程序占用。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; is in use by %2.</source>
        <translation>串口 &quot;%1&quot; 正被 %2 占用。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; is locked by the file %2, which does not say which program holds it. If no program uses the port, remove that file.</source>
        <translation>串口 &quot;%1&quot; 被锁文件 %2 锁定，但该文件未注明由哪个程序占用。如果没有程序在使用该串口，请删除该文件。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; could not be opened: too many files are open (the open-file limit is reached). Close other programs, or use fewer ports at once.</source>
        <translation>无法打开串口 &quot;%1&quot;：打开的文件过多（已达到打开文件数上限）。请关闭其他程序，或减少同时使用的端口数。</translation>
    </message>
    <message>
        <source>You are not allowed to use the serial port &quot;%1&quot;. The device belongs to the group &quot;%2&quot;; your user must be a member of that group (log in again after adding it).</source>
        <translation>您没有使用串口 &quot;%1&quot; 的权限。该串口属于用户组 &quot;%2&quot;；您的用户账户必须加入该用户组（加入后请重新登录）。</translation>
    </message>
    <message>
        <source>You are not allowed to use the serial port &quot;%1&quot;. Only its owner (%2) may open it. Ask an administrator to give it a group you belong to, for example with a udev rule that sets GROUP=&quot;dialout&quot; and MODE=&quot;0660&quot;.</source>
        <translation>您没有使用串口 &quot;%1&quot; 的权限。只有其所有者（%2）可以打开它。请管理员把它分配给您所在的用户组，例如使用设置 GROUP=&quot;dialout&quot; 和 MODE=&quot;0660&quot; 的 udev 规则。</translation>
    </message>
    <message>
        <source>You are not allowed to use the serial port &quot;%1&quot;.</source>
        <translation>您没有使用串口 &quot;%1&quot; 的权限。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; could not be opened: %2.</source>
        <translation>无法打开串口 &quot;%1&quot;：%2。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; cannot be reached: this installation lacks its network part (%2). Install the program again.</source>
        <translation>无法连接串口服务器 &quot;%1&quot;：此安装缺少网络组件（%2）。请重新安装程序。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; did not take the connection within %2: check the host, the port number and the network.</source>
        <translation>串口服务器 &quot;%1&quot; 在 %2 内未接受连接：请检查主机、端口号和网络。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; refused the connection: check the port number and that the server is running.</source>
        <translation>串口服务器 &quot;%1&quot; 拒绝连接：请检查端口号，并确认服务器正在运行。</translation>
    </message>
    <message>
        <source>The host &quot;%1&quot; of &quot;%2&quot; was not found: check its name and the network.</source>
        <translation>找不到 &quot;%2&quot; 的主机 &quot;%1&quot;：请检查主机名和网络。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; could not be reached: too many files are open (the open-file limit is reached). Close other programs, or use fewer ports at once.</source>
        <translation>无法连接串口服务器 &quot;%1&quot;：打开的文件过多（已达到打开文件数上限）。请关闭其他程序，或减少同时使用的端口数。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; could not be reached: %2.</source>
        <translation>无法连接串口服务器 &quot;%1&quot;：%2。</translation>
    </message>
    <message>
        <source>Stopped before the connection to &quot;%1&quot; was made.</source>
        <translation>在与 &quot;%1&quot; 建立连接之前已停止。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; did not confirm the line settings %2 within %3: is its port set up for RFC 2217? A port with fixed settings is written tcp://HOST:PORT.</source>
        <translation>串口服务器 &quot;%1&quot; 未在 %3 内确认通信参数 %2：它的端口是否已设置为 RFC 2217？通信参数固定的端口应写成 tcp://HOST:PORT。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; does not let its line settings be changed from here. A port with fixed settings is written tcp://HOST:PORT.</source>
        <translation>串口服务器 &quot;%1&quot; 不允许从这里更改它的通信参数。通信参数固定的端口应写成 tcp://HOST:PORT。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; did not confirm the line settings %2 within %3: check that it is an RFC 2217 server.</source>
        <translation>串口服务器 &quot;%1&quot; 未在 %3 内确认通信参数 %2：请确认它是 RFC 2217 服务器。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; kept %2 when asked for %3: its port may be fixed to one setting, so set the device&apos;s line there.</source>
        <translation>串口服务器 &quot;%1&quot; 被要求使用 %3，却仍保持 %2：它的端口可能固定为某一组通信参数，请将设备的通信参数设为该值。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; was disconnected: check the adapter and its cable, then try again.</source>
        <translation>串口 &quot;%1&quot; 已断开：请检查转换器及其线缆，然后重试。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; broke the Telnet protocol (an overlong or broken negotiation), so the connection was closed: check that its port is set up for RFC 2217, then try again.</source>
        <translation>串口服务器 &quot;%1&quot; 违反了 Telnet 协议（协商过长或已损坏），因此连接已关闭：请确认它的端口已设置为 RFC 2217，然后重试。</translation>
    </message>
    <message>
        <source>The connection to the device server &quot;%1&quot; was lost: check the network and the server, then try again.</source>
        <translation>与串口服务器 &quot;%1&quot; 的连接已断开：请检查网络和服务器，然后重试。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; was disconnected during the scan: check the adapter and its cable, then read again.</source>
        <translation>串口 &quot;%1&quot; 在扫描过程中断开：请检查转换器及其线缆，然后重新读取。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; broke the Telnet protocol during the scan (an overlong or broken negotiation), so the connection was closed: check that its port is set up for RFC 2217, then read again.</source>
        <translation>串口服务器 &quot;%1&quot; 在扫描过程中违反了 Telnet 协议（协商过长或已损坏），因此连接已关闭：请确认它的端口已设置为 RFC 2217，然后重新读取。</translation>
    </message>
    <message>
        <source>The connection to the device server &quot;%1&quot; was lost during the scan: check the network and the server, then read again.</source>
        <translation>与串口服务器 &quot;%1&quot; 的连接在扫描过程中断开：请检查网络和服务器，然后重新读取。</translation>
    </message>
    <message>
        <source>A reply came back cut short through the device server &quot;%1&quot;: check the cable and its connections.</source>
        <translation>经串口服务器 &quot;%1&quot; 收到的应答不完整：请检查线缆及其连接。</translation>
    </message>
    <message>
        <source>Bytes came back through the device server &quot;%1&quot; but no reply: is another device or program on the line, or the server&apos;s line set to other settings than the device&apos;s?</source>
        <translation>经串口服务器 &quot;%1&quot; 收到了数据，但不是应答：线路上是否有其他设备或程序，或者服务器端的通信参数与设备不同？</translation>
    </message>
    <message>
        <source>Nothing came back through the device server &quot;%1&quot; at the line settings fixed there: check the device, its cable and the server&apos;s line settings.</source>
        <translation>在串口服务器 &quot;%1&quot; 固定的通信参数下没有收到任何数据：请检查设备、设备的线缆和服务器的通信参数。</translation>
    </message>
    <message>
        <source>A reply came back cut short at %1: check the cable and its connections.</source>
        <translation>在 %1 下收到的应答不完整：请检查线缆及其连接。</translation>
    </message>
    <message>
        <source>Bytes came back at %1 but no reply: is another device or program on the line?</source>
        <translation>在 %1 下收到了数据，但不是应答：线路上是否有其他设备或程序？</translation>
    </message>
    <message>
        <source>Nothing came back at %1: check the cable, the device&apos;s power and the port.</source>
        <translation>在 %1 下没有收到任何数据：请检查线缆、设备电源和端口。</translation>
    </message>
    <message>
        <source>Nothing came back at any of the six line settings: check the cable, the device&apos;s power and the port.</source>
        <translation>六种通信参数下均未收到任何数据：请检查线缆、设备电源和端口。</translation>
    </message>
    <message numerus="yes">
        <source>Nothing came back at any of the %n line settings: check the cable, the device&apos;s power and the port.</source>
        <translation>
            <numerusform>%n 种通信参数下均未收到任何数据：请检查线缆、设备电源和端口。</numerusform>
        </translation>
    </message>
    <message>
        <source>Bytes kept coming through the device server &quot;%1&quot; without a reply: is another device or program sending on the line, or the server&apos;s line set to another speed than the device&apos;s?</source>
        <translation>经串口服务器 &quot;%1&quot; 持续收到数据，却没有应答：线路上是否有其他设备或程序正在发送，或者服务器端的波特率与设备不同？</translation>
    </message>
    <message>
        <source>Bytes kept coming at %1 without a reply: is another device or program sending on the line, or a device at another speed?</source>
        <translation>在 %1 下持续收到数据，却没有应答：线路上是否有其他设备或程序正在发送，或者有使用其他波特率的设备？</translation>
    </message>
    <message numerus="yes">
        <source>The lock file %1 was empty and unchanged for %n s, and no program held it: a program that ended while it made the file left it. It was removed.</source>
        <translation>
            <numerusform>锁文件 %1 是空的，已 %n 秒未更改，也没有程序持有它：这是某个程序在创建它时退出所留下的。已将其删除。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The lock file %1 named no program, was unchanged for %n s, and no program held it. It was removed.</source>
        <translation>
            <numerusform>锁文件 %1 未指明任何程序，已 %n 秒未更改，也没有程序持有它。已将其删除。</numerusform>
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
        <translation>信道 %1</translation>
    </message>
    <message>
        <source>%1 Nothing was written.</source>
        <comment>after why nothing was written</comment>
        <translation>%1未写入任何内容。</translation>
    </message>
    <message>
        <source>%1 is not what the device can hold. Nothing was written.</source>
        <translation>设备无法接受 %1。未写入任何内容。</translation>
    </message>
    <message>
        <source>already holds %1; nothing was sent</source>
        <translation>设备参数已是 %1；未发送任何内容</translation>
    </message>
    <message>
        <source>wrote %1, verified</source>
        <translation>已写入 %1；已确认</translation>
    </message>
    <message>
        <source>wrote %1, but the device holds %2</source>
        <translation>已写入 %1；但设备实际参数为 %2</translation>
    </message>
    <message>
        <source>wrote %1, but before it was read back: %2</source>
        <translation>已写入 %1；但在回读确认之前：%2</translation>
    </message>
    <message>
        <source>writing %1 at %2</source>
        <translation>正在以 %2 写入 %1</translation>
    </message>
    <message>
        <source>%1 takes %2, not &apos;%3&apos;</source>
        <comment>--language or OSTREL_LANGUAGE, the languages, the code given</comment>
        <translation>%1 需要语言代码 %2，而不是 &apos;%3&apos;</translation>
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
        <translation>无法创建 %1：其所在的文件夹不存在。</translation>
    </message>
    <message>
        <source>%1 is a symbolic link, which is not followed; nothing is read from it or written to it.</source>
        <translation>%1 是符号链接，不会跟随其目标；不会从中读取，也不会写入任何内容。</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.</source>
        <translation>%1 是文件夹，不是文件。</translation>
    </message>
    <message>
        <source>%1 is a named pipe, not a file; nothing is read from it or written to it.</source>
        <translation>%1 是命名管道，不是文件；不会从中读取，也不会写入任何内容。</translation>
    </message>
    <message>
        <source>%1 is a device, not a file; nothing is read from it or written to it.</source>
        <translation>%1 是设备，不是文件；不会从中读取，也不会写入任何内容。</translation>
    </message>
    <message>
        <source>%1 is not a regular file; nothing is read from it or written to it.</source>
        <translation>%1 不是普通文件；不会从中读取，也不会写入任何内容。</translation>
    </message>
    <message>
        <source>%1 is too large: such a file may hold at most %2 bytes.</source>
        <translation>%1 太大：此类文件最多只能有 %2 字节。</translation>
    </message>
    <message>
        <source>%1 already exists and is not overwritten; remove it or choose another name.</source>
        <translation>%1 已存在，不会覆盖；请删除它或改用其他文件名。</translation>
    </message>
    <message>
        <source>%1 is in use by another run of the program, which appends to it.</source>
        <translation>%1 正被本程序的另一个运行实例使用，它正在向该文件追加写入。</translation>
    </message>
    <message>
        <source>%1 is read-only and is left as it is.</source>
        <translation>%1 为只读文件，保持原样不变。</translation>
    </message>
    <message>
        <source>%1 cannot be made: its folder %2 cannot be written (%3).</source>
        <translation>无法创建 %1：无法写入其所在的文件夹 %2（%3）。</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation>无法读取 %1：%2。</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2.</source>
        <translation>无法写入 %1：%2。</translation>
    </message>
    <message>
        <source>the trace %1 is incomplete: %2</source>
        <translation>跟踪日志 %1 不完整：%2</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation>显示此帮助后退出。</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>显示版本后退出。</translation>
    </message>
    <message>
        <source>Speak this language (zh_TW, zh_CN or en) instead of the one the system is set to; OSTREL_LANGUAGE does the same.</source>
        <translation>使用此语言（zh_TW、zh_CN 或 en），而不是系统设置的语言；OSTREL_LANGUAGE 的作用相同。</translation>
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
        <translation>无法读取系统的串口列表（错误 %1）。</translation>
    </message>
    <message>
        <source>The serial port entry %1 of the system is not text.</source>
        <translation>系统的串口条目 %1 不是文本。</translation>
    </message>
    <message>
        <source>serial %1</source>
        <comment>a serial number</comment>
        <translation>序列号 %1</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between what is known of a port</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>USB adapter</source>
        <translation>USB 转换器</translation>
    </message>
    <message>
        <source>built-in serial port</source>
        <translation>内置串口</translation>
    </message>
</context>
</TS>
