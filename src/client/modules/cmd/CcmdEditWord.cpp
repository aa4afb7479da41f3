/*
 * Finds which words of an original and its translation belong together, marks them, lists other
 * equivalents and parts of speech, and applies the one chosen. A sentence is read from the
 * document into the member buffers and given to the engine; after that the engine can be asked
 * about a position and answers with ranges and a word number. That number stays in the view's word
 * state, where the popup, the choice and the unlearning pick it up in later commands. A change
 * comes back from the engine as new text, phrase lists and data, which are written to the document
 * before the correspondence is shown again. Another interpretation takes a separate path:
 * translate, let the user choose, fetch the chosen solution.
 */
#include "modules/cmd/CcmdEdit.h"

#include <algorithm>
#include <cstring>

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/edit/CeditNEditBase.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

namespace {

constexpr unsigned kStatus = 0x100;
constexpr unsigned kFrameRefused = 0x2101;
constexpr unsigned kEngineFailure = 0x102;

// Engine and document texts are Shift-JIS; messages, menus and the name table are UTF-8.
std::string utf8(const std::string& sjis)
{
    // Text that cannot be converted is returned unchanged, so a message or menu still has
    // something to show.
    std::string out;
    if (!codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out))
        return sjis;
    return out;
}

bool isLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Characters of Shift-JIS text (a lone lead byte at the end counts as one).
int32_t countChars(const std::string& text)
{
    // One ASCII letter followed by one double-byte character is three bytes and counts as 2.
    int32_t n = 0;
    for (size_t i = 0; i < text.size(); ++n)
        i += isLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
    return n;
}

// Empty after at most 1,025 leading blanks and tabs.
bool blankText(const std::string& text)
{
    // The limit matters for long runs: 1,025 blanks count as blank, while 1,026 count as text
    // because the scan stops before the end.
    size_t i = 0;
    while (i < text.size() && i < 1025 && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i >= text.size();
}

// The first index is the direction. A name's position selects its category in kPartsCategory, so
// the two tables must be changed together. The first empty name ends a row's search.
const char* const kPartsNames[2][18] = {
    {"名詞", "自動詞", "他動詞", "動詞(原形)", "動詞", "動名詞", "過去分詞", "現在分詞", "形容詞", "副詞", "副詞句",
     "前置詞句", "従属接続詞", "前置詞", "単位", "固有名詞", "不定", ""},
    {"名詞", "動詞", "形容詞", "形容動詞", "副詞", "格助詞", "連体助詞", "不定", "", "", "", "", "", "", "", "", "", ""},
};
// Several names share a category: in direction 0 every verb form from index 1 to 7 gives 1. The
// numbers mean something only together with the direction, since an adverb (副詞) is 3 in direction
// 0 and 4 in direction 1.
const int kPartsCategory[2][17] = {
    {0, 1, 1, 1, 1, 1, 1, 1, 2, 3, 3, 3, 4, 5, 6, 7, -1},
    {0, 1, 2, 3, 4, 5, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// Only ASCII letters are folded. The bytes of multi-byte UTF-8 characters are 0x80 and up, so
// Japanese names are compared exactly.
bool equalNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

DeditNMarks toEditMarks(const DengineMarks& m)
{
    DeditNMarks out;
    out.orgCount = m.orgCount;
    out.trnCount = m.trnCount;
    // All ten slots are copied, used or not; the two counts tell the reader how many hold ranges,
    // original ones first.
    for (int i = 0; i < 10; ++i) {
        out.ranges[i][0] = m.ranges[i][0];
        out.ranges[i][1] = m.ranges[i][1];
    }
    return out;
}

}  // namespace

// Word finding.

int CcmdEdit::CharClass(const std::string& text, size_t at)
{
    // The offset must lie inside the text and on the first byte of a character; a trail byte would
    // be classed as if it began one.
    const auto c = static_cast<uint8_t>(text[at]);
    if (c < 0x80)
        return ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? 0 : 1;
    if (c >= 0xA0 && c <= 0xDF)
        return 2;
    // A byte that cannot start a complete character, such as a lead byte at the very end, is
    // treated like ASCII punctuation.
    if (!isLead(c) || at + 1 >= text.size())
        return 1;
    const unsigned code = c * 256u + static_cast<uint8_t>(text[at + 1]);
    // These marks lie below the hiragana range and would otherwise come out as class 7. Their own
    // class lets FindWordAt attach them to the kana beside them.
    if (code == 0x814A || code == 0x814B || code == 0x815B)
        return 5;
    if (code >= 0x829F && code <= 0x82F1)
        return 3;
    if (code >= 0x8340 && code <= 0x8396)
        return 4;
    // Kanji begin at 0x889F in Shift-JIS. What remains below it, such as the full-width letter A
    // at 0x8260, is class 7, not class 0.
    return code < 0x889F ? 7 : 6;
}

bool CcmdEdit::FindWordAt(const std::string& text, size_t at, size_t& start, size_t& end)
{
    // The text is split into characters, with the first byte and class of each, and the word grows
    // from the character under the offset. With characters starting at bytes 0, 1 and 3, offset 2
    // finds the third start as the first one beyond it and steps back to the character at byte 1.
    std::vector<size_t> pos;
    std::vector<int> cls;
    for (size_t i = 0; i < text.size();) {
        pos.push_back(i);
        cls.push_back(CharClass(text, i));
        i += isLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    // With an offset inside the text at least one start is not beyond it, so the step back by one
    // below cannot underflow.
    if (pos.empty() || at >= text.size())
        return false;
    // The character holding the byte (snapping back to its first byte).
    size_t k = static_cast<size_t>(std::upper_bound(pos.begin(), pos.end(), at) - pos.begin()) - 1;
    const int a = cls[k];
    size_t first = k, last = k;
    if (a != 5) {
        // A word is a run of one class, except that hiragana and katakana also take in the marks
        // of class 5. Kanji followed by hiragana therefore ends at the change of script.
        const auto continues = [a](int c) { return c == a || ((a == 3 || a == 4) && c == 5); };
        while (first > 0 && continues(cls[first - 1]))
            --first;
        // A run of kana starts with kana, not with a mark before it.
        while (first < k && cls[first] == 5)
            ++first;
        while (last + 1 < pos.size() && continues(cls[last + 1]))
            ++last;
    } else {
        // On a mark, the nearest character to the left that is not a mark decides the script. In
        // ラーメン the classes are 4 5 4 4: from the second character j goes to 0, the run is
        // katakana, and the word grows to all four. If no kana stands before the mark, the mark
        // alone is the word.
        size_t j = k;
        while (j > 0 && cls[j] == 5)
            --j;
        const int run = cls[j];
        if (run == 3 || run == 4) {
            first = j;
            while (first > 0 && (cls[first - 1] == run || cls[first - 1] == 5))
                --first;
            // Drops marks at the head of the run. The loop ends at j at the latest, because that
            // character is kana.
            while (cls[first] == 5)
                ++first;
            while (last + 1 < pos.size() && (cls[last + 1] == run || cls[last + 1] == 5))
                ++last;
        }
    }
    start = pos[first];
    // The end is the first byte of the next character, so a double-byte last character is included
    // whole.
    end = last + 1 < pos.size() ? pos[last + 1] : text.size();
    return true;
}

int CcmdEdit::PartsCategory(int direction, const std::string& name)
{
    // The direction indexes both tables, so any other value is turned away first. A name that is
    // not listed also gives -1.
    if (direction != 0 && direction != 1)
        return -1;
    for (int i = 0; i < 18 && kPartsNames[direction][i][0]; ++i)
        if (equalNoCase(name, kPartsNames[direction][i]))
            return i < 17 ? kPartsCategory[direction][i] : -1;
    return -1;
}

std::string CcmdEdit::MenuText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

// Shared steps.

void CcmdEdit::setDictMode(int mode)
{
    // Callers set mode 0 before they ask the engine for word lists or change a word, and mode 1
    // when done. Without document parameters or an engine the call has no effect.
    CcmdFrameLink* frame = GetFrame();
    CdataDocParam* params = frame ? frame->GetDocParam() : nullptr;
    if (params && GetEngineAccess())
        params->SetDictToEngine(GetEngineAccess(), mode, 1, 0);
}

// Learning needs the learning dictionary to be both in use and writable; without document
// parameters it counts as off.
bool CcmdEdit::learningActive()
{
    CcmdFrameLink* frame = GetFrame();
    CdataDocParam* params = frame ? frame->GetDocParam() : nullptr;
    if (!params)
        return false;
    const DdataDocParamDictInfo& info = params->GetDictInfo();
    return info.m_bUseLearnDic != 0 && info.m_bLearnDicReadOnly == 0;
}

bool CcmdEdit::readSentence(int32_t sentence)
{
    // Everything is emptied first, so a failed read leaves no text of an earlier sentence behind.
    // Slot 0 of each phrase list holds the count. Success with empty m_data means that the
    // sentence has no engine data, and callers that need the data must test for that.
    CdataNBase* d = doc();
    m_org.clear();
    m_trn.clear();
    m_data.clear();
    m_orgPhrases.assign(100, 0);
    m_trnPhrases.assign(100, 0);
    if (!d)
        return false;
    std::vector<char> buffer(4096, 0);
    if (d->GetVisibleText(sentence, kNSideOrg, buffer.data(), kTextLimit, numbering()) < 0)
        return false;
    m_org = buffer.data();
    if (d->GetVisibleText(sentence, kNSideTrn, buffer.data(), kTextLimit, numbering()) < 0)
        return false;
    m_trn = buffer.data();
    // A negative offset means no data record: the phrase lists then come from the document itself
    // instead of from the record.
    if (d->GetExtraOffset(sentence, numbering()) < 0) {
        d->GetPhraseList(sentence, kNSideOrg, numbering(), m_orgPhrases.data());
        d->GetPhraseList(sentence, kNSideTrn, numbering(), m_trnPhrases.data());
        return true;
    }
    // One byte over the limit tells a record that is too long.
    m_data.assign(kDataLimit + 1, 0);
    int32_t length = 0;
    if (d->GetExtraData(sentence, numbering(), &length, m_data.data(), kDataLimit + 1, m_orgPhrases.data(),
                        m_trnPhrases.data()) < 0)
        return false;
    // The clamp keeps a reported length within the buffer. A record of 64,001 bytes or more ends
    // up at 64,001, which loadSentToEngine then refuses as over the limit.
    m_data.resize(static_cast<size_t>(std::clamp(length, 0, kDataLimit + 1)));
    return true;
}

// Gives the engine the sentence that later questions refer to, so it has to succeed before
// getEquivAt or the list requests. With report false the same checks apply but no message appears.
bool CcmdEdit::loadSentToEngine(int32_t sentence, bool report)
{
    CcmdFrameLink* frame = GetFrame();
    CmsgApi* msg = GetMsgApi();
    const auto refuse = [&](unsigned id) {
        if (report && msg)
            msg->Display(frame ? frame->GetWindow() : nullptr, kFrameRefused, id);
        return false;
    };
    if (!readSentence(sentence))
        return refuse(40328);
    if (m_data.empty())
        return refuse(40210);
    if (m_data.size() > static_cast<size_t>(kDataLimit))
        return refuse(40203);
    // Slot 0 holds the number of phrases. More than 32 on either side, or a different number on
    // the two sides, is refused.
    if (m_orgPhrases[0] > kMaxPhrases || m_trnPhrases[0] > kMaxPhrases || m_orgPhrases[0] != m_trnPhrases[0])
        return refuse(40204);
    CengineAccessBase* engine = GetEngineAccess();
    if (!engine)
        return false;
    CengineAccessParam param;
    // The data and phrase buffers are passed by pointer, so the members must stay unchanged until
    // the request returns.
    param.SetEquivText(m_org, m_trn);
    param.SetEquivTranslateInfo(m_data.data(), static_cast<int>(m_data.size()));
    param.SetEquivPhraseOrg(m_orgPhrases.data());
    param.SetEquivPhraseTrs(m_trnPhrases.data());
    if (engine->Request(EengineRequest::kGiveEquivData, &param))
        return true;
    if (report)
        showEngineResult(engine->GetResultCode());
    return false;
}

// Turns a caret position into a word number and its ranges on both sides, for the sentence the
// engine holds. The outputs are written only on success, so callers start them at -1 and empty.
bool CcmdEdit::getEquivAt(uint16_t side, int32_t offset, DengineMarks& marks, int& word, bool report)
{
    CengineAccessBase* engine = GetEngineAccess();
    if (!engine)
        return false;
    CengineAccessParam param;
    param.SetEquivWhichStart(side, offset);
    if (engine->Request(EengineRequest::kGetEquiv, &param)) {
        marks = param.GetEquiv(word);
        return true;
    }
    if (report) {
        const int code = engine->GetResultCode();
        // These two codes get a message of their own; other failures are shown as the engine
        // reports them.
        if (code == -1012 || code == -1001) {
            if (CmsgApi* msg = GetMsgApi())
                msg->Display(kEngineFailure, 40219);
        } else {
            showEngineResult(code);
        }
    }
    return false;
}

// Which list comes back depends on allList in the view's word state, so that must be set before
// the call. A failure is reported here, and callers simply return.
bool CcmdEdit::getEquivList(int word, std::vector<DengineWordEntry>& list, int& canLearn, int& allList)
{
    CengineAccessBase* engine = GetEngineAccess();
    CcmdViewLink* view = GetView();
    if (!engine || !view)
        return false;
    CengineAccessParam param;
    param.SetWord(word, view->GetWordState().allList);
    if (!engine->Request(EengineRequest::kGetEquivList, &param)) {
        if (CmsgApi* msg = GetMsgApi())
            msg->Display(kEngineFailure, 40244, engine->GetResultCode());
        return false;
    }
    list = param.GetWordList();
    canLearn = param.IsCanLearn();
    allList = param.IsAllList();
    return true;
}

// Unlike getEquivList, a failure is silent and shows only as an empty list that cannot be learned
// from. Parts of speech are an extra in showCorrespondence, which goes on without them.
void CcmdEdit::getPartsList(int word, std::vector<DengineWordEntry>& list, int& canLearn)
{
    CengineAccessBase* engine = GetEngineAccess();
    CcmdViewLink* view = GetView();
    canLearn = 0;
    list.clear();
    if (!engine || !view)
        return;
    CengineAccessParam param;
    param.SetWord(word, view->GetWordState().allList);
    if (!engine->Request(EengineRequest::kGetPosList, &param))
        return;
    list = param.GetWordList();
    canLearn = param.IsCanLearn();
}

void CcmdEdit::setPartsCategory(int direction, const std::string& name)
{
    CcmdViewLink* view = GetView();
    // The name comes from the engine in Shift-JIS and the table is UTF-8, so it is converted
    // before the lookup. An unknown name stores -1.
    if (view)
        view->GetWordState().category = static_cast<int16_t>(PartsCategory(direction, utf8(name)));
}

void CcmdEdit::setMarks(int32_t sentence, const DengineMarks& marks)
{
    CeditNEditBase* ed = editor();
    if (!ed)
        return;
    // Marks that are not sound are not drawn; the old ones are cleared so they do not stay on the
    // wrong word.
    if (!marks.IsSound()) {
        ed->ClearMarks(1);
        return;
    }
    // The caret stays on its side, at the word's range there.
    ed->SetMarksPair(sentence, toEditMarks(marks), 0x8000, 0);
}

void CcmdEdit::selectWordAt(int32_t sentence, int32_t offset, uint16_t side)
{
    CdataNBase* d = doc();
    CeditNEditBase* ed = editor();
    if (!d || !ed)
        return;
    const char* text = d->GetText(sentence, side, numbering());
    if (!text || !*text || d->GetTextLength(sentence, side, 1, 0) <= 0)
        return;
    const std::string s = text;
    const int32_t at = d->CharToBytePos(sentence, side, offset, numbering(), 1);
    size_t b0 = 0, b1 = 0;
    if (at < 0 || !FindWordAt(s, static_cast<size_t>(at), b0, b1))
        return;
    const int32_t c0 = d->ByteToCharPos(sentence, side, static_cast<int32_t>(b0), numbering());
    const int32_t c1 = d->ByteToCharPos(sentence, side, static_cast<int32_t>(b1), numbering());
    ed->SelectRange(sentence, c0, static_cast<int16_t>(side), sentence, c1, static_cast<int16_t>(side), 0);
}

// Has the engine put list entry number entry in place of the given word, then stores the new
// translation, phrase lists and data in the document. The position passed in is looked up again
// after the change, so it should be one the new translation does not shift; selectChoice sees to
// that.
bool CcmdEdit::changeWord(bool parts, uint16_t side, int32_t sentence, int32_t offset, int word, int entry)
{
    CdataNBase* d = doc();
    CengineAccessBase* engine = GetEngineAccess();
    if (!d || !engine)
        return false;
    // The phrase lists sent with the request are read anew. A sentence without engine data cannot
    // be changed this way.
    if (!readSentence(sentence) || m_data.empty()) {
        showMessage(0x101, 40328);
        return false;
    }
    CengineAccessParam param;
    param.SetEquivPhraseOrg(m_orgPhrases.data());
    param.SetEquivPhraseTrs(m_trnPhrases.data());
    param.SetEquivChangeData(word, entry);
    if (!engine->Request(parts ? EengineRequest::kChangePos : EengineRequest::kChangeEquiv, &param)) {
        showEngineResult(engine->GetResultCode());
        return false;
    }
    d->SetTextAndSide(sentence, kNSideTrn, param.GetEquivTranslateText().c_str(), numbering(), 1);
    DengineMarks marks;
    int newWord = -1;
    const bool found = getEquivAt(side, offset, marks, newWord, true);
    // Finding no word at the position is fatal for an equivalent, while a part-of-speech change
    // carries on and stores its data.
    if (!found && !parts)
        return false;
    const std::vector<uint8_t>& info = param.GetEquivTranslateInfo();
    std::vector<int16_t> org = param.GetEquivPhraseOrg();
    std::vector<int16_t> trn = param.GetEquivPhraseTrs();
    // An empty vector may give a null pointer. A single 0 is a valid list that says there are no
    // phrases.
    if (org.empty())
        org.push_back(0);
    if (trn.empty())
        trn.push_back(0);
    d->SetOrgPhraseList(sentence, numbering(), org.data(), 0);
    d->SetExtraData(sentence, numbering(), static_cast<int32_t>(info.size()), info.empty() ? nullptr : info.data(), 1,
                    trn.data(), 1);
    return true;
}

// The word commands.

void CcmdEdit::execEditShowCorrespondence(int, DcmdParam*) { showCorrespondence(); }

// Runs from cheap checks to engine requests. The early exits, up to a failed load, select the
// plain word under the caret instead, so the user still sees something happen. On success the
// marks, the word state and the equivalents pane all describe the same word, which changeList
// relies on.
void CcmdEdit::showCorrespondence()
{
    CcmdEditLink* edit = GetEdit();
    CcmdViewLink* view = GetView();
    CdataNBase* d = doc();
    if (!edit || !view || !d)
        return;
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    if (side != 0 && side != 1)
        return;
    // Origins 0x200 to 0x700 are reported as translation memory matches and get no engine lookup.
    const uint16_t origin = d->GetSentFlags(sentence, numbering()) & kNFlagOriginMask;
    if (origin >= 0x200 && origin <= 0x700) {
        if (CmsgApi* msg = GetMsgApi())
            msg->Display(kStatus, "翻訳メモリにマッチしました。");
        selectWordAt(sentence, offset, side);
        return;
    }
    // Only origins 0 and 0x100 go on to the engine, and only with a data record present.
    if (d->GetExtraOffset(sentence, numbering()) < 0 || (origin != 0 && origin != 0x100)) {
        showMessage(0x101, 40210);
        selectWordAt(sentence, offset, side);
        return;
    }
    if (d->GetTextLength(sentence, kNSideOrg, 1, 0) <= 0 || d->GetTextLength(sentence, kNSideTrn, 1, 0) <= 0) {
        showMessage(0x101, 40214);
        selectWordAt(sentence, offset, side);
        return;
    }
    if (!loadSentToEngine(sentence, true)) {
        selectWordAt(sentence, offset, side);
        edit->ClearTempMark();
        return;
    }
    edit->SetTempMark(sentence);
    DcmdViewWordState& state = view->GetWordState();
    // Reset before the lookup, so a category from the word shown earlier does not linger. The
    // allList value set here is what the list requests below send.
    state.category = -1;
    state.allList = edit->GetSwitches().allList ? 1 : 0;
    DengineMarks marks;
    int word = -1;
    if (!getEquivAt(side, offset, marks, word, true))
        return;
    // Kept for the commands that follow: changeList, selectChoice and unlearn read the word number
    // from here.
    state.word = static_cast<int16_t>(word);
    setMarks(sentence, marks);

    CcmdAppLink* app = CcmdAppLink::Get();
    CcmdEquivPaneLink* pane = app ? app->GetEquivPane() : nullptr;
    const bool learning = learningActive();
    std::vector<DengineWordEntry> parts;
    int partsCanLearn = 0;
    setDictMode(0);
    getPartsList(word, parts, partsCanLearn);
    setDictMode(1);
    std::string partsName;
    if (!parts.empty()) {
        partsName = parts.front().word;
        setPartsCategory(GetTranKind(), partsName);
        // A part of speech counts as learned when an entry comes from dictionary 2, and an
        // equivalent when it comes from 2 or 9. Neither counts while learning is off or read-only.
        const bool learned =
            learning && std::any_of(parts.begin(), parts.end(), [](const DengineWordEntry& e) { return e.dictId == 2; });
        // The pane gets a parts list only in direction 0; the category and the status message use
        // the first entry in both directions.
        if (GetTranKind() == 0 && pane)
            pane->SetPartsList(parts, partsCanLearn, learned);
    }
    std::vector<DengineWordEntry> list;
    int canLearn = 0, allList = 0;
    setDictMode(0);
    if (!getEquivList(word, list, canLearn, allList))
        return;
    setDictMode(1);
    const bool learned = learning && std::any_of(list.begin(), list.end(), [](const DengineWordEntry& e) {
                             return e.dictId == 2 || e.dictId == 9;
                         });
    if (pane)
        pane->SetEquivList(list, canLearn, allList, edit->GetSwitches().allList, learned);
    if (CmsgApi* msg = GetMsgApi()) {
        if (partsName.empty())
            msg->Display(kStatus, 40213);
        else
            msg->Display(kStatus, 40218, utf8(partsName));
    }
}

void CcmdEdit::execEditHoverCorrespondence(int, DcmdParam* param)
{
    if (!param)
        return;
    // The block holds the side in word 0, the force flag in word 1, the sentence in word 2 and the
    // character offset in word 3.
    const auto side = static_cast<uint16_t>(static_cast<uint16_t>((*param)[0]));
    hoverCorrespondence(static_cast<int32_t>((*param)[2]), static_cast<int32_t>((*param)[3]), side,
                        static_cast<int>((*param)[1]));
}

// The quiet relative of showCorrespondence: it moves marks and the word number but leaves the pane
// and caret alone and reports no failures. The position comes from the caller, not from the caret.
void CcmdEdit::hoverCorrespondence(int32_t sentence, int32_t offset, uint16_t side, int force)
{
    CcmdFrameLink* frame = GetFrame();
    CcmdEditLink* edit = GetEdit();
    CcmdViewLink* view = GetView();
    CeditNEditBase* ed = editor();
    CdataNBase* d = doc();
    if (!frame || !edit || !view || !d || (side != 0 && side != 1))
        return;
    if (frame->IsFileRunLeft())
        return;
    int32_t start = 0;
    // A position already inside a mark shows its correspondence, so the engine is not asked again
    // unless the call is forced.
    if (!force && ed && ed->GetMarkAt(sentence, offset, static_cast<int16_t>(side), start, 0) > 0)
        return;
    const uint16_t origin = d->GetSentFlags(sentence, numbering()) & kNFlagOriginMask;
    if (origin != 0 && origin != 0x100)
        return;
    if (d->GetExtraOffset(sentence, numbering()) < 0 || d->GetTextLength(sentence, kNSideOrg, 1, 0) <= 0 ||
        d->GetTextLength(sentence, kNSideTrn, 1, 0) <= 0)
        return;
    CmsgApi* msg = GetMsgApi();
    CcmdAppLink* app = CcmdAppLink::Get();
    CdataAppParam* settings = app ? app->GetSettings() : nullptr;
    // Paired with the call at the end of the method. All early returns lie above this point, and a
    // new one below it would leave the pair open.
    if (msg)
        msg->ControlConfirm(1, frame->GetWindow(), settings ? settings->GetPath().m_strWorkPath.c_str() : "");
    if (!loadSentToEngine(sentence, false)) {
        edit->ClearTempMark();
    } else {
        DengineMarks marks;
        int word = -1;
        if (getEquivAt(side, offset, marks, word, false)) {
            view->GetWordState().word = static_cast<int16_t>(word);
            if (ed) {
                // The editor and its linked partner are both held, so the marks on the two sides
                // appear together. They are released in reverse order.
                ed->LockRedraw();
                if (ed->GetLinked())
                    ed->GetLinked()->LockRedraw();
            }
            setMarks(sentence, marks);
            if (ed) {
                if (ed->GetLinked())
                    ed->GetLinked()->UnlockRedraw();
                ed->UnlockRedraw();
            }
        } else {
            // With -1 stored, a following changeList looks the word up again instead of using a
            // stale number.
            view->GetWordState().word = -1;
            edit->ClearMarks();
        }
    }
    if (msg)
        msg->ControlConfirm(0, frame->GetWindow(), nullptr);
}

void CcmdEdit::execEditChangeEquiv(int, DcmdParam*) { changeList(false); }
void CcmdEdit::execEditChangeParts(int, DcmdParam*) { changeList(true); }

// Opens the popup of equivalents or parts of speech for the word at the caret. It only offers the
// entries; the choice arrives later as a separate command and ends in selectChoice.
void CcmdEdit::changeList(bool parts)
{
    CcmdEditLink* edit = GetEdit();
    CcmdViewLink* view = GetView();
    CeditNEditBase* ed = editor();
    CdataNBase* d = doc();
    CcmdFrameLink* frame = GetFrame();
    if (!edit || !view || !ed || !d || !frame)
        return;
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    if (side != 0 && side != 1)
        return;
    DcmdViewWordState& state = view->GetWordState();
    int32_t markSent = 0;
    DeditNMarks current;
    ed->GetMarks(markSent, current, 0);
    // The stored word is used only if marks are shown, lie in the caret's sentence and have a
    // number. Otherwise the word is looked up now; setting -1 first makes a failed lookup visible
    // to the test below. The caret is read again in case the lookup moved it.
    if (!(ed->GetSelMode() & 0x20) || markSent != sentence || state.word < 0) {
        state.word = -1;
        showCorrespondence();
        edit->GetCaret(sentence, offset, side);
        if (side != 0 && side != 1)
            return;
    }
    CmsgApi* msg = GetMsgApi();
    if (state.word < 0 || state.allList < 0) {
        if (msg)
            msg->Display(frame->GetWindow(), kFrameRefused, parts ? 40243 : 40246);
        return;
    }
    int32_t x = 0, y = 0;
    // A point slightly outside is accepted: -9 passes, -10 does not. Without a usable point the
    // popup opens from the origin.
    if (!edit->GetCharPoint(sentence, offset, side, x, y) || x < -9 || y < -9)
        x = y = 0;
    const int32_t lineHeight = edit->GetLineHeight();
    DcmdEditSwitches& switches = edit->GetSwitches();
    // Learning is offered for equivalents only, with a writable learning dictionary and allList at
    // 0. An entry list that cannot be learned from switches it off again below. The switch
    // outlives this command: selectChoice and unlearn read it.
    switches.learn = !parts && learningActive() && state.allList == 0 ? 1 : 0;
    char buffer[256] = {};
    ed->GetWordAtCaret(buffer, 0);
    buffer[250] = 0;
    const std::string word = buffer;

    std::vector<DengineWordEntry> list;
    int canLearn = 0, allList = 0;
    setDictMode(0);
    if (parts) {
        getPartsList(state.word, list, canLearn);
    } else if (!getEquivList(state.word, list, canLearn, allList)) {
        return;
    }
    setDictMode(1);
    if (list.empty()) {
        if (msg)
            msg->Display(frame->GetWindow(), kFrameRefused, parts ? 40214 : 40246);
        return;
    }
    // A single entry with dictionary id 0 means the word is not registered, so instead of a popup
    // the user is asked whether to add it to the user dictionary. Yes posts command 36035 to the
    // main window.
    if (list.size() == 1 && list.front().dictId == 0) {
        if (msg) {
            msg->Display(0x400u, "%s は辞書に登録されていません。ユーザー辞書に登録しますか?", utf8(word));
            if (msg->GetResultCode() == CmsgResult::kYes)
                if (CcmdAppLink* app = CcmdAppLink::Get())
                    app->PostCommand(app->GetMainWindow(), 36035);
        }
        return;
    }
    if (!canLearn)
        switches.learn = 0;
    if (parts)
        switches.learn = 0;
    const CengineAccessDataDictList* dicts = frame->GetDocParam() ? frame->GetDocParam()->GetDictList() : nullptr;
    std::vector<DcmdPopupItem> items;
    // The first row shows the word and whether learning is on. Its id 0 keeps it apart from the
    // entries, which count from the base id.
    items.push_back({MenuText(utf8(word)) + "\t" + (switches.learn ? "学習 ON" : "学習 OFF"), 0, false});
    items.push_back({"", 0, true});
    const int base = parts ? 37100 : 37000;
    int32_t lastId = base;
    // At most 19 entries get a row, so equivalents run from 37000 to 37018 at most. The id minus
    // the base is the index in the engine's list, so rows must keep the list's order and none may
    // be skipped.
    for (size_t i = 0; i < list.size() && i < static_cast<size_t>(kMaxPopupEntries); ++i) {
        const DengineWordEntry& e = list[i];
        const CengineAccessDataDict* dict = dicts ? dicts->GetAtByID(e.dictId) : nullptr;
        const std::string name = dict ? dict->GetDictName() : std::string();
        // The right column stays empty for dictionary 1, for dictionary 9 among parts of speech,
        // and for an id whose dictionary is not found.
        const bool noName = e.dictId == 1 || (parts && e.dictId == 9) || name.empty();
        const std::string right = noName ? std::string() : "←【" + name + "】";
        lastId = base + static_cast<int32_t>(i);
        items.push_back({MenuText(utf8(e.word)) + "\t" + MenuText(right), lastId, false});
        CtraceApi::TraceMsg("index = %d, dictid = %s, word = %s item = %s\n", static_cast<int>(i),
                            std::to_string(e.dictId), e.word, items.back().text);
    }
    // Equivalents beyond the nineteenth are not lost: this row points the user to the pane, which
    // received the whole list.
    if (!parts && list.size() > static_cast<size_t>(kMaxPopupEntries)) {
        items.push_back({"", 0, true});
        items.push_back({"他は訳語ペインを参照", 0, false});
    }
    // The bound is one past the last id used: three equivalents end at 37002 and give 37003.
    if (parts)
        state.partsBound = lastId + 1;
    else
        state.equivBound = lastId + 1;
    edit->TrackWordPopup(items, x, y + 2 + lineHeight);
}

void CcmdEdit::execEditSelectEquiv(int, DcmdParam* param)
{
    CcmdEditLink* edit = GetEdit();
    // The view's routing leaves the entry in word 2, or in the control when the block has none.
    const int word = param ? static_cast<int>((*param)[2]) : -1;
    // A missing block and a negative word both fall back to the index kept in the switches;
    // without an edit link the first entry is taken.
    const int index = word >= 0 ? word : (edit ? edit->GetSwitches().selIndex : 0);
    selectChoice(false, index);
}

void CcmdEdit::execEditSelectParts(int, DcmdParam* param)
{
    CcmdEditLink* edit = GetEdit();
    // The view's routing leaves the entry in word 2, or in the control when the block has none.
    const int word = param ? static_cast<int>((*param)[2]) : -1;
    const int index = word >= 0 ? word : (edit ? edit->GetSwitches().selIndex : 0);
    selectChoice(true, index);
}

// Applies a popup entry to the word last looked up. The order is learning mode, change, sentence
// flags, then display, since the display steps read what the change stored.
void CcmdEdit::selectChoice(bool parts, int index)
{
    CcmdEditLink* edit = GetEdit();
    CcmdViewLink* view = GetView();
    CeditNEditBase* ed = editor();
    CdataNBase* d = doc();
    CengineAccessBase* engine = GetEngineAccess();
    if (!edit || !view || !d || !engine)
        return;
    const int word = view->GetWordState().word;
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    if (side != 0 && side != 1)
        return;
    // The caret goes back to this place after the change, even when the lookup below uses another
    // position.
    const int32_t caretSent = sentence, caretOffset = offset;
    const uint16_t caretSide = side;
    if (side == 1 && ed) {
        int32_t markSent = 0;
        DeditNMarks marks;
        ed->GetMarks(markSent, marks, 0);
        // The change rewrites the translation, so an offset there may land on another word
        // afterwards. The first original range of the same word stays put, and the lookup inside
        // changeWord uses it instead.
        if (marks.orgCount > 0 && marks.orgCount + marks.trnCount <= 10) {
            side = 0;
            offset = marks.ranges[0][0];
        }
    }
    const DcmdEditSwitches& switches = edit->GetSwitches();
    // Mode 0 is sent when the learn switch is on, and for an equivalent only if allList is 0 as
    // well; otherwise mode 1. The mode has to reach the engine before the change request it
    // applies to.
    const int learnMode = parts ? (switches.learn ? 0 : 1) : (switches.learn && view->GetWordState().allList == 0 ? 0 : 1);
    setDictMode(0);
    if (parts) {
        // The engine wants the word's list asked for once more before the change.
        CengineAccessParam again;
        again.SetWord(word, view->GetWordState().allList);
        engine->Request(EengineRequest::kGetPosList, &again);
    }
    CengineAccessParam learn;
    learn.SetLearnWord(learnMode, "");
    // A refused learning mode stops a change of equivalent with a message, while a part-of-speech
    // change goes ahead.
    if (!engine->Request(EengineRequest::kSetLearnWord, &learn) && !parts) {
        if (CmsgApi* msg = GetMsgApi())
            msg->Display(kEngineFailure, 40240, engine->GetResultCode());
        return;
    }
    if (!changeWord(parts, side, sentence, offset, word, index))
        return;
    setDictMode(1);
    // In mode 1 the translation lock flag is added to the sentence; in mode 0 the flags stay as
    // they are.
    if (learnMode == 1)
        d->SetSentFlags(sentence, d->GetSentFlags(sentence, numbering()) | kNFlagTransLock, numbering(), 1);
    d->FlushCurSent();
    edit->SetTempMark(sentence);
    edit->ClearMarks();
    edit->SetCaret(caretSent, caretOffset, caretSide);
    edit->RepaintSent(sentence);
    // Not forced, so it depends on ClearMarks above having removed the old marks.
    // showCorrespondence then loads the changed sentence again and refreshes the word number and
    // pane.
    hoverCorrespondence(caretSent, caretOffset, caretSide, 0);
    showCorrespondence();
    if (ed)
        ed->RefreshYougoDisp();
    showMessage(kStatus, parts ? 42002 : 42001);
}

void CcmdEdit::execEditUnlearnEquiv(int, DcmdParam*) { unlearn(); }
void CcmdEdit::execEditUnlearnParts(int, DcmdParam*) { unlearn(); }

// Sends learning mode 2 for the word last looked up. It does nothing unless changeList left the
// learn switch on, and it serves equivalents and parts of speech alike.
void CcmdEdit::unlearn()
{
    CcmdEditLink* edit = GetEdit();
    CcmdViewLink* view = GetView();
    CengineAccessBase* engine = GetEngineAccess();
    if (!edit || !view || !engine || !edit->GetSwitches().learn)
        return;
    setDictMode(0);
    CengineAccessParam param;
    param.SetLearnWord(2, "");
    param.SetWord(view->GetWordState().word, -1);
    if (!engine->Request(EengineRequest::kSetLearnWord, &param)) {
        if (CmsgApi* msg = GetMsgApi())
            msg->Display(kEngineFailure, 40242, engine->GetResultCode());
        return;
    }
    setDictMode(1);
    // The pane still lists entries as they were before the unlearning, so it is emptied. The
    // handler ignores both arguments, which makes the null block harmless.
    execEditWordListClear(36108, nullptr);
    if (CeditNEditBase* ed = editor())
        ed->RefreshYougoDisp();
    showMessage(kStatus, 40241);
}

void CcmdEdit::execEditWordListClear(int, DcmdParam*)
{
    CtraceApi::TraceMsg("CcmdEdit::execEditWordListClear() 訳語(品詞)リストクリア\n");
    CcmdAppLink* app = CcmdAppLink::Get();
    if (CcmdEquivPaneLink* pane = app ? app->GetEquivPane() : nullptr)
        pane->ClearLists();
}

// Translates the caret's sentence again for up to ten solutions and replaces the translation with
// the one picked. It stays out of the way while a translation run is active or a block is
// selected.
void CcmdEdit::execEditOtherUnderstand(int, DcmdParam*)
{
    CcmdEditLink* edit = GetEdit();
    CdataNBase* d = doc();
    CengineAccessBase* engine = GetEngineAccess();
    if (!edit || !d || !engine || runActive() || blockSelected())
        return;
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    if (!readSentence(sentence))
        return;
    // The limit counts characters, not bytes, so 1,024 double-byte characters still pass. A longer
    // sentence is split only if the user agrees.
    if (countChars(m_org) > kLongSentence) {
        if (askQuestion(0x401, 40313) != CmsgResult::kYes)
            return;
        const int16_t split = d->SplitLongSent(sentence, kLongSentence, numbering());
        if (static_cast<uint16_t>(split) & 0x8000) {
            showMessage(0x202, 40314);
            return;
        }
        edit->RepaintSent(sentence);
        // The buffers still hold the sentence from before the split, so it is read again.
        if (!readSentence(sentence))
            return;
    }
    if (m_org.empty() || blankText(m_org))
        return;
    // No return follows from here on, whatever the outcome, so the wait cursor is ended and the
    // panes refreshed at the bottom. Keep it that way when adding a case.
    edit->BeginWaitCursor();
    edit->ScrollToSent(sentence);
    edit->SetTempMark(sentence);
    edit->RepaintSent(sentence);
    const auto failed = [&](int code) {
        CmsgApi* msg = GetMsgApi();
        // Message number 41199 is replaced by a message of its own that carries the code; other
        // codes are shown as engine results.
        int level = 0;
        if (msg && CmsgApi::GetId(code, level) == 41199)
            msg->Display(0x202u, 40247, code);
        else
            showEngineResult(code);
    };
    CengineAccessParam ask;
    ask.SetTranslateMaxSol(10);
    ask.SetTranslateOriginalText(d->GetSentPattern(sentence, numbering()), m_org);
    ask.SetTranslatePhraseOrg(m_orgPhrases.data());
    CtraceApi::TraceMsg("翻訳実行(別解釈) 原文=%s,解の数=%d\n", m_org, 10);
    if (!engine->Request(EengineRequest::kTranslate, &ask)) {
        failed(engine->GetResultCode());
    } else if (ask.GetTranslateNSol() < 1 || ask.GetTranslateNSol() > 10 || ask.GetTranslateSolutions().empty()) {
        showMessage(0x201, 40248);
    } else {
        std::vector<std::string> solutions;
        const std::string& all = ask.GetTranslateSolutions();
        // The solutions come in one string, separated by zero bytes: "A", zero, "B", zero with a
        // count of 2 gives "A" and "B". A last piece without its zero is taken to the end, and
        // pieces beyond the count are ignored.
        for (size_t i = 0; i < all.size() && static_cast<int>(solutions.size()) < ask.GetTranslateNSol();) {
            const size_t end = all.find('\0', i);
            solutions.push_back(all.substr(i, end == std::string::npos ? std::string::npos : end - i));
            if (end == std::string::npos)
                break;
            i = end + 1;
        }
        const int choice = edit->RunOtherUnderstandDialog(solutions);
        if (choice < 0) {
            edit->ClearTempMark();
        } else {
            CengineAccessParam take;
            take.SetTranslateNSol(ask.GetTranslateNSol());
            // The dialog counts from 0 and the engine from 1, so the first row asks for solution
            // 1. A negative choice means cancelled and has already left the document untouched.
            take.SetTranslateSolNo(choice + 1);
            take.SetTranslateBufferSize(kTextLimit);
            if (!engine->Request(EengineRequest::kTranslateResult, &take)) {
                failed(engine->GetResultCode());
            } else {
                d->SetTextAndSide(sentence, kNSideTrn, take.GetTranslateText().c_str(), numbering(), 1);
                const std::vector<uint8_t>& info = take.GetTranslateInfo();
                std::vector<int16_t> trn = take.GetTranslatePhraseTrs();
                if (trn.empty())
                    trn.push_back(0);
                d->SetExtraData(sentence, numbering(), static_cast<int32_t>(info.size()),
                                info.empty() ? nullptr : info.data(), 1, trn.data(), 0);
                const uint16_t flags = d->GetSentFlags(sentence, numbering());
                // Keeps the low byte, replaces the high byte with 0x01 and adds bit 0x02: 0x0345
                // becomes 0x0147. Origin 0x100 is one that showCorrespondence accepts, so the
                // words of the new translation can be looked up.
                d->SetSentFlags(sentence, static_cast<uint16_t>((flags & 0x00FF) | 0x0102), numbering(), 1);
                d->FlushCurSent();
                edit->SetTempMark(sentence);
                // The caret goes to the end of the original under numbering 1, and otherwise to
                // the end of the translation.
                if (edit->GetNumbering() == 1)
                    edit->SetCaret(sentence, d->GetTextLength(sentence, kNSideOrg, 1, 0), 0);
                else
                    edit->SetCaret(sentence, d->GetTextLength(sentence, kNSideTrn, 1, 0), 1);
            }
        }
    }
    edit->EndWaitCursor();
    edit->RefreshPanes();
    // Old marks refer to ranges of the previous translation and are dropped before the repaint.
    edit->ClearMarks();
    if (CeditNEditBase* ed = editor())
        ed->RepaintAll();
}
