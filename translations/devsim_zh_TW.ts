<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Devsim</name>
    <message>
        <source>the window needs %1 and %2 beside this program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot link the helper %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A simulated Ostrel-4.5 device on a pseudo-terminal, or behind a device server of its own (--rfc2217). Prints the port path, or &quot;listening on HOST:PORT&quot;, on the first line of its output and runs until interrupted.</source>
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
        <source>Speak this language (zh_TW, zh_CN or en) instead of the one the system is set to; the frame log is the same in every language.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last of a list of choices</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line speed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character format: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio address, 0 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio channel index (0 to 31; up to 255 sent as is).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a symbolic link to the port at this path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok, silent, wrong-marker, short, late=MS, glitch=N, noise[=BYTES], hangup=N or ignore-writes; with --rfc2217 also server-keeps-line (confirms its own 9600 8N1 whatever is asked) or server-silent (never answers the option negotiation).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append the frame log to this file instead of standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start the window program beside this device, with the helper that keeps the parity on the pseudo-terminal, and run until the window closes. Without --link the port gets a link at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serve the device over the network with RFC 2217 (Telnet COM-PORT option), on HOST:PORT, [IPV6]:PORT or PORT alone (127.0.0.1), instead of a pseudo-terminal; port 0 picks a free one. The line&apos;s speed and format, parity included, are those the program sets. One program at a time: a second connection is closed at once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let --rfc2217 listen on an address other machines can reach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 See &apos;ostrel-devsim --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; see &apos;ostrel-devsim --help&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--baud must be %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--format must be %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--address must be 0 to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--channel must be 0 to 255</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown --mode %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--rfc2217 must be HOST:PORT, [IPV6]:PORT or PORT, not %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 can be reached from other machines; give --listen-anywhere to listen there all the same</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 is for a pseudo-terminal, not with --rfc2217</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--mode %1 needs --rfc2217</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--listen-anywhere needs --rfc2217</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the log %1 is incomplete from here: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot make the link %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ostrel-devsim: a pseudo-terminal drops the parity bit, so 8E1 and 8N1 look alike here. For real parity use --window, or --rfc2217 127.0.0.1:PORT with ostrel-cli --port rfc2217://127.0.0.1:PORT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulated device at %1 (%2, address %3, channel %4): the window starts with it in its port field; press Read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
