#pragma once

#include <QString>

#include <cstdint>

// The integer grammar of the fields and the settings file: leading blanks and tabs, one sign,
// a base prefix ("$", "x", "0x" hexadecimal, "%" binary, "&" octal), digits and nothing after
// them. Decimal values must fit 32 bits signed; other bases take 32 bits read as signed.
namespace IntegerText {

// The value of text, or 0 for any text the grammar rejects.
int32_t parse(const QString &text);

} // namespace IntegerText
