#pragma once

#include <QByteArray>

namespace Utf8 {

// What a file in UTF-8 may begin with to say so: spreadsheets need it before a CSV file to read
// it as UTF-8, and editors on Windows put it before a settings file.
inline const QByteArray ByteOrderMark("\xEF\xBB\xBF");

} // namespace Utf8
