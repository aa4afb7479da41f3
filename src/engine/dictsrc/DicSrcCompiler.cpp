/*
 * Reads dictionary sources, two-column word lists or a single line, checks each entry and builds
 * it as linked records in an area. Source text goes from ReadLine through Prepare, which
 * normalizes it, to NextToken and ReadCodeList, and then into the parse methods that fill
 * headword, pattern, case, translation and word records. What a dictionary already holds for the
 * headword is merged in before the new patterns, so that duplicates can be found. A failed check
 * throws; the run loops catch it, and the source and list loops go on with the next entry after
 * giving each result to a report callback that can stop the run.
 */
#include "dictsrc/DicSrcCompiler.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDEnding.h"
#include "dict/JDFile.h"
#include "dictsrc/DicSrcArea.h"
#include "dictsrc/DicSrcChecker.h"
#include "dictsrc/DicSrcStore.h"
#include "dictsrc/DicSrcText.h"
#include "dictsrc/DicSrcWalk.h"
#include "dictsrc/DicSrcWriter.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// One run of the checking compiler over one input. The parser is recursive descent over a small
// tokenizer; a failed check throws DicSrcChecker::ErrorExit, which only the file loops catch.

using namespace dicsrc;

namespace {

// The attribute slot of a headword's person, gender, noun-type, negation, tense or adverb-pattern
// code.
std::size_t AttributeSlotOf(int32_t field)
{
    // Person and tense can share a slot because person is accepted only for nouns and tense only
    // for adverbs, so one record does not need both. A field not named here ends up in slot A.
    return field == JDF_PERSON || field == JDF_TENSE ? attr::kSlotC
           : field == JDF_GENDER                     ? attr::kSlotD
           : field == JDF_NOUN_TYPE                  ? attr::kSlotE
           : field == JDF_FNEG                       ? attr::kSlotB
                                                     : attr::kSlotA;
}

// Messages of the entry grammar, kept apart from the checker's numbered table. Those holding %s or
// %d are formats, so the argument passed with them has to match.
constexpr const char* kNoStar = "\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x82\xCC\x90\xE6\x93\xAA\x82\xAA * \x82\xC5\x8En\x82\xDC\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1";  // 見出し語の先頭が * で始まっていません
constexpr const char* kNeedHeadword = "\x82\xB1\x82\xB1\x82\xC5\x82\xCD\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x82\xAA\x95K\x97v\x82\xC5\x82\xB7";  // ここでは見出し語が必要です
constexpr const char* kPatternWithoutTrans = "\x83p\x83^\x81[\x83\x93\x82\xC9\x96\xF3\x82\xAA\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1";  // パターンに訳が存在しません
constexpr const char* kNoCaseForPos = "\x82\xB1\x82\xCC\x95i\x8E\x8C\x82\xC9\x82\xCD\x8Ai\x97v\x91" "f\x82\xF0\x8Ew\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // この品詞には格要素を指定できません
constexpr const char* kOptionalParen = "\x94" "C\x88\xD3\x8Ai\x82\xCC\x8A\x87\x8C\xCA\x82\xCC\x91\xCE\x89\x9E\x82\xAA\x82\xC6\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1";  // 任意格の括弧の対応がとれていません
constexpr const char* kOptionalBad = "\x94" "C\x88\xD3\x8Ai\x82\xCC\x8Ew\x92\xE8\x82\xAA\x95\xCF\x82\xC5\x82\xB7";  // 任意格の指定が変です
constexpr const char* kNoTranslation = "\x96\xF3\x82\xAA\x82P\x82\xC2\x82\xE0\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";  // 訳が１つもありません
constexpr const char* kDuplicate = "\x93\xAF\x82\xB6\x8C\xA9\x8Fo\x82\xB5\x81" "E\x93\xAF\x82\xB6\x96\xF3\x8C\xEA\x82\xCC\x93o\x98^\x82\xAA\x82\xB7\x82\xC5\x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB7";  // 同じ見出し・同じ訳語の登録がすでにあります
constexpr const char* kEndingPos = "\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x82\xCC\x8C\xEA\x94\xF6\x82\xC6\x95i\x8E\x8C\x82\xAA\x82\xA0\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1";  // 見出し語の語尾と品詞があっていません
constexpr const char* kEndingIt = "\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x82\xCC\x8C\xEA\x94\xF6\x82\xC6\x8A\x88\x97p\x8C^\x82\xAA\x82\xA0\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1";  // 見出し語の語尾と活用型があっていません
constexpr const char* kImpliedPos = "\x90\x84\x92\xE8\x82\xB3\x82\xEA\x82\xBD\x95i\x8E\x8C\x82\xC6\x83R\x81[\x83h\x82\xAA\x82\xA0\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1";  // 推定された品詞とコードがあっていません
constexpr const char* kNoWord = "\x96\xF3\x8C\xEA\x82\xAA\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1";  // 訳語が存在しません
constexpr const char* kCaseNotInPattern = "\x93\xFA\x96{\x8C\xEA\x83p\x83^\x81[\x83\x93\x82\xC9\x82\xC8\x82\xA2\x8Ai\x94\xD4\x8D\x86\x82\xAA\x8Eg\x97p\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7";  // 日本語パターンにない格番号が使用されています
constexpr const char* kCaseTwice = "\x8Ai\x94\xD4\x8D\x86 %d \x82\xAA\x93\xF1\x8F" "d\x82\xC9\x8EQ\x8F\xC6\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7";  // 格番号 %d が二重に参照されています
constexpr const char* kNeedVerb = "\x8A\x88\x97p\x8C\xEA\x82\xC9\x82\xCD\x95K\x82\xB8\x93\xAE\x8E\x8C\x82\xAA\x95K\x97v\x82\xC5\x82\xB7";  // 活用語には必ず動詞が必要です
constexpr const char* kCaseMissing = "\x8Ai\x94\xD4\x8D\x86 %d \x82\xAA\x96\xF3\x8C\xEA\x82\xC9\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1";  // 格番号 %d が訳語に存在しません
constexpr const char* kK1 = "`%s=' \x82\xCD\x91\xB6\x8D\xDD\x82\xB5\x82\xC8\x82\xA2\x83R\x81[\x83h\x82\xC5\x82\xB7";  // `%s=' は存在しないコードです
constexpr const char* kK2 = "`%s=' \x82\xCD\x82\xB1\x82\xB1\x82\xC5\x82\xCD\x8Ew\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // `%s=' はここでは指定できません
constexpr const char* kK3 = "`%s=' \x82\xAA\x93\xF1\x8F" "d\x82\xC9\x92\xE8\x8B`\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7";  // `%s=' が二重に定義されています
constexpr const char* kC1 = "`%s' \x82\xCD\x91\xB6\x8D\xDD\x82\xB5\x82\xC8\x82\xA2\x83R\x81[\x83h\x82\xC5\x82\xB7";  // `%s' は存在しないコードです
constexpr const char* kC2 = "`%s' \x82\xCD\x82\xB1\x82\xB1\x82\xC5\x82\xCD\x8Ew\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // `%s' はここでは指定できません
constexpr const char* kC3 = "`%s' \x82\xCD\x82\xB1\x82\xCC\x95i\x8E\x8C\x82\xC9\x82\xCD\x8Ew\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // `%s' はこの品詞には指定できません
constexpr const char* kC4 = "\x88\xD3\x96\xA1\x91" "f\x90\xAB `%s' \x82\xCD\x82\xB1\x82\xCC\x95i\x8E\x8C\x82\xC9\x82\xCD\x8Ew\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // 意味素性 `%s' はこの品詞には指定できません
constexpr const char* kP1 = "\x8Ai\x8F\x95\x8E\x8C `%s' \x82\xCD\x83T\x83|\x81[\x83g\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1";  // 格助詞 `%s' はサポートしていません
constexpr const char* kNoSeparator = "\x8C\xA9\x8Fo\x82\xB5\x82\xC6\x96\xF3\x8C\xEA\x82\xCC\x8B\xE6\x90\xD8\x82\xE8\x82\xAA\x94" "F\x8E\xAF\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD";  // 見出しと訳語の区切りが認識できませんでした
constexpr const char* kNoHeadword = "\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";  // 見出し語がありません
constexpr const char* kNoTransText = "\x96\xF3\x8C\xEA\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";  // 訳語がありません
constexpr const char* kGa = "\x82\xAA";  // が

// The named kinds start at 260, above any byte value, because a punctuation token uses its own
// character code as its kind. A '+' can therefore not be mistaken for one of these.
constexpr int kTokEnd = -1;
constexpr int kTokHeadword = 260;
constexpr int kTokJapanese = 261;
constexpr int kTokWord = 262;
constexpr int kTokNumber = 263;
constexpr int kTokCodeList = 265;

constexpr std::size_t kReadSize = 1024;
// A headword over its limit fails the entry, while a word over 240 bytes is only cut, with a
// warning.
constexpr std::size_t kMaxHeadwordChars = 50;
constexpr std::size_t kMaxHeadwordBytes = 100;
constexpr std::size_t kMaxWordBytes = 240;
// The sizes of the group word list and the code-list table: a longer group or list fails its
// entry (message 1) instead of overrunning them.
constexpr std::size_t kMaxGroupWords = 20;
constexpr std::size_t kMaxListItems = 487;

// After Prepare this one byte stands for an opening or closing quote of whatever kind, so the
// tokenizer has a single delimiter to look for.
constexpr char kQuote = 127;

int32_t Id(const char* symbol)
{
    return JDSymbolCode(symbol);
}

bool IsHiragana(const std::string& s, std::size_t i)
{
    // Both bytes must be inside the string, so half a character at the end answers false. In
    // Shift-JIS the hiragana run from 0x829F to 0x82F1.
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0x82 && static_cast<unsigned char>(s[i + 1]) >= 0x9F &&
           static_cast<unsigned char>(s[i + 1]) <= 0xF1;
}

bool IsLead(const std::string& s, std::size_t i)
{
    // True only when a second byte follows, which lets callers read s[i + 1] and step by two
    // without passing the end.
    return i + 1 < s.size() && dicsrc_is_lead_byte(static_cast<unsigned char>(s[i]));
}

// The ASCII form of a full-width letter, digit, low line or (when dash) hyphen-minus; 0 for any
// other two-byte character.
char NarrowOf(const std::string& s, std::size_t i, bool dash)
{
    // The caller must have checked IsLead, as both bytes are read. Digits, capitals and small
    // letters each form an unbroken run, so the distance from its start gives the ASCII character:
    // 0x8261 is one past 0x8260 and becomes B.
    const unsigned c = static_cast<unsigned char>(s[i]) << 8 | static_cast<unsigned char>(s[i + 1]);
    if (c >= 0x824F && c <= 0x8258)
        return static_cast<char>('0' + (c - 0x824F));
    if (c >= 0x8260 && c <= 0x8279)
        return static_cast<char>('A' + (c - 0x8260));
    if (c >= 0x8281 && c <= 0x829A)
        return static_cast<char>('a' + (c - 0x8281));
    if (c == 0x8151)
        return '_';
    if (dash && c == 0x817C)
        return '-';
    return 0;
}

bool IsKeyChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsWordStop(char c)
{
    // strchr also matches the zero that ends its set, so a zero byte has to be ruled out by
    // itself.
    return std::strchr(" ()=/,:+*$@^", c) != nullptr && c != '\0';
}

// One value of a code list. IT=a,b gives two items with key IT, with index 0 and 1, and last set
// on the second; WordItems uses these to tell where a set of forms starts and whether it is
// complete. The position is a byte offset in the line, for the pointer line.
struct ListItem {
    std::string key;
    bool keyed = false;
    std::string value;
    int index = 0;
    bool last = false;
    std::size_t position = 0;
};

// Words, numbers and punctuation carry their text. A code list token carries nothing itself: its
// items are in m_items until the next list is read, so they have to be used before that.
struct Token {
    int kind = kTokEnd;
    std::string text;
    int number = 0;
};

// One instance reads one input from start to end. It owns neither the file nor the dictionary nor
// the area; closing and freeing them is left to the caller.
class Compiler {
public:
    Compiler(const std::string& name, std::FILE* file, std::ostream* log, JDBase* dictionary, DicSrcArea* area,
             bool markPosition)
        : m_file(file), m_dictionary(dictionary), m_area(area)
    {
        // The checker is given the addresses of this object's own members, so messages follow the
        // reader by themselves. The object must therefore not be copied or moved while in use.
        m_checker.Init(log, name, &m_lineNumber, &m_line, markPosition ? &m_errorPosition : nullptr);
    }

    int RunSource(const DicSrcReport& report, DicSrcStats& stats);
    int RunLine();
    int RunWordList(bool comma, const DicSrcReport& report, DicSrcStats& stats);
    DicSrcChecker& Checker() { return m_checker; }

private:
    // ---- lines and tokens ----
    bool ReadLine();
    void Prepare(const std::string& raw);
    Token Next()
    {
        // Remembered so that SkipEntry can see whether the token that caused a failure was already
        // the start of the next entry.
        m_last = NextToken();
        return m_last;
    }
    Token NextToken();
    // There is room for one token. A second push before the next read would replace the first.
    void PushBack(const Token& token) { m_pushed = token; }
    void ReadCodeList();
    std::string ReadValue();
    [[noreturn]] void FailAt(std::size_t position, int message)
    {
        m_errorPosition = position;
        m_checker.FailMessage(message);
    }

    // ---- entry grammar ----
    bool ParseEntry(DicSrcStats& stats);
    void HeadwordItems();
    void HeadwordCheck();
    void PatternLine();
    void PatternItems(std::size_t p);
    void CaseItems(std::size_t c);
    void PatternCheck(std::size_t p);
    void TranslationLine();
    std::size_t AddWord(std::size_t t, const std::string& text, int caseNumber);
    void WordItems(std::size_t w);
    void TranslationCheck(std::size_t p, std::size_t t);
    std::size_t NewPattern();
    bool IsDuplicate();
    void SkipEntry();
    void MergeStored();

    [[noreturn]] void FailItem(const char* format, const ListItem& item, bool key)
    {
        m_errorPosition = item.position;
        m_checker.FailFormat(format, key ? item.key.c_str() : item.value.c_str());
    }
    // A keyed item where keys are not taken, or a symbol the registry does not know.
    int CodeOfItem(const ListItem& item, int* code)
    {
        // Headwords, patterns and cases take no keyed items; WordItems handles keys on its own. A
        // key that exists but is out of place gets another message than one that is unknown.
        if (item.keyed)
            FailItem(dicsrc_field_of_name(item.key.c_str()) ? kK2 : kK1, item, true);
        const int field = dicsrc_code_of_name(item.value.c_str(), code);
        if (field == 0)
            FailItem(kC1, item, false);
        return field;
    }
    int Alloc(DicSrcPool pool, std::size_t head)
    {
        // Index 0 is the pool's answer when it has no record to give, which leaves 0 free to mean
        // "none" in the links between records.
        const int index = AppendRecord(m_area, pool, head);
        if (index == 0)
            m_checker.FailMessage(1);
        return index;
    }
    int AddText(const std::string& text)
    {
        // A handle of 0 is a failure and not a text, so a word whose text field is 0 can stand for
        // a bare case number.
        const int handle = dicsrc_add_text(m_area, text.c_str());
        if (handle == 0)
            m_checker.FailMessage(1);
        return handle;
    }
    void AddCode(std::size_t list, int code)
    {
        if (!dicsrc_list_append(m_area, list, 9999, static_cast<uint16_t>(code)))
            m_checker.FailMessage(1);
    }
    std::size_t Head() const { return dicsrc_headword(0); }
    int32_t HeadPos() const { return dicsrc_get_i16(m_area, Head() + headword::kPos); }
    std::size_t CurrentPattern() const
    {
        const int p = dicsrc_get_i16(m_area, kCurrentPattern);
        return p > 0 ? At(DICSRC_PATTERNS, p) : 0;
    }

    std::FILE* m_file;
    JDBase* m_dictionary;
    DicSrcArea* m_area;
    DicSrcChecker m_checker;

    int m_lineNumber = 0;
    std::string m_line;
    std::size_t m_pos = 0;
    // With npos no pointer line is drawn. Checks that concern a whole entry reset it before they
    // report.
    std::size_t m_errorPosition = std::string::npos;
    // Source lines are read 1,024 bytes at a time; a registration line, limited by its caller, whole.
    std::size_t m_readSize = kReadSize;
    bool m_eof = false;
    // Raised by a 0x1A byte. The text in front of it is still read, and the following ReadLine
    // then reports the end.
    bool m_endAfterLine = false;
    // Set only while SkipEntry runs: code lists are stepped over unread and overlong lines are
    // accepted, so that skipping does not run into the error it is recovering from.
    bool m_noCodeLists = false;
    std::optional<Token> m_pushed;
    Token m_last;
    std::vector<ListItem> m_items;

    // The entry being read.
    std::string m_headword;
    // m_posGiven means the part of speech was written out, while m_posSet is also raised when an
    // attribute code implies it. A written one may confirm an implied one but may not follow
    // another written one.
    bool m_posGiven = false;
    bool m_itGiven = false;
    bool m_posSet = false;
    bool m_patternsStarted = false;
    int m_patternLines = 0;
    int m_transLines = 0;
    int m_entryTranslations = 0;
    // Line number and text are copied when a pattern or translation starts. Reading looks ahead
    // for the next token, so m_line may already be a later line when the check comes.
    int m_patternLine = 0;
    std::string m_patternText;
    int m_transLine = 0;
    std::string m_transText;
    // The group of the current translation: 0 closed, 1 open, 2 open with a case number.
    int m_group = 0;
    int m_groupNumber = 0;
    std::vector<std::size_t> m_groupWords;
    // True until a word of the translation has taken over the pattern's part of speech; AddWord
    // explains the exception for "be".
    bool m_firstWordRule = true;
};

// ---- lines ----

bool Compiler::ReadLine()
{
    if (m_eof || m_endAfterLine) {
        m_eof = true;
        return false;
    }
    // Large enough for both read sizes, 1,024 bytes for sources and twice that when RunLine raises
    // m_readSize.
    char buffer[2 * kReadSize];
    if (!dicsrc_read_line(buffer, m_readSize, m_file)) {
        m_eof = true;
        return false;
    }
    // Counted before the checks below, so a failure names the line that caused it.
    ++m_lineNumber;
    if (dicsrc_line_cut(buffer, m_readSize)) {
        // Skip the rest of the physical line, however long, and fail the entry at its cut.
        for (int c = std::fgetc(m_file); c != EOF && c != '\n' && c != '\r'; c = std::fgetc(m_file)) {
        }
        m_line.assign(buffer, std::strlen(buffer));
        // Standing at the end of the line makes the tokenizer drop the cut text and ask for the
        // next line.
        m_pos = m_line.size();
        if (m_noCodeLists)
            return true;
        m_errorPosition = m_line.size();
        m_checker.FailMessage(14);
    }
    Prepare(buffer);
    return true;
}

// Builds m_line from a raw line. Outside quotes, full-width signs become ASCII, a run of blanks
// shrinks to one, and blanks at either end vanish; quoted text keeps its blanks and signs. The
// tokenizer depends on this, as it tests for ASCII signs and plain spaces only.
void Compiler::Prepare(const std::string& raw)
{
    static const char kWide[] = "\x81\x96\x81\x7B\x81\x81\x81\x94\x81\x69\x81\x6A\x81\x83\x81\x84\x81\x6D\x81\x6E"
                                "\x81\x6F\x81\x70\x81\x40\x81\x5E\x81\x62\x81\x46\x81\x43\x81\x41\x81\x97\x81\x90";
    // Sign k here replaces bytes 2k and 2k + 1 of the wide table, so the two tables and the bound
    // of 20 in the search below have to change together.
    static const char kNarrow[] = "*+=#()<>[]{} /|:,,@$";
    std::string out;
    char open = 0;  // '"', '\'', 'D' (”) or 'S' (’) while a quoted run is open
    bool blank = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\n' || c == '\0')
            break;
        if (c == 0x1A) {
            m_endAfterLine = true;
            break;
        }
        char kind = 0;
        if (c == '"' || c == '\'')
            kind = c;
        else if (IsLead(raw, i) && static_cast<unsigned char>(c) == 0x81 &&
                 (static_cast<unsigned char>(raw[i + 1]) == 0x68 || static_cast<unsigned char>(raw[i + 1]) == 0x66))
            kind = static_cast<unsigned char>(raw[i + 1]) == 0x68 ? 'D' : 'S';
        // Only the kind of quote that opened a run closes it. In "it's" the apostrophe is ordinary
        // text, because the open quote is the double one.
        if (kind && (open == 0 || open == kind)) {
            if (blank)
                out += ' ';
            blank = false;
            open = open ? 0 : kind;
            out += kQuote;
            if (kind == 'D' || kind == 'S')
                ++i;
            continue;
        }
        if (open) {
            out += c;
            // Taking both bytes keeps the scan on character boundaries; a second byte could
            // otherwise be read as the start of another character.
            if (IsLead(raw, i))
                out += raw[++i];
            continue;
        }
        if (IsLead(raw, i)) {
            const char* sign = nullptr;
            for (std::size_t k = 0; k < 20; ++k)
                if (kWide[2 * k] == c && kWide[2 * k + 1] == raw[i + 1])
                    sign = &kNarrow[k];
            if (sign && *sign == ' ') {
                // A blank is only noted here and is written once more text follows. That drops
                // leading and trailing blanks, and turns three blanks between two words into one.
                blank = !out.empty();
                ++i;
                continue;
            }
            if (blank)
                out += ' ';
            blank = false;
            if (sign) {
                out += *sign;
            } else {
                out += c;
                out += raw[i + 1];
            }
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    // A quote left open is closed at the end of the line, so quoted text does not run on into the
    // next one.
    if (open)
        out += kQuote;
    // Widening can turn one byte of half-width katakana into two, hence a buffer of twice the
    // length and a little over.
    std::vector<char> wide(2 * out.size() + 2);
    dicsrc_widen_katakana(wide.data(), wide.size(), out.c_str());
    m_line = wide.data();
    m_pos = 0;
    m_errorPosition = std::string::npos;
}

// ---- tokens ----

Token Compiler::NextToken()
{
    // A pushed token goes out first, before the line is touched, so the read position stays valid
    // for whatever follows it.
    if (m_pushed) {
        Token token = *m_pushed;
        m_pushed.reset();
        return token;
    }
    for (;;) {
        while (m_pos < m_line.size() && m_line[m_pos] == ' ')
            ++m_pos;
        if (m_pos >= m_line.size()) {
            // The end of a line does not end an entry: the next line is simply pulled in, and a
            // translation can go on there. Only the end of the input gives kTokEnd.
            if (!ReadLine())
                return Token{};
            continue;
        }
        const char c = m_line[m_pos];
        const std::size_t start = m_pos;
        Token token;
        if (c == '/') {
            ++m_pos;
            if (m_noCodeLists)
                m_pos = m_line.size();
            else
                ReadCodeList();
            token.kind = kTokCodeList;
            return token;
        }
        if (c >= '0' && c <= '9') {
            long value = 0;
            while (m_pos < m_line.size() && m_line[m_pos] >= '0' && m_line[m_pos] <= '9') {
                // Limited at each digit, so a long run of digits cannot overflow. The text still
                // holds the digits as written.
                value = std::min<long>(value * 10 + (m_line[m_pos] - '0'), 1000000);
                ++m_pos;
            }
            token.kind = kTokNumber;
            token.number = static_cast<int>(value);
            token.text = m_line.substr(start, m_pos - start);
            return token;
        }
        if (c == kQuote) {
            const std::size_t end = m_line.find(kQuote, m_pos + 1);
            token.text = m_line.substr(m_pos + 1, (end == std::string::npos ? m_line.size() : end) - m_pos - 1);
            m_pos = end == std::string::npos ? m_line.size() : end + 1;
            token.kind = kTokWord;
            return token;
        }
        if (c == '#') {
            // A # outside quotes turns the rest of the line into a remark.
            m_pos = m_line.size();
            continue;
        }
        // A star opens an entry only as the first sign of its line. Elsewhere it comes out as
        // plain punctuation.
        if (c == '*' && m_line.find_first_not_of(' ') == start) {
            ++m_pos;
            token.kind = kTokHeadword;
            return token;
        }
        const auto uc = static_cast<unsigned char>(c);
        if (uc < 0x80 && (std::ispunct(uc) || std::iscntrl(uc))) {
            ++m_pos;
            token.kind = uc;
            token.text = std::string(1, c);
            return token;
        }
        bool wide = true;
        // Signs, blanks, digits and quotes were dealt with above, so at least one byte is taken
        // here and the reader moves on.
        while (m_pos < m_line.size() && !IsWordStop(m_line[m_pos]) && m_line[m_pos] != kQuote) {
            if (IsLead(m_line, m_pos)) {
                m_pos += 2;
            } else {
                wide = false;
                ++m_pos;
            }
        }
        // One single-byte character is enough to make the whole word a plain one. Only pure
        // two-byte text counts as Japanese, the kind that a case particle must have.
        token.kind = wide ? kTokJapanese : kTokWord;
        token.text = m_line.substr(start, m_pos - start);
        return token;
    }
}

std::string Compiler::ReadValue()
{
    std::string value;
    if (m_pos < m_line.size() && m_line[m_pos] == kQuote) {
        const std::size_t end = m_line.find(kQuote, m_pos + 1);
        value = m_line.substr(m_pos + 1, (end == std::string::npos ? m_line.size() : end) - m_pos - 1);
        m_pos = end == std::string::npos ? m_line.size() : end + 1;
        // The caller takes an empty result for a missing value, so an empty pair of quotes is
        // handed on as one blank.
        if (value.empty())
            value = " ";
        return value;
    }
    while (m_pos < m_line.size()) {
        const char c = m_line[m_pos];
        if (IsLead(m_line, m_pos)) {
            // Full-width letters, digits, low line and hyphen are narrowed, so a code can be typed
            // in either width. Other two-byte characters are kept as they are.
            const char narrow = NarrowOf(m_line, m_pos, true);
            if (narrow)
                value += narrow;
            else
                value += m_line.substr(m_pos, 2);
            m_pos += 2;
        } else if (IsKeyChar(c)) {
            value += c;
            ++m_pos;
        } else {
            break;
        }
    }
    return value;
}

// Fills m_items from the text after a slash. The form is key=value,value/value and so on, the key
// being optional: IT=a,b/X gives the items a and b with key IT, followed by X without a key.
// Reading starts behind the first slash, and the previous list is discarded.
void Compiler::ReadCodeList()
{
    m_items.clear();
    for (;;) {
        const char c = m_pos < m_line.size() ? m_line[m_pos] : '\0';
        // These signs end the list only right behind a slash. Directly after a value, a closing
        // bracket, plus or equals sign is refused further down.
        if (c == '\0' || c == ' ' || c == ')' || c == '+' || c == '=')
            break;
        // A run of hiragana that no slash follows is the particle of a case and not a code. The
        // list stops in front of it, leaving it to the tokenizer as a Japanese word.
        if (IsHiragana(m_line, m_pos)) {
            std::size_t end = m_pos;
            while (IsHiragana(m_line, end))
                end += 2;
            if (end >= m_line.size() || m_line[end] != '/')
                break;
        }
        // An optional key and "=".
        const std::size_t start = m_pos;
        std::string key;
        std::size_t k = m_pos;
        while (k < m_line.size()) {
            if (IsLead(m_line, k)) {
                const char narrow = NarrowOf(m_line, k, false);
                if (!narrow)
                    break;
                key += narrow;
                k += 2;
            } else if (IsKeyChar(m_line[k])) {
                key += m_line[k++];
            } else {
                break;
            }
        }
        // Without an equals sign the characters collected were the start of a value. m_pos has not
        // moved, so they are read again as one.
        const bool keyed = !key.empty() && k < m_line.size() && m_line[k] == '=';
        if (keyed)
            m_pos = k + 1;
        for (int index = 0;; ++index) {
            const std::size_t at = m_pos;
            const std::string value = ReadValue();
            if (value.empty())
                FailAt(m_pos, 0);
            if (m_items.size() >= kMaxListItems)
                FailAt(at, 1);
            ListItem item;
            item.key = keyed ? key : "";
            item.keyed = keyed;
            item.value = value;
            item.index = index;
            item.position = at == m_pos ? start : at;
            m_items.push_back(item);
            if (m_pos < m_line.size() && m_line[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            break;
        }
        // Marks the end of one comma group, not of the whole list.
        m_items.back().last = true;
        const char after = m_pos < m_line.size() ? m_line[m_pos] : '\0';
        if (after == '/') {
            ++m_pos;
            continue;
        }
        // Only a blank, the end of the line or a further slash may follow a value.
        if (after == '\0' || after == ' ')
            break;
        FailAt(m_pos, 0);
    }
    // A slash with nothing usable behind it is a grammar error and not an empty list, so callers
    // can count on at least one item.
    if (m_items.empty())
        FailAt(m_pos, 0);
}

// ---- entry grammar ----

std::size_t Compiler::NewPattern()
{
    // Makes the new pattern current and clears the current translation. The part of speech is
    // copied from the headword, because later checks read it from the pattern; HeadwordCheck must
    // therefore have settled it before.
    const int index = Alloc(DICSRC_PATTERNS, Head() + headword::kPatterns);
    dicsrc_set(m_area, kCurrentPattern, static_cast<uint16_t>(index));
    dicsrc_set(m_area, kCurrentTrans, 0);
    const std::size_t p = At(DICSRC_PATTERNS, index);
    dicsrc_set(m_area, p + pattern::kPos, static_cast<uint16_t>(HeadPos()));
    return p;
}

void Compiler::MergeStored()
{
    // Without a dictionary there is nothing to merge, and the entry is checked on its own.
    if (!m_dictionary)
        return;
    bool complete = true;
    dicsrc_merge_stored(m_dictionary, m_headword.c_str(), m_area, &complete);
    // An entry that holds only part of what is stored would drop the rest when it replaces it.
    if (!complete)
        m_checker.FailMessage(1);
}

bool Compiler::ParseEntry(DicSrcStats& stats)
{
    (void)stats;
    Token token = Next();
    // Running out of input where an entry would begin is the normal end of a run, so it is not
    // reported as an error.
    if (token.kind == kTokEnd)
        return false;
    if (token.kind != kTokHeadword)
        m_checker.FailText(kNoStar);
    token = Next();
    if (token.kind != kTokJapanese && token.kind != kTokWord)
        m_checker.FailText(kNeedHeadword);
    if (dicsrc_characters(token.text.c_str()) > kMaxHeadwordChars)
        m_checker.FailMessage(21);
    m_headword = token.text;
    m_posGiven = m_itGiven = m_posSet = m_patternsStarted = false;
    m_patternLines = m_transLines = m_entryTranslations = 0;
    if (!dicsrc_begin_headword(m_area, m_headword.c_str()) || dicsrc_reserve_headword(m_area) == 0)
        m_checker.FailMessage(1);
    // The slash must touch the headword. With a blank between them the list turns up later as a
    // stray token and fails the entry.
    if (m_pos < m_line.size() && m_line[m_pos] == '/') {
        token = Next();
        HeadwordItems();
    }
    // The order matters. Patterns copy the part of speech that HeadwordCheck settles, and stored
    // entries must be in the area before new patterns are appended, or IsDuplicate would have
    // nothing to compare with.
    HeadwordCheck();
    MergeStored();
    for (;;) {
        token = Next();
        if (token.kind == '+') {
            m_patternLine = m_lineNumber;
            m_patternText = m_line;
            PatternLine();
        } else if (token.kind == '=') {
            m_transLine = m_lineNumber;
            m_transText = m_line;
            TranslationLine();
        } else {
            break;
        }
    }
    // After the patterns and translations only the next headword or the end of the input may come.
    if (token.kind != kTokHeadword && token.kind != kTokEnd) {
        m_errorPosition = m_pos > 0 ? m_pos - 1 : 0;
        m_checker.FailMessage(0);
    }
    // This token belongs to the next entry, which would otherwise lose its opening star.
    PushBack(token);
    const std::size_t p = CurrentPattern();
    // Catches a last pattern without a translation; PatternLine does the same for the patterns
    // before it.
    if (p && dicsrc_get(m_area, p + pattern::kTranslations) == 0)
        m_checker.WarnFormat(m_patternLine, m_patternText.c_str(), "%s", kPatternWithoutTrans);
    if (!p)
        m_checker.FailText(kNoTranslation);
    return true;
}

void Compiler::HeadwordItems()
{
    const std::size_t h = Head();
    const std::size_t a = h + headword::kAttributes;
    for (const ListItem& item : m_items) {
        int code = 0;
        const int field = CodeOfItem(item, &code);
        m_errorPosition = item.position;
        // Read again for each item, since an earlier item may have set it. Codes work from left to
        // right: a feature code is accepted behind an N but refused in front of it.
        const int32_t pos = HeadPos();
        switch (field) {
        case JDF_POS: {
            bool allowed = false;
            for (const char* s : {"V", "A", "N", "D", "JSKAK", "JSTAI"})
                allowed = allowed || code == Id(s);
            if (!allowed)
                m_checker.FailMessage(5);
            // A second written part of speech is refused even when it equals the first. One
            // implied by an attribute may be confirmed by the same code, but not contradicted.
            if (m_posGiven)
                m_checker.FailMessage(16);
            if (m_posSet && pos != code)
                m_checker.FailMessage(4);
            dicsrc_set(m_area, h + headword::kPos, static_cast<uint16_t>(code));
            m_posGiven = m_posSet = true;
            break;
        }
        case JDF_IT:
            if (m_itGiven)
                m_checker.FailMessage(17);
            dicsrc_set(m_area, h + headword::kInflection, static_cast<uint16_t>(code));
            m_itGiven = true;
            break;
        case JDF_FEAT:
            // A feature code does not imply a part of speech, so one must already be set, and it
            // must be D, A or N.
            if (!m_posSet || (pos != Id("D") && pos != Id("A") && pos != Id("N")))
                m_checker.FailMessage(4);
            AddCode(a + attr::kFeatures, code);
            break;
        case JDF_PERSON:
        case JDF_GENDER:
        case JDF_NOUN_TYPE:
        case DICSRC_FIELD_ADVERB_PATTERN:
        case JDF_FNEG:
        case JDF_TENSE: {
            const bool noun = field == JDF_PERSON || field == JDF_GENDER || field == JDF_NOUN_TYPE;
            // An attribute settles the part of speech if nothing has yet: person, gender or noun
            // type makes the headword an N, and the other attributes here a D.
            const int32_t needed = Id(noun ? "N" : "D");
            if (!m_posSet) {
                dicsrc_set(m_area, h + headword::kPos, static_cast<uint16_t>(needed));
                m_posSet = true;
            } else if (pos != needed) {
                FailItem(kC3, item, false);
            }
            dicsrc_set(m_area, a + AttributeSlotOf(field), static_cast<uint16_t>(code));
            break;
        }
        default: FailItem(kC2, item, false);
        }
    }
}

// Completes and checks part of speech and conjugation type against the headword's ending. When one
// of them is missing it is derived from the endings that match, and that works only if they all
// agree. With neither, the headword becomes a noun without conjugation.
void Compiler::HeadwordCheck()
{
    const std::size_t h = Head();
    const int32_t pos = HeadPos();
    const int32_t it = dicsrc_get_i16(m_area, h + headword::kInflection);
    // Asks whether some ending matches the headword when limited by part of speech, by conjugation
    // type or by both.
    auto fits = [&](bool byPos, bool byIt) {
        JDEndingFilter filter;
        if (byPos)
            filter.SetClass(pos);
        if (byIt)
            filter.SetConjType(it);
        return filter.Next(m_headword);
    };
    m_errorPosition = std::string::npos;
    if (m_posSet && m_itGiven) {
        if (fits(true, true))
            return;
        // Each is tried alone first, so that the message names the one that does not fit. If both
        // fit singly but not together, message 5 reports the pair.
        if (m_posGiven) {
            if (!fits(true, false))
                m_checker.FailText(kEndingPos);
            if (!fits(false, true))
                m_checker.FailText(kEndingIt);
            m_checker.FailMessage(5);
        }
        if (!fits(false, true))
            m_checker.FailText(kEndingIt);
        // The type fits the ending, so the conflict lies with the part of speech, which here was
        // implied by a code and not written.
        m_checker.FailText(kImpliedPos);
    }
    if (m_posSet) {
        // Only verbs and adjectives have their ending examined. Any other part of speech gets the
        // code for no conjugation.
        if (pos != Id("V") && pos != Id("A")) {
            if (it == 0)
                dicsrc_set(m_area, h + headword::kInflection, static_cast<uint16_t>(JDNoConjugationCode()));
            return;
        }
        JDEndingFilter filter;
        filter.SetClass(pos);
        if (!filter.Next(m_headword))
            m_checker.FailText(kEndingPos);
        const int32_t first = filter.conjType;
        dicsrc_set(m_area, h + headword::kInflection, static_cast<uint16_t>(first));
        // A later match with another conjugation type makes the guess ambiguous. The entry then
        // fails, and the source has to state the type.
        while (filter.Next(m_headword)) {
            if (filter.conjType != first)
                m_checker.FailMessage(19);
            }
        return;
    }
    if (m_itGiven) {
        JDEndingFilter filter;
        filter.SetConjType(it);
        if (!filter.Next(m_headword))
            m_checker.FailText(kEndingIt);
        const int32_t first = filter.classCode;
        dicsrc_set(m_area, h + headword::kPos, static_cast<uint16_t>(first));
        // The mirror case: the type was given, and the matching endings must all lead to the same
        // part of speech.
        while (filter.Next(m_headword)) {
            if (filter.classCode != first)
                m_checker.FailMessage(18);
            }
        m_posSet = true;
        return;
    }
    dicsrc_set(m_area, h + headword::kPos, static_cast<uint16_t>(Id("N")));
    dicsrc_set(m_area, h + headword::kInflection, static_cast<uint16_t>(JDNoConjugationCode()));
    m_posSet = true;
}

// Reads one pattern: a $ followed by codes for the whole pattern, and numbered cases with optional
// codes and particle, where an optional case stands in brackets. The first token that is neither
// goes back to ParseEntry.
void Compiler::PatternLine()
{
    const std::size_t previous = CurrentPattern();
    if (previous && dicsrc_get(m_area, previous + pattern::kTranslations) == 0)
        m_checker.WarnFormat(m_patternLine, m_patternText.c_str(), "%s", kPatternWithoutTrans);
    m_patternLine = m_lineNumber;
    m_patternText = m_line;
    ++m_patternLines;
    const std::size_t p = NewPattern();
    for (;;) {
        Token token = Next();
        if (token.kind == '$') {
            token = Next();
            if (token.kind != kTokCodeList) {
                m_errorPosition = m_pos;
                m_checker.FailMessage(0);
            }
            PatternItems(p);
            continue;
        }
        bool optional = false;
        if (token.kind == '(') {
            optional = true;
            token = Next();
        }
        if (token.kind != kTokNumber) {
            if (optional)
                m_checker.FailText(kOptionalBad);
            PushBack(token);
            break;
        }
        if (HeadPos() == Id("D"))
            m_checker.FailText(kNoCaseForPos);
        const int n = token.number;
        const int index = dicsrc_pool_alloc(m_area, DICSRC_CASES);
        if (index == 0)
            m_checker.FailMessage(1);
        // The position names the element to insert behind, with -1 for the front. Case 1 gives -1
        // and case 2 gives 0, so cases written out of order can still end up sorted; PatternCheck
        // then tests the result.
        dicsrc_list_insert(m_area, DICSRC_CASES, p + pattern::kCases, n - 2, index);
        const std::size_t c = At(DICSRC_CASES, index);
        dicsrc_set(m_area, c + caseelem::kNumber, static_cast<uint16_t>(n));
        dicsrc_set8(m_area, c + caseelem::kOptional, optional ? 1 : 0);
        // As with headwords, only a slash touching the number starts the codes of this case.
        if (m_pos < m_line.size() && m_line[m_pos] == '/') {
            Next();
            CaseItems(c);
        }
        token = Next();
        if (token.kind == kTokJapanese) {
            const JDCodeInfo* info = jdcode_info_by_name(token.text, true);
            // Being a known Japanese name is not enough: the particle must belong to the case
            // field, or the entry fails with the word in the message.
            if (!info || !info->code || info->code->field != JDF_CASE) {
                m_errorPosition = m_pos;
                m_checker.FailFormat(kP1, token.text.c_str());
            }
            dicsrc_set(m_area, c + caseelem::kParticle, static_cast<uint16_t>(AddText(token.text)));
            token = Next();
        }
        if (optional) {
            if (token.kind != ')')
                m_checker.FailText(kOptionalParen);
        } else {
            // An unbracketed case has no closing sign, so the token read in search of a particle
            // goes back for the next round.
            PushBack(token);
        }
    }
    PatternCheck(p);
}

void Compiler::PatternItems(std::size_t p)
{
    const int32_t pos = dicsrc_get_i16(m_area, p + pattern::kPos);
    const std::size_t a = p + pattern::kAttributes;
    for (const ListItem& item : m_items) {
        int code = 0;
        const int field = CodeOfItem(item, &code);
        m_errorPosition = item.position;
        switch (field) {
        case JDF_FEAT:
            // In contrast to headword items, a code here does not set the part of speech. It must
            // suit the one that the pattern took from the headword.
            if (pos != Id("D") && pos != Id("A") && pos != Id("N"))
                FailItem(kC4, item, false);
            AddCode(a + attr::kFeatures, code);
            break;
        case JDF_RINFO:
            if (pos == Id("JSKAK") || pos == Id("JSTAI"))
                FailItem(kC3, item, false);
            AddCode(p + pattern::kRestrictions, code);
            break;
        case JDF_PERSON:
        case JDF_GENDER:
        case JDF_NOUN_TYPE:
        case DICSRC_FIELD_ADVERB_PATTERN:
        case JDF_FNEG:
        case JDF_TENSE: {
            const bool noun = field == JDF_PERSON || field == JDF_GENDER || field == JDF_NOUN_TYPE;
            if (pos != Id(noun ? "N" : "D"))
                FailItem(kC3, item, false);
            dicsrc_set(m_area, a + AttributeSlotOf(field), static_cast<uint16_t>(code));
            break;
        }
        default: FailItem(kC2, item, false);
        }
    }
}

void Compiler::CaseItems(std::size_t c)
{
    for (const ListItem& item : m_items) {
        int code = 0;
        const int field = CodeOfItem(item, &code);
        m_errorPosition = item.position;
        switch (field) {
        case JDF_FEAT:
            // A content list holds one kind of thing. Feature codes mark the case as kind 1, and a
            // case already of kind 2 is refused.
            if (dicsrc_get8(m_area, c + caseelem::kKind) == 2)
                m_checker.FailMessage(6);
            dicsrc_set8(m_area, c + caseelem::kKind, 1);
            AddCode(c + caseelem::kContent, code);
            break;
        case JDF_RINFO: AddCode(c + caseelem::kRestrictions, code); break;
        case JDF_POS: dicsrc_set(m_area, c + caseelem::kPos, static_cast<uint16_t>(code)); break;
        default: FailItem(kC2, item, false);
        }
    }
}

void Compiler::PatternCheck(std::size_t p)
{
    const int32_t pos = dicsrc_get_i16(m_area, p + pattern::kPos);
    std::vector<int> cases = ChainMembers(m_area, DICSRC_CASES, p + pattern::kCases);
    // Verbs and adjectives need a case 1. If the source leaves it out, it is added in front with
    // the default particle, so that a pattern listing only case 2 becomes 1, 2.
    if ((pos == Id("V") || pos == Id("A")) &&
        (cases.empty() || dicsrc_get(m_area, At(DICSRC_CASES, cases[0]) + caseelem::kNumber) != 1)) {
        const int index = dicsrc_pool_alloc(m_area, DICSRC_CASES);
        if (index == 0)
            m_checker.FailMessage(1);
        dicsrc_list_insert(m_area, DICSRC_CASES, p + pattern::kCases, -1, index);
        const std::size_t c = At(DICSRC_CASES, index);
        dicsrc_set(m_area, c + caseelem::kNumber, 1);
        dicsrc_set(m_area, c + caseelem::kParticle, static_cast<uint16_t>(AddText(kGa)));
        // The local list is updated along with the chain, because the numbering check below goes
        // through the list.
        cases.insert(cases.begin(), index);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Case numbers must run 1, 2, 3 without gap or repeat. With case 1 added, a pattern
        // listing only case 3 becomes 1, 3 and fails at its second place.
        if (dicsrc_get(m_area, At(DICSRC_CASES, cases[i]) + caseelem::kNumber) != i + 1) {
            m_errorPosition = std::string::npos;
            m_checker.WarnFormat(m_patternLine, m_patternText.c_str(), "%s", DicSrcChecker::MessageText(9));
        }
    }
}

// Appends a word, or with empty text a bare case number, to translation t. Between brackets the
// words form a group that shares one case number; outside, the number belongs to this record
// alone.
std::size_t Compiler::AddWord(std::size_t t, const std::string& text, int caseNumber)
{
    const int index = Alloc(DICSRC_WORDS, t + trans::kWords);
    const std::size_t w = At(DICSRC_WORDS, index);
    if (!text.empty())
        dicsrc_set(m_area, w + word::kText, static_cast<uint16_t>(AddText(text)));
    if (m_group) {
        if (m_groupWords.size() >= kMaxGroupWords)
            m_checker.FailMessage(1);
        m_groupWords.push_back(w);
        if (caseNumber > 0) {
            m_group = 2;
            m_groupNumber = caseNumber;
            // The number may come after words of its group, so it is written back to the earlier
            // members. In (with 2) the word gets case 2 only when the 2 is read; words that follow
            // pick it up from m_groupNumber.
            for (std::size_t member : m_groupWords)
                dicsrc_set(m_area, member + word::kCase, static_cast<uint16_t>(caseNumber));
        } else if (m_group == 2) {
            dicsrc_set(m_area, w + word::kCase, static_cast<uint16_t>(m_groupNumber));
        }
    } else if (caseNumber > 0) {
        dicsrc_set(m_area, w + word::kCase, static_cast<uint16_t>(caseNumber));
    }
    if (!text.empty() && m_firstWordRule) {
        const std::size_t p = CurrentPattern();
        const int32_t pos = dicsrc_get_i16(m_area, p + pattern::kPos);
        // "be" is tagged as a verb whatever the pattern is. In a verb pattern that settles the
        // rule, but otherwise the next text word still takes the pattern's part of speech: in "be
        // happy" for an adjective, "happy" does.
        if (text == "be") {
            dicsrc_set(m_area, w + word::kEPos, static_cast<uint16_t>(Id("E_V")));
            if (pos == Id("V"))
                m_firstWordRule = false;
        } else {
            const JDCodeRecord* epos = jdcode_by_value(jdcode_epos_of_pos(jdcode_canonical(pos)), JDF_EPOS);
            // Where the pattern's part of speech has no English counterpart, the word stays
            // untagged, but the rule is used up all the same.
            if (epos && jdcode_epos_of_pos(jdcode_canonical(pos)) != 0)
                dicsrc_set(m_area, w + word::kEPos, static_cast<uint16_t>(epos->id));
            m_firstWordRule = false;
        }
    }
    return w;
}

void Compiler::TranslationLine()
{
    std::size_t p = CurrentPattern();
    // A translation without a pattern line gets an empty pattern, and PatternCheck then adds case
    // 1 to it for verbs and adjectives.
    if (!p) {
        m_patternLine = m_lineNumber;
        m_patternText = m_line;
        p = NewPattern();
        PatternCheck(p);
    }
    m_transLine = m_lineNumber;
    m_transText = m_line;
    ++m_transLines;
    const int index = Alloc(DICSRC_TRANS, p + pattern::kTranslations);
    dicsrc_set(m_area, kCurrentTrans, static_cast<uint16_t>(index));
    const std::size_t t = At(DICSRC_TRANS, index);
    // Group and first-word state belong to one translation and are reset here, before the first
    // AddWord.
    m_group = 0;
    m_groupWords.clear();
    m_firstWordRule = true;
    for (;;) {
        Token token = Next();
        if (token.kind == '(') {
            // Groups do not nest, so a second opening bracket is an error at its own position.
            if (m_group) {
                m_errorPosition = m_pos - 1;
                m_checker.FailMessage(0);
            }
            m_group = 1;
            m_groupWords.clear();
            continue;
        }
        if (token.kind == ')') {
            if (!m_group) {
                m_errorPosition = m_pos - 1;
                m_checker.FailMessage(0);
            }
            m_group = 0;
            continue;
        }
        std::size_t w = 0;
        if (token.kind == kTokJapanese || token.kind == kTokWord) {
            std::string text = token.text;
            if (text.size() > kMaxWordBytes) {
                // Only a warning, so reading goes on with the shortened word.
                m_checker.LogMessage(22, false);
                std::vector<char> cut(text.begin(), text.end());
                cut.push_back('\0');
                dicsrc_cut(cut.data(), kMaxWordBytes);
                text = cut.data();
            }
            // An empty quoted word is stored as a blank, since AddWord would take empty text for a
            // bare case number.
            w = AddWord(t, text.empty() ? " " : text, 0);
        } else if (token.kind == kTokNumber) {
            w = AddWord(t, "", token.number);
        } else {
            // Whatever is neither word, number nor bracket ends the translation. That may be the
            // sign opening the next line, so it is put back.
            PushBack(token);
            break;
        }
        if (m_pos < m_line.size() && m_line[m_pos] == '/') {
            Next();
            WordItems(w);
        }
    }
    ++m_entryTranslations;
    TranslationCheck(p, t);
}

// Applies the codes behind a word. Grammatical forms go into a separate record of numbered slots,
// whose meaning depends on the word's English part of speech: slot 3 holds the count code of a
// noun but the usage code of an adjective.
void Compiler::WordItems(std::size_t w)
{
    auto epos = [&]() -> int32_t { return dicsrc_get(m_area, w + word::kEPos); };
    auto setEpos = [&](int32_t code) { dicsrc_set(m_area, w + word::kEPos, static_cast<uint16_t>(code)); };
    const bool hasText = dicsrc_get(m_area, w + word::kText) != 0;
    auto forms = [&]() -> std::size_t {
        int index = dicsrc_get_i16(m_area, w + word::kForms);
        // The form record is taken from the pool only when a code first needs it; words without
        // forms carry index 0.
        if (index == 0) {
            index = dicsrc_pool_alloc(m_area, DICSRC_FORMS);
            if (index == 0)
                m_checker.FailMessage(1);
            dicsrc_set(m_area, w + word::kForms, static_cast<uint16_t>(index));
        }
        return At(DICSRC_FORMS, index);
    };
    auto slotAt = [](std::size_t f, int n) { return f + 2 * static_cast<std::size_t>(n); };
    auto isOne = [&](std::initializer_list<const char*> symbols) {
        for (const char* s : symbols)
            if (epos() == Id(s))
                return true;
        return false;
    };
    for (const ListItem& item : m_items) {
        m_errorPosition = item.position;
        if (item.keyed) {
            if (item.key == "IT") {
                if (!hasText)
                    FailItem(kK2, item, true);
                if (epos() == 0)
                    setEpos(Id("E_N"));
                const std::size_t f = forms();
                // Only the first value of a group is tested, because later values of the same IT=
                // find slot 0 filled by the first. A second IT= on the word is caught here.
                if (item.index == 0 && dicsrc_get(m_area, slotAt(f, 0)) != 0)
                    FailItem(kK3, item, true);
                int count = 0;
                if (isOne({"E_N"})) {
                    count = 1;
                    // A noun given its own form is marked with the count code C as well; a count
                    // code further on in the list replaces it.
                    dicsrc_set(m_area, slotAt(f, 3), static_cast<uint16_t>(Id("C")));
                } else if (isOne({"E_V"})) {
                    count = 4;
                } else if (isOne({"E_A", "E_DM", "E_QA", "E_D", "E_QD"})) {
                    count = 2;
                }
                // Values fill the slots in order: nouns have one, verbs four, adjectives and
                // adverbs two. A third value for an adjective finds no free slot and gives message
                // 8, as does a part of speech that has none.
                int free = -1;
                for (int n = 0; n < count && free < 0; ++n)
                    if (dicsrc_get(m_area, slotAt(f, n)) == 0)
                        free = n;
                if (free < 0)
                    m_checker.FailMessage(8);
                dicsrc_set(m_area, slotAt(f, free), static_cast<uint16_t>(AddText(item.value)));
                // The last value must fill the last slot. IT= with one value on a verb leaves
                // three of four open and gives message 7.
                if (item.last && free + 1 < count)
                    m_checker.FailMessage(7);
            } else if (item.key == "DE" || item.key == "NI") {
                if (!hasText)
                    FailItem(kC2, item, true);
                // Like the IT key, these make an untagged word a noun. Unlike it, they refuse a
                // word that is tagged as anything else.
                if (epos() == 0)
                    setEpos(Id("E_N"));
                else if (epos() != Id("E_N"))
                    FailItem(kC3, item, true);
                const std::size_t f = forms();
                const int n = item.key == "DE" ? 1 : 2;
                if (dicsrc_get(m_area, slotAt(f, n)) != 0)
                    FailItem(kK3, item, true);
                dicsrc_set(m_area, slotAt(f, n), static_cast<uint16_t>(AddText(item.value)));
            } else {
                FailItem(dicsrc_field_of_name(item.key.c_str()) ? kK2 : kK1, item, true);
            }
            continue;
        }
        int code = 0;
        int field = dicsrc_code_of_name(item.value.c_str(), &code);
        if (field == 0) {
            // An unknown name gets a second try with the prefix E_, so an English part of speech
            // can be written without it. Anything that this turns up outside that field is
            // refused.
            field = dicsrc_code_of_name(("E_" + item.value).c_str(), &code);
            if (field != JDF_EPOS)
                FailItem(kC1, item, false);
        }
        switch (field) {
        case JDF_POS: {
            // A Japanese part of speech on a word is turned into its English counterpart; without
            // one the word keeps the tag it has.
            const JDCodeRecord* english = jdcode_by_value(jdcode_epos_of_pos(jdcode_canonical(code)), JDF_EPOS);
            if (english && jdcode_epos_of_pos(jdcode_canonical(code)) != 0)
                setEpos(english->id);
            break;
        }
        case JDF_EPOS: setEpos(code); break;
        case JDF_GINFO: AddCode(w + word::kGeneration, code); break;
        case JDF_AN: dicsrc_set(m_area, w + word::kAn, static_cast<uint16_t>(code)); break;
        case JDF_COUNT:
        case JDF_NUMBER:
        case JDF_INDEFINITE:
        case JDF_DEFINITE:
        case JDF_USAGE:
        case DICSRC_FIELD_PREP_POST:
        case DICSRC_FIELD_ADVERB_POSITION: {
            if (!hasText)
                FailItem(kC2, item, false);
            const bool noun = field == JDF_COUNT || field == JDF_NUMBER || field == JDF_INDEFINITE || field == JDF_DEFINITE;
            const bool adjective = field == JDF_USAGE || field == DICSRC_FIELD_PREP_POST;
            // An untagged word takes the part of speech that the code calls for. The test below
            // then matters for words tagged before.
            if (epos() == 0)
                setEpos(Id(noun ? "E_N" : adjective ? "E_A" : "E_D"));
            const bool fits = noun        ? isOne({"E_N"})
                              : adjective ? isOne({"E_A", "E_DM", "E_QA"})
                                          : isOne({"E_D", "E_QD"});
            if (!fits)
                FailItem(kC3, item, false);
            // The slots start behind those used by the written forms: adjectives and adverbs keep
            // 0 and 1 for IT, and nouns keep 0 to 2 for IT, DE and NI.
            const int n = field == JDF_COUNT       ? 3
                          : field == JDF_NUMBER     ? 4
                          : field == JDF_INDEFINITE ? 5
                          : field == JDF_DEFINITE   ? 6
                          : field == JDF_USAGE      ? 3
                                                    : 2;
            dicsrc_set(m_area, slotAt(forms(), n), static_cast<uint16_t>(code));
            break;
        }
        default: FailItem(kC2, item, false);
        }
    }
}

// Checks a finished translation against its pattern. Verbs and adjectives are also completed, with
// a missing "be" and a missing case 1, before each case is required exactly once. For a verb with
// two cases, "like 2" becomes 1, like, 2 and passes.
void Compiler::TranslationCheck(std::size_t p, std::size_t t)
{
    const int32_t pos = dicsrc_get_i16(m_area, p + pattern::kPos);
    // The first field of the case list is used as the number of cases, n, and PatternCheck has
    // already made sure that they are numbered 1 to n.
    const int n = dicsrc_get(m_area, p + pattern::kCases);
    std::vector<int> words = ChainMembers(m_area, DICSRC_WORDS, t + trans::kWords);
    auto fail = [&](const char* format, auto value) {
        m_errorPosition = std::string::npos;
        m_checker.WarnFormat(m_transLine, m_transText.c_str(), format, value);
    };
    bool anyText = false;
    int highest = 0;
    for (int index : words) {
        const std::size_t w = At(DICSRC_WORDS, index);
        anyText = anyText || dicsrc_get(m_area, w + word::kText) != 0;
        highest = std::max<int>(highest, dicsrc_get_i16(m_area, w + word::kCase));
    }
    if (!anyText)
        fail("%s", kNoWord);
    if (highest > n)
        fail("%s", kCaseNotInPattern);
    if (pos != Id("V") && pos != Id("A"))
        return;
    auto eposOf = [&](int index) -> int32_t { return dicsrc_get(m_area, At(DICSRC_WORDS, index) + word::kEPos); };
    auto hasEpos = [&](std::initializer_list<const char*> symbols) {
        for (int index : words)
            for (const char* s : symbols)
                if (eposOf(index) == Id(s))
                    return true;
        return false;
    };
    // An adjective translated by an adjective alone lacks a verb, so "be" is inserted in front of
    // the first word with text: "happy" becomes "be happy".
    if (pos == Id("A") && hasEpos({"E_A", "E_DM", "E_QA"}) && !hasEpos({"E_V"})) {
        int before = -1;
        for (std::size_t i = 0; i < words.size() && before < 0; ++i)
            if (dicsrc_get(m_area, At(DICSRC_WORDS, words[i]) + word::kText) != 0)
                before = static_cast<int>(i);
        const int index = dicsrc_pool_alloc(m_area, DICSRC_WORDS);
        if (index == 0)
            m_checker.FailMessage(1);
        dicsrc_list_insert(m_area, DICSRC_WORDS, t + trans::kWords, before - 1, index);
        const std::size_t w = At(DICSRC_WORDS, index);
        dicsrc_set(m_area, w + word::kText, static_cast<uint16_t>(AddText("be")));
        dicsrc_set(m_area, w + word::kEPos, static_cast<uint16_t>(Id("E_V")));
        // The chain has changed, so the list is read again before the steps that go through it.
        words = ChainMembers(m_area, DICSRC_WORDS, t + trans::kWords);
    }
    auto isCaseWord = [&](int index, int number) {
        const std::size_t w = At(DICSRC_WORDS, index);
        return dicsrc_get(m_area, w + word::kText) == 0 && dicsrc_get_i16(m_area, w + word::kCase) == number;
    };
    bool hasOne = false;
    for (int index : words)
        hasOne = hasOne || isCaseWord(index, 1);
    // Case 1 may be left out in the source and is then put in front, ahead of an inserted "be"
    // too. This has to happen before the count below, which would report it missing.
    if (!hasOne) {
        const int index = dicsrc_pool_alloc(m_area, DICSRC_WORDS);
        if (index == 0)
            m_checker.FailMessage(1);
        dicsrc_list_insert(m_area, DICSRC_WORDS, t + trans::kWords, -1, index);
        dicsrc_set(m_area, At(DICSRC_WORDS, index) + word::kCase, 1);
        words = ChainMembers(m_area, DICSRC_WORDS, t + trans::kWords);
    }
    // Indexed by the case number itself, so element 0 stays unused.
    std::vector<int> used(static_cast<std::size_t>(n) + 1, 0);
    for (int index : words) {
        const std::size_t w = At(DICSRC_WORDS, index);
        const int number = dicsrc_get_i16(m_area, w + word::kCase);
        // Only bare case numbers count here, not the numbers that words carry from their group.
        // The report comes at the second use.
        if (dicsrc_get(m_area, w + word::kText) == 0 && number >= 1 && number <= n && ++used[number] == 2)
            fail(kCaseTwice, number);
    }
    if (!hasEpos({"E_V"}))
        fail("%s", kNeedVerb);
    for (int k = 1; k <= n; ++k)
        if (used[k] == 0)
            fail(kCaseMissing, k);
}

// The entry's new translation, written as a line, against the other lines of the headword.
bool Compiler::IsDuplicate()
{
    // Only an entry with one translation line and at most one pattern line is compared. For a
    // larger one the answer is no, without a search.
    if (m_patternLines > 1 || m_transLines != 1)
        return false;
    const int saved = dicsrc_output_mode();
    // The lines are compared as text, so all of them must be written in the same output mode. The
    // mode is shared state, and the caller's is put back below.
    dicsrc_set_output_mode(0);
    std::string head, pat, trans;
    std::vector<std::string> lines;
    const std::vector<int> patterns = ChainMembers(m_area, DICSRC_PATTERNS, Head() + headword::kPatterns);
    dicsrc_headword_part(m_area, 0, head);
    std::string mine;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        dicsrc_pattern_part(m_area, 0, static_cast<int>(p), pat);
        const std::size_t count =
            ChainMembers(m_area, DICSRC_TRANS, At(DICSRC_PATTERNS, patterns[p]) + pattern::kTranslations).size();
        for (std::size_t t = 0; t < count; ++t) {
            dicsrc_translation_part(m_area, 0, static_cast<int>(p), static_cast<int>(t), trans);
            const std::string line = head + " " + pat + " " + trans;
            // The last translation of the current pattern is the one just read. The others, stored
            // ones included, are what it is compared with.
            if (At(DICSRC_PATTERNS, patterns[p]) == CurrentPattern() && t + 1 == count)
                mine = line;
            else
                lines.push_back(line);
        }
    }
    dicsrc_set_output_mode(saved);
    for (const std::string& line : lines)
        if (line == mine)
            return true;
    return false;
}

// Moves to the next headword or the end after a failure. The token found is pushed back, so the
// next ParseEntry starts with it.
void Compiler::SkipEntry()
{
    // A headword start read just before the error belongs to the next entry.
    if (!m_pushed && m_last.kind == kTokHeadword)
        PushBack(m_last);
    m_noCodeLists = true;
    for (;;) {
        const Token token = Next();
        if (token.kind == kTokHeadword || token.kind == kTokEnd) {
            // After a duplicate the next headword was already waiting here. It is taken out and
            // put back, so no entry is lost.
            PushBack(token);
            break;
        }
    }
    // Must be switched off again before the next entry, whose code lists would otherwise be
    // skipped unread.
    m_noCodeLists = false;
}

// Reads entry after entry until the input ends. Failed entries are reported too, with failed set,
// so the callback can count progress without storing them. Returns 0, or -3001 when the callback
// answers with something other than 0.
int Compiler::RunSource(const DicSrcReport& report, DicSrcStats& stats)
{
    stats.totalLines = dicsrc_count_lines(m_file);
    auto fill = [&] {
        stats.line = m_lineNumber;
        stats.errors = m_checker.Errors();
        stats.warnings = m_checker.Warnings();
    };
    for (;;) {
        bool failed = false;
        try {
            if (!ParseEntry(stats))
                break;
            if (IsDuplicate()) {
                m_errorPosition = std::string::npos;
                // Throws like any other failed check, so a duplicate ends in the handler below and
                // is counted as an error, not as an entry.
                m_checker.WarnFormat(m_transLine, m_transText.c_str(), "%s", kDuplicate);
            }
        } catch (const DicSrcChecker::ErrorExit&) {
            failed = true;
            try {
                SkipEntry();
            } catch (const DicSrcChecker::ErrorExit&) {
                // Reading without code lists never fails; stop rather than loop.
                fill();
                return 0;
            }
        }
        if (!failed) {
            ++stats.entries;
            stats.translations += m_entryTranslations;
        }
        fill();
        if (report && report(m_area, stats, failed, m_checker) != 0)
            return -3001;
    }
    fill();
    return 0;
}

// Reads a single entry and keeps it in the area. Returns 1 for a new entry, 2 for a duplicate, 0
// when there was nothing to read and -1 when a check failed.
int Compiler::RunLine()
{
    m_readSize = 2 * kReadSize;
    DicSrcStats stats;
    try {
        if (!ParseEntry(stats))
            return 0;
        return IsDuplicate() ? 2 : 1;
    } catch (const DicSrcChecker::ErrorExit&) {
        return -1;
    }
}

// Reads lines of headword and translation split by a comma or tab. Each line is one entry, a noun
// without conjugation with one pattern and one translation. The translation is stored whole as a
// single word, so brackets, numbers and slashes in it have no special meaning.
int Compiler::RunWordList(bool comma, const DicSrcReport& report, DicSrcStats& stats)
{
    stats.totalLines = dicsrc_count_lines(m_file);
    auto fill = [&] {
        stats.line = m_lineNumber;
        stats.errors = m_checker.Errors();
        stats.warnings = m_checker.Warnings();
    };
    char buffer[kReadSize];
    while (dicsrc_read_line(buffer, sizeof buffer, m_file)) {
        ++m_lineNumber;
        m_line = buffer;
        if (!m_line.empty() && m_line.back() == '\n')
            m_line.pop_back();
        if (dicsrc_line_cut(buffer, sizeof buffer)) {
            // Here an overlong line is a warning: its rest is skipped, and it reaches neither the
            // callback nor the entry count.
            m_checker.LogMessage(14, false);
            for (int c = std::fgetc(m_file); c != EOF && c != '\n' && c != '\r'; c = std::fgetc(m_file)) {
            }
            continue;
        }
        // Full-width blanks become blanks, half-width katakana wide, the line trimmed.
        std::string text;
        for (std::size_t i = 0; i < m_line.size(); ++i) {
            if (IsLead(m_line, i)) {
                if (static_cast<unsigned char>(m_line[i]) == 0x81 && static_cast<unsigned char>(m_line[i + 1]) == 0x40)
                    text += ' ';
                else
                    text += m_line.substr(i, 2);
                ++i;
            } else {
                text += m_line[i];
            }
        }
        std::vector<char> wide(2 * text.size() + 2);
        dicsrc_widen_katakana(wide.data(), wide.size(), text.c_str());
        text = wide.data();
        const std::size_t first = text.find_first_not_of(" \t\r");
        // Blank lines are passed over without a report.
        if (first == std::string::npos)
            continue;
        text = text.substr(first, text.find_last_not_of(" \t\r") - first + 1);

        bool failed = false;
        try {
            std::vector<char> head(kReadSize), trans(kReadSize);
            DicSrcField fields[] = {{head.data(), head.size()}, {trans.data(), trans.size()}};
            // The line feed was removed above and is put back for the splitter. Fewer than two
            // fields means that no separator was found.
            if (dicsrc_split_fields((text + "\n").c_str(), comma ? ',' : '\t', fields, 2) < 2)
                m_checker.FailText(kNoSeparator);
            auto trim = [](const char* s) {
                std::string t = s;
                const std::size_t a = t.find_first_not_of(" \t");
                if (a == std::string::npos)
                    return std::string();
                return t.substr(a, t.find_last_not_of(" \t") - a + 1);
            };
            m_headword = trim(head.data());
            std::string translation = trim(trans.data());
            if (m_headword.empty())
                m_checker.FailText(kNoHeadword);
            if (translation.empty())
                m_checker.FailText(kNoTransText);
            // The byte limit is tested besides the character limit, though 50 two-byte characters
            // stay within 100 bytes; each has its own message.
            if (m_headword.size() > kMaxHeadwordBytes)
                m_checker.FailMessage(20);
            if (dicsrc_characters(m_headword.c_str()) > kMaxHeadwordChars)
                m_checker.FailMessage(21);
            if (translation.size() > kMaxWordBytes) {
                m_checker.LogMessage(22, false);
                std::vector<char> cut(translation.begin(), translation.end());
                cut.push_back('\0');
                dicsrc_cut(cut.data(), kMaxWordBytes);
                translation = cut.data();
            }
            if (!dicsrc_begin_headword(m_area, m_headword.c_str()) || dicsrc_reserve_headword(m_area) == 0)
                m_checker.FailMessage(1);
            dicsrc_set(m_area, Head() + headword::kPos, static_cast<uint16_t>(Id("N")));
            dicsrc_set(m_area, Head() + headword::kInflection, static_cast<uint16_t>(JDNoConjugationCode()));
            MergeStored();
            // IsDuplicate compares only entries with one translation line, so the counts that the
            // grammar would have kept are set by hand.
            m_patternLines = 1;
            m_transLines = 1;
            m_transLine = m_patternLine = m_lineNumber;
            m_transText = m_patternText = m_line;
            const std::size_t p = NewPattern();
            const int index = Alloc(DICSRC_TRANS, p + pattern::kTranslations);
            dicsrc_set(m_area, kCurrentTrans, static_cast<uint16_t>(index));
            // AddWord depends on this state, which TranslationLine normally resets: no open group,
            // and the word takes the English part of speech of a noun.
            m_group = 0;
            m_firstWordRule = true;
            AddWord(At(DICSRC_TRANS, index), translation, 0);
            if (IsDuplicate())
                m_checker.FailText(kDuplicate);
        } catch (const DicSrcChecker::ErrorExit&) {
            failed = true;
        }
        if (!failed) {
            ++stats.entries;
            ++stats.translations;
        }
        fill();
        if (report && report(m_area, stats, failed, m_checker) != 0)
            return -3001;
    }
    fill();
    return 0;
}

}  // namespace

int dicsrc_compile_source(const std::string& sourceName, std::FILE* file, std::ostream* log, JDBase* dictionary,
                          DicSrcArea* area, const DicSrcReport& report, DicSrcStats* stats)
{
    // Checked before the header is written, so a call without a file or an area leaves no trace in
    // the log and does not touch stats.
    if (!file || !area)
        return -1001;
    dicsrc_log_header(log, sourceName);
    DicSrcStats local;
    // The last argument turns on the pointer line, which shows where in the source line a check
    // failed. Word lists are read without it.
    Compiler compiler(sourceName, file, log, dictionary, area, true);
    const int result = compiler.RunSource(report, local);
    if (stats)
        *stats = local;
    return result;
}

int dicsrc_compile_word_list(const std::string& sourceName, std::FILE* file, bool comma, std::ostream* log,
                             JDBase* dictionary, DicSrcArea* area, const DicSrcReport& report, DicSrcStats* stats)
{
    if (!file || !area)
        return -1001;
    dicsrc_log_header(log, sourceName);
    DicSrcStats local;
    Compiler compiler(sourceName, file, log, dictionary, area, false);
    const int result = compiler.RunWordList(comma, report, local);
    if (stats)
        *stats = local;
    return result;
}

int dicsrc_compile_line(const std::string& line, JDBase* dictionary, DicSrcArea* area)
{
    if (!area)
        return -1;
    // The stream reads straight from this copy, so the copy has to live until the file is closed.
    std::string text = line;
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    // Opening can fail for an empty text, which then counts as nothing to read, like a line of
    // blanks.
    if (!file)
        return text.find_first_not_of(" \t\r\n") == std::string::npos ? 0 : -1;
    Compiler compiler("", file, nullptr, dictionary, area, false);
    const int result = compiler.RunLine();
    std::fclose(file);
    return result;
}

DicSrcReport dicsrc_store_report(JDFile* target, DicSrcProgress progress)
{
    // Holds the target by pointer and the progress function by copy, so the target must outlive
    // the returned callback. With a null target the entries are only checked.
    return [target, progress](DicSrcArea* area, const DicSrcStats& stats, bool failed, DicSrcChecker& checker) {
        if (!failed && target) {
            const char* headword = dicsrc_text(area, dicsrc_get(area, kHeadwordText));
            // The run took its totals before this call, so an error logged here shows in the stats
            // only when they are next filled, not in the progress call just below.
            if (headword && !dicsrc_store_entries(target, headword, area))
                checker.LogMessage(1, true);
        }
        return progress ? progress(stats) : 0;
    };
}

// Passes each word entry of one dictionary through the source compiler and into another. A record
// is written out as source text, read back with all checks, merged with what the target holds and
// stored there. Returns 0, -1000 when an area could not be created, or -3001 when progress stopped
// the run.
int dicsrc_recheck_merge(const std::string& sourceName, JDFile& source, JDFile& target, std::ostream* log,
                         const DicSrcProgress& progress, DicSrcStats* stats)
{
    struct Free {
        void operator()(DicSrcArea* a) const { dicsrc_free(a); }
    };
    std::unique_ptr<DicSrcArea, Free> read(dicsrc_new());
    std::unique_ptr<DicSrcArea, Free> built(dicsrc_new());
    if (!read || !built)
        return -1000;
    // Both modes are shared state. They are saved here and restored after the loop, which is left
    // by break and not by return so that this happens.
    const int savedReplace = dicsrc_set_replace_mode(1);
    const int savedMode = dicsrc_output_mode();
    dicsrc_log_header(log, sourceName);
    DicSrcStats total;
    total.totalLines = source.EntryCount();
    int errors = 0;
    int warnings = 0;
    int result = 0;
    JDFileScan scan;
    scan.Start(source);
    JDRecord record;
    while (scan.Next(record)) {
        if (!record.IsWordEntry())
            continue;
        ++total.entries;
        // The record is written as source lines and checked and stored as if it had been read.
        dicsrc_set_output_mode(0);
        dicsrc_load_record(&record, read.get());
        std::vector<char> text(1 << 16);
        dicsrc_write_area_buffer(read.get(), text.data(), text.size());
        // The length comes from the text and not from the buffer, so the unused zeros behind it
        // are not read as input.
        std::FILE* memory = fmemopen(text.data(), std::strlen(text.data()), "r");
        if (!memory)
            continue;
        DicSrcStats one;
        // The target also serves as the dictionary, so that storing an entry keeps what the target
        // already had for the headword. RunSource is called directly because the log header was
        // written once above.
        Compiler compiler(sourceName, memory, log, &target, built.get(), true);
        compiler.RunSource(dicsrc_store_report(&target, nullptr), one);
        std::fclose(memory);
        total.translations += one.translations;
        errors += one.errors;
        warnings += one.warnings;
        // Progress is counted in records, since line numbers start over with each one.
        total.line = total.entries;
        total.errors = errors;
        total.warnings = warnings;
        if (progress && progress(total) != 0) {
            result = -3001;
            break;
        }
    }
    dicsrc_set_output_mode(savedMode);
    dicsrc_set_replace_mode(savedReplace);
    DicSrcStats out = total;
    out.line = total.entries;
    out.totalLines = source.EntryCount();
    if (stats)
        *stats = out;
    return result;
}
