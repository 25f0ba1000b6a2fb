#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <array>
#include <optional>

// SHA-256 on the processor's SHA instructions where it has them (x86-64 with SHA extensions:
// several times the speed of QCryptographicHash, which has none), and QCryptographicHash
// elsewhere. The same digest either way; a record's chain hashes every byte it holds.
class Sha256
{
public:
    Sha256();

    void addData(QByteArrayView data);
    // The digest of what was added, 32 bytes; the hash can go on taking data after it.
    QByteArray result() const;
    void reset();

    static QByteArray hash(QByteArrayView data);
    // Whether this processor's SHA instructions do the work.
    static bool usesProcessor();

private:
    // Without the instructions, Qt's.
    std::optional<QCryptographicHash> m_qt;
    std::array<quint32, 8> m_state{};
    std::array<uchar, 64> m_block{};
    qsizetype m_blockFill = 0;
    quint64 m_length = 0;
};
