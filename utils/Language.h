#pragma once

#include <QString>
#include <QStringList>

// The language the programs speak: English, the source of every text, or one of the languages
// with catalogues (translations/). Chosen from the user's languages unless support staff name
// one with --language CODE or OSTREL_LANGUAGE; a code named there that no catalogue speaks is
// refused, and the user's own language is spoken. The user's languages are gettext's: LANGUAGE's
// list before LC_ALL, LC_MESSAGES or LANG, except where those say C or POSIX, which mean English.
// A system language without a catalogue gives English. Catalogues are embedded;
// OSTREL_TRANSLATIONS_DIR names a folder searched first, for a translator to try a catalogue
// without building the programs.
namespace Language {

// The code for English, which needs no catalogue.
inline constexpr QLatin1StringView English("en");

// The language to speak, and the code named that no catalogue speaks, if one was.
struct Choice
{
    enum class Given { System, Option, Variable };
    // "zh_TW", "zh_CN" or "en".
    QString language;
    // Where a refused code was named: --language, or OSTREL_LANGUAGE; System when none was.
    Given refusedFrom = Given::System;
    QString refused;
};

// The language to speak: override (--language) when given, else OSTREL_LANGUAGE, else the first
// of the user's languages that is English or has a catalogue. A code given that speaks no
// language there is is refused; the user's language is spoken instead.
Choice choose(const QString &override = {});
// The user's languages, first first, as the system names them ("zh_TW.UTF-8", "C").
QStringList systemLanguages();
// The languages there are: those with catalogues, then English ("zh_TW", "zh_CN", "en").
QStringList available();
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
