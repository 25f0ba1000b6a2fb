#include "cli/Console.h"

#include "utils/LineWrap.h"
#include "utils/LocalText.h"

#include <QStringList>

#include <cstdio>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

std::mutex writing;

// In the character set of the user's locale (UTF-8 on Windows, whose console prepare() sets).
QByteArray encoded(const QString &text)
{
    return LocalText::encoded(text);
}

// The line as the terminal is to show it, with its line end.
// Where a line that wraps goes on when it has no columns to line up under: under "WHO: ".
constexpr int ContinuationIndent = 2;

// The line as the terminal is to show it, on lines that fit its width, each with its line end.
QString shown(const QString &line, std::FILE *file)
{
    QString text;
    text.reserve(line.size() + 1);
    for (const QChar c : line) {
        if (c.category() == QChar::Other_Control)
            text += QStringLiteral("\\x")
                + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            text += c;
    }
    // One column is left free: a terminal breaks a line that fills it by itself.
    const int width = LineWrap::terminalWidth(file) - 1;
    if (width <= 0 || LineWrap::columns(text) <= width)
        return text + u'\n';
    const int indent = LineWrap::hangingIndent(text);
    return LineWrap::lines(text, width, indent > 0 ? indent : ContinuationIndent).join(u'\n')
        + u'\n';
}

std::FILE *fileOf(Console::Stream stream)
{
    return stream == Console::Stream::Out ? stdout : stderr;
}

} // namespace

namespace Console {

void prepare()
{
#ifdef Q_OS_WIN
    ::SetConsoleOutputCP(CP_UTF8);
#endif
}

void writeData(Stream stream, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    std::FILE *file = fileOf(stream);
    std::lock_guard lock(writing);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::fflush(file);
}

void writeLine(Stream stream, const QString &text)
{
    writeData(stream, encoded(shown(text, fileOf(stream))));
}

void writeLine(Stream stream, const QString &who, const QString &text)
{
    writeLine(stream, who + QStringLiteral(": ") + text);
}

void writeText(Stream stream, const QString &text)
{
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    QString whole;
    for (const QString &line : std::as_const(lines))
        whole += shown(line, fileOf(stream));
    writeData(stream, encoded(whole));
}

} // namespace Console
