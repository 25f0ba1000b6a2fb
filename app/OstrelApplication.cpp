#include "app/OstrelApplication.h"

#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QMessageBox>

#include "utils/Language.h"

OstrelApplication::OstrelApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(title());
    setApplicationVersion(QStringLiteral(OSTREL_FILE_VERSION));
    installFontSubstitutes();
}

QString OstrelApplication::title()
{
    return QStringLiteral("Ostrel-4.5 Programmer");
}

void OstrelApplication::showError(const QString &what)
{
    QMessageBox::critical(activeWindow(), title(), what);
}

void OstrelApplication::useFontsFor(const QString &language)
{
    if (!Language::isChinese(language))
        return;
    // A face of the language's own script first, then one with both scripts.
    const QStringList chinese = language == QStringLiteral("zh_CN")
        ? QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK TC")}
        : QStringList{QStringLiteral("Noto Sans CJK TC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("AR PL UMing TW")};
    // The characters the Latin faces lack come from the first of these the system has.
    for (const QString &family :
         {QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
          QStringLiteral("Microsoft JhengHei UI"), QStringLiteral("微軟正黑體")}) {
        QStringList faces = QFont::substitutes(family);
        for (const QString &face : chinese)
            faces.removeAll(face);
        const bool designIsChinese = family != QStringLiteral("Arial Narrow")
            && family != QStringLiteral("Liberation Sans Narrow");
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, designIsChinese ? chinese + faces : faces + chinese);
    }
    QLocale::setDefault(QLocale(language));
}

void installFontSubstitutes()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Liberation Sans Narrow has the metrics of the narrow face the window was laid out with.
    // Where fontconfig chooses the faces it takes that face for Arial Narrow by itself (its
    // metric aliases), and naming it here as well costs a second search for fallback faces at
    // every start.
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
    QFont::insertSubstitutions(QStringLiteral("Arial Narrow"),
                               {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial")});
#endif
    const QStringList chineseFaces{QStringLiteral("Noto Sans CJK TC"),
                                   QStringLiteral("AR PL UMing TW"),
                                   QStringLiteral("Liberation Sans")};
    QFont::insertSubstitutions(QStringLiteral("Microsoft JhengHei UI"), chineseFaces);
    QFont::insertSubstitutions(QStringLiteral("微軟正黑體"), chineseFaces);
}

QString installedFamily(const QString &designFamily)
{
    // The list of families, unlike a lookup by name, asks fontconfig nothing more.
    const QStringList families = QFontDatabase::families();
    if (families.contains(designFamily, Qt::CaseInsensitive))
        return designFamily;
    for (const QString &substitute : QFont::substitutes(designFamily))
        if (families.contains(substitute, Qt::CaseInsensitive))
            return substitute;
    return designFamily;
}
