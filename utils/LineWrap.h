#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// Text on lines that fit a terminal: East Asian characters take two columns, Chinese breaks
// between any two of its characters, no line starts with closing punctuation (，。）」 and the
// like stay with what they close) nor ends with opening punctuation, and a word longer than a
// line (a path) breaks after one of its separators (/ or \), or where the line ends when it has
// none.
namespace LineWrap {

// How many columns a terminal gives text.
int columns(const QString &text);
// text with the blank between a word and the number it names ("address 258", "位址 258",
// "19200 8N1") and between a number and its unit ("410 MHz") made a no-break space: the pair
// stays on one line wherever the line ends.
QString withPairsHeld(const QString &text);
// text on lines of at most width columns; its own line breaks stay. Lines after the first begin
// with indent blanks (a hanging indent), within the width.
QStringList lines(const QString &text, int width, int indent = 0);
// The width of the terminal stream writes to: COLUMNS when it is set, else the terminal's own;
// 0 when stream is no terminal (a pipe, a file), whose lines are not wrapped.
int terminalWidth(std::FILE *stream);
// Where a line laid out in columns goes on when it wraps: under its second column
// ("  0    every port succeeded", "  --port <PORT>  The port..."), else under its first word.
int hangingIndent(const QString &line);

} // namespace LineWrap
