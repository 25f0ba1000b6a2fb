#include "OstrelApplication.h"

#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>

#include <exception>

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

bool OstrelApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
    return false;
}

void OstrelApplication::showError(const QString &what)
{
    QMessageBox::critical(activeWindow(), title(), what);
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
