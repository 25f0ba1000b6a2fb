// ostrel-cli and ostrel-devsim in the user's language: the words change, the JSON a script reads
// and the exit codes never do, and --language wins over the language the user's locale names.

#include "utils/LineWrap.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Starts the real programs as child processes under a chosen locale and compares their output and
// exit codes. run() builds the environment and collects an Outcome, cli() fixes the program, and
// the fixture supplies a port path that does not exist, so no device is needed. English under the
// C locale is the baseline for the other languages, and a pseudo-language that marks its texts
// with "[[" shows which ones went through a catalogue.
constexpr int FinishMs = 20000;

struct Outcome
{
    // Stays -1 when the program does not start or finish in time, so such a run cannot match the
    // expected codes 0, 2 and 3.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program under LANG=locale (and the variables given) with the arguments; no port it names
// exists.
Outcome run(const char *program, const QString &locale, const QStringList &arguments,
            const QMap<QString, QString> &variables = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "OSTREL_LANGUAGE"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("LANG"), locale);
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    environment.insert(QStringLiteral("OSTREL_TRANSLATIONS_DIR"),
                       QStringLiteral(OSTREL_PSEUDO_FOLDER));
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(program), arguments);
    Outcome result;
    if (!process.waitForFinished(FinishMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

Outcome cli(const QString &locale, const QStringList &arguments,
            const QMap<QString, QString> &variables = {})
{
    return run(OSTREL_CLI_PROGRAM, locale, arguments, variables);
}

bool hasHan(const QByteArray &bytes)
{
    // Decoding to UCS-4 gives whole code points to compare. Only the main block of CJK ideographs
    // counts: U+4E0D does, while the full stop U+3002 does not, so Chinese punctuation alone is
    // not enough.
    for (const char32_t c : QString::fromUtf8(bytes).toUcs4())
        if (c >= 0x4E00 && c <= 0x9FFF)
            return true;
    return false;
}

class CliLanguage : public ::testing::Test
{
protected:
    // A port that cannot exist: every run ends the same way, nothing is opened.
    QString port() const { return scratch.filePath(QStringLiteral("missing/ttyX")); }
    // Each test gets its own folder, removed with the fixture. Within a test the path stays the
    // same, so outputs that quote it can be compared byte for byte.
    QTemporaryDir scratch;
};

TEST_F(CliLanguage, TheJsonAndTheExitCodesAreTheSameInEveryLanguage)
{
    // One read, one write with an address above 65535 and one with an address in range, so that
    // refused values are compared as well as the missing port.
    const QList<QStringList> commands = {
        {"read", "--port", port(), "--json"},
        {"write", "--port", port(), "--set-address", "70000", "--json"},
        {"write", "--port", port(), "--set-address", "7", "--json"},
    };
    for (const QStringList &command : commands) {
        const Outcome english = cli(QStringLiteral("C"), command);
        // Without this, two runs that both printed nothing would compare as equal.
        ASSERT_FALSE(english.out.isEmpty()) << command.join(u' ').toStdString();
        for (const QString &locale :
             {QStringLiteral("zh_TW.UTF-8"), QStringLiteral("zh_CN.UTF-8")}) {
            // The option is tried under both locales, so zh_CN with --language zh_TW also covers
            // the two disagreeing.
            for (const QStringList &extra : {QStringList{}, QStringList{"--language", "zh_TW"}}) {
                const Outcome other = cli(locale, command + extra);
                const std::string what
                    = (locale + u' ' + (command + extra).join(u' ')).toStdString();
                EXPECT_EQ(other.out, english.out) << what;
                EXPECT_EQ(other.exitCode, english.exitCode) << what;
            }
        }
    }
}

TEST_F(CliLanguage, TheLanguageComesFromTheLocaleAndTheOptionWins)
{
    const QStringList read{"read", "--port", port()};
    const Outcome english = cli(QStringLiteral("C"), read);
    EXPECT_EQ(english.exitCode, 3);
    EXPECT_TRUE(english.out.contains("does not exist.")) << english.out.constData();

    const struct
    {
        const char *name;
        QString locale;
        QStringList extra;
        bool chinese;
    } rows[] = {
        {"Traditional Chinese from LANG", "zh_TW.UTF-8", {}, true},
        {"Simplified Chinese from LANG", "zh_CN.UTF-8", {}, true},
        {"a language without a catalogue", "de_DE.UTF-8", {}, false},
        {"--language en over a Chinese locale", "zh_TW.UTF-8", {"--language", "en"}, false},
        {"--language zh_CN over C", "C", {"--language", "zh_CN"}, true},
        {"--language=zh_TW before the command", "C", {}, true},
    };
    QByteArray traditional;
    QByteArray simplified;
    for (const auto &row : rows) {
        QStringList arguments = read + row.extra;
        if (QString::fromLatin1(row.name).contains(u"before the command"))
            arguments.prepend(QStringLiteral("--language=zh_TW"));
        const Outcome other = cli(row.locale, arguments);
        EXPECT_EQ(other.exitCode, english.exitCode) << row.name;
        EXPECT_EQ(hasHan(other.out), row.chinese) << row.name << ": " << other.out.constData();
        if (!row.chinese)
            EXPECT_EQ(other.out, english.out) << row.name;
        if (row.locale.startsWith(u"zh_TW") && row.extra.isEmpty())
            traditional = other.out;
        if (row.locale.startsWith(u"zh_CN") && row.extra.isEmpty())
            simplified = other.out;
    }
    // Each script has its own catalogue, not one converted from the other.
    EXPECT_NE(traditional, simplified);

    // Before the commands that work with a plan or a record too.
    for (const char *command : {"plan", "provision", "report"}) {
        const Outcome help = cli(QStringLiteral("C"), {"--language", "zh_TW", command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command << ": " << help.err.constData();
        EXPECT_TRUE(hasHan(help.out)) << command << ": " << help.out.constData();
    }
}

// Every text ostrel-cli says comes through its catalogues: in the pseudo-language each is marked.
TEST_F(CliLanguage, EveryTextComesFromTheCatalogues)
{
    const QByteArray mark("[[");
    // The mark may stand anywhere in the line, since an option's line begins with the option
    // itself, which is not translated.
    const auto marked = [&](const QByteArray &line) {
        return line.contains(mark);
    };

    const Outcome result
        = cli(QStringLiteral("C"), {"read", "--port", port(), "--language", "pseudo"});
    EXPECT_TRUE(marked(result.out)) << result.out.constData();
    // A write with no setting to change is a usage error: exit code 2, with its text on stderr
    // rather than stdout.
    const Outcome usage
        = cli(QStringLiteral("C"), {"write", "--port", port(), "--language", "pseudo"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(marked(usage.err)) << usage.err.constData();

    for (const char *command : {"read", "write", "ports", "plan", "report"}) {
        const Outcome help = cli(QStringLiteral("C"), {command, "--help", "--language", "pseudo"});
        EXPECT_EQ(help.exitCode, 0) << command;
        // Each option's description, and the usage and exit code headings.
        static const QRegularExpression optionLine(QStringLiteral("^  -"));
        // Counts the lines checked, so that help whose layout no longer matches the pattern fails
        // instead of passing with nothing looked at.
        int options = 0;
        for (const QByteArray &line : help.out.split('\n')) {
            const QString text = QString::fromUtf8(line);
            // An option alone on its line, such as "  --json", has no blank left once trimmed and
            // is skipped, as there is no description to be marked.
            if (optionLine.match(text).hasMatch()
                && text.contains(QStringLiteral("  "), Qt::CaseSensitive)
                && text.trimmed().contains(u' ')) {
                ++options;
                EXPECT_TRUE(marked(line)) << command << ": " << line.constData();
            }
        }
        EXPECT_GT(options, 0) << command;
        EXPECT_TRUE(marked(help.out.split('\n').value(0)))
            << command << ": " << help.out.constData();
    }
    const Outcome devsim
        = run(OSTREL_DEVSIM_PROGRAM, QStringLiteral("C"), {"--help", "--language", "pseudo"});
    EXPECT_TRUE(marked(devsim.out.split('\n').value(0))) << devsim.out.constData();
    // No --language here, so the simulator has to take its language from LANG alone.
    const Outcome devsimUsage
        = run(OSTREL_DEVSIM_PROGRAM, QStringLiteral("zh_TW.UTF-8"), {"--baud", "115200"});
    EXPECT_EQ(devsimUsage.exitCode, 2);
    EXPECT_TRUE(hasHan(devsimUsage.err)) << devsimUsage.err.constData();
}

// A language named that is not there is a usage error in the system's language that names the
// languages there are: never English in its place, nothing opened.
TEST_F(CliLanguage, AnUnknownLanguageIsRefusedInTheUsersLanguage)
{
    const QStringList read{"read", "--port", port()};
    const struct
    {
        const char *name;
        const char *program;
        QStringList arguments;
        QMap<QString, QString> variables;
        const char *refused;
    } rows[] = {
        {"ostrel-cli --language tw",
         OSTREL_CLI_PROGRAM,
         read + QStringList{"--language", "tw"},
         {},
         "tw"},
        {"ostrel-cli --language=de_DE",
         OSTREL_CLI_PROGRAM,
         QStringList{"--language=de_DE"} + read,
         {},
         "de_DE"},
        {"ostrel-cli under OSTREL_LANGUAGE=bogus",
         OSTREL_CLI_PROGRAM,
         read,
         {{"OSTREL_LANGUAGE", "bogus"}},
         "bogus"},
        {"ostrel-cli plan --language tw",
         OSTREL_CLI_PROGRAM,
         {"plan", "--units", "2", "--first-address", "1", "--language", "tw"},
         {},
         "tw"},
        {"ostrel-devsim --language tw", OSTREL_DEVSIM_PROGRAM, {"--language", "tw"}, {}, "tw"},
    };
    for (const auto &row : rows) {
        const Outcome refused
            = run(row.program, QStringLiteral("zh_TW.UTF-8"), row.arguments, row.variables);
        const QString said = QString::fromUtf8(refused.err);
        EXPECT_EQ(refused.exitCode, 2) << row.name << ": " << refused.err.constData();
        EXPECT_TRUE(refused.out.isEmpty()) << row.name << ": " << refused.out.constData();
        EXPECT_TRUE(said.contains(QStringLiteral("'%1'").arg(QString::fromUtf8(row.refused))))
            << row.name << ": " << refused.err.constData();
        // The languages there are, in the system's language (Traditional Chinese here).
        EXPECT_TRUE(said.contains(QStringLiteral("zh_TW、zh_CN、pseudo 或 en"))
                    || said.contains(QStringLiteral("zh_TW、zh_CN 或 en")))
            << row.name << ": " << refused.err.constData();
    }
    // With --json the refusal is the usage object a script reads.
    const Outcome json
        = cli(QStringLiteral("C"), read + QStringList{"--json"}, {{"OSTREL_LANGUAGE", "tw"}});
    EXPECT_EQ(json.exitCode, 2);
    EXPECT_TRUE(json.out.contains("\"usage\"")) << json.out.constData();
}

// The window tells a language that is not there on standard error and in its trace, and opens
// in the system's language all the same: a window started from a desktop has no exit code to
// read.
TEST_F(CliLanguage, TheWindowTellsAnUnknownLanguageAndStartsInTheSystems)
{
    const QString trace = scratch.filePath(QStringLiteral("trace.txt"));
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "OSTREL_LANGUAGE"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), scratch.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.path());
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral(OSTREL_WINDOW_PROGRAM),
                 {"--language", "tw", "--trace", trace, "--port", port()});
    ASSERT_TRUE(window.waitForStarted());
    // Shown: the trace says so; then closed as a desktop's logout closes it.
    QFile traced(trace);
    bool shown = false;
    for (int i = 0; i < 200 && !shown; ++i) {
        window.waitForReadyRead(100);
        shown = traced.open(QIODevice::ReadOnly) && traced.readAll().contains("window shown");
        traced.close();
    }
    ASSERT_TRUE(shown);
    window.terminate();
    ASSERT_TRUE(window.waitForFinished(FinishMs));
    const QString said = QString::fromUtf8(window.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("--language"))
                && said.contains(QStringLiteral("'tw'")))
        << said.toStdString();
    // Worded in the system's language: the window's catalogues were installed.
    EXPECT_TRUE(hasHan(said.toUtf8())) << said.toStdString();
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(traced.readAll()).contains(QStringLiteral("'tw'")));
}

// The bytes of text in the character set named, as iconv makes them.
QByteArray inCharacterSet(const QByteArray &utf8, const char *set)
{
    iconv_t converter = iconv_open(set, "UTF-8");
    if (converter == iconv_t(-1))
        return {};
    QByteArray out(utf8.size() * 4 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *to = out.data();
    size_t toLeft = size_t(out.size());
    const bool whole = iconv(converter, &in, &inLeft, &to, &toLeft) != size_t(-1);
    iconv_close(converter);
    return whole ? out.first(out.size() - qsizetype(toLeft)) : QByteArray();
}

// A terminal whose locale is not UTF-8 gets its own character set; the JSON stays UTF-8.
TEST_F(CliLanguage, ATerminalInBig5OrGb18030GetsItsOwnCharacterSet)
{
    const struct
    {
        const char *locale;
        const char *utf8Locale;
        const char *set;
        QStringList arguments;
    } rows[] = {
        {"zh_TW.Big5", "zh_TW.UTF-8", "BIG5", {"read", "--port", port()}},
        {"zh_CN.GB18030", "zh_CN.UTF-8", "GB18030", {"read", "--help"}},
        {"zh_CN.GB18030", "zh_CN.UTF-8", "GB18030", {"plan", "--units", "0"}},
    };
    for (const auto &row : rows) {
        const Outcome local = cli(QString::fromLatin1(row.locale), row.arguments);
        const Outcome utf8 = cli(QString::fromLatin1(row.utf8Locale), row.arguments);
        ASSERT_TRUE(hasHan(utf8.out + utf8.err)) << row.locale;
        EXPECT_EQ(local.exitCode, utf8.exitCode) << row.locale;
        EXPECT_EQ(local.out, inCharacterSet(utf8.out, row.set)) << row.locale;
        EXPECT_EQ(local.err, inCharacterSet(utf8.err, row.set)) << row.locale;
    }
    const Outcome json = cli(QStringLiteral("zh_TW.Big5"), {"read", "--port", port(), "--json"});
    EXPECT_EQ(json.out, cli(QStringLiteral("C"), {"read", "--port", port(), "--json"}).out);
}

// Every line the programs print for a person fits the terminal (COLUMNS, as a terminal of that
// width sets it) in every language: one column free, East Asian characters two wide, no line
// begun with closing punctuation, a long path broken only after a separator.
TEST_F(CliLanguage, EveryLineFitsTheTerminalInEveryLanguage)
{
    const QString longPath = scratch.filePath(
        QStringLiteral("a/folder/with/a/rather/long/name/for/the/adapter/ttyUSB0"));
    const struct
    {
        const char *program;
        QStringList arguments;
    } runs[] = {
        {OSTREL_CLI_PROGRAM, {"--help"}},
        {OSTREL_CLI_PROGRAM, {"ports", "--help"}},
        {OSTREL_CLI_PROGRAM, {"read", "--help"}},
        {OSTREL_CLI_PROGRAM, {"write", "--help"}},
        {OSTREL_CLI_PROGRAM, {"plan", "--help"}},
        {OSTREL_CLI_PROGRAM, {"provision", "--help"}},
        {OSTREL_CLI_PROGRAM, {"report", "--help"}},
        {OSTREL_CLI_PROGRAM, {"read", "--port", longPath}},
        {OSTREL_CLI_PROGRAM, {"write", "--port", longPath}},
        {OSTREL_CLI_PROGRAM, {"plan", "--units", "0"}},
        {OSTREL_CLI_PROGRAM, {"provision", longPath + QStringLiteral(".csv")}},
        {OSTREL_CLI_PROGRAM, {"report", longPath + QStringLiteral(".record.jsonl")}},
        {OSTREL_DEVSIM_PROGRAM, {"--help"}},
        {OSTREL_WINDOW_PROGRAM, {"--help"}},
    };
    static const QString closing = QStringLiteral("，。、；：！？）」』〉》】");
    for (const QString &locale :
         {QStringLiteral("C"), QStringLiteral("zh_TW.UTF-8"), QStringLiteral("zh_CN.UTF-8")}) {
        for (const int width : {80, 60}) {
            for (const auto &run : runs) {
                const Outcome said = ::run(run.program, locale, run.arguments,
                                           {{"COLUMNS", QString::number(width)}});
                const QStringList lines
                    = QString::fromUtf8(said.out + said.err).split(u'\n', Qt::SkipEmptyParts);
                const std::string what
                    = (locale + u' ' + QString::number(width) + u' ' + run.arguments.join(u' '))
                          .toStdString();
                ASSERT_FALSE(lines.isEmpty()) << what;
                for (const QString &line : lines) {
                    EXPECT_LE(LineWrap::columns(line), width - 1)
                        << what << "\n  " << line.toStdString();
                    const QString text = line.trimmed();
                    EXPECT_FALSE(closing.contains(text.front()))
                        << what << "\n  " << line.toStdString();
                }
                // Where the long path runs over a line's end, it breaks after a separator.
                const QString folder = longPath.section(u'/', 0, -2);
                for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                    const QString end = lines.at(i).trimmed();
                    if (!end.isEmpty() && folder.contains(end.section(u' ', -1))
                        && end.section(u' ', -1).size() > 8)
                        EXPECT_TRUE(end.endsWith(u'/')) << what << "\n  " << end.toStdString();
                }
            }
        }
    }
}

} // namespace
