#include "utils/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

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

QString catalogueFile(const QString &folder, const QString &catalogue, const QString &language)
{
    return folder + u'/' + catalogue + u'_' + language + QStringLiteral(".qm");
}

QStringList ourFolders()
{
    QStringList found;
    if (const QString folder = qEnvironmentVariable(FolderVariable.toLatin1()); !folder.isEmpty())
        found << folder;
    found << EmbeddedFolder;
    return found;
}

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
    const QStringList parts = text.split(u'_', Qt::SkipEmptyParts);
    const QString language = parts.value(0).toLower();
    if (language == QStringLiteral("en"))
        return QString(English);
    if (language == QStringLiteral("zh")) {
        // Traditional characters are read in Taiwan, Hong Kong and Macao, and wherever the
        // script is named; Simplified everywhere else.
        for (const QString &part : parts.mid(1)) {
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

QString choose(const QString &override)
{
    QStringList candidates;
    if (!override.isEmpty())
        candidates << override;
    else if (const QString variable = qEnvironmentVariable(OverrideVariable.toLatin1());
             !variable.isEmpty())
        candidates << variable;
    else
        candidates = QLocale::system().uiLanguages();
    for (const QString &candidate : std::as_const(candidates)) {
        const QString language = normalized(candidate);
        if (language == QString(English))
            return language;
        if (!language.isEmpty() && hasCatalogue(language))
            return language;
    }
    return QString(English);
}

QString fromArguments(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QStringLiteral("--"))
            break;
        if (argument == LanguageOption)
            return arguments.value(i + 1);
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
    if (qt->load(QtCatalogue + u'_' + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || qt->load(QtCatalogue + u'_' + language, besidePrograms))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return missing;
}

bool isChinese(const QString &language)
{
    return language.startsWith(QStringLiteral("zh"));
}

} // namespace Language
