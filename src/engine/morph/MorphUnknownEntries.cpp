#include "morph/MorphUnknownEntries.h"

#include "dict/JDDictSet.h"
#include "dictsrc/JDLexer.h"
#include "morph/MorphTransliterate.h"

#include <vector>

namespace {

struct TemplateRow {
    const char* headword;
    const char* source;  // null: the entry must come from the system dictionaries
};

constexpr TemplateRow kTemplates[kUnknownTemplateCount] = {
    {"__unknown_v", nullptr},
    {"__unknown_a", nullptr},
    {"__unknown_n", "*__unknown_n(N) = unknown(N)/UC/NODEF/NOINDEF/"},
    {"__unknown_d", nullptr},
    {"__unknown_jsf", "*__unknown_jsf(JO,\x95\x9B\x8F\x95\x8E\x8C) [JZ,JZ] = "},  // *__unknown_jsf(JO,副助詞) [JZ,JZ] = 
    {"__unknown_sym", "*__unknown_sym(N/SYMBOL/) = unknown(N)/UC/NODEF/NOINDEF/"},
    {"__unknown_l", "*__unknown_l(N) = unknown(N)/UC/NODEF/NOINDEF/"},
    {"__unknown_l_d", "*__unknown_l_d(D) = unknown(D)"},
    {"__unknown_l_rt", "*__unknown_l_rt(RT) + 1\x82\xAA = unknown(A)"},  // *__unknown_l_rt(RT) + 1が = unknown(A)
    {"__unknown_l_jskak", "*__unknown_l_jskak(JSKAK)\t+ 1 $ = unknown(P) 1"},
    {"__unknown_l_jstai", "*__unknown_l_jstai(JSTAI)\t+ 1 $ = unknown(P) 1"},
    {"__unknown_l_jsset", "*__unknown_l_jsset(JSSET)\t+ 1/SUBJ/ $ = unknown 1"},
    {"__unknown_l_jsho", "*__unknown_l_jsho(JSHO) + 1/SUBJ/ $ = unknown 1"},
    {"__unknown_l_jshotai", "*__unknown_l_jshotai(JSHOTAI) + 1/SUBJ/ $ = unknown 1"},
};

// The compiled templates: empty until a compilation succeeds; one successful compilation serves the
// whole process.
std::vector<std::unique_ptr<JDEntry>>& Templates()
{
    static std::vector<std::unique_ptr<JDEntry>> templates;
    return templates;
}

std::uint64_t g_templatesGeneration = 0;

const JDEntry* Template(int number)
{
    const auto& templates = Templates();
    if (number < 0 || static_cast<std::size_t>(number) >= templates.size())
        return nullptr;
    return templates[static_cast<std::size_t>(number)].get();
}

}  // namespace

bool CompileUnknownWordEntries(JDDictSet& set)
{
    auto& templates = Templates();
    if (!templates.empty())
        return true;
    std::vector<std::unique_ptr<JDEntry>> compiled(kUnknownTemplateCount);
    std::unique_ptr<JDLexer> lexer = JDLexer::CreateDefault();
    const JDOrigin origin{};
    for (int i = 0; i < kUnknownTemplateCount; ++i) {
        compiled[static_cast<std::size_t>(i)] = std::make_unique<JDEntry>();
        if (!CompileBuiltinEntry(kTemplates[i].headword, set, *compiled[static_cast<std::size_t>(i)], origin, *lexer,
                                 kTemplates[i].source))
            return false;
    }
    templates = std::move(compiled);
    ++g_templatesGeneration;
    return true;
}

void FreeUnknownWordEntries()
{
    Templates().clear();
    ++g_templatesGeneration;
}

std::uint64_t UnknownTemplatesGeneration()
{
    return g_templatesGeneration;
}

const JDEntry* GetUnknownTemplate(int number)
{
    return Template(number);
}

std::unique_ptr<JDEntry> InstantiateBuiltinEntry(const std::string* translation, const MorphKanaTables* tables,
                                                 const std::string& surface, const JDEntry* templateEntry,
                                                 int category, int number, int count, int gender,
                                                 std::int16_t conjugation, const JDOrigin& origin, int mode)
{
    if (mode < 1)
        mode = 1;
    if (templateEntry == nullptr)
        return nullptr;
    auto entry = std::make_unique<JDEntry>(*templateEntry);
    entry->origin = origin;
    if (entry->patterns.empty())
        return nullptr;
    entry->headword = surface;
    entry->conjType = conjugation;

    std::string english;
    if (translation != nullptr)
        english = *translation;
    else if (mode == 1 || tables == nullptr)
        ToAsciiText(surface, english);
    else
        ToAsciiText(Transliterate(surface, *tables, mode), english);

    for (JDPattern& pattern : entry->patterns) {
        pattern.origin = origin;
        if (category > 0) {
            SemanticFeatureList& features = pattern.caseElems.empty() ? pattern.features
                                                                      : pattern.caseElems.front().features;
            features = SemanticFeatureList(category);
        }
        if (gender != 0)
            pattern.gender = gender;
        for (JDTrans& trans : pattern.trans) {
            JDTransElem* element = trans.current >= 0 ? trans.GetElem(static_cast<std::size_t>(trans.current)) : nullptr;
            if (element == nullptr || !element->word)
                continue;
            element->word->text = english;
            if (number != 0)
                element->word->number = number;
            if (count != 0)
                element->word->count = count;
        }
    }
    return entry;
}

std::unique_ptr<JDEntry> MakeUnknownWordEntry(const std::string& surface, int categoryCode,
                                              const MorphKanaTables* tables, int mode)
{
    int number = kUnknownNoun;
    if (categoryCode == 0xE0)
        number = kUnknownSymbol;
    else if (categoryCode == 0x300)
        number = kUnknownParticle;
    return InstantiateBuiltinEntry(nullptr, tables, surface, Template(number), 0, 0, 0, 0, 0, JDOrigin{6, 0, 0}, mode);
}

std::unique_ptr<JDEntry> MakeSymbolEntry(const std::string& surface, const std::string& translation,
                                         const JDOrigin& origin)
{
    return InstantiateBuiltinEntry(&translation, nullptr, surface, Template(kUnknownSymbol), 0, 0, 0, 0, 0, origin, 1);
}
