#include "cli/Console.h"

#include "utils/LineWrap.h"
#include "utils/LocalText.h"

#include <QStringList>

#include <cstdio>
#include <mutex>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::mutex writing;

// The footer as drawn: its lines, and how many of them are on the screen now.
QStringList footerLines;
qsizetype footerDrawn = 0;

bool isTerminal(std::FILE *file)
{
#ifdef Q_OS_WIN
    return ::_isatty(::_fileno(file)) != 0;
#else
    return ::isatty(::fileno(file)) == 1;
#endif
}

// What a terminal's control sequences do here: back to the line's start and clear it, and the
// same a line up.
const QByteArray ClearLine("\r\x1B[2K");
const QByteArray ClearLineAbove("\x1B[A\x1B[2K");
const QString Ellipsis = QStringLiteral("\u2026");
// The streams are binary: a line for a person ends as the system's text ends a line, data goes
// out as it is (a CSV's rows end in CR LF once).
#ifdef Q_OS_WIN
const QString LineEnd = QStringLiteral("\r\n");
#else
const QString LineEnd = QStringLiteral("\n");
#endif

// In the character set of the user's locale (UTF-8 on Windows, whose console prepare() sets).
QByteArray encoded(const QString &text)
{
    return LocalText::encoded(text);
}

// Control characters shown, as in every line for a person.
QString visible(const QString &text)
{
    QString shownText;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            shownText += QStringLiteral("\\x")
                + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            shownText += c;
    }
    return shownText;
}

// Where a line that wraps goes on when it has no columns to line up under: under "WHO: ".
constexpr int ContinuationIndent = 2;

// The line as the terminal is to show it, on lines that fit its width, each with its line end.
QString shown(const QString &line, std::FILE *file)
{
    const QString text = visible(line);
    // One column is left free: a terminal breaks a line that fills it by itself.
    const int width = LineWrap::terminalWidth(file) - 1;
    if (width <= 0 || LineWrap::columns(text) <= width)
        return text + LineEnd;
    const int indent = LineWrap::hangingIndent(text);
    return LineWrap::lines(text, width, indent > 0 ? indent : ContinuationIndent).join(LineEnd)
        + LineEnd;
}

std::FILE *fileOf(Console::Stream stream)
{
    return stream == Console::Stream::Out ? stdout : stderr;
}

// A footer line within width columns: a line that wrapped would leave the count of lines to
// take away wrong.
QString fitted(const QString &line, int width)
{
    QString text = visible(line);
    if (width <= 0 || LineWrap::columns(text) <= width)
        return text;
    while (!text.isEmpty() && LineWrap::columns(text + Ellipsis) > width)
        text.chop(1);
    return text + Ellipsis;
}

// Takes the drawn footer off the screen; the cursor is then where its first line began.
void eraseFooter()
{
    if (footerDrawn == 0)
        return;
    QByteArray erase = ClearLine;
    for (qsizetype i = 1; i < footerDrawn; ++i)
        erase += ClearLineAbove;
    std::fwrite(erase.constData(), 1, size_t(erase.size()), stderr);
    footerDrawn = 0;
}

void drawFooter()
{
    if (footerLines.isEmpty())
        return;
    const int width = LineWrap::terminalWidth(stderr) - 1;
    QStringList lines;
    for (const QString &line : std::as_const(footerLines))
        lines << fitted(line, width);
    const QByteArray bytes = encoded(lines.join(LineEnd));
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    footerDrawn = footerLines.size();
}

} // namespace

namespace Console {

void prepare()
{
#ifdef Q_OS_WIN
    ::SetConsoleOutputCP(CP_UTF8);
    // A stream in text mode would put a CR before every LF, a second one into a CSV's rows.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
#endif
}

bool canKeepFooter()
{
    static const bool can = [] {
        if (!isTerminal(stderr))
            return false;
#ifdef Q_OS_WIN
        // A console takes the cursor's movements only once asked to.
        const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
        DWORD mode = 0;
        return ::GetConsoleMode(console, &mode)
            && ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
#else
        return qEnvironmentVariable("TERM") != QLatin1String("dumb");
#endif
    }();
    return can;
}

void setFooter(const QStringList &lines)
{
    if (!canKeepFooter())
        return;
    std::lock_guard lock(writing);
    if (lines == footerLines && footerDrawn == lines.size())
        return;
    eraseFooter();
    footerLines = lines;
    drawFooter();
    std::fflush(stderr);
}

void answerFooter(const QString &answered, const QStringList &footer)
{
    if (!canKeepFooter())
        return;
    std::lock_guard lock(writing);
    // The cursor is on the line below the footer now: up to its first line, clearing each.
    QByteArray erase("\r");
    for (qsizetype i = 0; i < footerDrawn; ++i)
        erase += ClearLineAbove;
    std::fwrite(erase.constData(), 1, size_t(erase.size()), stderr);
    footerDrawn = 0;
    const QByteArray line = encoded(shown(answered, stderr));
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    footerLines = footer;
    drawFooter();
    std::fflush(stderr);
}

void bell()
{
    if (!isTerminal(stderr))
        return;
    std::lock_guard lock(writing);
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

void writeData(Stream stream, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    std::FILE *file = fileOf(stream);
    std::lock_guard lock(writing);
    // What goes to the terminal goes above the footer.
    const bool aboveFooter = footerDrawn > 0 && (stream == Stream::Err || isTerminal(stdout));
    if (aboveFooter) {
        eraseFooter();
        std::fflush(stderr);
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::fflush(file);
    if (aboveFooter)
        drawFooter();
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
