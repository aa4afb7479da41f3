#pragma once

#include <functional>
#include <string>
#include <vector>

class CdataAppParam;
class CdataDocParam;

// The translation style dialog without its window: the styles of one direction with their kinds,
// the selected style loaded into the document parameters, copying and deleting user styles, what OK
// and Cancel leave behind, and the HTML page of the selected style's settings by category.
// GUI thread only.
class CtoolTrsStyleModel {
public:
    struct Entry {
        std::string name;  // UTF-8
        std::string kind;  // "システム", "ユーザー" or ""
    };
    enum Category { kAll = 0, kTrans = 1, kPart = 2, kDict = 3, kCheck = 4 };

    CtoolTrsStyleModel(CdataAppParam& settings, CdataDocParam& params, int direction, bool chooseOnly);

    // Lists the direction's styles and selects the parameters' current style (the first when it is
    // not listed).
    void Init();
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    int GetSelection() const { return m_nSelection; }
    // The dialog's caption: "スタイル", "選択" in choose-only mode, then "(EJ)" or "(JE)".
    std::string Caption() const;

    // Selects an entry (-1: none) and loads it into the parameters.
    void Select(int index);
    bool CanChange() const { return !m_bChooseOnly && m_nSelection >= 0; }
    bool IsChooseOnly() const { return m_bChooseOnly; }
    bool CanDelete() const;

    // Copies the selected style under "<name>のコピー" ("現在の設定のコピー" for no style), made unique
    // with "(2)", "(3)", ...; selects the copy. An empty answer on success, else the message to show.
    std::string Copy();
    // The translation option sheet over the parameters with a style name (editable unless fixed):
    // 1 for OK with name holding the sheet's name, else Cancel. On OK the sheet has written the
    // options into the named style's file; it never writes them into the stored settings instead.
    using OpenSheet = std::function<int(std::string& name, bool fixed)>;
    // New: the sheet proposes "新規1", "新規2", ... and OK lists the name as a user style and selects it.
    // Change: the sheet edits the selected style (its name only for a user style); a user style
    // renamed in the sheet is listed under its new name in place of the old one. A name the styles
    // cannot take is refused with the copy's message (returned; empty on success or Cancel), and a
    // file written for it is removed.
    std::string New(const OpenSheet& open);
    std::string Change(const OpenSheet& open);
    // Deletes the selected user style (list entry and file) and selects no style; false when the
    // selection is not a user style.
    bool Delete();
    // The question Delete is preceded by.
    std::string DeleteQuestion() const;

    // OK keeps the selected style (the opening one when nothing is selected); Cancel loads the opening
    // style again, or no style when it was a user style that is gone.
    void Ok();
    void Cancel();

    int GetCategory() const { return m_nCategory; }
    void SetCategory(int category) { m_nCategory = category; }
    // A clicked element's id as a category; -1 for any other id.
    static int CategoryOfId(const std::string& id);
    // The page body for the current category: the category bar, then the sections.
    std::string Html();

private:
    void load(const std::string& name);
    bool isUser(const std::string& name) const;
    void refill();
    void selectName(const std::string& name);
    static std::string tooLong(const std::string& name);

    CdataAppParam& m_settings;
    CdataDocParam& m_params;
    int m_nDirection;
    bool m_bChooseOnly;
    std::vector<Entry> m_entries;
    int m_nSelection = -1;
    int m_nCategory = kAll;
    std::string m_strOpening;
    bool m_bOpeningUser = false;
};
