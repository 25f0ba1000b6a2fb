#include "utils/HelpText.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int Indent = 2;
constexpr int Gap = 2;
// Names longer than this start their description on the next line.
constexpr int MostNameWidth = 32;

QString namesOf(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <%1>").arg(option.valueName());
    return text;
}

// Characters a terminal shows two columns wide: the ideographs, kana, hangul and full-width
// forms of East Asian text.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6);
}

int columns(const QString &text)
{
    return HelpText::columns(text);
}

// East Asian punctuation that never begins a line: it stays with the character before it.
bool closesBefore(const QString &token)
{
    static const QString closing = QStringLiteral("，。、；：！？）」』〉》】");
    return token.size() == 1 && closing.contains(token.front());
}

struct Token
{
    QString text;
    // A blank stood before it: lines join it with one.
    bool blankBefore = false;
};

// Words, and each wide character on its own: East Asian text breaks between any two of them.
QList<Token> tokens(const QString &text)
{
    QList<Token> found;
    QString word;
    bool wordBlank = false;
    bool blank = false;
    const auto flush = [&] {
        if (!word.isEmpty())
            found.append({word, wordBlank});
        word.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        if (c == U' ') {
            flush();
            blank = true;
        } else if (isWide(c)) {
            flush();
            found.append({QString::fromUcs4(&c, 1), blank});
            blank = false;
        } else {
            if (word.isEmpty()) {
                wordBlank = blank;
                blank = false;
            }
            word += QString::fromUcs4(&c, 1);
        }
    }
    flush();
    return found;
}

// Text on lines of at most width columns (a longer word keeps its own line).
QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const Token &token : tokens(text)) {
        const QString joint
            = token.blankBefore && !line.isEmpty() ? QStringLiteral(" ") : QString();
        if (!line.isEmpty() && columns(line) + columns(joint) + columns(token.text) > width
            && !closesBefore(token.text)) {
            lines << line;
            line = token.text;
            continue;
        }
        line += joint + token.text;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

QString HelpText::helpDescription()
{
    return tr("Show this help and end.");
}

QString HelpText::versionDescription()
{
    return tr("Show the version and end.");
}

QString HelpText::languageDescription()
{
    return tr("Speak this language (zh_TW, zh_CN or en) instead of the one the system is set to; "
              "OSTREL_LANGUAGE does the same.");
}

QString HelpText::usage(const QString &program)
{
    return tr("Usage: %1 [options]").arg(program);
}

int HelpText::columns(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += isWide(c) ? 2 : 1;
    return width;
}

QString HelpText::padded(const QString &text, int width)
{
    return text + QString(std::max(0, width - columns(text)), u' ');
}

QString HelpText::indented(const QString &synopsis, const QString &prefix)
{
    return prefix + QString(synopsis).replace(u'\n', u'\n' + QString(columns(prefix), u' '));
}

QString HelpText::paragraph(const QString &text)
{
    QStringList lines;
    // Line breaks the text has stay; each of its lines is wrapped on its own.
    for (const QString &given : text.split(u'\n'))
        lines << (given.isEmpty() ? QStringList{QString()} : wrapped(given, LineWidth));
    return lines.join(u'\n');
}

QString HelpText::option(const QCommandLineOption &option)
{
    return options({option}).section(u'\n', 1);
}

QString HelpText::options(const QList<QCommandLineOption> &options)
{
    int nameWidth = 0;
    for (const QCommandLineOption &option : options)
        nameWidth = std::max(nameWidth, columns(namesOf(option)));
    nameWidth = std::min(nameWidth, MostNameWidth);
    const int descriptionColumn = Indent + nameWidth + Gap;
    const int descriptionWidth = std::max(20, LineWidth - descriptionColumn);

    QString text = tr("Options:") + u'\n';
    for (const QCommandLineOption &option : options) {
        const QString names = QString(Indent, u' ') + namesOf(option);
        QStringList lines = wrapped(option.description(), descriptionWidth);
        if (lines.isEmpty())
            lines << QString();
        if (names.size() + Gap > descriptionColumn) {
            text += names + u'\n';
            for (const QString &line : std::as_const(lines))
                text += QString(descriptionColumn, u' ') + line + u'\n';
            continue;
        }
        text += padded(names, descriptionColumn) + lines.first() + u'\n';
        for (const QString &line : lines.mid(1))
            text += QString(descriptionColumn, u' ') + line + u'\n';
    }
    return text;
}
