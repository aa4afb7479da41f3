/*
 * Runs the style dialog's logic on the shared style list and one set of document parameters.
 * Selecting an entry loads that style into the parameters at once, so they follow the selection
 * while the dialog is open, and Html shows what they hold. Init must come first, as it records the
 * opening style that Cancel goes back to. Operations that change the list rebuild the entries and
 * select by name, because positions do not survive a rebuild.
 */
#include "modules/tool/CtoolTrsStyleModel.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataStyleInfo.h"
#include "modules/docparam/CdataDocParam.h"

#include <filesystem>

namespace {

constexpr int kUserStyle = kStyleKindUser;

struct CategoryLink {
    int category;
    const char* id;
    const char* label;
};
// The order here is the order of the category bar. The ids are written into the page's links and
// read back by CategoryOfId, so both sides stay in step through this table.
constexpr CategoryLink kCategories[] = {
    {CtoolTrsStyleModel::kAll, "all", "すべて表示"},   {CtoolTrsStyleModel::kTrans, "trans", "翻訳"},
    {CtoolTrsStyleModel::kPart, "part", "訳の指定"},   {CtoolTrsStyleModel::kDict, "dict", "辞書"},
    {CtoolTrsStyleModel::kCheck, "check", "英文チェック"},
};

}  // namespace

CtoolTrsStyleModel::CtoolTrsStyleModel(CdataAppParam& settings, CdataDocParam& params, int direction, bool chooseOnly)
    : m_settings(settings), m_params(params), m_nDirection(direction), m_bChooseOnly(chooseOnly)
{
}

bool CtoolTrsStyleModel::isUser(const std::string& name) const
{
    return m_settings.GetStyleList().FindStyle(name, m_nDirection, kUserStyle);
}

// Leaves m_nSelection pointing into the old entries, so a caller has to select again before using
// it.
void CtoolTrsStyleModel::refill()
{
    m_entries.clear();
    const CdataStyleInfoList& list = m_settings.GetStyleList();
    for (const auto& style : list.GetStyles())
        if (style->m_nDirection == m_nDirection)
            m_entries.push_back({style->m_strName, list.GetStyleKindName(style->m_strName, m_nDirection)});
}

void CtoolTrsStyleModel::Init()
{
    refill();
    // The opening name is read before Select, which loads a style over the parameters and could
    // change it.
    m_strOpening = m_params.GetStyleName();
    // Noted now because the style may be deleted while the dialog is open, and its kind could not
    // be asked afterwards.
    m_bOpeningUser = isUser(m_strOpening);
    int index = m_entries.empty() ? -1 : 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == m_strOpening)
            index = static_cast<int>(i);
    Select(index);
}

std::string CtoolTrsStyleModel::Caption() const
{
    return std::string("スタイル") + (m_bChooseOnly ? "選択" : "") + (m_nDirection == 0 ? "(EJ)" : "(JE)");
}

void CtoolTrsStyleModel::load(const std::string& name) { m_params.SelectStyle(name, false); }

// An index out of range becomes -1 and leaves the parameters as they were, so no selection does
// not mean empty parameters.
void CtoolTrsStyleModel::Select(int index)
{
    m_nSelection = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
    if (m_nSelection >= 0)
        load(m_entries[static_cast<size_t>(m_nSelection)].name);
}

bool CtoolTrsStyleModel::CanDelete() const
{
    return !m_bChooseOnly && m_nSelection >= 0 && isUser(m_entries[static_cast<size_t>(m_nSelection)].name);
}

std::string CtoolTrsStyleModel::Copy()
{
    if (m_nSelection < 0 || m_bChooseOnly)
        return {};
    const std::string selected = m_entries[static_cast<size_t>(m_nSelection)].name;
    CdataStyleInfoList& list = m_settings.GetStyleList();
    const std::string base = selected == CdataAppParam::kNoStyleName ? "現在の設定のコピー" : selected + "のコピー";
    // Checked before a file is written or the list is touched, so a refusal leaves nothing to
    // undo. Selecting again reloads the style from its stored form.
    if (!CdataStyleInfoList::IsValidStyleName(base)) {
        Select(m_nSelection);
        return tooLong(base);
    }
    const std::string name = list.MakeNewStyleName(base, m_nDirection, false, "%s(%d)");
    const std::string from = list.GetStylePath(selected, m_nDirection, 0);
    const std::string to = list.GetStylePath(name, m_nDirection, 0);
    // A copy goes into its own file: an empty path would put it into the stored settings instead.
    if (name.empty() || to.empty())
        return "スタイルをコピーできませんでした。\r\n\r\n" + base;
    // The source is loaded into the parameters and saved to the copy's path. The file is written
    // before the style is listed and selected, since selecting the copy loads it.
    m_params.LoadAll(from.empty() ? nullptr : from.c_str());
    m_params.SaveAll(to.c_str(), nullptr);
    list.AddStyle(name, m_nDirection, kUserStyle);
    selectName(name);
    return {};
}

std::string CtoolTrsStyleModel::tooLong(const std::string& name)
{
    return "次のスタイル名は長すぎるため処理を中断しました。(128 バイトまで)\r\n\r\n" + name;
}

// A name that is not listed, such as the empty one New passes when nothing was selected, gives no
// selection.
void CtoolTrsStyleModel::selectName(const std::string& name)
{
    refill();
    int index = -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name)
            index = static_cast<int>(i);
    Select(index);
}

std::string CtoolTrsStyleModel::New(const OpenSheet& open)
{
    if (m_bChooseOnly || !open)
        return {};
    CdataStyleInfoList& list = m_settings.GetStyleList();
    std::string name = list.MakeNewStyleName("新規", m_nDirection, true, "");
    // Kept by name because the entries are rebuilt before the selection is restored.
    const std::string before = m_nSelection >= 0 ? m_entries[static_cast<size_t>(m_nSelection)].name : std::string();
    // The sheet works on the same parameters, so reselecting the earlier style after Cancel
    // discards edits left in them. The sheet can also change name, and the code below uses its new
    // value.
    if (open(name, false) != 1) {
        selectName(before);
        return {};
    }
    if (!CdataStyleInfoList::IsValidStyleName(name)) {
        std::error_code ec;
        // The sheet has already written its file by the time the name can be judged, so a refused
        // name leaves one to remove. A failed removal is ignored and the message is returned
        // anyway.
        if (const std::string path = list.GetStylePath(name, m_nDirection, 0); !path.empty())
            std::filesystem::remove(path, ec);
        selectName(before);
        return tooLong(name);
    }
    list.AddStyle(name, m_nDirection, kUserStyle);
    selectName(name);
    return {};
}

std::string CtoolTrsStyleModel::Change(const OpenSheet& open)
{
    if (!CanChange() || !open)
        return {};
    const std::string old = m_entries[static_cast<size_t>(m_nSelection)].name;
    const bool user = isUser(old);
    std::string name = old;
    // The sheet opens in every case, because its call is the first condition. A style that is not
    // a user style goes in with its name fixed and ends here even on OK, as does a user style
    // whose name did not change. Reselecting then loads the style again.
    if (open(name, !user) != 1 || !user || name == old) {
        selectName(old);
        return {};
    }
    CdataStyleInfoList& list = m_settings.GetStyleList();
    if (!CdataStyleInfoList::IsValidStyleName(name)) {
        std::error_code ec;
        if (const std::string path = list.GetStylePath(name, m_nDirection, 0); !path.empty())
            std::filesystem::remove(path, ec);
        selectName(old);
        return tooLong(name);
    }
    // The sheet wrote the new name's file; the old name and its file go.
    try {
        // A file error during the rename does not end the dialog. selectName rebuilds the entries
        // from the list as it then stands, and selects nothing if the new name is not in it.
        list.RenameStyle(old, name, m_nDirection);
    } catch (const std::filesystem::filesystem_error&) {
    }
    selectName(name);
    return {};
}

std::string CtoolTrsStyleModel::DeleteQuestion() const
{
    const std::string name = m_nSelection >= 0 ? m_entries[static_cast<size_t>(m_nSelection)].name : std::string();
    return "次のスタイルを削除してもよろしいですか？\r\n\r\n" + name;
}

bool CtoolTrsStyleModel::Delete()
{
    if (!CanDelete())
        return false;
    const std::string name = m_entries[static_cast<size_t>(m_nSelection)].name;
    CdataStyleInfoList& list = m_settings.GetStyleList();
    // The path is asked for while the style is still listed, before RemoveStyle takes the entry
    // away.
    const std::string path = list.GetStylePath(name, m_nDirection, kUserStyle);
    list.RemoveStyle(name, m_nDirection);
    std::error_code ec;
    if (!path.empty())
        std::filesystem::remove(path, ec);
    refill();
    int none = -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == CdataAppParam::kNoStyleName)
            none = static_cast<int>(i);
    // Loads the no-style entry, so the parameters stop holding the deleted style. If the list has
    // no such entry, nothing is selected and the parameters stay unchanged.
    Select(none);
    return true;
}

// A selected style is already in the parameters, so there is work only when nothing is selected.
void CtoolTrsStyleModel::Ok()
{
    if (m_nSelection < 0)
        load(m_strOpening);
}

void CtoolTrsStyleModel::Cancel()
{
    // Both tests are needed: a style that was not a user style at opening also fails isUser now,
    // yet it is not gone and must be loaded by its own name. If user style A was open and then
    // deleted, the no-style name is loaded instead.
    const bool gone = m_bOpeningUser && !isUser(m_strOpening);
    load(gone ? std::string(CdataAppParam::kNoStyleName) : m_strOpening);
}

int CtoolTrsStyleModel::CategoryOfId(const std::string& id)
{
    for (const CategoryLink& link : kCategories)
        if (id == link.id)
            return link.category;
    return -1;
}

std::string CtoolTrsStyleModel::Html()
{
    std::string page;
    for (const CategoryLink& link : kCategories) {
        // The word section belongs to direction 0, so the other direction gets neither its link
        // nor its section.
        if (link.category == kPart && m_nDirection != 0)
            continue;
        // The current category is plain bold text, so it cannot be clicked; the others are links
        // carrying their id.
        if (link.category == m_nCategory)
            page += std::string("<b class=CATEGORY>") + link.label + "</b>&nbsp;&nbsp;";
        else
            page += std::string("<a class=CATEGORY id=") + link.id + " href=\"#\">" + link.label + "</a>&nbsp;&nbsp;";
    }
    page += "\n<hr>\n";
    const bool all = m_nCategory == kAll;
    // Adds a section when it is the chosen category or everything is shown. Rules separate
    // sections only in the full view, and the last one passes false so the page does not end in a
    // rule. For direction 1 the full view is mode, rule, dictionary, rule, spelling.
    const auto section = [&](int category, std::string html, bool ruled) {
        if (!all && m_nCategory != category)
            return;
        page += html;
        if (all && ruled)
            page += "<hr>\n";
    };
    section(kTrans, m_params.GetModeHtml(), true);
    if (m_nDirection == 0)
        section(kPart, m_params.GetWordListHtml(), true);
    section(kDict, m_params.GetDictHtml(), true);
    section(kCheck, m_params.GetSpellHtml(), false);
    return page;
}
