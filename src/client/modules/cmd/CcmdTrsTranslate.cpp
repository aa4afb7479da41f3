// One step of the translation run: the sentence's checks, the memory, the engine request, the
// engine's answer and the split retry.
#include <algorithm>
#include <array>
#include <cstring>

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/cmd/CcmdBase.h"
#include "modules/cmd/CcmdEngineData.h"
#include "modules/cmd/CcmdTrsState.h"
#include "modules/data/CdataNBase.h"
#include "modules/docparam/CdataDocParam.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

namespace {

// The comparison in doTranslateOne is "greater than", so a sentence of exactly 1024 stays whole
// and one of 1025 is split.
constexpr int32_t kLongSentence = 1024;
// 2 * 1024 + 1: two bytes for each unit of kLongSentence and the closing NUL.
constexpr int kSourceBytes = 2049;
constexpr int kResultBytes = 4096;
constexpr int kFetchBytes = 2048;
// One leading value, then three for each phrase. SplitAtPhrase takes a nonzero leading value to
// mean that the sentence already has phrases.
constexpr int kPhraseListValues = 1 + 3 * kNMaxPhrases;
constexpr int16_t kSplitPhraseType = 5;

using PhraseList = std::array<int16_t, kPhraseListValues>;

CcmdAppLink* app() { return CcmdAppLink::Get(); }

// Asked again after each step that may let a stop in, such as the message pump or the memory
// search, because the flag lives in the shared run record.
bool stopRequested(const DtrsRunInfo& rec) { return (rec.wFlags & DtrsRunInfo::kStopRequested) != 0; }

// An empty text counts as blank too, since all_of is true for an empty range. A full-width space
// does not count, because its two bytes are neither a space nor a tab.
bool onlyBlanks(const std::string& text)
{
    const size_t limit = std::min<size_t>(text.size(), kLongSentence + 1);
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(limit),
                       [](char c) { return c == ' ' || c == '\t'; });
}

// Flags of a sentence translated by the memory, by the kind of match.
uint16_t memoryFlags(int kind)
{
    // The order of the tests decides when several bits are set: kind 0x1004 gives 0x301, not
    // 0x601. Each result has 0x01 in its low byte; the kind of match is told by the high byte
    // alone.
    if (kind & 0x1)
        return 0x201;
    if (kind & 0x4)
        return 0x301;
    if (kind & 0x1000)
        return 0x601;
    if (kind & 0x200)
        return 0x401;
    if (kind & 0x400)
        return 0x501;
    if (kind & 0x2)
        return 0x701;
    return 0x001;
}

std::string visibleOriginal(CdataNBase& doc, int32_t sentence, uint16_t numbering)
{
    // Zero-filled, so the text comes back empty if the call writes nothing.
    std::array<char, kSourceBytes> buffer{};
    doc.GetVisibleText(sentence, kNSideOrg, buffer.data(), kSourceBytes, numbering);
    return buffer.data();
}

// Leaves the sentence untranslated and goes to the next one.
int leaveUntranslated(CcmdBase* cmd, int32_t sentence)
{
    // The old translation is removed before the step moves on, so a sentence without a match does
    // not keep a stale one.
    CcmdTrsState::ClearTranslation(cmd, sentence);
    if (CcmdEditLink* edit = cmd->GetEdit())
        edit->ClearTempMark();
    return CcmdTrsState::SkipSentence(cmd);
}

// strchr also finds the terminating NUL of its list, so '\0' has to be ruled out separately.
bool isEnglishPunct(char c) { return std::strchr(".?!;:", c) != nullptr && c != '\0'; }
bool isRunChar(char c) { return c == ' ' || c == ',' || isEnglishPunct(c); }

uint16_t dbcsAt(const std::string& t, size_t p)
{
    // The casts stop a signed char from spreading its sign into the high byte: bytes 0x81 0x42
    // give 0x8142. A last byte without a partner gives 0, which matches none of the marks, so
    // callers need no bounds check.
    return p + 1 < t.size() ? static_cast<uint16_t>((static_cast<uint8_t>(t[p]) << 8) | static_cast<uint8_t>(t[p + 1])) : 0;
}

// Full-width punctuation after which a Japanese sentence may be cut: 。、，？！；：
bool isJapaneseCutMark(uint16_t c)
{
    return c == 0x8142 || c == 0x8141 || c == 0x8143 || c == 0x8148 || c == 0x8149 || c == 0x8147 || c == 0x8146;
}

// What the trimmed end of a Japanese text drops: also the full-width full stop "．" and space.
bool isJapaneseTrailMark(uint16_t c) { return isJapaneseCutMark(c) || c == 0x8144 || c == 0x8140; }

// What may follow a Japanese cut mark before the second part: blanks and closing punctuation.
bool isJapaneseRunMark(uint16_t c) { return c == 0x8140 || c == 0x8176 || c == 0x8144 || isJapaneseCutMark(c); }

// Prefers the last comma and space in the middle half of the trimmed text, else the space nearest
// the middle. For "We came home, and then we slept." the trimmed length is 31 and the window is 7
// to 23. The comma at 12 gives the ranges 0-11 and 14-30; the comma and its space belong to
// neither.
bool splitEnglish(const std::string& t, uint16_t range[4])
{
    size_t lead = 0;
    while (lead < t.size() && static_cast<uint8_t>(t[lead]) <= 0x20)
        ++lead;
    size_t len = t.size();
    while (len > lead && (static_cast<uint8_t>(t[len - 1]) <= 0x20 || isEnglishPunct(t[len - 1])))
        --len;
    if (len <= lead)
        return false;
    // Cuts are looked for between the first and third quarter, so that neither part becomes very
    // short.
    const size_t n = len - lead, q1 = lead + n / 4, q3 = lead + 3 * n / 4;
    long firstEnd = -1;
    size_t secondStart = 0;
    for (size_t c = q1; c <= q3 && c + 1 < len; ++c) {
        if (t[c] != ',' || t[c + 1] != ' ')
            continue;
        size_t s = c + 1;
        while (s < len && isRunChar(t[s]))
            ++s;
        // A run of blanks and punctuation that reaches the end leaves nothing for a second part.
        // Such a comma is passed over and an earlier one stays chosen.
        if (s < len) {
            firstEnd = static_cast<long>(c) - 1;
            secondStart = s;
        }
    }
    if (firstEnd < 0) {
        long choice = -1;
        for (size_t p = q1; p < len; ++p) {
            if (t[p] != ' ')
                continue;
            // Stops once the previous space is at least as close to the middle as this one, which
            // holds when both positions add up to len or more. With len 20 and spaces at 6, 12 and
            // 15, 12 replaces 6 (20 - 12 = 8 is more than 6), then 15 ends the search (5 is not
            // more than 12).
            if (p > q3 || (choice >= 0 && static_cast<long>(len - p) <= choice))
                break;
            choice = static_cast<long>(p);
        }
        if (choice < 0)
            return false;
        firstEnd = choice - 1;
        secondStart = static_cast<size_t>(choice);
        while (secondStart < len && t[secondStart] == ' ')
            ++secondStart;
    }
    // Both parts must hold at least one byte.
    if (firstEnd < static_cast<long>(lead) || secondStart >= len)
        return false;
    // Ends are inclusive, hence len - 1. The offsets are stored in 16 bits, which is ample for the
    // text DoDone passes, as it comes from a buffer of kSourceBytes.
    range[0] = static_cast<uint16_t>(lead);
    range[1] = static_cast<uint16_t>(firstEnd);
    range[2] = static_cast<uint16_t>(secondStart);
    range[3] = static_cast<uint16_t>(len - 1);
    return true;
}

// Same plan as splitEnglish, but it moves by whole characters: first the last punctuation mark in
// the middle half, then, without one, the last change from hiragana to kanji there. The range is
// written only on success.
bool splitJapanese(const std::string& t, uint16_t range[4])
{
    // Character starts, so that nothing is cut inside a double-byte character.
    std::vector<size_t> starts;
    // A lead byte that ends the text has no second byte and counts as one character, so the walk
    // does not read past the end.
    for (size_t p = 0; p < t.size(); p += IsSjisLeadByte(static_cast<uint8_t>(t[p])) && p + 1 < t.size() ? 2 : 1)
        starts.push_back(p);
    size_t first = 0;
    while (first < starts.size()) {
        const size_t p = starts[first];
        if (static_cast<uint8_t>(t[p]) <= 0x20 || dbcsAt(t, p) == 0x8140)
            ++first;
        else
            break;
    }
    // Trims backwards through the list of starts. Going back byte by byte would be ambiguous,
    // since the second byte of a Shift-JIS character can have the value of a lead byte.
    size_t last = starts.size();
    while (last > first) {
        const size_t p = starts[last - 1];
        const uint8_t b = static_cast<uint8_t>(t[p]);
        const bool dbcs = IsSjisLeadByte(b) && p + 1 < t.size();
        if ((!dbcs && (b <= 0x20 || isEnglishPunct(t[p]))) || (dbcs && isJapaneseTrailMark(dbcsAt(t, p))))
            --last;
        else
            break;
    }
    if (last <= first)
        return false;
    const size_t lead = starts[first];
    // last is an index one past the final kept character, so len is the byte offset where that
    // character ends.
    const size_t len = last < starts.size() ? starts[last] : t.size();
    const size_t n = len - lead, q3 = lead + 3 * n / 4;
    // Starts one byte before the quarter mark. The test keeps the unsigned subtraction from
    // wrapping when that mark is 0, as with a three-byte text without leading blanks.
    const size_t from = lead + n / 4 >= 1 ? lead + n / 4 - 1 : 0;
    long firstEnd = -1;
    size_t secondStart = 0;
    for (size_t i = first; i < last; ++i) {
        const size_t p = starts[i];
        if (p < from)
            continue;
        if (p > q3)
            break;
        const uint8_t b = static_cast<uint8_t>(t[p]);
        size_t s = 0;
        // A single-byte mark counts only with a space behind it, so the point in "3.5" is no place
        // to cut. The b != 0 test is needed because strchr would match a NUL.
        if (!IsSjisLeadByte(b) && std::strchr(",.?!;:", static_cast<char>(b)) && b != 0 && p + 1 < len && t[p + 1] == ' ') {
            s = p + 1;
            while (s < len && isRunChar(t[s]))
                ++s;
        } else if (IsSjisLeadByte(b) && isJapaneseCutMark(dbcsAt(t, p))) {
            s = p + 2;
            while (s < len) {
                if (t[s] == ' ')
                    ++s;
                else if (IsSjisLeadByte(static_cast<uint8_t>(t[s])) && isJapaneseRunMark(dbcsAt(t, s)))
                    s += 2;
                else
                    break;
            }
        } else {
            continue;
        }
        // Later marks could not leave a second part either, so the search ends and keeps an
        // earlier cut if there was one.
        if (s >= len)
            break;
        // The first part ends just before the mark, which is dropped with the run behind it. The
        // loop goes on, so a later mark in the window replaces this one.
        firstEnd = static_cast<long>(p) - 1;
        secondStart = s;
    }
    if (firstEnd < 0) {
        // A hiragana followed by a kanji.
        for (size_t i = first; i + 1 < last; ++i) {
            const size_t p = starts[i];
            if (p < from)
                continue;
            if (p > q3)
                break;
            const size_t next = starts[i + 1];
            const bool hiragana = static_cast<uint8_t>(t[p]) == 0x82 && next == p + 2
                                  && static_cast<uint8_t>(t[p + 1]) >= 0x92;
            // In Shift-JIS, kanji start at lead byte 0x88.
            const bool kanji = static_cast<uint8_t>(t[next]) > 0x87 && IsSjisLeadByte(static_cast<uint8_t>(t[next]));
            if (hiragana && kanji) {
                // Nothing is dropped here, unlike at a mark. A hiragana at bytes 10 and 11 before
                // a kanji at 12 gives a first part ending at 11 and a second starting at 12.
                firstEnd = static_cast<long>(p) + 1;
                secondStart = next;
            }
        }
    }
    // Also catches the case where neither search found a cut, as firstEnd is then still -1.
    if (firstEnd < static_cast<long>(lead) || secondStart >= len)
        return false;
    range[0] = static_cast<uint16_t>(lead);
    range[1] = static_cast<uint16_t>(firstEnd);
    range[2] = static_cast<uint16_t>(secondStart);
    range[3] = static_cast<uint16_t>(len - 1);
    return true;
}

}  // namespace

bool CcmdTrsState::FindSplitRange(const char* text, bool english, uint16_t range[4])
{
    if (!text || !range)
        return false;
    const std::string t(text);
    return english ? splitEnglish(t, range) : splitJapanese(t, range);
}

// The source must be the visible text of the current sentence, because the offsets found in it
// become phrase positions. The phrases are stored in the document, where the next doTranslateOne
// picks them up for its request.
int CcmdTrsState::SplitAtPhrase(CcmdBase* cmd, const std::string& source)
{
    CcmdEditLink* edit = cmd->GetEdit();
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!doc || !rec)
        return 0;
    const uint16_t numbering = edit->GetNumbering();
    const int32_t u = rec->nCurrent;
    PhraseList list{};
    // A sentence that already has phrases is refused, so the split never mixes with them.
    if (doc->GetPhraseList(u, kNSideOrg, numbering, list.data()) < 0 || list[0] != 0)
        return 0;
    uint16_t range[4] = {};
    if (!FindSplitRange(source.c_str(), edit->IsOrgEnglish(), range))
        return 0;
    const auto afterLast = [&source](uint16_t last) {
        return static_cast<int32_t>(last) + (IsSjisLeadByte(static_cast<uint8_t>(source[last])) ? 2 : 1);
    };
    const bool ok = doc->SetPhrase(u, range[0], afterLast(range[1]), kNSideOrg, numbering, kSplitPhraseType, 1, 0, 0, 0) >= 0
                    && doc->SetPhrase(u, range[2], afterLast(range[3]), kNSideOrg, numbering, kSplitPhraseType, 1, 0, 0, 0) >= 0;
    // Either both ranges are set or neither: if the second fails, the first is taken back.
    if (!ok) {
        doc->ClearPhrases(u, kNSideOrg, numbering, 0);
        return 0;
    }
    return 1;
}

// Works on rec->nCurrent and tries the cheap outcomes first: locked, unnumbered or blank
// sentences, then the memory, and last the engine. It does not wait for the engine. The answer
// comes back as the kStepDone event, and CcmdTrsStateConduct::DoDone stores it and calls this
// again for the next sentence.
int CcmdTrsState::doTranslateOne(CcmdBase* cmd)
{
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    CcmdEditLink* edit = cmd->GetEdit();
    CcmdFrameLink* frame = cmd->GetFrame();
    CengineAccessBase* engine = cmd->GetEngineAccess();
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!rec || rec->wFlags == 0 || stopRequested(*rec) || !doc || !frame || !engine)
        return 0;
    PumpMessages();
    // A stop handled by the pumped message ends the step here.
    if (rec->wFlags == 0 || stopRequested(*rec))
        return 0;
    const uint16_t numbering = edit->GetNumbering();
    CmsgApi* msg = cmd->GetMsgApi();
    const int32_t u = rec->nCurrent;
    edit->ClearTempMark();
    edit->SetTrsCurSent(u);
    edit->SetCaret(u, 0, kNSideOrg);
    if (!edit->ScrollToSent(u))
        edit->RepaintSent(u == rec->nStart ? u : u - 1);

    // Just the low byte is compared. Such a run keeps the option code already in the record; in
    // other runs each sentence's own pattern overwrites it.
    const bool optionRun = (rec->wFlags & 0xFF) == 2;
    uint16_t pattern = rec->wOptionCode;
    if (!optionRun) {
        pattern = doc->GetSentPattern(u, numbering);
        rec->wOptionCode = pattern;
    }
    // The shift applies only to what the engine gets, for example 0x3 becomes 0x30. The record
    // keeps the unshifted value, which is later stored with the sentence.
    const uint16_t enginePattern = frame->GetTranKind() == 1 ? static_cast<uint16_t>(pattern << 4) : pattern;

    // The high byte, which holds the kind of match, is cut off here.
    const uint16_t sentFlags = doc->GetSentFlags(u, numbering) & 0xFF;
    const bool single = rec->nStart == rec->nEnd;
    if (sentFlags & (kNFlagTransLock | kNFlagUserLock)) {
        if (msg && IsActiveFrame(cmd))
            msg->Display(0x100u, 40209);
        if (single) {
            rec->wMsgSuppressed = 1;
            ShowStepSignal(cmd);
        }
        ++rec->nLockedCount;
        return SkipSentence(cmd);
    }
    if (sentFlags & kNFlagUnnumbered) {
        if (msg && IsActiveFrame(cmd))
            msg->Display(0x100u, 40326);
        if (single) {
            rec->wMsgSuppressed = 1;
            ShowStepSignal(cmd);
        }
        // With a stop already set, the run ends at this point instead of going on to the next
        // sentence.
        if (stopRequested(*rec)) {
            PostToView(cmd, EcmdTrsId::kStepDone);
            cmd->SetTrsState(NewTrsStateDone());
            return 1;
        }
        return SkipSentence(cmd);
    }
    rec->wMsgSuppressed = 0;

    // An option run with code 0 goes ahead without this preparation. When the preparation fails,
    // the sentence is skipped without clearing its translation here.
    if (!(optionRun && rec->wOptionCode == 0) && doc->PrepareSentForTrans(u, numbering) < 0)
        return SkipSentence(cmd);

    const int16_t lengthMode = numbering == kNNumberSent ? 1 : 3;
    int32_t length = doc->GetTextLength(u, kNSideOrg, lengthMode, 0);
    if (length > kLongSentence) {
        if (doc->SplitLongSent(u, kLongSentence, numbering) < 0) {
            ShowStepSignal(cmd);
            return SkipSentence(cmd);
        }
        // The split adds a sentence inside the run, so the end moves along: a run over 5 to 8
        // becomes 5 to 9 and the new sentence gets its own step. The length is then measured
        // again, as the current sentence is now shorter.
        ++rec->nEnd;
        edit->RepaintSent(u);
        length = doc->GetTextLength(u, kNSideOrg, lengthMode, 0);
    }
    std::string source = visibleOriginal(*doc, u, numbering);
    if (length == 0 || onlyBlanks(source)) {
        ClearTranslation(cmd, u);
        doc->PutSentFlags(u, 0, numbering, 1);
        return SkipSentence(cmd);
    }

    CdataDocParam* param = frame->GetDocParam();
    const bool preSearch = param && param->IsTMPreSearch();
    const int modes = param ? param->GetTMSearchFlags() : 0;
    // The memory is searched for sentences without the shift mark and without mixed phrases, if
    // the code or pattern is 0 or the document settings ask for memory results.
    const bool memoryAllowed = !rec->wShift && doc->GetPhraseMix(u, kNSideOrg, numbering) == 0
                               && ((optionRun && rec->wOptionCode == 0) || (!optionRun && pattern == 0)
                                   || (param && param->IsUseTMResult()));
    bool tried = false;
    if (memoryAllowed && modes != 0) {
        // Set before it is known whether the memory can be reached, so a busy window counts as a
        // search without a match.
        tried = true;
        CcmdTrmLink* trm = nullptr;
        if (app() && app()->IsTrmWindowBusy())
            ++rec->nTMBusyCount;
        else if (app() && !stopRequested(*rec))
            trm = app()->GetTrmAccess();
        if (trm) {
            // Raised before the search and left raised on a match. It tells DoDone that the
            // translation is already stored and that there is no engine answer to fetch.
            rec->wFlags |= DtrsRunInfo::kMemoryPending;
            std::array<char, kResultBytes> result{};
            PhraseList orgList{}, trnList{};
            const int hit = trm->TMSrch2(engine, source.c_str(), result.data(), kResultBytes, modes, orgList.data(),
                                         trnList.data());
            if (hit == 0) {
                // A stop that came in during the search wins: the match is not stored.
                if (stopRequested(*rec))
                    return 1;
                // Ends the text even if the search filled the whole buffer.
                result.back() = '\0';
                const int kind = trm->TMGetTranType();
                doc->SetText(u, kNSideTrn, result.data(), numbering, 1, 1);
                doc->SetExtraData(u, numbering, 0, nullptr, 0, nullptr, 0);
                doc->PutSentFlags(u, memoryFlags(kind), numbering, 1);
                doc->SetSentPattern(u, rec->wOptionCode, numbering, 1);
                // 0x1604 joins the bits 0x1000, 0x400, 0x200 and 0x4, so the phrase list is passed
                // for those kinds; a kind of just 0x1 or 0x2 gets null.
                doc->ColourWords(u, numbering, nullptr, 0, (kind & 0x1604) ? trnList.data() : nullptr);
                doc->FlushCurSent();
                edit->ClearTempMark();
                // The same event id as the engine's answer, so DoDone moves the run on in both
                // cases.
                PostToView(cmd, EcmdTrsId::kStepDone);
                return 1;
            }
        }
        // Without a match the mark must go, or DoDone would take the engine's answer for a memory
        // result and never fetch it.
        rec->wFlags &= static_cast<uint16_t>(~DtrsRunInfo::kMemoryPending);
        if (preSearch)
            return leaveUntranslated(cmd, u);
    }
    // Together with the check above, this means that with pre-search on, a sentence reaches the
    // engine only when wShift is set.
    if (!tried && !rec->wShift && preSearch)
        return leaveUntranslated(cmd, u);

    // From here source holds the text meant for the engine, no longer the visible one. DoDone
    // therefore reads the visible text again before it splits.
    if (doc->GetOrgForTrans(u, source, numbering) <= 0) {
        ClearTranslation(cmd, u);
        return SkipSentence(cmd);
    }
    PhraseList orgList{};
    if (doc->GetPhraseList(u, kNSideOrg, numbering, orgList.data()) < 0) {
        if (msg)
            msg->Display(frame->GetWindow(), 0x202u, 40294, rec->nEnd - rec->nStart);
        return SkipSentence(cmd);
    }
    doc->PutSentFlags(u, sentFlags, numbering, 1);
    // Last check before sending; nothing is on its way yet, so 0 is right.
    if (rec->wFlags == 0 || stopRequested(*rec))
        return 0;

    CengineAccessParam request;
    request.SetTranslateOriginalText(enginePattern, source);
    request.SetTranslatePhraseOrg(orgList.data());
    request.SetTranslateCmdID(EcmdTrsId::kStepDone);
    if (engine->Request(EengineRequest::kTranslate, &request)) {
        const int timeOut = app() ? app()->GetEngineTimeOut() : 60000;
        // One and a half times the engine's own time-out: 60000 gives 90000 ms. The timer starts
        // only for an accepted request, and DoDone stops it.
        const auto interval = std::chrono::milliseconds(timeOut + timeOut / 2);
        if (app())
            app()->SetTimer(frame->GetWindow(), frame->GetEngineTimerId(), interval);
        CtraceApi::TraceInfo(__FILE__, __LINE__, 4);
        CtraceApi::TraceFile("CcmdTrsState::doTranslateOne() SetTimer %d ms", static_cast<int>(interval.count()));
        return 1;
    }
    ClearTranslation(cmd, u);
    edit->RepaintSent(u);
    ShowStepSignal(cmd);
    const int code = engine->GetResultCode();
    int level = 0;
    const unsigned id = CmsgApi::GetId(code, level);
    // A code with the general engine error id is raised to level 3, so it ends the run whatever
    // level GetId gave.
    if (id == CmsgApi::kEngineErrorId) {
        if (msg)
            msg->Display(frame->GetWindow(), 0x202u, 40215, u, code);
        level = 3;
    } else {
        ShowResultCode(cmd, code);
    }
    if ((level & 0xFF) == 3) {
        // The event is queued, so it is handled after the idle state has become current.
        rec->wFlags |= DtrsRunInfo::kEndedByFailure;
        PostToView(cmd, EcmdTrsId::kStepDone);
        cmd->SetTrsState(NewTrsStateDone());
        return 0;
    }
    // Any other level leaves the run waiting for the user's stop. Stop is offered only while the
    // frame is busy, so a run refused at its first sentence must not look idle.
    if (CcmdTrsState* state = cmd->GetTrsState(); state && state->GetKind() == Kind::Done)
        cmd->SetTrsState(NewTrsStateConduct());
    return 0;
}

// Handles the end of one sentence: takes over the engine's answer, or notes that the memory
// already stored one, then starts the next sentence or ends the run. A failed answer may first
// lead to one retry with the sentence split in two.
int CcmdTrsStateConduct::DoDone(CcmdBase* cmd)
{
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    CcmdEditLink* edit = cmd->GetEdit();
    CengineAccessBase* engine = cmd->GetEngineAccess();
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!rec)
        return 0;
    if (rec->wFlags & DtrsRunInfo::kEndAtNextStep) {
        cmd->SetTrsState(NewTrsStateDone());
        return CcmdTrsState::DoDone(cmd);
    }
    if (rec->wFlags == 0) {
        ShowStepSignal(cmd);
        return 1;
    }
    if (rec->wFlags & DtrsRunInfo::kMemoryPending) {
        // Cleared at once, so that the next sentence's engine answer is not mistaken for a memory
        // result.
        rec->wFlags &= static_cast<uint16_t>(~DtrsRunInfo::kMemoryPending);
    } else if (rec->nCurrent < 1 || !doc || !engine) {
        ShowStepSignal(cmd);
        cmd->SetTrsState(NewTrsStateDone());
        return CcmdTrsState::DoDone(cmd);
    } else {
        const uint16_t numbering = edit->GetNumbering();
        const int32_t u = rec->nCurrent;
        CengineAccessParam answer;
        answer.SetTranslateBufferSize(kFetchBytes);
        const int fetched = engine->Request(EengineRequest::kTranslateResult, &answer);
        CcmdFrameLink* frame = cmd->GetFrame();
        // Stopped whether or not the fetch worked, since the engine has answered either way.
        if (frame && app())
            app()->KillTimer(frame->GetWindow(), frame->GetEngineTimerId());
        if (fetched) {
            if (stopRequested(*rec)) {
                edit->ClearTempMark();
                cmd->SetTrsState(NewTrsStateDone());
                // Fetched through the command, so the stop goes to the idle state just set and not
                // to this object. The answer is dropped.
                return cmd->GetTrsState()->DoStop(cmd);
            }
            rec->nSplitSent = 0;
            // Keeps the low flags except bit 0, then sets 0x101: 0x0304 becomes 0x0105. A high
            // byte of 1 marks an engine result, as memoryFlags never returns it.
            const uint16_t newFlags = static_cast<uint16_t>((doc->GetSentFlags(u, numbering) & 0xFE) | 0x101);
            doc->SetText(u, kNSideTrn, answer.GetTranslateText().c_str(), numbering, 1, 1);
            const std::vector<uint8_t>& info = answer.GetTranslateInfo();
            const std::vector<int16_t>& phraseTrs = answer.GetTranslatePhraseTrs();
            doc->SetExtraData(u, numbering, static_cast<int32_t>(info.size()), info.empty() ? nullptr : info.data(), 1,
                              phraseTrs.empty() ? nullptr : phraseTrs.data(), 1);
            doc->PutSentFlags(u, newFlags, numbering, 1);
            doc->SetSentPattern(u, rec->wOptionCode, numbering, 1);
            doc->FlushCurSent();
            edit->SetTempMark(u);
            doc->ClearUndoHistory();
            if (numbering != kNNumberSent) {
                // The caret goes behind the last byte of the translation, or to 0 when there is no
                // text.
                const char* trn = doc->GetText(u, kNSideTrn, numbering);
                edit->SetCaret(u, trn ? static_cast<int32_t>(std::strlen(trn)) : 0, kNSideTrn);
            }
        } else {
            const int code = engine->GetResultCode();
            int level = 0;
            const unsigned id = CmsgApi::GetId(code, level);
            CtraceApi::TraceInfo(__FILE__, __LINE__, 1);
            CtraceApi::TraceFile("CcmdTrsStateConduct::DoDone() eRequestTypeTranslateResult nId = %d,nRetCode = "
                                 "%d,nLevel = %x(%d),count = %d",
                                 static_cast<int>(id), code, level, level, u);
            if (code == -1000 || code == -1002 || code == -1003 || code == -3000) {
                // nSplitSent remembers the sentence that has had its split retry. A second failure
                // removes the phrases instead of splitting again, which keeps the run from
                // repeating the same sentence forever.
                if (rec->nSplitSent == u) {
                    doc->ClearPhrases(u, kNSideOrg, numbering, 1);
                } else {
                    const std::string source = visibleOriginal(*doc, u, numbering);
                    if (SplitAtPhrase(cmd, source)) {
                        // Noted before the retry is sent, so its answer finds the mark.
                        rec->nSplitSent = u;
                        if (doTranslateOne(cmd))
                            return CcmdTrsState::DoConduct(cmd);
                    }
                }
            }
            rec->nSplitSent = 0;
            ShowStepSignal(cmd);
            edit->ClearTempMark();
            // In a run of several sentences, a failure below level 3 does not end the run: the
            // code falls through to the next sentence.
            if (rec->nStart == rec->nEnd || (level & 0xFF) == 3) {
                if (app() && frame)
                    app()->ActivateFrame(frame);
                // The message names the sentence, as a refused request's does.
                if (id == CmsgApi::kEngineErrorId && cmd->GetMsgApi())
                    cmd->GetMsgApi()->Display(frame ? frame->GetWindow() : nullptr, 0x202u, 40215, u, code);
                else
                    ShowResultCode(cmd, code);
                rec->wFlags |= DtrsRunInfo::kEndedByFailure;
                PostToView(cmd, EcmdTrsId::kStepDone);
                cmd->SetTrsState(NewTrsStateDone());
                return 0;
            }
        }
    }
    // nEnd is read afresh each time because a long sentence may have been split and moved it.
    if (rec->nCurrent + 1 <= rec->nEnd) {
        ++rec->nCurrent;
        // DoConduct follows only when the step returned 1. After a 0, any state the run needs next
        // has already been set.
        if (doTranslateOne(cmd))
            CcmdTrsState::DoConduct(cmd);
        return 1;
    }
    PostToView(cmd, EcmdTrsId::kStepDone);
    cmd->SetTrsState(NewTrsStateDone());
    return 1;
}
