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

QString OstrelApplication::s_languageFace;

QString OstrelApplication::chineseFace(const QString &language, const QStringList &families)
{
    // Windows' own face first, then those Linux distributions ship; the language's shapes
    // before a face of the other script's (Taiwanese and mainland forms of one character differ).
    static const QStringList traditional = {QStringLiteral("Microsoft JhengHei UI"),
                                            QStringLiteral("Microsoft JhengHei"),
                                            QStringLiteral("微軟正黑體"),
                                            QStringLiteral("Noto Sans CJK TC"),
                                            QStringLiteral("Noto Sans TC"),
                                            QStringLiteral("Source Han Sans TC"),
                                            QStringLiteral("Source Han Sans TW"),
                                            QStringLiteral("AR PL UMing TW"),
                                            QStringLiteral("PMingLiU"),
                                            QStringLiteral("新細明體"),
                                            QStringLiteral("WenQuanYi Micro Hei"),
                                            QStringLiteral("WenQuanYi Zen Hei"),
                                            QStringLiteral("Noto Sans CJK SC")};
    static const QStringList simplified = {QStringLiteral("Microsoft YaHei UI"),
                                           QStringLiteral("Microsoft YaHei"),
                                           QStringLiteral("微软雅黑"),
                                           QStringLiteral("Noto Sans CJK SC"),
                                           QStringLiteral("Noto Sans SC"),
                                           QStringLiteral("Source Han Sans SC"),
                                           QStringLiteral("Source Han Sans CN"),
                                           QStringLiteral("WenQuanYi Micro Hei"),
                                           QStringLiteral("WenQuanYi Zen Hei"),
                                           QStringLiteral("AR PL UMing CN"),
                                           QStringLiteral("SimSun"),
                                           QStringLiteral("宋体"),
                                           QStringLiteral("Noto Sans CJK TC")};
    if (!Language::isChinese(language))
        return {};
    for (const QString &face : language == QStringLiteral("zh_CN") ? simplified : traditional)
        if (families.contains(face, Qt::CaseInsensitive))
            return face;
    return {};
}

void OstrelApplication::useFontsFor(const QString &language)
{
    s_languageFace = chineseFace(language, QFontDatabase::families());
    if (!Language::isChinese(language))
        return;
    if (!s_languageFace.isEmpty()) {
        QFont font = QApplication::font();
        font.setFamilies({s_languageFace});
        QApplication::setFont(font);
    }
    QLocale::setDefault(QLocale(language));
}

QString OstrelApplication::faceFor(const QString &designFamily)
{
    return s_languageFace.isEmpty() ? installedFamily(designFamily) : s_languageFace;
}

void installFontSubstitutes()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Liberation Sans Narrow has the metrics of the narrow face the window was laid out with.
    // The form asks for the face installedFamily() finds, never for a missing one by its name:
    // that would cost a search through the system's fonts at every start.
    QFont::insertSubstitutions(QStringLiteral("Arial Narrow"),
                               {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial")});
    // The banner's and the message box's face, where Windows' is missing: in Chinese the
    // language's face takes its place (useFontsFor), so here it draws Latin text, which a
    // Latin face opens far faster than a face with all of Chinese.
    const QStringList latinFaces{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    QFont::insertSubstitutions(QStringLiteral("Microsoft JhengHei UI"), latinFaces);
    QFont::insertSubstitutions(QStringLiteral("微軟正黑體"), latinFaces);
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
