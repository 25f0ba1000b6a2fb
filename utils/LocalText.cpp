#include "utils/LocalText.h"

#include <QList>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#endif

namespace LocalText {

#include <QList>

#if defined(Q_OS_UNIX)
namespace {

// "UTF-8", "utf8", "ANSI_X3.4-1968": compared without case and punctuation.
QByteArray plainName(QByteArray name)
{
    QByteArray plain;
    for (const char c : name.toUpper())
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            plain += c;
    return plain;
}

bool staysUtf8(const QByteArray &set)
{
    const QByteArray plain = plainName(set);
    return plain.isEmpty() || plain == "UTF8" || plain == "ANSIX341968" || plain == "ASCII"
        || plain == "USASCII";
}

QByteArray findCharacterSet()
{
    // The application object set the locale from the environment; where that locale is not
    // installed, the system falls back to C, and the set is taken from the locale's name
    // ("zh_TW.Big5"), which is what the terminal was set up with.
    std::setlocale(LC_CTYPE, "");
    QByteArray set = nl_langinfo(CODESET);
    if (staysUtf8(set)) {
        QByteArray name;
        for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            name = qgetenv(variable);
            if (!name.isEmpty())
                break;
        }
        const qsizetype dot = name.indexOf('.');
        set = dot < 0 ? QByteArray() : name.mid(dot + 1).split('@').value(0);
    }
    return staysUtf8(set) ? QByteArray() : set;
}

} // namespace

QByteArray characterSet()
{
    static const QByteArray set = findCharacterSet();
    return set;
}

QByteArray encoded(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray set = characterSet();
    if (set.isEmpty())
        return utf8;
    iconv_t converter = iconv_open(set.constData(), "UTF-8");
    if (converter == iconv_t(-1))
        return utf8;
    QByteArray out;
    QByteArray buffer(qMax<qsizetype>(64, utf8.size() * 4), Qt::Uninitialized);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    while (inLeft > 0) {
        char *to = buffer.data();
        size_t toLeft = size_t(buffer.size());
        const size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
        out.append(buffer.constData(), buffer.size() - qsizetype(toLeft));
        if (done != size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // A character the set lacks (or a broken sequence): "?" in its place, then on.
        out += '?';
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (uchar(*in) & 0xC0) == 0x80);
    }
    iconv_close(converter);
    return out;
}

#else

QByteArray characterSet()
{
    return {};
}

QByteArray encoded(const QString &text)
{
    return text.toUtf8();
}

#endif

} // namespace LocalText
