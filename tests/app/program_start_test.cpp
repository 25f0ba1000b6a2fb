#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace {

// Long enough for a slow machine; a window that appears instead never ends by itself.
constexpr int FinishMs = 60000;

// A display number no X server answers on: neither its socket nor its lock file exists.
QString displayWithoutServer()
{
    for (int number = 97;; ++number) {
        const QString n = QString::number(number);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + n)
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return u':' + n;
    }
}

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program as a user would start it, without any display unless set says otherwise.
Outcome run(const QStringList &arguments, const std::map<QString, QString> &set = {})
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's debugging aids print by design; they are not the program's output.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "QT_DEBUG_PLUGINS", "QT_LOGGING_RULES"})
        environment.remove(QString::fromLatin1(name));
    // Should a window open after all, its settings go to a scratch home.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    for (const auto &[name, value] : set)
        environment.insert(name, value);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PROGRAM), arguments);
    Outcome outcome;
    if (!program.waitForStarted() || !program.waitForFinished(FinishMs)) {
        program.kill();
        program.waitForFinished();
        outcome.err = QStringLiteral("did not end by itself");
        return outcome;
    }
    outcome.exitCode
        = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -program.exitCode();
    outcome.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    outcome.err = QString::fromLocal8Bit(program.readAllStandardError());
    return outcome;
}

TEST(ProgramStart, WithoutADisplayItEndsWithOneLineNamingTheCommandLineProgram)
{
    const struct
    {
        const char *name;
        std::map<QString, QString> set;
    } rows[] = {
        {"no display at all", {}},
        {"a display no server answers on", {{QStringLiteral("DISPLAY"), displayWithoutServer()}}},
        {"a Wayland session whose socket is not there",
         {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("ostrel-no-such-socket")},
          {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = run({}, row.set);
        EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out;
        const QStringList lines = outcome.err.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << outcome.err;
        EXPECT_TRUE(outcome.err.endsWith(u'\n'));
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("ostrel-programmer: ")))
            << lines.first();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("no display"))) << lines.first();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("ostrel-cli"))) << lines.first();
    }
}

TEST(ProgramStart, OptionsWorkWithoutADisplay)
{
    const struct
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        QRegularExpression out;
        QRegularExpression err;
    } rows[] = {
        {"help",
         {QStringLiteral("--help")},
         0,
         QRegularExpression(QStringLiteral("^Usage: ostrel-programmer .*--version.*--trace"),
                            QRegularExpression::DotMatchesEverythingOption),
         QRegularExpression(QStringLiteral("^$"))},
        {"short help",
         {QStringLiteral("-h")},
         0,
         QRegularExpression(QStringLiteral("^Usage: ")),
         QRegularExpression(QStringLiteral("^$"))},
        {"version",
         {QStringLiteral("--version")},
         0,
         QRegularExpression(QStringLiteral("^ostrel-programmer \\d+(\\.\\d+)+\\n$")),
         QRegularExpression(QStringLiteral("^$"))},
        {"unknown option",
         {QStringLiteral("--bogus")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral(
             "^ostrel-programmer: .*bogus.*\\nTry 'ostrel-programmer --help'\\.\\n$"))},
        {"unexpected argument",
         {QStringLiteral("ttyUSB0")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral("^ostrel-programmer: unexpected argument 'ttyUSB0'"))},
        {"trace without its file",
         {QStringLiteral("--trace")},
         2,
         QRegularExpression(QStringLiteral("^$")),
         QRegularExpression(QStringLiteral("^ostrel-programmer: .*trace"))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.err;
        EXPECT_TRUE(row.out.match(outcome.out).hasMatch()) << outcome.out;
        EXPECT_TRUE(row.err.match(outcome.err).hasMatch()) << outcome.err;
    }
}

} // namespace
