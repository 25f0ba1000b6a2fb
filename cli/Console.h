#pragma once

#include <QByteArray>
#include <QString>

// Everything ostrel-cli writes on its standard output and standard error goes through here.
// Words for a person go out line by line in the console's encoding (the system's on Unix;
// UTF-8 on Windows, whose console is switched to UTF-8 when the program starts, so names and
// units show as typed), their control characters shown as \x1B...: a port name, a unit's label
// or a device server's text can then neither move the cursor nor rewrite what the terminal
// shows. Data for a program (JSON, CSV, a plan) goes out byte for byte. Each write goes out
// whole and at once, from any thread: a script reading a pipe sees each line as soon as it is
// written, and the lines of several ports' threads never mix.
namespace Console {

enum class Stream : quint8 { Out, Err };

// Switches a Windows console to UTF-8 and the standard streams to binary for the life of the
// program, so that what is written is what arrives; nothing elsewhere.
void prepare();

// One line for a person; its line end is added.
void writeLine(Stream stream, const QString &text);
// "WHO: text": what a port, a unit or the program (who) says.
void writeLine(Stream stream, const QString &who, const QString &text);
// Text for a person laid out in lines (a help, a list, a report), each line as writeLine writes
// it; a last line without its line end gets one.
void writeText(Stream stream, const QString &text);
// Data for a program, as it is.
void writeData(Stream stream, const QByteArray &bytes);

// The lines kept at the bottom of a terminal while a run goes on (its status line, the prompt
// the operator answers): everything written to the terminal goes above them, and they are drawn
// again below it, each cut to the terminal's width, the cursor at the end of the last, where
// what the operator types shows. Only while standard error is a terminal that takes cursor
// movements (canKeepFooter()); no lines take the footer away.
bool canKeepFooter();
void setFooter(const QStringList &lines);
// The operator pressed Enter at the footer's last line, and the terminal moved down a line by
// itself: the footer is drawn anew as footer, with answered (the prompt and what was typed) left
// above it as a line of its own.
void answerFooter(const QString &answered, const QStringList &footer);
// The terminal's bell, when standard error is a terminal.
void bell();

} // namespace Console
