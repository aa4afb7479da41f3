/*
 * Cuts DTD text into tokens, one per call of Lex. Lex hands over to the scanner for the mode on
 * top of a mode stack and repeats until a token, a failure or the end of the input comes out. The
 * scanners read from the top of a stack of sources: an expanded parameter entity becomes a new
 * source, and when it runs out Lex pops it and reading resumes behind the reference. Both stacks
 * live in the global g, so Reset has to run first, and the text given to it must outlive the scan
 * because only its pointer is kept.
 */
#include "modules/markup/CSgmlDtdScanner.h"

#include "SgmlDtdGrammar.hpp"
#include "modules/markup/CSgmlDocument.h"
#include "modules/markup/CSpPool.h"
#include "modules/markup/SgmlEntityFiles.h"
#include "modules/markup/SgmlParseState.h"
#include "modules/markup/SgmlScanSupport.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using namespace SgmlScan;

// What the mode scanners answer besides tokens.
constexpr int kSkip = -1;  // something was skipped or expanded: scan on
constexpr int kEnd = -2;  // the current source ended
constexpr int kJis = -4;  // JIS-encoded input

// kDecl lasts from "<!" and its keyword to ">", kGroup is pushed once per "(", kMsStart covers the
// keywords between "<![" and "[", and kMsBody runs to "]]>". They stack, so a literal inside a
// group returns to the group.
enum Mode { kInitial, kDecl, kGroup, kLitApos, kLitQuote, kMsStart, kMsBody };

// Counts pushed entities without the main text. An entity that refers to itself also ends here, as
// an overflow.
constexpr size_t kMaxEntityDepth = 16;
// Compared with a length that includes the "%", so the longest accepted name has 1023 bytes.
constexpr size_t kMaxReference = 1025;
constexpr size_t kMaxReservedName = 31;

struct Source
{
    std::unique_ptr<std::string> owned;  // an entity's text or file (kept in place while sources move)
    const char* pText = nullptr;
    size_t nLength = 0;
    size_t nPos = 0;
    std::string folder;  // the folder of a file source, else empty
};

// A reserved name and its tokens as a plain keyword, after "#" and after "<!" (0: not one).
struct Reserved
{
    const char* pName;
    // In ScanDeclaration 0 and WORD have the same effect: the token starts as WORD and only a
    // nonzero value replaces it.
    int nPlain;
    // Looked up in any letter case by ScanDeclaration; 0 there gives INSTANCE_START.
    int nRni;
    int nMdo;
};

// Sorted by name. Plain keywords that the grammar does not use are scanned as words.
constexpr Reserved kReserved[] = {
    {"ANY", K_ANY, 0, 0},
    {"ATTLIST", WORD, 0, MDO_ATTLIST},
    {"CDATA", K_CDATA, 0, 0},
    {"CONREF", 0, R_CONREF, 0},
    {"CURRENT", 0, R_CURRENT, 0},
    {"DEFAULT", 0, R_DEFAULT, 0},
    {"DOCTYPE", 0, 0, MDO_DOCTYPE},
    {"ELEMENT", 0, 0, MDO_ELEMENT},
    {"EMPTY", K_EMPTY, R_EMPTY, 0},
    {"ENDTAG", K_ENDTAG, 0, 0},
    {"ENTITIES", K_ENTITIES, 0, 0},
    {"ENTITY", K_ENTITY, 0, MDO_ENTITY},
    {"FIXED", 0, R_FIXED, 0},
    {"ID", K_ID, 0, 0},
    {"IDLINK", WORD, 0, K_OTHER},
    {"IDREF", K_IDREF, 0, 0},
    {"IDREFS", K_IDREFS, 0, 0},
    {"IGNORE", WORD, 0, 0},
    {"IMPLIED", 0, R_IMPLIED, 0},
    {"INCLUDE", WORD, 0, 0},
    {"INITIAL", 0, K_OTHER, 0},
    {"LINK", K_LINK, 0, K_OTHER},
    {"LINKTYPE", WORD, 0, K_OTHER},
    {"MD", K_MD, 0, 0},
    {"NAME", K_NAME, 0, 0},
    {"NAMES", K_NAMES, 0, 0},
    {"NDATA", K_NDATA, 0, 0},
    {"NMTOKEN", K_NMTOKEN, 0, 0},
    {"NMTOKENS", K_NMTOKENS, 0, 0},
    {"NOTATION", K_NOTATION, R_NOTATION, MDO_NOTATION},
    {"NUMBER", K_NUMBER, 0, 0},
    {"NUMBERS", K_NUMBERS, 0, 0},
    {"NUTOKEN", K_NUTOKEN, 0, 0},
    {"NUTOKENS", K_NUTOKENS, 0, 0},
    {"O", WORD, 0, 0},
    {"PCDATA", 0, R_PCDATA, 0},
    {"PI", K_PI, 0, 0},
    {"POSTLINK", 0, K_OTHER, 0},
    {"PUBLIC", K_PUBLIC, 0, 0},
    {"RCDATA", K_RCDATA, 0, 0},
    {"REQUIRED", 0, R_REQUIRED, 0},
    {"RESTORE", 0, K_OTHER, 0},
    {"SDATA", K_SDATA, 0, 0},
    {"SHORTREF", WORD, 0, MDO_SHORTREF},
    {"SHORTTAG", WORD, 0, 0},
    {"SIMPLE", WORD, K_OTHER, 0},
    {"STARTTAG", K_STARTTAG, 0, 0},
    {"SUBDOC", K_SUBDOC, 0, 0},
    {"SYSTEM", K_SYSTEM, 0, 0},
    {"TEMP", WORD, 0, 0},
    {"USELINK", WORD, K_OTHER, K_OTHER},
    {"USEMAP", 0, 0, MDO_USEMAP},
};
// Guards the number of rows only. The order matters as much, since FindReserved searches by
// halving: a row out of place can hide itself or others.
static_assert(std::size(kReserved) == 52);

// Binary search in byte order, so "ENTITIES" must stand before "ENTITY" ('I' < 'Y'). The match is
// case-sensitive: callers convert to upper case first or pass only words that are all upper case.
const Reserved* FindReserved(std::string_view name)
{
    const auto* end = std::end(kReserved);
    const auto* it = std::lower_bound(std::begin(kReserved), end, name,
                                      [](const Reserved& r, std::string_view n) { return std::string_view(r.pName) < n; });
    return (it != end && name == it->pName) ? it : nullptr;
}

struct State
{
    std::vector<Source> sources;  // [0] the main text
    // The file offset of the main text's first byte, added to positions so that tokens are located
    // in the file.
    int64_t nBase = 0;
    CModeStack modes;
    std::vector<uint8_t> sections;  // one flag per open marked section: 1 included
    // The verdict on the section whose keywords are being read. One flag is enough, because no
    // other section can open between "<![" and its "[".
    bool bSectionIncluded = true;
    // Once set, Lex answers 0 until the next Reset.
    bool bEnded = false;
    std::vector<std::string> extraFolders;
    std::string tokenText;
    int64_t nTokenStart = 0;
} g;

// Needs at least one source, which Lex checks before it calls a scanner. A push may move the
// sources, so a reference obtained here must not be used after one.
Source& Top() { return g.sources.back(); }
bool InEntity() { return g.sources.size() > 1; }
// Measured in the main text even while an entity is read, so tokens from an entity are located
// just behind its reference. With base 100 and "%a;" at position 10, they all get 113.
int64_t MainOffset() { return g.nBase + static_cast<int64_t>(g.sources.front().nPos); }

// Consumes n bytes of the current source, counting their line breaks while no entity is read.
void Take(size_t n)
{
    Source& s = Top();
    // Must come before nPos moves, as the count starts at the old position. Line breaks in entity
    // text are left out so that nLine stays a line of the main text.
    if (!InEntity()) SgmlState().nLine += CountLineBreaks(s.pText + s.nPos, n);
    s.nPos += n;
}

// The copy lives in the pool, so a token's text stays readable after its source is popped. A
// failed allocation gives null, which then becomes the token's text.
char* CopyText(const char* text, size_t n)
{
    char* copy = static_cast<char*>(SpPoolAlloc(n + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

// Records the text and start of the token about to be taken.
void Note(const char* text, size_t n)
{
    g.tokenText.assign(text, std::min<size_t>(n, 128));
    // Callers must call this before Take: the start is read from the current position, and Lex
    // reads the end after the token was taken.
    g.nTokenStart = MainOffset();
}

// Answers 0 so that scanners can return its result directly; Lex passes the 0 on as the end of
// input, and bFailed tells the failure from a normal end.
int Fail(const char* message)
{
    if (SgmlState().pDocument != nullptr) SgmlState().pDocument->Error(message);
    SgmlState().bFailed = true;
    g.bEnded = true;
    return 0;
}

bool PushText(std::string text, std::string folder)
{
    // The main text is not counted. It must already be there, since the unsigned subtraction would
    // wrap on an empty stack.
    if (g.sources.size() - 1 >= kMaxEntityDepth) return false;
    Source s;
    s.owned = std::make_unique<std::string>(std::move(text));
    // Taken from the string in its final heap place. A short std::string held directly in Source
    // would carry its characters along when the vector moves, and this pointer would dangle.
    s.pText = s.owned->data();
    s.nLength = s.owned->size();
    s.folder = std::move(folder);
    g.sources.push_back(std::move(s));
    return true;
}

// The folders in which an external entity of the current sources may be opened.
std::vector<std::string> EntityFolders()
{
    // Starts with the main text's folder and goes on to the innermost open file; the folders from
    // SetEntityFolders come last. Sources made from entity text have no folder and are passed
    // over.
    std::vector<std::string> folders;
    for (const Source& s : g.sources) {
        if (!s.folder.empty()) folders.push_back(s.folder);
    }
    folders.insert(folders.end(), g.extraFolders.begin(), g.extraFolders.end());
    return folders;
}

// kNotExpanded leaves the reference to the parser as a PE_REF token, while kOverflow ends the
// scan.
enum class Expand { kPushed, kNotExpanded, kOverflow };

Expand ExpandEntity(const char* name)
{
    CSgmlDocument* doc = SgmlState().pDocument;
    const CSgmlEntity* entity = doc != nullptr ? doc->FindParameterEntity(name) : nullptr;
    if (entity == nullptr || entity->pValue == nullptr) return Expand::kNotExpanded;
    // A text entity may be empty and is still pushed; an external one needs a system literal that
    // is not empty, since that is what gets opened.
    if (entity->nKind != CSgmlEntity::kText && !(entity->nKind == CSgmlEntity::kExternal && *entity->pValue != '\0')) {
        return Expand::kNotExpanded;
    }
    // Checked before any file is opened. It is the same test as in PushText, so the pushes below
    // can't be refused and their results are not looked at.
    if (g.sources.size() - 1 >= kMaxEntityDepth) return Expand::kOverflow;
    if (entity->nKind == CSgmlEntity::kText) {
        PushText(entity->pValue, std::string());
        return Expand::kPushed;
    }
    std::string path, text;
    if (!SgmlOpenEntityFile(entity->pValue, EntityFolders(), path, text)) {
        // A file that can't be opened is only a warning: the scan goes on with the reference as a
        // token.
        doc->Warning(std::string("ファイルオープンエラー(") + entity->pValue + ")\r\n");
        return Expand::kNotExpanded;
    }
    // The folder of the opened file goes with its text, so entities referred to from inside it can
    // be found next to it.
    PushText(std::move(text), SgmlFolderOf(path));
    return Expand::kPushed;
}

// At "%": a reference is a name followed by an optional ";" or line break. Answers -1 when the
// reference was expanded (scanning goes on), 0 at a failure, or the token to return.
int Reference(SGMLDTD_STYPE& value, bool expand)
{
    Source& s = Top();
    const char* p = s.pText + s.nPos;
    const size_t rest = s.nLength - s.nPos;
    // n counts the "%" too: for "%abc;" it ends at 4, the name is the 3 bytes after the "%", and
    // end becomes 5 with the semicolon.
    size_t n = 1;
    while (n < rest && IsNameChar(p[n])) ++n;
    if (n >= kMaxReference) {
        Note(p, n);
        Take(n);
        return INSTANCE_START;
    }
    size_t end = n;
    // One terminator belongs to the reference and is dropped with it. CR LF is tested before a
    // lone CR so that the pair goes as a whole.
    if (end < rest && (p[end] == ';' || p[end] == '\n')) ++end;
    else if (end + 1 < rest && p[end] == '\r' && p[end + 1] == '\n') end += 2;
    else if (end < rest && p[end] == '\r') ++end;
    const std::string name(p + 1, n - 1);
    Note(p, end);
    // The reference is consumed before the entity is pushed. Otherwise the outer source would meet
    // the same reference again once the entity is popped.
    Take(end);
    if (expand) {
        switch (ExpandEntity(name.c_str())) {
        case Expand::kPushed: return kSkip;
        case Expand::kOverflow: return Fail("実体参照解析スタックオーバーフロー");
        case Expand::kNotExpanded: break;
        }
    }
    value.text = CopyText(name.data(), name.size());
    return PE_REF;
}

// Skips what the current source holds up to and including the end text; answers false (everything
// skipped) when it does not occur.
bool SkipPast(size_t from, std::string_view end)
{
    // The search stays in the current source, so a comment left open inside an entity ends with
    // that entity. The offset from is relative to the current position and keeps an opening "--"
    // from matching as its own end.
    Source& s = Top();
    const std::string_view rest(s.pText + s.nPos, s.nLength - s.nPos);
    const size_t at = rest.find(end, from);
    if (at == std::string_view::npos) {
        Take(rest.size());
        return false;
    }
    Take(at + end.size());
    return true;
}

// "<!--" ... "--" blanks ">".
void SkipComment()
{
    Source& s = Top();
    const std::string_view rest(s.pText + s.nPos, s.nLength - s.nPos);
    // Starts behind "<!--". A "--" not followed by blanks and ">" is passed over: in "<!-- a -- b
    // -->" the one at 7 is followed by "b", so the search resumes at 9 and ends at the last one.
    for (size_t at = rest.find("--", 4); at != std::string_view::npos; at = rest.find("--", at + 2)) {
        size_t j = at + 2;
        while (j < rest.size() && IsBlank(rest[j])) ++j;
        if (j < rest.size() && rest[j] == '>') {
            Take(j + 1);
            return;
        }
    }
    Take(rest.size());
}

// An ignored marked section after its "[": up to the matching "]]>", nested openings counted.
void SkipIgnoredSection()
{
    Source& s = Top();
    const std::string_view rest(s.pText + s.nPos, s.nLength - s.nPos);
    // Starts at 1 for the section whose "[" was just read. In "a<![x[b]]>c]]>" the depth goes to
    // 2, back to 1 at the first "]]>", and to 0 at the last, which is consumed too. Without a
    // matching end the rest of the source is skipped.
    size_t depth = 1;
    size_t i = 0;
    while (i < rest.size()) {
        if (rest.compare(i, 3, "<![") == 0) {
            ++depth;
            i += 3;
        } else if (rest.compare(i, 3, "]]>") == 0) {
            i += 3;
            if (--depth == 0) break;
        } else {
            ++i;
        }
    }
    Take(i);
}

// The openers common to the modes between and inside declarations: processing instructions,
// comments, "<!>", "<![" and "<!" with a keyword. Answers -1 when something was skipped, 0 when
// nothing matched, or a token.
int Opener(bool& matched)
{
    // Only the two exits that find no opener reset this. A 0 with matched still true therefore
    // means that a mode push failed.
    matched = true;
    Source& s = Top();
    const char* p = s.pText + s.nPos;
    const size_t rest = s.nLength - s.nPos;
    if (rest >= 2 && p[0] == '<' && p[1] == '?') {
        // Skips the instruction only if ">" comes before any further "?". For "<?a?>" the loop
        // stops at the second "?", the "<!" test below fails, and the text is reported as
        // unmatched.
        size_t j = 2;
        while (j < rest && p[j] != '?' && p[j] != '>') ++j;
        if (j < rest && p[j] == '>') {
            Take(j + 1);
            return kSkip;
        }
    }
    if (rest < 2 || p[0] != '<' || p[1] != '!') {
        matched = false;
        return 0;
    }
    if (rest >= 4 && p[2] == '-' && p[3] == '-') {
        SkipComment();
        return kSkip;
    }
    if (rest >= 3 && p[2] == '>') {
        Take(3);
        return kSkip;
    }
    if (rest >= 3 && p[2] == '[') {
        Take(3);
        // A section counts as included until ScanSectionStart meets a word other than INCLUDE.
        g.bSectionIncluded = true;
        if (!g.modes.Push(kMsStart)) return Fail("字句解析条件用スタックオーバーフロー\n");
        return kSkip;
    }
    size_t n = 2;
    // The first letter fixes the case of the whole keyword. "<!ELEMENT" and "<!element" are read
    // in full, but "<!Element" stops after "E", which is not reserved and gives INSTANCE_START.
    const bool upper = n < rest && IsUpper(p[n]);
    while (n < rest && (upper ? IsUpper(p[n]) : IsLower(p[n]))) ++n;
    if (n == 2) {
        matched = false;
        return 0;
    }
    std::string word(p + 2, n - 2);
    for (char& c : word) c = ToUpper(c);
    const Reserved* r = word.size() <= kMaxReservedName ? FindReserved(word) : nullptr;
    Note(p, n);
    Take(n);
    if (r == nullptr || r->nMdo == 0) return INSTANCE_START;
    // Pushed only for a known declaration keyword; the matching ">" in ScanDeclaration takes it
    // off again.
    if (!g.modes.Push(kDecl)) return Fail("字句解析条件用スタックオーバーフロー\n");
    return r->nMdo;
}

int Word(SGMLDTD_STYPE& value, int token, size_t n)
{
    Source& s = Top();
    const char* p = s.pText + s.nPos;
    value.text = CopyText(p, n);
    Note(p, n);
    Take(n);
    return token;
}

int Single(int token)
{
    Note(Top().pText + Top().nPos, 1);
    Take(1);
    return token;
}

// Each quote has its own mode, so the other quote character is plain text inside the literal. The
// opening quote itself is returned as a token.
int Literal(char quote)
{
    if (!g.modes.Push(quote == '\'' ? kLitApos : kLitQuote)) return Fail("字句解析条件用スタックオーバーフロー\n");
    return Single(quote == '\'' ? APOS : QUOTE);
}

// An omission pair ("- -", "O -", "- O", "O O", blanks between, either case) at p, or 0.
int Omission(const char* p, size_t rest, size_t& length)
{
    // A "-" counts unless another "-" follows, which would start a comment; an O counts only when
    // it is not the beginning of a longer name.
    auto omit = [&](size_t i) {
        if (i >= rest) return false;
        if (p[i] == '-') return i + 1 >= rest || p[i + 1] != '-';
        return (p[i] == 'O' || p[i] == 'o') && (i + 1 >= rest || !IsNameChar(p[i + 1]));
    };
    if (!omit(0)) return 0;
    size_t j = 1;
    while (j < rest && IsBlank(p[j])) ++j;
    // A leading "-" may touch its partner, as in "-O", but a leading O needs a blank after it.
    if (j == 1 && p[0] != '-' ) return 0;
    if (!omit(j)) return 0;
    const bool firstO = p[0] != '-';
    const bool secondO = p[j] != '-';
    if (firstO && !secondO) {
        // "O" followed by a full pair "- -" is the name O; the pair comes next.
        size_t k = j + 1;
        while (k < rest && IsBlank(p[k])) ++k;
        // For "O - -" j is 2 and k is 4, where another "-" stands. Answering 0 lets the caller
        // read O as a word first and the pair "- -" as MIN_DD on the next call.
        if (k < rest && p[k] == '-' && omit(k)) return 0;
    }
    length = j + 1;
    if (!firstO) return secondO ? MIN_DO : MIN_DD;
    return secondO ? MIN_OO : MIN_OD;
}

// Serves both the inside of a declaration and the body of an included section. The order of the
// tests matters, as several tokens begin with the same character.
int ScanDeclaration(SGMLDTD_STYPE& value, int mode)
{
    for (;;) {
        if (Top().nPos >= Top().nLength) return kEnd;
        Source& s = Top();
        const char* p = s.pText + s.nPos;
        const size_t rest = s.nLength - s.nPos;
        if (IsJisEscape(p, rest)) return kJis;
        const char c = p[0];
        if (IsBlank(c)) {
            size_t n = 1;
            while (n < rest && IsBlank(p[n])) ++n;
            Take(n);
            continue;
        }
        bool matched = false;
        const int opened = Opener(matched);
        if (matched) {
            // The opener may have entered another mode: the caller dispatches again.
            if (opened == kSkip) return kSkip;
            return opened;
        }
        // Has to precede the test for a single "]", which would break the section end into pieces.
        // Leaving kMsBody uncovers the mode in which the section was opened.
        if (mode == kMsBody && rest >= 3 && std::memcmp(p, "]]>", 3) == 0) {
            Take(3);
            if (!g.sections.empty()) g.sections.pop_back();
            if (!g.modes.Leave(kMsBody)) return Fail("字句解析条件用スタックアンダーフロー\n");
            continue;
        }
        if (c == '>') {
            const int token = Single('>');
            // In a section body no declaration is open, so a ">" there is returned without
            // touching the mode stack.
            if (mode == kDecl && !g.modes.Leave(kDecl)) return Fail("字句解析条件用スタックアンダーフロー\n");
            return token;
        }
        // Comes before the omission pair and the single "-", so that "--" opens a comment within
        // the declaration.
        if (c == '-' && rest >= 2 && p[1] == '-') {
            SkipPast(2, "--");
            continue;
        }
        size_t pair = 0;
        // Must run before names are read, or "O O" would come out as two words instead of one
        // MIN_OO.
        if (const int omission = Omission(p, rest, pair)) {
            Note(p, pair);
            Take(pair);
            return omission;
        }
        if (c == '#') {
            size_t n = 1;
            while (n < rest && IsAsciiLetter(p[n])) ++n;
            if (n == 1) {
                Take(1);
                continue;
            }
            std::string word(p + 1, n - 1);
            for (char& ch : word) ch = ToUpper(ch);
            const Reserved* r = word.size() <= kMaxReservedName ? FindReserved(word) : nullptr;
            Note(p, n);
            Take(n);
            return (r != nullptr && r->nRni != 0) ? r->nRni : INSTANCE_START;
        }
        if (c == '=' || c == '[' || c == ']' || c == '+' || c == '-') return Single(c);
        if (c == '%') {
            // Tells the "%" of a parameter entity's declaration, which is followed by a blank,
            // from a reference such as "%name;". Only the "%" is taken; the blank is skipped on
            // the next call.
            if (rest >= 2 && IsBlank(p[1])) return Single(PERCENT_BLANK);
            if (rest >= 2 && IsNameStart(p[1])) {
                const int token = Reference(value, true);
                if (token == kSkip) return kSkip;
                return token;
            }
            Take(1);
            continue;
        }
        if (c == '(') {
            // With the mode changed, ScanGroup reads everything after this parenthesis.
            if (!g.modes.Push(kGroup)) return Fail("字句解析条件用スタックオーバーフロー\n");
            return Single('(');
        }
        if (c == '\'' || c == '"') return Literal(c);
        if (IsAsciiLetter(c)) {
            size_t n = 1;
            bool allUpper = IsUpper(c);
            while (n < rest && IsNameChar(p[n])) {
                allUpper = allUpper && IsUpper(p[n]);
                ++n;
            }
            const std::string_view word(p, n);
            // These two are also accepted in lower case. Other keywords must be all upper case:
            // "CDATA" becomes K_CDATA, while "cdata" stays a WORD.
            if (word == "PUBLIC" || word == "public") return Word(value, K_PUBLIC, n);
            if (word == "SYSTEM" || word == "system") return Word(value, K_SYSTEM, n);
            int token = WORD;
            if (allUpper) {
                const Reserved* r = FindReserved(word);
                if (r != nullptr && r->nPlain != 0) token = r->nPlain;
            }
            return Word(value, token, n);
        }
        if (IsDigit(c)) {
            size_t n = 1;
            while (n < rest && IsDigit(p[n])) ++n;
            // Digits that run on into name characters make one token: "12" is NUMERAL, "12pt" is
            // NUMWORD.
            if (n < rest && IsNameChar(p[n])) {
                while (n < rest && IsNameChar(p[n])) ++n;
                return Word(value, NUMWORD, n);
            }
            return Word(value, NUMERAL, n);
        }
        // Drops a byte that starts no token, so the loop moves forward on unexpected input.
        Take(1);
    }
}

int ScanGroup(SGMLDTD_STYPE& value)
{
    for (;;) {
        if (Top().nPos >= Top().nLength) return kEnd;
        Source& s = Top();
        const char* p = s.pText + s.nPos;
        const size_t rest = s.nLength - s.nPos;
        if (IsJisEscape(p, rest)) return kJis;
        const char c = p[0];
        if (IsBlank(c) || c == '=') {
            Take(1);
            continue;
        }
        bool matched = false;
        const int opened = Opener(matched);
        if (matched) {
            // The opener may have entered another mode: the caller dispatches again.
            if (opened == kSkip) return kSkip;
            return opened;
        }
        if (c == '(') {
            if (!g.modes.Push(kGroup)) return Fail("字句解析条件用スタックオーバーフロー\n");
            return Single('(');
        }
        if (c == ')') {
            if (!g.modes.Leave(kGroup)) return Fail("字句解析条件用スタックアンダーフロー\n");
            // An occurrence sign directly behind the parenthesis is merged into one token, so
            // "(a|b)*" ends in GRPC_REP. After a blank it would be read separately, in the mode
            // outside the group.
            if (rest >= 2 && (p[1] == '?' || p[1] == '+' || p[1] == '*')) {
                Note(p, 2);
                Take(2);
                return p[1] == '?' ? GRPC_OPT : p[1] == '+' ? GRPC_PLUS : GRPC_REP;
            }
            return Single(')');
        }
        if (std::strchr("&|,?+*[]", c) != nullptr) return Single(c);
        if (c == '>') {
            // A group left open: the declaration ends here and the parser reports it.
            if (!g.modes.Leave(kGroup)) return Fail("字句解析条件用スタックアンダーフロー\n");
            continue;
        }
        if (c == '#') {
            // Upper case only, unlike "#" words in ScanDeclaration. For any other word the "#" is
            // dropped and the letters follow as a WORD.
            if (rest >= 7 && std::memcmp(p, "#PCDATA", 7) == 0 && (rest == 7 || !IsNameChar(p[7]))) {
                Note(p, 7);
                Take(7);
                return R_PCDATA;
            }
            Take(1);
            continue;
        }
        if (c == '%' && rest >= 2 && IsNameStart(p[1])) {
            const int token = Reference(value, true);
            if (token == kSkip) return kSkip;
            return token;
        }
        if (c == '\'' || c == '"') return Literal(c);
        if (IsAsciiLetter(c)) {
            size_t n = 1;
            while (n < rest && IsNameChar(p[n])) ++n;
            // No lookup of reserved names here: inside a group "CDATA" is an ordinary name.
            return Word(value, WORD, n);
        }
        if (IsDigit(c)) {
            size_t n = 1;
            while (n < rest && IsDigit(p[n])) ++n;
            if (n < rest && IsNameChar(p[n])) {
                while (n < rest && IsNameChar(p[n])) ++n;
                return Word(value, NUMWORD, n);
            }
            return Word(value, NUMERAL, n);
        }
        Take(1);
    }
}

// Gives one piece per call: "a%b;c" in quotes yields QUOTE, LIT_TEXT a, PE_REF b, LIT_TEXT c and
// QUOTE.
int ScanLiteral(SGMLDTD_STYPE& value, int mode)
{
    if (Top().nPos >= Top().nLength) return kEnd;
    Source& s = Top();
    const char* p = s.pText + s.nPos;
    const size_t rest = s.nLength - s.nPos;
    if (IsJisEscape(p, rest)) return kJis;
    const char quote = mode == kLitApos ? '\'' : '"';
    if (p[0] == quote) {
        if (!g.modes.Leave(mode)) return Fail("字句解析条件用スタックアンダーフロー\n");
        return Single(mode == kLitApos ? APOS : QUOTE);
    }
    // References in literals are handed to the parser unexpanded, so a quote inside the entity's
    // text can't close the literal.
    if (p[0] == '%' && rest >= 2 && IsNameStart(p[1])) return Reference(value, false);
    // The first byte has already been ruled out as quote, reference or JIS escape. Starting at 1
    // makes each piece at least one byte long, so a lone "%" passes as text.
    size_t n = 1;
    while (n < rest && p[n] != quote && !(p[n] == '%' && n + 1 < rest && IsNameStart(p[n + 1])) &&
           !IsJisEscape(p + n, rest - n)) {
        ++n;
    }
    return Word(value, LIT_TEXT, n);
}

int ScanSectionStart(SGMLDTD_STYPE& value)
{
    for (;;) {
        if (Top().nPos >= Top().nLength) return kEnd;
        Source& s = Top();
        const char* p = s.pText + s.nPos;
        const size_t rest = s.nLength - s.nPos;
        if (IsJisEscape(p, rest)) return kJis;
        const char c = p[0];
        if (c == '%' && rest >= 2 && IsNameStart(p[1])) {
            // The section's keyword may come from an entity: with "%a;" standing for IGNORE, the
            // pushed text is read by this same mode on the next round.
            const int token = Reference(value, true);
            if (token == kSkip) return kSkip;
            // A reference that can't be expanded is dropped and leaves the verdict unchanged; a
            // failure or INSTANCE_START goes back to Lex.
            if (token != PE_REF) return token;
            continue;
        }
        if (IsUpper(c)) {
            size_t n = 1;
            while (n < rest && IsUpper(p[n])) ++n;
            // One word other than INCLUDE is enough: "INCLUDE IGNORE" skips the section, while
            // "<![[" with no word at all includes it.
            if (std::string_view(p, n) != "INCLUDE") g.bSectionIncluded = false;
            Take(n);
            continue;
        }
        if (c == '[') {
            Take(1);
            // kMsStart is replaced by kMsBody rather than kept below it, so that "]]>" leads
            // straight back to the mode before the section.
            if (!g.modes.Leave(kMsStart)) return Fail("字句解析条件用スタックアンダーフロー\n");
            if (g.bSectionIncluded) {
                g.sections.push_back(1);
                if (!g.modes.Push(kMsBody)) return Fail("字句解析条件用スタックオーバーフロー\n");
            } else {
                // Consumes the closing "]]>" as well, which is why neither a flag nor a mode is
                // pushed for an ignored section.
                SkipIgnoredSection();
            }
            return kSkip;
        }
        Take(1);
    }
}

int ScanInitial(SGMLDTD_STYPE& value)
{
    for (;;) {
        if (Top().nPos >= Top().nLength) return kEnd;
        Source& s = Top();
        const char* p = s.pText + s.nPos;
        const size_t rest = s.nLength - s.nPos;
        if (IsJisEscape(p, rest)) return kJis;
        if (IsBlank(p[0])) {
            size_t n = 1;
            while (n < rest && IsBlank(p[n])) ++n;
            Take(n);
            continue;
        }
        bool matched = false;
        const int opened = Opener(matched);
        if (matched) {
            // The opener may have entered another mode: the caller dispatches again.
            if (opened == kSkip) return kSkip;
            return opened;
        }
        if (p[0] == '%' && rest >= 2 && IsNameStart(p[1])) {
            const int token = Reference(value, true);
            if (token == kSkip) return kSkip;
            return token;
        }
        // Text that can't belong to the DTD: the document instance begins here.
        Note(p, std::min<size_t>(rest, 16));
        // Nothing is consumed. The flag makes this token come out once, with 0 from the next Lex
        // call.
        g.bEnded = true;
        return INSTANCE_START;
    }
}

}  // namespace

void CSgmlDtdScanner::Reset(const char* text, size_t length, int64_t base, const std::string& path)
{
    g.sources.clear();
    Source main;
    main.pText = text;
    main.nLength = length;
    main.folder = SgmlFolderOf(path);
    g.sources.push_back(std::move(main));
    // The folders from SetEntityFolders are not cleared and carry over to later scans.
    g.nBase = base;
    g.modes.Reset(kInitial);
    g.sections.clear();
    g.bSectionIncluded = true;
    g.bEnded = false;
    g.tokenText.clear();
}

void CSgmlDtdScanner::SetEntityFolders(std::vector<std::string> folders) { g.extraFolders = std::move(folders); }

const std::string& CSgmlDtdScanner::TokenText() { return g.tokenText; }

void CSgmlDtdScanner::PopAll()
{
    // The main text stays, along with the modes and the end flag.
    if (g.sources.size() > 1) g.sources.resize(1);
}

int CSgmlDtdScanner::Lex(SGMLDTD_STYPE& value, SGMLDTD_LTYPE& location)
{
    // Tokens that carry no text leave this null.
    value.text = nullptr;
    for (;;) {
        if (g.bEnded || g.sources.empty()) return 0;
        g.nTokenStart = MainOffset();
        int token = kEnd;
        switch (g.modes.Top()) {
        case kDecl:
        case kMsBody: token = ScanDeclaration(value, g.modes.Top()); break;
        case kGroup: token = ScanGroup(value); break;
        case kLitApos:
        case kLitQuote: token = ScanLiteral(value, g.modes.Top()); break;
        case kMsStart: token = ScanSectionStart(value); break;
        default: token = ScanInitial(value); break;
        }
        // A skip may have changed the mode or the source, so both are looked up afresh.
        if (token == kSkip) continue;
        if (token == kJis) {
            if (SgmlState().pDocument != nullptr) {
                SgmlState().pDocument->Error("入力ファイルはJISコードでエンコードされています。");
            }
            g.bEnded = true;
            return 0;
        }
        if (token == kEnd) {
            // The end of a source: an entity's text ends, the main text ends the input.
            if (InEntity()) {
                // The mode stack is left alone: a declaration or group begun in an entity
                // continues in the text that referred to it.
                g.sources.pop_back();
                continue;
            }
            g.tokenText.clear();
            return 0;
        }
        if (token == 0) return 0;
        // The column fields carry byte offsets in the file, not columns. For a token read from an
        // entity, both are the position behind the reference.
        location.first_column = static_cast<int>(g.nTokenStart);
        location.last_column = static_cast<int>(MainOffset());
        return token;
    }
}
