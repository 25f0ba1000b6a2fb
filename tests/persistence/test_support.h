#pragma once

#include "tests/common/qt_printers.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <ostream>

// Line ends and control bytes made visible in failure messages.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            *os << "\\r";
        else if (c == '\n')
            *os << "\\n";
        else if (c == '"' || c == '\\')
            *os << '\\' << c;
        else if (byte < 0x20 || byte >= 0x7F)
            *os << "\\x"
                << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 0xF];
        else
            *os << c;
    }
    *os << '"';
}

// The lines, each ended with CR LF as the file writes them.
inline QByteArray crlfLines(std::initializer_list<const char *> lines)
{
    QByteArray data;
    for (const char *line : lines)
        data += QByteArray(line) + "\r\n";
    return data;
}

// Bytes of every kind, lines of every length and line end, the same on every run.
inline QByteArray noise(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray data(size, '\0');
    for (char &c : data)
        c = char(generator.bounded(256));
    return data;
}
