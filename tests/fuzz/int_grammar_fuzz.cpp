// The integer grammar of the fields and the settings file against a reader written here from its
// rules, digit by digit, with none of the library calls the product uses.

#include "utils/IntegerText.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr qsizetype MaxTextLength = 255;
constexpr uint64_t Beyond32Bits = uint64_t(1) << 32;
constexpr int DecimalBase = 10;
constexpr int HexBase = 16;
constexpr int OctalBase = 8;
constexpr int BinaryBase = 2;
constexpr int LetterDigitBase = 10;
// First input byte: an odd value reads the rest as UTF-16, so any code unit can appear.
constexpr uint8_t Utf16Flag = 0x01;

std::optional<int> digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + LetterDigitBase;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + LetterDigitBase;
    return std::nullopt;
}

int32_t referenceValue(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > MaxTextLength)
        return 0;
    qsizetype i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int base = DecimalBase;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = HexBase;
        ++i;
    } else if (i < n && text[i] == u'%') {
        base = BinaryBase;
        ++i;
    } else if (i < n && text[i] == u'&') {
        base = OctalBase;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = HexBase;
        i += 2;
    }
    if (i == n)
        return 0;

    uint64_t magnitude = 0;
    bool tooBig = false;
    for (; i < n; ++i) {
        const std::optional<int> digit = digitValue(text[i].unicode());
        if (!digit || *digit >= base)
            return 0;
        if (!tooBig) {
            magnitude = magnitude * uint64_t(base) + uint64_t(*digit);
            tooBig = magnitude >= Beyond32Bits;
        }
    }
    if (tooBig)
        return 0;
    if (base == DecimalBase) {
        const int64_t value = negative ? -int64_t(magnitude) : int64_t(magnitude);
        if (value < INT32_MIN || value > INT32_MAX)
            return 0;
        return int32_t(value);
    }
    // Up to 32 bits taken as a two's complement value; a minus sign negates that.
    const auto bits = uint32_t(magnitude);
    return int32_t(negative ? 0u - bits : bits);
}

// "0", or an optional minus and digits without a leading zero.
bool isCanonicalDecimal(const QString &text)
{
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    if (first == text.size())
        return false;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return text[first] != u'0' || (first == 0 && text.size() == 1);
}

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QString text;
    if (data[0] & Utf16Flag) {
        QString units((qsizetype(size) - 1) / 2, Qt::Uninitialized);
        std::memcpy(units.data(), data + 1, size_t(units.size()) * sizeof(char16_t));
        text = units;
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size) - 1);
    }

    const int32_t value = IntegerText::parse(text);
    check(value == referenceValue(text), "the grammar agrees with the reference reader");
    if (text.size() > MaxTextLength)
        check(value == 0, "a text longer than 255 characters reads as 0");

    // Whatever number came out, its decimal text reads back as itself...
    const QString decimal = QString::number(value);
    check(IntegerText::parse(decimal) == value, "decimal text round trip");
    // ...and a canonical decimal text in range is exactly what the number's text is.
    if (isCanonicalDecimal(text) && (value != 0 || text == u"0"))
        check(decimal == text, "canonical decimal text survives the round trip");
    return 0;
}
