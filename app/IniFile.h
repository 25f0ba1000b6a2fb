#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// An INI file held as its lines, so that writing a value changes only the line it concerns:
// other sections, other keys, comments and lines the reader does not understand keep their
// bytes and their own line ends. Section and key names match without regard to case.
class IniFile
{
public:
    // Never fails: any bytes give a file, and serialize() returns them unchanged until a value
    // is written.
    static IniFile parse(const QByteArray &data);
    QByteArray serialize() const;

    // The value of the first matching key in the first matching section, blank characters cut
    // from both ends and one pair of enclosing quotes removed; nothing when the key is absent.
    std::optional<QString> value(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // A present value that is not an integer reads as 0.
    int32_t readInteger(const QString &section, const QString &key, int32_t defaultValue) const;

    // Updates the key where it stands, or adds it after the last key of the section, or adds the
    // section at the end of the file.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int32_t value);

private:
    struct Line
    {
        enum class Kind : quint8 { Other, Section, Entry };
        // None only for a last line that lacks one.
        enum class End : quint8 { None, CrLf, Lf, Cr };

        QByteArray text;
        End end = End::None;
        Kind kind = Kind::Other;
        QString name;
        QString value;
    };

    static Line parseLine(const QByteArray &text, Line::End end);
    static Line entryLine(const QString &key, const QString &value);
    // Index of the first entry line for key inside a section named section, or -1.
    qsizetype findEntry(const QString &section, const QString &key) const;
    void insertLine(qsizetype index, const Line &line);

    QByteArray m_byteOrderMark;
    QList<Line> m_lines;
};
