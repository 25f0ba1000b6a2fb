#include "utils/IntegerText.h"

#include <charconv>
#include <limits>
#include <string>

namespace IntegerText {

namespace {
constexpr qsizetype MaxTextLength = 255;
} // namespace

int32_t parse(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > MaxTextLength)
        return 0;

    qsizetype i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    bool negative = false;
    // The sign stands before the prefix: -$10 is -16, while $-10 is rejected.
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    int base = 10;
    if (i < n) {
        const QChar c = text[i];
        if (c == u'$' || c == u'x' || c == u'X') {
            base = 16;
            ++i;
        } else if (c == u'%') {
            base = 2;
            ++i;
        } else if (c == u'&') {
            base = 8;
            ++i;
        } else if (c == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
            base = 16;
            i += 2;
        }
    }
    if (i == n)
        return 0;

    std::string digits;
    digits.reserve(size_t(n - i));
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Narrowing to char would drop the high byte and turn U+0131 into the digit 1.
        if (c > 0x7F)
            return 0;
        digits.push_back(char(c));
    }

    // from_chars takes neither a sign nor a prefix, so anything left over is rejected here.
    uint64_t magnitude = 0;
    const char *end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, magnitude, base);
    if (error != std::errc() || stop != end)
        return 0;

    if (base == 10) {
        // The negative side reaches one further: 2147483648 is taken only with a minus. It is
        // negated in 64 bits because it does not fit int32_t.
        const uint64_t limit = negative ? uint64_t(std::numeric_limits<int32_t>::max()) + 1
                                        : uint64_t(std::numeric_limits<int32_t>::max());
        if (magnitude > limit)
            return 0;
        return negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
    }

    // Other bases take up to 32 bits and read them as a signed value: $FFFFFFFF is -1.
    if (magnitude > std::numeric_limits<uint32_t>::max())
        return 0;
    const uint32_t bits = uint32_t(magnitude);
    // Unsigned subtraction wraps, so -$1 becomes 0xFFFFFFFF, which is -1, and -$FFFFFFFF becomes
    // 1.
    return int32_t(negative ? 0u - bits : bits);
}

} // namespace IntegerText
