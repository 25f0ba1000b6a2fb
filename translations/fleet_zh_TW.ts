<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>FleetMessages</name>
    <message>
        <source>%1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a symbolic link, which is not followed; nothing is read from it or written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a named pipe, not a file; nothing is read from it or written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a device, not a file; nothing is read from it or written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file; nothing is read from it or written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is too large: such a file may hold at most %2 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists and is not overwritten; remove it or choose another name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is in use by another run of the program, which appends to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1 of the plan is not UTF-8 text: save the plan from the spreadsheet as &quot;CSV UTF-8&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The plan is empty: its first row must name the columns, such as unit,address,frequency.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The plan names its columns but holds no unit: add one row per unit below the header.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1: the plan holds more units than there are addresses (%2); split it into several plans.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row 1, column %1: &quot;%2&quot; is not a column of a plan; the columns are %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row 1, column %1: the column &quot;%2&quot; is named again after column %3; name each column once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row 1, column %1: the column has no name, but row %2 has a value in it; name the column or empty it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row 1: the plan has no column &quot;%1&quot;; every plan needs the columns unit and address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2: the quote that opens this cell is never closed, so the rest of the file is inside it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2: there is text after the quote that closes this cell; put the whole cell in quotes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2: there is a value in a column the header does not name; name the column or empty the cell.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the cell is empty; every unit needs a value here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): &quot;%4&quot; cannot be a unit&apos;s label: at most %5 characters, no control characters, and not beginning with = + - or @, which a spreadsheet takes for a formula.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): &quot;%4&quot; is not an address: %5 to %6 in decimal, or hexadecimal after $ or 0x (e.g. $1F or 0x1F).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): &quot;%4&quot; is not a channel: %5 to %6 in decimal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): &quot;%4&quot; is not a frequency of the %5: %6 to %7 MHz, in whole MHz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): &quot;%4&quot; is not a line setting: a speed (%5) and a format (%6) such as 19200-8N1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): &quot;%4&quot; is not a model: %5 or %6 (or %7, %8).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): &quot;%4&quot; is not a port: a name such as ttyUSB0, a path, or a device server&apos;s rfc2217://HOST:PORT or tcp://HOST:PORT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the row gives both a frequency and a channel; give one of them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1: the unit is a %2, whose band is %3 to %4 MHz; the default frequency %5 MHz is not in it. Give the row a frequency or channel of its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the unit &quot;%4&quot; is on row %5 too; each unit has one row.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1, column %2 (%3): the address %4 is on row %5 too; each unit needs an address of its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1: the record says %2 was given %3 on %4, but the plan now gives it %5. Redo the unit to give it the new values, or correct the plan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1: the record says the address %2 was given to %3 on %4, so %5 cannot have it; give %5 another address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unit &quot;%1&quot; to be redone is not in the plan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1 of the record %2 was cut short while it was written (the program was stopped or the power lost); it is skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1 of the record %2 is not a record entry; it is skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The plan changed after the record %1 was written: its last entry was made for a plan with other contents (another SHA-256).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channel %1 (%2 MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channel %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportFormat</name>
    <message numerus="yes">
        <source>Units: %n; verified: %1, unchanged: %2, failed: %3, not yet done: %4.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Record: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plan: none found, so units the record does not name are not counted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plan: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The plan changed after the record&apos;s last entry was made: the record was written for another version of it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The record was written for %n versions of the plan.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>; read back: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
