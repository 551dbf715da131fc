/*
 * Asks fontconfig for the best match to a family, weight and upright slant, and accepts it only if
 * the family name is the same. A failed load, no match or another family all end in the fallback
 * path.
 */
#include "platform/ui/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <spdlog/spdlog.h>

namespace cc {

std::string findFontFile(const std::string& family, bool bold, const std::string& fallback) {
    // A configuration of its own: the environment (FONTCONFIG_FILE) is read afresh each time.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return fallback;
    std::string found;
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wanted, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* file = nullptr;
        // FcFontMatch returns the nearest font even when the family is absent, hence the exact,
        // case-sensitive name comparison. Both strings belong to the match, so the path is copied
        // before the match is destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            family == reinterpret_cast<const char*>(matchedFamily))
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
    FcConfigDestroy(config);
    if (found.empty()) {
        spdlog::info("Text: fontconfig has no \"{}\"{}; using {}", family, bold ? " bold" : "", fallback);
        return fallback;
    }
    return found;
}

}  // namespace cc
