<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CliMessages</name>
    <message>
        <source>%1, address %2, channel %3 (%4 MHz)</source>
        <translation>%1，地址 %2，信道 %3（%4 MHz）</translation>
    </message>
    <message>
        <source>%1, address %2, channel %3 (outside the %4 band)</source>
        <translation>%1，地址 %2，信道 %3（超出 %4 频段）</translation>
    </message>
    <message>
        <source>address %1, channel %2 (%3 MHz), at the line settings fixed at the device server</source>
        <translation>地址 %1，信道 %2（%3 MHz），使用串口服务器上固定的通信参数</translation>
    </message>
    <message>
        <source>address %1, channel %2 (outside the %3 band), at the line settings fixed at the device server</source>
        <translation>地址 %1，信道 %2（超出 %3 频段），使用串口服务器上固定的通信参数</translation>
    </message>
    <message>
        <source>stopped before the device answered.</source>
        <translation>在设备应答之前已停止。</translation>
    </message>
    <message>
        <source>stopped before the port was opened</source>
        <translation>在打开端口之前已停止</translation>
    </message>
    <message>
        <source>the system did not send the whole request; the device may have taken part of it: read the device to see what it holds</source>
        <translation>系统未发出完整的请求；设备可能只收到了其中一部分：请读取设备以查看其当前参数</translation>
    </message>
    <message>
        <source>%1 The request may not have gone out whole: read the device to see what it holds.</source>
        <comment>after why the port went away</comment>
        <translation>%1请求可能未完整发出：请读取设备以查看其当前参数。</translation>
    </message>
    <message>
        <source>stopped before the request went out. Nothing was written.</source>
        <translation>在发出请求之前已停止。未写入任何内容。</translation>
    </message>
    <message>
        <source>wrote %1, but nothing answered within %2: the device may not have taken it; read the device to see what it holds</source>
        <translation>已写入 %1；但 %2 内都无应答：设备可能未接受；请读取设备以查看其当前参数</translation>
    </message>
    <message>
        <source>wrote %1, but nothing answered at %2 within %3: the device may not have taken it; read the device to see what it holds</source>
        <translation>已写入 %1；但在 %2 下 %3 内都无应答：设备可能未接受；请读取设备以查看其当前参数</translation>
    </message>
    <message>
        <source>wrote %1, stopped before it was read back: read the device to see what it holds</source>
        <translation>已写入 %1；在回读确认之前已停止：请读取设备以查看其当前参数</translation>
    </message>
    <message>
        <source>would write %1 at %2 with the request %3; nothing was sent</source>
        <translation>将以 %2 发送请求 %3，写入 %1；本次未发送任何内容</translation>
    </message>
    <message>
        <source>wrote %1, not read back</source>
        <translation>已写入 %1；未回读确认</translation>
    </message>
    <message>
        <source>%1; the device server&apos;s own line settings must now be %2, or the device will not be found through it again</source>
        <translation>%1；串口服务器自身的通信参数现在必须改为 %2，否则将无法再通过它找到设备</translation>
    </message>
    <message>
        <source>the line settings of &quot;%1&quot; are fixed at the device server and unknown here: give --set-line with the settings the device is to use (normally the server&apos;s). Nothing was written.</source>
        <translation>&quot;%1&quot; 的通信参数固定在串口服务器上，此处无法得知：请用 --set-line 指定设备要使用的通信参数（通常与服务器相同）。未写入任何内容。</translation>
    </message>
    <message>
        <source>trying %1 (%2/%3)</source>
        <translation>正在尝试 %1（%2/%3）</translation>
    </message>
    <message>
        <source>reading back at %1 (try %2)</source>
        <translation>正在以 %1 回读确认（第 %2 次）</translation>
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
        <translation>一个值</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>用法:</translation>
    </message>
    <message>
        <source>%1 is given more than once</source>
        <translation>%1 重复指定</translation>
    </message>
    <message>
        <source>--%1 takes no value, not &apos;%2&apos;</source>
        <translation>--%1 不接受任何值，但给出了 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--%1 takes %2, but nothing was given</source>
        <translation>--%1 需要%2，但未提供任何值</translation>
    </message>
    <message>
        <source>%1 has no option %2; see &apos;%3 --help&apos;</source>
        <translation>%1 没有选项 %2；请参阅 &apos;%3 --help&apos;</translation>
    </message>
    <message>
        <source>--%1 takes %2, not the option &apos;%3&apos;</source>
        <translation>--%1 需要%2，而不是选项 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; see &apos;%2 --help&apos;</source>
        <translation>多余的参数 &apos;%1&apos;；请参阅 &apos;%2 --help&apos;</translation>
    </message>
    <message>
        <source>a line setting SPEED-FORMAT such as 19200-8N1 (speed %1; format %2)</source>
        <translation>通信参数 SPEED-FORMAT，例如 19200-8N1（波特率 %1；数据格式 %2）</translation>
    </message>
    <message>
        <source>an address from 0 to %1 (decimal, or hexadecimal as $1F or 0x1F)</source>
        <translation>地址 0 至 %1（十进制，或 $1F、0x1F 形式的十六进制）</translation>
    </message>
    <message>
        <source>%1 takes %2, not &apos;%3&apos;</source>
        <translation>%1 需要%2，而不是 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 %2 is given twice</source>
        <translation>%1 %2 指定了两次</translation>
    </message>
    <message>
        <source>%1 takes 433 or 915, not &apos;%2&apos;</source>
        <translation>%1 需要 433 或 915，而不是 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 takes a whole number from %2 to %3, not &apos;%4&apos;</source>
        <translation>%1 需要 %2 至 %3 的整数，而不是 &apos;%4&apos;</translation>
    </message>
    <message>
        <source>%1 and %2 both choose the channel; give one of them</source>
        <translation>%1 和 %2 都用于选择信道；请只指定其中一个</translation>
    </message>
    <message>
        <source>%1 takes a channel from 0 to %2, not &apos;%3&apos;</source>
        <translation>%1 需要 0 至 %2 的信道，而不是 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 takes a frequency of the %2 band in whole MHz, %3, not &apos;%4&apos;</source>
        <translation>%1 需要 %2 频段内以整数 MHz 表示的频率（%3），而不是 &apos;%4&apos;</translation>
    </message>
    <message>
        <source>%1 takes seconds, more than 0 and up to %2, not &apos;%3&apos;</source>
        <translation>%1 需要大于 0 且不超过 %2 的秒数，而不是 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 takes the name of the file to write</source>
        <translation>%1 需要指定要写入的文件名</translation>
    </message>
    <message>
        <source>%1 The --json output and the exit codes never change with the language.</source>
        <comment>after what --language does</comment>
        <translation>%1--json 输出和退出代码不随语言改变。</translation>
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
        <translation>退出代码（有多个端口时，取其中最大者）：
  %1    所有端口均成功
  %2    有设备未应答
  %3    用法错误：未打开任何端口，也未发送任何内容
  %4    无法打开端口（或串口服务器），或连接中断
  %5    已写入，但回读确认时设备无应答
  %6    回读确认读到的值与写入的不同
  %7  已中断（Ctrl+C、SIGINT 或 SIGTERM）
</translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the ports were listed (none, when the machine has none)
  %2    usage error: nothing was listed
  %3    the system&apos;s list of serial ports could not be read
</source>
        <translation>退出代码：
  %1    已列出端口（本机没有端口时为空）
  %2    用法错误：未列出任何内容
  %3    无法读取系统的串口列表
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
        <translation>退出代码（有多个端口或单元时，取其中最大者）：
  %1    所有端口均成功
  %2    有设备未应答
  %3    用法错误：未打开任何端口，也未发送任何内容
  %4    无法打开端口（或串口服务器），或连接中断
  %5    已写入，但回读确认时设备无应答
  %6    回读确认读到的值与写入的不同
  %7    provision 命令：没有单元失败，但计划表尚未完成
  %8    provision 命令：作业记录无法写入条目；本次执行已停止
  %9    report 命令：作业记录已损坏，或不含预期的指纹
  %10  已中断（Ctrl+C、SIGINT 或 SIGTERM）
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
        <translation>退出代码（取本次处理的单元中最大者）：
  %1    计划表的每个单元都已完成（本次或之前已确认或未更改）
  %2    有单元的设备未应答
  %3    用法错误，或计划表、作业记录无法使用：未打开任何端口，也未发送任何内容
  %4    无法打开端口（或串口服务器），或连接中断
  %5    已写入，但回读确认时设备无应答
  %6    回读确认读到的值与写入的不同
  %7    计划表尚未完成：没有单元失败，但仍有单元尚未完成
  %8    作业记录无法写入条目（磁盘空间不足、I/O 错误、文件大小限制，或作业记录被删除或重命名）：本次执行已立即停止
  %9  已中断（Ctrl+C、SIGINT 或 SIGTERM）
</translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the report was written, and the record&apos;s chain is whole
  %2    usage error, or a record or plan that cannot be read
  %3    the report was written, but the record is damaged or does not hold the head --expect-head names
  %4  --follow was ended by Ctrl+C
</source>
        <translation>退出代码：
  %1    已写出报告，且作业记录的链完整
  %2    用法错误，或无法读取作业记录或计划表
  %3    已写出报告，但作业记录已损坏，或不含 --expect-head 指定的指纹
  %4  以 Ctrl+C 结束了 --follow
</translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the record was brought in, or the role given its rights
  %2    usage error, or a ledger, record or plan that cannot be used: nothing was changed
</source>
        <translation>退出代码：
  %1    已导入作业记录，或已授予角色权限
  %2    用法错误，或无法使用共享记录库、作业记录或计划表：未做任何更改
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
        <translation>处理多个工作站共享、位于 PostgreSQL 服务器上的共享记录库。
import RECORD 在检查作业记录的链后，将其逐行导入共享记录库，
成为它所对应的计划表（以文件名保存）：之后对该计划表执行
report --jsonl 会得到相同的各行。
grant ROLE 在尚无数据表时创建共享记录库的数据表，并只授予该角色
工作站所需的权限：读取、新增计划表和条目、认领单元，但不能更改或
删除任何条目。请以数据库所有者的身份运行。不打开任何端口。</translation>
    </message>
    <message>
        <source>a ledger&apos;s URL or connection text such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>共享记录库的 URL 或连接字符串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>import or grant.</source>
        <translation>import 或 grant。</translation>
    </message>
    <message>
        <source>The record file to import, or the role to grant.</source>
        <translation>要导入的作业记录文件，或要授予权限的角色。</translation>
    </message>
    <message>
        <source>ledger needs what to do: import RECORD or grant ROLE</source>
        <translation>ledger 需要指定要做什么：import RECORD 或 grant ROLE</translation>
    </message>
    <message>
        <source>ledger does import RECORD or grant ROLE, not &apos;%1&apos;</source>
        <translation>ledger 可做的是 import RECORD 或 grant ROLE，而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>ledger import needs the record file to bring in</source>
        <translation>ledger import 需要指定要导入的作业记录文件</translation>
    </message>
    <message>
        <source>ledger grant needs the role to give a station&apos;s rights to</source>
        <translation>ledger grant 需要指定要授予工作站权限的角色</translation>
    </message>
    <message>
        <source>ledger %1 needs --ledger, the ledger&apos;s URL or connection text, such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>ledger %1 需要 --ledger，即共享记录库的 URL 或连接字符串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>%1 goes with ledger import, not with grant</source>
        <translation>%1 用于 ledger import，而非 grant</translation>
    </message>
    <message>
        <source>no plan was found for the record %1; give --plan FILE, the plan it was written for</source>
        <translation>找不到作业记录 %1 的计划表；请用 --plan FILE 指定它所对应的计划表</translation>
    </message>
    <message numerus="yes">
        <source>the plan %1 cannot be stored; nothing was brought in. Problems found: %n</source>
        <translation>
            <numerusform>无法保存计划表 %1；未导入任何内容。发现的问题：%n</numerusform>
        </translation>
    </message>
    <message>
        <source>made the ledger&apos;s tables (schema &quot;ostrel&quot;) in %1</source>
        <translation>已在 %1 创建共享记录库的数据表（模式 &quot;ostrel&quot;）</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of %1 are in the ledger %2 as the plan &apos;%3&apos;; the record&apos;s head is %4.</source>
        <translation>
            <numerusform>%1 的 %n 行已导入共享记录库 %2，成为计划表 &apos;%3&apos;；作业记录指纹为 %4。</numerusform>
        </translation>
    </message>
    <message>
        <source>none yet</source>
        <translation>尚无</translation>
    </message>
    <message>
        <source>%1 may now work as a station on the ledger %2: it reads, adds plans and entries, and claims units; it can neither change nor remove an entry.</source>
        <translation>%1 现在可以作为共享记录库 %2 的工作站：可读取、新增计划表和条目、认领单元；不能更改或删除任何条目。</translation>
    </message>
    <message>
        <source>The ledger on a PostgreSQL server: a URL (postgresql://HOST/DATABASE) or keyword text (service=NAME); the password comes from PGPASSWORD, ~/.pgpass or the service file.</source>
        <translation>PostgreSQL 服务器上的共享记录库：URL（postgresql://HOST/DATABASE）或关键字文本（service=NAME）；密码取自 PGPASSWORD、~/.pgpass 或服务文件。</translation>
    </message>
    <message>
        <source>import: the plan the record was written for, stored with it under its file&apos;s name (default: the plan file the record names, or the plan beside the record).</source>
        <translation>import：作业记录所对应的计划表，以其文件名与作业记录一同保存（默认：作业记录中记载的计划表文件，或作业记录旁边的计划表）。</translation>
    </message>
    <message>
        <source>import: the network the plan gives its addresses on, when the ledger does not hold the plan yet.</source>
        <translation>import：计划表所用地址所属的网络，在共享记录库尚无此计划表时使用。</translation>
    </message>
</context>
<context>
    <name>OpenFileLimit</name>
    <message>
        <source>too many ports for this system&apos;s open-file limit (%1)</source>
        <translation>端口数过多，超出本系统的打开文件数上限（%1）</translation>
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
        <translation>写出一份可作为起点的计划表：供电子表格使用的 CSV 文件（UTF-8，带字节
顺序标记），第一行为标题行，每个单元一行，含单元标签、地址及此处给定的值。
使用 --check 时，会像实际执行时在打开任何端口之前那样，读取计划表及其作业
记录，并列出已完成和待处理的单元，或者列出每个问题及其所在的行和列。
不打开任何端口。</translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the plan was written, or checked and can be run
  %2    usage error, or a plan or record that cannot be used; nothing was written
</source>
        <translation>退出代码：
  %1    已写出计划表，或已检查且可以执行
  %2    用法错误，或计划表、作业记录无法使用；未写入任何内容
</translation>
    </message>
    <message>
        <source>%1 goes with --check PLAN, which reads a plan instead of writing one</source>
        <translation>%1 需与 --check PLAN 一起使用，而 --check 是读取计划表，不是写出计划表</translation>
    </message>
    <message>
        <source>plan needs --units N, how many units, and --first-address A, the first unit&apos;s address; or --check PLAN to check a plan</source>
        <translation>plan 需要 --units N（单元数量）和 --first-address A（第一个单元的地址）；或者用 --check PLAN 检查计划表</translation>
    </message>
    <message>
        <source>plan needs --first-address A, the first unit&apos;s address (decimal, or hexadecimal as $1F or 0x1F)</source>
        <translation>plan 需要 --first-address A，即第一个单元的地址（十进制，或 $1F、0x1F 形式的十六进制）</translation>
    </message>
    <message>
        <source>%1 units from address %2 with --address-step %3 reach address %4, past %5; give fewer units or a smaller step</source>
        <translation>从地址 %2 起以 --address-step %3 递增的 %1 个单元会到达地址 %4，超过 %5；请减少单元数或减小步长</translation>
    </message>
    <message>
        <source>--unit-prefix &apos;%1&apos; makes labels such as &apos;%2&apos;, which cannot be units&apos; labels: at most %3 characters, no control characters, no blanks at the start, and not beginning with = + - or @</source>
        <translation>--unit-prefix &apos;%1&apos; 会生成 &apos;%2&apos; 这类标签，不能用作单元标签：最多 %3 个字符，不含控制字符，开头不能是空白，也不能以 = + - 或 @ 开头</translation>
    </message>
    <message>
        <source>%1 goes with writing a plan, which --check does not; give one or the other</source>
        <translation>%1 用于写出计划表，而 --check 不写出计划表；请二选一</translation>
    </message>
    <message>
        <source>--check takes the plan file to check</source>
        <translation>--check 需要指定要检查的计划表文件</translation>
    </message>
    <message>
        <source>the record cannot be used: %1</source>
        <translation>作业记录无法使用：%1</translation>
    </message>
    <message numerus="yes">
        <source>the plan %1 cannot be used; nothing was opened and nothing was sent. Problems found: %n</source>
        <translation>
            <numerusform>计划表 %1 无法使用；未打开任何端口，也未发送任何内容。发现的问题：%n 个</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Give --plan-changed-ok to go on with the plan as it is now.</source>
        <translation>%1如要按当前的计划表继续，请加上 --plan-changed-ok。</translation>
    </message>
    <message>
        <source>done</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>to do</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>redo</source>
        <translation>需重做</translation>
    </message>
    <message>
        <source>port %1</source>
        <translation>端口 %1</translation>
    </message>
    <message numerus="yes">
        <source>Units: %n; done: %1, to do: %2.</source>
        <translation>
            <numerusform>单元：%n；已完成：%1，待处理：%2。</numerusform>
        </translation>
    </message>
    <message>
        <source>How many units the plan holds, 1 to 65536.</source>
        <translation>计划表中的单元数量，1 至 65536。</translation>
    </message>
    <message>
        <source>The first unit&apos;s radio address, 0 to 65535 ($1F or 0x1F in hexadecimal).</source>
        <translation>第一个单元的无线地址，0 至 65535（十六进制写作 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>How far each unit&apos;s address is from the one before, 1 to 65535 (default 1).</source>
        <translation>相邻单元地址的步长，1 至 65535（默认 1）。</translation>
    </message>
    <message>
        <source>What each unit&apos;s label starts with, before its number (default U-: U-001, U-002...).</source>
        <translation>单元标签中编号前的前缀（默认 U-：U-001、U-002……）。</translation>
    </message>
    <message>
        <source>Write the plan to FILE, a new file, instead of standard output. An existing file is never overwritten.</source>
        <translation>将计划表写入新文件 FILE，而不是标准输出。绝不覆盖已有的文件。</translation>
    </message>
    <message>
        <source>Check the plan in PLAN and its record as a run would before it opens any port, and list what is done and what is left.</source>
        <translation>如同实际执行时在打开任何端口之前所做的那样，检查 PLAN 中的计划表及其作业记录，并列出已完成和待处理的单元。</translation>
    </message>
    <message>
        <source>the record %1 is damaged (see above); give --damage-ok to go on with its entries as they stand</source>
        <translation>作业记录 %1 已损坏（见上方）；如要按现有的条目继续，请加上 --damage-ok</translation>
    </message>
    <message>
        <source>the record %1 is damaged (see above) and can no longer vouch for %2; give --damage-ok to go on with its entries as they stand</source>
        <translation>作业记录 %1 已损坏（见上方），已无法保证 %2 的内容；如要按现有的条目继续，请加上 --damage-ok</translation>
    </message>
    <message>
        <source>going on past the damage: the record can no longer vouch for %1</source>
        <translation>越过损坏处继续：作业记录已无法保证 %1 的内容</translation>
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
        <translation>未填写型号的单元所用的型号，决定其频段：433（410 至 441 MHz，默认）或 915（900 至 931 MHz）。</translation>
    </message>
    <message>
        <source>The line settings of the units whose line cell is empty, such as 38400-8N1.</source>
        <translation>未填写通信参数的单元所用的通信参数，例如 38400-8N1。</translation>
    </message>
    <message>
        <source>The radio channel, 0 to 31, of the units whose frequency and channel cells are empty.</source>
        <translation>频率和信道都未填写的单元所用的无线信道，0 至 31。</translation>
    </message>
    <message>
        <source>The radio frequency in MHz of the units whose frequency and channel cells are empty, in each unit&apos;s band.</source>
        <translation>频率和信道都未填写的单元所用的无线频率（MHz），须在各单元的频段内。</translation>
    </message>
</context>
<context>
    <name>PlanRecordOptions</name>
    <message>
        <source>--record takes the name of the record file</source>
        <translation>--record 需要指定作业记录文件名</translation>
    </message>
    <message>
        <source>The plan&apos;s record (default: beside the plan, PLAN without .csv, then .record.jsonl).</source>
        <translation>计划表的作业记录（默认：位于计划表旁边，文件名为 PLAN 去掉 .csv 再加上 .record.jsonl）。</translation>
    </message>
    <message>
        <source>Work on this unit again even where the record says it is done; give it again for more units.</source>
        <translation>即使作业记录显示该单元已完成，也重新处理；要重做多个单元请重复指定此选项。</translation>
    </message>
    <message>
        <source>Go on with a plan that changed since its record was written.</source>
        <translation>计划表在其作业记录写入后已更改时，仍继续执行。</translation>
    </message>
    <message>
        <source>Go on with a record whose chain is damaged, taking its entries as they stand; the units it can no longer vouch for are named.</source>
        <translation>作业记录的链已损坏时，仍按现有的条目继续；会列出作业记录已无法保证的单元。</translation>
    </message>
    <message>
        <source>--bind takes a unit and its port, UNIT=PORT such as R-017=ttyUSB3, not &apos;%1&apos;</source>
        <translation>--bind 需要单元及其端口 UNIT=PORT，例如 R-017=ttyUSB3，而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--bind %1=%2: no unit of the plan is labelled &quot;%1&quot;</source>
        <translation>--bind %1=%2：计划表中没有标签为 &quot;%1&quot; 的单元</translation>
    </message>
    <message>
        <source>--bind %1=%2: the plan gives %1 the port %3 (row %4); empty its port cell to bind it here</source>
        <translation>--bind %1=%2：计划表已为 %1 指定端口 %3（第 %4 行）；请清空其 port 单元格后再在此指定</translation>
    </message>
    <message>
        <source>--bind %1=%2: %1 is bound to %3 already; a unit takes one port</source>
        <translation>--bind %1=%2：%1 已指定到 %3；一个单元只能用一个端口</translation>
    </message>
    <message>
        <source>Work the unit UNIT at PORT, as if its port cell named it, without the plan being edited (its units with a port of their own are worked all at once); give it again for more units.</source>
        <translation>在 PORT 处理单元 UNIT，如同其 port 单元格写着该端口，
而无需编辑计划表（有专用端口的单元会同时处理）；
多个单元请重复此选项。</translation>
    </message>
    <message>
        <source>a ledger&apos;s URL or connection text such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>共享记录库的 URL 或连接字符串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>--ledger takes the ledger&apos;s URL or connection text, such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>--ledger 需要共享记录库的 URL 或连接字符串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>--record and --ledger both say where the plan&apos;s record is; give one of them</source>
        <translation>--record 和 --ledger 都用于指定计划表作业记录的位置；请只指定其中一个</translation>
    </message>
    <message>
        <source>Keep the plan&apos;s record in a ledger on a PostgreSQL server that several stations share, instead of the file beside the plan: a URL (postgresql://HOST/DATABASE) or keyword text (&quot;service=NAME&quot;, &quot;host=A,B target_session_attrs=read-write&quot;). The password comes from PGPASSWORD, ~/.pgpass or the service file, never from here. PLAN is then the plan&apos;s file, or the name of a plan the ledger holds.</source>
        <translation>将计划表的作业记录保存在多个工作站共享、位于 PostgreSQL 服务器上的共享记录库，而不是计划表旁边的文件：URL（postgresql://HOST/DATABASE）或关键字文本（例如 &quot;service=NAME&quot;、&quot;host=A,B target_session_attrs=read-write&quot; 等）。密码取自 PGPASSWORD、~/.pgpass 或服务文件，绝不从此处获取。此时 PLAN 是计划表文件，或共享记录库中的计划表名称。</translation>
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
        <translation>通过串行线路读取和写入 Ostrel-4.5 设备的参数，每个端口一台设备，
可同时并行处理多个端口。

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
        <translation>运行 &apos;%1 COMMAND --help&apos; 可查看某个命令的选项。

</translation>
    </message>
    <message>
        <source>--language takes a language code such as zh_TW, zh_CN or en, but nothing was given</source>
        <translation>--language 需要语言代码，例如 zh_TW、zh_CN 或 en，但未提供任何值</translation>
    </message>
    <message>
        <source>give a command: ports, read, write, plan, provision, report or ledger; see &apos;%1 --help&apos;</source>
        <translation>请指定命令：ports、read、write、plan、provision、report 或 ledger；请参阅 &apos;%1 --help&apos;</translation>
    </message>
    <message>
        <source>the command comes first (ports, read, write, plan, provision, report or ledger), then its options; see &apos;%1 --help&apos;</source>
        <translation>命令要放在最前面（ports、read、write、plan、provision、report 或 ledger），然后才是它的选项；请参阅 &apos;%1 --help&apos;</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;; the commands are ports, read, write, plan, provision, report and ledger; see &apos;%2 --help&apos;</source>
        <translation>未知命令 &apos;%1&apos;；可用的命令有 ports、read、write、plan、provision、report 和 ledger；请参阅 &apos;%2 --help&apos;</translation>
    </message>
</context>
<context>
    <name>ProvisionCommand</name>
    <message>
        <source>The plan, a CSV file.</source>
        <translation>计划表，即 CSV 文件。</translation>
    </message>
    <message>
        <source>provision needs the plan to work through, such as batch1.csv</source>
        <translation>provision 需要指定要处理的计划表，例如 batch1.csv</translation>
    </message>
    <message numerus="yes">
        <source>%n unit(s) are to be connected in turn at --port, and standard input is no terminal where Enter could say each is connected: give --auto-next to take each as soon as it answers</source>
        <translation>
            <numerusform>有 %n 个单元要在 --port 依次连接，但标准输入不是终端，无法用 Enter 告知每个单元已连接：请加上 --auto-next，使每个单元一应答就开始处理</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unit(s) to work on: %2 at their own ports, %3 at the stations.</source>
        <translation>
            <numerusform>%1：共 %n 个单元要处理，其中 %2 个在专用端口，%3 个在工作站。</numerusform>
        </translation>
    </message>
    <message>
        <source>Read the units only at these line settings, in the order given (LINE such as 19200-8N1); without it the whole scan is tried, at a station from where the last new device answered.</source>
        <translation>只按给定的顺序以这些通信参数读取单元（LINE 例如 19200-8N1）；未指定时尝试完整扫描，在工作站上则从上一台新设备应答时的通信参数开始。</translation>
    </message>
    <message>
        <source>How long to keep reading a unit back at its new line settings (default 5).</source>
        <translation>以新的通信参数持续回读确认单元的秒数（默认 5）。</translation>
    </message>
    <message>
        <source>Read the units with a port of their own and show, for each, what it holds and what the plan gives it; send nothing, record nothing.</source>
        <translation>读取有专用端口的单元，逐个显示其当前参数和计划表给出的值；不发送任何内容，也不记入作业记录。</translation>
    </message>
    <message>
        <source>At the end, one JSON object per unit of the plan, in its order, instead of a line per unit as each is done.</source>
        <translation>结束时按计划表顺序为每个单元输出一个 JSON 对象，而不是在每个单元完成时各输出一行文字。</translation>
    </message>
    <message>
        <source>Append a byte trace of every port&apos;s work to FILE, each line naming its port.</source>
        <translation>将各端口工作的字节跟踪日志追加到 FILE，每行都注明所属端口。</translation>
    </message>
    <message>
        <source>--operator takes the technician&apos;s name as it is to stand in the record: at most %1 characters, no control characters, not empty and not beginning with = + - or @</source>
        <translation>--operator 需要技术人员的姓名，即记入作业记录的写法：最多 %1 个字符，不含控制字符，不能为空，且不以 = + - 或 @ 开头</translation>
    </message>
    <message>
        <source>--ask-label is for the stations --port names; give --port too</source>
        <translation>--ask-label 用于 --port 指定的工作站；请同时指定 --port</translation>
    </message>
    <message>
        <source>--ask-label takes each unit&apos;s label at the terminal, and standard input is no terminal where a scanner or a keyboard could give it</source>
        <translation>--ask-label 在终端上获取每个单元的标签，但标准输入不是终端，无法由扫描枪或键盘输入</translation>
    </message>
    <message>
        <source>The technician working the units, as NAME is to appear in the record and the report: recorded with every entry beside the system&apos;s user.</source>
        <translation>处理这些单元的技术人员，NAME 即其在作业记录和报告中的写法：
与系统用户一起记入每一条条目。</translation>
    </message>
    <message>
        <source>No progress and no status line on standard error; the prompts at the stations and each unit&apos;s line stay.</source>
        <translation>标准错误不显示进度和状态行；工作站的提示和每个单元的结果行照常显示。</translation>
    </message>
    <message>
        <source>Ring the terminal&apos;s bell on each unit&apos;s verdict.</source>
        <translation>每个单元有结果时让终端响铃。</translation>
    </message>
    <message>
        <source>At the stations, ask for the label of each unit connected (scanned, or typed and Enter) and work the plan&apos;s row it names, instead of the next unit in the plan&apos;s order; a label not in the plan, or of a unit done already, is refused with its reason.</source>
        <translation>在工作站询问每个已连接单元的标签（扫描，或输入后按 Enter），
并处理该标签所指的计划表行，而非按计划表顺序的下一个单元；
不在计划表中或已完成单元的标签会被拒绝并说明原因。</translation>
    </message>
    <message>
        <source>%1 goes with --ledger, the ledger that several stations share</source>
        <translation>%1 需配合 --ledger（多个工作站共享的共享记录库）使用</translation>
    </message>
    <message>
        <source>--ask-label goes with the record file; with --ledger each station takes the plan&apos;s next unit and says which</source>
        <translation>--ask-label 用于作业记录文件；使用 --ledger 时，每个工作站取用计划表的下一个单元并说明是哪一个</translation>
    </message>
    <message>
        <source>made the ledger&apos;s tables (schema &quot;ostrel&quot;) in %1</source>
        <translation>已在 %1 创建共享记录库的数据表（模式 &quot;ostrel&quot;）</translation>
    </message>
    <message>
        <source>With --ledger: the network the plan gives its addresses on, kept with the plan when the ledger first stores it. Plans of one ledger on one network never give one address twice.</source>
        <translation>配合 --ledger：计划表所用地址所属的网络，在共享记录库首次保存计划表时一并保存。同一共享记录库中同一网络上的计划表绝不会重复给出同一个地址。</translation>
    </message>
    <message>
        <source>With --ledger: how long a station&apos;s claim on a unit lasts unless renewed (default 30); the station renews it while it works, and another station may take the unit once a station that stopped lets it run out.</source>
        <translation>配合 --ledger：工作站对单元的认领在未续期时可维持多久（默认 30）；工作站处理期间会持续续期，停止的工作站让认领过期后，其他工作站即可接手该单元。</translation>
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
        <translation>在各端口处理计划表中的单元。有专用端口的单元全部同时处理；其余单元
按计划表的顺序，在 --port 指定的工作站上逐个处理：程序提示要连接
哪个单元，读取它，只写入与计划表不同的项目，回读确认，记入作业
记录，再请您连接下一个。如果设备应答的值是作业记录中已设置给另一个
单元的值，则不写入该设备。每次尝试都会记入作业记录，并在下一个
单元开始之前写入磁盘；作业记录显示已完成的单元会被跳过，因此再次
执行同一个计划表即可将其完成。工作站要求连接单元时，输入 s 再按
Enter 即跳过该单元：记录为已跳过。打开任何端口之前，会先检查所有内容。
Ctrl+C 会立即停止并释放所有端口，绝不会让请求只发出一半，并将已知的
结果记入作业记录。</translation>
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
            <numerusform>单元：%n；将写入：%1，无需更改：%2，未读取：%3，已完成：%4。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProvisionProgress</name>
    <message>
        <source>%1; nothing is sent to it. Connect %2 (address %3).</source>
        <comment>after which unit the device is</comment>
        <translation>%1；不会向其发送任何内容。请连接 %2（地址 %3）。</translation>
    </message>
    <message>
        <source>the port works again.</source>
        <translation>端口已恢复正常。</translation>
    </message>
    <message>
        <source>%1 was taken at another station meanwhile: this device is %2 (address %3).</source>
        <translation>%1 在此期间已被另一个工作站取用：这个设备是 %2（地址 %3）。</translation>
    </message>
    <message>
        <source>%1 Every port is released and nothing is sent until the ledger is back; the run goes on by itself then.</source>
        <comment>after why the ledger cannot be reached</comment>
        <translation>%1所有端口均已释放，在共享记录库恢复前不会发送任何内容；恢复后本次执行会自动继续。</translation>
    </message>
    <message>
        <source>the ledger is back; the run goes on.</source>
        <translation>共享记录库已恢复；本次执行继续。</translation>
    </message>
</context>
<context>
    <name>ReportCommand</name>
    <message>
        <source>The record, a .record.jsonl file.</source>
        <translation>作业记录，即 .record.jsonl 文件。</translation>
    </message>
    <message>
        <source>--plan takes the plan file</source>
        <translation>--plan 需要指定计划表文件</translation>
    </message>
    <message>
        <source>no plan was found for the record %1, so units it does not name are not counted; give --plan FILE to count them</source>
        <translation>找不到作业记录 %1 的计划表，因此未统计其中未提及的单元；请用 --plan FILE 指定计划表以统计这些单元</translation>
    </message>
    <message>
        <source>CSV for a spreadsheet on standard output (UTF-8 with a byte-order mark, a header row, one row per unit); the summary goes to standard error.</source>
        <translation>在标准输出生成电子表格用的 CSV（UTF-8，带字节顺序标记、一个标题行、每个单元一行）；摘要输出到标准错误。</translation>
    </message>
    <message>
        <source>One JSON object on one line on standard output.</source>
        <translation>在标准输出以单行输出一个 JSON 对象。</translation>
    </message>
    <message>
        <source>--expect-head takes the head a report printed, COUNT:HASH (a number of entries, a colon and 64 hexadecimal digits), not &apos;%1&apos;</source>
        <translation>--expect-head 需要报告打印的指纹 COUNT:HASH（条目数、冒号和 64 位十六进制数字），而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>record head: %1</source>
        <translation>作业记录指纹：%1</translation>
    </message>
    <message>
        <source>the record holds the head %1: nothing was cut from it or changed up to it</source>
        <translation>作业记录含有指纹 %1：其末尾未被截断，此前的内容也未被更改</translation>
    </message>
    <message>
        <source>the record %1 is of the format before chained entries and has no head to check</source>
        <translation>作业记录 %1 是链式条目之前的格式，没有可检查的指纹</translation>
    </message>
    <message>
        <source>Check that the record still holds the head a kept report printed (COUNT:HASH): nothing cut from its end, nothing changed up to it.</source>
        <translation>检查作业记录是否仍含有所保存报告打印的指纹（COUNT:HASH）：末尾未被截断，此前的内容也未被更改。</translation>
    </message>
    <message>
        <source>--separator goes with --csv</source>
        <translation>--separator 需与 --csv 一起使用</translation>
    </message>
    <message>
        <source>--separator takes a comma (,) or a semicolon (;), not &apos;%1&apos;</source>
        <translation>--separator 需要逗号（,）或分号（;），而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--html takes the name of the page to write</source>
        <translation>--html 需要要写入的页面文件名</translation>
    </message>
    <message>
        <source>Record head: %1</source>
        <translation>作业记录指纹：%1</translation>
    </message>
    <message>
        <source>the report&apos;s page is in %1</source>
        <translation>报告页面已写入 %1</translation>
    </message>
    <message>
        <source>With --csv, the character between cells: a comma (the default) or a semicolon (;), which spreadsheets in locales that write a decimal comma expect.</source>
        <translation>与 --csv 一起使用：单元格之间的分隔符，逗号（默认）
或分号（;），以逗号作小数点的地区的电子表格需要分号。</translation>
    </message>
    <message>
        <source>Write the report to FILE as one page to print (A4), which holds all it shows: the batch, technicians, hosts, tool version, time span, totals, one row per unit with failures first and their reasons, and the record&apos;s head. An existing FILE is replaced. Standard output then has only the summary, unless --csv or --json asks for more.</source>
        <translation>将报告写入 FILE，成为一张可打印的页面（A4），包含所需的一切：
批次、技术人员、主机、工具版本、时间范围、总计、每个单元一行
（失败的在前并附原因），以及作业记录指纹。已有的 FILE 会被替换。
此时标准输出只有摘要，除非 --csv 或 --json 要求更多。</translation>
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
        <translation>报告计划表的作业记录：每个单元一行，列出最后的结果、时间、端口和参数值，
并统计已确认、未更改、失败和尚未执行的单元数。作业记录中未提及的单元按
计划表统计：--plan 指定的计划表、作业记录中记载的计划表文件，或作业记录
旁边的计划表。读取时会验证作业记录的链：指出损坏之处，并在每种输出中
打印作业记录的指纹（条目数和最后一条的 SHA-256），供保存并于日后用
--expect-head 检查。使用 --ledger 时，作业记录即多个工作站共享之共享
记录库中该计划表的作业记录，并会列出每个单元的工作站和主机。
不打开任何端口。</translation>
    </message>
    <message>
        <source>--ledger takes the ledger&apos;s URL or connection text, such as postgresql://ledger.example/fleet or service=fleet</source>
        <translation>--ledger 需要共享记录库的 URL 或连接字符串，例如 postgresql://ledger.example/fleet 或 service=fleet</translation>
    </message>
    <message>
        <source>with --ledger the record is the plan&apos;s in the ledger; give --plan NAME or --plan FILE, not the record file %1</source>
        <translation>使用 --ledger 时，作业记录是共享记录库中该计划表的作业记录；请指定 --plan NAME 或 --plan FILE，而不是作业记录文件 %1</translation>
    </message>
    <message>
        <source>report needs the record to report on, such as batch1.record.jsonl, or --ledger URL --plan NAME</source>
        <translation>report 需要指定要报告的作业记录，例如 batch1.record.jsonl，或 --ledger URL --plan NAME</translation>
    </message>
    <message>
        <source>%1 goes with --ledger; a record file is already the lines it would give</source>
        <translation>%1 需配合 --ledger 使用；作业记录文件本身就是它会给出的各行</translation>
    </message>
    <message>
        <source>--csv, --json and --jsonl each choose the form; give one of them</source>
        <translation>--csv、--json 和 --jsonl 都用于选择输出格式；请只指定其中一个</translation>
    </message>
    <message>
        <source>--follow prints entries as they come, for a person or with --jsonl; --csv, --json and --html are reports of the whole</source>
        <translation>--follow 会在条目出现时逐一打印，供人阅读或配合 --jsonl；--csv、--json 和 --html 是整体的报告</translation>
    </message>
    <message>
        <source>report --ledger needs --plan, the plan&apos;s name in the ledger or its file</source>
        <translation>report --ledger 需要 --plan，即共享记录库中的计划表名称或其文件</translation>
    </message>
    <message>
        <source>about to write</source>
        <translation>即将写入</translation>
    </message>
    <message>
        <source>%1  %2  %3 (%4): %5</source>
        <translation>%1  %2  %3 (%4)：%5</translation>
    </message>
    <message>
        <source>%1 Waiting for it to come back.</source>
        <translation>%1正在等待其恢复。</translation>
    </message>
    <message>
        <source>the ledger is back.</source>
        <translation>共享记录库已恢复。</translation>
    </message>
    <message>
        <source>The plan the record was written for, to count the units not yet tried (default: the plan file the record names, or the plan beside the record). With --ledger the plan&apos;s file, or its name in the ledger.</source>
        <translation>作业记录所对应的计划表，用于统计尚未尝试的单元（默认：作业记录中记载的计划表文件，或作业记录旁边的计划表）。使用 --ledger 时，为计划表文件或其在共享记录库中的名称。</translation>
    </message>
    <message>
        <source>Report on the plan --plan names in this ledger on a PostgreSQL server instead of a record file: a URL (postgresql://HOST/DATABASE) or keyword text (service=NAME); the password comes from PGPASSWORD, ~/.pgpass or the service file.</source>
        <translation>报告此 PostgreSQL 服务器上共享记录库中 --plan 所指定的计划表，而不是作业记录文件：URL（postgresql://HOST/DATABASE）或关键字文本（service=NAME）；密码取自 PGPASSWORD、~/.pgpass 或服务文件。</translation>
    </message>
    <message>
        <source>With --ledger: the plan&apos;s record as a record file holds it, line for line, on standard output; any machine reads it without a server.</source>
        <translation>配合 --ledger：将计划表的作业记录以作业记录文件的形式逐行输出到标准输出；任何机器无需服务器即可读取。</translation>
    </message>
    <message>
        <source>With --ledger: print the plan&apos;s entries, then each new one as the stations append it, until Ctrl+C; with --jsonl as record lines.</source>
        <translation>配合 --ledger：打印计划表的条目，之后在各工作站追加新条目时逐一打印，直到按下 Ctrl+C；配合 --jsonl 时以作业记录的行输出。</translation>
    </message>
</context>
<context>
    <name>RequestParser</name>
    <message>
        <source>a port name such as ttyUSB0 or a path such as /dev/ttyUSB0</source>
        <translation>端口名（例如 ttyUSB0）或路径（例如 /dev/ttyUSB0）</translation>
    </message>
    <message>
        <source>Lists the machine&apos;s serial ports with what the system knows of each:
description, manufacturer, serial number, USB vendor:product. Opens no port.</source>
        <translation>列出本机的串口，以及系统已知的各端口信息：
描述、制造商、序列号、USB 厂商 ID:产品 ID。不打开任何端口。</translation>
    </message>
    <message>
        <source>Reads each device&apos;s line settings, radio address and channel. Without --line it
tries 9600 8E1, 9600 8N1, 19200 8E1, 19200 8N1, 38400 8E1 and 38400 8N1 in turn
(up to about 9 s), or from the --line-hint one on, the others after it in
that order; with --line only those given, in that order (about 1.35 s each,
the last listening 1 s more for a late reply).</source>
        <translation>读取每台设备的通信参数、无线地址和信道。未指定 --line 时，依次尝试
9600 8E1、9600 8N1、19200 8E1、19200 8N1、38400 8E1 和 38400 8N1
（最多约 9 秒），或从 --line-hint 指定的参数开始，再按此顺序尝试其余参数；
指定 --line 时只按给定顺序尝试给定的参数（每项约 1.35 秒，最后一项
多等 1 秒以接收迟到的应答）。</translation>
    </message>
    <message>
        <source>Changes only what a --set option names and keeps the rest as the device holds
it: the device is read first (at the --line settings when given), unless one
--line and every value are given. A device that already holds the settings is
sent nothing. The device sends no acknowledgement, so after writing it is read
back at its new line settings until it answers or the verify timeout runs out.</source>
        <translation>只更改 --set 选项指定的项目，其余保持设备当前的参数：除非已指定单个
--line 及所有参数值，否则会先读取设备（指定了 --line 时按其通信参数读取）。
设备已是这些参数时，不发送任何内容。设备不会发送确认应答，因此写入后会
以新的通信参数回读确认，直到设备应答或确认超时为止。</translation>
    </message>
    <message>
        <source>433 or 915</source>
        <translation>型号 433 或 915</translation>
    </message>
    <message>
        <source>the name of the file to write</source>
        <translation>一个要写入的文件名</translation>
    </message>
    <message>
        <source>a channel from 0 to %1</source>
        <translation>信道 0 至 %1</translation>
    </message>
    <message>
        <source>a frequency in whole MHz, %1 for --model 433 or %2 for --model 915</source>
        <translation>以整数 MHz 表示的频率，--model 433 为 %1，--model 915 为 %2</translation>
    </message>
    <message>
        <source>a whole number from 0 to %1</source>
        <translation>整数 0 至 %1</translation>
    </message>
    <message>
        <source>seconds, more than 0 and up to %1</source>
        <translation>大于 0 且不超过 %1 的秒数</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has an IPv6 address without its closing bracket: write it as %2</source>
        <translation>--port &quot;%1&quot; 的 IPv6 地址缺少右方括号：请写成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has no port number: write it as %2</source>
        <translation>--port &quot;%1&quot; 缺少端口号：请写成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has no IPv6 address in its brackets: write it as %2</source>
        <translation>--port &quot;%1&quot; 的方括号内没有 IPv6 地址：请写成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has an IPv6 address outside brackets: write it as %2</source>
        <translation>--port &quot;%1&quot; 的 IPv6 地址未加方括号：请写成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; names no host: write it as %2</source>
        <translation>--port &quot;%1&quot; 未指定主机：请写成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has a host name that cannot be one: write it as %2</source>
        <translation>--port &quot;%1&quot; 的主机名无效：请写成 %2</translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has no port number from 1 to 65535 after the host: write it as %2</source>
        <translation>--port &quot;%1&quot; 的主机后面没有 1 至 65535 的端口号：请写成 %2</translation>
    </message>
    <message>
        <source>--port takes %1, not an empty text</source>
        <translation>--port 需要%1，不能为空</translation>
    </message>
    <message>
        <source>--port %1 is given twice; each port takes one device</source>
        <translation>--port %1 指定了两次；每个端口只接一台设备</translation>
    </message>
    <message>
        <source>--port %1 and --port %2 are the same port; each port takes one device</source>
        <translation>--port %1 和 --port %2 是同一个端口；每个端口只接一台设备</translation>
    </message>
    <message>
        <source>--line-hint orders the whole scan, which --line replaces; give one of them</source>
        <translation>--line-hint 决定整个扫描的顺序，而 --line 会取代扫描；请只指定其中一个</translation>
    </message>
    <message>
        <source>write needs at least one of --set-line, --set-address, --set-channel or --set-frequency</source>
        <translation>write 至少需要 --set-line、--set-address、--set-channel 或 --set-frequency 中的一个</translation>
    </message>
    <message>
        <source>--address-step steps on from --set-address; give --set-address too</source>
        <translation>--address-step 从 --set-address 开始递增；请同时指定 --set-address</translation>
    </message>
    <message>
        <source>--address-step %1 takes port %2 (%3) to address %4, past %5; give a smaller step or fewer ports</source>
        <translation>--address-step %1 使第 %2 个端口（%3）的地址达到 %4，超过 %5；请减小步长或减少端口数</translation>
    </message>
    <message>
        <source>--verify-timeout sets how long to read back, which --no-verify skips; give one of them</source>
        <translation>--verify-timeout 设置回读确认的时长，而 --no-verify 会跳过回读确认；请只指定其中一个</translation>
    </message>
    <message>
        <source>One JSON object per port per line on standard output instead of the human line.</source>
        <translation>在标准输出为每个端口输出一行 JSON 对象，而不是供人阅读的文字。</translation>
    </message>
    <message>
        <source>The port of a device: a bare name (ttyUSB0) is the device of that name in /dev, a path is used as given; rfc2217://HOST:PORT is a device server&apos;s line whose settings are set from here, tcp://HOST:PORT one whose settings are fixed at the server (an IPv6 host in brackets). Give it again for more devices; they run in parallel, one device per port.</source>
        <translation>设备所在的端口：单纯的名称（ttyUSB0）表示 /dev 下的同名设备，路径则按原样使用；rfc2217://HOST:PORT 是由这里设置通信参数的串口服务器线路，tcp://HOST:PORT 则是通信参数固定在服务器上的线路（IPv6 主机需加方括号）。可重复指定此选项以使用更多设备；各设备并行处理，每个端口一台设备。</translation>
    </message>
    <message>
        <source>Try only these line settings, in the order given (LINE: speed-format, such as 19200-8N1; speeds 9600, 19200, 38400; formats 8E1, 8N1).</source>
        <translation>只按给定的顺序尝试这些通信参数（LINE：波特率-数据格式，例如 19200-8N1；波特率 9600、19200、38400；数据格式 8E1、8N1）。</translation>
    </message>
    <message>
        <source>Try these line settings first, then the other five in the usual order (LINE as for --line).</source>
        <translation>先尝试此通信参数，再按通常顺序尝试其余五种（LINE 同 --line）。</translation>
    </message>
    <message>
        <source>The device&apos;s band, for the frequencies: 433 (410 to 441 MHz, the default) or 915 (900 to 931 MHz).</source>
        <translation>设备的频段，用于换算频率：433（410 至 441 MHz，默认）或 915（900 至 931 MHz）。</translation>
    </message>
    <message>
        <source>Append a byte trace of every port opened, line setting applied, frame sent and byte received to FILE, each line naming its port.</source>
        <translation>将每次打开端口、应用通信参数、发送帧和接收字节的字节跟踪日志追加到 FILE，每行都注明所属端口。</translation>
    </message>
    <message>
        <source>No progress on standard error (it is shown only on a terminal).</source>
        <translation>不在标准错误输出进度（进度仅在终端上显示）。</translation>
    </message>
    <message>
        <source>New line settings, such as 38400-8N1.</source>
        <translation>新的通信参数，例如 38400-8N1。</translation>
    </message>
    <message>
        <source>New radio address, 0 to 65535 ($1F or 0x1F in hexadecimal).</source>
        <translation>新的无线地址，0 至 65535（十六进制写作 $1F 或 0x1F）。</translation>
    </message>
    <message>
        <source>New radio channel, 0 to 31.</source>
        <translation>新的无线信道，0 至 31。</translation>
    </message>
    <message>
        <source>New radio frequency in MHz, in the band of --model.</source>
        <translation>新的无线频率（MHz），须在 --model 的频段内。</translation>
    </message>
    <message>
        <source>The n-th --port (from 0) gets the --set-address value plus n x K.</source>
        <translation>第 n 个 --port（从 0 开始计）的地址为 --set-address 的值加上 n x K。</translation>
    </message>
    <message>
        <source>Let several ports get the same --set-address (without --address-step, or with a step of 0), which is refused otherwise: the radios of one network need addresses of their own.</source>
        <translation>允许多个端口使用相同的 --set-address（未指定 --address-step，或步长为 0），否则会被拒绝：同一网络中的无线设备各需独立的地址。</translation>
    </message>
    <message>
        <source>Do not read the device back after writing. The device sends no acknowledgement, so the read-back is the only proof a setting stuck.</source>
        <translation>写入后不回读确认。设备不会发送确认应答，因此回读确认是参数确实生效的唯一证明。</translation>
    </message>
    <message>
        <source>How long to keep reading back at the new line settings (default 5).</source>
        <translation>以新的通信参数持续回读确认的秒数（默认 5）。</translation>
    </message>
    <message>
        <source>Write even when the device already holds the settings.</source>
        <translation>即使设备已是这些参数，仍然写入。</translation>
    </message>
    <message>
        <source>Read the device and show the request that would be sent; send nothing.</source>
        <translation>读取设备并显示将要发送的请求；不发送任何内容。</translation>
    </message>
    <message>
        <source>--port %1 is a raw TCP port, whose line settings are fixed at the device server and unknown here: give --set-line with the settings the device is to use (normally the server&apos;s)</source>
        <translation>--port %1 是原始 TCP 端口，其通信参数固定在串口服务器上，此处无法得知：请用 --set-line 指定设备要使用的通信参数（通常与服务器相同）</translation>
    </message>
    <message>
        <source>--address-step 0 gives each of the %1 ports the address %2, but the radios of one network need addresses of their own; give --address-step 1 (or more) for one address per port, or --allow-same-address</source>
        <translation>--address-step 0 会让 %1 个端口都使用地址 %2，但同一网络中的无线设备各需独立的地址；请指定 --address-step 1（或更大）使每个端口各有一个地址，或指定 --allow-same-address</translation>
    </message>
    <message>
        <source>--set-address %1 without --address-step gives each of the %2 ports the address %3, but the radios of one network need addresses of their own; give --address-step 1 (or more) for one address per port, or --allow-same-address</source>
        <translation>未指定 --address-step 的 --set-address %1 会让 %2 个端口都使用地址 %3，但同一网络中的无线设备各需独立的地址；请指定 --address-step 1（或更大）使每个端口各有一个地址，或指定 --allow-same-address</translation>
    </message>
    <message>
        <source>The port of a device: a name as the system lists it, such as COM3 (ports 10 and above too); rfc2217://HOST:PORT is a device server&apos;s line whose settings are set from here, tcp://HOST:PORT one whose settings are fixed at the server (an IPv6 host in brackets). Give it again for more devices; they run in parallel, one device per port.</source>
        <translation>设备所在的端口：系统列出的名称，例如 COM3（10 以上的端口也可以）；rfc2217://HOST:PORT 是由这里设置通信参数的串口服务器线路，tcp://HOST:PORT 则是通信参数固定在服务器上的线路（IPv6 主机需加方括号）。可重复指定此选项以使用更多设备；各设备并行处理，每个端口一台设备。</translation>
    </message>
    <message>
        <source>a port name such as COM3</source>
        <translation>端口名（例如 COM3）</translation>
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
            <numerusform>计划表中有 %n 个单元没有专用端口（第一个是第 %2 行的 %1）：请用 --port PORT 指定依次连接这些单元的工作站</numerusform>
        </translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; is no port: %2</source>
        <translation>--port &quot;%1&quot; 不是有效的端口：%2</translation>
    </message>
    <message>
        <source>--port %1 and --port %2 are the same port; each station takes one unit at a time</source>
        <translation>--port %1 和 --port %2 是同一个端口；每个工作站一次只接一个单元</translation>
    </message>
    <message>
        <source>--port %1 is the port of %2 (row %3) in the plan; a port takes one unit at a time</source>
        <translation>--port %1 是计划表中 %2（第 %3 行）的端口；一个端口一次只接一个单元</translation>
    </message>
    <message>
        <source>--port %1 is a raw TCP port, whose line settings are fixed at the device server and unknown here, and %2 (row %3) is given no line settings: give the units a line, or --set-line with the server&apos;s</source>
        <translation>--port %1 是原始 TCP 端口，其通信参数固定在串口服务器上，此处无法得知，而 %2（第 %3 行）未给出通信参数：请在计划表中为这些单元填写通信参数，或用 --set-line 指定服务器的通信参数</translation>
    </message>
    <message>
        <source>--auto-next is for the stations --port names; give --port too</source>
        <translation>--auto-next 用于 --port 指定的工作站；请同时指定 --port</translation>
    </message>
    <message>
        <source>A station: the port where the units without a port of their own are connected one after another, in the plan&apos;s order (a port as for read). Give it again for more stations.</source>
        <translation>工作站：没有专用端口的单元按计划表顺序逐个连接的端口（写法与 read 命令相同）。可重复指定，以使用更多工作站。</translation>
    </message>
    <message>
        <source>At the stations, take the next unit as soon as a device answers that is not the one worked on last, instead of waiting for Enter; needed without a terminal.</source>
        <translation>在工作站上，一有设备应答且不是刚处理过的那一台，就接着处理下一个单元，而不是等待操作员按 Enter；没有终端时必须使用。</translation>
    </message>
    <message>
        <source>--port takes a port such as %1 or rfc2217://HOST:PORT, not an empty text</source>
        <translation>--port 需要端口，例如 %1 或 rfc2217://HOST:PORT，不能为空</translation>
    </message>
</context>
<context>
    <name>StationPrompt</name>
    <message>
        <source>connect %1 (address %2); it is worked on as soon as it answers.</source>
        <translation>请连接 %1（地址 %2）；它一应答就会开始处理。</translation>
    </message>
    <message>
        <source>standard input is closed, so nobody can confirm that %1 is connected; the run stops.</source>
        <translation>标准输入已关闭，无法确认 %1 已连接；本次执行停止。</translation>
    </message>
    <message>
        <source>scan the label of the unit connected here (or type it), then Enter:</source>
        <translation>请扫描此处所连接单元的标签（或输入），然后按 Enter：</translation>
    </message>
    <message>
        <source>no unit of the plan is labelled &quot;%1&quot;; scan the label of a unit of the plan.</source>
        <translation>计划表中没有标签为 &quot;%1&quot; 的单元；请扫描计划表中单元的标签。</translation>
    </message>
    <message>
        <source>%1 is done already (%2, %3): take it away and scan the next unit&apos;s label.</source>
        <translation>%1 已完成（%2，%3）：请取下它，再扫描下一个单元的标签。</translation>
    </message>
    <message>
        <source>%1 is done already: take it away and scan the next unit&apos;s label.</source>
        <translation>%1 已完成：请取下它，再扫描下一个单元的标签。</translation>
    </message>
    <message>
        <source>%1 has a port of its own in the plan (%2) and is worked there; scan the label of a unit for this station.</source>
        <translation>%1 在计划表中有专用端口（%2），会在那里处理；请扫描要在此工作站处理的单元标签。</translation>
    </message>
    <message>
        <source>%1 is being worked at %2 now; scan another label.</source>
        <translation>%1 正在 %2 处理中；请扫描其他标签。</translation>
    </message>
    <message>
        <source>%1 is not among the units this run works on; scan another label.</source>
        <translation>%1 不在本次执行要处理的单元之中；请扫描其他标签。</translation>
    </message>
    <message>
        <source>standard input is closed, so nobody can give the next unit&apos;s label; the run stops.</source>
        <translation>标准输入已关闭，无人能提供下一个单元的标签；本次执行停止。</translation>
    </message>
    <message>
        <source>Its write at %1 on %2 was not read back: connect that device; it is read first.</source>
        <translation>它于 %2 在 %1 的写入未经回读确认：请连接那个设备；会先读取它。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a prompt, then why its unit&apos;s device is the one to connect</comment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>connect %1 (address %2), then press Enter (s and Enter: skip it).</source>
        <translation>请连接 %1（地址 %2），然后按 Enter（输入 s 再按 Enter：跳过它）。</translation>
    </message>
    <message>
        <source>%1 is being worked at %2 now and cannot be skipped.</source>
        <translation>%1 正在 %2 处理中，无法跳过。</translation>
    </message>
    <message>
        <source>%1 is done already and is not skipped.</source>
        <translation>%1 已完成，不予跳过。</translation>
    </message>
    <message>
        <source>%1 is skipped already.</source>
        <translation>%1 已跳过。</translation>
    </message>
    <message>
        <source>%1 cannot be skipped now.</source>
        <translation>%1 目前无法跳过。</translation>
    </message>
    <message>
        <source>%1 skipped: recorded as set aside.</source>
        <translation>已跳过 %1：已记录为搁置。</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>reading</source>
        <translation>正在读取</translation>
    </message>
    <message>
        <source>%1 again, nothing sent</source>
        <translation>又是 %1，未发送任何内容</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 分钟</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 小时 %2 分钟</translation>
    </message>
    <message>
        <source>%1: %2 %3</source>
        <translation>%1：%2 %3</translation>
    </message>
    <message>
        <source>%1: scan the next label</source>
        <translation>%1：请扫描下一个标签</translation>
    </message>
    <message>
        <source>%1: %2; scan the next label</source>
        <translation>%1：%2；请扫描下一个标签</translation>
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
        <translation>%1 在专用端口：%2</translation>
    </message>
    <message numerus="yes">
        <source>%n unit(s) at their own ports at work</source>
        <translation>
            <numerusform>%n 个单元在专用端口处理中</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 done, %2 left</source>
        <translation>已完成 %1，剩余 %2</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>约剩 %1</translation>
    </message>
    <message>
        <source>%1: nothing left</source>
        <translation>%1：已无待处理</translation>
    </message>
    <message>
        <source>%1: %2; nothing left</source>
        <translation>%1：%2；已无待处理</translation>
    </message>
</context>
</TS>
