/*
 * Computes SHA-256 over data that arrives in pieces, either through a Qt hash or by its own block
 * handling on the processor's SHA instructions. The constructor calls reset(), which picks the
 * way: once m_qt is filled, every later call on the object is passed to it. Otherwise addData()
 * gathers odd bytes in m_block and hands whole blocks to compress(), which updates m_state.
 * result() pads and compresses a copy, so the running hash is left as it was.
 */
#include "utils/Sha256.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OSTREL_SHA_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

constexpr qsizetype BlockSize = 64;

constexpr std::array<quint32, 8> Initial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

#ifdef OSTREL_SHA_INSTRUCTIONS

// Aligned to 16 bytes because compress() reads it four words at a time with an aligned load, which
// faults on other addresses.
alignas(16) constexpr quint32 RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// CPUID leaf 1 reports SSSE3 and SSE4.1, leaf 7 the SHA extensions. All three are required, since
// compress() is built for them and would stop on an illegal instruction without one. A leaf the
// processor lacks counts as no.
bool processorHasSha()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = c & (1u << 9);
    const bool sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    const bool sha = b & (1u << 29);
    return ssse3 && sse41 && sha;
}

// The compression of whole 64-byte blocks. The state is kept in the two registers the
// instructions take (ABEF and CDGH); each group of four rounds takes four words of the message
// schedule, whose later words are made from the earlier ones as the rounds go.
__attribute__((target("sha,sse4.1,ssse3"))) void compress(quint32 *state, const uchar *data,
                                                          qsizetype blocks)
{
    // Message words are big-endian, so the bytes of each word are reversed after loading: 01 02 03
    // 04 becomes 0x01020304.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state));
    __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state + 4));
    tmp = _mm_shuffle_epi32(tmp, 0xB1);
    state1 = _mm_shuffle_epi32(state1, 0x1B);
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);

    for (; blocks > 0; --blocks, data += BlockSize) {
        const __m128i savedAbef = state0;
        const __m128i savedCdgh = state1;
        __m128i words[4];
#pragma GCC unroll 16
        // Sixteen groups of four make the 64 rounds. words is a ring: group 5 uses words[1], which
        // held group 1's words before.
        for (int group = 0; group < 16; ++group) {
            if (group < 4)
                words[group] = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * group)),
                    byteOrder);
            __m128i message = _mm_add_epi32(
                words[group & 3],
                _mm_load_si128(reinterpret_cast<const __m128i *>(RoundConstants + 4 * group)));
            state1 = _mm_sha256rnds2_epu32(state1, state0, message);
            // Makes the words of the next group, 4 to 15. At group 3, the alignr picks W9 to W12,
            // the words seven places before W16 to W19; msg2 must come after that sum.
            if (group >= 3 && group <= 14) {
                __m128i &next = words[(group + 1) & 3];
                next = _mm_add_epi32(next,
                                     _mm_alignr_epi8(words[group & 3], words[(group - 1) & 3], 4));
                next = _mm_sha256msg2_epu32(next, words[group & 3]);
            }
            // Each rnds2 call does two rounds with the lower two words, so the upper two are moved
            // down for the second call.
            message = _mm_shuffle_epi32(message, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, message);
            // Begins the words needed three groups later. It overwrites the previous group's
            // words, so it must follow the alignr above, which still reads them.
            if (group >= 1 && group <= 12)
                words[(group - 1) & 3]
                    = _mm_sha256msg1_epu32(words[(group - 1) & 3], words[group & 3]);
        }
        state0 = _mm_add_epi32(state0, savedAbef);
        state1 = _mm_add_epi32(state1, savedCdgh);
    }

    // Undoes the packing done before the loop, back to A to D and E to H in memory order.
    tmp = _mm_shuffle_epi32(state0, 0x1B);
    state1 = _mm_shuffle_epi32(state1, 0xB1);
    state0 = _mm_blend_epi16(tmp, state1, 0xF0);
    state1 = _mm_alignr_epi8(state1, tmp, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state + 4), state1);
}

bool hasSha()
{
    // The processor is asked once, so every object gets the same answer.
    static const bool has = processorHasSha();
    return has;
}

#else

bool hasSha()
{
    return false;
}

// Lets the callers build; m_qt is always filled here, so they return before reaching it.
void compress(quint32 *, const uchar *, qsizetype) { }

#endif

} // namespace

Sha256::Sha256()
{
    reset();
}

bool Sha256::usesProcessor()
{
    return hasSha();
}

void Sha256::reset()
{
    if (m_qt) {
        m_qt->reset();
        return;
    }
    if (!hasSha()) {
        m_qt.emplace(QCryptographicHash::Sha256);
        return;
    }
    m_state = Initial;
    // m_block needs no clearing, as only its first m_blockFill bytes count.
    m_blockFill = 0;
    m_length = 0;
}

void Sha256::addData(QByteArrayView data)
{
    if (m_qt) {
        m_qt->addData(data);
        return;
    }
    if (data.isEmpty())
        return;
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    qsizetype size = data.size();
    m_length += quint64(size);
    // With 60 bytes held and 10 arriving, 4 complete the block and 6 remain for the steps below.
    if (m_blockFill > 0) {
        const qsizetype taken = std::min(size, BlockSize - m_blockFill);
        std::memcpy(m_block.data() + m_blockFill, bytes, size_t(taken));
        m_blockFill += taken;
        bytes += taken;
        size -= taken;
        if (m_blockFill < BlockSize)
            return;
        compress(m_state.data(), m_block.data(), 1);
        m_blockFill = 0;
    }
    if (const qsizetype blocks = size / BlockSize; blocks > 0) {
        compress(m_state.data(), bytes, blocks);
        bytes += blocks * BlockSize;
        size -= blocks * BlockSize;
    }
    if (size > 0)
        std::memcpy(m_block.data(), bytes, size_t(size));
    // Stays between 0 and 63, which result() relies on for room in its tail.
    m_blockFill = size;
}

QByteArray Sha256::result() const
{
    if (m_qt)
        return m_qt->result();
    std::array<quint32, 8> state = m_state;
    // The padding: a one bit, zeros, and the length in bits, big-endian, ending a block.
    std::array<uchar, 2 * BlockSize> tail{};
    std::memcpy(tail.data(), m_block.data(), size_t(m_blockFill));
    tail[size_t(m_blockFill)] = 0x80;
    // The 0x80 byte and the 8-byte length need 9 bytes: 55 held bytes still fit one block, 56 take
    // two.
    const qsizetype blocks = m_blockFill + 1 + 8 <= BlockSize ? 1 : 2;
    const quint64 bits = m_length * 8;
    for (int i = 0; i < 8; ++i)
        tail[size_t(blocks * BlockSize - 1 - i)] = uchar(bits >> (8 * i));
    compress(state.data(), tail.data(), blocks);
    QByteArray digest(32, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = char(state[size_t(i)] >> (24 - 8 * j));
    return digest;
}

QByteArray Sha256::hash(QByteArrayView data)
{
    Sha256 sha;
    sha.addData(data);
    return sha.result();
}
