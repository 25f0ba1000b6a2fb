<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>EngineText</name>
    <message>
        <source>%1 baud with data size code %2, parity code %3 and stop size code %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the items of a list</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>seconds</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 to %2 MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>process %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <comment>a program and its number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has an IPv6 address without its closing bracket: write it as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no port number: write it as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no IPv6 address in its brackets: write it as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has an IPv6 address outside brackets: write it as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no host: write it as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has a host name that cannot be one: write it as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no port number from 1 to 65535 after the host: write it as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No serial port is given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a serial port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; is in use by another program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; is in use by %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; is locked by the file %2, which does not say which program holds it. If no program uses the port, remove that file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; could not be opened: too many files are open (the open-file limit is reached). Close other programs, or use fewer ports at once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are not allowed to use the serial port &quot;%1&quot;. The device belongs to the group &quot;%2&quot;; your user must be a member of that group (log in again after adding it).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are not allowed to use the serial port &quot;%1&quot;. Only its owner (%2) may open it. Ask an administrator to give it a group you belong to, for example with a udev rule that sets GROUP=&quot;dialout&quot; and MODE=&quot;0660&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are not allowed to use the serial port &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; could not be opened: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; cannot be reached: this installation lacks its network part (%2). Install the program again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; did not take the connection within %2: check the host, the port number and the network.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; refused the connection: check the port number and that the server is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The host &quot;%1&quot; of &quot;%2&quot; was not found: check its name and the network.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; could not be reached: too many files are open (the open-file limit is reached). Close other programs, or use fewer ports at once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; could not be reached: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped before the connection to &quot;%1&quot; was made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; did not confirm the line settings %2 within %3: is its port set up for RFC 2217? A port with fixed settings is written tcp://HOST:PORT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; does not let its line settings be changed from here. A port with fixed settings is written tcp://HOST:PORT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; did not confirm the line settings %2 within %3: check that it is an RFC 2217 server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; kept %2 when asked for %3: its port may be fixed to one setting, so set the device&apos;s line there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; was disconnected: check the adapter and its cable, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; broke the Telnet protocol (an overlong or broken negotiation), so the connection was closed: check that its port is set up for RFC 2217, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the device server &quot;%1&quot; was lost: check the network and the server, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; was disconnected during the scan: check the adapter and its cable, then read again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; broke the Telnet protocol during the scan (an overlong or broken negotiation), so the connection was closed: check that its port is set up for RFC 2217, then read again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the device server &quot;%1&quot; was lost during the scan: check the network and the server, then read again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A reply came back cut short through the device server &quot;%1&quot;: check the cable and its connections.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes came back through the device server &quot;%1&quot; but no reply: is another device or program on the line, or the server&apos;s line set to other settings than the device&apos;s?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing came back through the device server &quot;%1&quot; at the line settings fixed there: check the device, its cable and the server&apos;s line settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A reply came back cut short at %1: check the cable and its connections.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes came back at %1 but no reply: is another device or program on the line?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing came back at %1: check the cable, the device&apos;s power and the port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing came back at any of the six line settings: check the cable, the device&apos;s power and the port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Nothing came back at any of the %n line settings: check the cable, the device&apos;s power and the port.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Bytes kept coming through the device server &quot;%1&quot; without a reply: is another device or program sending on the line, or the server&apos;s line set to another speed than the device&apos;s?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes kept coming at %1 without a reply: is another device or program sending on the line, or a device at another speed?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>Options:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SerialPorts</name>
    <message>
        <source>The system&apos;s list of serial ports cannot be read (error %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port entry %1 of the system is not text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial %1</source>
        <comment>a serial number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <comment>between what is known of a port</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Trace</name>
    <message>
        <source>nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a device, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a pipe, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a socket, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no file named</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it takes no writing (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
