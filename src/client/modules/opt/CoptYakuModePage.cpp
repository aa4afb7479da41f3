/*
 * Fills the word list, shows the combo that suits the selected row, and writes each choice or
 * typed text into m_work.m_words. A row number is the link between the parts: it indexes the list,
 * Table() and m_words alike. OnRowChanged decides which of the two combos is shown and records it
 * in m_bEditShown, which OnChoice, OnEditChange and OnMenuCommand then rely on. A changed
 * rendering goes into m_words first and from there into the list's third column through
 * showRowText. Without controls or a valid selection the handlers change nothing.
 */
#include "modules/opt/CoptYakuModePage.h"

#include "modules/opt/CoptUtil.h"

namespace {

constexpr const char* kDict = "<< 辞書の訳 >>";
constexpr const char* kUser = "<< ユーザ定義 >>";
constexpr const char* kNone = "（訳さない）";
constexpr const char* kAsIs = "辞書登録のまま";
constexpr const char* kToFull = "半角文字を全角に変換する";
constexpr const char* kToHalf = "全角文字を半角に変換する";
constexpr const char* kInputText = "入力";
// The ideographic space, which the user may type around a rendering like a blank.
constexpr const char* kIdeographicSpace = "\xE3\x80\x80";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The text without blanks and ideographic spaces at either end; those inside stay.
std::string trimmed(const std::string& text)
{
    const std::string space = kIdeographicSpace;
    size_t begin = 0;
    size_t end = text.size();
    // Blanks and ideographic spaces may be mixed in any order, so the loop goes on until a pass
    // removes neither. One pass takes one byte for a blank or three bytes for an ideographic
    // space.
    for (bool moved = true; moved && begin < end;) {
        moved = false;
        if (isBlank(text[begin])) {
            ++begin;
            moved = true;
        } else if (text.compare(begin, space.size(), space) == 0) {
            begin += space.size();
            moved = true;
        }
    }
    // Comparing three bytes back from the end cannot cut another character in two, because 0xE3 is
    // a lead byte in UTF-8 and does not occur inside a character. The length check keeps the
    // comparison from reaching back over begin.
    for (bool moved = true; moved && end > begin;) {
        moved = false;
        if (isBlank(text[end - 1])) {
            --end;
            moved = true;
        } else if (end - begin >= space.size() && text.compare(end - space.size(), space.size(), space) == 0) {
            end -= space.size();
            moved = true;
        }
    }
    return text.substr(begin, end - begin);
}

// A list's or combo's selection, -1 for none or no such control.
int selectionOf(IoptDialogItems* items, int id)
{
    IoptItem* item = items ? items->FindItem(id) : nullptr;
    return item ? item->GetSelection() : -1;
}

std::vector<std::string> texts(const std::vector<const char*>& choices)
{
    return {choices.begin(), choices.end()};
}

}  // namespace

// A row's position here is also its index in m_work.m_words, so a row inserted in the middle would
// pair the later words with their neighbours' renderings. The choice texts are themselves the
// values stored and compared, so a reworded choice no longer matches a setting that holds the old
// wording. A row can have at most 14 choices before its menu ids reach kMenuInput; the longest,
// "could", has 11.
const std::vector<CoptYakuModePage::Entry>& CoptYakuModePage::Table()
{
    static const std::vector<Entry> table = {
        {"助動詞", "can", false, {kDict, "～できる", "～してもよい", "～可能性がある", "～ことがありえる", "～はずである"}},
        {"助動詞", "could", false,
         {kDict, "～できる", "～してもよい", "～可能性がある", "～ことがありえる", "～はずである", "～できた",
          "～してもよかった", "～可能性があった", "～ことがありえた", "～はずであった"}},
        {"助動詞", "will", false, {kDict, "～だろう", "～つもりである", "～ことになる", kNone}},
        {"助動詞", "would", false, {kDict, "～だろう", "～つもりだった", "～しようとした", "～したものだ", kNone}},
        {"助動詞", "shall", false,
         {kDict, "～だろう", "～つもりである", "～べきである", "～しなければならない", "～ものとする", kNone}},
        {"助動詞", "should", false, {kDict, "～しなければならない", "～べきである", "～はずである", kNone}},
        {"助動詞", "may", false,
         {kDict, "～かもしれない", "～してもよい", "～ことがありえる", "～だろう", "～できる", "～場合がある"}},
        {"助動詞", "might", false,
         {kDict, "～かもしれない", "～してもよい", "～ことがありえる", "～だろう", "～かもしれなかった",
          "～してもよかった"}},
        {"助動詞", "must", false, {kDict, "～しなければならない", "～にちがいない", "～必要がある"}},
        {"接続詞", "and（文接続）", true, {kDict, kUser, "、そして、", "、それで、", "。しかも、"}},
        {"接続詞", "and（動詞・形容詞接続）", true, {kDict, kUser, "～て", "、そして、", "し、", "、かつ"}},
        {"接続詞", "and（名詞接続）", true, {kDict, kUser, "と", "および", "及び", "そして", "かつ"}},
        {"接続詞", "and（副詞・前置詞接続）", true, {kDict, kUser, "、そして、", "、および、", "、及び、"}},
        {"接続詞", "or（文接続）", true, {kDict, kUser, "、あるいは、", "、または、", "、もしくは、", "。そうでなければ、"}},
        {"接続詞", "or（動詞・形容詞接続）", true, {kDict, kUser, "か、", "、または、", "、あるいは、"}},
        {"接続詞", "or（名詞接続）", true, {kDict, kUser, "か", "や", "または", "あるいは"}},
        {"接続詞", "or（副詞・前置詞接続）", true, {kDict, kUser, "、または、", "、あるいは、", "、又は、", "、もしくは、"}},
        {"前置詞", "for（文修飾）", true, {kDict, kUser, "の場合、", "にとって、", "に対して、", "については、"}},
        {"前置詞", "for（動詞修飾）", true, {kDict, kUser, "のために", "に対して"}},
        {"前置詞", "for（名詞修飾）", true, {kDict, kUser, "のための", "に対する"}},
        {"前置詞", "at（文修飾）", true, {kDict, kUser, "にて、", "で、"}},
        {"前置詞", "at（動詞修飾）", true, {kDict, kUser, "にて", "で"}},
        {"前置詞", "at（名詞修飾）", true, {kDict, kUser, "の"}},
        {"前置詞", "by（文修飾）", true, {kDict, kUser, "にて、", "で、", "よって、"}},
        {"前置詞", "by（動詞修飾）", true, {kDict, kUser, "にて", "で", "よって"}},
        {"前置詞", "by（名詞修飾）", true, {kDict, kUser, "による"}},
        {"前置詞", "in（文修飾）", true, {kDict, kUser, "において、", "の中で、", "にて、", "で、"}},
        {"前置詞", "in（動詞修飾）", true, {kDict, kUser, "において", "の中で", "にて", "で"}},
        {"前置詞", "in（名詞修飾）", true, {kDict, kUser, "における", "の中の", "の"}},
        {"前置詞", "on（文修飾）", true, {kDict, kUser, "において、", "の上で、", "にて、", "で、"}},
        {"前置詞", "on（動詞修飾）", true, {kDict, kUser, "において", "の上で", "にて", "で"}},
        {"前置詞", "on（名詞修飾）", true, {kDict, kUser, "における", "の上の", "の"}},
        {"冠詞・代名詞", "the", true, {kDict, kUser, "その", "この", kNone}},
        {"冠詞・代名詞", "we", true, {kDict, kUser, "我々", "当方", "弊社", kNone}},
        {"冠詞・代名詞", "you", true, {kDict, kUser, "あなた", "ユーザ", "ユーザー", "貴方", "貴社", "御社", kNone}},
        {"冠詞・代名詞", "they", true, {kDict, kUser, "それら", "彼ら", "彼女ら", "彼（女）ら", kNone}},
        {"冠詞・代名詞", "one", true, {kDict, kUser, kNone}},
        {"カタカナ", "長音", false, {kAsIs, "カタカナ語の最後の長音をとる"}},
        {"カタカナ", "連結文字", false, {"・（全角中点）", "半角スペース", "なし"}},
        {"その他", "数字", false,
         {"<< 自動変換 >>", "12345", "１２３４５", "一二三四五", "一万二千三百四十五", "1万2345", "１万２３４５"}},
        {"その他", "英文字", false, {kAsIs, kToFull, kToHalf}},
        {"その他", "句点", false, {"。 (句点)", "． (全角ピリオド)", ".  (半角ピリオド＋半角スペース)"}},
        {"その他", "読点", false, {"、 (読点)", "， (全角カンマ)", ",  (半角カンマ＋半角スペース)"}},
        {"その他", "略語", false, {kAsIs, "略語", "和訳", "フルスペル", "略語＋和訳", "略語＋フルスペル"}},
        {"その他", "記号", false, {kAsIs, kToFull, kToHalf}},
    };
    return table;
}

// The base class restores the data; the combo under the list is filled by OnRowChanged alone, so
// it has to be called here or it would go on showing the rendering from before the reset.
void CoptYakuModePage::ResetPageData()
{
    CoptPageBase::ResetPageData();
    if (m_bCreated)
        OnRowChanged();
}

void CoptYakuModePage::ShowPageData()
{
    if (!m_pItems)
        return;
    std::vector<std::string> rows;
    const char* previous = "";
    for (size_t i = 0; i < Table().size(); ++i) {
        const Entry& entry = Table()[i];
        // A group is named on the first row of its run only.
        const std::string group = std::string(entry.group) == previous ? "" : entry.group;
        previous = entry.group;
        // Tabs separate the three cells of a row, which makes the rendering column 2, the one
        // showRowText updates.
        rows.push_back(group + "\t" + entry.word + "\t" + m_work.m_words[i]);
    }
    // Refilling the list keeps the selected row.
    if (IoptItem* list = m_pItems->FindItem(IDC_LIST)) {
        const int row = list->GetSelection();
        list->SetStrings(rows);
        // With nothing selected before the refill, row is -1 and the list is left as SetStrings
        // made it.
        if (row >= 0)
            list->SetSelection(row);
    }
}

void CoptYakuModePage::OnInitDialog()
{
    CoptPageBase::OnInitDialog();
    // The first row is selected before OnRowChanged runs, since that method reads the selection
    // back from the list to choose and fill the combo.
    CoptUtil::SetComboSel(m_pItems, IDC_LIST, 0);
    CoptUtil::FocusItem(m_pItems, IDC_LIST);
    OnRowChanged();
}

void CoptYakuModePage::OnCommand(int id)
{
    if (id == IDC_LIST)
        OnRowChanged();
    else if (id == IDC_CHOICE || id == IDC_EDIT_CHOICE)
        OnChoice();
}

// Gives a row that may index both Table() and m_words, or -1 when nothing is selected, the list is
// missing or the page has no controls. Callers need to test only for a negative value.
int CoptYakuModePage::selectedRow() const
{
    const int row = selectionOf(m_pItems, IDC_LIST);
    return row >= 0 && row < static_cast<int>(Table().size()) ? row : -1;
}

// Rewrites the one changed cell instead of refilling the list. The row indexes m_words unchecked,
// so it must come from selectedRow and not be -1.
void CoptYakuModePage::showRowText(int row)
{
    if (IoptItem* list = m_pItems ? m_pItems->FindItem(IDC_LIST) : nullptr)
        list->SetCellText(row, 2, m_work.m_words[row]);
}

// Works from the list's selection and m_words alone, so it can be called again at any time to
// bring the lower controls up to date. With no row selected the fixed combo stays visible but
// empty and disabled, and the editable one is hidden.
void CoptYakuModePage::OnRowChanged()
{
    if (!m_pItems)
        return;
    const int row = selectedRow();
    const bool typed = row >= 0 && Table()[row].typed;
    m_bEditShown = typed;
    IoptItem* fixed = m_pItems->FindItem(IDC_CHOICE);
    IoptItem* edit = m_pItems->FindItem(IDC_EDIT_CHOICE);
    // The fixed combo is emptied for a typed row too, so it keeps no choices of the row selected
    // before.
    if (fixed)
        fixed->SetStrings(row >= 0 && !typed ? texts(Table()[row].choices) : std::vector<std::string>{});
    if (edit && typed) {
        // Filling the list and setting the text can both report a text change. OnEditChange
        // ignores them while the flag is set; otherwise it could store a passing text as the row's
        // rendering. The text is set after the strings so that it is what remains in the control.
        m_bFilling = true;
        edit->SetStrings(texts(Table()[row].choices));
        edit->SetText(m_work.m_words[row]);
        m_bFilling = false;
    }
    CoptUtil::ShowItem(m_pItems, IDC_EDIT_CHOICE, typed);
    CoptUtil::EnableItem(m_pItems, IDC_EDIT_CHOICE, typed);
    CoptUtil::ShowItem(m_pItems, IDC_CHOICE, !typed);
    CoptUtil::EnableItem(m_pItems, IDC_CHOICE, row >= 0 && !typed);
    if (row >= 0 && !typed) {
        // A rendering that is none of the choices (an older setting) leaves the combo unselected.
        int index = -1;
        const auto& choices = Table()[row].choices;
        for (size_t i = 0; i < choices.size(); ++i)
            if (m_work.m_words[row] == choices[i])
                index = static_cast<int>(i);
        // The selection is set after SetStrings has put this row's choices into the combo, as the
        // index counts within them. An index of -1 leaves nothing selected.
        CoptUtil::SetComboSel(m_pItems, IDC_CHOICE, index);
    }
    CoptUtil::EnableItem(m_pItems, IDC_LABEL, row >= 0);
    CoptUtil::EnableItem(m_pItems, IDC_NOTE, typed);
}

// Takes the choice from the combo that OnRowChanged left visible and stores its text, not its
// index. The editable combo gives -1 while its text is not a picked item, and then the rendering
// stays as OnEditChange left it.
void CoptYakuModePage::OnChoice()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const int index = selectionOf(m_pItems, m_bEditShown ? IDC_EDIT_CHOICE : IDC_CHOICE);
    const auto& choices = Table()[row].choices;
    if (index < 0 || index >= static_cast<int>(choices.size()))
        return;
    m_work.m_words[row] = choices[index];
    showRowText(row);
}

// Runs on each change of the text, so the list follows the typing. For example "  弊社 " is stored
// as "弊社" while the combo still shows the blanks, which lets the user go on typing after a blank.
void CoptYakuModePage::OnEditChange()
{
    const int row = selectedRow();
    IoptItem* edit = m_pItems ? m_pItems->FindItem(IDC_EDIT_CHOICE) : nullptr;
    if (row < 0 || !edit || m_bFilling || !m_bEditShown)
        return;
    const std::string typedText = edit->GetText();
    const std::string text = trimmed(typedText);
    if (text.empty()) {
        m_work.m_words[row].clear();
        // A text of blanks alone is wiped from the combo as well. Should that report another
        // change, the next pass finds an empty text and does not set it again, so the calls end
        // there.
        if (!typedText.empty())
            edit->SetText("");
    } else {
        // The combo keeps what was typed; the rendering loses the blanks around it and control bytes.
        m_work.m_words[row] = CoptUtil::RemoveControlChars(text);
    }
    showRowText(row);
}

std::vector<CoptYakuModePage::MenuItem> CoptYakuModePage::ContextMenu(int row) const
{
    std::vector<MenuItem> menu;
    if (row < 0 || row >= static_cast<int>(Table().size()))
        return menu;
    const Entry& entry = Table()[row];
    // The id carries the choice's index, which OnMenuCommand gets back by subtraction: the third
    // choice has id 3002. The check mark compares texts, so a rendering typed by the user that
    // equals no choice leaves all of them unchecked.
    for (size_t i = 0; i < entry.choices.size(); ++i)
        menu.push_back({kMenuChoice + static_cast<int>(i), entry.choices[i], m_work.m_words[row] == entry.choices[i]});
    if (entry.typed) {
        // A default MenuItem has id 0 and thereby stands for the separator.
        menu.push_back({});
        menu.push_back({kMenuInput, kInputText, false});
    }
    return menu;
}

// Acts on the selected row, not on the row the menu was built for, so the list's selection must
// still be that row when the command arrives.
void CoptYakuModePage::OnMenuCommand(int id)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const int combo = m_bEditShown ? IDC_EDIT_CHOICE : IDC_CHOICE;
    // This id has to be tested before the subtraction below, which would turn it into choice index
    // 14. It only moves the focus and selects the old text for overtyping; the rendering changes
    // later, through OnEditChange.
    if (id == kMenuInput) {
        if (m_bEditShown) {
            CoptUtil::FocusItem(m_pItems, IDC_EDIT_CHOICE);
            CoptUtil::SelectAllText(m_pItems, IDC_EDIT_CHOICE);
        }
        return;
    }
    const int index = id - kMenuChoice;
    if (index < 0 || index >= static_cast<int>(Table()[row].choices.size()))
        return;
    // The choice is made in the visible combo and then stored by OnChoice, the same way as a
    // choice by hand. If the combo is missing or did not take the index, the selection reads back
    // differently and the rendering is left alone.
    CoptUtil::SetComboSel(m_pItems, combo, index);
    if (selectionOf(m_pItems, combo) == index)
        OnChoice();
}
