<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FileListText</name>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <comment>the size of a file</comment>
        <translation>
            <numerusform>%n 字节</numerusform>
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
        <translation>地址 %1</translation>
    </message>
    <message>
        <source>Labels</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>The PDF could not be made.</source>
        <translation>无法生成 PDF。</translation>
    </message>
</context>
<context>
    <name>LabelSheet::Grid</name>
    <message>
        <source>%1 × %2 labels, %3 × %4 mm</source>
        <translation>%1 × %2 张标签，%3 × %4 mm</translation>
    </message>
</context>
<context>
    <name>LedgerStationsView</name>
    <message>
        <source>Stations working the plan</source>
        <translation>处理此计划表的工作站</translation>
    </message>
    <message>
        <source>Every station working this plan in the ledger, as the server tells: its host and ports, the unit it works on now and how many it finished.</source>
        <translation>共享记录库中处理此计划表的每个工作站（依服务器通知）：其主机和端口、当前处理的单元，以及已完成的数量。</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>主机</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Working on</source>
        <translation>处理中</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>working</source>
        <translation>工作中</translation>
    </message>
    <message>
        <source>ended %1</source>
        <translation>已于 %1 结束</translation>
    </message>
    <message>
        <source>silent since %1</source>
        <translation>自 %1 起无应答</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Modbus Parm.</source>
        <translation>Modbus 参数</translation>
    </message>
    <message>
        <source>BAUD :</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>Data :</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Ostrel Parm.</source>
        <translation>Ostrel 参数</translation>
    </message>
    <message>
        <source>Frequency :</source>
        <translation>频率：</translation>
    </message>
    <message>
        <source>Address  :</source>
        <translation>地址：</translation>
    </message>
    <message>
        <source>MHz</source>
        <translation>MHz</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>选择型号</translation>
    </message>
    <message>
        <source>Current Parm. :</source>
        <translation>当前参数：</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Current baud rate</source>
        <translation>当前波特率</translation>
    </message>
    <message>
        <source>Current data format</source>
        <translation>当前数据格式</translation>
    </message>
    <message>
        <source>New baud rate</source>
        <translation>新波特率</translation>
    </message>
    <message>
        <source>New data format</source>
        <translation>新数据格式</translation>
    </message>
    <message>
        <source>Radio frequency (MHz)</source>
        <translation>无线频率（MHz）</translation>
    </message>
    <message>
        <source>Radio address</source>
        <translation>无线地址</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>标志</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>读取(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Write</source>
        <translation>写入(&amp;W)</translation>
    </message>
    <message>
        <source>Radio frequency for the device, in MHz: %1 to %2 for the %3</source>
        <translation>设备的无线频率（MHz）：%3 为 %1 至 %2</translation>
    </message>
    <message>
        <source>Radio frequency for the device, in MHz: %1 to %2</source>
        <translation>设备的无线频率（MHz）：%1 至 %2</translation>
    </message>
    <message>
        <source>The field is empty.</source>
        <translation>此项为空。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one of %2.</source>
        <translation>&quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an address: 0 to %2 in decimal, or hexadecimal after $ or 0x (e.g. $1F or 0x1F).</source>
        <translation>&quot;%1&quot; 不是有效的地址：应为十进制 0 至 %2，或在 $ 或 0x 之后接十六进制（例如 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is outside 0 to %2.</source>
        <translation>&quot;%1&quot; 超出 0 至 %2 的范围。</translation>
    </message>
    <message>
        <source>device server, used before</source>
        <translation>曾用过的串口服务器</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a port and what the system knows of it</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>8E1 (even parity) or 8N1 (no parity)</source>
        <translation>8E1（偶校验）或 8N1（无校验）</translation>
    </message>
    <message>
        <source>Speed the device uses now: %1 baud (Read fills it in, Write sends at it)</source>
        <translation>设备当前使用的波特率：%1（“读取”会自动填入，“写入”按此波特率发送）</translation>
    </message>
    <message>
        <source>Data format the device uses now: %1</source>
        <translation>设备当前使用的数据格式：%1</translation>
    </message>
    <message>
        <source>New speed for the device: %1 baud</source>
        <translation>设备的新波特率：%1</translation>
    </message>
    <message>
        <source>New data format for the device: %1</source>
        <translation>设备的新数据格式：%1</translation>
    </message>
    <message>
        <source>Radio address for the device: 0 to %1 (hexadecimal with $ or 0x, e.g. $1F)</source>
        <translation>设备的无线地址：0 至 %1（十六进制请加 $ 或 0x，例如 $1F）</translation>
    </message>
    <message>
        <source>The device&apos;s model; it sets the frequency list</source>
        <translation>设备的型号；决定频率列表</translation>
    </message>
    <message>
        <source>%1: %2 to %3 MHz</source>
        <translation>%1：%2 至 %3 MHz</translation>
    </message>
    <message>
        <source>Find the device on the port, trying each speed and data format, and show its settings</source>
        <translation>在该端口上逐一尝试各种波特率和数据格式来查找设备，并显示其参数</translation>
    </message>
    <message>
        <source>Send the new settings under Current Parm., then read them back to check them</source>
        <translation>按“当前参数”发送下方的新参数，然后回读确认</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>停止(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Stop the operation; the port is released at once</source>
        <translation>停止操作；立即释放端口</translation>
    </message>
    <message>
        <source>Close the program; the fields are kept for the next start</source>
        <translation>关闭程序；各栏内容会保留到下次启动</translation>
    </message>
    <message>
        <source>Reading %1 (%2/%3)</source>
        <translation>正在读取 %1（%2/%3）</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>正在以 %1 写入</translation>
    </message>
    <message>
        <source>Checking %1 (%2)</source>
        <translation>正在以 %1 回读确认（第 %2 次）</translation>
    </message>
    <message>
        <source>Port the device is on now: %1, rfc2217://HOST:PORT or tcp://HOST:PORT</source>
        <translation>设备当前所接的端口：%1、rfc2217://HOST:PORT 或 tcp://HOST:PORT</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>PlanGenerationDialog</name>
    <message>
        <source>New plan</source>
        <translation>新建计划表</translation>
    </message>
    <message>
        <source>Each unit keeps its own</source>
        <translation>各单元保留原值</translation>
    </message>
    <message>
        <source>Channel (0 to 31)</source>
        <translation>信道（0 至 31）</translation>
    </message>
    <message>
        <source>Frequency in MHz</source>
        <translation>频率（MHz）</translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation>单元数(&amp;U)：</translation>
    </message>
    <message>
        <source>How many units the plan holds, one row each.</source>
        <translation>计划表的单元数，每个单元一行。</translation>
    </message>
    <message>
        <source>&amp;First address:</source>
        <translation>起始地址(&amp;F)：</translation>
    </message>
    <message>
        <source>The first unit&apos;s address: 0 to 65535, in decimal or hexadecimal after $ or 0x.</source>
        <translation>第一个单元的地址：十进制 0 至 65535，或在 $ 或 0x 之后接十六进制。</translation>
    </message>
    <message>
        <source>Address &amp;step:</source>
        <translation>地址步长(&amp;S)：</translation>
    </message>
    <message>
        <source>How far each unit&apos;s address is from the one before.</source>
        <translation>每个单元的地址与前一个单元相差多少。</translation>
    </message>
    <message>
        <source>Label &amp;prefix:</source>
        <translation>标签前缀(&amp;P)：</translation>
    </message>
    <message>
        <source>The labels are this prefix and the unit&apos;s number from 1, with at least three digits (U-001).</source>
        <translation>标签由此前缀加上单元序号组成，序号从 1 起，至少三位数（U-001）。</translation>
    </message>
    <message>
        <source>&amp;Line settings:</source>
        <translation>通信参数(&amp;L)：</translation>
    </message>
    <message>
        <source>The line settings every unit is to get.</source>
        <translation>每个单元要设成的通信参数。</translation>
    </message>
    <message>
        <source>&amp;Radio:</source>
        <translation>信道设置(&amp;R)：</translation>
    </message>
    <message>
        <source>Whether every unit gets a channel, a frequency, or keeps its own.</source>
        <translation>每个单元设置信道或频率，或保留原值。</translation>
    </message>
    <message>
        <source>Channel or fre&amp;quency:</source>
        <translation>信道或频率(&amp;Q)：</translation>
    </message>
    <message>
        <source>The channel (0 to 31) or the frequency in whole MHz of the model&apos;s band.</source>
        <translation>信道（0 至 31），或型号频段内以整数 MHz 表示的频率。</translation>
    </message>
    <message>
        <source>&amp;Model:</source>
        <translation>型号(&amp;M)：</translation>
    </message>
    <message>
        <source>The units&apos; model, whose band the frequency is in.</source>
        <translation>单元的型号；频率应在此型号的频段内。</translation>
    </message>
    <message>
        <source>Make the plan</source>
        <translation>创建计划表</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The first address &quot;%1&quot; is not an address: 0 to 65535, in decimal or hexadecimal after $ or 0x.</source>
        <translation>起始地址 &quot;%1&quot; 无效：应为十进制 0 至 65535，或在 $ 或 0x 之后接十六进制。</translation>
    </message>
    <message>
        <source>The channel &quot;%1&quot; is not a channel: 0 to 31.</source>
        <translation>信道 &quot;%1&quot; 无效：应为 0 至 31。</translation>
    </message>
    <message>
        <source>The frequency &quot;%1&quot; is not a whole MHz from %2.</source>
        <translation>频率 &quot;%1&quot; 不是 %2 范围内的整数 MHz。</translation>
    </message>
    <message>
        <source>A plan holds 1 to %1 units.</source>
        <translation>计划表可包含 1 至 %1 个单元。</translation>
    </message>
    <message>
        <source>The first address is not an address: 0 to 65535.</source>
        <translation>起始地址无效：应为 0 至 65535。</translation>
    </message>
    <message>
        <source>The address step is 1 to %1.</source>
        <translation>地址步长应为 1 至 %1。</translation>
    </message>
    <message>
        <source>%1 units from address %2 with a step of %3 reach address %4, past %5; make fewer units or a smaller step.</source>
        <translation>%1 个单元从地址 %2 起、步长 %3，会到达地址 %4，超过 %5；请减少单元数或减小步长。</translation>
    </message>
    <message>
        <source>The prefix &quot;%1&quot; makes labels such as &quot;%2&quot;, which cannot be units&apos; labels: at most %3 characters, no control characters, no blanks at the start, and not beginning with = + - or @.</source>
        <translation>前缀 &quot;%1&quot; 生成的标签如 &quot;%2&quot;，不能作为单元的标签：最多 %3 个字符，不含控制字符，开头不能是空白，也不能以 = + - 或 @ 开头。</translation>
    </message>
</context>
<context>
    <name>PlanTableModel</name>
    <message>
        <source>Outcome</source>
        <translation>结果</translation>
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
        <translation>空行：不计入计划表</translation>
    </message>
    <message>
        <source>keeps its own channel</source>
        <translation>保留原有信道</translation>
    </message>
    <message>
        <source>keeps its own line settings</source>
        <translation>保留原有通信参数</translation>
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
        <translation>待跳过</translation>
    </message>
    <message>
        <source>%1, to skip</source>
        <comment>an outcome, then what the next run does</comment>
        <translation>%1，待跳过</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <comment>what happened — what to do next</comment>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Every cell of this row is empty: a run leaves it out. Fill it in or remove it.</source>
        <translation>此行的所有单元格都是空的：执行时会跳过此行。请填写内容或将其删除。</translation>
    </message>
    <message>
        <source>Empty: %1</source>
        <comment>what an empty cell of the plan takes</comment>
        <translation>空：%1</translation>
    </message>
    <message>
        <source>Unit</source>
        <comment>a plan&apos;s column</comment>
        <translation>单元</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>a plan&apos;s column</comment>
        <translation>地址</translation>
    </message>
    <message>
        <source>Frequency (MHz)</source>
        <comment>a plan&apos;s column</comment>
        <translation>频率 (MHz)</translation>
    </message>
    <message>
        <source>Channel</source>
        <comment>a plan&apos;s column</comment>
        <translation>信道</translation>
    </message>
    <message>
        <source>Line settings</source>
        <comment>a plan&apos;s column</comment>
        <translation>通信参数</translation>
    </message>
    <message>
        <source>Model</source>
        <comment>a plan&apos;s column</comment>
        <translation>型号</translation>
    </message>
    <message>
        <source>Port</source>
        <comment>a plan&apos;s column</comment>
        <translation>端口</translation>
    </message>
    <message>
        <source>Every cell of this row is empty: a run leaves it out.</source>
        <translation>此行的所有单元格都是空的：执行时会跳过此行。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the plan file</source>
        <translation>计划表文件中的 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the plan file, which is no column of a plan: a run leaves it aside</source>
        <translation>计划表文件中的 &quot;%1&quot;，它不是计划表的列：执行时不予理会</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a column&apos;s heading, then its name in the plan file</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>What happened</source>
        <translation>处理情况</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>no display to show the window on; on a machine without one, use the command-line program ostrel-cli.</source>
        <translation>没有可显示窗口的显示器；在没有显示器的计算机上，请使用命令行程序 ostrel-cli。</translation>
    </message>
    <message>
        <source>no display to show the window on (%1); on a machine without one, use the command-line program ostrel-cli.</source>
        <translation>没有可显示窗口的显示器（%1）；在没有显示器的计算机上，请使用命令行程序 ostrel-cli。</translation>
    </message>
    <message>
        <source>Append a byte trace of every port opened, line setting applied, frame sent and byte received to FILE, for support.</source>
        <translation>将每次打开端口、应用通信参数、发送帧和接收字节的字节跟踪日志追加到 FILE，供技术支持使用。</translation>
    </message>
    <message>
        <source>Put PORT into the port field at the start, in place of the port the settings file holds, as if typed there: %1.</source>
        <translation>启动时将 PORT 填入端口栏，取代配置文件中的端口，如同在该栏中输入一样：%1。</translation>
    </message>
    <message>
        <source>--port takes %1, but nothing was given.</source>
        <translation>--port 需要%1，但未提供任何值。</translation>
    </message>
    <message>
        <source>--trace takes the name of the file to write, but nothing was given.</source>
        <translation>--trace 需要指定要写入的文件名，但未提供任何值。</translation>
    </message>
    <message>
        <source>--language takes a language code such as zh_TW, zh_CN or en, but nothing was given.</source>
        <translation>--language 需要语言代码，例如 zh_TW、zh_CN 或 en，但未提供任何值。</translation>
    </message>
    <message>
        <source>--port takes %1, not the option &apos;%2&apos;.</source>
        <translation>--port 需要%1，而不是选项 &apos;%2&apos;。</translation>
    </message>
    <message>
        <source>--trace takes the name of the file to write, not the option &apos;%1&apos;.</source>
        <translation>--trace 需要指定要写入的文件名，而不是选项 &apos;%1&apos;。</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>多余的参数 &apos;%1&apos;。</translation>
    </message>
    <message>
        <source>--port takes %1, not an empty text.</source>
        <translation>--port 需要%1，不能为空。</translation>
    </message>
    <message>
        <source>%1: reads and writes the settings of an Ostrel-4.5 device over a serial line.</source>
        <translation>%1：通过串行线路读取和写入 Ostrel-4.5 设备的参数。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>请参阅 &apos;%1 --help&apos;。</translation>
    </message>
    <message>
        <source>The trace cannot be written: %1</source>
        <translation>无法写入跟踪日志：%1</translation>
    </message>
    <message>
        <source>Open the provisioning window instead of the main window, with the plan file PLAN (a CSV) when one is given after the options: it works through a plan&apos;s units at their ports and at stations where they are connected in turn, and keeps their record beside the plan.</source>
        <translation>打开批量配置窗口而不是主窗口；如果在选项之后指定计划表文件 PLAN（CSV），则打开该计划表。此窗口处理计划表中的单元，包括在专用端口的单元和在工作站依次连接的单元，并在计划表旁保存其作业记录。</translation>
    </message>
    <message>
        <source>--provision takes one plan file, not also &apos;%1&apos;.</source>
        <translation>--provision 只接受一个计划表文件，不能再加上 &apos;%1&apos;。</translation>
    </message>
    <message>
        <source>--port is for the main window; the provisioning window takes its station ports in the window.</source>
        <translation>--port 用于主窗口；批量配置窗口的工作站端口在窗口中输入。</translation>
    </message>
    <message>
        <source>       %1 --provision [PLAN]</source>
        <comment>the second usage line, under the first</comment>
        <translation>      %1 --provision [PLAN]</translation>
    </message>
    <message>
        <source>a port name such as %1, a path, or rfc2217://HOST:PORT or tcp://HOST:PORT</source>
        <translation>端口名（例如 %1）、路径，或 rfc2217://HOST:PORT、tcp://HOST:PORT</translation>
    </message>
</context>
<context>
    <name>ProvisionPrompt</name>
    <message>
        <source>Connect %1 — address %2, %3 MHz</source>
        <translation>请连接 %1（地址 %2，%3 MHz）</translation>
    </message>
    <message>
        <source>Connect %1 — address %2</source>
        <translation>请连接 %1（地址 %2）</translation>
    </message>
    <message>
        <source>%1. It is worked on as soon as it answers.</source>
        <comment>after which unit to connect</comment>
        <translation>%1。它一应答就会开始处理。</translation>
    </message>
    <message>
        <source>%1, then press Enter.</source>
        <comment>after which unit to connect</comment>
        <translation>%1，然后按 Enter。</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <comment>the unit the operator connected</comment>
        <translation>正在读取 %1…</translation>
    </message>
    <message>
        <source>Working on %1 — leave it connected.</source>
        <translation>正在处理 %1，请保持连接。</translation>
    </message>
    <message>
        <source>%1; nothing was sent to it.</source>
        <comment>which unit the device is</comment>
        <translation>%1；未向它发送任何内容。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>unit: what happened</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1; nothing is sent to it. Connect %2 instead.</source>
        <comment>after which unit the device is</comment>
        <translation>%1；不会向它发送任何内容。请改为连接 %2。</translation>
    </message>
    <message>
        <source>The port works again.</source>
        <translation>该端口已恢复正常。</translation>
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
            <numerusform>计划表中有 %n 个单元没有专用端口（第一个是第 %2 行的 %1）：请将依次连接这些单元的端口输入“工作站端口”。</numerusform>
        </translation>
    </message>
    <message>
        <source>The station port &quot;%1&quot; is no port: %2</source>
        <translation>工作站端口 &quot;%1&quot; 无效：%2</translation>
    </message>
    <message>
        <source>The station ports %1 and %2 are the same port; each station takes one unit at a time.</source>
        <translation>工作站端口 %1 与 %2 是同一个端口；每个工作站一次只接一个单元。</translation>
    </message>
    <message>
        <source>The station port %1 is the port of %2 (row %3) in the plan; a port takes one unit at a time.</source>
        <translation>工作站端口 %1 是计划表中 %2（第 %3 行）的端口；一个端口一次只接一个单元。</translation>
    </message>
    <message>
        <source>The station port %1 is a raw TCP port, whose line settings are fixed at the device server and unknown here, and %2 (row %3) is given no line settings: give the units a line in the plan.</source>
        <translation>工作站端口 %1 是原始 TCP 端口，其通信参数固定在串口服务器上，此处无法得知，而 %2（第 %3 行）未指定通信参数：请在计划表中为单元指定通信参数。</translation>
    </message>
    <message>
        <source>Automatic next is for units connected in turn at a station: type the station&apos;s port too.</source>
        <translation>“自动接续”适用于在工作站依次连接的单元：请同时输入工作站的端口。</translation>
    </message>
    <message>
        <source>reading at %1</source>
        <translation>正在以 %1 读取</translation>
    </message>
    <message>
        <source>reading %1 (%2/%3)</source>
        <translation>正在读取 %1（%2/%3）</translation>
    </message>
    <message>
        <source>checking %1 (%2)</source>
        <translation>正在以 %1 回读确认（第 %2 次）</translation>
    </message>
    <message>
        <source>writing at %1</source>
        <translation>正在以 %1 写入</translation>
    </message>
    <message>
        <source>no change</source>
        <translation>无需更改</translation>
    </message>
    <message>
        <source>would write</source>
        <translation>将写入</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <comment>time, port: what happened</comment>
        <translation>%1，%2：%3</translation>
    </message>
    <message>
        <source>This plan changed since units were recorded, but no unit recorded has other values now. Work on with the new plan?</source>
        <translation>此计划表在单元记录之后已更改，但已记录的单元的值都没有不同。要按新的计划表继续处理吗？</translation>
    </message>
    <message>
        <source>This plan changed since units were recorded: %1 has other values now. Work on with the new plan?</source>
        <translation>此计划表在单元记录之后已更改：%1 现在的值不同了。要按新的计划表继续处理吗？</translation>
    </message>
    <message>
        <source>This plan changed since units were recorded: %1 have other values now. Work on with the new plan?</source>
        <translation>此计划表在单元记录之后已更改：%1 现在的值不同了。要按新的计划表继续处理吗？</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <comment>the first units of a list, then how many others</comment>
        <translation>
            <numerusform>%1 及另外 %n 个</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <comment>a list of units, then the last one</comment>
        <translation>%1 及 %2</translation>
    </message>
    <message>
        <source>This is another unit&apos;s radio: take it away and connect %1.</source>
        <translation>这是另一个单元的无线设备：请将其取下，改接 %1。</translation>
    </message>
    <message>
        <source>Take it away and connect the next unit.</source>
        <translation>请将其取下并连接下一个单元。</translation>
    </message>
    <message>
        <source>Check the cable and that the radio has power, then redo the unit.</source>
        <translation>请检查线缆和无线设备的电源，然后重做此单元。</translation>
    </message>
    <message>
        <source>Check the adapter, its cable and the port&apos;s name, then redo the unit.</source>
        <translation>请检查转换器、其线缆和端口名称，然后重做此单元。</translation>
    </message>
    <message>
        <source>The radio did not answer after the write: check the cable and redo the unit; if it fails again, take it away and mark it.</source>
        <translation>写入后无线设备没有应答：请检查线缆并重做此单元；如果再次失败，请将其取下并做标记。</translation>
    </message>
    <message>
        <source>The radio did not take its settings: take it away and mark it.</source>
        <translation>无线设备未接受其参数：请将其取下并做标记。</translation>
    </message>
    <message>
        <source>Redo the unit when its radio is at hand.</source>
        <translation>待此单元的无线设备到位后再重做。</translation>
    </message>
    <message>
        <source>Press Start to go on with it.</source>
        <translation>按“开始”以继续处理。</translation>
    </message>
    <message>
        <source>No unit of the plan is labelled %1.</source>
        <translation>计划表中没有标签为 %1 的单元。</translation>
    </message>
    <message>
        <source>%1 is being worked at %2 now: redo it once it is finished.</source>
        <translation>%1 正在 %2 处理中：请在完成后再重做。</translation>
    </message>
    <message>
        <source>%1 is being worked at %2 now and cannot be skipped.</source>
        <translation>%1 正在 %2 处理中，无法跳过。</translation>
    </message>
    <message>
        <source>%1 is done: there is nothing to skip.</source>
        <translation>%1 已完成：没有可跳过的。</translation>
    </message>
    <message>
        <source>%1 is skipped already in this run.</source>
        <translation>%1 在本次执行中已跳过。</translation>
    </message>
    <message>
        <source>%1 cannot be redone in this run.</source>
        <translation>%1 无法在本次执行中重做。</translation>
    </message>
    <message>
        <source>%1 cannot be skipped in this run; mark it once the run is over.</source>
        <translation>%1 无法在本次执行中跳过；请在执行结束后再标记。</translation>
    </message>
</context>
<context>
    <name>ProvisionWindow</name>
    <message>
        <source>Ostrel-4.5 Provisioning</source>
        <translation>Ostrel-4.5 批量配置</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>计划表</translation>
    </message>
    <message>
        <source>One row per unit. Type into a cell to change it; a marked cell says what is wrong with it when you point at it.</source>
        <translation>每个单元一行。在单元格中输入即可修改；将鼠标指向标记的单元格，即可看到其问题。</translation>
    </message>
    <message>
        <source>Paste rows</source>
        <translation>粘贴行</translation>
    </message>
    <message>
        <source>Problems of the plan</source>
        <translation>计划表的问题</translation>
    </message>
    <message>
        <source>Which unit to connect</source>
        <translation>要连接的单元</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>&amp;Open plan…</source>
        <translation>打开计划表(&amp;O)…</translation>
    </message>
    <message>
        <source>Opens a plan file (CSV) and shows each unit&apos;s last outcome from its record.</source>
        <translation>打开计划表文件（CSV），并根据作业记录显示每个单元最后的结果。</translation>
    </message>
    <message>
        <source>&amp;New plan…</source>
        <translation>新建计划表(&amp;N)…</translation>
    </message>
    <message>
        <source>Makes a plan: how many units, the first address, the step, the labels and the values they share.</source>
        <translation>创建计划表：单元数、起始地址、步长、标签，以及共用的参数值。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Saves the plan as CSV, as a spreadsheet opens it (Ctrl+S).</source>
        <translation>将计划表保存为电子表格可打开的 CSV（Ctrl+S）。</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>另存为(&amp;A)…</translation>
    </message>
    <message>
        <source>Saves the plan in another file; its record is the one beside it.</source>
        <translation>将计划表保存到另一个文件；其作业记录是该文件旁的那一份。</translation>
    </message>
    <message>
        <source>Paste ro&amp;ws</source>
        <translation>粘贴行(&amp;W)</translation>
    </message>
    <message>
        <source>Pastes rows copied from a spreadsheet at the current cell (Ctrl+V in the table). A first row naming columns says where the cells go.</source>
        <translation>在当前单元格粘贴从电子表格复制的行（在表格中按 Ctrl+V）。如果第一行是列名，则按列名决定各单元格的位置。</translation>
    </message>
    <message>
        <source>A&amp;dd row</source>
        <translation>添加行(&amp;D)</translation>
    </message>
    <message>
        <source>Adds an empty row at the end of the plan.</source>
        <translation>在计划表末尾添加一个空行。</translation>
    </message>
    <message>
        <source>Re&amp;move row</source>
        <translation>删除行(&amp;M)</translation>
    </message>
    <message>
        <source>Removes the current row from the plan.</source>
        <translation>从计划表删除当前行。</translation>
    </message>
    <message>
        <source>&amp;Export report…</source>
        <translation>导出报告(&amp;E)…</translation>
    </message>
    <message>
        <source>Writes the report of the plan&apos;s record as CSV, the same as ostrel-cli report --csv.</source>
        <translation>将计划表作业记录的报告写成 CSV，与 ostrel-cli report --csv 相同。</translation>
    </message>
    <message>
        <source>S&amp;tation ports:</source>
        <translation>工作站端口(&amp;T)：</translation>
    </message>
    <message>
        <source>Add stat&amp;ion</source>
        <translation>添加工作站(&amp;I)</translation>
    </message>
    <message>
        <source>Adds a field for another station&apos;s port; units are taken in the plan&apos;s order at whichever station is free.</source>
        <translation>添加一个输入框，用于输入另一个工作站的端口；单元按计划表的顺序，由空闲的工作站接手。</translation>
    </message>
    <message>
        <source>&amp;Read at:</source>
        <translation>读取用通信参数(&amp;R)：</translation>
    </message>
    <message>
        <source>Read at</source>
        <translation>读取用通信参数</translation>
    </message>
    <message>
        <source>The line settings the units are read at: all of them in the usual order, or only the one a batch of new units is known to use, which finds each unit at once.</source>
        <translation>读取单元时使用的通信参数：按通常顺序尝试全部，或只用已知一批新单元所用的那一种，这样能立即找到每个单元。</translation>
    </message>
    <message>
        <source>every line setting</source>
        <translation>所有通信参数</translation>
    </message>
    <message>
        <source>A&amp;utomatic next</source>
        <translation>自动接续(&amp;U)</translation>
    </message>
    <message>
        <source>Automatic next</source>
        <translation>自动接续</translation>
    </message>
    <message>
        <source>Each station takes the next unit as soon as a new device answers there, without waiting for Enter.</source>
        <translation>工作站上一有新设备应答，就接手下一个单元，无需等待按 Enter。</translation>
    </message>
    <message>
        <source>Station port %1</source>
        <translation>工作站端口 %1</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>预览(&amp;V)</translation>
    </message>
    <message>
        <source>Reads the units at their own ports and shows what a run would change; nothing is sent and nothing is recorded.</source>
        <translation>读取在专用端口的单元，并显示执行会更改哪些内容；不发送也不记录任何内容。</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>开始(&amp;S)</translation>
    </message>
    <message>
        <source>Saves the plan and works through it: units at their own ports all at once, the others in turn at the stations.</source>
        <translation>保存计划表并开始处理：有专用端口的单元同时处理，其他单元在工作站依次处理。</translation>
    </message>
    <message>
        <source>&amp;Connected (Enter)</source>
        <translation>已连接(&amp;C) (Enter)</translation>
    </message>
    <message>
        <source>The unit the prompt names is connected: read it and write it.</source>
        <translation>提示中所指的单元已连接：读取并写入该单元。</translation>
    </message>
    <message>
        <source>Sto&amp;p (Esc)</source>
        <translation>停止(&amp;P) (Esc)</translation>
    </message>
    <message>
        <source>Stops at once and releases every port; what each unit came to is recorded.</source>
        <translation>立即停止并释放所有端口；每个单元的结果都会记录下来。</translation>
    </message>
    <message>
        <source>The plan %1 cannot be opened: %2</source>
        <translation>无法打开计划表 %1：%2</translation>
    </message>
    <message>
        <source>The plan cannot be saved as %1: %2</source>
        <translation>无法将计划表保存为 %1：%2</translation>
    </message>
    <message>
        <source>The plan has no record yet: save the plan and work on it first.</source>
        <translation>计划表还没有作业记录：请先保存计划表并进行处理。</translation>
    </message>
    <message>
        <source>The report cannot be written to %1: %2</source>
        <translation>无法将报告写入 %1：%2</translation>
    </message>
    <message>
        <source>The report is in %1.</source>
        <translation>报告已写入 %1。</translation>
    </message>
    <message>
        <source>Open plan</source>
        <translation>打开计划表</translation>
    </message>
    <message>
        <source>Plans (%1);;All files (*)</source>
        <translation>计划表 (%1);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>保存计划表</translation>
    </message>
    <message>
        <source>Plans (%1)</source>
        <translation>计划表 (%1)</translation>
    </message>
    <message>
        <source>Export report</source>
        <translation>导出报告</translation>
    </message>
    <message>
        <source>Reports (%1)</source>
        <translation>报告 (%1)</translation>
    </message>
    <message numerus="yes">
        <source>The plan has %n problem(s); the marked cells say what they are. Nothing was opened and nothing was sent.</source>
        <translation>
            <numerusform>计划表有 %n 个问题；标记的单元格会说明问题所在。未打开任何端口，也未发送任何内容。</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was opened and nothing was sent:</source>
        <translation>未打开任何端口，也未发送任何内容：</translation>
    </message>
    <message>
        <source>No unit left to do has a port of its own: a preview reads those only, for the others are connected in turn.</source>
        <translation>待处理的单元都没有专用端口：预览只读取有专用端口的单元，因为其他单元是依次连接的。</translation>
    </message>
    <message>
        <source>Every unit of the plan is done; the record says so.</source>
        <translation>根据作业记录，计划表中的每个单元都已完成。</translation>
    </message>
    <message>
        <source>Preview: the units at their own ports are read; nothing is sent.</source>
        <translation>预览：读取在专用端口的单元；不发送任何内容。</translation>
    </message>
    <message>
        <source>Stopped. Every port is released.</source>
        <translation>已停止。所有端口均已释放。</translation>
    </message>
    <message>
        <source>Preview done: nothing was sent. Point at a unit&apos;s outcome to see what would change.</source>
        <translation>预览完成：未发送任何内容。将鼠标指向单元的结果，即可看到将更改的内容。</translation>
    </message>
    <message>
        <source>The run is over. Every port is released.</source>
        <translation>本次执行已结束。所有端口均已释放。</translation>
    </message>
    <message>
        <source>a new plan, not saved yet</source>
        <translation>新计划表，尚未保存</translation>
    </message>
    <message>
        <source>Plan: %1 (changed, not saved)</source>
        <translation>计划表：%1（已更改，尚未保存）</translation>
    </message>
    <message>
        <source>New plan</source>
        <translation>新计划表</translation>
    </message>
    <message>
        <source>%1 — Ostrel-4.5 Provisioning</source>
        <translation>%1 — Ostrel-4.5 批量配置</translation>
    </message>
    <message numerus="yes">
        <source>%n problem(s) in the plan; the first:</source>
        <translation>
            <numerusform>计划表中有 %n 个问题；第一个：</numerusform>
        </translation>
    </message>
    <message>
        <source>Working on the units at their own ports…</source>
        <translation>正在处理在专用端口的单元…</translation>
    </message>
    <message>
        <source>Open or make a plan, type the station&apos;s port, and press Start.</source>
        <translation>请打开或创建计划表，输入工作站的端口，然后按“开始”。</translation>
    </message>
    <message>
        <source>The plan has changes that are not saved. Save them before closing?</source>
        <translation>计划表有尚未保存的更改。关闭前要保存吗？</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) of the table are empty: a run leaves them out. Fill them in or remove them.</source>
        <translation>
            <numerusform>表格中有 %n 行是空的：执行时会跳过这些行。请填写内容或将其删除。</numerusform>
        </translation>
    </message>
    <message>
        <source>Preview done: press Start to work on the plan.</source>
        <translation>预览完成：按“开始”处理计划表。</translation>
    </message>
    <message numerus="yes">
        <source>Stopped with %n unit(s) left: press Start to go on, or export the report.</source>
        <translation>
            <numerusform>已停止，还有 %n 个单元未完成：按“开始”继续，或导出报告。</numerusform>
        </translation>
    </message>
    <message>
        <source>All done: export the report.</source>
        <translation>全部完成：请导出报告。</translation>
    </message>
    <message numerus="yes">
        <source>The run is over with %n unit(s) not done: redo them from their rows, or export the report.</source>
        <translation>
            <numerusform>本次执行结束，有 %n 个单元未完成：请从其所在行重做，或导出报告。</numerusform>
        </translation>
    </message>
    <message>
        <source>Do not redo %1</source>
        <translation>不重做 %1</translation>
    </message>
    <message numerus="yes">
        <source>Do not redo these %n units</source>
        <translation>
            <numerusform>不重做这 %n 个单元</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Redo %1 in the next run</source>
        <translation>下次执行时重做 %1(&amp;R)</translation>
    </message>
    <message numerus="yes">
        <source>&amp;Redo these %n units in the next run</source>
        <translation>
            <numerusform>下次执行时重做这 %n 个单元(&amp;R)</numerusform>
        </translation>
    </message>
    <message>
        <source>Do not skip %1</source>
        <translation>不跳过 %1</translation>
    </message>
    <message numerus="yes">
        <source>Do not skip these %n units</source>
        <translation>
            <numerusform>不跳过这 %n 个单元</numerusform>
        </translation>
    </message>
    <message>
        <source>S&amp;kip %1 in the runs</source>
        <translation>执行时跳过 %1(&amp;K)</translation>
    </message>
    <message numerus="yes">
        <source>S&amp;kip these %n units in the runs</source>
        <translation>
            <numerusform>执行时跳过这 %n 个单元(&amp;K)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: worked on again in the next run, done or not (Start).</source>
        <translation>%1：无论是否已完成，下次执行时都会重新处理（按“开始”）。</translation>
    </message>
    <message>
        <source>%1: skipped by the runs until the mark is taken away (Ctrl+K again).</source>
        <translation>%1：在取消标记（再按一次 Ctrl+K）之前，执行时都会跳过。</translation>
    </message>
    <message>
        <source>Go on with the record&apos;s entries as they stand?</source>
        <translation>要按作业记录现有的条目继续吗？</translation>
    </message>
    <message>
        <source>The record can no longer vouch for %1. Go on with its entries as they stand?</source>
        <translation>作业记录已无法保证 %1 的内容。要按现有的条目继续吗？</translation>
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
        <translation>依次连接单元的端口：端口名（例如 %1）、路径、rfc2217://HOST:PORT 或 tcp://HOST:PORT。</translation>
    </message>
    <message>
        <source>Record he&amp;ld in:</source>
        <translation>作业记录保存于(&amp;L)：</translation>
    </message>
    <message>
        <source>Record held in</source>
        <translation>作业记录保存于</translation>
    </message>
    <message>
        <source>Where the plan&apos;s record is: the file beside the plan, for one machine, or a ledger on a PostgreSQL server that several stations share, so that no unit is worked twice and no address given twice.</source>
        <translation>计划表的作业记录存放处：计划表旁边的文件（单机使用），或多个工作站共享、位于 PostgreSQL 服务器上的共享记录库，使任何单元都不会处理两次、任何地址都不会给出两次。</translation>
    </message>
    <message>
        <source>the file beside the plan</source>
        <translation>计划表旁边的文件</translation>
    </message>
    <message>
        <source>a ledger on a PostgreSQL server</source>
        <translation>PostgreSQL 服务器上的共享记录库</translation>
    </message>
    <message>
        <source>Ledger</source>
        <translation>共享记录库</translation>
    </message>
    <message>
        <source>postgresql://HOST/DATABASE or service=NAME</source>
        <translation>postgresql://HOST/DATABASE 或 service=NAME</translation>
    </message>
    <message>
        <source>The ledger&apos;s server as libpq takes it: a URL or keyword text. The password comes from PGPASSWORD, ~/.pgpass or the service file, never from here.</source>
        <translation>共享记录库的服务器，写法与 libpq 相同：URL 或关键字文本。密码取自 PGPASSWORD、~/.pgpass 或服务文件，绝不从此处获取。</translation>
    </message>
    <message>
        <source>The ledger&apos;s tables (schema &quot;ostrel&quot;) were made in %1.</source>
        <translation>已在 %1 创建共享记录库的数据表（模式 &quot;ostrel&quot;）。</translation>
    </message>
    <message>
        <source>Ledger: %1, plan %2</source>
        <translation>共享记录库：%1，计划表 %2</translation>
    </message>
    <message>
        <source>Export page…</source>
        <translation>导出页面…</translation>
    </message>
    <message>
        <source>Writes the report as one page to print and hand on (HTML, A4), the same as ostrel-cli report --html.</source>
        <translation>将报告写成一张可打印、可交付的页面（HTML，A4），与 ostrel-cli report --html 相同。</translation>
    </message>
    <message>
        <source>Print report…</source>
        <translation>打印报告…</translation>
    </message>
    <message>
        <source>Prints the report&apos;s page.</source>
        <translation>打印报告页面。</translation>
    </message>
    <message>
        <source>Print labels…</source>
        <translation>打印标签…</translation>
    </message>
    <message>
        <source>Makes a PDF of labels for the verified units, on a sheet of A4 labels: each with the unit, its address, frequency and line, and a QR code of them.</source>
        <translation>为已确认的单元制作标签 PDF，打印在 A4 标签纸上：每张标签有单元、地址、频率和通信参数，以及这些数据的二维码。</translation>
    </message>
    <message>
        <source>Tec&amp;hnician:</source>
        <translation>技术人员(&amp;H)：</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>技术人员</translation>
    </message>
    <message>
        <source>Who works the units: recorded with every entry beside the system&apos;s user, and named in the report.</source>
        <translation>处理这些单元的人：与系统用户一起记入每一条条目，并列在报告中。</translation>
    </message>
    <message>
        <source>The report&apos;s page is in %1.</source>
        <translation>报告页面已写入 %1。</translation>
    </message>
    <message>
        <source>No unit of the plan is verified yet: there is no label to print.</source>
        <translation>计划表中还没有已确认的单元：没有可打印的标签。</translation>
    </message>
    <message>
        <source>The labels cannot be written to %1: %2</source>
        <translation>无法将标签写入 %1：%2</translation>
    </message>
    <message numerus="yes">
        <source>%n label(s) are in %1.</source>
        <translation>
            <numerusform>%n 张标签已写入 %1。</numerusform>
        </translation>
    </message>
    <message>
        <source>Export page</source>
        <translation>导出页面</translation>
    </message>
    <message>
        <source>Pages (*.html)</source>
        <translation>页面 (*.html)</translation>
    </message>
    <message>
        <source>Print labels</source>
        <translation>打印标签</translation>
    </message>
    <message>
        <source>The sheet of labels:</source>
        <translation>标签纸：</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The technician&apos;s name cannot stand in the record as it is: at most %1 characters, no control characters, not beginning with = + - or @.</source>
        <translation>技术人员的姓名无法照原样记入作业记录：最多 %1 个字符，不含控制字符，且不以 = + - 或 @ 开头。</translation>
    </message>
    <message>
        <source>&amp;Redo %1 in this run</source>
        <translation>在本次执行中重做 %1(&amp;R)</translation>
    </message>
    <message numerus="yes">
        <source>&amp;Redo these %n units in this run</source>
        <translation>
            <numerusform>在本次执行中重做这 %n 个单元(&amp;R)</numerusform>
        </translation>
    </message>
    <message>
        <source>S&amp;kip %1 in this run</source>
        <translation>在本次执行中跳过 %1(&amp;K)</translation>
    </message>
    <message numerus="yes">
        <source>S&amp;kip these %n units in this run</source>
        <translation>
            <numerusform>在本次执行中跳过这 %n 个单元(&amp;K)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: worked on again in this run.</source>
        <translation>%1：将在本次执行中重新处理。</translation>
    </message>
    <message>
        <source>%1: set aside, recorded as skipped.</source>
        <translation>%1：已搁置，记录为已跳过。</translation>
    </message>
    <message>
        <source>%1: no station is left in this run; worked on again in the next run (Start).</source>
        <translation>%1：本次执行已没有工作站可处理；将在下次执行时重新处理（按“开始”）。</translation>
    </message>
    <message>
        <source>Open or make a plan, then press Start.</source>
        <translation>请打开或创建计划表，然后按“开始”。</translation>
    </message>
    <message>
        <source>Put right the cells marked in the plan, then press Start.</source>
        <translation>请修正计划表中标出的单元格，然后按“开始”。</translation>
    </message>
    <message>
        <source>Type the station&apos;s port, then press Start.</source>
        <translation>请输入工作站的端口，然后按“开始”。</translation>
    </message>
    <message>
        <source>Press Start.</source>
        <translation>请按“开始”。</translation>
    </message>
</context>
<context>
    <name>ResultMessages</name>
    <message>
        <source>Read Parameter OK !</source>
        <translation>读取参数成功！</translation>
    </message>
    <message>
        <source>Read Parameter Error !</source>
        <translation>读取参数失败！</translation>
    </message>
    <message>
        <source>Write Parameter Completed !</source>
        <translation>写入参数完成！</translation>
    </message>
    <message>
        <source>Write Parameter Error !</source>
        <translation>写入参数失败！</translation>
    </message>
    <message>
        <source>%1&#xa0;MHz</source>
        <translation>%1&#xa0;MHz</translation>
    </message>
    <message>
        <source>address %1, %2</source>
        <translation>地址 %1，%2</translation>
    </message>
    <message>
        <source>%1, address %2, %3</source>
        <translation>%1，地址 %2，%3</translation>
    </message>
    <message>
        <source>The line settings are fixed at the device server &quot;%1&quot;: the device answered at them, and the line fields are left as they were.</source>
        <translation>通信参数固定在串口服务器 &quot;%1&quot; 上：设备已按此参数应答，通信参数栏保持不变。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; did not take the whole request.</source>
        <translation>串口 &quot;%1&quot; 未能发出完整的请求。</translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; keeps its own line settings: set them to %2 there, or the device will not be found through it again.</source>
        <translation>串口服务器 &quot;%1&quot; 使用自身的通信参数：请在服务器上将其设为 %2，否则将无法再通过它找到设备。</translation>
    </message>
    <message>
        <source>The device now holds %1. The device server &quot;%2&quot; keeps its own line settings: set them to %3 there, or the device will not be found through it again.</source>
        <translation>设备当前参数：%1。串口服务器 &quot;%2&quot; 使用自身的通信参数：请在服务器上将其设为 %3，否则将无法再通过它找到设备。</translation>
    </message>
    <message>
        <source>The device now holds %1.</source>
        <translation>设备当前参数：%1。</translation>
    </message>
    <message>
        <source>The device holds %1 instead.</source>
        <translation>设备实际参数：%1。</translation>
    </message>
    <message>
        <source>The request was sent but not confirmed: the device has not answered since. The device server &quot;%1&quot; keeps its own line settings: set them to %2 there, then press Read to find it.</source>
        <translation>请求已发出但未得到确认：设备此后一直没有应答。串口服务器 &quot;%1&quot; 使用自身的通信参数：请在服务器上将其设为 %2，然后按“读取”查找设备。</translation>
    </message>
    <message>
        <source>The request was sent but not confirmed: the device has not answered at %1 since. Press Read to find it.</source>
        <translation>请求已发出但未得到确认：此后设备在 %1 下一直没有应答。请按“读取”查找设备。</translation>
    </message>
    <message>
        <source>The request was sent but not confirmed. %1</source>
        <translation>请求已发出但未得到确认。%1</translation>
    </message>
    <message>
        <source>The request was sent but not confirmed: the check was stopped. Press Read to see what the device holds now.</source>
        <translation>请求已发出但未得到确认：回读确认已停止。请按“读取”查看设备当前的参数。</translation>
    </message>
    <message>
        <source>The current BAUD is empty: it takes one of %1.</source>
        <translation>当前波特率为空：可用的值为 %1。</translation>
    </message>
    <message>
        <source>The current BAUD &quot;%1&quot; is not one of %2.</source>
        <translation>当前波特率 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The current Data is empty: it takes one of %1.</source>
        <translation>当前数据格式为空：可用的值为 %1。</translation>
    </message>
    <message>
        <source>The current Data &quot;%1&quot; is not one of %2.</source>
        <translation>当前数据格式 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The new BAUD is empty: it takes one of %1.</source>
        <translation>新波特率为空：可用的值为 %1。</translation>
    </message>
    <message>
        <source>The new BAUD &quot;%1&quot; is not one of %2.</source>
        <translation>新波特率 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The new Data is empty: it takes one of %1.</source>
        <translation>新数据格式为空：可用的值为 %1。</translation>
    </message>
    <message>
        <source>The new Data &quot;%1&quot; is not one of %2.</source>
        <translation>新数据格式 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The Address is empty: it takes 0 to %1, in decimal or in hexadecimal after $ or 0x.</source>
        <translation>地址为空：请输入十进制 0 至 %1，或在 $ 或 0x 后输入十六进制数。</translation>
    </message>
    <message>
        <source>The Address &quot;%1&quot; is outside 0 to %2.</source>
        <translation>地址 &quot;%1&quot; 超出 0 至 %2 的范围。</translation>
    </message>
    <message>
        <source>The Address &quot;%1&quot; is not an address: 0 to %2 in decimal, or hexadecimal after $ or 0x (e.g. $1F or 0x1F).</source>
        <translation>地址 &quot;%1&quot; 不是有效的地址：应为十进制 0 至 %2，或在 $ 或 0x 之后接十六进制（例如 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>The Frequency is empty: it takes one of %1.</source>
        <translation>频率为空：可用的值为 %1。</translation>
    </message>
    <message>
        <source>The Frequency &quot;%1&quot; is not one of %2.</source>
        <translation>频率 &quot;%1&quot; 不是有效值（%2）。</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; does not exist. Serial ports are named like /dev/ttyUSB0 or /dev/ttyACM0 here: pick one from the port list, which shows the ports of this machine when you click into the field.</source>
        <translation>串口 &quot;%1&quot; 不存在。本系统的串口名称类似 /dev/ttyUSB0 或 /dev/ttyACM0：请从端口列表中选择，点击该栏时会列出本机的端口。</translation>
    </message>
</context>
<context>
    <name>SessionStore</name>
    <message>
        <source>The settings file %1 cannot be read:
%2</source>
        <translation>无法读取配置文件 %1：
%2</translation>
    </message>
    <message>
        <source>The settings cannot be saved to the file %1:
%2</source>
        <translation>无法将设置保存到文件 %1：
%2</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>The file is larger than %1 bytes, which no settings file is. Remove it, and the window starts with its first values.</source>
        <translation>该文件大于 %1 字节，不可能是配置文件。请删除它，窗口将以初始值启动。</translation>
    </message>
    <message>
        <source>The settings would make the file larger than %1 bytes, more than it can be read back. Remove the sections of other programs from it, or delete it.</source>
        <translation>这些设置会使文件大于 %1 字节，超出能读回的大小。请从中删除其他程序的节，或删除该文件。</translation>
    </message>
    <message>
        <source>It is a symbolic link, which is not followed. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它是符号链接，不会跟随其目标。不会从中读取，也不会写入任何内容；如要在此保存设置，请将其删除。</translation>
    </message>
    <message>
        <source>It is a folder (directory), not a file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它是文件夹（目录），不是文件。不会从中读取，也不会写入任何内容；如要在此保存设置，请将其删除。</translation>
    </message>
    <message>
        <source>It is a named pipe, not a file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它是命名管道，不是文件。不会从中读取，也不会写入任何内容；如要在此保存设置，请将其删除。</translation>
    </message>
    <message>
        <source>It is a device, not a file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它是设备，不是文件。不会从中读取，也不会写入任何内容；如要在此保存设置，请将其删除。</translation>
    </message>
    <message>
        <source>It is not a regular file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation>它不是普通文件。不会从中读取，也不会写入任何内容；如要在此保存设置，请将其删除。</translation>
    </message>
    <message>
        <source>The file is read-only, so it keeps its earlier settings. Give yourself the right to write it to keep them.</source>
        <translation>该文件为只读，因此仍保留之前的设置。如要保存设置，请为自己授予写入该文件的权限。</translation>
    </message>
    <message>
        <source>%1. Give yourself the right to read it, or remove it.</source>
        <comment>after the system&apos;s words for why a file cannot be read</comment>
        <translation>%1。请为自己授予读取该文件的权限，或将其删除。</translation>
    </message>
    <message>
        <source>%1. The file is kept whole with its earlier settings; make room on the disk (or raise the file size limit) for the settings to be kept next time.</source>
        <comment>after the system&apos;s words for why a save failed</comment>
        <translation>%1。文件完整保留了之前的设置；请腾出磁盘空间（或提高文件大小限制），以便下次保存设置。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be written (%2), so the settings cannot be kept there. Make the folder writable, or start a copy of the program from a folder you can write.</source>
        <translation>无法写入文件夹 %1（%2），因此无法在此保存设置。请使该文件夹可写，或从您可写入的文件夹启动程序的副本。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made. Check that your home folder exists and that you can write to it.</source>
        <translation>无法创建文件夹 %1。请确认您的主文件夹存在且可写入。</translation>
    </message>
</context>
<context>
    <name>StationBoard</name>
    <message>
        <source>%1 — address %2, %3 MHz</source>
        <comment>a unit and what it is given</comment>
        <translation>%1 — 地址 %2，%3 MHz</translation>
    </message>
    <message>
        <source>%1 — address %2</source>
        <comment>a unit and what it is given</comment>
        <translation>%1 — 地址 %2</translation>
    </message>
    <message>
        <source>Station %1 (%2)</source>
        <translation>工作站 %1（%2）</translation>
    </message>
    <message>
        <source>Station&apos;s port</source>
        <translation>工作站端口</translation>
    </message>
    <message>
        <source>Station %1: %2</source>
        <translation>工作站 %1：%2</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单元</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步骤</translation>
    </message>
    <message>
        <source>Time on the unit</source>
        <translation>此单元所用时间</translation>
    </message>
    <message>
        <source>Verdict&apos;s sign</source>
        <translation>结果图标</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>结果</translation>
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
        <translation>等待连接 %1</translation>
    </message>
    <message>
        <source>Waiting for %1: connect it, then press Enter</source>
        <translation>等待 %1：请连接后按 Enter</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>处理中…</translation>
    </message>
    <message>
        <source>Leave it connected.</source>
        <translation>请保持连接。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>unit: verdict</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Stopped; the port is released.</source>
        <translation>已停止；该端口已释放。</translation>
    </message>
    <message>
        <source>No unit left for this station.</source>
        <translation>此工作站已没有待处理的单元。</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>工作站</translation>
    </message>
    <message>
        <source>Sign of the units at their own ports</source>
        <translation>在专用端口的单元的图标</translation>
    </message>
    <message>
        <source>Units at their own ports</source>
        <translation>在专用端口的单元</translation>
    </message>
    <message>
        <source>Units done and left</source>
        <translation>已完成和剩余的单元</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>unit: outcome</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Units at their own ports: %1 of %2 working, %3 done, %4 failed.</source>
        <translation>在专用端口的单元：%2 个中 %1 个处理中，%3 个已完成，%4 个失败。</translation>
    </message>
    <message>
        <source>%1 Last failed: %2.</source>
        <comment>after the units at their own ports</comment>
        <translation>%1最近失败：%2。</translation>
    </message>
    <message>
        <source>Preview: %1 of %2 units read.</source>
        <translation>预览：已读取 %2 个单元中的 %1 个。</translation>
    </message>
    <message>
        <source>%1 of %2 units done, %3 left.</source>
        <translation>%2 个单元中已完成 %1 个，剩余 %3 个。</translation>
    </message>
    <message>
        <source>Time left: known once the first unit is finished.</source>
        <translation>剩余时间：第一个单元完成后即可估算。</translation>
    </message>
    <message>
        <source>About %1 left for this run.</source>
        <translation>本次执行约剩 %1。</translation>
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
            <numerusform>%n 分钟</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <comment>hours and minutes</comment>
        <translation>%1 小时 %2 分钟</translation>
    </message>
    <message>
        <source>Units at their own ports: %1 of %2 being read, %3 read, %4 failed.</source>
        <translation>在专用端口的单元：%2 个中 %1 个读取中，%3 个已读取，%4 个失败。</translation>
    </message>
    <message>
        <source>Take it away.</source>
        <translation>请将其取下。</translation>
    </message>
</context>
</TS>
