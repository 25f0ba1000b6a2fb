#pragma once

#include "link/PortFailure.h"

#include <QString>
#include <QStringList>

#include <optional>

// The lock files that serial programs leave in the system's lock folder: "LCK..ttyUSB0" holding
// the owner's process number as ten characters and a newline. Another program's lock is
// honoured; a lock whose owner has ended is taken over. A lock that names nobody (empty, or in no
// form known) is a program's that is writing it right now, or one that ended while it did: once
// it has not changed for StaleAfterMs and nobody holds it locked, it is taken away, and said so.
//
// Our own lock is the one the serial port library creates while it opens the port: it creates
// the file only where none exists and keeps it locked (flock) until it closes the port, when it
// removes it. There is one lock file and one owner of it: we do not make a second one beside it
// or over it (a file put in its place would carry no flock, and the library of another program
// would take it for stale and remove it while we hold the port). We only check that the file
// names us and put its number in the common form, in place, for programs that read only that;
// the library removes it when the port closes. The library makes the file first and writes it
// after, so a program killed in between leaves it empty: check() takes such a file away once it
// is stale. Writing our own complete file under another name and linking it into place would
// close that gap, but the library refuses a port whose lock file it finds there already.
class PortLock
{
public:
    enum class State { Free, HeldByOther, Unreadable, TooManyFiles };

    // A lock is written the moment it is made; one that names nobody this long after its last
    // change never will.
    static constexpr int StaleAfterMs = 3000;

    PortLock() = default;

    PortLock(const PortLock &) = delete;
    PortLock &operator=(const PortLock &) = delete;

    // The lock file's name for a device (its real path, links resolved): "LCK..ttyUSB0", and
    // for a device in a folder of /dev "LCK..pts_3".
    static QString fileNameFor(const QString &devicePath);
    // The lock folders that exist, each once (one is often a link to the other), as they were
    // when first asked for.
    static QStringList folders();

    // Looks at the device's lock files before it is opened. A lock of a program that has ended
    // is removed (unless someone holds it locked), and so is a stale one that names nobody
    // (removed() says which); ownerPid() and lockPath() say whose lock refuses the port.
    State check(const QString &devicePath);
    // Once the port is open: the lock file must name us. Free when it does (or when there is
    // none in the lock folder, where no lock can be written); HeldByOther when another process
    // holds it after all, and the port must not be used.
    State hold(const QString &devicePath);

    qint64 ownerPid() const { return m_ownerPid; }
    QString lockPath() const { return m_lockPath; }
    // The lock that names nobody which the last check() took away.
    std::optional<StaleLock> removed() const { return m_removed; }

private:
    qint64 m_ownerPid = 0;
    QString m_lockPath;
    std::optional<StaleLock> m_removed;
};
