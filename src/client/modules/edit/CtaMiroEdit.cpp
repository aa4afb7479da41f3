// The edit control of a translation view: command table, refusal while translating, mouse,
// phrase information, context menus and bookmarks.
#include "modules/edit/CtaMiroEdit.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNClip.h"
#include "modules/data/CdataNDefs.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/edit/CbookmarkEditDocument.h"
#include "modules/edit/CtaMiroEditFile.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cstring>

namespace {

using F = EeditNFactory;

// One row of the command table. Both ends are inclusive, so a single id has first equal to last.
// When own is set, OnCommand passes the id to AlignCommand and the row's factory plays no part.
struct DcommandRange
{
    int32_t first, last;
    F factory;
    bool own;
};

// Every command id of the control, by the factory that serves it; own rows are align mode's.
const DcommandRange kTable[] = {
    // Edit factory
    {36002, 36003, F::kEdit, false}, {36041, 36041, F::kEdit, false}, {36050, 36052, F::kEdit, false},
    {36107, 36108, F::kEdit, false}, {36116, 36116, F::kEdit, false}, {36125, 36125, F::kEdit, false},
    {36166, 36166, F::kEdit, false}, {36181, 36184, F::kEdit, false}, {36225, 36225, F::kEdit, false},
    {36229, 36236, F::kEdit, false}, {36241, 36241, F::kEdit, false}, {36250, 36280, F::kEdit, false},
    {37000, 37000, F::kEdit, false}, {37100, 37100, F::kEdit, false}, {57634, 57635, F::kEdit, false},
    {57637, 57637, F::kEdit, false}, {57642, 57644, F::kEdit, false},
    // Find factory
    {36004, 36007, F::kFind, false}, {36053, 36053, F::kFind, false}, {36211, 36211, F::kFind, false},
    // Translation factory
    {36021, 36032, F::kTrs, false}, {36042, 36042, F::kTrs, false}, {36056, 36060, F::kTrs, false},
    {36111, 36113, F::kTrs, false}, {36139, 36154, F::kTrs, false}, {36167, 36167, F::kTrs, false},
    {36170, 36171, F::kTrs, false}, {36179, 36180, F::kTrs, false}, {36189, 36190, F::kTrs, false},
    {37253, 37256, F::kTrs, false}, {38050, 38051, F::kTrs, false},
    // Attribute factory
    {36062, 36070, F::kAttr, false}, {36072, 36081, F::kAttr, false}, {36199, 36199, F::kAttr, false},
    // Memory factory
    {36033, 36033, F::kTrm, false}, {36091, 36091, F::kTrm, false}, {36130, 36130, F::kTrm, false},
    {36172, 36172, F::kTrm, false},
    // Dictionary factory
    {36034, 36035, F::kTdic, false},
    // The control itself
    {38140, 38140, F::kEdit, true}, {38150, 38150, F::kEdit, true}, {38157, 38161, F::kEdit, true},
    {38168, 38170, F::kEdit, true}, {38174, 38174, F::kEdit, true}, {38181, 38182, F::kEdit, true},
    {38197, 38197, F::kEdit, true},
};

constexpr unsigned kTypeRefuse = 0x2000;

}  // namespace

// Copies the parameter block instead of keeping the pointer, because callers such as OnCommand
// pass the address of a local. A null param is recorded as hasParam false with all words zero.
int32_t CeditNRecordingFactory::Execute(int32_t id, const DeditNCmdParam* param)
{
    Call c;
    c.id = id;
    c.hasParam = param != nullptr;
    if (param) c.param = *param;
    calls.push_back(c);
    return 0;
}

// A null view is replaced by the built-in m_noView, whose answers are all defaults, so the methods
// here call m_view without a null check.
CtaMiroEdit::CtaMiroEdit(int16_t direction, IeditNViewLink* view, FactoryMaker makeFactory)
    : m_direction(direction), m_view(view ? view : &m_noView), m_settings(CdataDocParam::GetAppParam())
{
    for (int i = 0; i < 6; ++i) {
        const auto which = static_cast<EeditNFactory>(i);
        auto& slot = m_factories[static_cast<size_t>(i)];
        // The maker runs while this constructor is still filling the slots: it may take the
        // reference, but slots further on are still empty and GetFactory answers null for them. An
        // empty std::function, or a maker that answers null, leaves the slot to the recording
        // factory.
        if (makeFactory) slot = makeFactory(which, *this);
        if (!slot) slot = std::make_unique<CeditNRecordingFactory>();
    }
}

// Releases the helpers that were built on this control or its document first, then the factories,
// all while the control is still whole. The explicit loop gives the order of the enum; an array
// left to itself destroys its elements from last to first.
CtaMiroEdit::~CtaMiroEdit()
{
    m_bookmarkDocument.reset();
    m_file.reset();
    m_io.reset();
    // Edit, find, translation, attribute, memory, dictionary.
    for (auto& f : m_factories) f.reset();
}

// The document is checked on each call, but the adapter is made once and kept, so the answer can
// turn null and later become the same pointer again. The control owns the adapter; callers must
// not delete it.
IbookmarkDocument* CtaMiroEdit::GetBookmarkDocument()
{
    if (GetDocument() == nullptr) return nullptr;
    if (!m_bookmarkDocument) m_bookmarkDocument = std::make_unique<CbookmarkEditDocument>(*this);
    return m_bookmarkDocument.get();
}

// The first row that contains the id wins. On false the two output arguments keep what the caller
// put there. For example 36053 finds the find factory, while 36055 lies between the rows ending at
// 36053 and starting at 36056 and is refused.
bool CtaMiroEdit::FactoryOf(int32_t id, EeditNFactory& factory, bool& own)
{
    for (const DcommandRange& r : kTable) {
        if (id >= r.first && id <= r.last) {
            factory = r.factory;
            own = r.own;
            return true;
        }
    }
    return false;
}

std::vector<int32_t> CtaMiroEdit::CommandIds()
{
    std::vector<int32_t> out;
    for (const DcommandRange& r : kTable)
        for (int32_t id = r.first; id <= r.last; ++id) out.push_back(id);
    // The table is grouped by factory, not by number, so the expanded ids need sorting.
    std::sort(out.begin(), out.end());
    return out;
}

int32_t CtaMiroEdit::Exec(EeditNFactory f, int32_t id, const DeditNCmdParam* param)
{
    IeditNCmdFactory* factory = GetFactory(f);
    return factory ? factory->Execute(id, param) : 0;
}

bool CtaMiroEdit::IsTrsBusy()
{
    IeditNCmdFactory* f = GetFactory(EeditNFactory::kTrs);
    return f && f->Query(0) != 0;
}

void CtaMiroEdit::Refuse()
{
    CmsgApi::Shared().Display(kTypeRefuse, 0u);
}

void CtaMiroEdit::Activate()
{
    TakeFocus();
    m_view->Activate();
}

void CtaMiroEdit::SetCaretTo(int32_t sentence, int32_t offset, int16_t side)
{
    SetCaretPos(sentence, offset, 0, side, static_cast<int16_t>(GetIndexKind()), int16_t{0});
}

// Does nothing while the window is missing or hidden, or when the view has no such dictionary.
// Only the low 16 bits of the flag travel in words[0]: 0x10001 arrives as 1.
void CtaMiroEdit::ShowTermWords(int32_t flag)
{
    if (!m_window || !m_window->IsShown() || !HasYougoDict()) return;
    DeditNCmdParam p;
    p.words[0] = flag & 0xFFFF;
    Exec(EeditNFactory::kEdit, 36225, &p);
}

bool CtaMiroEdit::IsTermDisplayOn()
{
    return m_settings && m_settings->GetLiveUpdate() != 0;
}

bool CtaMiroEdit::IsMouseOverOn()
{
    return m_settings ? m_settings->GetMouseOver() != 0 : m_view->MouseOverOption();
}

// Turns the eight ids 36229 to 36236 into 0 to 7, so 36231 gives 2. Anything else gives -1.
int32_t CtaMiroEdit::GetBookmarkCmdIndex(int32_t command)
{
    return (command >= 36229 && command <= 36236) ? command - 36229 : -1;
}

// Routes an id by the table, fills the parameter words the command needs and does the follow-up
// refreshes. The result only tells whether the id was recognised: a command held back because the
// view is busy still answers true.
bool CtaMiroEdit::OnCommand(int32_t id)
{
    EeditNFactory f = EeditNFactory::kEdit;
    bool own = false;
    if (!FactoryOf(id, f, own)) return false;
    if (own) return AlignCommand(id);
    DeditNCmdParam p;
    switch (id) {
    case 36021:
    case 38050:
    case 38051:
        // While a translation-memory result is being handled the command is swallowed, and
        // m_lastTrsCommand keeps its earlier value.
        if (m_view->IsTmResultBusy()) return true;
        // Stored before Exec, so anything that asks GetLastTrsCommand while the command runs
        // already gets this id.
        m_lastTrsCommand = id;
        Exec(f, id);
        return true;
    case 36056: case 36057: case 36058: case 36059: case 36060: case 36167:
        m_lastTrsCommand = id;
        Exec(f, id);
        return true;
    case 36116:
    case 36125:
        m_learn = (m_view->UsesLearnDic() && !m_view->LearnDicReadOnly()) ? 1 : 0;
        Exec(f, id);
        return true;
    case 36139:
    case 36179:
    case 36180:
    case 36170:
        p.words[2] = m_direction;
        Exec(f, id, &p);
        // The follow-up differs by id: 36170 gets both refreshes, 36179 and 36180 only the update,
        // and 36139 neither.
        if (id == 36170) RefreshYougoDisp();
        if (id != 36139) UpdateYougoDisp();
        return true;
    case 36171:
        p.words[2] = m_direction;
        p.words[3] = 0;
        Exec(f, id, &p);
        RefreshYougoDisp();
        UpdateYougoDisp();
        return true;
    case 37000:
    case 37100:
        p.words[2] = id == 37000 ? m_listParamA : m_listParamB;
        Exec(f, id, &p);
        return true;
    case 37255: {
        int32_t first = 0, last = 0;
        m_view->GetRunRange(first, last);
        p.words[2] = first;
        p.words[3] = last;
        Exec(f, id, &p);
        return true;
    }
    case 36034:
        p.words[0] = 0x00010001;
        Exec(f, id, &p);
        return true;
    case 36035:
        Exec(f, id, &p);
        UpdateYougoDisp();
        return true;
    case 36130:
    case 36172:
        Exec(f, id);
        UpdateYougoDisp();
        return true;
    case 36225:
        // Goes through ShowTermWords rather than straight to Exec, so the checks on the window and
        // the dictionary hold for the menu command too.
        ShowTermWords(1);
        return true;
    case 57635:
        Exec(f, id);
        m_view->RefreshBookmarkPane();
        return true;
    case 57637:
    case 36051:
    case 36166: {
        // The caret sentence has to be taken before the command runs, since the command may move
        // the caret. A negative caret side gives 0, and with 0 the test below always refreshes the
        // pane.
        const int32_t before = GetCaretSide() >= 0 ? [&] {
            int32_t s = 0, o = 0, sub = 0;
            int16_t side = 0;
            GetCaretPos(s, o, sub, side);
            return s;
        }()
                                                   : 0;
        Exec(f, id);
        // The pane is left alone only when the last bookmark lies before the old caret sentence.
        // With the caret in sentence 40, a last mark at 25 skips the refresh and one at 60 causes
        // it. GetLastBookmark answers 0 for no marks or no list, and then the pane is refreshed as
        // well.
        if (GetLastBookmark() == 0 || GetLastBookmark() >= before) m_view->RefreshBookmarkPane();
        return true;
    }
    case 57643:
    case 57644:
        Exec(f, id);
        PostYougoUpdate();
        return true;
    default:
        break;
    }
    if (id >= 36229 && id <= 36236) {
        p.words[2] = GetBookmarkCmdIndex(id);
        if (p.words[2] < 0) return true;
        Exec(f, id, &p);
        return true;
    }
    // These ids are the category entries that FillBookmarkCategoryMenu builds as 36250 + index;
    // the subtraction gets the index back, so 36253 sends 3 in words[2].
    if (id >= 36250 && id <= 36280) {
        p.words[2] = id - 36250;
        Exec(f, id, &p);
        return true;
    }
    // Of the commands without a case above, only this span is remembered as the last translation
    // command. Its neighbours 36153 and 36154 run without being recorded, as 36139 does earlier.
    if (id >= 36140 && id <= 36152) m_lastTrsCommand = id;
    Exec(f, id);
    return true;
}

// Every row marked own in the table needs a case here: an id without one falls to the default, and
// OnCommand then reports it as unknown.
bool CtaMiroEdit::AlignCommand(int32_t id)
{
    switch (id) {
    case 38140:
        // The command toggles. Panes are hidden only on the way into align mode, after the mode is
        // set; leaving it makes no call to HidePanes.
        if (IsAlignMode()) {
            SetAlignMode(0);
        } else {
            SetAlignMode(1);
            m_view->HidePanes(true);
        }
        break;
    case 38150: AlignSetPair(); break;
    case 38157: AlignSwapBlocks(); break;
    case 38158: AlignJoinPrevTail(); break;
    case 38159: AlignJoinNextHead(); break;
    case 38160: AlignInsertTrnSideLine(); break;
    case 38161: AlignInsertOneSideLine(); break;
    case 38168: AlignDeleteLines(); break;
    case 38169: AlignInsertLineAbove(); break;
    case 38170: AlignInsertLineBelow(); break;
    // Sent as a key message, so it is swallowed during a translation run just as the key itself
    // would be.
    case 38174: OnKeyDownMsg(1); break;
    case 38181: AlignJoinPrevHead(); break;
    case 38182: AlignJoinNextTail(); break;
    case 38197: RerunAutoAlign(); break;
    default: return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
// Messages

bool CtaMiroEdit::OnKeyDownMsg(int32_t code)
{
    // During a run every key counts as used and no message is shown, unlike typed characters.
    // Escape alone has an effect: it sends the same stop command as OnTrsStop.
    if (m_view->IsTranslating()) {
        if (code == kKeyEscape) Exec(EeditNFactory::kTrs, 36022);
        return true;
    }
    // The menu key opens the menu at the caret, with the caret's side serving as the hit area.
    // Without a display the point stays at 0, 0.
    if (code == kKeyApps) {
        int32_t s = 0, o = 0, sub = 0;
        int16_t side = 0;
        GetCaretPos(s, o, sub, side);
        int32_t x = 0, y = 0;
        if (m_display) m_display->GetCharPoint(s, o, static_cast<int16_t>(sub), side, &x, &y);
        ShowContextMenu(x, y, s, o + sub, side);
        return true;
    }
    return OnKeyDown(code);
}

// A refused character still answers true, which tells the caller that the message was used and
// needs no further handling.
bool CtaMiroEdit::OnCharMsg(char32_t ch)
{
    if (m_view->IsTranslating()) {
        Refuse();
        return true;
    }
    return OnChar(ch);
}

bool CtaMiroEdit::OnCharByteMsg(uint8_t byte)
{
    if (m_view->IsTranslating()) {
        Refuse();
        return true;
    }
    return OnCharByte(byte);
}

void CtaMiroEdit::OnHScrollMsg()
{
    if (m_view->IsTranslating()) {
        Refuse();
        return;
    }
    OnHScroll();
}

void CtaMiroEdit::OnVScrollMsg(int32_t code, int32_t thumb)
{
    // Ignored silently, whereas a horizontal scroll shows the refusal message.
    if (m_view->IsTranslating()) return;
    OnVScroll(code, thumb);
}

void CtaMiroEdit::OnSetCursorMsg()
{
    if (m_view->IsTranslating()) {
        SetCursor(DeditNCursor::kArrow);
        if (m_window) m_window->SetCursor(DeditNCursor::kArrow);
        return;
    }
    OnSetCursor();
}

void CtaMiroEdit::OnLButtonDblClkMsg(int32_t x, int32_t y)
{
    if (m_view->IsTranslating()) {
        Refuse();
        return;
    }
    // The base editor handles the double click first; the selection made below then replaces
    // whatever it left. In align mode, and left of the text, the base handling is all that
    // happens.
    OnLButtonDblClk(x, y);
    if (x < GetOrgTextLeft() || !m_doc) return;
    int32_t s = 0, o = 0;
    int16_t side = 0;
    const int16_t hit = HitTest(x, y, s, o, side);
    if (IsAlignMode() || (side != 0 && side != 1)) return;
    const int32_t len = m_doc->GetTextLength(s, static_cast<uint16_t>(side), 1, 0);
    // A hit on text, or an empty sentence, takes the word path: select the word, run 36002 on that
    // selection, then call the dictionary. Any other hit in a numbered sentence selects the whole
    // sentence from 0 to len and puts the caret at its end.
    if (hit == 1 || len <= 0) {
        if (s < 1) return;
        const int32_t a = GetWordBound(s, o, side, -1), b = GetWordBound(s, o, side, 1);
        // The end never falls before the start: bounds of 5 and -1 select 5 to 5, an empty range,
        // instead of one that runs backwards.
        SelectRange(s, a, side, s, std::max(a, b), side, 0);
        Exec(EeditNFactory::kEdit, 36002);
        // Unlike the menu's 36034, which goes through OnCommand and sets words[0], this call hands
        // the dictionary factory an all-zero block.
        DeditNCmdParam p;
        Exec(EeditNFactory::kTdic, 36034, &p);
        // Comes last, so that the control asks for the focus again after the dictionary command
        // has run.
        Activate();
    } else if (s >= 1) {
        SelectRange(s, 0, side, s, len, side, 0);
        SetCaretPos(s, len, 0, side, int16_t{1}, int16_t{1});
        CmsgApi::Shared().Display(CmsgType::kStatus, 40329u);
    }
}

namespace {

// The name of a phrase type as the status line and the phrase box show it.
const char* PhraseTypeName(int16_t direction, int16_t type)
{
    // The same number means different things in the two directions: type 8 is entry 0 (名詞句) for
    // direction 1 but entry 4 (後置形容詞句) for direction 0. Types outside the table in use get the
    // automatic name at the end. The result points to a string literal, so callers need not copy
    // or free it.
    if (direction == 1) {
        static const char* const kJe[] = {"名詞句", "動詞句", "形容詞句", "副詞句", "翻訳しない"};
        if (type >= 8 && type <= 12) return kJe[type - 8];
    } else {
        static const char* const kEj[] = {"翻訳しない", "自動判別", "名詞句", "形容詞句", "後置形容詞句",
                                          "副詞句", "前置詞句", "動詞句", "節"};
        if (type >= 4 && type <= 12) return kEj[type - 4];
    }
    return "自動判別";
}

}  // namespace

bool CtaMiroEdit::CorrespondenceClick(int32_t x, int32_t y, bool wasActive)
{
    // Where the marks are recorded depends on the mouse-over option: in the display's hit mode
    // when it is on, in the selection mode when it is off.
    const bool marked = IsMouseOverOn() ? (m_display && (m_display->GetHitMode() & 0x1000) != 0)
                                                  : (GetSelMode() & 0x20) != 0;
    if (!marked) return false;
    int32_t markedSent = 0;
    DeditNMarks marks;
    GetMarks(markedSent, marks, 0);
    int32_t s = 0, o = 0;
    int16_t side = 0;
    const int16_t hit = HitTest(x, y, s, o, side);
    // wasActive keeps the click that merely activates the control from also running a command on
    // the mark.
    if (hit == 1 && s == markedSent && wasActive && (side == 0 || side == 1)) {
        int32_t start = 0;
        if (GetMarkAt(s, o, side, start, 0)) {
            // Read before SetCaretPos moves the caret to the start of the mark. If the click was
            // on the other side, the marks fetched earlier are set again from the new side.
            const int16_t caretSide = GetCaretSide();
            SetCaretPos(s, start, 0, side, static_cast<int16_t>(GetIndexKind()), int16_t{1});
            if (side != caretSide) SetMarks(s, marks, -1, 0);
            // Without Shift the command is 36003. With Shift, direction 0 sends 36107 on either
            // side; direction 1 sends 36003 on side 1 and nothing on side 0. The click ends here
            // in each case.
            if (!ShiftDown())
                Exec(EeditNFactory::kEdit, 36003);
            else if (m_direction == 0)
                Exec(EeditNFactory::kEdit, 36107);
            else if (side == 1)
                Exec(EeditNFactory::kEdit, 36003);
            return true;
        }
        // The click is in the marked sentence but on no mark, or did not qualify: 36108 runs, and
        // false lets the ordinary click handling go on.
        if (GetSelMode() != 0) Exec(EeditNFactory::kEdit, 36108);
        return false;
    }
    if (s >= 1 && wasActive) Exec(EeditNFactory::kEdit, 36108);
    return false;
}

void CtaMiroEdit::OnLButtonDownMsg(int32_t x, int32_t y)
{
    if (m_view->IsTranslating()) {
        Refuse();
        return;
    }
    // Must be read before Activate, because CorrespondenceClick needs to know the state in which
    // the click arrived.
    const bool wasActive = IsActive();
    if (!wasActive) Activate();
    if (CorrespondenceClick(x, y, wasActive)) return;
    OnLButtonDown(x, y);
    int32_t s = 0, o = 0;
    int16_t side = 0;
    if (GetIndexKind() != 1) {
        m_view->SetStatusText("");
        return;
    }
    if (HitTest(x, y, s, o, side) < 0 || (side != 0 && side != 1) || !m_doc) return;
    int16_t types[64] = {}, indexes[64] = {}, families[64] = {};
    // The count is capped at the array size, as the code below uses it to index the three arrays.
    const int16_t n = std::min<int16_t>(m_doc->GetPhrasesAt(s, o, static_cast<uint16_t>(side), kNNumberSent, types,
                                                            indexes, families),
                                        int16_t{64});
    if (n <= 0) {
        m_view->SetStatusText("");
        return;
    }
    if (n > 1 && ControlDown()) {
        // Every level under the point, innermost first, in a box; at most ten levels.
        std::string text;
        // Level k is entry k - 1. With 12 levels the box starts with the notice line and then
        // lists levels 10 down to 1, so the deepest two are left out.
        int16_t top = n;
        if (n > 10) {
            text = "レベル10以上は表示できません。\n";
            top = 10;
        }
        for (int16_t k = top; k >= 1; --k) {
            const size_t i = static_cast<size_t>(k - 1);
            text += CmsgFormatWith(CmsgApi::LoadString(40049), static_cast<int32_t>(indexes[i]), static_cast<int32_t>(k),
                                   std::string(PhraseTypeName(m_direction, types[i])), std::string("\n"));
        }
        std::string where = CmsgApi::LoadString(40051);
        if (where.empty()) where = "文番号 = %d / ";
        text += CmsgFormatWith(where, s);
        text += side == 0 ? "原文側" : "訳文側";
        CmsgApi::Shared().Display(CmsgType::kBox | CmsgType::kNotice, std::string_view(text));
        return;
    }
    // The status line shows just the last entry, the deepest level. Ctrl with a single phrase ends
    // up here too, since the box needs more than one.
    const size_t k = static_cast<size_t>(n - 1);
    const char* name = PhraseTypeName(m_direction, types[k]);
    if (families[k] & 0x200) {
        m_view->SetStatusText(CmsgFormatWith("XMLデータ：テキスト / フレーズ：番号 = %d / レベル = %d / 種別 = %s",
                                             static_cast<int32_t>(indexes[k]), static_cast<int32_t>(n), std::string(name)));
        return;
    }
    m_view->SetStatusText(CmsgFormatWith(CmsgApi::LoadString(40049), static_cast<int32_t>(indexes[k]),
                                         static_cast<int32_t>(n), std::string(name), std::string()));
}

void CtaMiroEdit::OnLButtonUpMsg(int32_t x, int32_t y)
{
    if (m_view->IsTranslating()) return;
    OnLButtonUp(x, y);
    // Tested after the base class has finished the drag, as that settles the selection mode. Going
    // through OnCommand keeps the busy check and records the id.
    if (GetSelMode() == 4) OnCommand(36021);
}

void CtaMiroEdit::OnMouseMoveMsg(int32_t x, int32_t y, bool leftDown)
{
    if (m_view->IsTranslating()) return;
    OnMouseMove(x, y, leftDown);
    // Hovering looks up a correspondence only when nothing competes with it: no composition,
    // button, selection or translation run, and the pointer over the text area.
    if (m_composing || leftDown || x < GetOrgTextLeft() || !IsMouseOverOn() || GetSelMode() != 0 ||
        IsTrsBusy())
        return;
    int32_t s = 0, o = 0;
    int16_t side = 0;
    if (HitTest(x, y, s, o, side) < 0 || (side != 0 && side != 1)) return;
    DeditNCmdParam p;
    p.words[0] = side;
    p.words[2] = s;
    p.words[3] = o;
    // 36157 is not in the command table, so OnCommand would reject it; it has to go straight to
    // the edit factory.
    Exec(EeditNFactory::kEdit, 36157, &p);
}

void CtaMiroEdit::OnRButtonDownMsg(int32_t x, int32_t y)
{
    if (m_view->IsTranslating()) {
        Refuse();
        return;
    }
    StartGesture(x, y);
    int32_t s = 0, o = 0;
    int16_t side = 0;
    HitTest(x, y, s, o, side);
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t a = 0, b = 0;
    const int32_t mode = GetSelection(s1, o1, a, s2, o2, b);
    bool inside = false;
    // Decides whether the click falls in the selection, which must then survive for the menu. A
    // block counts whole sentences, and its side matters only if both ends are on the same one:
    // sentences 3 to 5 from side 0 to side 1 contain a click in 4 on either side. A text range
    // counts offsets with both ends included, so 4 to 9 contains 9.
    if (mode & 0x10)
        inside = s >= s1 && s <= s2 && (a != b || side == a);
    else if (mode == 1 || mode == 2)
        inside = IsActive() && s == s1 && side == a && o >= o1 && o <= o2;
    if (!inside) {
        ClearMarks(int16_t{1});
        if ((side == 0 || side == 1) && s >= 1) SetCaretPos(s, o, 0, side, int16_t{1}, int16_t{0});
    }
}

void CtaMiroEdit::OnRButtonUpMsg(int32_t x, int32_t y)
{
    if (m_view->IsTranslating()) {
        Refuse();
        return;
    }
    // A right drag recognised as a gesture gives a non-zero value and suppresses the menu. Area 5
    // goes to the base handler either way, and ShowContextMenu opens nothing for it.
    const int16_t gesture = StopGesture();
    int32_t s = 0, o = 0;
    int16_t side = 0;
    HitTest(x, y, s, o, side);
    if (gesture == 0) ShowContextMenu(x, y, s, o, side);
    if (side == 5) OnRButtonUpAt(x, y);
}

// ----------------------------------------------------------------------------------------------
// Context menus

int32_t CtaMiroEdit::ShowContextMenu(int32_t x, int32_t y, int32_t sentence, int32_t, int16_t area)
{
    // Serves two menus: one for area 4 outside align mode, acting on a whole sentence, and one for
    // the text areas 0 and 1. Any other area answers 0 without activating the control.
    std::set<int32_t> disabled, removed;
    int32_t menu = 0;
    if (area == 4 && !IsAlignMode()) {
        menu = m_direction == 0 ? 818 : 819;
        std::string edition = m_view->GetEditionName();
        // The lambda takes an unsigned char because tolower is undefined for negative values,
        // which a plain char can hold for non-ASCII bytes.
        std::transform(edition.begin(), edition.end(), edition.begin(), [](unsigned char c) { return std::tolower(c); });
        if (m_direction == 0 && edition != "tesk") removed.insert(36167);
        Activate();
        const int32_t chosen = m_view->TrackMenu(menu, disabled, removed, x, y);
        // The caret moves to the clicked sentence only once a command is chosen, so dismissing the
        // menu leaves it where it was. It must move before OnCommand, as commands work from the
        // caret.
        if (chosen != 0) {
            int32_t s = 0, o = 0, sub = 0;
            int16_t side = 0;
            GetCaretPos(s, o, sub, side);
            if (s != sentence) SetCaretPos(sentence, 0, 0, side, int16_t{1}, int16_t{0});
            OnCommand(chosen);
        }
        return chosen;
    }
    if (area != 0 && area != 1) return 0;
    menu = IsAlignMode() ? 705 : (m_direction == 0 ? 700 : 701);
    Activate();
    const uint16_t sel = GetSelMode();
    const auto range = [&](int32_t a, int32_t b) {
        for (int32_t id = a; id <= b; ++id) disabled.insert(id);
    };
    if (sel & 0x10) disabled.insert({36002, 36003, 36107, 36050});
    if (sel == 0) disabled.insert({57635, 57634, 36050});
    CdataNClip* clip = GetClip();
    if (!clip || clip->CanPaste() != 1) disabled.insert(57637);
    if (!m_doc || m_doc->GetUndoKind() == 0) disabled.insert(57643);
    if (!m_doc || m_doc->GetRedoKind() == 0) disabled.insert(57644);
    if (!CanSetPhrase(1)) range(36062, 36070);
    if (!CanSetPhrase(2)) range(36072, 36080);
    if (!CanSetPhrase(3)) disabled.insert(36081);
    // The dictionary commands stay enabled in area 0 unless a block is selected, and in either
    // area when the mode is exactly 0x20. So area 1 with no selection disables them, and area 1
    // with 0x20 does not.
    if ((area != 0 || (sel & 0x10)) && sel != 0x20) disabled.insert({36034, 36035});
    if (!HasBlocksBothSides()) disabled.insert(38150);
    if (!HasTwoBlocksOneSide()) disabled.insert({38157, 38181, 38182});
    if (!HasBlocksOneSide()) disabled.insert({38158, 38159});
    if (!HasOneBlockOneSide()) disabled.insert({38160, 38161, 38169, 38170});
    if (!HasBlocksOnlyOneSide()) disabled.insert(38168);
    if (sel != 0) disabled.insert(38174);
    const int32_t chosen = m_view->TrackMenu(menu, disabled, removed, x, y);
    // A choice that is in the disabled set is not run, whatever the view's menu returned, but the
    // caller still gets its id.
    if (chosen != 0 && !disabled.count(chosen)) OnCommand(chosen);
    return chosen;
}

// ----------------------------------------------------------------------------------------------
// Bookmarks and paragraphs

void CtaMiroEdit::SetBookmarkRange(int32_t first, int32_t last, bool add)
{
    if (!m_doc || first > last) return;
    // The limit is checked before anything is marked, so a range that would exceed it is refused
    // as a whole. Removing marks skips the check.
    if (add) {
        bool over = false;
        if (IbookmarkList* marks = m_view->GetBookmarks()) {
            over = marks->CountMarks(first, last) == 1;
        } else {
            int32_t marked = 0;
            // Counts the union of existing marks and the new range, so marking a sentence again
            // costs nothing. With 9,999 marks, a range of three that has two marked already makes
            // 10,000 and passes; three unmarked ones make 10,002 and are refused.
            for (int32_t s = 1; s <= m_doc->GetSentCount(); ++s)
                if (m_doc->IsInCurCategory(s, kNNumberSent) || (s >= first && s <= last)) ++marked;
            over = marked > 10000;
        }
        if (over) {
            CmsgApi::Shared().Display(CmsgType::kBox,
                                      "これ以上ブックマークをつけることはできません。\nブックマークは%d個までです。",
                                      int32_t{10000});
            return;
        }
    }
    // The range is in sentence numbers, as the display, the selection and the mark list count:
    // lines without a number (a paragraph's empty line, say) must not move the mark onto a later
    // sentence.
    m_doc->SetCurCategoryRange(first, last, add ? 1 : 0);
    m_view->RefreshBookmarkPane();
    SetDocModified();
}

void CtaMiroEdit::SetBookmarkAtSel(bool add)
{
    int32_t first = 0, last = 0;
    const uint16_t mode = GetSelSentRange(first, last, 1);
    // Without a real selection, which includes the word marks of mode 0x20, the caret's sentence
    // alone is used.
    if (mode == 0 || mode == 0x20) {
        int32_t o = 0, sub = 0;
        int16_t side = 0;
        GetCaretPos(first, o, sub, side);
        last = first;
    }
    SetBookmarkRange(first, last, add);
}

// The search starts from the first selected sentence, or the caret's, in both directions. Without
// a mark list, direction is also the step of the walk, so it must not be 0: from sentence 5, -1
// tries 4, 3, 2, 1 and never 5 itself.
void CtaMiroEdit::JumpToBookmark(int16_t direction)
{
    if (!m_doc) return;
    int32_t first = 0, last = 0;
    const uint16_t mode = GetSelSentRange(first, last, 1);
    if (mode == 0 || mode == 0x20) {
        int32_t o = 0, sub = 0;
        int16_t side = 0;
        GetCaretPos(first, o, sub, side);
    }
    int32_t found = -1;
    if (IbookmarkList* marks = m_view->GetBookmarks()) {
        found = marks->FindMark(first, direction > 0 ? 1 : 0);
    } else {
        const int32_t n = m_doc->GetSentCount();
        for (int32_t s = first + direction; s >= 1 && s <= n; s += direction)
            if (m_doc->IsInCurCategory(s, kNNumberSent)) {
                found = s;
                break;
            }
    }
    // Covers both searches: -1 for nothing found, and a number from the list that the document
    // does not have.
    if (found < 1 || found > m_doc->GetSentCount()) return;
    ScrollToSent(found);
    SetCaretPos(found, 0, 0, 0, static_cast<int16_t>(GetIndexKind()), int16_t{0});
}

// Folds a missing list and a list without marks into 0, the value OnCommand takes as "no
// bookmark".
int32_t CtaMiroEdit::GetLastBookmark()
{
    IbookmarkList* marks = m_view->GetBookmarks();
    const int32_t last = marks ? marks->GetLastMark() : -1;
    return last > 0 ? last : 0;
}

void CtaMiroEdit::RequestBookmarkUpdate(int32_t sent)
{
    // Zero or a negative sentence means the whole pane. A positive one is passed to the list, and
    // without a list nothing happens.
    if (sent <= 0)
        m_view->RefreshBookmarkPane();
    else if (IbookmarkList* marks = m_view->GetBookmarks())
        marks->RequestUpdate(sent);
}

bool CtaMiroEdit::EditBookmarkCategories()
{
    if (!m_doc || !m_bookmarkDialogs) return false;
    CeditNBookmarkCategoryModel model(*m_doc);
    if (!m_bookmarkDialogs->EditCategories(model)) return false;
    // Runs only after the dialog was confirmed, and before the repaint and the pane refreshes, so
    // that these read the new categories.
    model.Apply();
    Redraw(int16_t{0}, 1, -1, int16_t{6});
    m_view->RefreshBookmarkPane();
    m_view->RefreshBookmarkCategories();
    SetDocModified();
    return true;
}

bool CtaMiroEdit::SelectBookmarkCategory(int32_t index)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295. Choosing a category
    // does not mark the document as modified, unlike editing the categories.
    if (!m_doc || index < 0 || m_doc->SetCurBookmarkCategory(static_cast<uint32_t>(index)) == 0) return false;
    Redraw(int16_t{0}, 1, -1, int16_t{6});
    m_view->RefreshBookmarkPane();
    m_view->RefreshBookmarkCategories();
    return true;
}

void CtaMiroEdit::FillBookmarkCategoryMenu(IeditNMenu& menu)
{
    // Cleared before the document check, so a control without a document shows an empty menu, not
    // old entries.
    menu.Clear();
    if (!m_doc) return;
    const std::vector<DdataNCategory>& list = m_doc->GetCategories();
    for (size_t i = 0; i < list.size(); ++i) menu.Append(36250 + static_cast<int32_t>(i), list[i].strName);
}

// Appends to buffer without clearing it, and moves first past each sentence read so that the next
// call can continue there. With first 4, last 9 and a line break ending sentence 5, it appends 4
// and 5 and leaves first at 6.
int16_t CtaMiroEdit::GetParagraphText(int16_t side, int32_t& first, int32_t last, std::string& buffer)
{
    if (side == 2 || !m_doc) return -1;
    const int32_t sentences = m_doc->GetSentCount();
    // The markup a tagged original keeps between its sentences is no text to read: of it, only
    // the line breaks, which end its paragraphs, are taken.
    const bool tagged = GetOrgFormat() != 0;
    for (int32_t s = first; s <= last && s <= sentences; ++s) {
        const int32_t fromLine = m_doc->SentToLine(s);
        const int32_t toLine = s < sentences ? m_doc->SentToLine(s + 1) - 1 : m_doc->GetLineCount();
        std::string lastText;
        for (int32_t line = fromLine; line <= toLine; ++line) {
            // A std::string grows until the text fits, however long the paragraph.
            std::string t = m_doc->GetRawDispText(line, static_cast<uint16_t>(side), kNNumberLine, 0);
            // Tested before the markup is stripped: a line that is empty by itself ends the
            // sentence, while one that only becomes empty by stripping does not.
            if (t.empty()) break;
            if (tagged && m_doc->IsUnnumbered(line, kNNumberLine))
                t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c != '\n'; }), t.end());
            buffer += t;
            // Only non-empty text is remembered, so a stripped line cannot hide the line break
            // before it that ends the paragraph.
            if (!t.empty()) lastText = t;
        }
        ++first;
        if (!lastText.empty() && lastText.back() == '\n') break;
    }
    return 0;
}

// ----------------------------------------------------------------------------------------------
// Forms the translation document uses

void CtaMiroEdit::EditOneSide(int16_t kind)
{
    if (kind < 1 || kind > 3 || !m_display) return;
    m_display->OnKeyCommand(kind, 0, -1);
}

void CtaMiroEdit::UpdateCaretDisplay()
{
    // Scrolls first, so the caret is shown when its place is already in view.
    ScrollToCaret();
    if (m_display) m_display->ShowCaret(1);
}

CtaMiroEditFile& CtaMiroEdit::File()
{
    // The first call needs a document, since m_doc is dereferenced to build the object. Later
    // calls return that same object, owned by the control.
    if (!m_file) m_file = std::make_unique<CtaMiroEditFile>(*m_doc);
    return *m_file;
}

CtaMiroEditIo& CtaMiroEdit::Io()
{
    if (!m_io) m_io = std::make_unique<CtaMiroEditIo>(m_doc, m_direction);
    return *m_io;
}
