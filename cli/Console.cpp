#include "cli/Console.h"

#include <QStringList>

#include <cstdio>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

std::mutex writing;

QByteArray encoded(const QString &text)
{
#ifdef Q_OS_WIN
    return text.toUtf8();
#else
    return text.toLocal8Bit();
#endif
}

// The line as the terminal is to show it, with its line end.
QString shown(const QString &line)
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
    return text + u'\n';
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
    std::FILE *file = stream == Stream::Out ? stdout : stderr;
    std::lock_guard lock(writing);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::fflush(file);
}

void writeLine(Stream stream, const QString &text)
{
    writeData(stream, encoded(shown(text)));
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
        whole += shown(line);
    writeData(stream, encoded(whole));
}

} // namespace Console
