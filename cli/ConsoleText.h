#pragma once

#include <QByteArray>
#include <QString>

// Text as the terminal shows it: the locale's character set on Unix (LocalText); UTF-8 on
// Windows, whose console is switched to UTF-8 when the program starts, so names and units show
// as typed.
namespace ConsoleText {

QByteArray bytes(const QString &text);
// One line of output and its line end, its control characters shown as \x1B...: a port name or
// a device server's text can then neither move the cursor nor rewrite what the terminal shows.
QByteArray line(const QString &text);

// Switches a Windows console to UTF-8 for the life of the program; nothing elsewhere.
void prepare();

} // namespace ConsoleText
