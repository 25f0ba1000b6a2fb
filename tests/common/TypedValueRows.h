#pragma once

#include <optional>

// The grammar of typed values as one table, read by the engine's, the window's and ostrel-cli's
// tests alike: each text with the value it stands for, or none when it is refused.
namespace TypedValueRows {

enum class Field {
    Speed, // the value is the speed
    Format, // the value is the format's index (8E1 0, 8N1 1)
    Address,
    Channel,
    Frequency433, // a frequency of the 433 band; the value is its channel
};

struct Row
{
    Field field;
    const char *text;
    std::optional<int> value;
};

constexpr std::nullopt_t Refused = std::nullopt;

inline constexpr Row Rows[] = {
    {Field::Speed, "9600", 9600},
    {Field::Speed, "38400", 38400},
    {Field::Speed, " 19200 ", 19200},
    {Field::Speed, "\t9600", 9600},
    {Field::Speed, "115200", Refused},
    {Field::Speed, "019200", Refused},
    {Field::Speed, "19 200", Refused},
    {Field::Speed, "abc", Refused},
    {Field::Speed, "", Refused},

    {Field::Format, "8E1", 0},
    {Field::Format, "8e1", 0},
    {Field::Format, "8n1", 1},
    {Field::Format, " 8N1 ", 1},
    {Field::Format, "8O1", Refused},
    {Field::Format, "7E1", Refused},
    {Field::Format, "8 N1", Refused},
    {Field::Format, "", Refused},

    {Field::Address, "0", 0},
    {Field::Address, "258", 258},
    {Field::Address, "65535", 65535},
    {Field::Address, " 12 ", 12},
    {Field::Address, "007", 7},
    {Field::Address, "$1F", 31},
    {Field::Address, "$ff", 255},
    {Field::Address, "$FFFF", 65535},
    {Field::Address, "0x10", 16},
    {Field::Address, "0X1f", 31},
    {Field::Address, "65536", Refused},
    {Field::Address, "70000", Refused},
    {Field::Address, "99999999999", Refused},
    {Field::Address, "$10000", Refused},
    {Field::Address, "0x10000", Refused},
    {Field::Address, "-1", Refused},
    {Field::Address, "+5", Refused},
    {Field::Address, "$", Refused},
    {Field::Address, "0x", Refused},
    {Field::Address, "$-1", Refused},
    {Field::Address, "1F", Refused},
    {Field::Address, "x10", Refused},
    {Field::Address, "1 2", Refused},
    {Field::Address, "", Refused},

    {Field::Channel, "0", 0},
    {Field::Channel, "31", 31},
    {Field::Channel, " 5 ", 5},
    {Field::Channel, "32", Refused},
    {Field::Channel, "-1", Refused},
    {Field::Channel, "five", Refused},
    {Field::Channel, "", Refused},

    {Field::Frequency433, "410", 0},
    {Field::Frequency433, "441", 31},
    {Field::Frequency433, " 415 ", 5},
    {Field::Frequency433, "409", Refused},
    {Field::Frequency433, "442", Refused},
    {Field::Frequency433, "915", Refused},
    {Field::Frequency433, "415.0", Refused},
    {Field::Frequency433, "", Refused},
};

inline const char *fieldName(Field field)
{
    switch (field) {
    case Field::Speed:
        return "speed";
    case Field::Format:
        return "format";
    case Field::Address:
        return "address";
    case Field::Channel:
        return "channel";
    case Field::Frequency433:
        return "frequency (433)";
    }
    return "";
}

} // namespace TypedValueRows
