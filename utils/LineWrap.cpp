#include "utils/LineWrap.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace LineWrap {

namespace {

// The narrowest line wrapping makes sense for.
constexpr int NarrowestWidth = 20;

// Characters a terminal shows two columns wide: the ideographs, kana, hangul and full-width
// forms of East Asian text.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6);
}

// Punctuation that never begins a line: it stays with what it closes.
bool closes(const QString &token)
{
    static const QString closing = QStringLiteral("，。、；：！？）」』〉》】…,.;:!?)]}");
    return !token.isEmpty() && closing.contains(token.front());
}

// Punctuation that never ends a line: it stays with what it opens.
bool opens(const QString &token)
{
    static const QString opening = QStringLiteral("（「『〈《【([{");
    return token.size() == 1 && opening.contains(token.front());
}

struct Token
{
    QString text;
    // The blanks before it, which a line keeps between it and the token before ("0    every").
    QString gap;
};

// Words, and each wide character on its own: East Asian text breaks between any two. What
// stands in square brackets is one word, as a synopsis's option and its value are
// ("[--line LINE ...]").
QList<Token> tokensOf(const QString &text)
{
    QList<Token> found;
    QString word;
    QString wordGap;
    QString gap;
    int brackets = 0;
    const auto flush = [&] {
        // A word held to the one before it by a no-break space goes with it ("位址 5").
        if (!word.isEmpty() && word.front() == QChar(QChar::Nbsp) && wordGap.isEmpty()
            && !found.isEmpty())
            found.last().text += word;
        else if (!word.isEmpty())
            found.append({word, wordGap});
        word.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        if (c == U'[')
            ++brackets;
        else if (c == U']' && brackets > 0)
            --brackets;
        if (c == U' ' && brackets > 0) {
            word += u' ';
        } else if (c == U' ') {
            flush();
            gap += u' ';
        } else if (isWide(c)) {
            flush();
            found.append({QString::fromUcs4(&c, 1), gap});
            gap.clear();
        } else {
            if (word.isEmpty()) {
                wordGap = gap;
                gap.clear();
            }
            word += QString::fromUcs4(&c, 1);
        }
    }
    flush();
    return found;
}

// A word too long for a line in pieces that fit room: cut after the last blank of a bracketed
// group, else after a separator of a path, else where the room ends.
QStringList piecesOf(const QString &word, int room)
{
    QStringList pieces;
    QString rest = word;
    while (columns(rest) > room) {
        qsizetype cut = 0;
        int used = 0;
        while (cut < rest.size() && used + columns(rest.at(cut)) <= room)
            used += columns(rest.at(cut++));
        qsizetype at = rest.lastIndexOf(u' ', cut - 1);
        if (at <= 0)
            at = std::max(rest.lastIndexOf(u'/', cut - 1), rest.lastIndexOf(u'\\', cut - 1));
        if (at > 0)
            cut = at + 1;
        cut = std::max<qsizetype>(cut, 1);
        pieces << rest.first(cut);
        rest = rest.mid(cut);
    }
    pieces << rest;
    return pieces;
}

QStringList wrapped(const QString &text, int width, int indent)
{
    QStringList lines;
    QList<Token> line;
    // The line's own leading blanks stay before its first line; the others hang under indent.
    static const QRegularExpression leadingBlanks(QStringLiteral("^ *"));
    const QString leading(leadingBlanks.match(text).capturedLength(), u' ');
    const QString hanging(indent, u' ');
    const auto lineText = [&](const QList<Token> &tokens) {
        QString joined = lines.isEmpty() ? leading : hanging;
        for (qsizetype i = 0; i < tokens.size(); ++i)
            joined += (i > 0 ? tokens.at(i).gap : QString()) + tokens.at(i).text;
        return joined;
    };
    const auto room = [&] {
        return width - int((lines.isEmpty() ? leading : hanging).size());
    };

    QList<Token> tokens = tokensOf(text);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        Token token = tokens.at(i);
        if (line.isEmpty()) {
            // A word longer than a whole line goes in pieces.
            if (columns(token.text) > room() && token.text.size() > 1) {
                const QStringList pieces = piecesOf(token.text, room());
                token.text = pieces.first().trimmed();
                tokens[i] = token;
                tokens.insert(i + 1, {pieces.mid(1).join(QString()), QString()});
            }
            line.append(token);
            continue;
        }
        QList<Token> tried = line;
        tried.append(token);
        if (columns(lineText(tried)) <= width) {
            line = tried;
            continue;
        }
        // The line is full: what closes stays with the word before it, what opens goes on with
        // the word after it; both go to the next line together.
        qsizetype from = i;
        while (line.size() > 1 && (closes(tokens.at(from).text) || opens(line.last().text))) {
            line.removeLast();
            --from;
        }
        lines << lineText(line);
        line.clear();
        i = from - 1;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << lineText(line);
    return lines;
}

} // namespace

int columns(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += isWide(c) ? 2 : 1;
    return width;
}

QString withPairsHeld(const QString &text)
{
    static const QRegularExpression pairBlank(
        QStringLiteral("(?<=[\\p{L}0-9]) (?=[0-9$])|(?<=[0-9]) (?=MHz\\b)"));
    return QString(text).replace(pairBlank, QString(QChar(QChar::Nbsp)));
}

QStringList lines(const QString &text, int width, int indent)
{
    width = std::max(width, NarrowestWidth);
    indent = std::clamp(indent, 0, width / 2);
    QStringList all;
    for (const QString &given : text.split(u'\n')) {
        if (given.isEmpty()) {
            all << QString();
            continue;
        }
        // The blanks of a word and its number ("位址 5", "410 MHz") hold while the line is cut.
        for (QString &line : wrapped(withPairsHeld(given), width, indent))
            all << line.replace(QChar(QChar::Nbsp), u' ');
    }
    return all;
}

int hangingIndent(const QString &line)
{
    static const QRegularExpression secondColumn(QStringLiteral("^( *\\S+ {2,})\\S"));
    if (const QRegularExpressionMatch match = secondColumn.match(line); match.hasMatch())
        return columns(match.captured(1));
    static const QRegularExpression leading(QStringLiteral("^ *"));
    return int(leading.match(line).capturedLength());
}

int terminalWidth(std::FILE *stream)
{
    bool isNumber = false;
    const int given = qEnvironmentVariableIntValue("COLUMNS", &isNumber);
    if (isNumber && given > 0)
        return given;
#ifdef Q_OS_WIN
    CONSOLE_SCREEN_BUFFER_INFO info;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (_isatty(_fileno(stream)) && GetConsoleScreenBufferInfo(handle, &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (isatty(fileno(stream)) && ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 0;
}

} // namespace LineWrap
