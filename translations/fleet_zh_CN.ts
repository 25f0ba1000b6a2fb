<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FleetMessages</name>
    <message>
        <source>Line %1 of the plan is not UTF-8 text: save the plan from the spreadsheet as &quot;CSV UTF-8&quot;.</source>
        <translation>计划表的第 %1 行不是 UTF-8 文本：请在电子表格中将计划表另存为“CSV UTF-8(逗号分隔)”。</translation>
    </message>
    <message>
        <source>The plan is empty: its first row must name the columns, such as unit,address,frequency.</source>
        <translation>计划表为空：第一行必须写出列名，例如 unit,address,frequency。</translation>
    </message>
    <message>
        <source>The plan names its columns but holds no unit: add one row per unit below the header.</source>
        <translation>计划表写了列名，但没有任何单元：请在标题行下方为每个单元添加一行。</translation>
    </message>
    <message>
        <source>Row %1: the plan holds more units than there are addresses (%2); split it into several plans.</source>
        <translation>第 %1 行：计划表的单元数多于可用的地址数（%2）；请拆分为多个计划表。</translation>
    </message>
    <message>
        <source>Row 1, column %1: the column has no name, but row %2 has a value in it; name the column or empty it.</source>
        <translation>第 1 行第 %1 列：该列没有名称，但第 %2 行在该列中有值；请为该列命名，或将其清空。</translation>
    </message>
    <message>
        <source>Row 1: the plan has no column &quot;%1&quot;; every plan needs the columns unit and address.</source>
        <translation>第 1 行：计划表没有 &quot;%1&quot; 列；每个计划表都需要 unit 和 address 列。</translation>
    </message>
    <message>
        <source>Row %1, column %2: the quote that opens this cell is never closed, so the rest of the file is inside it.</source>
        <translation>第 %1 行第 %2 列：此单元格开头的引号一直没有闭合，因此文件其余的内容都被包含在其中。</translation>
    </message>
    <message>
        <source>Row %1, column %2: there is text after the quote that closes this cell; put the whole cell in quotes.</source>
        <translation>第 %1 行第 %2 列：此单元格结尾的引号后面还有文字；请将整个单元格的内容放在引号内。</translation>
    </message>
    <message>
        <source>Row %1, column %2: there is a value in a column the header does not name; name the column or empty the cell.</source>
        <translation>第 %1 行第 %2 列：标题行未命名的列中有值；请为该列命名，或清空此单元格。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the cell is empty; every unit needs a value here.</source>
        <translation>第 %1 行第 %2 列（%3）：单元格为空；每个单元在此都必须有值。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the row gives both a frequency and a channel; give one of them.</source>
        <translation>第 %1 行第 %2 列（%3）：该行同时给出了频率和信道；请只给出其中一个。</translation>
    </message>
    <message>
        <source>Row %1: the unit is a %2, whose band is %3 to %4 MHz; the default frequency %5 MHz is not in it. Give the row a frequency or channel of its own.</source>
        <translation>第 %1 行：该单元是 %2，其频段为 %3 至 %4 MHz；默认频率 %5 MHz 不在此频段内。请为该行单独给出频率或信道。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the address %4 is on row %5 too; each unit needs an address of its own.</source>
        <translation>第 %1 行第 %2 列（%3）：地址 %4 也出现在第 %5 行；每个单元都需要独立的地址。</translation>
    </message>
    <message>
        <source>Row %1: the record says %2 was given %3 on %4, but the plan now gives it %5. Redo the unit to give it the new values, or correct the plan.</source>
        <translation>第 %1 行：作业记录显示 %2 已于 %4 设为 %3，但计划表现在给出的是 %5。请重做该单元以应用新值，或更正计划表。</translation>
    </message>
    <message>
        <source>Row %1: the record says the address %2 was given to %3 on %4, so %5 cannot have it; give %5 another address.</source>
        <translation>第 %1 行：作业记录显示地址 %2 已于 %4 分配给 %3，因此 %5 不能使用该地址；请为 %5 另选一个地址。</translation>
    </message>
    <message>
        <source>Line %1 of the record %2 was cut short while it was written (the program was stopped or the power lost); it is skipped.</source>
        <translation>作业记录 %2 的第 %1 行在写入时被截断（程序被停止或断电）；已跳过该行。</translation>
    </message>
    <message>
        <source>Line %1 of the record %2 is not a record entry; it is skipped.</source>
        <translation>作业记录 %2 的第 %1 行不是作业记录条目；已跳过该行。</translation>
    </message>
    <message>
        <source>The plan changed after the record %1 was written: its last entry was made for a plan with other contents (another SHA-256).</source>
        <translation>作业记录 %1 写入后，计划表已更改：其最后一条记录针对的是内容不同的计划表（SHA-256 不同）。</translation>
    </message>
    <message>
        <source>not done</source>
        <translation>未执行</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>已确认</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>未更改</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>未找到</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>未确认</translation>
    </message>
    <message>
        <source>mismatch</source>
        <translation>不一致</translation>
    </message>
    <message>
        <source>port error</source>
        <translation>端口错误</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>已跳过</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>address %1</source>
        <translation>地址 %1</translation>
    </message>
    <message>
        <source>channel %1 (%2 MHz)</source>
        <translation>信道 %1（%2 MHz）</translation>
    </message>
    <message>
        <source>this is %1 again: it was given %2 on %3</source>
        <translation>这又是 %1：它已于 %3 设为 %2</translation>
    </message>
    <message>
        <source>%1; nothing was sent</source>
        <comment>after which unit the device is</comment>
        <translation>%1；未发送任何内容</translation>
    </message>
    <message>
        <source>stopped before the device answered; nothing was written</source>
        <translation>在设备应答之前已停止；未写入任何内容</translation>
    </message>
    <message>
        <source>the line settings of &quot;%1&quot; are fixed at the device server and unknown here, and the unit is given none; nothing was written</source>
        <translation>&quot;%1&quot; 的通信参数固定在串口服务器上，此处无法得知，而该单元未给出通信参数；未写入任何内容</translation>
    </message>
    <message>
        <source>%1 is not what the device can hold; nothing was written</source>
        <translation>设备无法接受 %1；未写入任何内容</translation>
    </message>
    <message>
        <source>the system did not send the whole request for %1; the device may have taken part of it</source>
        <translation>系统未完整发出写入 %1 的请求；设备可能只收到了其中一部分</translation>
    </message>
    <message>
        <source>%1 The request for %2 may not have gone out whole.</source>
        <comment>after why the port went away</comment>
        <translation>%1写入 %2 的请求可能未完整发出。</translation>
    </message>
    <message>
        <source>stopped before the request went out; nothing was written</source>
        <translation>在发出请求之前已停止；未写入任何内容</translation>
    </message>
    <message>
        <source>wrote %1, but nothing answered at %2 afterwards: the device may not have taken it</source>
        <translation>已写入 %1；但之后在 %2 下一直无应答：设备可能未接受</translation>
    </message>
    <message>
        <source>wrote %1, stopped before it was read back</source>
        <translation>已写入 %1；在回读确认之前已停止</translation>
    </message>
    <message>
        <source>no change: holds %1</source>
        <translation>无需更改：设备参数已是 %1</translation>
    </message>
    <message>
        <source>line: fixed at the device server, %1 planned</source>
        <translation>通信参数：固定在串口服务器上，计划为 %1</translation>
    </message>
    <message>
        <source>line: %1 now, %2 planned</source>
        <translation>通信参数：当前 %1，计划为 %2</translation>
    </message>
    <message>
        <source>line: %1, no change</source>
        <translation>通信参数：%1，无需更改</translation>
    </message>
    <message>
        <source>address: %1 now, %2 planned</source>
        <translation>地址：当前 %1，计划为 %2</translation>
    </message>
    <message>
        <source>address: %1, no change</source>
        <translation>地址：%1，无需更改</translation>
    </message>
    <message>
        <source>%1 now, %2 planned</source>
        <comment>channel now, channel planned</comment>
        <translation>当前%1，计划为%2</translation>
    </message>
    <message>
        <source>%1, no change</source>
        <comment>the channel</comment>
        <translation>%1，无需更改</translation>
    </message>
    <message>
        <source>would write: %1; nothing was sent</source>
        <translation>将写入：%1；未发送任何内容</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between the values of a preview</comment>
        <translation>；</translation>
    </message>
    <message>
        <source>%1 is not a record of this program: it does not begin with a record&apos;s header. Nothing is written to it; check the file name.</source>
        <translation>%1 不是本程序的作业记录：它的开头不是作业记录的文件头。不会写入任何内容；请检查文件名。</translation>
    </message>
    <message>
        <source>The record %1 is of format version %2, which this version of the program does not read; use a newer version.</source>
        <translation>作业记录 %1 的格式版本为 %2，此版本的程序无法读取；请使用更新的版本。</translation>
    </message>
    <message>
        <source>Damage in the record %1: line %2 does not follow what comes before it; lines were removed, changed or added there.</source>
        <translation>作业记录 %1 有损坏：第 %2 行与前面的内容接不上；该处有行被删除、更改或添加。</translation>
    </message>
    <message>
        <source>Damage in the record %1: the entry on line %2 does not follow the one on line %3; an entry was changed, removed or moved there, or the line is another record&apos;s.</source>
        <translation>作业记录 %1 有损坏：第 %2 行的条目与第 %3 行的条目接不上；该处有条目被更改、删除或移动，或者该行属于另一个作业记录。</translation>
    </message>
    <message>
        <source>Damage in the record %1: line %2 is not an entry of it; its bytes were changed, or it was added.</source>
        <translation>作业记录 %1 有损坏：第 %2 行不是它的条目；该行的字节被更改，或是后来添加的。</translation>
    </message>
    <message numerus="yes">
        <source>The record %1 holds %n entries of kinds this version of the program does not read (the first on line %2): a newer version continued it. The report passes over them; only the newer version goes on with the record.</source>
        <translation>
            <numerusform>作业记录 %1 含有 %n 个此版本程序无法读取的条目（第一个在第 %2 行）：更新的版本曾继续写入。报告会跳过这些条目；只有更新的版本才能继续使用该作业记录。</numerusform>
        </translation>
    </message>
    <message>
        <source>The record %1 is no longer the file the run opened: it was removed or renamed, or its folder is gone. Nothing more can be recorded.</source>
        <translation>作业记录 %1 已不是本次执行打开的文件：它被删除或重命名，或者所在的文件夹已不存在。无法再记录任何内容。</translation>
    </message>
    <message>
        <source>The record %1 was appended to after it was read: another run works on it. Nothing was opened; start again once it is done.</source>
        <translation>作业记录 %1 在读取后又被追加写入：另一次执行正在使用它。未打开任何端口；请待其完成后再重新开始。</translation>
    </message>
    <message numerus="yes">
        <source>The record %1 does not hold the head %2: it has %n entries, so entries were cut from its end.</source>
        <translation>
            <numerusform>作业记录 %1 不含指纹 %2：它只有 %n 个条目，因此末尾的条目已被截断。</numerusform>
        </translation>
    </message>
    <message>
        <source>The record %1 does not hold the head %2: its entry %3 has another SHA-256, so it or an entry before it was changed.</source>
        <translation>作业记录 %1 不含指纹 %2：其第 %3 个条目的 SHA-256 不同，因此该条目或之前的条目已被更改。</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n entries)</source>
        <translation>
            <numerusform>%1（%n 个条目）</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 was not begun, for the record cannot take it: %2</source>
        <translation>%1 未开始处理，因为无法记入作业记录：%2</translation>
    </message>
    <message>
        <source>%1 was not written: what was to be sent could not be recorded first: %2</source>
        <translation>%1 未写入：要发送的内容无法先记入作业记录：%2</translation>
    </message>
    <message>
        <source>%1 was written and checked, but the record could not take it: %2</source>
        <translation>%1 已写入并确认，但无法记入作业记录：%2</translation>
    </message>
    <message>
        <source>%1 holds its values already, but the record could not take it: %2</source>
        <translation>%1 的参数已是计划的值，但无法记入作业记录：%2</translation>
    </message>
    <message>
        <source>%1: what became of it could not be recorded: %2</source>
        <translation>%1：其结果无法记入作业记录：%2</translation>
    </message>
    <message>
        <source>this is %1, just finished</source>
        <translation>这是刚处理完的 %1</translation>
    </message>
    <message>
        <source>holds %1 as written on %2, not read back then; verified now</source>
        <translation>设备参数为 %2 写入的 %1，当时未回读确认；现已确认</translation>
    </message>
    <message>
        <source>nothing was sent</source>
        <translation>未发送任何内容</translation>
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
            <numerusform>&quot;%1…&quot;（共 %n 个字符）</numerusform>
        </translation>
    </message>
    <message>
        <source>Row 1, column %1: %2 is not a column of a plan; the columns are %3.</source>
        <translation>第 1 行第 %1 列：%2 不是计划表的列；可用的列有 %3。</translation>
    </message>
    <message>
        <source>Row 1, column %1: the column %2 is named again after column %3; name each column once.</source>
        <translation>第 1 行第 %1 列：列 %2 在第 %3 列之后再次出现；每个列名只能出现一次。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 cannot be a unit&apos;s label: at most %5 characters, no control characters, and not beginning with = + - or @, which a spreadsheet takes for a formula.</source>
        <translation>第 %1 行第 %2 列（%3）：%4 不能用作单元标签：最多 %5 个字符，不含控制字符，且不能以 = + - 或 @ 开头（电子表格会将其视为公式）。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not an address: %5 to %6 in decimal, or hexadecimal after $ or 0x (e.g. $1F or 0x1F).</source>
        <translation>第 %1 行第 %2 列（%3）：%4 不是有效的地址：应为十进制 %5 至 %6，或在 $ 或 0x 之后接十六进制（例如 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a channel: %5 to %6 in decimal.</source>
        <translation>第 %1 行第 %2 列（%3）：%4 不是有效的信道：应为十进制 %5 至 %6。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a frequency of the %5: %6 to %7 MHz, in whole MHz.</source>
        <translation>第 %1 行第 %2 列（%3）：%4 不是 %5 的有效频率：应为 %6 至 %7 MHz，以整数 MHz 表示。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a line setting: a speed (%5) and a format (%6) such as 19200-8N1.</source>
        <translation>第 %1 行第 %2 列（%3）：%4 不是有效的通信参数：应为波特率（%5）加数据格式（%6），例如 19200-8N1。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a model: %5 or %6 (or %7, %8).</source>
        <translation>第 %1 行第 %2 列（%3）：%4 不是有效的型号：应为 %5 或 %6（或 %7、%8）。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is not a port: a name such as ttyUSB0, a path, or a device server&apos;s rfc2217://HOST:PORT or tcp://HOST:PORT.</source>
        <translation>第 %1 行第 %2 列（%3）：%4 不是有效的端口：应为名称（例如 ttyUSB0）、路径，或串口服务器的 rfc2217://HOST:PORT 或 tcp://HOST:PORT。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the unit %4 is on row %5 too; each unit has one row.</source>
        <translation>第 %1 行第 %2 列（%3）：单元 %4 也出现在第 %5 行；每个单元只能有一行。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the port %4 is on row %5 too; a port takes one unit at a time. Leave the cell empty for units connected in turn at a station.</source>
        <translation>第 %1 行第 %2 列（%3）：端口 %4 也出现在第 %5 行；一个端口一次只接一个单元。要在工作站依次连接的单元，请将此单元格留空。</translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): %4 is a raw TCP port, whose line settings are fixed at the device server and unknown here; give the unit the line settings it is to use (normally the server&apos;s).</source>
        <translation>第 %1 行第 %2 列（%3）：%4 是原始 TCP 端口，其通信参数固定在串口服务器上，此处无法得知；请为该单元指定要使用的通信参数（通常与服务器相同）。</translation>
    </message>
    <message>
        <source>The unit %1 to be redone is not in the plan.</source>
        <translation>要重做的单元 %1 不在计划表中。</translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <comment>after the problems listed</comment>
        <translation>
            <numerusform>以及另外 %n 项。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 The run stops: no unit goes on without its record.</source>
        <comment>after why the record cannot be written</comment>
        <translation>%1本次执行停止：没有作业记录，任何单元都不会继续处理。</translation>
    </message>
    <message>
        <source>%1 Trying again until it works.</source>
        <comment>after why the station&apos;s port failed</comment>
        <translation>%1将持续重试，直到恢复正常。</translation>
    </message>
    <message>
        <source>Plan: %1</source>
        <translation>计划表：%1</translation>
    </message>
    <message>
        <source>Record: %1</source>
        <translation>作业记录：%1</translation>
    </message>
    <message>
        <source>wrote %1, verified</source>
        <translation>已写入 %1；已确认</translation>
    </message>
    <message>
        <source>already holds %1; nothing was sent</source>
        <translation>设备已为 %1；未发送任何内容</translation>
    </message>
    <message>
        <source>set aside by the technician; nothing was tried</source>
        <translation>技术人员已将其搁置；未做任何尝试</translation>
    </message>
    <message>
        <source>This program&apos;s part for ledgers on a PostgreSQL server (ostrel-postgres-ledger) cannot be loaded: %1</source>
        <translation>本程序用于 PostgreSQL 服务器上共享记录库的组件（ostrel-postgres-ledger）无法加载：%1</translation>
    </message>
    <message>
        <source>The ledger %1 holds no plan named &apos;%2&apos;, and there is no file of that name either.</source>
        <translation>共享记录库 %1 中没有名为 &apos;%2&apos; 的计划表，也没有这个名称的文件。</translation>
    </message>
    <message>
        <source>The plan &apos;%1&apos; in the ledger %2 holds entries already; a record is brought only into a plan without any.</source>
        <translation>共享记录库 %2 中的计划表 &apos;%1&apos; 已有条目；作业记录只能导入尚无条目的计划表。</translation>
    </message>
    <message>
        <source>Line %1 of the record %2 holds bytes that are not UTF-8 text, which the ledger cannot keep as they are; nothing was brought in.</source>
        <translation>作业记录 %2 的第 %1 行含有不是 UTF-8 文本的字节，共享记录库无法原样保存；未导入任何内容。</translation>
    </message>
    <message>
        <source>The unit is done at another station (ledger %1).</source>
        <translation>此单元已在另一个工作站完成（共享记录库 %1）。</translation>
    </message>
    <message>
        <source>The unit is being worked at the station %1 (ledger %2).</source>
        <translation>此单元正在工作站 %1 处理中（共享记录库 %2）。</translation>
    </message>
    <message>
        <source>This station&apos;s claim on the unit ran out while the ledger %1 could not be reached, and another station may work it now; nothing was sent.</source>
        <translation>无法连接共享记录库 %1 期间，本工作站对此单元的认领已过期，另一个工作站可能正在处理它；未发送任何内容。</translation>
    </message>
    <message>
        <source>The ledger&apos;s connection text cannot be read.</source>
        <translation>无法解析共享记录库的连接字符串。</translation>
    </message>
    <message>
        <source>The ledger&apos;s connection text cannot be read: %1</source>
        <translation>无法解析共享记录库的连接字符串：%1</translation>
    </message>
    <message>
        <source>The ledger&apos;s connection text gives a password. Give it in PGPASSWORD, the password file (~/.pgpass) or the service file instead, so that it stands on no command line and in no message; nothing was sent to the server.</source>
        <translation>共享记录库的连接字符串中含有密码。请改在 PGPASSWORD、密码文件（~/.pgpass）或服务文件中提供，使密码不会出现在命令行或任何消息中；未向服务器发送任何内容。</translation>
    </message>
    <message>
        <source>The ledger&apos;s connection text gives %1 a value with &apos;;&apos;, which Qt&apos;s PostgreSQL driver cannot pass on.</source>
        <translation>共享记录库的连接字符串中 %1 的值含有 &apos;;&apos;，Qt 的 PostgreSQL 驱动程序无法传递。</translation>
    </message>
    <message>
        <source>Qt&apos;s PostgreSQL driver is not installed (on Debian: sudo apt install libqt6sql6-psql), so the ledger %1 cannot be reached.</source>
        <translation>未安装 Qt 的 PostgreSQL 驱动程序（Debian：sudo apt install libqt6sql6-psql），因此无法连接共享记录库 %1。</translation>
    </message>
    <message>
        <source>No connection to the ledger %1: %2</source>
        <translation>无法连接到共享记录库 %1：%2</translation>
    </message>
    <message>
        <source>The connection to the ledger %1 is lost.</source>
        <translation>与共享记录库 %1 的连接已断开。</translation>
    </message>
    <message>
        <source>The connection to the ledger %1 is lost: %2</source>
        <translation>与共享记录库 %1 的连接已断开：%2</translation>
    </message>
    <message>
        <source>The ledger %1 gave no answer in time; the connection was given up.</source>
        <translation>共享记录库 %1 未在时限内应答；已放弃此连接。</translation>
    </message>
    <message>
        <source>The ledger %1 refused for want of rights: %2 The manual says which rights a station needs.</source>
        <translation>共享记录库 %1 因权限不足而拒绝：%2 工作站需要哪些权限，请参阅使用手册。</translation>
    </message>
    <message>
        <source>The ledger %1 refused: %2 (SQLSTATE %3)</source>
        <translation>共享记录库 %1 拒绝：%2（SQLSTATE %3）</translation>
    </message>
    <message>
        <source>Whether it kept the last change is not known; it is read back once the ledger is back.</source>
        <translation>无法得知它是否保留了最后一次更改；待共享记录库恢复后会回读确认。</translation>
    </message>
    <message>
        <source>The ledger %1 was made by a newer version of this program (its tables are of version %2); this version does not work on it: use a newer version.</source>
        <translation>共享记录库 %1 是由较新版本的本程序创建的（其数据表为第 %2 版）；此版本不会处理它：请使用较新的版本。</translation>
    </message>
    <message>
        <source>The database of the ledger %1 holds a schema &quot;ostrel&quot; that this program did not make; it is left alone. Give the ledger a database of its own.</source>
        <translation>共享记录库 %1 的数据库中有一个不是本程序创建的模式 &quot;ostrel&quot;；不做改动。请为共享记录库使用专用的数据库。</translation>
    </message>
    <message>
        <source>The database of the ledger %1 holds its text as %2, not UTF-8, so entries would not keep their bytes; make the database with ENCODING &apos;UTF8&apos;.</source>
        <translation>共享记录库 %1 的数据库以 %2 而非 UTF-8 保存文本，条目将无法保留原本的字节；请以 ENCODING &apos;UTF8&apos; 创建数据库。</translation>
    </message>
    <message>
        <source>The ledger %1 holds this plan&apos;s name for another file now (SHA-256 %2); nothing was opened.</source>
        <translation>共享记录库 %1 中此计划表的名称现在属于另一个文件（SHA-256 %2）；未打开任何端口。</translation>
    </message>
    <message>
        <source>The ledger %1 holds this plan without a network, and keeps it so.</source>
        <translation>共享记录库 %1 中此计划表未指定网络，并保持不变。</translation>
    </message>
    <message>
        <source>The ledger %1 holds this plan on the network &apos;%2&apos;, and keeps it there.</source>
        <translation>共享记录库 %1 中此计划表属于网络 &apos;%2&apos;，并保持不变。</translation>
    </message>
    <message>
        <source>address %1 (%2) is %3 of the plan &apos;%4&apos;</source>
        <translation>地址 %1（%2）是计划表 &apos;%4&apos; 的 %3</translation>
    </message>
    <message numerus="yes">
        <source>The plan gives %n address(es) that other plans of the ledger %1 give on the same network: %2</source>
        <translation>
            <numerusform>此计划表有 %n 个地址已被共享记录库 %1 中同一网络上的其他计划表使用：%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>另有 %n 个。</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was stored; give the plan other addresses.</source>
        <translation>未保存任何内容；请为此计划表指定其他地址。</translation>
    </message>
    <message>
        <source>this is %1 of plan &apos;%2&apos;: it was given %3 on %4</source>
        <translation>这是计划表 &apos;%2&apos; 的 %1：它已于 %4 设为 %3</translation>
    </message>
    <message>
        <source>done at another station</source>
        <translation>已在另一个工作站完成</translation>
    </message>
    <message>
        <source>its port is not at this machine; it is left to the station that has it</source>
        <translation>它的端口不在这台机器上；留给拥有该端口的工作站处理</translation>
    </message>
    <message>
        <source>its claim ran out while the ledger could not be reached, and another station may take it; nothing was sent</source>
        <translation>无法连接共享记录库期间它的认领已过期，另一个工作站可能会接手；未发送任何内容</translation>
    </message>
</context>
<context>
    <name>ReportFormat</name>
    <message numerus="yes">
        <source>Units: %n; verified: %1, unchanged: %2, failed: %3, not yet done: %4.</source>
        <translation>
            <numerusform>单元：%n；已确认：%1，未更改：%2，失败：%3，尚未执行：%4。</numerusform>
        </translation>
    </message>
    <message>
        <source>Plan: none found, so units the record does not name are not counted.</source>
        <translation>计划表：未找到，因此未统计作业记录中未提及的单元。</translation>
    </message>
    <message>
        <source>The plan changed after the record&apos;s last entry was made: the record was written for another version of it.</source>
        <translation>作业记录的最后一条记录写入后，计划表已更改：作业记录是针对计划表的另一个版本写入的。</translation>
    </message>
    <message numerus="yes">
        <source>The record was written for %n versions of the plan.</source>
        <translation>
            <numerusform>该作业记录涵盖计划表的 %n 个版本。</numerusform>
        </translation>
    </message>
    <message>
        <source>; read back: %1</source>
        <translation>；回读值：%1</translation>
    </message>
    <message numerus="yes">
        <source>Damage in %n places in all.</source>
        <translation>
            <numerusform>共有 %n 处损坏。</numerusform>
        </translation>
    </message>
    <message>
        <source>The record cannot vouch for %1, whose entries come after the damage.</source>
        <translation>作业记录无法保证 %1 的内容，其条目位于损坏处之后。</translation>
    </message>
    <message>
        <source>Record head: %1</source>
        <translation>作业记录指纹：%1</translation>
    </message>
    <message>
        <source>The record is of the format before chained entries: damage in it cannot be shown, and it has no head to keep.</source>
        <translation>该作业记录是链式条目之前的格式：无法指出其中的损坏，也没有可保存的指纹。</translation>
    </message>
    <message>
        <source>; written %1 by an earlier run, checked %2</source>
        <translation>；之前的执行于 %1 写入，于 %2 确认</translation>
    </message>
    <message>
        <source>; a write went out %1 and was not read back</source>
        <translation>；于 %1 发出写入请求，未回读确认</translation>
    </message>
    <message>
        <source>; after the damage</source>
        <translation>；位于损坏处之后</translation>
    </message>
    <message>
        <source>Ledger: %1</source>
        <translation>共享记录库：%1</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>verified</source>
        <translation>已确认</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>未更改</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失败</translation>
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
        <translation>信道 %1</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>通信参数 %1</translation>
    </message>
    <message>
        <source>address %1</source>
        <translation>地址 %1</translation>
    </message>
    <message>
        <source>no change</source>
        <translation>无更改</translation>
    </message>
    <message>
        <source>Provisioning report: %1</source>
        <translation>批量配置报告：%1</translation>
    </message>
    <message>
        <source>en</source>
        <comment>this language&apos;s tag for an HTML page</comment>
        <translation>zh-Hans-CN</translation>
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
        <translation>技术人员</translation>
    </message>
    <message>
        <source>Hosts</source>
        <translation>主机</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>计划表</translation>
    </message>
    <message>
        <source>none found</source>
        <translation>未找到</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>作业记录</translation>
    </message>
    <message>
        <source>The plan changed after the record&apos;s last entry was made: the record was written for another version of it.</source>
        <translation>作业记录的最后一条记录写入后，计划表已更改：作业记录是针对计划表的另一个版本写入的。</translation>
    </message>
    <message>
        <source>The record cannot vouch for %1, whose entries come after the damage.</source>
        <translation>作业记录无法保证 %1 的内容，其条目位于损坏处之后。</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>总计</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>单元</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单元</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>通信参数</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Time (UTC)</source>
        <translation>时间（UTC）</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>技术人员</translation>
    </message>
    <message>
        <source>Before → after</source>
        <translation>原值 → 新值</translation>
    </message>
    <message numerus="yes">
        <source>Record head: %n entries, the last with SHA-256 %1.</source>
        <translation>
            <numerusform>作业记录指纹：%n 条条目，最后一条的 SHA-256 为 %1。</numerusform>
        </translation>
    </message>
    <message>
        <source>The record has no head: it is of the format before chained entries, or holds none.</source>
        <translation>此作业记录没有指纹：它是链式条目之前的格式，或没有任何条目。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a share of the units and its count</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>To check the ledger against this page: ostrel-cli report --ledger URL --plan %2 --expect-head %1</source>
        <translation>要以此页核对共享记录库：ostrel-cli report --ledger URL --plan %2 --expect-head %1</translation>
    </message>
    <message>
        <source>To check the record against this page: ostrel-cli report %2 --expect-head %1</source>
        <translation>要以此页核对作业记录：ostrel-cli report %2 --expect-head %1</translation>
    </message>
</context>
</TS>
