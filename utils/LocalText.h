#pragma once

#include <QByteArray>
#include <QString>

// Text for a person, in the character set of the user's locale: a terminal in zh_TW.Big5 or
// zh_CN.GB18030 shows Big5 or GB18030, not UTF-8 it would print as noise. UTF-8 where the locale
// says UTF-8 or plain ASCII (C, POSIX: UTF-8 is what such a terminal shows best of the two), and
// always on Windows, whose console the programs switch to UTF-8. A character the locale's set
// lacks is shown as "?". Files and JSON keep UTF-8: only what a person reads goes through here.
namespace LocalText {

QByteArray encoded(const QString &text);
// The locale's character set as the system names it ("BIG5", "GB18030"); empty where the text
// stays UTF-8.
QByteArray characterSet();

} // namespace LocalText
