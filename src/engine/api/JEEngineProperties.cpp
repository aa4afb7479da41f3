/*
 * Changes and reports the engine's settings, which are held partly in the engine, partly in the
 * pipeline stages and partly in options reached through free functions. SetMode sends a compact
 * string to SetModeCompact and splits any other text into key=value parts for SetProperty;
 * LoadConfigTable feeds its rows through the same path. GetMode writes the settings back in
 * key=value form, while GetProperty covers the target-language modes. SetYakuMode handles style
 * rules and leads to RegisterDefinition, which edits the memory dictionary.
 */
#include "api/JEEngine.h"

#include "analysis/AnalysisSettings.h"
#include "api/TranslationOptions.h"
#include "codes/CodeList.h"
#include "dict/JDDictSet.h"
#include "dict/JDMemory.h"
#include "dict/JDOrigin.h"
#include "dict/JDRecord.h"
#include "dictsrc/JDLexer.h"
#include "entry/JDEntryText.h"
#include "morph/MorphLattice.h"
#include "pipeline/EngineStatus.h"
#include "table/MiniTable.h"
#include "text/SJISText.h"

#include <cctype>
#include <exception>
#include <memory>

namespace {

constexpr std::size_t kMaxCompactLength = 1024;
constexpr int kUnknownAsIs = 1;
constexpr int kUnknownRoman = 2;
constexpr int kUnknownThai = 3;
constexpr int kUnknownHangul = 4;
const std::string kNameListerPrefix = "NameLister:";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Reads the decimal digits at pos (0 when none), clamped to the int range.
int ReadIndex(const std::string& text, std::size_t& pos)
{
    const std::size_t from = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return ParseIntValue(text.substr(from, pos - from));
}

// The word list begins with the name of mode 2, so the index is the mode minus 2. A mode outside
// the named range gives an empty text instead of an index past the list.
const char* SubjectModeName(int mode)
{
    const auto& words = SubjectModeWords();
    return mode >= kSubjectPassive && mode <= kSubjectNone3 ? words[static_cast<std::size_t>(mode - 2)].c_str() : "";
}

}  // namespace

// Each accepted setting takes effect at once. Some branches leave the old setting alone when they
// do not recognise the value and still answer EG_OK, so that answer does not prove a change.
int JEEngine::SetProperty(const std::string& key, const std::string& value)
{
    // Bound before the key is looked at, so the morphology stage must exist even for keys that do
    // not use it. The generation and dictionary stages are tested for presence where they are
    // needed.
    MorphologyStage& morphology = *m_stages.morphology;
    if (key == "Article") {
        const int position = FindWordIndex(value, ArticleWords(), false);
        if (position < 0)
            return EG_ERR_ARGUMENT;
        SetArticleMode(position);
    } else if (key == "UnknownToRomaji") {
        morphology.SetUnknownWordMode(ParseBoolValue(value) ? kUnknownRoman : kUnknownAsIs);
    } else if (key == "UnknownWord" || key == "unknown-word") {
        // The Thai and Hangul choices count only in their own target-language mode, which must
        // therefore be set first; otherwise they change nothing. A word not in the list selects
        // the as-is mode.
        switch (FindWordIndex(value, UnknownWordWords(), true)) {
        case 0:
            morphology.SetUnknownWordMode(kUnknownRoman);
            break;
        case 1:
            if (IsJTMode())
                morphology.SetUnknownWordMode(kUnknownThai);
            break;
        case 2:
            if (IsJKMode())
                morphology.SetUnknownWordMode(kUnknownHangul);
            break;
        default:
            morphology.SetUnknownWordMode(kUnknownAsIs);
        }
    } else if (key == "Learn") {
    } else if (key == "AbbrevNot") {
        SetAbbrevNot(ParseBoolValue(value) ? 1 : 0);
    } else if (key == "Subj") {
        // A leading '*' marks a named subject mode. Any other value, the empty one included, is
        // taken as the subject text itself and switches to kSubjectEntry.
        if (!value.empty() && value[0] == '*') {
            const int position = FindWordIndex(value, SubjectModeWords(), false);
            if (position < 0)
                return EG_ERR_ARGUMENT;
            // Word 0 stands for mode 2, so word 3 gives mode 5; SubjectModeName subtracts the same
            // 2. A named mode makes the alternative subject the current one.
            SetSubjectMode(position + 2);
            SelectSubject(m_alternativeSubject, JoinSubjectList());
        } else {
            SelectSubject(value, JoinSubjectList());
            SetSubjectMode(kSubjectEntry);
        }
    } else if (key == "AltSubj") {
        m_alternativeSubject = value;
        // Under a named mode the alternative subject is the selected one, so a new text has to be
        // selected right away. An explicitly entered subject is left in place.
        if (GetSubjectMode() != kSubjectEntry)
            SelectSubject(m_alternativeSubject, JoinSubjectList());
    } else if (key == "SubjList") {
        // Replaces the list but keeps the current subject, the reverse of Subj, which keeps the
        // list.
        SelectSubject(GetCurrentSubject(), value);
    } else if (key == "Obj") {
        SelectObject(value, JoinObjectList());
    } else if (key == "ObjList") {
        SelectObject(GetCurrentObject(), value);
    } else if (key == "HeOrShe") {
        m_heOrShe = value;
        if (m_stages.generation != nullptr)
            m_stages.generation->SetPronounText(value);
    } else if (key == "Shiteiru") {
        const int position = FindWordIndex(value, ShiteiruWords(), false);
        if (position < 0)
            return EG_ERR_ARGUMENT;
        SetShiteiruMode(position + 1);
    } else if (key == "Patent") {
        SetPatentFlag(ParseBoolValue(value) ? 1 : 0);
    } else if (key == "SplitMarker") {
        // The value must be longer than the prefix: "NameLister:abc" sets the name lister to
        // "abc", while "NameLister:" alone is stored as a split marker.
        if (value.size() > kNameListerPrefix.size() && value.compare(0, kNameListerPrefix.size(), kNameListerPrefix) == 0)
            SetNameLister(value.substr(kNameListerPrefix.size()));
        else
            SetSplitMarker(value);
    } else if (key == "EvalLimit") {
        SetEvalLimit(ParseIntValue(value));
    } else if (key == "Number") {
        // SetYakuMode gives no answer, so an unknown number word keeps the old mode and this key
        // still reports EG_OK.
        SetYakuMode("NUM", "OTHER", "", value);
    } else if (key == "LockMode") {
        auto* set = dynamic_cast<JDDictSet*>(m_stages.dictionaries.get());
        if (value != "loose" && value != "strict")
            return EG_ERR_ARGUMENT;
        // The value is checked before this point, so a bad word is refused even without a
        // dictionary set; a good one is then accepted without effect.
        if (set != nullptr)
            set->SetLockMode(value == "strict" ? JDDictSet::kStrict : JDDictSet::kLoose);
    } else if (key == "BrowseFormat") {
        if (value == "Tolmeck")
            m_browseFormat = 1;
        else if (value.empty())
            m_browseFormat = 0;
        else
            return EG_ERR_ARGUMENT;
    } else if (key == "NameLister") {
        SetNameLister(value);
    } else if (key == "JTMode") {
        SetJTMode(ParseIntValue(value));
    } else if (key == "JCMode") {
        SetJCMode(ParseIntValue(value));
    } else if (key == "JKMode") {
        SetJKMode(ParseIntValue(value));
        // Runs for any JKMode value. An IgnoreSpace setting must come after JKMode to have the
        // last word.
        morphology.SetIgnoreSpace(true);
    } else if (key == "LoctDicID") {
        JDSetLoctDicID(ParseIntValue(value));
    } else if (key == "MorphMustSplit") {
        MorphMustSplit = ParseBoolValue(value);
    } else if (key == "SpeakerGender") {
        SetSpeakerGender(value);
    } else if (key == "char-form") {
        // Only the first letter counts, in either case; another value leaves the character form
        // unchanged.
        const char first = value.empty() ? '\0' : value[0];
        if (first == 's' || first == 'S')
            SetCharForm(0);
        else if (first == 't' || first == 'T')
            SetCharForm(101);
    } else if (key == "IgnoreSpace") {
        morphology.SetIgnoreSpace(ParseBoolValue(value));
    } else {
        return EG_ERR_ARGUMENT;
    }
    return EG_OK;
}

// The answer depends on the mode as well as the key: "UnknownWord" is readable in JT and JK mode,
// "unknown-word" in JK mode only. A true answer can come with an empty out when the stored value
// has no name here.
bool JEEngine::GetProperty(const std::string& key, std::string& out) const
{
    out.clear();
    const int unknownMode = m_stages.morphology->GetUnknownWordMode();
    if (IsJTMode() && key == "SpeakerGender") {
        out = GetSpeakerGenderName();
        return true;
    }
    if ((IsJTMode() || IsJKMode()) && key == "UnknownWord") {
        static const char* const kNames[] = {"ASIS", "ROMAN", "THAI", "HANGUL"};
        if (unknownMode >= kUnknownAsIs && unknownMode <= kUnknownHangul)
            out = kNames[unknownMode - 1];
        return true;
    }
    if (IsJKMode() && key == "unknown-word") {
        out = unknownMode == kUnknownAsIs ? "asis" : unknownMode == kUnknownRoman ? "roman" : unknownMode == kUnknownHangul ? "hangul" : "";
        return true;
    }
    if (IsJCMode() && key == "char-form") {
        out = GetCharForm() == 0 ? "simplified" : GetCharForm() == 101 ? "traditional" : "";
        return true;
    }
    return false;
}

// Appends to out without clearing it. If several modes are on, JT wins over JK and JK over JC;
// with none on, the Japanese-to-English keys are given.
void JEEngine::GetPropertyNames(std::vector<std::string>& out)
{
    static const std::vector<std::string> kJapaneseEnglish{"AbbrevNot", "Article",     "Number", "Obj",
                                                           "ObjList",   "Shiteiru",    "SplitMarker",
                                                           "Subj",      "SubjList",    "UnknownToRomaji"};
    static const std::vector<std::string> kThai{"SpeakerGender", "UnknownWord"};
    static const std::vector<std::string> kKorean{"unknown-word"};
    static const std::vector<std::string> kChinese{"char-form"};
    const std::vector<std::string>& keys = IsJTMode()   ? kThai
                                           : IsJKMode() ? kKorean
                                           : IsJCMode() ? kChinese
                                                        : kJapaneseEnglish;
    out.reserve(20);
    out.insert(out.end(), keys.begin(), keys.end());
}

int JEEngine::SetMode(const std::string& text)
{
    // "A1:..." is compact because a digit follows the capital, whereas "Article=..." has a letter
    // there and is read as key=value.
    if (text.size() >= 2 && (IsDigit(text[0]) || (IsUpper(text[0]) && IsDigit(text[1]))))
        return SetModeCompact(text);
    ApplyJobSubjectMode(-1);
    int result = EG_OK;
    for (const std::string& part : SplitStringToVector("\t", text)) {
        if (part.empty())
            continue;
        const std::vector<std::string> keyValue = SplitStringToVector("=", part);
        // A malformed part ends the call, so the parts after it are not applied. A property that
        // SetProperty refuses only marks the result, and the loop goes on.
        if (keyValue.size() != 2)
            return EG_ERR_ARGUMENT;
        if (SetProperty(keyValue[0], keyValue[1]) != EG_OK)
            result = EG_ERR_ARGUMENT;
    }
    return result;
}

// Reads the string from left to right, applying each field as it is met. "A1:X1:01220:I:0:it" sets
// article mode 1, unknown words to Roman, AbbrevNot 1, subject mode 2, Shiteiru mode 2, subject
// list "I" with index 0 and object list "it" with index 0.
int JEEngine::SetModeCompact(const std::string& text)
{
    ApplyJobSubjectMode(-1);
    // An overlong string is ignored as a whole yet answered with EG_OK.
    if (text.size() > kMaxCompactLength)
        return EG_OK;
    const std::size_t n = text.size();
    std::size_t pos = 0;
    if (n >= 3 && text[0] == 'A' && IsDigit(text[1]) && text[2] == ':') {
        SetArticleMode(text[1] - '0');
        pos = 3;
    }
    if (pos + 3 <= n && text[pos] == 'X' && IsDigit(text[pos + 1]) && text[pos + 2] == ':') {
        m_stages.morphology->SetUnknownWordMode(text[pos + 1] == '0' ? kUnknownAsIs : kUnknownRoman);
        pos += 3;
    }
    // Steps over one further section that starts with a capital, up to and including its colon;
    // its content is not used.
    if (pos < n && IsUpper(text[pos])) {
        const std::size_t colon = text.find(':', pos);
        if (colon == std::string::npos)
            return EG_ERR_ARGUMENT;
        pos = colon + 1;
    }
    // Guards the fixed four-character field read below. The first character is stepped over, the
    // other three carry settings.
    if (pos + 4 > n)
        return EG_ERR_ARGUMENT;
    SetAbbrevNot(text[pos + 1] - '0');
    // Any other character here keeps the current subject mode.
    if (text[pos + 2] >= '1' && text[pos + 2] <= '6')
        SetSubjectMode(text[pos + 2] - '0');
    SetShiteiruMode(text[pos + 3] - '0');
    pos += 4;
    if (pos >= n)
        return EG_ERR_ARGUMENT;
    const int subjectIndex = ReadIndex(text, pos);
    if (pos >= n)
        return EG_ERR_ARGUMENT;
    // The subject list is optional. Without the colon its index is dropped and reading goes on
    // with the object index at the same position.
    if (text[pos] == ':') {
        const std::size_t colon = text.find(':', pos + 1);
        if (colon == std::string::npos)
            return EG_ERR_ARGUMENT;
        SetSubjectList(subjectIndex, text.substr(pos + 1, colon - pos - 1));
        pos = colon + 1;
        if (pos >= n)
            return EG_ERR_ARGUMENT;
    }
    const int objectIndex = ReadIndex(text, pos);
    if (pos >= n)
        return EG_ERR_ARGUMENT;
    // The object list is the last field and takes the whole rest of the text, further colons
    // included.
    if (text[pos] == ':')
        SetObjectList(objectIndex, text.substr(pos + 1));
    return EG_OK;
}

void JEEngine::GetMode(std::string& out) const
{
    try {
        // Built in a local string and moved out at the end, so out never holds half a list; when
        // memory runs out it is emptied.
        std::string mode;
        if (GetArticleMode() == 0 || GetArticleMode() == 1)
            mode += "Article=" + ArticleWords()[static_cast<std::size_t>(GetArticleMode())];
        // Without an article part the text begins with a tab, which SetMode tolerates because it
        // skips empty parts.
        mode += "\tUnknownToRomaji=";
        mode += m_stages.morphology->GetUnknownWordMode() == kUnknownRoman ? "y" : "n";
        mode += "\tAbbrevNot=";
        mode += GetAbbrevNot() != 0 ? "y" : "n";
        mode += "\tSubj=";
        mode += GetSubjectMode() == kSubjectEntry ? GetCurrentSubject() : SubjectModeName(GetSubjectMode());
        mode += "\tSubjList=" + JoinSubjectList();
        mode += "\tAltSubj=" + m_alternativeSubject;
        mode += "\tObj=" + GetCurrentObject();
        mode += "\tObjList=" + JoinObjectList();
        mode += "\tShiteiru=";
        // The stored mode counts from 1 and the word list from 0. Outside 1 to 3 the key stays
        // with an empty value, whereas Number below is left out entirely.
        if (GetShiteiruMode() >= 1 && GetShiteiruMode() <= 3)
            mode += ShiteiruWords()[static_cast<std::size_t>(GetShiteiruMode() - 1)];
        if (GetNumberMode() >= 0 && GetNumberMode() <= 3)
            mode += "\tNumber=" + NumberWords()[static_cast<std::size_t>(GetNumberMode())];
        out = std::move(mode);
    } catch (const std::bad_alloc&) {
        out.clear();
    }
}

void JEEngine::SetYakuMode(const std::string& name, const std::string& kind, const std::string& qualifier,
                           const std::string& value)
{
    try {
        if (kind == "OTHER") {
            if (name != "NUM")
                return;
            // An unknown word gives a negative position and leaves the number mode as it was.
            const int position = FindWordIndex(value, NumberWords(), false);
            if (position >= 0)
                SetNumberMode(position);
        } else if (kind == "DEFINE" || kind == "-DEFINE") {
            // Without a JDDictSet a null dictionary is passed on, and RegisterDefinition then does
            // nothing.
            auto* set = dynamic_cast<JDDictSet*>(m_stages.dictionaries.get());
            RegisterDefinition(name, set != nullptr ? &set->GetMemoryDict() : nullptr, value, kind == "-DEFINE",
                               qualifier);
        }
    } catch (...) {
        // A style rule that cannot be applied changes nothing; the caller gets no answer.
    }
}

void JEEngine::RegisterDefinition(const std::string& word, JDMemory* dictionary, const std::string& translation,
                                  bool remove, const std::string& category)
{
    if (dictionary == nullptr)
        return;
    if (word.empty()) {
        if (remove)
            dictionary->Clear();
        return;
    }
    // The old records go first, so defining a word twice does not pile up entries. If the new text
    // fails to compile, the word is left without an entry.
    if (dictionary->DeleteWord(word, -1, -1) < 0 || remove)
        return;
    // Builds a source line for the dictionary compiler. A category "A", tab, "B" makes the path
    // $/SUPER/A/B/, and with no category it stays $/SUPER/. Word and translation are quoted before
    // they join the line.
    std::string line = "*" + JDQuoteText(word) + "(N) + $/SUPER/";
    if (!category.empty()) {
        std::string path = category;
        for (char& c : path) {
            if (c == '\t')
                c = '/';
        }
        line += path + "/";
    }
    line += " = " + JDQuoteText(translation);
    auto record = std::make_unique<JDRecord>(&dictionary->CodeTable());
    std::string errors;
    // The record is added only if compiling succeeds and also reports no error text; otherwise it
    // is freed here. It is built on the dictionary's own code table, the same one the compiler is
    // given.
    if (JDLexer::CreateDefault()->CompileEntryTextReport(line, *record, dictionary->CodeTable(), errors) &&
        errors.empty())
        dictionary->AddRecord(std::move(record));
}

bool JEEngine::LoadConfigTable(const MtbFile& tables)
{
    MiniTable<std::string, std::string> config;
    // The answers of SetMode are dropped, so a refused row does not stop the rows after it.
    if (config.Load(tables, "ConfigTable")) {
        for (const auto& [key, value] : config.rowsInOrder)
            SetMode(key + "=" + value);
    }
    return true;
}
