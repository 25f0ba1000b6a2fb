#pragma once

#include <QByteArray>
#include <QString>

// Plans, records and reports on disk. Each is only ever a regular file: a pipe, a device or a
// folder at its path is neither opened for reading nor written (opening one already acts on it,
// or waits for ever), and a record is never reached through a link, so nothing outside the file
// is read or changed through it. Every file has a size limit, so memory stays bounded whatever
// lies at the path.
namespace RegularFile {

// Why a file cannot be used, as facts; FleetMessages words them.
struct Problem
{
    enum class Kind : quint8 {
        None,
        Missing,
        SymbolicLink,
        Folder,
        Pipe,
        Device,
        NotRegular,
        TooLarge,
        // A file that is only ever created new is there already.
        Exists,
        // Another run appends to it.
        InUse,
        // The system refused to read it (systemReason says why).
        ReadFailed,
        // The system refused to create or write it (systemReason says why).
        WriteFailed,
    };

    Kind kind = Kind::None;
    QString path;
    // TooLarge: the limit in bytes.
    qint64 limit = 0;
    QString systemReason;

    bool isNone() const { return kind == Kind::None; }
};

enum class Links : quint8 {
    // A link at the path is refused: the file is ours to write, or its own place matters.
    Refused,
    // A link is followed to the regular file it names (a plan kept in a shared folder).
    Followed,
};

struct Content
{
    QByteArray data;
    Problem problem;

    bool isRead() const { return problem.isNone(); }
};

// The whole file, at most maxSize bytes; Missing when nothing is at path.
Content read(const QString &path, qint64 maxSize, Links links);

// A regular file read in pieces, whatever its length: taken as read() takes it.
class Reader
{
public:
    Reader() = default;
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Missing when nothing is at path.
    Problem open(const QString &path, Links links);
    // Up to size bytes into data: how many, 0 at the end, -1 when the system refused (problem()
    // says why).
    qint64 read(char *data, qint64 size);
    // The file's size as it was opened; -1 when the system does not say.
    qint64 size() const;
    const Problem &problem() const { return m_problem; }
    void close();

private:
    int m_fd = -1;
    Problem m_problem;
};

// Creates a file at path that holds data from its first moment on: written and flushed under
// another name, then linked into place, so that nobody ever finds it empty or half written.
// Anything already at path is left as it is and refused (Exists).
Problem createWhole(const QString &path, const QByteArray &data);

// Creates a new file at path holding data, flushed to disk. Anything already at path is left
// as it is and refused (Exists), so a file somebody edited is never overwritten.
Problem createNew(const QString &path, const QByteArray &data);

// A file that only grows by whole lines: each append is one write of the whole line, flushed
// to disk (fsync) before it returns. While it is open, no other Appender takes the same file.
class Appender
{
public:
    Appender() = default;
    ~Appender();
    Appender(const Appender &) = delete;
    Appender &operator=(const Appender &) = delete;

    // Opens the file at path for appending, creating it when nothing is there. A file that is
    // a link, not a regular file, already larger than maxSize, or in use by another Appender
    // is refused.
    Problem open(const QString &path, qint64 maxSize);
    bool isOpen() const { return m_fd >= 0; }
    // Appends line, which ends with its line end (or several whole lines, written and flushed
    // together). A last line left without its line end (the power lost while it was written)
    // is ended first, so the new line starts a line of its own. A line that would take the
    // file past maxSize is refused whole.
    Problem append(const QByteArray &line);
    void close();
    QString path() const { return m_path; }
    // The file at the path is still the one opened: not removed, renamed, replaced, nor its
    // folder gone. What is appended to a file that is no longer there is lost.
    bool isAtPath() const;
    // The last line has no line end yet (the power lost while it was written): the next append
    // ends it first.
    bool lastLineOpen() const { return m_lastLineOpen; }

private:
    int m_fd = -1;
    QString m_path;
    qint64 m_size = 0;
    qint64 m_maxSize = 0;
    bool m_lastLineOpen = false;
};

} // namespace RegularFile
