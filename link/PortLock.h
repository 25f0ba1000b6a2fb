#pragma once

#include <QString>
#include <QStringList>

// The lock files that serial programs leave in the system's lock folder: "LCK..ttyUSB0" holding
// the owner's process number as ten characters and a newline. Another program's lock is
// honoured; a lock whose owner has ended is taken over; ours is removed when the port closes.
class PortLock
{
public:
    enum class State { Free, HeldByOther, Unreadable, TooManyFiles };

    PortLock() = default;
    // Removes our lock file, if we made one.
    ~PortLock();

    PortLock(const PortLock &) = delete;
    PortLock &operator=(const PortLock &) = delete;

    // The lock file's name for a device (its real path, links resolved): "LCK..ttyUSB0", and
    // for a device in a folder of /dev "LCK..pts_3".
    static QString fileNameFor(const QString &devicePath);
    // The lock folders that exist, each once (one is often a link to the other).
    static QStringList folders();

    // Looks at the device's lock files before it is opened. A lock of a program that has ended
    // is removed; ownerPid() and lockPath() say whose lock refuses the port.
    State check(const QString &devicePath);
    // Writes our own lock, once the port is open.
    void hold(const QString &devicePath);
    void release();

    qint64 ownerPid() const { return m_ownerPid; }
    QString lockPath() const { return m_lockPath; }

private:
    qint64 m_ownerPid = 0;
    QString m_lockPath;
    QString m_heldPath;
};
