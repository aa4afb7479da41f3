#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "codes/ClassCode.h"
#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "morph/MorphemeList.h"

#include <cstring>
#include <list>
#include <new>
#include <string>

// The dictionary entries of a headword as formatted lines, one per English equivalent.

namespace {

constexpr std::int32_t kNoClass = 23000;
constexpr std::int32_t kOtherClass = 17000;
// Both entry-flag options of the listing: keep equivalents without text, drop a leading "be".
constexpr unsigned kListingOptions = kJDEquivKeepEmpty | kJDEquivDropBe;
// The source text of an entry without its translations.
constexpr unsigned kSourceOnly = 8;

const JDTransElem* CurrentElement(const JDEntry& entry, const JDTransPos& pos)
{
    if (!pos.IsValid() || pos.pattern > static_cast<int>(entry.patterns.size()))
        return nullptr;
    const JDPattern& pattern = entry.patterns[static_cast<std::size_t>(pos.pattern - 1)];
    if (pos.trans > static_cast<int>(pattern.trans.size()))
        return nullptr;
    return pattern.trans[static_cast<std::size_t>(pos.trans - 1)].GetCurrentElem();
}

// The class of an equivalent: its own word's letter, else the entry's class, whose particle-like
// classes list as "other".
std::int32_t EquivalentClass(const JDTransElem* element, std::int32_t entryClass)
{
    const std::int32_t own = element && element->word && element->word->epos > 0 && element->word->epos < 128
        ? LetterToClassCode(static_cast<char>(element->word->epos))
        : kNoClass;
    if (own != kNoClass && own != 0)
        return own;
    if (entryClass == 12002 || entryClass == 12006 || entryClass == 12007)
        return kOtherClass;
    return entryClass;
}

}  // namespace

// Appends one line per English equivalent of every entry of headword in the set, as format
// expands it (%m the headword, %M the entry's source text, %h the class, %d the dictionary code, %x
// the equivalent), and a final NUL. The number of lines; -4016 when there is none or the listing
// fails.
int LookupDictEntryInfo(JDDictSet& set, const std::string& headword, const std::string& format, std::string& text)
{
    try {
        JDSetWordLookup lookup(headword, JDOrigin{});
        int lines = 0;
        while (std::unique_ptr<JDRecord> record = set.FindEntryRecord(lookup)) {
            JDEntry entry;
            const bool read = entry.ReadRecord(*record, lookup.origin);
            record.reset();
            if (!read)
                continue;
            std::string code;
            entry.origin.GetDictCode(code);
            std::string source;
            JDEntry::ToText(entry, source, kSourceOnly);
            const std::int32_t entryClass = PosBitsToClassCode(entry.classCode);
            std::list<JDEquivalent> equivalents;
            JDEntry::CollectEquivalents(entry, equivalents, kListingOptions);
            for (const JDEquivalent& equivalent : equivalents) {
                MorphemeRecord line(headword, source, EquivalentClass(CurrentElement(entry, equivalent.pos), entryClass),
                                    code, 0, 0);
                line.extraText = equivalent.text;
                std::string expanded;
                FormatMorpheme(line, format, expanded);
                text += expanded;
                ++lines;
            }
        }
        if (lines == 0)
            return -4016;
        text.push_back('\0');
        return lines;
    } catch (...) {
        return -4016;
    }
}

int eg_get_dict_entry(const char* headword, const char* format, int* size, void* out)
{
    try {
        if (!headword || !format || !size || !out)
            return -1001;
        auto* set = dynamic_cast<JDDictSet*>(g_currentDictSet);
        if (g_engine == nullptr || !g_engine->IsReady() || !set)
            return -1004;
        std::string text;
        const int lines = LookupDictEntryInfo(*set, headword, format, text);
        if (lines <= 0)
            return lines;
        const int length = static_cast<int>(text.size());
        if (length > *size) {
            *size = length;
            return -1002;
        }
        std::memcpy(out, text.data(), text.size());
        *size = length;
        return lines;
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}
