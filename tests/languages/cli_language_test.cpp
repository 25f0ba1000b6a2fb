// ostrel-cli and ostrel-devsim in the user's language: the words change, the JSON a script reads
// and the exit codes never do, and --language wins over the language the user's locale names.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int FinishMs = 20000;

struct Outcome
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program under LANG=locale with the arguments; no port it names exists.
Outcome run(const char *program, const QString &locale, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "OSTREL_LANGUAGE"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("LANG"), locale);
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

Outcome cli(const QString &locale, const QStringList &arguments)
{
    return run(OSTREL_CLI_PROGRAM, locale, arguments);
}

bool hasHan(const QByteArray &bytes)
{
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
    QTemporaryDir scratch;
};

TEST_F(CliLanguage, TheJsonAndTheExitCodesAreTheSameInEveryLanguage)
{
    const QList<QStringList> commands = {
        {"read", "--port", port(), "--json"},
        {"write", "--port", port(), "--set-address", "70000", "--json"},
        {"write", "--port", port(), "--set-address", "7", "--json"},
    };
    for (const QStringList &command : commands) {
        const Outcome english = cli(QStringLiteral("C"), command);
        ASSERT_FALSE(english.out.isEmpty()) << command.join(u' ').toStdString();
        for (const QString &locale :
             {QStringLiteral("zh_TW.UTF-8"), QStringLiteral("zh_CN.UTF-8")}) {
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
    const auto marked = [&](const QByteArray &line) {
        return line.contains(mark);
    };

    const Outcome result
        = cli(QStringLiteral("C"), {"read", "--port", port(), "--language", "pseudo"});
    EXPECT_TRUE(marked(result.out)) << result.out.constData();
    const Outcome usage
        = cli(QStringLiteral("C"), {"write", "--port", port(), "--language", "pseudo"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(marked(usage.err)) << usage.err.constData();

    for (const char *command : {"read", "write", "ports", "plan", "report"}) {
        const Outcome help = cli(QStringLiteral("C"), {command, "--help", "--language", "pseudo"});
        EXPECT_EQ(help.exitCode, 0) << command;
        // Each option's description, and the usage and exit code headings.
        static const QRegularExpression optionLine(QStringLiteral("^  -"));
        int options = 0;
        for (const QByteArray &line : help.out.split('\n')) {
            const QString text = QString::fromUtf8(line);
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
    const Outcome devsimUsage
        = run(OSTREL_DEVSIM_PROGRAM, QStringLiteral("zh_TW.UTF-8"), {"--baud", "115200"});
    EXPECT_EQ(devsimUsage.exitCode, 2);
    EXPECT_TRUE(hasHan(devsimUsage.err)) << devsimUsage.err.constData();
}

} // namespace
