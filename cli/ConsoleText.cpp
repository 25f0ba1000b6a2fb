/*
 * Encodes text for the terminal, with control characters made visible in whole lines.
 */
#include "cli/ConsoleText.h"

#include "utils/LocalText.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ConsoleText {

QByteArray bytes(const QString &text)
{
    return LocalText::encoded(text);
}

QByteArray line(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // The line end is added after this loop, so a line feed inside text becomes \x0A and
        // cannot split the line.
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x")
                + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
    }
    return bytes(shown + u'\n');
}

void prepare()
{
#ifdef Q_OS_WIN
    ::SetConsoleOutputCP(CP_UTF8);
#endif
}

} // namespace ConsoleText
