#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

// The system language is reported as an English language name: "Russian", "English",
// "French", "German", "Italian", "Spanish", "Turkish" (the ones the game's texts branch on),
// other listed languages by their own names ("Ukrainian", "Japanese", ...), and "Unknown" for a
// language outside the list, so that callers can tell "another language" from English.
inline constexpr std::string_view kUnknownLanguage = "Unknown";

// "ru_RU.UTF-8", "ru-RU", "ru" -> "Russian"; "xx_XX" -> "Unknown"; no language at all
// ("", "C", "POSIX", "C.UTF-8") -> nullopt.
std::optional<std::string> languageFromLocale(std::string_view locale);

// What the process can learn about its locale, in the order it is consulted.
struct LocaleSources {
    std::string lcAll;                  // LC_ALL
    std::string lcMessages;             // LC_MESSAGES
    std::string lang;                   // LANG
    std::vector<std::string> preferred; // the system's preferred locales, best first
};

LocaleSources readLocaleSources();

// The first set one of LC_ALL, LC_MESSAGES, LANG decides, as for any program's messages; when
// it names no language (unset or "C") the system's preferred locales are asked; when nothing
// names a language the messages are untranslated, which is English.
std::string resolveSystemLanguage(const LocaleSources& sources);

// For the command line: a locale or language code ("ru", "en_US") or a language name
// ("Russian", case ignored). Throws std::invalid_argument with a message naming the value.
std::string parseLanguage(std::string_view codeOrName);

} // namespace cc
