/*
 * Builds the token bytes of an entry while the scanner reads it. The parts collect the headword
 * data, and shared collects the patterns that follow them. Counts stand in front of what they
 * count, so inner pieces wait in their own buffers: element goes into elements, these into
 * translation, caseElems and translation into patternList, and that into shared. Begin, close and
 * finish calls must therefore run from the inside out. CloseElement and FinishTranslation also
 * insert class and count codes the source left out. Reported errors set failed, which FinishEntry
 * turns into kLexFailed.
 */
#include "dictsrc/JDLexerState.h"

#include "dict/JDCodeTable.h"
#include "dict/JDEnding.h"
#include "dict/JDToken.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dictsrc/JDLexerMessages.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

// What the scanner's actions build: the parts of an entry, its patterns with their case elements,
// the translations with their elements, and the completions the compiler adds to them.

namespace {

void Append(JDBytes& out, const JDBytes& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Token positions inside one element's bytes.
struct ElementLayout {
    size_t afterWord = 0;   // after EWORD and its text; the end when the element does not begin so
    size_t afterClass = 0;  // after the later of an E_N code and an EINFL text; 0 when neither
};

// Walks the tokens to find where codes may be inserted. For EWORD "dog" E_N PL, afterWord is the
// offset before E_N and afterClass the one after it. A damaged token ends the walk with the
// offsets found so far.
ElementLayout Layout(const JDCodeTable* table, const JDBytes& bytes, int32_t eN, int32_t einfl)
{
    ElementLayout layout{bytes.size(), 0};
    size_t cursor = 0;
    int32_t value = 0;
    std::string text;
    int index = 0;
    int32_t previousCode = 0;
    while (cursor < bytes.size()) {
        const int kind = JDDecodeToken(table, bytes.data(), bytes.size(), cursor, value, text);
        if (kind == JDTokenEnd || kind == JDTokenDamaged)
            break;
        // The text must be the second token. An element that starts with CASENO, as a group member
        // does after CloseGroup, keeps afterWord at its end.
        if (kind == JDTokenString && index == 1 && previousCode == JDC_EWORD)
            layout.afterWord = cursor;
        if ((kind == JDTokenCode && value == eN) || (kind == JDTokenString && previousCode == einfl))
            layout.afterClass = cursor;
        previousCode = kind == JDTokenCode ? value : 0;
        ++index;
    }
    return layout;
}

}  // namespace

int32_t JDLexer::State::Code(const char* symbol) const
{
    const JDNameEntry* entry = jdcode_lookup(symbol, true);
    return entry && entry->code ? entry->code->id : 0;
}

void JDLexer::State::PutCode(JDBytes& out, int32_t code)
{
    if (code > 0)
        table->EncodeCode(code, out);
}

std::string JDLexer::State::ToOutput(const std::string& sjis) const
{
    std::string out;
    if (mode == kUTF8)
        SJISToUTF8(sjis, out);
    else if (mode == kUTF16)
        SJISToUTF16(sjis, out, feeder ? feeder->ByteOrder() : UTF16LE_BOM);
    else
        out = sjis;
    return out;
}

// The number of lines read: the line of the current token, or all lines at the end of the text.
int JDLexer::State::CurrentLine() const
{
    return static_cast<int>(AtEnd() && line > 0 ? line : line + 1);
}

// Marks the entry failed for an error even without a callback; a warning leaves it valid. A
// non-zero answer of the callback sets stop, which Lex checks after the step.
void JDLexer::State::Report(int code, const std::string& messageText, const std::string& reported, bool warning)
{
    if (!warning)
        failed = true;
    if (!callback)
        return;
    callback->message = ToOutput(messageText);
    callback->currentLine = CurrentLine();
    if (callback->Report(warning ? JDCCallback::kWarning : JDCCallback::kError, code, ToOutput(reported)) != 0)
        stop = true;
    callback->message.clear();
}

void JDLexer::State::ReportWide(int code, const std::wstring& reported)
{
    failed = true;
    if (!callback)
        return;
    std::string out;
    if (mode == kUTF8)
        WideToUTF8(reported, out);
    else if (mode == kUTF16)
        WideToUTF16Bytes(reported, out, feeder ? feeder->ByteOrder() : UTF16LE_BOM, false);
    else if (!WideToSJIS(reported, out))
        out.clear();
    callback->message.clear();
    callback->currentLine = CurrentLine();
    if (callback->Report(JDCCallback::kError, code, out) != 0)
        stop = true;
}

void JDLexer::State::ResetEntry()
{
    parts.clear();
    patternList.clear();
    caseElems.clear();
    translation.clear();
    element.clear();
    elements.clear();
    patternCount = caseCount = transCount = elemCount = 0;
    elemOpen = false;
    expect = 0;
}

void JDLexer::State::StartEntry()
{
    ResetEntry();
    shared.clear();
    // Cleared before NewPart, which may report characters held back in unmapped and so fail the
    // entry being started.
    failed = false;
    if (callback)
        callback->StartEntry();
    if (sourceFileCode != 0) {
        PutCode(shared, JDC_SRCFILE);
        PutCode(shared, sourceFileCode);
    }
    NewPart();
}

void JDLexer::State::NewPart()
{
    parts.emplace_back();
    expect = '*';
    rentaishi = false;
    if (!unmapped.empty()) {
        const std::wstring pending = std::move(unmapped);
        unmapped.clear();
        ReportWide(-1011, pending);
    }
}

bool JDLexer::State::CheckHeadword(const std::string& headword)
{
    if (headword.empty()) {
        Report(-1009, JDLexerText::kHeadwordError, "", false);  // 見出しエラー:
        return false;
    }
    if (headword.size() >= 112 || SJISLength(headword) > 50) {
        Report(-1007, JDLexerText::kHeadwordError, "", false);
        return false;
    }
    return true;
}

// The key of a conjugating headword is its stem: the ending of its conjugation type is removed
// from it and from its extra headwords.
void JDLexer::State::CloseHeadword()
{
    // Must run once for a part, before NewPart adds another, since a second run would strip the
    // shortened headword again. A type of OO or a third code leaves the headword whole.
    JDLexerPart& part = parts.back();
    if (part.conjCode == 0 || part.conjCode == Code("OO") || part.thirdCode != 0)
        return;
    std::string ending;
    JDGetEndingOfConjType(jdcode_canonical(part.conjCode), ending);
    size_t strip = 0;
    if (!ending.empty() && SJISEndsWith(part.headword, ending)) {
        strip = SJISLength(ending);
    } else {
        // The ending named by the type does not fit, so the ending rows of this type decide; the
        // first match gives the number of characters to strip. A DN headword without a row may
        // still lose one character when it ends in kNa.
        JDEndingSpec spec;
        spec.conjType = part.conjCode;
        spec.useConjType = true;
        std::vector<JDEndingMatch> rows;
        JDFindEndingRows(part.headword, rows, spec);
        if (!rows.empty())
            strip = static_cast<size_t>(rows.front().strip);
        else if (part.conjCode == Code("DN") && SJISEndsWith(part.headword, JDLexerText::kNa))
            strip = 1;
        else
            Report(-3007, JDLexerText::kBadEnding + part.headword, part.headword, false);
    }
    const size_t length = SJISLength(part.headword);
    // An ending as long as the headword strips nothing, since the key would be empty.
    if (strip >= length)
        strip = 0;
    const size_t cut = SJISByteOffset(part.headword, length - strip);
    const std::string removed = part.headword.substr(cut);
    part.headword.resize(cut);
    for (std::string& extra : part.extras) {
        if (SJISLength(extra) > strip && SJISEndsWith(extra, removed)) {
            extra.resize(extra.size() - removed.size());
        } else {
            Report(-3007, JDLexerText::kExtraEndingMismatch + extra, extra, false);
        }
    }
}

void JDLexer::State::BeginPattern()
{
    if (patternCount == 0)
        patternList.clear();
    PutCode(patternList, JDC_PATTERN_BEGIN);
    ++patternCount;
    caseElems.clear();
    // Case digits belong to one pattern; 0 means the digit has not been used in it.
    for (int& position : caseTable)
        position = 0;
    caseCount = 0;
    expect = 0;
    optional = false;
    elemKind = 0;
    transCount = 0;
    translation.clear();
}

void JDLexer::State::CloseCaseElement()
{
    if (elemKind == '>') {
        PutCode(caseElems, JDC_PARENT_JKAKU_END);
        // The parent case holds a number just while it is open: after "1 > 2" caseCount is 2, and
        // digit 2 has position 2.
        --caseCount;
    } else if (elemKind == 'N') {
        PutCode(caseElems, JDC_JKAKU_END);
    }
    elemKind = 0;
}

void JDLexer::State::EndCaseFrame()
{
    if (caseCount >= 1) {
        PutCode(patternList, JDC_JKAKU_NO);
        JDEncodeInt(caseCount, patternList);
    }
    Append(patternList, caseElems);
    caseElems.clear();
}

// Leaves translation alone, as it still holds the finished translations of the same pattern.
void JDLexer::State::BeginTranslation()
{
    ++transCount;
    transHead.clear();
    elements.clear();
    element.clear();
    elemCount = 0;
    elemOpen = false;
    groupCase = 0;
    groupMembers.clear();
    lastWordElem = -1;
    classGiven = false;
}

void JDLexer::State::BeginElement()
{
    element.clear();
    elemClass = 0;
    elemCountCode = 0;
    elemPlural = false;
    englishWord.clear();
    // elemCount includes the open element, so it is the element's number from 1 on; elements holds
    // it at index elemCount - 1 after closing.
    ++elemCount;
    elemOpen = true;
}

namespace {

void InsertAt(JDBytes& bytes, size_t at, const JDBytes& tokens)
{
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), tokens.begin(), tokens.end());
}

}  // namespace

void JDLexer::State::CloseElement()
{
    if (!elemOpen)
        return;
    elemOpen = false;
    elements.push_back(element);
    const int32_t entryClass = parts.back().classCode;
    const bool thai = g_egdicJtData != 0;
    const int32_t eN = Code("E_N");
    const bool lastValid = lastWordElem >= 1 && lastWordElem <= static_cast<int>(elements.size());
    // Taken after push_back, which may move the elements. It may point to an earlier element than
    // the one just closed, because lastWordElem names the last one with a word or class.
    JDBytes* last = lastValid ? &elements[static_cast<size_t>(lastWordElem - 1)] : nullptr;
    const char* const kCountPlace = JDLexerText::kCountPlaceUnknown;
    const char* const kClassPlace = JDLexerText::kClassPlaceUnknown;

    const bool nounLike = elemClass == eN || (elemPlural && (elemClass == Code("E_PN") || elemClass == Code("E_QN") ||
                                                             elemClass == Code("E_I") || elemClass == Code("E_QI")));
    // In a noun entry, a noun element without a count code gets C behind its class or forms: EWORD
    // "dog" E_N becomes EWORD "dog" E_N C. Setting classGiven keeps FinishTranslation from adding
    // a class of its own.
    if (entryClass == Code("N") && elemClass != 0 && nounLike && elemCountCode == 0 && !thai) {
        if (!last) {
            Report(-1004, kCountPlace, "", false);
        } else {
            JDBytes tokens;
            PutCode(tokens, "C");
            const ElementLayout layout = Layout(table, *last, eN, Code("EINFL"));
            InsertAt(*last, layout.afterClass != 0 ? layout.afterClass : last->size(), tokens);
            classGiven = true;
        }
    }
    // A plural mark without a class implies a noun: EWORD "dog" PL becomes EWORD "dog" E_N C PL,
    // without the C when thai is set.
    if (elemClass == 0 && elemPlural) {
        if (!last) {
            Report(-1004, kClassPlace, "", false);
        } else {
            JDBytes tokens;
            PutCode(tokens, eN);
            if (!thai)
                PutCode(tokens, "C");
            InsertAt(*last, Layout(table, *last, eN, Code("EINFL")).afterWord, tokens);
            classGiven = true;
        }
    }
    if ((entryClass == Code("A") || entryClass == Code("V")) && elemClass == 0 && englishWord == "be") {
        if (!last) {
            Report(-1004, kClassPlace, "", false);
        } else {
            JDBytes tokens;
            PutCode(tokens, "E_V");
            InsertAt(*last, Layout(table, *last, eN, Code("EINFL")).afterWord, tokens);
            classGiven = true;
        }
    }
}

// groupCase is 0 outside a group, -1 until a case digit is read, then that case's position. In "(1
// at)" the word is still open at the bracket, so CASENO goes into element; in "(at 1)" it is
// already in elements.
void JDLexer::State::CloseGroup()
{
    if (groupCase == -1) {
        Report(-3005, JDLexerText::kGroupWithoutCase, "", false);
    } else {
        JDBytes tokens;
        PutCode(tokens, "CASENO");
        JDEncodeInt(groupCase, tokens);
        for (int member : groupMembers) {
            if (member == elemCount && elemOpen)
                InsertAt(element, 0, tokens);
            else if (member >= 1 && member <= static_cast<int>(elements.size()))
                InsertAt(elements[static_cast<size_t>(member - 1)], 0, tokens);
        }
    }
    groupCase = 0;
    groupMembers.clear();
}

void JDLexer::State::FinishTranslation()
{
    CloseElement();
    if (groupCase != 0) {
        Report(-1004, JDLexerText::kGroupNotClosed, "", false);
        groupCase = 0;
        groupMembers.clear();
    }
    // No element brought a class, so a noun entry gets E_N, and UC unless g_egdicJtData is set,
    // behind the last word: "water" becomes EWORD "water" E_N UC. CloseElement has to run first,
    // as it may set classGiven.
    if (!elements.empty() && !classGiven) {
        if (parts.back().classCode == Code("N")) {
            const bool lastValid = lastWordElem >= 1 && lastWordElem <= static_cast<int>(elements.size());
            if (!lastValid) {
                Report(-1004, JDLexerText::kClassPlaceUnknown, "", false);
            } else {
                JDBytes& last = elements[static_cast<size_t>(lastWordElem - 1)];
                JDBytes tokens;
                PutCode(tokens, "E_N");
                if (g_egdicJtData == 0)
                    PutCode(tokens, "UC");
                InsertAt(last, Layout(table, last, Code("E_N"), Code("EINFL")).afterWord, tokens);
            }
        } else {
            Report(-3001, JDLexerText::kNoEnglishClass, "", true);
        }
    }
    PutCode(translation, JDC_YAKU_BEGIN);
    Append(translation, transHead);
    if (!elements.empty()) {
        PutCode(translation, JDC_EKAKU_NO);
        JDEncodeInt(static_cast<int32_t>(elements.size()), translation);
        for (const JDBytes& e : elements) {
            PutCode(translation, JDC_EKAKU_BEGIN);
            Append(translation, e);
            PutCode(translation, JDC_EKAKU_END);
        }
    }
    PutCode(translation, JDC_YAKU_END);
    elements.clear();
    elemCount = 0;
}

void JDLexer::State::FinishPattern()
{
    PutCode(patternList, JDC_YAKU_NO);
    JDEncodeInt(transCount, patternList);
    Append(patternList, translation);
    PutCode(patternList, JDC_PATTERN_END);
    translation.clear();
}

int JDLexer::State::FinishEntryFromTranslation()
{
    FinishTranslation();
    FinishPattern();
    return FinishEntry();
}

int JDLexer::State::FinishEntry()
{
    PutCode(shared, JDC_PATTERN_NO);
    JDEncodeInt(patternCount, shared);
    Append(shared, patternList);
    // Set for both outcomes, so the next call of Lex goes on between entries; a '*' under the
    // scanner is still unread and opens the next one.
    state = SC_BETWEEN;
    // The line under the scanner already belongs to the next entry.
    if (callback && !AtEnd())
        callback->EndEntry();
    if (failed) {
        parts.clear();
        return kLexFailed;
    }
    return kLexEntry;
}
