// The INI file: any bytes parse and serialize back unchanged; writing one value and parsing the
// result again gives that value, leaves every other section and key as it was, and is stable.
// What a file holds is read here by a small reader of its own, line by line.

#include "app/IniFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QMap>
#include <QStringDecoder>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr char16_t FirstPrintable = 0x21;
// Bytes that choose the section and the key written.
constexpr size_t ChoiceBytes = 4;
constexpr size_t MaxValueLength = 64;
// Names the program uses, so that a write often meets a section or key already there.
const QStringList ProgramSections = {QStringLiteral("Last"), QStringLiteral("Other")};
const QStringList ProgramKeys
    = {QStringLiteral("fmOstrelSetting.Left"), QStringLiteral("cbbPort.Text"), QStringLiteral("k")};

using Name = std::pair<QString, QString>; // section and key, case folded
struct Entry
{
    QString section;
    QString key;
    QString value;
};

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

QString cut(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() < FirstPrintable)
        ++first;
    while (last > first && text[last - 1].unicode() < FirstPrintable)
        --last;
    return text.mid(first, last - first);
}

// The first value of every section and key, in file order; a key before any section belongs to
// none and cannot be read.
QList<Entry> entriesOf(QByteArray data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    data.replace("\r\n", "\n");
    data.replace('\r', '\n');
    QList<Entry> entries;
    QMap<Name, bool> seen;
    std::optional<QString> section;
    for (const QByteArray &bytes : data.split('\n')) {
        // Only the file's first byte-order mark is not text.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        const QString line = cut(decoder.decode(bytes));
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            section = cut(line.mid(1, line.size() - 2));
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !section)
            continue;
        const QString key = cut(line.left(equals));
        QString value = cut(line.mid(equals + 1));
        if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\''))
            && value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        const Name name{section->toCaseFolded(), key.toCaseFolded()};
        if (!seen.contains(name)) {
            seen.insert(name, true);
            entries.append({*section, key, value});
        }
    }
    return entries;
}

QMap<Name, QString> valuesOf(const QList<Entry> &entries)
{
    QMap<Name, QString> values;
    for (const Entry &entry : entries)
        values.insert({entry.section.toCaseFolded(), entry.key.toCaseFolded()}, entry.value);
    return values;
}

// A name already in the file (in another letter case at times) or one the program uses.
QString pickName(FuzzedDataProvider &provider, const QStringList &fromFile,
                 const QStringList &fromProgram)
{
    const QStringList &list = fromFile.isEmpty() || provider.ConsumeBool() ? fromProgram : fromFile;
    QString name = list.at(provider.ConsumeIntegralInRange<qsizetype>(0, list.size() - 1));
    if (provider.ConsumeBool())
        name = name.toUpper();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    const std::string written = provider.ConsumeRandomLengthString(MaxValueLength);
    const QString value = QString::fromUtf8(written.data(), qsizetype(written.size()));
    const bool asInteger = provider.ConsumeBool();
    const std::vector<uint8_t> sectionChoice = provider.ConsumeBytes<uint8_t>(ChoiceBytes);
    const std::vector<uint8_t> keyChoice = provider.ConsumeBytes<uint8_t>(ChoiceBytes);
    const std::vector<uint8_t> rest = provider.ConsumeRemainingBytes<uint8_t>();
    const QByteArray original(reinterpret_cast<const char *>(rest.data()), qsizetype(rest.size()));

    IniFile ini = IniFile::parse(original);
    check(ini.serialize() == original, "bytes come back unchanged until a value is written");

    const QList<Entry> before = entriesOf(original);
    for (const Entry &entry : before)
        check(ini.value(entry.section, entry.key) == entry.value, "every entry reads as written");

    QStringList fileSections;
    QStringList fileKeys;
    for (const Entry &entry : before) {
        fileSections.append(entry.section);
        fileKeys.append(entry.key);
    }
    FuzzedDataProvider sectionProvider(sectionChoice.data(), sectionChoice.size());
    FuzzedDataProvider keyProvider(keyChoice.data(), keyChoice.size());
    const QString section = pickName(sectionProvider, fileSections, ProgramSections);
    const QString key = pickName(keyProvider, fileKeys, ProgramKeys);

    int32_t number = 0;
    if (asInteger) {
        number = int32_t(qHash(value));
        ini.writeInteger(section, key, number);
    } else {
        ini.writeString(section, key, value);
    }
    const QByteArray once = ini.serialize();

    // Parsing the result again reads the value written and changes nothing more.
    const IniFile again = IniFile::parse(once);
    check(again.serialize() == once, "a written file parses back to the same bytes");
    if (asInteger) {
        check(again.readInteger(section, key, number ^ 1) == number, "an integer reads back");
    } else {
        QString expected = cut(value);
        expected.replace(u'\r', u' ').replace(u'\n', u' ');
        check(again.value(section, key) == expected, "a string reads back, cut at its ends");
    }

    QMap<Name, QString> expected = valuesOf(before);
    expected.insert({section.toCaseFolded(), key.toCaseFolded()}, *again.value(section, key));
    check(valuesOf(entriesOf(once)) == expected, "no other section or key is lost or changed");
    return 0;
}
