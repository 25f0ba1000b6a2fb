#include "ConsoleText.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ConsoleText {

QByteArray bytes(const QString &text)
{
#ifdef Q_OS_WIN
    return text.toUtf8();
#else
    return text.toLocal8Bit();
#endif
}

void prepare()
{
#ifdef Q_OS_WIN
    ::SetConsoleOutputCP(CP_UTF8);
#endif
}

} // namespace ConsoleText
