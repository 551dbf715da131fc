/*
 * Works out the user's language as an English name from environment variables, SDL's preferred
 * locales or a command-line value. Reading the sources is kept apart from choosing among them, so
 * the choice can be run on made-up sources. Both the choice and the command-line parser go through
 * languageFromLocale, whose result has three cases: a listed name, "Unknown" for a well-formed
 * code outside the table, and nullopt for text that holds no language code.
 */
#include "platform/device/system_language.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace cc {

namespace {

using CodeName = std::pair<std::string_view, std::string_view>;

// ISO 639 codes (and the old ones some systems still use) to English names.
constexpr std::array kLanguages{
    CodeName{"af", "Afrikaans"},  CodeName{"ar", "Arabic"},     CodeName{"az", "Azerbaijani"},
    CodeName{"be", "Belarusian"}, CodeName{"bg", "Bulgarian"},  CodeName{"bn", "Bengali"},
    CodeName{"bs", "Bosnian"},    CodeName{"ca", "Catalan"},    CodeName{"cs", "Czech"},
    CodeName{"cy", "Welsh"},      CodeName{"da", "Danish"},     CodeName{"de", "German"},
    CodeName{"el", "Greek"},      CodeName{"en", "English"},    CodeName{"eo", "Esperanto"},
    CodeName{"es", "Spanish"},    CodeName{"et", "Estonian"},   CodeName{"eu", "Basque"},
    CodeName{"fa", "Persian"},    CodeName{"fi", "Finnish"},    CodeName{"fil", "Filipino"},
    CodeName{"fo", "Faroese"},    CodeName{"fr", "French"},     CodeName{"ga", "Irish"},
    CodeName{"gl", "Galician"},   CodeName{"he", "Hebrew"},     CodeName{"hi", "Hindi"},
    CodeName{"hr", "Croatian"},   CodeName{"hu", "Hungarian"},  CodeName{"hy", "Armenian"},
    CodeName{"id", "Indonesian"}, CodeName{"in", "Indonesian"}, CodeName{"is", "Icelandic"},
    CodeName{"it", "Italian"},    CodeName{"iw", "Hebrew"},     CodeName{"ja", "Japanese"},
    CodeName{"ka", "Georgian"},   CodeName{"kk", "Kazakh"},     CodeName{"ko", "Korean"},
    CodeName{"ky", "Kyrgyz"},     CodeName{"lt", "Lithuanian"}, CodeName{"lv", "Latvian"},
    CodeName{"mk", "Macedonian"}, CodeName{"mn", "Mongolian"},  CodeName{"ms", "Malay"},
    CodeName{"nb", "Norwegian"},  CodeName{"nl", "Dutch"},      CodeName{"nn", "Norwegian"},
    CodeName{"no", "Norwegian"},  CodeName{"pl", "Polish"},     CodeName{"pt", "Portuguese"},
    CodeName{"ro", "Romanian"},   CodeName{"ru", "Russian"},    CodeName{"sk", "Slovak"},
    CodeName{"sl", "Slovenian"},  CodeName{"sq", "Albanian"},   CodeName{"sr", "Serbian"},
    CodeName{"sv", "Swedish"},    CodeName{"sw", "Swahili"},    CodeName{"ta", "Tamil"},
    CodeName{"tg", "Tajik"},      CodeName{"th", "Thai"},       CodeName{"tk", "Turkmen"},
    CodeName{"tr", "Turkish"},    CodeName{"uk", "Ukrainian"},  CodeName{"ur", "Urdu"},
    CodeName{"uz", "Uzbek"},      CodeName{"vi", "Vietnamese"}, CodeName{"zh", "Chinese"},
};

std::string lowered(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string readEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and one set to nothing both become "", which resolveSystemLanguage skips.
    return value ? value : "";
}

} // namespace

// Cuts the text at the first separator and looks up what is left: "ru_RU.UTF-8" is cut at index 2
// and gives "ru". Without a separator the whole text is the code.
std::optional<std::string> languageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or BCP 47 "language-region"
    std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
    // The length test is what turns "C" (one letter) and "POSIX" (five) into no language instead
    // of "Unknown".
    if (code.size() < 2 || code.size() > 3) return std::nullopt;
    if (!std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); }))
        return std::nullopt;
    std::string key = lowered(code);
    for (const auto& [c, name] : kLanguages)
        if (c == key) return std::string(name);
    // Two or three letters that match no entry, so "xx" ends here, and so does a three-letter code
    // like "eng" because the table lists "en".
    return std::string(kUnknownLanguage);
}

LocaleSources readLocaleSources() {
    LocaleSources sources;
    sources.lcAll = readEnv("LC_ALL");
    sources.lcMessages = readEnv("LC_MESSAGES");
    sources.lang = readEnv("LANG");
    // Works without SDL_Init; the list ends with an entry whose language is null.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the language part is copied, as the country plays no role in the lookup. The copies
        // must be made before the list is freed.
        for (SDL_Locale* l = locales; l->language; ++l) sources.preferred.emplace_back(l->language);
        SDL_free(locales);
    }
    return sources;
}

// An "Unknown" result is still a result and ends the search at once. With LC_ALL "C" and LANG
// "ru_RU", LANG is not looked at: the loop breaks and the preferred locales decide.
std::string resolveSystemLanguage(const LocaleSources& sources) {
    for (const std::string* variable : {&sources.lcAll, &sources.lcMessages, &sources.lang}) {
        if (variable->empty()) continue;
        if (auto language = languageFromLocale(*variable)) return *language;
        break; // "C" or "POSIX" is the decision of the first set variable
    }
    for (const std::string& locale : sources.preferred)
        if (auto language = languageFromLocale(locale)) return *language;
    return "English";
}

// Tries names first, then codes. A name comes back in the table's spelling, so "russian" gives
// "Russian", and "en_US" matches no name and is resolved as a locale.
std::string parseLanguage(std::string_view codeOrName) {
    std::string key = lowered(codeOrName);
    // "Unknown" is accepted when asked for by name, whereas a code that merely resolves to it is
    // refused below.
    if (key == lowered(kUnknownLanguage)) return std::string(kUnknownLanguage);
    for (const auto& entry : kLanguages)
        if (lowered(entry.second) == key) return std::string(entry.second);
    auto language = languageFromLocale(codeOrName);
    if (!language || *language == kUnknownLanguage)
        throw std::invalid_argument("language '" + std::string(codeOrName) +
                                    "' is neither a known language code (ru, en, fr, ...) nor a language name "
                                    "(Russian, English, ...)");
    return *language;
}

} // namespace cc
