/*
 * Parses kana spelling rows and loads the tables that hold them, next to helpers that work on raw
 * Shift-JIS bytes. LoadKanaTables stops at a failed variant table, before it touches the other
 * slots, and treats every later table as optional. The stream operator only forwards to the row
 * parser. The functions keep no state between calls; results go into the caller's objects.
 */
#include "morph/MorphKanaTables.h"

#include "morph/KanjiReadingIndex.h"
#include "text/SJISText.h"

#include <cstring>
#include <sstream>
#include <vector>

void ReadKanaYomiData(std::istream& in, KanaYomiData& data)
{
    // Cleared first, because the early return and the skipped fields below would otherwise leave
    // values of an earlier row.
    data = KanaYomiData{};
    std::string rest;
    std::getline(in, rest, '\n');
    if (!rest.empty() && rest.back() == '\r')
        rest.pop_back();
    // The rest "\tab\t^$\t2" gives "", "ab", "^$" and "2": value "ab", anchors 1 + 2 = 3,
    // unconsumed 2. An empty rest still gives one empty field, so the value stays empty.
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t tab = rest.find('\t', from);
        fields.push_back(rest.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            break;
        from = tab + 1;
    }
    if (fields.size() >= 2)
        data.value = fields[1];
    if (fields.size() != 4)
        return;
    for (char c : fields[2]) {
        if (c == '^')
            data.anchors += 1;
        else if (c == '$')
            data.anchors += 2;
    }
    if (!fields[3].empty()) {
        // std::stoi throws on text without a leading number and on overflow; such a row keeps its
        // value and anchors.
        try {
            data.unconsumed = std::stoi(fields[3]);
        } catch (...) {
            data.unconsumed = 0;
        }
    }
}

std::istream& operator>>(std::istream& in, KanaYomiData& data)
{
    ReadKanaYomiData(in, data);
    return in;
}

bool ReadKanaTable(KanaYomiTable& table, const MtbFile& file, const std::string& name)
{
    return table.Load(file, name);
}

bool LoadKanaTables(MorphKanaTables& tables, const MtbFile& file)
{
    tables.variants = std::make_unique<KanaVariantTable>();
    if (!tables.variants->Load(file, "MorphKatakanaVariantRule"))
        return false;
    tables.kanjiYomi = std::make_unique<KanjiYomiTable>();
    if (!tables.kanjiYomi->Load(file, "MorphKanjiYomi"))
        tables.kanjiYomi.reset();
    const struct {
        std::unique_ptr<KanaYomiTable> MorphKanaTables::*slot;
        const char* name;
    } spelling[] = {{&MorphKanaTables::romaji, "MorphKatakanaToRomaji"},
                    {&MorphKanaTables::thai, "MorphKatakanaToThai"},
                    {&MorphKanaTables::hangul, "MorphKatakanaToHangul"}};
    for (const auto& table : spelling) {
        // Loaded aside and moved in only on success, so a slot never holds a half-loaded table.
        auto loaded = std::make_unique<KanaYomiTable>();
        if (ReadKanaTable(*loaded, file, table.name))
            tables.*table.slot = std::move(loaded);
        else
            (tables.*table.slot).reset();
    }
    return true;
}

int KanaCharCode(const char* c)
{
    const auto* b = reinterpret_cast<const unsigned char*>(c);
    if (b[0] == 0)
        return 0;
    if (b[1] == 0)
        return b[0];
    if (b[2] != 0)
        return 0;
    return b[0] * 256 + b[1];
}

void HiraganaToKatakana(std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // One-byte characters and a lead byte cut off at the end stay as they are. Stepping by
        // whole characters keeps a trail byte from being taken for a lead byte.
        if (!IsSJISLeadByte(lead) || i + 1 >= text.size()) {
            ++i;
            continue;
        }
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        const unsigned code = lead * 256u + trail;
        if (code >= 0x829F && code <= 0x82F1) {
            // Katakana trail bytes skip 0x7F, hence the extra step: 0x82A0 gives 0x41 and so
            // 0x8341, while 0x82DE gives 0x7F, raised to 0x80, so 0x8380.
            unsigned low = trail - 0x5F;
            if (low > 0x7E)
                ++low;
            text[i] = static_cast<char>(0x83);
            text[i + 1] = static_cast<char>(low);
        }
        i += 2;
    }
}

int KanjiReadingIndex(const char* c)
{
    const auto* b = reinterpret_cast<const unsigned char*>(c);
    // The second byte is read only when the first is not the terminator.
    if (b[0] == 0 || b[1] == 0)
        return -1;
    return KanjiReadingIndexOf(b[0], b[1]);
}

int CompareKanaKeys(const char* a, const char* b)
{
    return std::strcmp(a, b);
}

bool IsAllFullWidthSymbols(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (!IsSJISLeadByte(lead) || i + 1 >= text.size())
            return false;
        const unsigned code = lead * 256u + static_cast<unsigned char>(text[i + 1]);
        // The full-width space, 0x8140, lies just below the range and so also gives false.
        if (code < 0x8141 || code > 0x81FF || code == 0x815B)
            return false;
        i += 2;
    }
    return true;
}
