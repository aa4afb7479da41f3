/*
 * Answers which font families and point sizes can be chosen, by querying fontconfig. Both methods
 * build a pattern and a set of wanted properties, pass them to list, and then collect, sort and
 * deduplicate what comes back. The unique_ptr aliases own the fontconfig objects, so early returns
 * release them. Any failure to get a font set ends in an empty result.
 */
#include "modules/data/CdataDisplay.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetFree>;
using FontSet = std::unique_ptr<FcFontSet, FontSetFree>;

const FcChar8* text(const char* value)
{
    return reinterpret_cast<const FcChar8*>(value);
}

// The fonts of the current configuration that match the pattern, with the objects asked for.
FontSet list(FcPattern* pattern, FcObjectSet* objects)
{
    // Accepts null arguments so that callers need not check their own allocations; they test the
    // returned set for null before looping.
    if (!pattern || !objects || !FcInit())
        return nullptr;
    return FontSet(FcFontList(nullptr, pattern, objects));
}

// A font's family name: with preferred set, the one whose language is that, else the first.
std::string familyOf(FcPattern* font, const char* preferred)
{
    FcChar8* first = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &first) != FcResultMatch || !first)
        return {};
    if (preferred) {
        FcChar8* family = nullptr;
        FcChar8* language = nullptr;
        // Family names and their languages are parallel lists in the pattern, matched by index i.
        // The strings belong to the pattern, so the result is a copy.
        for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (FcPatternGetString(font, FC_FAMILYLANG, i, &language) == FcResultMatch
                && std::string(reinterpret_cast<char*>(language)) == preferred)
                return reinterpret_cast<char*>(family);
    }
    return reinterpret_cast<char*>(first);
}

// Styles of Meiryo stand under the one family name.
std::string merged(const std::string& name)
{
    // Only the start of the name is compared: "Meiryo UI Bold" becomes "Meiryo UI", while plain
    // "Meiryo" matches neither entry and stays.
    for (const char* family : {"メイリオ", "Meiryo UI"})
        if (name.rfind(family, 0) == 0)
            return family;
    return name;
}

}  // namespace

std::vector<std::string> CdataDisplay::ListFontFaces(uint8_t charset)
{
    const bool japanese = charset == SHIFTJIS_CHARSET;
    Pattern pattern(FcPatternCreate());
    FcLangSet* languages = FcLangSetCreate();
    if (!pattern || !languages)
        return {};
    FcLangSetAdd(languages, text(japanese ? "ja" : "en"));
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages);
    // The pattern holds its own copy of the language set, so this one can be released now.
    FcLangSetDestroy(languages);
    ObjectSet objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    FontSet fonts = list(pattern.get(), objects.get());
    std::vector<std::string> faces;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        const std::string face = merged(familyOf(fonts->fonts[i], japanese ? "ja" : nullptr));
        if (!face.empty() && face[0] != '@')
            faces.push_back(face);
    }
    // Several styles of a family yield the same name, and unique drops only neighbouring
    // duplicates, so the sort has to come first.
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

std::vector<int> CdataDisplay::ListFontSizes(const std::string& face)
{
    static constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    if (face.empty())
        return {};
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return {};
    FcPatternAddString(pattern.get(), FC_FAMILY, text(face.c_str()));
    ObjectSet objects(FcObjectSetBuild(FC_SCALABLE, FC_PIXEL_SIZE, nullptr));
    FontSet fonts = list(pattern.get(), objects.get());
    std::vector<int> sizes;
    // The lower bound of 1 keeps the division below from dividing by zero.
    const int pixelsPerInch = std::max(1, GetScreenPixelsPerInchY());
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcBool scalable = FcFalse;
        double pixels = 0;
        // Each scalable style adds the whole standard list again; the duplicates go at the end. A
        // bitmap face's pixels are turned into points and rounded: 13 pixels at 96 per inch are
        // 9.75 points, giving 10.
        if (FcPatternGetBool(fonts->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable)
            sizes.insert(sizes.end(), std::begin(kStandardSizes), std::end(kStandardSizes));
        else if (FcPatternGetDouble(fonts->fonts[i], FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch && pixels > 0)
            sizes.push_back(static_cast<int>(pixels * 72 / pixelsPerInch + 0.5));
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}
