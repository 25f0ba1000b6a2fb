/*
 * Takes a typed connection string or URL apart with libpq's own parser and keeps the options that
 * were given, in a form that can be shown and handed to the driver. parse() refuses a text with a
 * password and drops what it had kept of it, so shownText() has none to show. quoted() writes
 * values the way libpq reads them back.
 */
#include "fleet/PostgresConnectionInfo.h"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>

namespace {

const QString PasswordKey = QStringLiteral("password");

// libpq allocated the options and the error text, so its own functions must free them.
struct OptionsDeleter
{
    void operator()(PQconninfoOption *options) const { PQconninfoFree(options); }
};

struct ErrorDeleter
{
    void operator()(char *error) const { PQfreemem(error); }
};

// The text may hold a password that libpq could not take apart: "password=" anywhere, or a
// URL's user:password@. Then neither the text nor libpq's words about it (which may quote it)
// are kept.
bool mayHoldPassword(const QString &text)
{
    if (text.contains(PasswordKey, Qt::CaseInsensitive))
        return true;
    if (!PostgresConnectionInfo::isUrl(text))
        return false;
    const qsizetype start = text.indexOf(QLatin1String("://")) + 3;
    qsizetype end = text.size();
    for (const QChar stop : {u'/', u'?'}) {
        const qsizetype at = text.indexOf(stop, start);
        if (at >= 0)
            end = std::min(end, at);
    }
    const qsizetype at = text.lastIndexOf(u'@', end - 1);
    return at >= start && text.indexOf(u':', start) >= 0 && text.indexOf(u':', start) < at;
}

} // namespace

QString PostgresConnectionInfo::value(const QString &wanted) const
{
    for (const auto &[name, given] : options) {
        if (name == wanted)
            return given;
    }
    // An option that is missing and one given as empty look the same to the caller.
    return {};
}

QString PostgresConnectionInfo::shownText() const
{
    QStringList parts;
    for (const auto &[name, given] : options)
        parts << name + u'=' + quoted(given);
    return parts.join(u' ');
}

bool PostgresConnectionInfo::isUrl(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://"))
        || text.startsWith(QLatin1String("postgres://"));
}

QString PostgresConnectionInfo::quoted(const QString &value)
{
    // An empty value needs quotes too, or nothing would mark it as a value.
    const bool plain = !value.isEmpty() && std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.isSpace() || c == u'\'' || c == u'\\';
    });
    if (plain)
        return value;
    QString text = value;
    // Backslashes go first; otherwise those added before quotes would be doubled. The value it's
    // becomes 'it\'s'.
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'\'', QLatin1String("\\'"));
    return u'\'' + text + u'\'';
}

PostgresConnectionInfo PostgresConnectionInfo::parse(const QString &typed)
{
    PostgresConnectionInfo info;
    info.text = typed.trimmed();
    char *error = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsDeleter> parsed(
        PQconninfoParse(info.text.toUtf8().constData(), &error));
    const std::unique_ptr<char, ErrorDeleter> errorText(error);
    if (!parsed) {
        info.problem = Problem::Unreadable;
        if (mayHoldPassword(info.text)) {
            info.text.clear();
            return info;
        }
        // libpq's sentence ends with a line end; out of memory leaves it empty.
        info.detail = QString::fromUtf8(error ? error : "").trimmed();
        return info;
    }
    for (const PQconninfoOption *option = parsed.get(); option->keyword; ++option) {
        // libpq lists every option it knows; a null value marks one the text did not give.
        if (!option->val)
            continue;
        const QString name = QString::fromUtf8(option->keyword);
        const QString given = QString::fromUtf8(option->val);
        // Even an empty password is refused, as its value is not null.
        if (name == PasswordKey) {
            info.problem = Problem::PasswordGiven;
            info.text.clear();
            info.options.clear();
            return info;
        }
        info.options.append({name, given});
    }
    // A second pass, so that a password anywhere in the text is reported ahead of a ';' in an
    // earlier option.
    for (const auto &[name, given] : std::as_const(info.options)) {
        if (given.contains(u';')) {
            info.problem = Problem::UnpassableValue;
            info.key = name;
            info.options.clear();
            return info;
        }
    }
    return info;
}
