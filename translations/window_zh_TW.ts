<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>MainWindow</name>
    <message>
        <source>Modbus Parm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BAUD :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ostrel Parm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address  :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Parm. :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last of a list of choices</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current baud rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current data format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New baud rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New data format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio frequency (MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio frequency for the device, in MHz: %1 to %2 for the %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio frequency for the device, in MHz: %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The field is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an address: 0 to %2 in decimal, or hexadecimal after $ or 0x (e.g. $1F or 0x1F).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is outside 0 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>device server, used before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a port and what the system knows of it</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port the device is on now: ttyUSB0, /dev/ttyUSB0, COM3, rfc2217://HOST:PORT or tcp://HOST:PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8E1 (even parity) or 8N1 (no parity)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed the device uses now: %1 baud (Read fills it in, Write sends at it)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data format the device uses now: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New speed for the device: %1 baud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New data format for the device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio address for the device: 0 to %1 (hexadecimal with $ or 0x, e.g. $1F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device&apos;s model; it sets the frequency list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 to %3 MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the device on the port, trying each speed and data format, and show its settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send the new settings under Current Parm., then read them back to check them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the operation; the port is released at once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the program; the fields are kept for the next start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading %1 (%2/%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>a port name such as ttyUSB0, a path, or rfc2217://HOST:PORT or tcp://HOST:PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no display to show the window on; on a machine without one, use the command-line program ostrel-cli.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no display to show the window on (%1); on a machine without one, use the command-line program ostrel-cli.</source>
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
        <source>Speak this language (zh_TW, zh_CN or en) instead of the one the system is set to; OSTREL_LANGUAGE does the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append a byte trace of every port opened, line setting applied, frame sent and byte received to FILE, for support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put PORT into the port field at the start, in place of the port the settings file holds, as if typed there: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port takes %1, but nothing was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--trace takes the name of the file to write, but nothing was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--language takes a language code such as zh_TW, zh_CN or en, but nothing was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port takes %1, not the option &apos;%2&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--trace takes the name of the file to write, not the option &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port takes %1, not an empty text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: reads and writes the settings of an Ostrel-4.5 device over a serial line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The trace cannot be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the trace %1 is incomplete: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultMessages</name>
    <message>
        <source>Read Parameter OK !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Parameter Error !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Parameter Completed !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Parameter Error !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&#xa0;MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channel %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, address %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The line settings are fixed at the device server &quot;%1&quot;: the device answered at them, and the line fields are left as they were.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; did not take the whole request.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Nothing was written.</source>
        <comment>after why the line could not be set</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device server &quot;%1&quot; keeps its own line settings: set them to %2 there, or the device will not be found through it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device now holds %1. The device server &quot;%2&quot; keeps its own line settings: set them to %3 there, or the device will not be found through it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device now holds %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device holds %1 instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request was sent but not confirmed: the device has not answered since. The device server &quot;%1&quot; keeps its own line settings: set them to %2 there, then press Read to find it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request was sent but not confirmed: the device has not answered at %1 since. Press Read to find it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request was sent but not confirmed. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request was sent but not confirmed: the check was stopped. Press Read to see what the device holds now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current BAUD is empty: it takes one of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current BAUD &quot;%1&quot; is not one of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current Data is empty: it takes one of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current Data &quot;%1&quot; is not one of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new BAUD is empty: it takes one of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new BAUD &quot;%1&quot; is not one of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new Data is empty: it takes one of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new Data &quot;%1&quot; is not one of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Address is empty: it takes 0 to %1, in decimal or in hexadecimal after $ or 0x.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Address &quot;%1&quot; is outside 0 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Address &quot;%1&quot; is not an address: 0 to %2 in decimal, or hexadecimal after $ or 0x (e.g. $1F or 0x1F).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Frequency is empty: it takes one of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Frequency &quot;%1&quot; is not one of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not what the device can hold. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; does not exist. Serial ports are named like /dev/ttyUSB0 or /dev/ttyACM0 here: pick one from the port list, which shows the ports of this machine when you click into the field.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionStore</name>
    <message>
        <source>The settings file %1 cannot be read:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings cannot be saved to the file %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>The file is larger than %1 bytes, which no settings file is. Remove it, and the window starts with its first values.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings would make the file larger than %1 bytes, more than it can be read back. Remove the sections of other programs from it, or delete it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is a symbolic link, which is not followed. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is a folder (directory), not a file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is a named pipe, not a file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is a device, not a file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not a regular file. Nothing is read from it or written to it; remove it to keep the settings there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is read-only, so it keeps its earlier settings. Give yourself the right to write it to keep them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. Give yourself the right to read it, or remove it.</source>
        <comment>after the system&apos;s words for why a file cannot be read</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. The file is kept whole with its earlier settings; make room on the disk (or raise the file size limit) for the settings to be kept next time.</source>
        <comment>after the system&apos;s words for why a save failed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be written (%2), so the settings cannot be kept there. Make the folder writable, or start a copy of the program from a folder you can write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be made. Check that your home folder exists and that you can write to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.</source>
        <comment>the system&apos;s words as a sentence</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
