#include "utils/AppVersion.h"

namespace AppVersion {

QString fileVersion()
{
    return QStringLiteral(OSTREL_FILE_VERSION);
}

QString cut(const QString &version, int parts)
{
    QString text = version;
    const auto cutLastPart = [&text] {
        const qsizetype dot = text.lastIndexOf(u'.');
        text = dot < 0 ? QString() : text.left(dot);
    };
    if (parts <= 3)
        cutLastPart();
    if (parts <= 2)
        cutLastPart();
    if (parts <= 1)
        cutLastPart();
    return text;
}

QString text(int parts)
{
    return cut(fileVersion(), parts);
}

} // namespace AppVersion
