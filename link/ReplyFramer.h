#pragma once

#include <QByteArray>

#include <optional>

// Finds the reply in the bytes one read request brought back, whatever chunks they arrive in:
// the reply is the first marker (D4 51) whose six bytes are a reply the device could have sent
// (Frames::isReplyAccepted). A marker whose fields the device cannot hold is noise, and the
// search goes on from its second byte, since a real reply may begin inside it or after it. Bytes
// before the reply are garbled; bytes after it are surplus and dropped. It holds no more than a
// reply's length between calls, however many bytes pass through it.
class ReplyFramer
{
public:
    struct Taken
    {
        // Bytes given up as garbled by this call, in order.
        QByteArray garbled;
        // The whole reply, once found.
        std::optional<QByteArray> reply;
    };

    // Takes the next received bytes. After a reply has been found, nothing more is taken.
    Taken take(const QByteArray &bytes);
    // Forgets everything: the next request's bytes start afresh.
    void clear();

    bool hasReply() const { return m_found; }
    // A marker is held but the bytes after it have not all come: a reply cut short if no more
    // come.
    bool holdsCutReply() const;
    // The fewest bytes that could complete a reply.
    int missing() const;

private:
    // A started marker and what followed it, never more than a reply's length.
    QByteArray m_pending;
    bool m_found = false;
};
