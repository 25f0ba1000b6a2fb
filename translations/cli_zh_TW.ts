<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CliMessages</name>
    <message>
        <source>%1, address %2, channel %3 (%4 MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, address %2, channel %3 (outside the %4 band)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1, channel %2 (%3 MHz), at the line settings fixed at the device server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1, channel %2 (outside the %3 band), at the line settings fixed at the device server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped before the device answered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Nothing was written.</source>
        <comment>after why nothing was read</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped before the port was opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system did not send the whole request; the device may have taken part of it: read the device to see what it holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 The request may not have gone out whole: read the device to see what it holds.</source>
        <comment>after why the port went away</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped before the request went out. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Nothing was written.</source>
        <comment>after why the line could not be set</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrote %1, verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrote %1, but the device holds %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrote %1, but nothing answered within %2: the device may not have taken it; read the device to see what it holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrote %1, but nothing answered at %2 within %3: the device may not have taken it; read the device to see what it holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrote %1, but before it was read back: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrote %1, stopped before it was read back: read the device to see what it holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>already holds %1; nothing was sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>would write %1 at %2 with the request %3; nothing was sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrote %1, not read back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; the device server&apos;s own line settings must now be %2, or the device will not be found through it again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the line settings of &quot;%1&quot; are fixed at the device server and unknown here: give --set-line with the settings the device is to use (normally the server&apos;s). Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trying %1 (%2/%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reading back at %1 (try %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>writing %1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--trace: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the trace %1 is incomplete: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not what the device can hold. Nothing was written.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the ports were listed (none, when the machine has none)
  %2    usage error: nothing was listed
  %3    the system&apos;s list of serial ports could not be read
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FleetCommandLine</name>
    <message>
        <source>Usage:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is given more than once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no option %2; see &apos;%3 %1 --help&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes a value, not the option &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; see &apos;%2 %3 --help&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speak this language (zh_TW, zh_CN or en) instead of the one the system is set to; OSTREL_LANGUAGE does the same.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenFileLimit</name>
    <message>
        <source>too many ports for this system&apos;s open-file limit (%1)</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the plan was written, or checked and can be run
  %2    usage error, or a plan or record that cannot be used; nothing was written
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 goes with --check PLAN, which reads a plan instead of writing one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plan needs --units N, how many units, and --first-address A, the first unit&apos;s address; or --check PLAN to check a plan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--units takes a whole number from 1 to %1, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plan needs --first-address A, the first unit&apos;s address (decimal, or hexadecimal as $1F or 0x1F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--first-address takes an address from 0 to %1 (decimal, or hexadecimal as $1F or 0x1F), not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--address-step takes a whole number from 1 to %1, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 units from address %2 with --address-step %3 reach address %4, past %5; give fewer units or a smaller step</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--unit-prefix &apos;%1&apos; makes labels such as &apos;%2&apos;, which cannot be units&apos; labels: at most %3 characters, no control characters, no blanks at the start, and not beginning with = + - or @</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--output takes the name of the file to write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 goes with writing a plan, which --check does not; give one or the other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--check takes the plan file to check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--record takes the name of the record file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the record cannot be used: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>the plan %1 cannot be used; nothing was opened and nothing was sent. Problems found: %n</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Give --plan-changed-ok to go on with the plan as it is now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Units: %n; done: %1, to do: %2.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>How many units the plan holds, 1 to 65536.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first unit&apos;s radio address, 0 to 65535 ($1F or 0x1F in hexadecimal).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How far each unit&apos;s address is from the one before, 1 to 65535 (default 1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What each unit&apos;s label starts with, before its number (default U-: U-001, U-002...).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the plan to FILE, a new file, instead of standard output. An existing file is never overwritten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check the plan in PLAN and its record as a run would before it opens any port, and list what is done and what is left.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The plan&apos;s record (default: beside the plan, PLAN without .csv, then .record.jsonl).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work on this unit again even where the record says it is done; give it again for more units.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go on with a plan that changed since its record was written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlanDefaultOptions</name>
    <message>
        <source>--model takes 433 or 915, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set-line takes a line setting SPEED-FORMAT such as 19200-8N1 (speed %1; format %2), not &apos;%3&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set-channel and --set-frequency both choose the channel; give one of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set-channel takes a channel from 0 to %1, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set-frequency takes a frequency of the %1 band in whole MHz, %2, not &apos;%3&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model of the units whose model cell is empty, for their band: 433 (410 to 441 MHz, the default) or 915 (900 to 931 MHz).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The line settings of the units whose line cell is empty, such as 38400-8N1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The radio channel, 0 to 31, of the units whose frequency and channel cells are empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The radio frequency in MHz of the units whose frequency and channel cells are empty, in each unit&apos;s band.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportCommand</name>
    <message>
        <source>Reports on a plan&apos;s record: one line per unit with its last outcome, time, port
and values, and how many units are verified, unchanged, failed and not yet done.
Units the record does not name are counted from the plan: the one --plan names,
or the plan file the record names, or the plan beside the record. Opens no port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit codes:
  %1    the report was written
  %2    usage error, or a record or plan that cannot be read
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record, a .record.jsonl file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>report needs the record to report on, such as batch1.record.jsonl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--csv and --json both choose the form; give one of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--plan takes the plan file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no plan was found for the record %1, so units it does not name are not counted; give --plan FILE to count them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The plan the record was written for, to count the units not yet tried (default: the plan file the record names, or the plan beside the record).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV for a spreadsheet on standard output (UTF-8 with a byte-order mark, a header row, one row per unit); the summary goes to standard error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One JSON object on one line on standard output.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RequestParser</name>
    <message>
        <source>Speak this language (zh_TW, zh_CN or en) instead of the one the system is set to; OSTREL_LANGUAGE does the same. The --json output and the exit codes never change with the language.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a port name such as ttyUSB0 or a path such as /dev/ttyUSB0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists the machine&apos;s serial ports with what the system knows of each:
description, manufacturer, serial number, USB vendor:product. Opens no port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads each device&apos;s line settings, radio address and channel. Without --line it
tries 9600 8E1, 9600 8N1, 19200 8E1, 19200 8N1, 38400 8E1 and 38400 8N1 in turn
(up to about 9 s), or from the --line-hint one on, the others after it in
that order; with --line only those given, in that order (about 1.35 s each,
the last listening 1 s more for a late reply).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes only what a --set option names and keeps the rest as the device holds
it: the device is read first (at the --line settings when given), unless one
--line and every value are given. A device that already holds the settings is
sent nothing. The device sends no acknowledgement, so after writing it is read
back at its new line settings until it answers or the verify timeout runs out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a line setting SPEED-FORMAT such as 19200-8N1 (speed %1; format %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last of a list of choices</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>433 or 915</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name of the file to write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an address from 0 to %1 (decimal, or hexadecimal as $1F or 0x1F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a channel from 0 to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a frequency in whole MHz, %1 for --model 433 or %2 for --model 915</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a whole number from 0 to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seconds, more than 0 and up to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has an IPv6 address without its closing bracket: write it as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has no port number: write it as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has no IPv6 address in its brackets: write it as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has an IPv6 address outside brackets: write it as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; names no host: write it as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has a host name that cannot be one: write it as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port &quot;%1&quot; has no port number from 1 to 65535 after the host: write it as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no option %2; see &apos;%3 --help&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; see &apos;%2 --help&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes no value, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes %2, but nothing was given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes %2, not the option &apos;%3&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 is given more than once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes %2, not &apos;%3&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs --port PORT: a name such as ttyUSB0 or a path such as /dev/ttyUSB0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port takes %1, not an empty text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port %1 is given twice; each port takes one device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port %1 and --port %2 are the same port; each port takes one device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--line %1 is given twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--model takes 433 or 915, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--trace takes the name of the file to write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--line-hint orders the whole scan, which --line replaces; give one of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set-address takes %1, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set-channel and --set-frequency both choose the channel; give one of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set-channel takes a channel from 0 to %1, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set-frequency takes a frequency of the %1 band in whole MHz, %2, not &apos;%3&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write needs at least one of --set-line, --set-address, --set-channel or --set-frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--address-step takes a whole number from 0 to %1, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--address-step steps on from --set-address; give --set-address too</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--address-step %1 takes port %2 (%3) to address %4, past %5; give a smaller step or fewer ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 gives each of the %2 ports the address %3, but the radios of one network need addresses of their own; give --address-step 1 (or more) for one address per port, or --allow-same-address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--verify-timeout sets how long to read back, which --no-verify skips; give one of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--verify-timeout takes seconds, more than 0 and up to %1, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One JSON object per port per line on standard output instead of the human line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The port of a device: a bare name (ttyUSB0) is the device of that name in /dev, a path is used as given; rfc2217://HOST:PORT is a device server&apos;s line whose settings are set from here, tcp://HOST:PORT one whose settings are fixed at the server (an IPv6 host in brackets). Give it again for more devices; they run in parallel, one device per port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try only these line settings, in the order given (LINE: speed-format, such as 19200-8N1; speeds 9600, 19200, 38400; formats 8E1, 8N1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try these line settings first, then the other five in the usual order (LINE as for --line).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device&apos;s band, for the frequencies: 433 (410 to 441 MHz, the default) or 915 (900 to 931 MHz).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append a byte trace of every port opened, line setting applied, frame sent and byte received to FILE, each line naming its port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No progress on standard error (it is shown only on a terminal).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New line settings, such as 38400-8N1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New radio address, 0 to 65535 ($1F or 0x1F in hexadecimal).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New radio channel, 0 to 31.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New radio frequency in MHz, in the band of --model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The n-th --port (from 0) gets the --set-address value plus n x K.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let several ports get the same --set-address (without --address-step, or with a step of 0), which is refused otherwise: the radios of one network need addresses of their own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not read the device back after writing. The device sends no acknowledgement, so the read-back is the only proof a setting stuck.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How long to keep reading back at the new line settings (default 5).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write even when the device already holds the settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the device and show the request that would be sent; send nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1 COMMAND [options]

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads and writes the settings of Ostrel-4.5 devices over serial lines, one
device per port, several ports in parallel.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  %1 [COMMAND] --help | --version

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run &apos;%1 COMMAND --help&apos; for the options of a command.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--language takes a language code such as zh_TW, zh_CN or en, but nothing was given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port %1 is a raw TCP port, whose line settings are fixed at the device server and unknown here: give --set-line with the settings the device is to use (normally the server&apos;s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>give a command: ports, read, write, plan or report; see &apos;%1 --help&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the command comes first (ports, read, write, plan or report), then its options; see &apos;%1 --help&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;; the commands are ports, read, write, plan and report; see &apos;%2 --help&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
