#pragma once

#include <QByteArray>
#include <QString>

#include <limits>

// The files the programs keep: the settings file, the trace, plans, records and reports. Each
// is only ever a regular file: a pipe, a device or a folder at its path is neither opened for
// reading nor written (opening one already acts on it, or waits for ever), and a file whose own
// place matters is never reached through a link, so nothing outside it is read or changed
// through it. Every file read has a size limit, so memory stays bounded whatever lies at the
// path. Why a file cannot be used comes back as facts; each front end words them.
namespace RegularFile {

struct Problem
{
    enum class Kind : quint8 {
        None,
        Missing,
        // The folder the file would be made in does not exist.
        NoFolder,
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
        // A file without the right to write it, to be left as it is.
        ReadOnly,
        // Its folder takes no new file (systemReason says why).
        FolderNotWritable,
        // The system refused to read it (systemReason says why).
        ReadFailed,
        // The system refused to create or write it (systemReason says why).
        WriteFailed,
    };

    Kind kind = Kind::None;
    QString path;
    // TooLarge: the limit in bytes.
    qint64 limit = 0;
    // The system's own words for its refusal.
    QString systemReason;

    static Problem of(Kind kind, const QString &path, const QString &systemReason = {})
    {
        Problem problem;
        problem.kind = kind;
        problem.path = path;
        problem.systemReason = systemReason;
        return problem;
    }
    static Problem tooLarge(const QString &path, qint64 limit)
    {
        Problem problem = of(Kind::TooLarge, path);
        problem.limit = limit;
        return problem;
    }

    bool isNone() const { return kind == Kind::None; }
    // A link, a folder, a pipe or a device: something stands at the path that is no file of
    // ours.
    bool isNotAFile() const
    {
        return kind == Kind::SymbolicLink || kind == Kind::Folder || kind == Kind::Pipe
            || kind == Kind::Device || kind == Kind::NotRegular;
    }
};

enum class Links : quint8 {
    // A link at the path is refused: the file is ours to write, or its own place matters.
    Refused,
    // A link is followed to the regular file it names (a plan kept in a shared folder, a trace
    // the user points elsewhere).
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

// A regular file read in pieces, whatever its length, taken as read() takes it.
class Reader
{
public:
    Reader() = default;
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Missing when nothing is at path.
    Problem open(const QString &path, Links links);
    // The file's size as it was opened; -1 when the system does not say.
    qint64 size() const;
    // Up to size bytes into data: how many, 0 at the end, -1 when the system refused (problem()
    // says why).
    qint64 read(char *data, qint64 size);
    const Problem &problem() const { return m_problem; }
    void close();

private:
    int m_fd = -1;
    Problem m_problem;
};

// Creates a new file at path holding data, flushed to disk. Anything already at path is left
// as it is and refused (Exists), so a file somebody edited is never overwritten.
Problem createNew(const QString &path, const QByteArray &data);

// The same, and nobody ever finds the file empty or half written: it is written and flushed
// under another name, then linked into place (a record is never without its header).
Problem createWhole(const QString &path, const QByteArray &data);

// Replaces the regular file at path by one holding data, or creates it in its existing folder;
// a link is never followed. The previous file stays whole until the new one is complete on
// disk, and a failed write never replaces it. An existing file keeps its permissions and owner;
// one without the right to write it is left as it is (ReadOnly), even by root.
Problem replace(const QString &path, const QByteArray &data);

// How an Appender keeps its file. The defaults are a record's.
struct AppendMode
{
    Links links = Links::Refused;
    // Flushed to disk (fsync) before append returns: what the file holds is what it claims.
    bool durable = true;
    // While it is open, no other exclusive Appender takes the same file.
    bool exclusive = true;
};

// A trace: lines for support, through a link the user chose, shared with another program that
// traces to the same file, and not worth a flush per line.
constexpr AppendMode LogAppending{Links::Followed, false, false};
constexpr qint64 NoLimit = std::numeric_limits<qint64>::max();

// A file that only grows by whole lines: each append is one write of the whole line. A write
// that fails part-way is taken out again where the system allows, so the file ends as it was.
class Appender
{
public:
    Appender() = default;
    ~Appender();
    Appender(const Appender &) = delete;
    Appender &operator=(const Appender &) = delete;

    // Opens the file at path for appending, creating it in its existing folder when nothing is
    // there. A file that is not a regular file (or is a link, unless mode follows links),
    // already larger than maxSize, or in use by another exclusive Appender is refused.
    Problem open(const QString &path, qint64 maxSize, AppendMode mode = {});
    bool isOpen() const { return m_fd >= 0; }
    // Appends line, which ends with its line end (or several whole lines, written together
    // and, in a durable mode, flushed together). A last line left without its line end (the power
    // lost while it was written) is ended first, so the new line starts a line of its own. A line
    // that would take the file past maxSize is refused whole.
    Problem append(const QByteArray &line);
    void close();
    QString path() const { return m_path; }
    // The file at the path is still the one opened: not removed, renamed or replaced, nor its
    // folder gone. What is appended to a file that is no longer there is lost.
    bool isAtPath() const;
    // The last line has no line end yet: the next append ends it first.
    bool lastLineOpen() const { return m_lastLineOpen; }

private:
    int m_fd = -1;
    QString m_path;
    qint64 m_maxSize = 0;
    AppendMode m_mode;
    bool m_lastLineOpen = false;
};

} // namespace RegularFile
