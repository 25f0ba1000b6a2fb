#pragma once

#include <QString>
#include <QStringList>

// The language the programs speak: English, the source of every text, or one of the languages
// with catalogues (translations/). Chosen from the user's UI languages unless support staff name
// one with --language CODE or OSTREL_LANGUAGE; C, POSIX and any language without a catalogue
// give English. Catalogues are embedded; OSTREL_TRANSLATIONS_DIR names a folder searched first,
// for a translator to try a catalogue without building the programs.
namespace Language {

// The code for English, which needs no catalogue.
inline constexpr QLatin1StringView English("en");

// The language to speak: override when given, else OSTREL_LANGUAGE, else the first of the
// user's UI languages that is English or has a catalogue. "zh_TW", "zh_CN" or "en".
QString choose(const QString &override = {});
// A code as the user may write it ("zh-Hant", "zh_HK.UTF-8", "en_GB") as our catalogues name
// it ("zh_TW", "en"); empty for text that names no language.
QString normalized(const QString &code);
// The value of --language CODE or --language=CODE among arguments (the program's name first),
// before any other option is read; empty when not given.
QString fromArguments(const QStringList &arguments);
// Installs, for language, our catalogues named (e.g. "engine", "cli") and Qt's own texts;
// nothing for English. Needs the application object. Returns the catalogues that could not be
// loaded.
QStringList install(const QString &language, const QStringList &catalogues);
// Whether the language is written in Chinese characters (its texts need a CJK font).
bool isChinese(const QString &language);

} // namespace Language
