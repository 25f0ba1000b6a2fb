#include "link/ReplyFramer.h"

#include "link/Frames.h"

namespace {

const QByteArray Marker = QByteArray::fromRawData("\xD4\x51", Frames::ReplyMarkerLength);
static_assert(Frames::ReplyMarker0 == 0xD4 && Frames::ReplyMarker1 == 0x51);

} // namespace

ReplyFramer::Taken ReplyFramer::take(const QByteArray &bytes)
{
    Taken taken;
    if (m_found || bytes.isEmpty())
        return taken;
    m_pending += bytes;
    qsizetype from = 0;
    qsizetype start = -1;
    for (;;) {
        start = m_pending.indexOf(Marker, from);
        if (start < 0) {
            // A last byte that may begin the marker is kept for the next bytes.
            start = m_pending.size();
            if (uint8_t(m_pending.back()) == Frames::ReplyMarker0)
                --start;
            break;
        }
        if (m_pending.size() - start < Frames::ReplyLength)
            break;
        const QByteArray candidate = m_pending.mid(start, Frames::ReplyLength);
        if (Frames::isReplyAccepted(candidate)) {
            taken.garbled = m_pending.left(start);
            taken.reply = candidate;
            m_pending.clear();
            m_found = true;
            return taken;
        }
        from = start + 1;
    }
    taken.garbled = m_pending.left(start);
    m_pending.remove(0, start);
    return taken;
}

void ReplyFramer::clear()
{
    m_pending.clear();
    m_found = false;
}

bool ReplyFramer::holdsCutReply() const
{
    return m_pending.startsWith(Marker);
}

int ReplyFramer::missing() const
{
    if (m_found)
        return 0;
    // An empty buffer or a lone first marker byte: the reply may start with the next byte.
    return int(Frames::ReplyLength - m_pending.size());
}
