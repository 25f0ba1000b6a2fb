#pragma once

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QList>
#include <QString>

// The list of a program's options in its --help, written here rather than cut out of
// QCommandLineParser's help, so that every word of it comes from the program's catalogues:
// "  --port <PORT>   The port of a device ...", descriptions wrapped at the line width.
class HelpText
{
    Q_DECLARE_TR_FUNCTIONS(HelpText)

public:
    static constexpr int LineWidth = 79;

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
    // A paragraph on lines of at most LineWidth columns.
    static QString paragraph(const QString &text);
    // How many columns a terminal gives text: East Asian characters take two.
    static int columns(const QString &text);
    // text padded with blanks to width columns.
    static QString padded(const QString &text, int width);
    // Lines after the first of a synopsis lined up under prefix, as wide as the terminal shows
    // it.
    static QString indented(const QString &synopsis, const QString &prefix);
};
