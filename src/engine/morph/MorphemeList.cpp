/*
 * Flattens a chain of result nodes into a list of morpheme records and prints such records through
 * a "%" format. MakeMorphemeList clears the list, walks the nodes by next and cuts each part's
 * surface out of the text, so the text must be the one the node offsets count in. The opening
 * particle goes in last, at the front, which keeps the list in text order. FormatMorphemeList then
 * expands the records one by one with FormatMorpheme.
 */
#include "morph/MorphemeList.h"

#include "analysis/BData.h"
#include "codes/ClassCode.h"
#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "morph/MorphLattice.h"

#include <cctype>
#include <exception>

namespace {

// Cuts ASCII white space only: the test below 128 keeps isspace, whose answer above ASCII depends
// on the locale, away from bytes of multi-byte characters.
void TrimTrailingBlanks(std::string& text)
{
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 128 &&
           std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
}

std::string BaseForm(const JDEntry* entry, const std::string& surface)
{
    if (entry == nullptr || entry->headword.rfind("__", 0) == 0)
        return surface;
    std::string base;
    JDEntry::HeadwordToText(*entry, entry->conjType, entry->kform, base);
    // A quoted base loses its quotes. The size test keeps a lone quote from counting as both ends,
    // and a bare pair of quotes becomes empty, so that the surface is returned below.
    if (base.size() >= 2 && base.front() == '"' && base.back() == '"')
        base = base.substr(1, base.size() - 2);
    TrimTrailingBlanks(base);
    return base.empty() ? surface : base;
}

// Categories whose low byte is 0xE0 to 0xEF get a 2200x class, the others go through
// PosBitsToClassCode. An item of category 0xE3 gives 22000, while a head of that category gives
// 22002 when the node's kind is 6.
std::int32_t OutputClass(const BData& node, bool head, std::int32_t category)
{
    if ((category & 0xF0) != 0xE0)
        return PosBitsToClassCode(category);
    if ((head && node.kind == 1) || category == 0xE1)
        return 22001;
    if (!head)
        return 22000;
    switch (node.kind) {
    case 2:
    case 3:
    case 4:
    case 5:
        return 22001;
    case 6:
        return 22002;
    case 15:
        return 22003;
    default:
        return 22000;
    }
}

// A case particle that opens the text (its phrase stood on the line before) is read as the particle
// but opens no result node. The list still holds it, with the class its dictionary entry gives, so
// that the list covers the text: the particle's bytes before the first node, blanks aside.
void AddOpeningParticle(std::vector<MorphemeRecord>& list, const BData* result, const std::string& text,
                        JDDictSet& set, const std::string& defaultCode)
{
    // The upper bound protects the indexing of text below, which runs up to the node's start.
    if (result == nullptr || result->start == 0 || result->start > text.size())
        return;
    std::size_t from = 0;
    std::size_t to = result->start;
    while (from < to && static_cast<unsigned char>(text[from]) < 128 && std::isspace(static_cast<unsigned char>(text[from])))
        ++from;
    // With the first node at byte 6 and two blanks on either side of a two-byte particle, from is
    // 2, the cut takes 4 bytes and trimming leaves 2: the record gets start 2 and length 2.
    std::string surface = text.substr(from, to - from);
    TrimTrailingBlanks(surface);
    if (surface.empty())
        return;
    JDSetCursor cursor(surface, 0);
    // The first record whose class passes the opening-particle test wins; when none does, the list
    // stays as it was.
    while (std::unique_ptr<JDRecord> record = set.FindNext(cursor)) {
        const std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, cursor.origin);
        if (!entry || !MorphLattice::IsOpeningParticleCategory(entry->classCode))
            continue;
        std::string dictCode = defaultCode;
        entry->origin.GetDictCode(dictCode);
        list.insert(list.begin(), MorphemeRecord(surface, surface, PosBitsToClassCode(entry->classCode), dictCode,
                                                 static_cast<std::int32_t>(from), static_cast<std::int32_t>(surface.size())));
        return;
    }
}

}  // namespace

bool MakeMorphemeList(std::vector<MorphemeRecord>& list, const BData* result, const std::string& text,
                      JDDictSet* set)
{
    std::string defaultCode;
    if (set != nullptr)
        set->FirstSystemOrigin().GetDictCode(defaultCode);
    list.clear();
    try {
        for (const BData* node = result; node != nullptr; node = node->next) {
            const std::size_t parts = node->items.size() + 1;
            for (std::size_t i = 0; i < parts; ++i) {
                const bool head = i == 0;
                const std::int32_t start = head ? static_cast<std::int32_t>(node->start) : node->items[i - 1].offset;
                // A head ends after its own length, an item where the next item begins, and the
                // last item at the node's end. Items at 4 and 7 in a node ending at 10 cover 4 to
                // 7 and 7 to 10.
                std::int32_t end;
                if (head)
                    end = start + static_cast<std::int32_t>(node->GetHeadLength());
                else
                    end = i < node->items.size() ? node->items[i].offset : static_cast<std::int32_t>(node->end);
                // Without this skip a negative length would turn into a huge unsigned one in
                // substr.
                if (end <= start)
                    continue;
                const JDEntry* entry = head ? node->entry : node->items[i - 1].entry;
                const std::int32_t category = head ? node->category : node->items[i - 1].code;
                std::string surface = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
                TrimTrailingBlanks(surface);
                std::string dictCode = defaultCode;
                if (entry != nullptr)
                    entry->origin.GetDictCode(dictCode);
                // The length is that of the trimmed surface: a part from 0 to 6 that ends in two
                // blanks is recorded with length 4.
                list.emplace_back(surface, BaseForm(entry, surface), OutputClass(*node, head, category), dictCode,
                                  start, static_cast<std::int32_t>(surface.size()));
            }
        }
        if (set != nullptr)
            AddOpeningParticle(list, result, text, *set, defaultCode);
    } catch (const std::exception&) {
        // A start beyond the text lands here too, since substr throws for it.
        return false;
    }
    return true;
}

bool FormatMorpheme(const MorphemeRecord& record, const std::string& format, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        // Punctuation does not end a directive: "%m,%h" reads "m,", which matches nothing and
        // prints nothing, and then "h". "%%m" prints just the surface, as the first "%" is an
        // empty directive.
        std::size_t end = i + 1;
        while (end < format.size() && format[end] != '%' && !std::isspace(static_cast<unsigned char>(format[end])))
            ++end;
        const std::string directive = format.substr(i + 1, end - i - 1);
        if (directive == "m")
            out += record.surface;
        else if (directive == "M")
            out += record.base;
        else if (directive == "h")
            out += std::to_string(record.pos);
        else if (directive == "d")
            out += record.dictCode;
        else if (directive == "ps")
            out += std::to_string(record.start);
        else if (directive == "pe")
            out += std::to_string(record.start + record.length);
        else if (directive == "x")
            out += record.extraText;
        else if (directive == "hx")
            out += std::to_string(record.extraNumber);
        // The terminator is not consumed, so a blank after a directive is copied as literal text
        // on the next turn.
        i = end;
    }
    return true;
}

// Records expanding to "a" and "b" append a, NUL, b, NUL, NUL with separators. A record that
// expands to nothing adds a lone NUL, which looks like the end mark, so the returned count is the
// sure measure.
int FormatMorphemeList(const std::vector<MorphemeRecord>& list, const std::string& format, std::string& out,
                       bool withSeparators)
{
    if (list.empty())
        return -1;
    std::string scratch;
    for (const MorphemeRecord& record : list) {
        FormatMorpheme(record, format, scratch);
        out += scratch;
        if (withSeparators)
            out += '\0';
    }
    if (withSeparators)
        out += '\0';
    return static_cast<int>(list.size());
}
