#include "utils/HelpText.h"

#include "utils/LineWrap.h"

#include <QRegularExpression>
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

bool endsWide(const QString &text)
{
    return !text.isEmpty() && LineWrap::columns(text.right(1)) == 2;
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

int HelpText::lineWidth()
{
    const int terminal = LineWrap::terminalWidth(stdout);
    return terminal > 0 ? terminal - 1 : DefaultLineWidth;
}

int HelpText::columns(const QString &text)
{
    return LineWrap::columns(text);
}

QString HelpText::padded(const QString &text, int width)
{
    return text + QString(std::max(0, width - columns(text)), u' ');
}

QString HelpText::indented(const QString &synopsis, const QString &prefix)
{
    // One flow on lines of the help's width; further lines start under the synopsis's own
    // second line ("plan  --units N ..." goes on under "--units"). The synopsis's runs of
    // blanks ("plan  --units") are kept: held by no-break spaces while the flow is wrapped.
    const QStringList parts = synopsis.split(u'\n');
    static const QRegularExpression leadingBlanks(QStringLiteral("^ *"));
    static const QRegularExpression blankRun(QStringLiteral(" (?= )"));
    const int under = parts.size() > 1 ? int(leadingBlanks.match(parts.at(1)).capturedLength()) : 0;
    QStringList words;
    for (const QString &part : parts)
        words << part.trimmed().replace(blankRun, QString(QChar(QChar::Nbsp)));
    return LineWrap::lines(prefix + words.join(u' '), lineWidth(), columns(prefix) + under)
        .join(u'\n')
        .replace(QChar(QChar::Nbsp), u' ');
}

QString HelpText::paragraph(const QString &text)
{
    const int width = lineWidth();
    QStringList lines;
    QString running;
    const auto flush = [&] {
        if (!running.isEmpty())
            lines << LineWrap::lines(running, width);
        running.clear();
    };
    for (const QString &given : text.split(u'\n')) {
        if (given.isEmpty()) {
            flush();
            lines << QString();
        } else if (given.startsWith(u' ')) {
            flush();
            lines << LineWrap::lines(given, width, LineWrap::hangingIndent(given));
        } else if (running.isEmpty()) {
            running = given;
        } else {
            running += (endsWide(running) && LineWrap::columns(given.left(1)) == 2
                            ? QString()
                            : QStringLiteral(" "))
                + given;
        }
    }
    flush();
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
    const int descriptionWidth = std::max(20, lineWidth() - descriptionColumn);

    QString text = tr("Options:") + u'\n';
    for (const QCommandLineOption &option : options) {
        const QString names = QString(Indent, u' ') + namesOf(option);
        QStringList lines = LineWrap::lines(option.description(), descriptionWidth);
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
