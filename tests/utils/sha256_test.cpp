/*
 * Checks Sha256 in two ways: against fixed digests of known inputs, and against Qt's SHA-256 for
 * every length from 0 to 300 bytes. The second test feeds the same bytes whole, singly and in
 * irregular pieces, so an error in buffering across blocks shows up as a different digest.
 */
#include "utils/Sha256.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace {

QByteArray hex(const QByteArray &digest)
{
    return digest.toHex();
}

TEST(Sha256, KnownDigests)
{
    struct Row
    {
        const char *name;
        QByteArray data;
        const char *digest;
    };
    const Row rows[] = {
        {"nothing", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"three bytes", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits: the length needs a second block",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"a million bytes", QByteArray(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(hex(Sha256::hash(row.data)), row.digest) << row.name;
}

// Every length around the block size and its padding, added in one piece, byte by byte, and in
// uneven pieces: the digest is Qt's, and a result taken midway does not change what follows.
TEST(Sha256, SameAsQtWhateverThePieces)
{
    QByteArray data;
    // 131 is odd, so the pattern (7, 138, 13, ...) goes through all 256 values before it repeats,
    // and mixed-up blocks cannot hash alike by chance of equal content.
    for (int i = 0; i < 300; ++i)
        data += char((i * 131 + 7) & 0xff);
    for (qsizetype length = 0; length <= data.size(); ++length) {
        const QByteArrayView bytes(data.constData(), length);
        const QByteArray expected = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        EXPECT_EQ(Sha256::hash(bytes), expected) << "one piece of " << length;

        Sha256 bytewise;
        for (qsizetype i = 0; i < length; ++i) {
            bytewise.addData(bytes.sliced(i, 1));
            // At length 5 this is i = 2, after three bytes; at length 0 the loop never runs.
            if (i == length / 2)
                EXPECT_EQ(bytewise.result(),
                          QCryptographicHash::hash(bytes.first(i + 1), QCryptographicHash::Sha256))
                    << "midway through " << length;
        }
        EXPECT_EQ(bytewise.result(), expected) << "byte by byte, " << length;

        Sha256 uneven;
        // Steps run 1, 4, 13, 40, 24, 73 and stay within 1 to 97; min cuts the last piece to what
        // is left.
        for (qsizetype at = 0, step = 1; at < length; at += step, step = step * 3 % 97 + 1)
            uneven.addData(bytes.sliced(at, std::min(step, length - at)));
        EXPECT_EQ(uneven.result(), expected) << "uneven pieces, " << length;
        // Reuses an object that has already given a result, so leftover state would show.
        uneven.reset();
        uneven.addData(bytes);
        EXPECT_EQ(uneven.result(), expected) << "after a reset, " << length;
    }
}

} // namespace
