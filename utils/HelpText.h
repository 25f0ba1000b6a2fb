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

    // "Options:" and one entry per option, in the order given.
    static QString options(const QList<QCommandLineOption> &options);
};
