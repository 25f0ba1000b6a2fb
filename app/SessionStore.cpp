/*
 * Moves values between one section of an INI file and the window, through the read and write
 * functions in the key table. restore() belongs before save(), since its outcome decides whether
 * save() may touch the file: after a failed read the store refuses to write until a later
 * restore() succeeds. Both go through readOrReport(), which takes a missing file as an empty one
 * and passes any other failure to the one reporter shared by all stores.
 */
#include "app/SessionStore.h"

#include "app/IniFile.h"
#include "app/OstrelApplication.h"

#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

// Also on standard error, where a window started from a terminal or a session log keeps it.
void showCritical(const QString &message)
{
    // replace() changes its string in place, so it works on a copy: the log gets one line while
    // the box keeps the breaks.
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(QString(message).replace(u'\n', u' ')));
    QMessageBox::critical(QApplication::activeWindow(), OstrelApplication::title(), message);
}

SessionStore::ErrorReporter &errorReporter()
{
    // Made on first use, so a reporter can be set before the first store exists.
    static SessionStore::ErrorReporter reporter = showCritical;
    return reporter;
}

// Joins lambdas into one callable for std::visit, which picks by the type the variant holds. A new
// alternative in Key::value does not compile until each visit handles it.
template<class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};

} // namespace

SessionStore::SessionStore(QObject *owner, const QString &fileName, const QString &section,
                           QList<Key> keys)
    : QObject(owner)
    , m_fileName(fileName)
    , m_section(section)
    , m_keys(std::move(keys))
{ }

SessionStore::ErrorReporter SessionStore::setErrorReporter(ErrorReporter reporter)
{
    return std::exchange(errorReporter(), std::move(reporter));
}

void SessionStore::report(const QString &message) const
{
    // An empty function set as the reporter silences the messages.
    if (errorReporter())
        errorReporter()(message);
}

std::optional<QByteArray> SessionStore::readOrReport() const
{
    RegularFile::Content content = SettingsFile::read(m_fileName);
    if (!content.isRead() && content.problem.kind != RegularFile::Problem::Kind::Missing) {
        report(tr("The settings file %1 cannot be read:\n%2")
                   .arg(QDir::toNativeSeparators(m_fileName),
                        SettingsFile::readRefusal(content.problem)));
        return std::nullopt;
    }
    return std::move(content.data);
}

void SessionStore::restore()
{
    const std::optional<QByteArray> data = readOrReport();
    // An empty array still counts as read; only an optional without a value bars save().
    m_fileUnreadable = !data;
    if (!data || data->isEmpty())
        return;

    const IniFile ini = IniFile::parse(*data);
    for (const Key &key : std::as_const(m_keys)) {
        // A value the window rejects (an item index outside the list) is dropped by the window
        // itself; an unchanged one is not written again.
        std::visit(Overloaded{
                       [&](const IntegerValue &value) {
                           const int32_t current = value.read();
                           // The current value doubles as the default: a key absent from the file
                           // gives it back, and the window is left alone.
                           const int32_t stored = ini.readInteger(m_section, key.name, current);
                           if (stored != current)
                               value.write(stored);
                       },
                       [&](const TextValue &value) {
                           const QString current = value.read();
                           const QString stored = ini.readString(m_section, key.name, current);
                           if (stored != current)
                               value.write(stored);
                       },
                   },
                   key.value);
    }
}

bool SessionStore::save()
{
    // Writing would replace the sections of that file that could not be read.
    if (m_fileUnreadable)
        return false;

    // Read afresh rather than kept from restore(): the values are set into the file's present
    // content, not into an older copy of it.
    const std::optional<QByteArray> data = readOrReport();
    if (!data)
        return false;
    IniFile ini = IniFile::parse(*data);
    for (const Key &key : std::as_const(m_keys)) {
        std::visit(Overloaded{
                       [&](const IntegerValue &value) {
                           ini.writeInteger(m_section, key.name, value.read());
                       },
                       [&](const TextValue &value) {
                           const QString text = value.read();
                           if (!text.isEmpty() || !key.skipWhenEmpty)
                               ini.writeString(m_section, key.name, text);
                       },
                   },
                   key.value);
    }

    if (const RegularFile::Problem problem = SettingsFile::write(m_fileName, ini.serialize());
        !problem.isNone()) {
        report(tr("The settings cannot be saved to the file %1:\n%2")
                   .arg(QDir::toNativeSeparators(m_fileName), SettingsFile::saveRefusal(problem)));
        return false;
    }
    return true;
}
