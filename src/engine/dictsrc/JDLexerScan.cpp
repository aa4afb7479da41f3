/*
 * Reads dictionary source with a state machine that drives the builders of an entry. Lex repeats
 * LexState until a step gives an answer or the callback asks to stop. An entry runs from Between
 * through Headword, a class reader, EntryLine, an optional case frame and Trans to AfterTrans,
 * which loops back for further translations and patterns. expect holds a letter for the awaited
 * item and its negative once that is read. A syntax error drops the entry through SC_SKIP. End of
 * text in Trans, TransAttr or AfterTrans finishes the entry; in the states before these it answers
 * kLexEnd.
 */
#include "dictsrc/JDLexerState.h"

#include "dict/JDCodeTable.h"
#include "dict/JDToken.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dictsrc/JDLexerMessages.h"
#include "dictsrc/JDSourceScan.h"
#include "regex/JRegexp.h"
#include "regex/jreg.h"
#include "text/SJISText.h"

// The scanner of dictionary source text: one function per scanner state reads the next token at
// the current position and performs its action. A function answers -1 to go on scanning, or the
// answer of yylex.

using namespace JDSourceScan;
using namespace JDLexerText;

namespace {

constexpr int kGoOn = -1;

const JDCodeRecord* Lookup(const std::string& symbol)
{
    const JDNameEntry* entry = jdcode_lookup(symbol, true);
    return entry ? entry->code : nullptr;
}

bool IsCaseDigit(char c)
{
    return c >= '1' && c <= '9';
}

bool InList(int32_t code, std::initializer_list<int32_t> codes)
{
    // Zero codes are passed over, so a part without a class does not match a listed symbol that
    // Code does not know.
    for (int32_t c : codes) {
        if (c != 0 && c == code)
            return true;
    }
    return false;
}

}  // namespace

// Moves by bytes, counts lines and loads the next line as soon as the break at the end of text is
// passed. That replaces text, so callers copy a token before they advance over it.
void JDLexer::State::Advance(size_t n)
{
    for (size_t i = 0; i < n && pos < text.size(); ++i) {
        if (text[pos++] != '\n')
            continue;
        ++line;
        if (pos == text.size()) {
            // Before Refill, which resets pos and lineOverlong, the values this test needs.
            CheckCut();
            Refill();
        }
    }
}

bool JDLexer::State::Refill()
{
    // text holds one line at a time. When the feeder has no further line, or there is no feeder,
    // it stays empty with pos at 0.
    text.clear();
    pos = 0;
    lineOverlong = false;
    cutReported = false;
    if (!feeder)
        return false;
    std::string sjis;
    std::wstring wide;
    if (!feeder->Next(sjis, wide, unmapped))
        return false;
    if (callback)
        callback->AppendLine(sjis, wide);
    text = std::move(sjis);
    text += '\n';
    lineOverlong = feeder->Overlong();
    return true;
}

// A line that does not fit the scanner buffer would compile cut: the entry that reads past the
// buffer's end fails instead. Text outside entries is passed over as before.
void JDLexer::State::CheckCut()
{
    if (!lineOverlong || cutReported || pos < JDLineFeeder::kLineBuffer - 1)
        return;
    if (state == SC_BETWEEN || state == SC_SKIP)
        return;
    cutReported = true;
    // Report also sets failed, so FinishEntry rejects the entry even where the caller of Advance
    // sets another state afterwards.
    Report(-1004, kLineTooLong, "", false);
    state = SC_SKIP;
}

void JDLexer::State::SkipComment()
{
    Advance(RestOfLine(text, pos));
}

// Length of the character at the current position (1 at the end of a broken pair).
static size_t CharLength(const std::string& text, size_t pos)
{
    return IsDoubleByte(text, pos) ? 2 : 1;
}

// The token a syntax error names: a whole symbol, else one character.
size_t JDLexer::State::TokenLength() const
{
    const size_t symbol = Symbol(text, pos);
    return symbol > 0 ? symbol : CharLength(text, pos);
}

void JDLexer::State::SyntaxError(size_t length)
{
    if (Peek() == '\n') {
        Report(-1004, kSyntaxLineEnd, "", false);
    } else {
        const std::string token = text.substr(pos, length);
        Report(-1004, kSyntaxError + token, token, false);
        // A "*" that starts a line is the next entry: the skipping stops there.
        if (!(Peek() == '*' && AtLineStart()))
            Advance(length);
    }
    // No answer is given here; the next step runs Skip, which drops the entry and answers
    // kLexFailed.
    state = SC_SKIP;
}

int JDLexer::State::Lex()
{
    for (;;) {
        if (stop)
            return kLexStop;
        const int answer = LexState();
        // Tested on both sides of the step, so a stop asked for by the callback during the step
        // takes precedence over its answer.
        if (stop)
            return kLexStop;
        if (answer != kGoOn)
            return answer;
    }
}

int JDLexer::State::LexState()
{
    CheckCut();
    if (stop)
        return kLexStop;
    if (state == SC_SKIP)
        return Skip();
    // Comes after SC_SKIP and before the other states: in skipped text '#' is plain text,
    // elsewhere it hides what follows on its line, a '*' included.
    if (Peek() == '#') {
        SkipComment();
        return kGoOn;
    }
    if (state == SC_BETWEEN)
        return Between();
    // A blank ends the attributes of a case element or of a translated word, so "give(V)" has a
    // class in brackets but "give (at 1)" opens a group. In SC_FORMSNEXT blanks are left to Forms,
    // where a single one may join two words.
    if (!AtEnd() && IsBlank(Peek()) && state != SC_FORMSNEXT) {
        if (state == SC_CASEELEM)
            state = SC_CASEFRAME;
        else if (state == SC_TRANSATTR)
            state = SC_TRANS;
        Advance(1);
        return kGoOn;
    }
    if (IsWideSpace(text, pos) && state != SC_HEADWORD && state != SC_TRANS && state != SC_FORMS) {
        Advance(2);
        return kGoOn;
    }
    switch (state) {
    case SC_HEADWORD: return Headword();
    case SC_POSGROUP: return PosGroup();
    case SC_DPOS: return DetailList(JDF_DPOS, kNotDetailedClass);
    case SC_KTYPE: return DetailList(JDF_KTYPE_FLAG, kNotConjFlag);
    case SC_POSSLASH: return PosSlash();
    case SC_AFTERHEAD: return AfterHead();
    case SC_CONTEXT: return Context();
    case SC_ENTRYLINE: return EntryLine();
    case SC_CASEFRAME: return CaseFrame();
    case SC_CASEELEM: return CaseElem();
    case SC_AFTERFRAME: return AfterFrame();
    case SC_TRANS: return Trans();
    case SC_TRANSATTR: return TransAttr();
    case SC_EPOS: return EPos();
    case SC_FORMS:
    case SC_FORMSNEXT: return Forms();
    case SC_AFTERTRANS: return AfterTrans();
    default: return Skip();
    }
}

int JDLexer::State::Between()
{
    if (AtEnd())
        return kLexEnd;
    // Here a '*' opens an entry wherever it stands in the line, whereas Skip stops just at one
    // that starts a line.
    if (Peek() == '*') {
        Advance(1);
        StartEntry();
        state = SC_HEADWORD;
        return kGoOn;
    }
    // Text outside entries is passed over.
    Advance(CharLength(text, pos));
    return kGoOn;
}

int JDLexer::State::Skip()
{
    while (!AtEnd()) {
        if (Peek() == '*' && AtLineStart())
            break;
        Advance(1);
    }
    // The stopping '*' stays unread for Between. At the end of the text the answer is kLexFailed
    // too, and the next call gives kLexEnd.
    state = SC_BETWEEN;
    parts.clear();
    return kLexFailed;
}

int JDLexer::State::Headword()
{
    if (AtEnd())
        return kLexEnd;
    JDLexerPart& part = parts.back();
    const char c = Peek();
    if (c == '\n') {
        // An extra-headword line of a headword that has its word class may end here.
        if (part.classCode != 0 && expect == -'|') {
            Advance(1);
            state = SC_ENTRYLINE;
            return kGoOn;
        }
        SyntaxError(1);
        return kGoOn;
    }
    std::string kept;
    const size_t textLength = HeadwordText(text, pos, kept);
    const size_t nameLength = Name(text, pos);
    // Both readers try the same place; when a plain name reaches further than the headword text,
    // the whole name is the error.
    if (nameLength > textLength) {
        SyntaxError(nameLength);
        return kGoOn;
    }
    if (textLength > 0) {
        const std::string token = text.substr(pos, textLength);
        Advance(textLength);
        // A positive expect accepts one text and is then negated, so a second text without '|' or
        // ':' between is an error. Text after ':' is checked but not stored. A main headword that
        // fails the check is stored, yet Report has failed the entry.
        if (expect == '*' || expect == ':' || expect == '|') {
            const bool valid = CheckHeadword(kept);
            if (expect == '*')
                part.headword = kept;
            else if (expect == '|' && valid)
                part.extras.push_back(kept);
            expect = -expect;
        } else {
            Report(-1004, kUnexpectedHeadword + token, token, false);
        }
        return kGoOn;
    }
    switch (c) {
    case ':':
    case '|':
        Advance(1);
        expect = c;
        return kGoOn;
    case '(':
        Advance(1);
        if (part.headword.empty())
            Report(-1009, kNoHeadword, "", false);
        state = SC_POSGROUP;
        expect = 'H';
        keptConj = 0;
        jdCaseGiven = false;
        rentaishi = false;
        return kGoOn;
    case '/':
        Advance(1);
        state = SC_POSSLASH;
        expect = 'H';
        return kGoOn;
    case '+':
    case '=':
    case '-':
        if (part.headword.empty())
            Report(-1009, kNoHeadword, "", false);
        // A headword followed directly by one of these marks counts as a noun. The mark is left
        // unread for AfterHead.
        if (part.classCode == 0)
            part.classCode = Code("N");
        state = SC_AFTERHEAD;
        return kGoOn;
    default:
        SyntaxError(TokenLength());
        return kGoOn;
    }
}

void JDLexer::State::PosClass(const std::string& symbol)
{
    JDLexerPart& part = parts.back();
    expect = -'H';
    // Details of the class may follow, separated by '/'; DetailList hands back to PosGroup at ','
    // or ')'.
    state = SC_DPOS;
    if (symbol == "RT") {
        // RT is stored as class A with an extra code in the body. rentaishi lets PosEnd accept it
        // without a conjugation type.
        part.classCode = Code("A");
        PutCode(part.body, JDC_RENTAISHI);
        rentaishi = true;
        return;
    }
    const JDCodeRecord* code = Lookup(symbol);
    if (!code) {
        Report(-1003, kUnknownSymbol + symbol, symbol, false);
        return;
    }
    int32_t id = code->id;
    if (id == Code("S"))
        id = Code("D");
    static const char* const kAllowed[] = {"N", "D", "V", "A", "JD", "JSKAK", "JSTAI",
                                           "JSSET", "JSHO", "JSHOTAI", "JSF", "JO", "SYM"};
    bool allowed = false;
    for (const char* name : kAllowed)
        allowed = allowed || id == Code(name);
    if (!allowed)
        Report(-3000, kBadClass + symbol, symbol, false);
    // Set even for a class just refused, so the items after it are read by its rules and PosEnd
    // does not report a missing class.
    part.classCode = id;
}

// Reads the item after the class, whose meaning depends on the class. N, D, V and A take a
// conjugation type, JD takes a case code, a conjugation type or both in this order, and other
// classes take a case code.
void JDLexer::State::PosSecond(const std::string& symbol)
{
    JDLexerPart& part = parts.back();
    const int32_t cls = part.classCode;
    const JDCodeRecord* code = Lookup(symbol);
    if (!code) {
        Report(-1003, kUnknownSymbol + symbol, symbol, false);
        expect = -'T';
        return;
    }
    const int32_t id = code->id;
    if (InList(cls, {Code("N"), Code("D"), Code("V"), Code("A")})) {
        expect = -'T';
        if (code->field != JDF_IT) {
            Report(-1004, kUnexpected + symbol, symbol, false);
            return;
        }
        // Kept for PosThird. V and A store it in the part at once, D does so for DI, and N does
        // not, so CloseHeadword strips nothing from a noun.
        keptConj = id;
        if (cls == Code("V") || cls == Code("A"))
            part.conjCode = id;
        else if (cls == Code("D") && id == Code("DI"))
            part.conjCode = id;
        if (cls == Code("A") && (symbol == "AX" || id == Code("NX")))
            PutCode(part.body, JDC_DET_ADJ);
        if (cls == Code("V") || cls == Code("A"))
            state = SC_KTYPE;
        return;
    }
    if (cls == Code("JD")) {
        if (code->field == JDF_CASE && !jdCaseGiven && expect == 'T') {
            PutCode(part.body, id);
            jdCaseGiven = true;
            // -'F' makes the next comma expect 'T' again instead of 'K', which leaves room for the
            // conjugation type after the case code.
            expect = -'F';
            return;
        }
        part.conjCode = id;
        expect = -'T';
        state = SC_KTYPE;
        return;
    }
    expect = -'T';
    if (cls == 0) {
        Report(-1004, kUnexpected + symbol, symbol, false);
        return;
    }
    if (code->field != JDF_CASE)
        Report(-1005, kNotCaseCode + symbol, symbol, false);
    PutCode(part.body, id);
}

void JDLexer::State::PosThird(const std::string& symbol)
{
    JDLexerPart& part = parts.back();
    expect = -'K';
    // Both words modify the type read before. For "(D,DN,YOU)" PosSecond has left conjCode at 0
    // and keptConj at DN, and conjCode becomes DI here.
    if (symbol == "GOK" || symbol == "YOU") {
        if (part.classCode == Code("N")) {
            keptConj = 0;
        } else if (part.classCode == Code("D")) {
            if (symbol == "YOU" && (keptConj == Code("D1") || keptConj == Code("DN")))
                part.conjCode = Code("DI");
            else
                keptConj = 0;
        } else {
            Report(-1005, kUnexpected + symbol, symbol, false);
        }
        return;
    }
    const JDCodeRecord* code = Lookup(symbol);
    if (!code) {
        Report(-1003, kUnknownSymbol + symbol, symbol, false);
        return;
    }
    part.thirdCode = code->id;
}

void JDLexer::State::PosEnd()
{
    const JDLexerPart& part = parts.back();
    const int32_t cls = part.classCode;
    if (cls == 0) {
        Report(-3001, kNoClass, "", false);
        return;
    }
    // A missing type is an error for V and for JD with a case code, a warning for A, and accepted
    // for the other classes.
    if (part.conjCode != 0 || rentaishi)
        return;
    if (cls == Code("A"))
        Report(-3002, kNoConjType, "", true);
    else if (cls == Code("V") || (cls == Code("JD") && jdCaseGiven))
        Report(-3002, kNoConjType, "", false);
}

int JDLexer::State::PosGroup()
{
    if (AtEnd())
        return kLexEnd;
    const char c = Peek();
    if (c == '\n') {
        SyntaxError(1);
        return kGoOn;
    }
    if (c == ',') {
        Advance(1);
        // An item has to stand before a comma. For "(V,x,y)" expect runs 'H', -'H', 'T', -'T',
        // 'K', -'K', and a further comma is refused because nothing may follow the third item.
        if (expect > 0) {
            Report(-1004, std::string(kUnexpectedComma) + ",", ",", false);
        } else if (expect == -'H') {
            expect = 'T';
        } else if (expect == -'T' || expect == -'F') {
            expect = expect == -'F' ? 'T' : 'K';
        } else {
            Report(-1004, std::string(kUnexpectedComma) + ",", ",", false);
        }
        return kGoOn;
    }
    if (c == ')') {
        Advance(1);
        PosEnd();
        state = SC_AFTERHEAD;
        return kGoOn;
    }
    const size_t n = Symbol(text, pos);
    if (n == 0) {
        SyntaxError(TokenLength());
        return kGoOn;
    }
    const std::string symbol = text.substr(pos, n);
    Advance(n);
    const bool keyword = symbol == "GOK" || symbol == "YOU";
    // The third place is tested first because GOK and YOU are accepted there, while in the other
    // places they are reported.
    if (expect == 'K')
        PosThird(symbol);
    else if (keyword)
        Report(-1005, kUnexpected + symbol, symbol, false);
    else if (expect == 'H')
        PosClass(symbol);
    else if (expect == 'T')
        PosSecond(symbol);
    else
        Report(-1004, kUnexpected + symbol, symbol, false);
    return kGoOn;
}

int JDLexer::State::DetailList(int field, const char* notOfField)
{
    if (AtEnd())
        return kLexEnd;
    const char c = Peek();
    if (c == '/') {
        Advance(1);
        return kGoOn;
    }
    if (c == ',' || c == ')') {
        // The ending mark stays unread, since PosGroup derives the next expected item from it.
        state = SC_POSGROUP;
        return kGoOn;
    }
    const size_t n = Symbol(text, pos);
    if (n == 0) {
        SyntaxError(TokenLength());
        return kGoOn;
    }
    const std::string symbol = text.substr(pos, n);
    Advance(n);
    const JDCodeRecord* code = Lookup(symbol);
    if (!code || code->field != field)
        Report(-1005, notOfField + symbol, symbol, false);
    else
        PutCode(parts.back().body, code->id);
    return kGoOn;
}

int JDLexer::State::PosSlash()
{
    if (AtEnd())
        return kLexEnd;
    JDLexerPart& part = parts.back();
    // Reads the slash form of the class. In "/V/x/" the symbol V turns expect into -'H', the next
    // slash into 'T', x into -'T', and the last slash leads to AfterHead; "/N/" ends at its second
    // slash, as N takes no type.
    const bool conjugating = part.classCode == Code("V") || part.classCode == Code("A");
    const char c = Peek();
    if (c == '\n') {
        SyntaxError(1);
        return kGoOn;
    }
    // Tested before the single slash, whose branch would otherwise take its first character.
    // Without V or A just read it is passed over without effect.
    if (text.compare(pos, 3, "/OO") == 0) {
        Advance(3);
        if (expect == -'H' && conjugating) {
            part.conjCode = Code("OO");
            expect = -'T';
        }
        return kGoOn;
    }
    if (c == '/') {
        Advance(1);
        if (expect == -'H' && conjugating)
            expect = 'T';
        else if (expect == -'H' || expect == -'T')
            state = SC_AFTERHEAD;
        else
            Report(-1004, std::string(kUnexpectedSlash) + "/", "/", false);
        return kGoOn;
    }
    const size_t n = Symbol(text, pos);
    if (n == 0) {
        SyntaxError(TokenLength());
        return kGoOn;
    }
    const std::string symbol = text.substr(pos, n);
    Advance(n);
    const JDCodeRecord* code = Lookup(symbol);
    if (expect != 'H' && expect != 'T') {
        Report(-1004, kUnexpectedSlash + symbol, symbol, false);
    } else if (!code) {
        Report(-1003, kUnknownSymbol + symbol, symbol, false);
    } else if (expect == 'H') {
        int32_t id = code->id == Code("S") ? Code("D") : code->id;
        if (!InList(id, {Code("N"), Code("D"), Code("JSKAK"), Code("JSTAI"), Code("V"), Code("A")}))
            Report(-3000, kBadClass + symbol, symbol, false);
        part.classCode = id;
    } else {
        part.conjCode = code->id;
    }
    // Negated after an error as well, so the next slash is judged as if the item had been read.
    if (expect == 'H' || expect == 'T')
        expect = -expect;
    return kGoOn;
}

int JDLexer::State::AfterHead()
{
    if (AtEnd())
        return kLexEnd;
    switch (Peek()) {
    case '[':
        Advance(1);
        state = SC_CONTEXT;
        contextComma = zenGiven = kouGiven = false;
        return kGoOn;
    case '|':
    case '+':
    case '=':
        state = SC_ENTRYLINE;
        return kGoOn;
    case '\n':
        Advance(1);
        state = SC_ENTRYLINE;
        return kGoOn;
    default:
        SyntaxError(TokenLength());
        return kGoOn;
    }
}

void JDLexer::State::ContextSymbol(const std::string& symbol)
{
    bool& given = contextComma ? kouGiven : zenGiven;
    if (given) {
        Report(-1004, kUnexpected + symbol, symbol, false);
        return;
    }
    given = true;
    // The same symbol may name different codes on the two sides: before the comma X is looked up
    // as ZEN_X, after it as KOU_X.
    const JDCodeRecord* code = Lookup((contextComma ? "KOU_" : "ZEN_") + symbol);
    if (!code || code->field != (contextComma ? JDF_KOU : JDF_ZEN)) {
        Report(-1003, (contextComma ? kUnknownKou : kUnknownZen) + symbol, symbol, false);
        return;
    }
    PutCode(parts.back().body, code->id);
}

// Reads "/ab/i", or with '!' in front its negation: pattern "ab", option "i", 5 bytes passed.
// Without a closing slash on the line nothing is consumed and the answer is false, so Context
// tries the text as a symbol.
bool JDLexer::State::ContextPattern()
{
    const bool negative = Peek() == '!';
    const size_t open = pos + (negative ? 1 : 0);
    if (open >= text.size() || text[open] != '/')
        return false;
    size_t close = open + 1;
    while (close < text.size() && text[close] != '/' && text[close] != '\n')
        close += IsDoubleByte(text, close) ? 2 : 1;
    if (close >= text.size() || text[close] != '/')
        return false;
    size_t end = close + 1;
    while (end < text.size() && text[end] >= 'a' && text[end] <= 'z')
        ++end;
    const std::string pattern = text.substr(open + 1, close - open - 1);
    const std::string options = text.substr(close + 1, end - close - 1);
    Advance(end - pos);
    // The anchored form serves the compile check and the error text: '$' for the side before the
    // comma, '^' for the side after it. The bytes get the pattern as written, without the anchor.
    const std::string compiled = contextComma ? "^" + pattern : pattern + "$";
    JRegexp regex;
    if (!regex.Compile(compiled))
        Report(-1004, jregerrmsg(), compiled, false);
    JDLexerPart& part = parts.back();
    if (contextComma)
        PutCode(part.body, negative ? JDC_POSTNEGPATTERN : JDC_POSTPATTERN);
    else
        PutCode(part.body, negative ? JDC_PRENEGPATTERN : JDC_PREPATTERN);
    JDEncodeString(pattern, part.body);
    if (!options.empty()) {
        PutCode(part.body, "PATTERN_OPTION");
        JDEncodeString(options, part.body);
    }
    return true;
}

int JDLexer::State::Context()
{
    if (AtEnd())
        return kLexEnd;
    const char c = Peek();
    if (c == '\n') {
        SyntaxError(1);
        return kGoOn;
    }
    if (c == ',') {
        Advance(1);
        if (contextComma)
            Report(-1004, kSecondComma, ",", false);
        contextComma = true;
        return kGoOn;
    }
    if (c == ']') {
        Advance(1);
        // The comma is required: "[X]" reports the missing second side and "[]" the missing first,
        // while "[,X]" passes.
        if (!zenGiven && !contextComma)
            Report(-3003, kNoZen, "", false);
        else if (!contextComma)
            Report(-3004, kNoKou, "", false);
        state = SC_AFTERHEAD;
        return kGoOn;
    }
    if ((c == '/' || c == '!') && ContextPattern())
        return kGoOn;
    const size_t n = Symbol(text, pos);
    if (n == 0) {
        SyntaxError(TokenLength());
        return kGoOn;
    }
    const std::string symbol = text.substr(pos, n);
    Advance(n);
    ContextSymbol(symbol);
    return kGoOn;
}

int JDLexer::State::EntryLine()
{
    if (AtEnd())
        return kLexEnd;
    switch (Peek()) {
    case '\n':
        Advance(1);
        return kGoOn;
    case '|':
        state = SC_HEADWORD;
        return kGoOn;
    case '-':
        Advance(1);
        // The headword is shortened before NewPart, because CloseHeadword works on the last part.
        CloseHeadword();
        NewPart();
        state = SC_HEADWORD;
        return kGoOn;
    case '+':
        Advance(1);
        CloseHeadword();
        BeginPattern();
        state = SC_CASEFRAME;
        return kGoOn;
    case '=':
        Advance(1);
        CloseHeadword();
        // An entry without a case frame still gets a pattern, with an empty frame and no case
        // count.
        BeginPattern();
        EndCaseFrame();
        BeginTranslation();
        state = SC_TRANS;
        return kGoOn;
    default:
        SyntaxError(TokenLength());
        return kGoOn;
    }
}

int JDLexer::State::CaseFrame()
{
    if (AtEnd())
        return kLexEnd;
    const char c = Peek();
    if (IsCaseDigit(c)) {
        Advance(1);
        CloseCaseElement();
        PutCode(caseElems, JDC_JKAKU_BEGIN);
        ++caseCount;
        // Positions follow the order in the frame, not the digits: with "2 ... 1" digit 2 has
        // position 1 and digit 1 position 2. Trans writes the position as CASENO.
        caseTable[c - '1'] = caseCount;
        if (optional)
            PutCode(caseElems, "NINIKAKU");
        elemKind = 'N';
        state = SC_CASEELEM;
        return kGoOn;
    }
    if (const size_t braced = Braced(text, pos)) {
        const std::string token = text.substr(pos, braced);
        Advance(braced);
        Report(-1006, kBraced + token, token, true);
        return kGoOn;
    }
    switch (c) {
    case '$':
        Advance(1);
        CloseCaseElement();
        elemKind = '$';
        state = SC_CASEELEM;
        return kGoOn;
    case '>':
        Advance(1);
        CloseCaseElement();
        PutCode(caseElems, JDC_PARENT_JKAKU_BEGIN);
        ++caseCount;
        elemKind = '>';
        state = SC_CASEELEM;
        return kGoOn;
    case '(':
    case ')':
        Advance(1);
        // Acts on the cases that start later: a digit read before the ')' gets NINIKAKU, and the
        // open element goes on unchanged.
        optional = c == '(';
        return kGoOn;
    case '=':
        Advance(1);
        CloseCaseElement();
        EndCaseFrame();
        BeginTranslation();
        state = SC_TRANS;
        return kGoOn;
    case '\n':
        Advance(1);
        // The last element stays open; AfterFrame closes it at the '='. After the line break no
        // further case element is accepted.
        state = SC_AFTERFRAME;
        return kGoOn;
    default:
        SyntaxError(TokenLength());
        return kGoOn;
    }
}

namespace {

// "key:" or "req:" and its text of letters, digits, "-" and two-byte characters.
size_t TaggedText(const std::string& text, size_t pos, std::string& value)
{
    if (text.compare(pos, 4, "key:") != 0 && text.compare(pos, 4, "req:") != 0)
        return 0;
    size_t p = pos + 4;
    for (;;) {
        const unsigned char c = p < text.size() ? static_cast<unsigned char>(text[p]) : 0;
        if (IsDoubleByte(text, p))
            p += 2;
        else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')
            ++p;
        else
            break;
    }
    value = text.substr(pos + 4, p - pos - 4);
    // The tag counts: "req:ab" gives 6 and the value "ab". A tag without text still gives 4 with
    // an empty value.
    return p - pos;
}

// A double-quoted Japanese text, the first character optionally preceded by "*".
size_t QuotedJapanese(const std::string& text, size_t pos, std::string& value)
{
    if (pos >= text.size() || text[pos] != '"')
        return 0;
    size_t p = pos + 1;
    if (p < text.size() && text[p] == '*')
        ++p;
    const size_t first = p;
    while (IsDoubleByte(text, p))
        p += 2;
    if (p == first || p >= text.size() || text[p] != '"')
        return 0;
    // The '*' stays in the value: a quoted star and one two-byte character give a 3-byte value and
    // the length 5.
    value = text.substr(pos + 1, p - pos - 1);
    return p + 1 - pos;
}

}  // namespace

int JDLexer::State::CaseElem()
{
    if (AtEnd())
        return kLexEnd;
    const char c = Peek();
    std::string value;
    if (c == '\n') {
        Advance(1);
        state = SC_AFTERFRAME;
        return kGoOn;
    }
    if (const size_t n = TaggedText(text, pos, value)) {
        const bool key = text.compare(pos, 3, "key") == 0;
        const std::string token = text.substr(pos, n);
        Advance(n);
        if (key && elemKind != '$')
            Report(-1005, kKeyOutsideHead + token, token, false);
        PutCode(caseElems, key ? JDC_AGREEMENT_KEY : JDC_AGREEMENT_REQ);
        JDEncodeString(value, caseElems);
        return kGoOn;
    }
    if (const size_t n = QuotedJapanese(text, pos, value)) {
        Advance(n);
        JDEncodeString(value, caseElems);
        return kGoOn;
    }
    if (c == '<' && Symbol(text, pos + 1) > 0) {
        Advance(1 + Symbol(text, pos + 1));
        return kGoOn;
    }
    if (c == ',' || c == '/') {
        Advance(1);
        return kGoOn;
    }
    if (text.compare(pos, 2, kIdeographicComma) == 0) {
        Advance(2);
        Report(-1006, kCommaSeparator, kIdeographicComma, true);
        return kGoOn;
    }
    if (const size_t braced = Braced(text, pos)) {
        const std::string token = text.substr(pos, braced);
        Advance(braced);
        Report(-1006, kBraced + token, token, true);
        return kGoOn;
    }
    if (const size_t n = Symbol(text, pos)) {
        const std::string symbol = text.substr(pos, n);
        Advance(n);
        // An unknown symbol is a warning here: the code is left out and the entry stays valid.
        if (const JDCodeRecord* code = Lookup(symbol))
            PutCode(caseElems, code->id);
        else
            Report(-1003, kUnknownSymbol + symbol, symbol, true);
        return kGoOn;
    }
    // The character is not part of the element, for instance '=' or ')'. It stays unread and
    // CaseFrame judges it.
    state = SC_CASEFRAME;
    return kGoOn;
}

int JDLexer::State::AfterFrame()
{
    if (AtEnd())
        return kLexEnd;
    if (Peek() == '\n') {
        Advance(1);
        return kGoOn;
    }
    if (Peek() == '=') {
        Advance(1);
        // Closing comes before EndCaseFrame, which moves caseElems into the pattern; the end code
        // would otherwise miss its element.
        CloseCaseElement();
        EndCaseFrame();
        BeginTranslation();
        state = SC_TRANS;
        return kGoOn;
    }
    SyntaxError(TokenLength());
    return kGoOn;
}

int JDLexer::State::Trans()
{
    if (AtEnd()) {
        return FinishEntryFromTranslation();
    }
    const char c = Peek();
    if (c == '\n') {
        Advance(1);
        state = SC_AFTERTRANS;
        return kGoOn;
    }
    std::string word;
    bool bad = false;
    const size_t n = EnglishWord(text, pos, word, bad);
    // A lone digit from 1 to 9 is a case reference even if EnglishWord accepts it; longer words
    // that start with a digit stay words.
    if (n > 0 && !(n == 1 && IsCaseDigit(c))) {
        if (bad) {
            const std::string token = text.substr(pos, n);
            Advance(n);
            Report(-1004, kBadEnglishWord + token, token, false);
            state = SC_SKIP;
            return kGoOn;
        }
        Advance(n);
        // The previous element goes to elements first, because BeginElement clears its bytes.
        // lastWordElem is set after BeginElement has counted the new one.
        CloseElement();
        BeginElement();
        PutCode(element, JDC_EWORD);
        JDEncodeString(word, element);
        englishWord = word;
        lastWordElem = elemCount;
        if (groupCase != 0)
            groupMembers.push_back(elemCount);
        state = SC_TRANSATTR;
        return kGoOn;
    }
    if (IsCaseDigit(c)) {
        Advance(1);
        CloseElement();
        BeginElement();
        const int position = caseTable[c - '1'];
        if (position == 0)
            Report(-3005, kCaseNotInPattern + std::string(1, c), std::string(1, c), false);
        PutCode(element, "CASENO");
        JDEncodeInt(position, element);
        // Inside a group the digit names the case for the words of the group. Its own element is
        // not a member, as it has just got its CASENO.
        if (groupCase != 0)
            groupCase = position;
        state = SC_TRANSATTR;
        return kGoOn;
    }
    if (c == '[') {
        size_t close = pos + 1;
        // Steps over two-byte characters whole, since in Shift JIS the second byte can have the
        // value of ']'.
        while (close < text.size() && text[close] != ']' && text[close] != '\n')
            close += IsDoubleByte(text, close) ? 2 : 1;
        if (close >= text.size() || text[close] != ']') {
            SyntaxError(1);
            return kGoOn;
        }
        const std::string comment = text.substr(pos + 1, close - pos - 1);
        Advance(close + 1 - pos);
        CloseElement();
        // The comment belongs to the translation, not to the element before it.
        PutCode(transHead, JDC_COMMENT);
        JDEncodeString(comment, transHead);
        return kGoOn;
    }
    // Groups do not nest: a second '(' before the ')' falls through to the syntax error.
    if (c == '(' && groupCase == 0) {
        Advance(1);
        groupCase = -1;
        groupMembers.clear();
        return kGoOn;
    }
    if (c == ')' && groupCase != 0) {
        Advance(1);
        CloseGroup();
        return kGoOn;
    }
    SyntaxError(TokenLength());
    return kGoOn;
}

void JDLexer::State::AttrSymbol(const std::string& symbol)
{
    const JDCodeRecord* code = Lookup(symbol);
    if (!code) {
        Report(-1003, kUnknownSymbol + symbol, symbol, true);
        return;
    }
    const int32_t id = code->id;
    switch (code->field) {
    case JDF_POS:
        return;
    case JDF_FEAT:
        Report(-1005, kFeatureOnTranslation + symbol, symbol, true);
        return;
    case JDF_RINFO:
        if (id == Code("NING"))
            PutCode(transHead, id);
        else
            Report(-1005, kRestrictionOnTranslation + symbol, symbol, true);
        return;
    case JDF_EPOS:
        elemClass = id;
        // From here on the element with the class is the one CloseElement and FinishTranslation
        // complete, even if it is a case digit without a word.
        lastWordElem = elemCount;
        classGiven = true;
        break;
    default:
        break;
    }
    const int32_t countC = Code("C");
    const int32_t countUC = Code("UC");
    if (id == Code("PL")) {
        // PL and UC are checked against each other in both orders. A conflict is a warning, and
        // both codes are still written to the element.
        if (elemCountCode == countUC)
            Report(-3006, kCountPLUC, symbol, true);
        elemPlural = true;
    } else if (id == countC || id == countUC) {
        if (elemCountCode != 0 && elemCountCode != id)
            Report(-3006, kCountCUC, symbol, true);
        if (id == countUC && elemPlural)
            Report(-3006, kCountPLUC, symbol, true);
        elemCountCode = id;
    }
    PutCode(element, id);
}

int JDLexer::State::TransAttr()
{
    if (AtEnd()) {
        return FinishEntryFromTranslation();
    }
    const char c = Peek();
    if (c == '\n') {
        Advance(1);
        state = SC_AFTERTRANS;
        return kGoOn;
    }
    if (c == '(') {
        Advance(1);
        state = SC_EPOS;
        eposParen = true;
        eposClassRead = false;
        return kGoOn;
    }
    if (c == '/' || c == ',') {
        Advance(1);
        return kGoOn;
    }
    if (const size_t braced = Braced(text, pos)) {
        const std::string token = text.substr(pos, braced);
        Advance(braced);
        Report(-1006, kBraced + token, token, true);
        return kGoOn;
    }
    static const struct {
        const char* mark;
        int32_t code;
    } kAlternatives[] = {{"DE=", JDC_DE}, {"NI=", JDC_NI}, {"de:", JDC_DE}, {"ni:", JDC_NI}};
    for (const auto& alternative : kAlternatives) {
        // "DE=" and "de:" lead to the same code, as do "NI=" and "ni:"; an English word has to
        // follow directly.
        if (text.compare(pos, 3, alternative.mark) != 0)
            continue;
        std::string word;
        bool bad = false;
        const size_t n = EnglishWord(text, pos + 3, word, bad);
        if (n == 0 || bad) {
            SyntaxError(3 + n);
            return kGoOn;
        }
        Advance(3 + n);
        PutCode(element, alternative.code);
        JDEncodeString(word, element);
        return kGoOn;
    }
    if (text.compare(pos, 5, "ones:") == 0 && IsCaseDigit(Peek(5))) {
        // The digit becomes part of the symbol: "ones:2" is looked up as "ones2".
        const std::string symbol = "ones" + std::string(1, Peek(5));
        Advance(6);
        if (const JDCodeRecord* code = Lookup(symbol))
            PutCode(element, code->id);
        else
            Report(-1003, kUnknownSymbol + symbol, symbol, true);
        return kGoOn;
    }
    if (const size_t n = Symbol(text, pos)) {
        const std::string symbol = text.substr(pos, n);
        // The class reading wins over other meanings of the symbol: "N" is taken as E_N, not as
        // the class of a headword. It stays unread, and EPos reads it again without brackets.
        const JDCodeRecord* epos = Lookup("E_" + symbol);
        if (epos && epos->field == JDF_EPOS) {
            state = SC_EPOS;
            eposParen = false;
            eposClassRead = false;
            return kGoOn;
        }
        Advance(n);
        AttrSymbol(symbol);
        return kGoOn;
    }
    state = SC_TRANS;
    return kGoOn;
}

int JDLexer::State::EPos()
{
    const char c = Peek();
    const bool formsStart = c == ',' || text.compare(pos, 4, "/IT=") == 0;
    // A class without brackets ends by itself unless forms follow. This comes before the end test,
    // so that at the end of the text TransAttr finishes the entry.
    if (!eposParen && eposClassRead && !formsStart) {
        state = SC_TRANSATTR;
        return kGoOn;
    }
    if (AtEnd())
        return kLexEnd;
    // "/IT=" has to be tested before the closing slash below, with which it begins.
    if (formsStart) {
        Advance(c == ',' ? 1 : 4);
        forms.clear();
        state = SC_FORMS;
        return kGoOn;
    }
    if (c == ')' || c == '/') {
        Advance(1);
        state = SC_TRANSATTR;
        return kGoOn;
    }
    if (const size_t n = Symbol(text, pos)) {
        const std::string symbol = text.substr(pos, n);
        Advance(n);
        eposClassRead = true;
        const JDCodeRecord* code = Lookup("E_" + symbol);
        if (!code || code->field != JDF_EPOS) {
            Report(-1003, kUnknownEnglishClass + symbol, symbol, true);
            return kGoOn;
        }
        PutCode(element, code->id);
        elemClass = code->id;
        lastWordElem = elemCount;
        classGiven = true;
        return kGoOn;
    }
    SyntaxError(TokenLength());
    return kGoOn;
}

void JDLexer::State::StoreForms()
{
    const bool adjective = elemClass != 0 && (elemClass == Code("E_A") || elemClass == Code("E_D"));
    std::string stored;
    // *MORE is stored as an empty text, *NOINF as "," for the classes E_A and E_D and as an empty
    // text otherwise. Written forms get a tab in front: for "go(V,went,gone)" forms is went, tab,
    // gone, and the stored text is tab, went, tab, gone.
    if (forms == "*MORE") {
        if (!adjective)
            Report(-1005, kMoreNotAdjective, "*MORE", true);
    } else if (forms == "*NOINF") {
        stored = adjective ? "," : "";
    } else {
        stored = "\t" + forms;
    }
    PutCode(element, "EINFL");
    JDEncodeString(stored, element);
}

int JDLexer::State::Forms()
{
    if (AtEnd())
        return kLexEnd;
    const char c = Peek();
    if (state == SC_FORMSNEXT && IsBlank(c)) {
        size_t p = pos;
        while (p < text.size() && IsBlank(text[p]))
            ++p;
        // One space before a further word belongs to the form, so "more often" stays together; a
        // blank before ',', ')' or '/' is dropped.
        const bool joins = c == ' ' && p == pos + 1 && p < text.size() && text[p] != ',' && text[p] != ')' &&
                           text[p] != '/' && text[p] != '\n';
        Advance(p - pos);
        if (joins) {
            forms += ' ';
            state = SC_FORMS;
        }
        return kGoOn;
    }
    if (c == ',') {
        Advance(1);
        forms += '\t';
        state = SC_FORMS;
        return kGoOn;
    }
    if (c == ')' || c == '/') {
        StoreForms();
        state = SC_EPOS;
        // Makes EPos take the unread ')' or '/' as the end, even when the class began without
        // brackets; otherwise it would go back to TransAttr with the mark unread.
        eposParen = true;
        return kGoOn;
    }
    for (const char* keyword : {"*MORE", "*NOINF"}) {
        const size_t length = std::char_traits<char>::length(keyword);
        if (text.compare(pos, length, keyword) == 0) {
            Advance(length);
            forms += keyword;
            state = SC_FORMSNEXT;
            return kGoOn;
        }
    }
    std::string word;
    bool bad = false;
    if (const size_t n = EnglishWord(text, pos, word, bad)) {
        const std::string token = text.substr(pos, n);
        Advance(n);
        // Unlike in Trans, a bad word does not skip the rest of the entry: reading goes on, but
        // the error has failed the entry.
        if (bad)
            Report(-1004, kBadEnglishWord + token, token, false);
        forms += word;
        state = SC_FORMSNEXT;
        return kGoOn;
    }
    SyntaxError(TokenLength());
    return kGoOn;
}

int JDLexer::State::AfterTrans()
{
    if (AtEnd()) {
        return FinishEntryFromTranslation();
    }
    switch (Peek()) {
    case '\n':
        Advance(1);
        return kGoOn;
    case '=':
        Advance(1);
        FinishTranslation();
        BeginTranslation();
        state = SC_TRANS;
        return kGoOn;
    case '+':
        Advance(1);
        FinishTranslation();
        // Must lie between the two: it writes the translation count and bytes, which
        // FinishTranslation completes and BeginPattern clears.
        FinishPattern();
        BeginPattern();
        state = SC_CASEFRAME;
        return kGoOn;
    case '*':
        // The '*' stays unread, so Between starts the next entry from it.
        return FinishEntryFromTranslation();
    default:
        SyntaxError(TokenLength());
        return kGoOn;
    }
}
