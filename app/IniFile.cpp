/*
 * Splits INI bytes into lines, looks values up in them and joins them again. Each line keeps its
 * raw bytes and line end beside the decoded name and value: serialize() uses only the former,
 * lookups only the latter, so the two must change together. That is why new lines come from
 * parseLine() or entryLine(), which fill both. Reads and writes find their key through
 * findEntry(), and added lines go in through insertLine(), which keeps the line before them ended.
 */
#include "app/IniFile.h"

#include "utils/IntegerText.h"
#include "utils/Utf8.h"

#include <QStringDecoder>

namespace {

// Space and the control characters lie below this; other Unicode blanks, such as a no-break space,
// count as text.
constexpr char16_t firstPrintable = 0x21;

QString trimmedBelowPrintable(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() < firstPrintable)
        ++first;
    while (last > first && text[last - 1].unicode() < firstPrintable)
        --last;
    return text.sliced(first, last - first);
}

QString withoutEnclosingQuotes(const QString &value)
{
    // The size check keeps a lone quote from serving as both opening and closing one; two quotes
    // alone give an empty value.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front()) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

// The file's own byte-order mark is taken off before the lines are read; one at the start of a
// line inside the file is text, as anywhere else in a line.
QString lineText(const QByteArray &bytes)
{
    // Without the flag the decoder would drop a mark at the start of the bytes.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile IniFile::parse(const QByteArray &data)
{
    IniFile file;
    qsizetype pos = 0;
    if (data.startsWith(Utf8::ByteOrderMark)) {
        file.m_byteOrderMark = Utf8::ByteOrderMark;
        pos = Utf8::ByteOrderMark.size();
    }
    const qsizetype size = data.size();
    // A final line end adds no empty line after it: "a=1\r\nb=2" gives a=1 with CrLf and b=2 with
    // None, and a further "\n" would only turn that None into Lf.
    while (pos < size) {
        qsizetype textEnd = pos;
        while (textEnd < size && data[textEnd] != '\n' && data[textEnd] != '\r')
            ++textEnd;
        Line::End end = Line::End::None;
        qsizetype next = textEnd;
        // The scan stopped at a line feed, a carriage return or the end of the data, so past this
        // test a character at next is a carriage return, and the pair is tried before the lone
        // one.
        if (next < size && data[next] == '\n') {
            end = Line::End::Lf;
            next += 1;
        } else if (next + 1 < size && data[next + 1] == '\n') {
            end = Line::End::CrLf;
            next += 2;
        } else if (next < size) {
            end = Line::End::Cr;
            next += 1;
        }
        file.m_lines.append(parseLine(data.sliced(pos, textEnd - pos), end));
        pos = next;
    }
    return file;
}

QByteArray IniFile::serialize() const
{
    QByteArray data = m_byteOrderMark;
    for (const Line &line : m_lines) {
        data += line.text;
        switch (line.end) {
        case Line::End::None:
            break;
        case Line::End::CrLf:
            data += "\r\n";
            break;
        case Line::End::Lf:
            data += '\n';
            break;
        case Line::End::Cr:
            data += '\r';
            break;
        }
    }
    return data;
}

IniFile::Line IniFile::parseLine(const QByteArray &text, Line::End end)
{
    // The raw bytes are stored untrimmed and undecoded, so even a line that is not valid UTF-8 is
    // written back as it was.
    Line line{text, end};
    const QString content = trimmedBelowPrintable(lineText(text));
    if (content.isEmpty() || content.front() == u';' || content.front() == u'#')
        return line;
    // Tested before the equals sign, so "[a=b]" is a section named a=b, while "[a=b" is an entry
    // named "[a".
    if (content.size() >= 2 && content.front() == u'[' && content.back() == u']') {
        line.kind = Line::Kind::Section;
        line.name = trimmedBelowPrintable(content.sliced(1, content.size() - 2));
        return line;
    }
    // The first equals sign separates: "a=b=c" is key a with value "b=c".
    const qsizetype separator = content.indexOf(u'=');
    if (separator < 0)
        return line;
    line.kind = Line::Kind::Entry;
    line.name = trimmedBelowPrintable(content.first(separator));
    // Blanks are cut before the quotes come off, so blanks inside the quotes survive.
    line.value = withoutEnclosingQuotes(trimmedBelowPrintable(content.sliced(separator + 1)));
    return line;
}

IniFile::Line IniFile::entryLine(const QString &key, const QString &value)
{
    // A line break inside a value would end the line early and turn its rest into a line of
    // its own.
    QString text = trimmedBelowPrintable(value);
    // Each character is replaced by itself, so a CR LF pair becomes two spaces.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString name = trimmedBelowPrintable(key);
    QByteArray line = (name + u'=' + text).toUtf8();
    // A value in quotes of its own would lose them on reading, and one ending in a bracket can
    // turn the line into a section header: such a value is written inside a further pair.
    const Line read = parseLine(line, Line::End::CrLf);
    // For the value 'hi' with its single quotes, the plain line reads back as hi; the differing
    // text leads to the line k="'hi'", from which reading strips only the outer pair.
    if (read.kind != Line::Kind::Entry || read.value != text)
        line = (name + QStringLiteral("=\"") + text + u'"').toUtf8();
    return {line, Line::End::CrLf, Line::Kind::Entry, name, text};
}

qsizetype IniFile::findEntry(const QString &section, const QString &key) const
{
    // Entries above the first header belong to no section and never match. Each header sets this
    // anew, so a section that appears again further down is searched as well.
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Line::Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Entry && sameName(line.name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype index = findEntry(section, key);
    if (index < 0)
        return std::nullopt;
    return m_lines[index].value;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int32_t IniFile::readInteger(const QString &section, const QString &key, int32_t defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    // The default stands in only for an absent key; an empty value still goes to the parser.
    return text ? IntegerText::parse(*text) : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const Line written = entryLine(key, value);
    // The comparison uses the value as it would read back, trimmed and without line breaks, so
    // writing "5 " over 5 changes nothing. A changed line keeps the key's spelling from the file,
    // not the caller's, and ends in CrLf.
    if (const qsizetype index = findEntry(section, key); index >= 0) {
        // An equal value leaves the line as the user wrote it (quotes, blanks, line end).
        if (m_lines[index].value != written.value)
            m_lines[index] = entryLine(m_lines[index].name, value);
        return;
    }

    qsizetype header = 0;
    while (header < m_lines.size()
           && !(m_lines[header].kind == Line::Kind::Section
                && sameName(m_lines[header].name, section))) {
        ++header;
    }
    if (header == m_lines.size()) {
        // Going through parseLine() gives the header its kind and name, so that later lookups in
        // the same object find the section.
        insertLine(m_lines.size(), parseLine('[' + section.toUtf8() + ']', Line::End::CrLf));
        insertLine(m_lines.size(), written);
        return;
    }
    // Starting from the header puts the first key of an empty section right below it. Otherwise
    // the new line follows the last entry, ahead of trailing blanks and comments: with [A], x=1, a
    // blank line and [B], it goes in at index 2.
    qsizetype lastOfSection = header;
    for (qsizetype i = header + 1; i < m_lines.size() && m_lines[i].kind != Line::Kind::Section;
         ++i) {
        if (m_lines[i].kind == Line::Kind::Entry)
            lastOfSection = i;
    }
    insertLine(lastOfSection + 1, written);
}

void IniFile::writeInteger(const QString &section, const QString &key, int32_t value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::insertLine(qsizetype index, const Line &line)
{
    // Only the last line can lack a line end; it needs one before anything follows it.
    if (index > 0 && m_lines[index - 1].end == Line::End::None)
        m_lines[index - 1].end = Line::End::CrLf;
    m_lines.insert(index, line);
}
