#pragma once

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QList>
#include <QString>

// The list of a program's options in its --help, written here rather than cut out of
// QCommandLineParser's help, so that every word of it comes from the program's catalogues:
// "  --port <PORT>   The port of a device ...", descriptions wrapped at the line width: one
// column less than the terminal standard output shows (COLUMNS, or the terminal's own), or 79
// where it is no terminal.
class HelpText
{
    Q_DECLARE_TR_FUNCTIONS(HelpText)

public:
    static constexpr int DefaultLineWidth = 79;
    static int lineWidth();

    // The descriptions of the options every program takes, and its usage line.
    static QString helpDescription();
    static QString versionDescription();
    static QString languageDescription();
    // "Usage: NAME [options]".
    static QString usage(const QString &program);

    // "Options:" and one entry per option, in the order given.
    static QString options(const QList<QCommandLineOption> &options);
    // One option's entry, for a help that lists only some.
    static QString option(const QCommandLineOption &option);
    // Paragraphs on lines of at most lineWidth() columns. The lines of a paragraph, as its
    // translator broke them, are joined again (a blank between them unless both sides are
    // Chinese); a blank line parts paragraphs, and a line that begins with blanks stays one
    // (a list's item, a synopsis), its continuation lined up under its text.
    static QString paragraph(const QString &text);
    // How many columns a terminal gives text: East Asian characters take two.
    static int columns(const QString &text);
    // text padded with blanks to width columns.
    static QString padded(const QString &text, int width);
    // A synopsis after prefix on lines of lineWidth() columns, its further lines lined up under
    // prefix and the synopsis's own indent.
    static QString indented(const QString &synopsis, const QString &prefix);
};
