#include "utils/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>

namespace Language {

namespace {

const QString OverrideVariable = QStringLiteral("OSTREL_LANGUAGE");
const QString FolderVariable = QStringLiteral("OSTREL_TRANSLATIONS_DIR");
const QString EmbeddedFolder = QStringLiteral(":/i18n");
const QString LanguageOption = QStringLiteral("--language");
// Qt's own texts: standard buttons, the command-line parser's words.
const QString QtCatalogue = QStringLiteral("qtbase");
// Beside the programs on Windows, where no system folder holds Qt's catalogues.
const QString BesideFolder = QStringLiteral("translations");

// For example :/i18n, engine and zh_TW give :/i18n/engine_zh_TW.qm.
QString catalogueFile(const QString &folder, const QString &catalogue, const QString &language)
{
    return folder + u'/' + catalogue + u'_' + language + QStringLiteral(".qm");
}

QStringList ourFolders()
{
    QStringList found;
    // This folder comes first, so its catalogues are preferred to the embedded ones.
    if (const QString folder = qEnvironmentVariable(FolderVariable.toLatin1()); !folder.isEmpty())
        found << folder;
    found << EmbeddedFolder;
    return found;
}

// The engine catalogue stands for the whole language: without it a language is not chosen, even if
// other catalogues exist.
bool hasCatalogue(const QString &language)
{
    for (const QString &folder : ourFolders())
        if (QFileInfo::exists(catalogueFile(folder, QStringLiteral("engine"), language)))
            return true;
    return false;
}

} // namespace

QString normalized(const QString &code)
{
    // "zh_TW.UTF-8@variant", "zh-Hant-TW": the encoding and modifier say nothing of the language.
    QString text = code.section(u'.', 0, 0).section(u'@', 0, 0).trimmed();
    text.replace(u'-', u'_');
    // Letters and digits only, as in a file name: anything else names no language.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plain.match(text).hasMatch())
        return {};
    if (text == QStringLiteral("C") || text == QStringLiteral("POSIX"))
        return QString(English);
    // A text of underscores alone passes the pattern but has no parts; value(0) then gives an
    // empty string instead of failing.
    const QStringList parts = text.split(u'_', Qt::SkipEmptyParts);
    const QString language = parts.value(0).toLower();
    if (language == QStringLiteral("en"))
        return QString(English);
    if (language == QStringLiteral("zh")) {
        // Traditional characters are read in Taiwan, Hong Kong and Macao, and wherever the
        // script is named; Simplified everywhere else.
        for (const QString &part : parts.mid(1)) {
            // Compared in upper case, so zh-Hant and zh_tw both give zh_TW, while plain zh or
            // zh_SG falls through to zh_CN.
            const QString upper = part.toUpper();
            if (upper == QStringLiteral("HANT") || upper == QStringLiteral("TW")
                || upper == QStringLiteral("HK") || upper == QStringLiteral("MO"))
                return QStringLiteral("zh_TW");
        }
        return QStringLiteral("zh_CN");
    }
    // The code of a catalogue a translator made.
    return text;
}

QStringList systemLanguages()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // As gettext reads them: the first of LC_ALL, LC_MESSAGES and LANG is the locale of the
    // messages; LANGUAGE's list goes before it, unless that locale is C, whose output is fixed.
    QString locale;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty())
            break;
    }
    if (locale.isEmpty() || locale == QStringLiteral("C") || locale == QStringLiteral("POSIX"))
        return {locale.isEmpty() ? QStringLiteral("C") : locale};
    QStringList languages = qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    languages << locale;
    return languages;
#else
    return QLocale::system().uiLanguages();
#endif
}

QStringList available()
{
    QStringList found;
    for (const QString &folder : ourFolders()) {
        const QStringList files
            = QDir(folder).entryList({QStringLiteral("engine_*.qm")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            const QString language = file.mid(7).chopped(3);
            if (!found.contains(language))
                found << language;
        }
    }
    // Traditional before Simplified, as --help names them; a translator's own after them.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        const auto rank = [](const QString &code) {
            return code == u"zh_TW" ? 0 : code == u"zh_CN" ? 1 : 2;
        };
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    found << QString(English);
    return found;
}

namespace {

// The language a code names, when there is one to speak: English, or one with a catalogue.
QString spoken(const QString &code)
{
    const QString language = normalized(code);
    if (language == QString(English) || (!language.isEmpty() && hasCatalogue(language)))
        return language;
    return {};
}

} // namespace

Choice choose(const QString &override)
{
    Choice choice;
    const QString variable = qEnvironmentVariable(OverrideVariable.toLatin1());
    if (!override.isEmpty()) {
        choice.language = spoken(override);
        if (choice.language.isEmpty()) {
            choice.refusedFrom = Choice::Given::Option;
            choice.refused = override;
        }
    } else if (!variable.isEmpty()) {
        choice.language = spoken(variable);
        if (choice.language.isEmpty()) {
            choice.refusedFrom = Choice::Given::Variable;
            choice.refused = variable;
        }
    }
    if (!choice.language.isEmpty())
        return choice;
    for (const QString &candidate : systemLanguages()) {
        choice.language = spoken(candidate);
        if (!choice.language.isEmpty())
            return choice;
    }
    choice.language = QString(English);
    return choice;
}

QString fromArguments(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QStringLiteral("--"))
            break;
        if (argument == LanguageOption)
            return arguments.value(i + 1);
        // The option name has 10 characters, so for --language=zh_TW the value starts at position
        // 11. In the form with a blank, a missing value gives an empty string.
        if (argument.startsWith(LanguageOption + u'='))
            return argument.mid(LanguageOption.size() + 1);
    }
    return {};
}

QStringList install(const QString &language, const QStringList &catalogues)
{
    QStringList missing;
    if (language.isEmpty() || language == QString(English))
        return missing;
    QCoreApplication *application = QCoreApplication::instance();
    for (const QString &catalogue : catalogues) {
        // The application owns the translator, which must live as long as it is installed. Each
        // catalogue is taken from the first folder where it loads; one found nowhere is deleted
        // and reported by name.
        auto *translator = new QTranslator(application);
        bool loaded = false;
        for (const QString &folder : ourFolders()) {
            if (translator->load(catalogueFile(folder, catalogue, language))) {
                loaded = true;
                break;
            }
        }
        if (loaded)
            QCoreApplication::installTranslator(translator);
        else {
            missing << catalogue;
            delete translator;
        }
    }
    auto *qt = new QTranslator(application);
    const QString besidePrograms
        = QDir(QCoreApplication::applicationDirPath()).filePath(BesideFolder);
    // The second folder is tried only if the first load fails. Qt's catalogue is not reported as
    // missing, since the program's own texts do not depend on it.
    if (qt->load(QtCatalogue + u'_' + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || qt->load(QtCatalogue + u'_' + language, besidePrograms))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return missing;
}

// Expects a code as normalized() returns it; the comparison is case-sensitive.
bool isChinese(const QString &language)
{
    return language.startsWith(QStringLiteral("zh"));
}

} // namespace Language
