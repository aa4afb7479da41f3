#include "entry/JDEntryText.h"

#include "dict/JDEnding.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "entry/JDEntry.h"
#include "codes/CodeLabel.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

// Writing entries as dictionary source text: "*" headword lines, "+" pattern lines and "="
// translation lines. Items that have no spelling in the chosen form are left out and make the
// answer false.

namespace {

constexpr int kClassN = 16;
constexpr int kClassV = 33;
constexpr int kClassA = 34;
constexpr int kClassD = 48;
constexpr int kRestrictionIgnore = 82;
constexpr int kRestrictionNing = 6;
constexpr int kTemplateCase = 9999;
constexpr int kEposN = 65;
// A word cost is written as one sign per unit; real costs are a few units, and a damaged record
// must not make the writer build a text of millions of signs.
constexpr long kMaxWrittenCostUnits = 1000;

// What a stem stored under a conjugation type lacks of its dictionary form. The ending is found by
// the names of the conjugation types, which is slow for every verb of a dictionary, so the answers
// are kept while the registry holds the same codes.
const std::string& EndingOfConjType(std::int32_t conjType)
{
    struct Cache {
        int codes = -1;
        std::unordered_map<std::int32_t, std::string> endings;
    };
    thread_local Cache cache;
    const int codes = jdcode_count();
    if (cache.codes != codes) {
        cache.endings.clear();
        cache.codes = codes;
    }
    auto found = cache.endings.find(conjType);
    if (found == cache.endings.end()) {
        found = cache.endings.emplace(conjType, std::string()).first;
        JDGetEndingOfConjType(conjType, found->second);
    }
    return found->second;
}

// IsSJISLeadByte, here where the writer walks every headword byte by byte.
inline bool IsLeadByte(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) || b >= 0xE0;
}

// Walks the characters of Shift-JIS text; f gets the byte offset and length of each.
template <typename F>
void ForEachChar(const std::string& s, F f)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
        f(i, n);
        i += n;
    }
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool HasMixedQuotePair(const std::string& s)
{
    bool found = false;
    char previous = 0;
    ForEachChar(s, [&](std::size_t i, std::size_t n) {
        const char c = n == 1 ? s[i] : 0;
        if (IsQuote(previous) && IsQuote(c) && !(previous == '"' && c == '"'))
            found = true;
        previous = c;
    });
    return found;
}

bool HasSingleByteChar(const std::string& s)
{
    for (std::size_t i = 0; i < s.size(); i += 2)
        if (!IsLeadByte(static_cast<unsigned char>(s[i])) || i + 1 == s.size())
            return true;
    return false;
}

inline bool IsAsciiLetter(char c)
{
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

// An English word or form text: quoted when empty or holding anything but single-byte letters.
void AppendWord(std::string& out, const std::string& s)
{
    bool letters = !s.empty();
    for (char c : s)
        letters = letters && IsAsciiLetter(c);
    if (letters)
        out += s;
    else
        out += JDQuoteText(s);
}

bool IsSlashName(const std::string& s)
{
    return s.size() >= 3 && s.front() == '/' && s.back() == '/';
}

// The names of codes are read in place from the registry: the writer runs for every entry of a
// dictionary and must not copy them.
const std::string& CodeFirstName(int value, int field, char language)
{
    static const std::string kNone;
    const JDCodeRecord* rec = jdcode_by_value(value, field);
    if (!rec)
        return kNone;
    const std::string& symbol = JDCodeSymbol(rec);
    const std::string& jname = JDCodeJName(rec);
    if (language == 'E')
        return symbol.empty() ? jname : symbol;
    return jname.empty() ? symbol : jname;
}

const std::string& SymbolFirst(int value, int field)
{
    return CodeFirstName(value, field, 'E');
}

const std::string& JapaneseFirst(int value, int field)
{
    return CodeFirstName(value, field, 'J');
}

// CodeFirstName through the names of a read cache when one is in use.
const std::string& CachedName(JDEntryReadTables* names, int value, int field, char language)
{
    constexpr int kMaxValue = 4096;
    if (!names || value < 0 || value >= kMaxValue || field < 0 || field >= kJDFieldCount)
        return CodeFirstName(value, field, language);
    const std::size_t slot = static_cast<std::size_t>(field) * 2 + (language == 'J' ? 1 : 0);
    if (slot >= names->names.size())
        names->names.resize(slot + 1);
    std::vector<const std::string*>& byValue = names->names[slot];
    if (static_cast<std::size_t>(value) >= byValue.size())
        byValue.resize(static_cast<std::size_t>(value) + 1, nullptr);
    const std::string*& name = byValue[static_cast<std::size_t>(value)];
    if (!name)
        name = &CodeFirstName(value, field, language);
    return *name;
}

// Appends name without prefix when it is longer than minLength and starts with it.
void AppendWithoutPrefix(std::string& out, const std::string& name, std::string_view prefix, std::size_t minLength)
{
    if (name.size() > minLength && name.compare(0, prefix.size(), prefix) == 0)
        out.append(name, prefix.size());
    else
        out += name;
}



// The name of a semantic category: its symbol, else its Japanese name.
std::string FeatureName(int feature)
{
    return SemanticFeature(feature).GetName("", false);
}

// Restriction names of a pattern or case slot; "/" alone in the annotated form.
void WriteRestrictions(const std::vector<std::int32_t>& rinfo, unsigned flags, std::int32_t entryClass,
                       std::string& out, bool& complete)
{
    if (rinfo.empty())
        return;
    if (flags & kJDTextAnnotated) {
        out += "/";
        return;
    }
    for (std::int32_t v : rinfo) {
        if ((flags & kJDTextCompact) && entryClass == kClassD && (v == 9 || v == 10)) {
            out += v == 9 ? "/REL_NEG" : "/DNOTNOT";
            continue;
        }
        const std::string name = CodeDisplayName(v, "");
        if (name.empty())
            complete = false;
        else
            out += "/" + name;
    }
}

void WriteFeatures(const SemanticFeatureList& features, unsigned flags, std::string& out, bool& complete)
{
    if (features.Numbers().empty())
        return;
    if (flags & kJDTextAnnotated) {
        out += "/";
        return;
    }
    for (std::int16_t f : features.Numbers()) {
        const std::string name = FeatureName(f);
        if (name.empty())
            complete = false;
        else
            out += "/" + name;
    }
}

void WriteAgreement(const JDStrList& keys, const JDStrList& reqs, std::string& out)
{
    std::string text;
    if (!keys.IsEmpty()) {
        keys.ToText(text, "/key:");
        out += "/key:" + text;
    }
    if (!reqs.IsEmpty()) {
        reqs.ToText(text, "/req:");
        out += "/req:" + text;
    }
}

void WriteNotation(const JDNotationPattern& notation, std::string& out)
{
    if (!notation.IsPresent())
        return;
    if (!(notation.flags & JDNotationPattern::kPositive))
        out += "!";
    out += "/" + notation.text + "/";
    if (notation.flags & JDNotationPattern::kOptionS)
        out += "s";
    if (notation.flags & JDNotationPattern::kOptionW)
        out += "w";
}

const char* AttrPrefix(std::int32_t code, bool compact)
{
    switch (code) {
    case 260: return compact ? "DE=" : "de:";
    case 259: return compact ? "NI=" : "ni:";
    case 265: return compact ? nullptr : "no:";
    case 0: return compact ? nullptr : "none:";
    case 57383: return compact ? nullptr : "nr:";
    case 4096: return compact ? nullptr : "pas:";
    case 57362: return compact ? nullptr : "teiru:";
    case 20481: return compact ? nullptr : "neg:";
    case 57351: return compact ? nullptr : "dekiru:";
    default: return nullptr;
    }
}

void WriteInflections(const JDEWord& word, bool compact, std::string& out)
{
    if (word.inflections.IsEmpty())
        return;
    const bool adjectiveOrAdverb = word.epos == 75 || word.epos == 76;
    const std::string& raw = word.inflections.Raw();
    if (raw.empty()) {
        out += adjectiveOrAdverb ? ",*MORE" : ",*NOINF";
        return;
    }
    if (raw == "\x01" && adjectiveOrAdverb) {
        out += ",*NOINF";
        return;
    }
    bool first = true;
    for (const std::string& item : word.inflections.Items()) {
        out += first && compact ? "/IT=" : ",";
        out += IsJKMode() ? item : JDQuoteText(item);
        first = false;
    }
}

}  // namespace

std::string JDQuoteText(const std::string& s)
{
    if (HasMixedQuotePair(s)) {
        std::string out;
        std::size_t pieceStart = 0;
        ForEachChar(s, [&](std::size_t i, std::size_t n) {
            if (n != 1 || !IsQuote(s[i]))
                return;
            const std::string piece = s.substr(pieceStart, i + 1 - pieceStart);
            out += s[i] == '"' ? "'" + piece + "'" : "\"" + piece + "\"";
            pieceStart = i + 1;
        });
        if (pieceStart < s.size())
            out += "\"" + s.substr(pieceStart) + "\"";
        return out;
    }
    bool hasDouble = false;
    bool hasSingle = false;
    ForEachChar(s, [&](std::size_t i, std::size_t n) {
        hasDouble = hasDouble || (n == 1 && s[i] == '"');
        hasSingle = hasSingle || (n == 1 && s[i] == '\'');
    });
    if (!hasDouble)
        return "\"" + s + "\"";
    if (!hasSingle)
        return "'" + s + "'";
    std::string out = "\"";
    ForEachChar(s, [&](std::size_t i, std::size_t n) { out += n == 1 && s[i] == '"' ? "''" : s.substr(i, n); });
    return out + "\"";
}

std::string JDQuoteCsv(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string JDQuoteCsvIfNeeded(const std::string& s)
{
    return s.empty() || s.find_first_of("\"\t") != std::string::npos ? JDQuoteCsv(s) : s;
}

void JDNotationPattern::ToText(std::string& out) const
{
    out.clear();
    WriteNotation(*this, out);
}

void JDCatInfo::ToText(std::string& out) const
{
    out = "\"" + eword + "\"";
    const std::string& name = JapaneseFirst(catCode, JDF_CATCODE);
    out += "/" + (name.empty() ? std::to_string(catCode) : name);
    if (feature.IsValid())
        out += "[\x88\xD3\x96\xA1\x91\x66\x90\xAB," + FeatureName(feature.Number()) + "]";  // 意味素性
    const char* labels[] = {
        "[\x90\xB6\x90\xAC\x8B\x4B\x91\xA5,",  // 生成規則
        "[\x89\xC2\x8E\x5A\x91\xAE\x90\xAB,",  // 可算属性
        "[\x92\x50\x95\xA1,",                  // 単複
        "[\x8E\x9E\x90\xA7,",                  // 時制
    };
    const char values[] = {loctLocation, loctCountability, loctNumber, loctTense};
    for (int i = 0; i < 4; ++i)
        if (values[i])
            out += std::string(labels[i]) + values[i] + "]";
    if (gender == 1)
        out += "{MAS}";
    else if (gender == 2)
        out += "{FEM}";
}

namespace {

// The writers below append to out, so that a whole entry is built in one string. A writer that
// ensures a slash after its own text may look at out's last byte: what stands before an element's
// text is never a slash.

bool AppendEWord(const JDEWord& word, std::string& out, unsigned flags, JDEntryReadTables* names)
{
    const bool compact = flags & kJDTextCompact;
    bool complete = true;
    AppendWord(out, word.text);
    const bool hasPos = word.epos != 0 && word.epos != 96;
    if (hasPos) {
        out += compact ? '/' : '(';
        AppendWithoutPrefix(out, CachedName(names, word.epos, JDF_EPOS, 'E'), "E_", 0);
        WriteInflections(word, compact, out);
        if (!compact)
            out += ')';
    }
    const char* usageText = nullptr;
    if (word.IsAdjectiveLike() && word.usage != 0) {
        if (word.usage == 1 || word.usage == 2)
            usageText = word.usage == 1 ? "/ATTR/" : "/PRED/";
        else
            complete = false;
    }
    if (usageText)
        out += usageText;
    // The features follow the usage text, which then loses its closing slash.
    const std::size_t featuresAt = out.size();
    auto pick = [&](std::int32_t v, std::initializer_list<const char*> names) {
        if (v == 0)
            return;
        if (v < 1 || static_cast<std::size_t>(v) > names.size()) {
            complete = false;
            return;
        }
        out += *(names.begin() + (v - 1));
    };
    pick(word.count, {"/C", "/UC"});
    for (const auto& attr : word.attrs) {
        const char* prefix = AttrPrefix(attr.first, compact);
        if (!prefix) {
            complete = false;
            continue;
        }
        out += '/';
        out += prefix;
        AppendWord(out, attr.second);
    }
    pick(word.number, {"/SL", "/PL"});
    pick(word.definite, {"/DEF", "/NODEF", "/DEF_ALWAYS"});
    pick(word.indefinite, {"/INDEF", "/NOINDEF"});
    if (word.an)
        out += "/AN";
    if (out.size() > featuresAt) {
        if (usageText)
            out.erase(featuresAt - 1, 1);
        out += '/';
    } else if (!usageText && compact && hasPos) {
        out += '/';
    }
    return complete;
}

bool AppendTransElem(const JDTransElem& elem, std::string& out, unsigned flags, JDEntryReadTables* names)
{
    bool complete = true;
    const std::size_t start = out.size();
    if (elem.word)
        complete = AppendEWord(*elem.word, out, flags, names);
    else if (elem.caseNo >= 1)
        out += std::to_string(elem.caseNo);
    auto ensureSlash = [&] {
        if (out.size() == start || out.back() != '/')
            out += '/';
    };
    if (!elem.ginfo.empty())
        ensureSlash();
    for (std::int32_t g : elem.ginfo) {
        if (g == kTemplateCase) {
            out += "\x83\x65\x83\x93\x83\x76\x83\x8C\x81\x5B\x83\x67\x8A\x69/";  // テンプレート格
            continue;
        }
        const bool wordIsAdjectiveOrNone = !elem.word || elem.word->epos == 75;
        if ((flags & kJDTextCompact) && (g == 62 || g == 70)) {
            if (g == 62)
                out += wordIsAdjectiveOrNone ? "PREP/" : "jprep/";
            else
                out += wordIsAdjectiveOrNone ? "POST/" : "jpost/";
            continue;
        }
        const std::string& name = CachedName(names, g, JDF_GINFO, 'E');
        if (name.empty()) {
            if (flags & kJDTextAnnotated)
                out += "{}/";
            else
                complete = false;
            continue;
        }
        if (g >= 123 && g <= 135)
            AppendWithoutPrefix(out, name, "KF_", 3);
        else
            out += name;
        out += '/';
    }
    static const char* const kFormLabels[] = {"default:", "default-imperative:", "prior:"};
    for (const auto& form : elem.forms) {
        if (form.first < 0 || form.first > 2) {
            complete = false;
            continue;
        }
        ensureSlash();
        out += kFormLabels[form.first];
        AppendWord(out, form.second);
        out += '/';
    }
    return complete;
}

}  // namespace

bool JDEWord::ToText(std::string& out, unsigned flags) const
{
    out.clear();
    return AppendEWord(*this, out, flags, nullptr);
}

bool JDTransElem::ToText(std::string& out, unsigned flags) const
{
    out.clear();
    return AppendTransElem(*this, out, flags, nullptr);
}

namespace {

bool IsPreposition(const JDTransElem& e)
{
    return e.word && e.word->epos == 78;
}

// A preposition gets the number of the bare slot after it when the entry is read, so it is written
// without one.
bool TakesNumberOfNextSlot(const std::vector<JDTransElem>& elems, std::size_t i)
{
    return IsPreposition(elems[i]) && i + 1 < elems.size() && elems[i + 1].IsBareSlot() &&
           elems[i + 1].caseNo == elems[i].caseNo;
}

// The end of the run of elements from i that one translation group writes: the words and bare
// slots after one another that share the case number of element i, holding at least one of each.
// In the source a group gives the number of its slot to every word inside it, and the slot stays an
// element of its own. Answers i when no group starts there.
std::size_t GroupEnd(const std::vector<JDTransElem>& elems, std::size_t i)
{
    const std::int32_t caseNo = elems[i].caseNo;
    if (caseNo < 1 || TakesNumberOfNextSlot(elems, i))
        return i;
    bool word = false;
    bool slot = false;
    std::size_t end = i;
    for (; end < elems.size() && elems[end].caseNo == caseNo; ++end) {
        word = word || elems[end].word != nullptr;
        slot = slot || elems[end].IsBareSlot();
    }
    return word && slot ? end : i;
}

}  // namespace

namespace {

bool AppendTrans(const JDTrans& tr, std::string& out, unsigned flags, JDEntryReadTables* names)
{
    bool complete = true;
    out += '=';
    const auto& elems = tr.elems;
    if (tr.subLang != 0) {
        const std::string& sub = SymbolFirst(tr.subLang, JDF_SUBLANG);
        if (sub.compare(0, 8, "SUBLANG_") == 0) {
            out += '/';
            out.append(sub, 8);
            out += '/';
        }
    }
    const std::size_t ningCount = std::count(tr.rinfo.begin(), tr.rinfo.end(), kRestrictionNing);
    // Each element's text is written where it stands; the current one carries the NING marks.
    auto element = [&](std::size_t i) {
        const std::size_t start = out.size();
        complete = AppendTransElem(elems[i], out, flags, names) && complete;
        if (static_cast<std::int32_t>(i) == tr.current && ningCount > 0) {
            // Written by name, the form the source language reads back as the restriction.
            if (out.size() == start || out.back() != '/')
                out += '/';
            for (std::size_t n = 0; n < ningCount; ++n)
                out += "NING/";
        }
    };
    for (std::size_t i = 0; i < elems.size(); ++i) {
        const JDTransElem& e = elems[i];
        const std::size_t end = GroupEnd(elems, i);
        if (end > i) {
            out += " (";
            element(i);
            for (std::size_t j = i + 1; j < end; ++j) {
                out += ' ';
                element(j);
            }
            out += ')';
            i = end - 1;
        } else if (e.word && e.caseNo != 0 && !TakesNumberOfNextSlot(elems, i)) {
            // The source has no spelling for a word of a slot that does not stand beside it: the
            // number written here compiles to a slot of its own.
            out += " (";
            out += std::to_string(e.caseNo);
            out += ' ';
            element(i);
            out += ')';
            complete = false;
        } else {
            out += ' ';
            element(i);
        }
    }
    if (!tr.comment.empty()) {
        out += " [";
        out += tr.comment;
        out += ']';
    }
    if (flags & kJDTextAnnotated) {
        if (!tr.rinfo.empty())
            out += " # RInfo: ";
        out += " # ";
        for (std::size_t i = 0; i < elems.size(); ++i) {
            const JDTransElem& e = elems[i];
            if (e.caseNo > 0)
                out += std::to_string(e.caseNo);
            out += "\"" + (e.word ? e.word->text : std::string()) + "\"";
            if (static_cast<std::int32_t>(i) == tr.current)
                out += "S";
            out += " ";
        }
        if (tr.subLang != 0)
            out += " SubLang=" + std::to_string(tr.subLang);
    }
    return complete;
}

}  // namespace

bool JDTrans::ToText(std::string& out, unsigned flags) const
{
    out.clear();
    return AppendTrans(*this, out, flags, nullptr);
}

bool JDCaseElem::ToText(std::string& out, unsigned flags) const
{
    bool complete = true;
    out = number == 0 ? ">" : std::to_string(number);
    if (pos != 0)
        out += "/" + std::string(RelationLabel(pos, 0));
    WriteFeatures(features, flags, out, complete);
    if (!particles.IsEmpty()) {
        std::string joined;
        particles.ToText(joined, "\"/\"");
        out += "/\"" + joined + "\"";
    }
    WriteRestrictions(rinfo, flags & kJDTextAnnotated, 0, out, complete);
    WriteAgreement(keys, reqs, out);
    if (out.size() > 1)
        out += "/";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string& name = JapaneseFirst(cases[i], JDF_CASE);
        if (name.empty())
            complete = false;
        out += (i ? "," : "") + name;
    }
    if (optional)
        out = "(" + out + ")";
    return complete;
}

namespace {

bool PatternFeatures(const JDPattern& p, unsigned flags, std::int32_t entryClass, std::string& out)
{
    bool complete = true;
    if (p.jspec != 0) {
        const std::string& name = JapaneseFirst(p.jspec, JDF_JSPEC);
        if (name.empty())
            complete = false;
        else
            out += "/" + name;
    }
    WriteFeatures(p.features, flags, out, complete);
    WriteRestrictions(p.rinfo, flags, entryClass, out, complete);
    WriteAgreement(p.keys, p.reqs, out);
    if (p.nounType != 0) {
        const std::string& name = SymbolFirst(p.nounType, JDF_NOUN_TYPE);
        if (name.empty())
            complete = false;
        else
            out += "/" + name;
    }
    static const char* const kPersons[] = {"/FIR", "/SEC", "/THI"};
    if (p.person >= 1 && p.person <= 3)
        out += kPersons[p.person - 1];
    else if (p.person != 0)
        complete = false;
    if (p.gender == 1 || p.gender == 2)
        out += p.gender == 1 ? "/MAS" : "/FEM";
    else if (p.gender != 0)
        complete = false;
    if (p.tense != 0) {
        const std::string& name = SymbolFirst(p.tense, JDF_TENSE);
        if (name.empty())
            complete = false;
        else
            out += "/" + name;
    }
    if (p.unmodified)
        out += "/UNMODIFIED";
    if (p.jaat)
        out += "/JAAT";
    return complete;
}

bool IsCommentedOut(const JDPattern& p, unsigned flags)
{
    return (flags & kJDTextAnnotated) &&
           std::find(p.rinfo.begin(), p.rinfo.end(), kRestrictionIgnore) != p.rinfo.end();
}

}  // namespace

namespace {

bool AppendPattern(const JDPattern& p, std::string& out, unsigned flags, std::int32_t entryClass, bool headOnly,
                   JDEntryReadTables* names)
{
    bool complete = true;
    const bool oneLine = flags & kJDTextOneLine;
    const bool commented = IsCommentedOut(p, flags);
    if (!oneLine)
        out += commented ? "# " : "  ";
    out += '+';
    std::string text;
    for (const JDCaseElem& c : p.caseElems) {
        complete = c.ToText(text, flags) && complete;
        out += ' ';
        out += text;
    }
    out += " $";
    const std::size_t featuresAt = out.size();
    complete = PatternFeatures(p, flags, entryClass, out) && complete;
    if (out.size() == featuresAt)
        out.resize(featuresAt - 2);
    else
        out += '/';
    if (p.passiveElem) {
        complete = p.passiveElem->ToText(text, flags) && complete;
        out += ' ';
        out += text;
    }
    if (flags & kJDTextAnnotated) {
        if (p.headLine != 0)
            out += " -";
        out += " # ";
    }
    if (headOnly)
        return complete;
    if (oneLine) {
        if (p.transCount > 0) {
            out += ' ';
            complete = AppendTrans(p.trans[0], out, flags, names) && complete;
        }
        return complete && p.transCount <= 1;
    }
    out += '\n';
    for (std::uint32_t t = 0; t < p.transCount; ++t) {
        out += commented ? "#   " : "    ";
        complete = AppendTrans(p.trans[t], out, flags, names) && complete;
        out += '\n';
    }
    return complete;
}

}  // namespace

bool JDPattern::ToText(std::string& out, unsigned flags, std::int32_t entryClass, bool headOnly) const
{
    out.clear();
    return AppendPattern(*this, out, flags, entryClass, headOnly, nullptr);
}

void JDEntry::HeadwordToText(const JDEntry& entry, std::int32_t conjType, std::int32_t kform, std::string& out)
{
    out = entry.headword;
    if (!entry.IsBuiltin() && conjType != 0 && kform == 0)
        out += EndingOfConjType(conjType);
}

namespace {

std::string HeadwordText(const JDEntry& entry)
{
    const std::string& h = entry.headword;
    if (!IsSlashName(h)) {
        if (entry.IsBuiltin() || entry.conjType == 0 || entry.kform != 0)
            return h;
        const std::string& ending = EndingOfConjType(entry.conjType);
        std::string out;
        out.reserve(h.size() + ending.size());
        out += h;
        out += ending;
        return out;
    }
    if (entry.conjType == 0 || entry.kform != 0)
        return h;
    const std::size_t cut = h[h.size() - 2] == '$' ? h.size() - 2 : h.size() - 1;
    return h.substr(0, cut) + EndingOfConjType(entry.conjType) + h.substr(cut);
}

// The lines of the list forms, one for each translation of an entry.
class ListLines {
public:
    ListLines(std::int32_t classCode, const std::string& h, unsigned flags)
        : m_csv(flags & kJDTextListCsv), m_noQuote(flags & kJDTextListNoQuote), m_adjective(classCode == kClassA)
    {
        m_head = Quote(h);
        if (flags & kJDTextListClass) {
            m_className = JapaneseFirst(classCode, JDF_POS);
            if (m_className.empty())
                m_className = "\x95\x73\x96\xBE";  // 不明
        }
    }

    // Appends the line of a translation whose English words joined by blanks are text (which may
    // lose a leading "be ").
    void Append(std::string& text, std::string& out) const
    {
        if (m_adjective && text.size() >= 4 && text.compare(0, 3, "be ") == 0)
            text.erase(0, 3);
        out += m_head;
        if (!m_csv && !m_className.empty()) {
            out += '\t';
            out += m_className;
        }
        out += m_csv ? ',' : '\t';
        out += Quote(text);
        out += '\n';
    }

private:
    std::string Quote(const std::string& s) const
    {
        if (m_csv)
            return JDQuoteCsv(s);
        return m_noQuote ? s : JDQuoteCsvIfNeeded(s);
    }

    bool m_csv;
    bool m_noQuote;
    bool m_adjective;
    std::string m_head;
    std::string m_className;
};

void WriteList(const JDEntry& entry, const std::string& h, unsigned flags, std::string& out)
{
    const ListLines lines(entry.classCode, h, flags);
    // Appended piece by piece: a decompile writes a line here for every translation.
    std::string text;
    for (const JDPattern& p : entry.patterns) {
        for (std::uint32_t t = 0; t < p.transCount; ++t) {
            p.trans[t].GetText(text);
            lines.Append(text, out);
        }
    }
}

// The headword h of a header line, quoted when it holds single-byte characters.
void AppendHeaderHeadword(const JDEntry& entry, const std::string& h, std::string& out)
{
    if (HasSingleByteChar(h) && !IsSlashName(entry.headword))
        out += JDQuoteText(h);
    else
        out += h;
}

// What follows the headword on a header line: it depends on the entry's codes and flags only.
bool WriteHeaderCodes(const JDEntry& entry, unsigned flags, std::string& out, JDEntryReadTables* names)
{
    const bool compact = flags & kJDTextCompact;
    const char sep = compact ? '/' : ',';
    bool complete = true;
    out += compact ? '/' : '(';
    out += RelationLabel(entry.classCode, entry.dpos);
    const int cls = entry.classCode;
    if (cls == kClassV || cls == kClassA || cls == kClassD || (cls & 0xF000)) {
        if (entry.conjType != 0) {
            out += sep;
            out += CachedName(names, entry.conjType, JDF_IT, 'E');
        } else if (cls == kClassA) {
            if (entry.dpos & 2) {
                out += sep;
                out += "AX";
            } else if (compact) {
                out += sep;
                out += "OO";
            }
        } else if (cls != kClassD) {
            out += sep;
            out += "OO";
        }
        if (entry.ktypeFlags != 0 && compact) {
            complete = false;
        } else {
            for (int bit = 0; bit < 32; ++bit) {
                const std::uint32_t v = std::uint32_t{1} << bit;
                if (!(entry.ktypeFlags & v))
                    continue;
                const std::string& name = JapaneseFirst(static_cast<int>(v), JDF_KTYPE_FLAG);
                if (name.empty())
                    complete = false;
                else
                    out += "/" + name;
            }
        }
        if (entry.kform != 0 && compact) {
            complete = false;
        } else if (entry.kform != 0) {
            const std::string& name = JapaneseFirst(entry.kform, JDF_KFORM);
            if (!name.empty()) {
                out += sep;
                out += name;
            }
        }
    }
    out += compact ? '/' : ')';
    const bool connection = entry.zen || entry.kou || entry.wordCost || entry.preNotation.IsPresent() ||
                            entry.postNotation.IsPresent();
    if (connection && compact) {
        complete = false;
    } else if (connection) {
        out += " [";
        AppendWithoutPrefix(out, SymbolFirst(entry.zen, JDF_ZEN), "ZEN_", 4);
        WriteNotation(entry.preNotation, out);
        out += ',';
        AppendWithoutPrefix(out, SymbolFirst(entry.kou, JDF_KOU), "KOU_", 4);
        WriteNotation(entry.postNotation, out);
        const long units = std::abs(static_cast<long>(entry.wordCost));
        if (units > kMaxWrittenCostUnits)
            complete = false;
        else if (units != 0)
            out += "," + std::string(units, entry.wordCost < 0 ? '-' : '+');
        out += "]";
    }
    return complete;
}

bool WriteHeader(const JDEntry& entry, const std::string& h, unsigned flags, std::string& out,
                 JDEntryReadTables* names)
{
    out += '*';
    AppendHeaderHeadword(entry, h, out);
    return WriteHeaderCodes(entry, flags, out, names);
}

// Writes one entry; answers whether the chain after it is to be written too.
bool WriteEntry(const JDEntry& entry, unsigned flags, std::string& out, bool& complete, JDEntryReadTables* names)
{
    const std::string h = HeadwordText(entry);
    if (flags & kJDTextHeadwordOnly) {
        out += h;
        return false;
    }
    if (flags & (kJDTextList | kJDTextListCsv | kJDTextListClass)) {
        WriteList(entry, h, flags, out);
        return false;
    }
    if (entry.classCode == -1 && entry.catInfo) {
        if (flags & kJDTextCompact) {
            complete = false;
            return false;
        }
        out += "*" + entry.headword + "(LOCT)";
        if (!(flags & kJDTextHeaderOnly)) {
            std::string cat;
            entry.catInfo->ToText(cat);
            out += " = " + cat + "\n";
        }
        return false;
    }
    if (flags & kJDTextHeaderOnly) {
        complete = WriteHeader(entry, h, flags, out, names) && complete;
        return false;
    }
    if (!(flags & kJDTextOneLine)) {
        complete = WriteHeader(entry, h, flags, out, names) && complete;
        out += '\n';
        for (const JDPattern& p : entry.patterns)
            complete = AppendPattern(p, out, flags, entry.classCode, false, names) && complete;
        return true;
    }
    // One line per translation, each with the header and its pattern's head.
    std::string header;
    complete = WriteHeader(entry, h, flags, header, names) && complete;
    std::string head;
    for (const JDPattern& p : entry.patterns) {
        head.clear();
        complete = AppendPattern(p, head, flags, entry.classCode, true, names) && complete;
        for (std::uint32_t t = 0; t < p.transCount; ++t) {
            out += header;
            out += ' ';
            out += head;
            out += ' ';
            complete = AppendTrans(p.trans[t], out, flags, names) && complete;
            out += '\n';
        }
    }
    return true;
}

}  // namespace

bool JDEntry::ToText(const JDEntry& entry, std::string& out, unsigned flags)
{
    bool complete = true;
    JDEntryReadTables* names = JDCurrentReadTables();
    const bool wide = flags & (kJDTextUTF16 | kJDTextUTF8);
    // Shift-JIS text is written straight into out, which keeps its room from the last call.
    std::string converted;
    std::string& text = wide ? converted : out;
    text.clear();
    for (const JDEntry* e = &entry; e; e = e->next)
        if (!WriteEntry(*e, flags, text, complete, names) || (flags & kJDTextNoChain))
            break;
    if (wide) {
        std::wstring wideText;
        SJISXToWide(text, wideText);
        if (flags & kJDTextUTF16)
            WideToUTF16LE(wideText, out, false);
        else
            WideToUTF8(wideText, out);
    }
    return complete;
}

bool JDEntry::ToWideText(const JDEntry& entry, std::wstring& out, unsigned flags)
{
    std::string text;
    const bool complete = ToText(entry, text, flags & ~(kJDTextUTF16 | kJDTextUTF8));
    SJISXToWide(text, out);
    return complete;
}

namespace {

// The word codes a suffix text depends on, copied between a word and the records that stand for it.
template <typename To>
void CopyWordCodes(const JDEWord& from, To& to)
{
    to.epos = from.epos;
    to.usage = from.usage;
    to.count = from.count;
    to.number = from.number;
    to.definite = from.definite;
    to.indefinite = from.indefinite;
    to.an = from.an;
}

// What the writer puts after a word's text: it depends on the word's codes and the flags only
// (a plain word has no inflections and no alternative translations).
struct WordSuffix {
    bool valid = false;
    std::int32_t epos = 0;
    std::int32_t usage = 0;
    std::int32_t count = 0;
    std::int32_t number = 0;
    std::int32_t definite = 0;
    std::int32_t indefinite = 0;
    std::uint8_t an = 0;
    unsigned flags = 0;
    std::string text;

    bool Matches(const JDEWord& w, unsigned f) const
    {
        return valid && epos == w.epos && usage == w.usage && count == w.count && number == w.number &&
               definite == w.definite && indefinite == w.indefinite && an == w.an && flags == f;
    }
};

// What follows the headword on the header line, for one set of header codes and flags.
struct HeaderSuffix {
    std::int32_t classCode = 0;
    std::int32_t conjType = 0;
    std::int32_t kform = 0;
    unsigned flags = 0;
    bool valid = false;
    std::string text;
};

// A record of the plain shape as AppendRecordText reads it: the entry's header, and the words of
// its translations in order with the ends of each translation and pattern. The room is kept from
// record to record, and so are the texts the writer built for the codes of words and headers that
// come again and again.
struct PlainRecord {
    JDEntry header;  // headword and header codes; every other field stays as a new entry has it
    std::vector<JDEWord> words;
    std::size_t wordCount = 0;
    std::vector<std::size_t> transEnds;    // the end of each translation in words
    std::vector<std::size_t> patternEnds;  // the end of each pattern in transEnds
    std::string text;
    std::string h;
    JDPattern emptyPattern;  // what a pattern without items of its own writes before its translations
    std::string head;
    unsigned headFlags = 0;
    bool headValid = false;
    static constexpr std::size_t kSuffixes = 16;
    WordSuffix suffixes[kSuffixes];
    std::size_t lastSuffix = 0;
    std::size_t nextSuffix = 0;
    HeaderSuffix headers[4];
    std::size_t nextHeader = 0;
    std::uint64_t epoch = 0;  // of the read cache the texts above were built with
    JDEWord probe;            // a word of one letter with the codes of a word whose text is wanted
};

class PlainReader {
public:
    PlainReader(const JDRecord& record, std::int32_t classCode, PlainRecord& plain)
        : m_reader(record), m_plain(plain), m_classCode(classCode)
    {
        m_reader.UseTables(JDCurrentReadTables());
    }

    // Reads the whole body; false at the first token that the plain shape does not have.
    bool Read()
    {
        m_plain.wordCount = 0;
        m_plain.transEnds.clear();
        m_plain.patternEnds.clear();
        std::size_t patterns = 0;
        if (!Code(JDC_PATTERN_NO) || !Count(patterns) || patterns == 0)
            return false;
        for (std::size_t p = 0; p < patterns; ++p) {
            if (!Code(JDC_PATTERN_BEGIN) || !Pattern())
                return false;
            m_plain.patternEnds.push_back(m_plain.transEnds.size());
        }
        return m_reader.Next(m_token) == JDTokenEnd && !m_reader.Failed();
    }

private:
    bool Code(std::int32_t id) { return m_reader.Next(m_token) == JDTokenCode && m_token.value == id; }

    // The count after a *_no code, held to the body's length as the full reader holds it.
    bool Count(std::size_t& n)
    {
        if (m_reader.Next(m_token) != JDTokenInt || m_token.value < 0 ||
            !m_reader.TakeItems(static_cast<std::size_t>(m_token.value)))
            return false;
        n = static_cast<std::size_t>(m_token.value);
        return true;
    }

    bool Pattern()
    {
        std::size_t translations = 0;
        if (!Code(JDC_YAKU_NO) || !Count(translations) || translations == 0)
            return false;
        for (std::size_t t = 0; t < translations; ++t) {
            if (!Code(JDC_YAKU_BEGIN) || !Translation())
                return false;
            m_plain.transEnds.push_back(m_plain.wordCount);
        }
        return Code(JDC_PATTERN_END);
    }

    bool Translation()
    {
        std::size_t elements = 0;
        if (!Code(JDC_EKAKU_NO) || !Count(elements))
            return false;
        const std::size_t from = m_plain.wordCount;
        for (std::size_t e = 0; e < elements; ++e)
            if (!Code(JDC_EKAKU_BEGIN) || !Element())
                return false;
        if (m_classCode == kClassN)
            MarkNounHead(from, m_plain.wordCount);
        return Code(JDC_YAKU_END);
    }

    // As the full read chooses the head of a noun's translation: without a noun among the words,
    // the last word without a part of speech becomes the noun.
    void MarkNounHead(std::size_t from, std::size_t to)
    {
        for (std::size_t w = from; w < to; ++w) {
            const std::int32_t e = m_plain.words[w].epos;
            if (e == kEposN || e == 66 || e == 67 || e == 90 || e == 91)
                return;
        }
        for (std::size_t w = to; w-- > from;) {
            if (m_plain.words[w].epos == 0) {
                m_plain.words[w].epos = kEposN;
                return;
            }
        }
    }

    // An element that opens with its English word, followed by word codes only. Words of a
    // dictionary that stores them in another code page, slots, generation information, forms,
    // inflections and alternative translations are left to the full reader.
    bool Element()
    {
        if (m_reader.Next(m_token) != JDTokenCode || JDDescribeCode(m_reader, m_token.value).field != JDF_EWORD ||
            m_reader.Next(m_token) != JDTokenString)
            return false;
        if (m_plain.wordCount == m_plain.words.size())
            m_plain.words.emplace_back();
        JDEWord& word = m_plain.words[m_plain.wordCount++];
        word.text.swap(m_token.text);
        word.epos = word.usage = word.count = word.number = word.definite = word.indefinite = 0;
        word.an = 0;
        for (;;) {
            if (m_reader.Next(m_token) != JDTokenCode)
                return false;
            if (m_token.value == JDC_EKAKU_END)
                return true;
            const JDCodeDesc code = JDDescribeCode(m_reader, m_token.value);
            switch (code.field) {
            case JDF_EPOS: word.epos = code.value; break;
            case JDF_COUNT: word.count = code.value; break;
            case JDF_NUMBER: word.number = code.value; break;
            case JDF_DEFINITE: word.definite = code.value; break;
            case JDF_INDEFINITE: word.indefinite = code.value; break;
            case JDF_USAGE: word.usage = code.value; break;
            case JDF_AN: word.an = 1; break;
            default: return false;
            }
        }
    }

    JDTokenReader m_reader;
    PlainRecord& m_plain;
    std::int32_t m_classCode;
    JDToken m_token;
};

// AppendEWord for a plain word: its text, then the text of its codes, built once while a read
// cache lives.
void AppendPlainWord(PlainRecord& plain, const JDEWord& word, std::string& out, unsigned flags,
                     JDEntryReadTables* names)
{
    if (!names) {
        AppendEWord(word, out, flags, names);
        return;
    }
    AppendWord(out, word.text);
    if (!plain.suffixes[plain.lastSuffix].Matches(word, flags)) {
        std::size_t found = PlainRecord::kSuffixes;
        for (std::size_t i = 0; i < PlainRecord::kSuffixes; ++i) {
            if (plain.suffixes[i].Matches(word, flags)) {
                found = i;
                break;
            }
        }
        if (found == PlainRecord::kSuffixes) {
            found = plain.nextSuffix;
            plain.nextSuffix = (plain.nextSuffix + 1) % PlainRecord::kSuffixes;
            WordSuffix& suffix = plain.suffixes[found];
            suffix.valid = true;
            CopyWordCodes(word, suffix);
            suffix.flags = flags;
            // Written after a word of one letter, which stands as it is.
            JDEWord& probe = plain.probe;
            probe.text = "a";
            CopyWordCodes(word, probe);
            suffix.text.clear();
            AppendEWord(probe, suffix.text, flags, names);
            suffix.text.erase(0, 1);
        }
        plain.lastSuffix = found;
    }
    out += plain.suffixes[plain.lastSuffix].text;
}

// A translation of plain words, as AppendTrans writes one.
void AppendPlainTrans(PlainRecord& plain, std::size_t from, std::size_t to, std::string& out, unsigned flags,
                      JDEntryReadTables* names)
{
    out += '=';
    for (std::size_t w = from; w < to; ++w) {
        out += ' ';
        AppendPlainWord(plain, plain.words[w], out, flags, names);
    }
}

// The header line without its end, as WriteHeader writes it.
void AppendPlainHeader(PlainRecord& plain, unsigned flags, std::string& out, JDEntryReadTables* names)
{
    const JDEntry& entry = plain.header;
    out += '*';
    AppendHeaderHeadword(entry, plain.h, out);
    if (!names) {
        WriteHeaderCodes(entry, flags, out, names);
        return;
    }
    for (const HeaderSuffix& suffix : plain.headers) {
        if (suffix.valid && suffix.classCode == entry.classCode && suffix.conjType == entry.conjType &&
            suffix.kform == entry.kform && suffix.flags == flags) {
            out += suffix.text;
            return;
        }
    }
    HeaderSuffix& suffix = plain.headers[plain.nextHeader];
    plain.nextHeader = (plain.nextHeader + 1) % std::size(plain.headers);
    suffix.classCode = entry.classCode;
    suffix.conjType = entry.conjType;
    suffix.kform = entry.kform;
    suffix.flags = flags;
    suffix.valid = true;
    suffix.text.clear();
    WriteHeaderCodes(entry, flags, suffix.text, names);
    out += suffix.text;
}

// The text of a pattern without items of its own before its translations.
const std::string& PlainHead(PlainRecord& plain, unsigned flags, JDEntryReadTables* names)
{
    if (!names || !plain.headValid || plain.headFlags != flags) {
        plain.head.clear();
        AppendPattern(plain.emptyPattern, plain.head, flags, plain.header.classCode, true, names);
        plain.headFlags = flags;
        plain.headValid = true;
    }
    return plain.head;
}

void WritePlainRecord(PlainRecord& plain, unsigned flags, std::string& out, JDEntryReadTables* names)
{
    // The texts of codes are kept while one read cache lives, during which codes do not change;
    // without one they are built every time.
    if (names && plain.epoch != names->epoch) {
        for (WordSuffix& suffix : plain.suffixes)
            suffix.valid = false;
        for (HeaderSuffix& suffix : plain.headers)
            suffix.valid = false;
        plain.headValid = false;
        plain.epoch = names->epoch;
    }
    const JDEntry& entry = plain.header;
    plain.h = HeadwordText(entry);
    if (flags & (kJDTextList | kJDTextListCsv | kJDTextListClass)) {
        const ListLines lines(entry.classCode, plain.h, flags);
        std::size_t from = 0;
        for (std::size_t to : plain.transEnds) {
            // As JDTrans::GetText joins them.
            plain.text.clear();
            for (std::size_t w = from; w < to; ++w) {
                const std::string& word = plain.words[w].text;
                if (!plain.text.empty() && !word.empty())
                    plain.text += ' ';
                plain.text += word;
            }
            lines.Append(plain.text, out);
            from = to;
        }
        return;
    }
    const bool oneLine = flags & kJDTextOneLine;
    const std::string& head = PlainHead(plain, flags, names);
    if (!oneLine) {
        AppendPlainHeader(plain, flags, out, names);
        out += '\n';
    } else {
        plain.text.clear();
        AppendPlainHeader(plain, flags, plain.text, names);
    }
    std::size_t trans = 0;
    std::size_t from = 0;
    for (std::size_t patternEnd : plain.patternEnds) {
        if (!oneLine) {
            out += head;
            out += '\n';
        }
        for (; trans < patternEnd; ++trans) {
            const std::size_t to = plain.transEnds[trans];
            if (oneLine) {
                out += plain.text;
                out += ' ';
                out += head;
                out += ' ';
            } else {
                out += "    ";
            }
            AppendPlainTrans(plain, from, to, out, flags, names);
            out += '\n';
            from = to;
        }
    }
}

}  // namespace

bool JDEntry::AppendRecordText(const JDRecord& record, std::string& out, unsigned flags)
{
    constexpr unsigned kFullOnly =
        kJDTextAnnotated | kJDTextHeadwordOnly | kJDTextHeaderOnly | kJDTextUTF16 | kJDTextUTF8;
    if ((flags & kFullOnly) || !record.codeTable || JDIsJCDictionary(record))
        return false;
    thread_local PlainRecord plain;
    const std::int32_t classCode = jdcode_canonical(JDHeaderCode(record, record.classIndex));
    if (!PlainReader(record, classCode, plain).Read())
        return false;
    JDEntry& header = plain.header;
    header.headword = record.IsSlashHeadword() ? record.headwords[0] : record.key;
    header.classCode = classCode;
    const std::int32_t conj = JDHeaderCode(record, record.conjugationIndex);
    const std::int32_t form = JDHeaderCode(record, record.formIndex);
    header.conjType = conj ? jdcode_canonical(conj) : 0;
    header.kform = form ? jdcode_canonical(form) : 0;
    WritePlainRecord(plain, flags, out, JDCurrentReadTables());
    return true;
}
