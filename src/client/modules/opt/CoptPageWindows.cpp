/*
 * Builds the wx controls of the option pages. CoptPageWindows::Create picks a builder by page
 * kind, makes a CoptWxPage, runs the builder on it and then attaches it to the page. The builders
 * lay out groups, rows and columns with the CoptWxPage helpers, and controls that the logic uses
 * get the ids declared in its class. The few handlers bound here link controls, size columns or
 * pass events on to the page. A builder that needs the page's own class is wrapped by over, which
 * checks that class first.
 */
#include "modules/opt/CoptPageWindows.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <functional>

#include "modules/opt/CoptBookmarkPage.h"
#include "modules/opt/CoptColorButton.h"
#include "modules/opt/CoptColorPage.h"
#include "modules/opt/CoptDictPage.h"
#include "modules/opt/CoptDictWindows.h"
#include "modules/opt/CoptEditorPage.h"
#include "modules/opt/CoptFontPageEx.h"
#include "modules/opt/CoptModeJEPage.h"
#include "modules/opt/CoptModePage.h"
#include "modules/opt/CoptOtherPage.h"
#include "modules/opt/CoptSamplePreview.h"
#include "modules/opt/CoptSpellPage.h"
#include "modules/opt/CoptSystemPage.h"
#include "modules/opt/CoptWebPage.h"
#include "modules/opt/CoptWxPage.h"
#include "modules/opt/CoptYakuModePage.h"

namespace {

// The memory searches in order, machine translation, and the memory result, as both mode pages
// show them.
template <typename Ids>
void searchGroups(CoptWxPage& w, wxSizer* column)
{
    // The ids come from the template argument, so CoptModePage and CoptModeJEPage must each
    // declare these eight names. A check added here appears on both pages and needs its id in both
    // classes.
    wxSizer* searches = w.Group(column, "訳文生成方法（優先順）");
    w.Check(searches, Ids::IDC_SRCH_EXACT, "完全一致文検索(&E)");
    w.Check(searches, Ids::IDC_SRCH_PATTERN, "文型一致文検索(&P)");
    w.Check(searches, Ids::IDC_SRCH_AUTO_PATTERN, "自動文型一致文検索(&V)");
    w.Check(searches, Ids::IDC_SRCH_PARTIAL_PERFECT, "部分完全一致文検索(&W)");
    w.Check(searches, Ids::IDC_SRCH_PARTIAL_PATTERN, "部分文型一致文検索(&Y)");
    w.Check(searches, Ids::IDC_SRCH_NEAR, "類似文検索(&S)");
    w.Check(searches, Ids::IDC_MACHINE, "機械翻訳(&H)");
    wxSizer* option = w.Group(column, "オプション翻訳");
    w.Check(option, Ids::IDC_USE_TM, "翻訳メモリを訳に反映させる(&T)");
}

void buildMode(CoptWxPage& w)
{
    wxBoxSizer* columns = w.Row(w.GetMainSizer());
    wxBoxSizer* left = w.Column(columns);
    wxBoxSizer* right = w.Column(columns);
    wxSizer* method = w.Group(left, "訳出方法");
    w.Check(method, CoptModePage::IDC_UPPER, "大文字を小文字にして訳す(&U)");
    w.Check(method, CoptModePage::IDC_SPLIT_LONG, "長い文章を節・句ごとに区切って訳す(&L)");
    w.Check(method, CoptModePage::IDC_IMPERATIVE, "命令文を平叙文として訳す(&I)");
    w.Check(method, CoptModePage::IDC_DESUMASU, "ですます調で訳す(&D)");
    w.Check(method, CoptModePage::IDC_PROPER_NOUN, "固有名詞を英語のまま表示する(&R)");
    w.Check(method, CoptModePage::IDC_COMPOUND, "合成語を分割して訳す(&C)");
    w.Check(method, CoptModePage::IDC_POSSESSIVE, "「～'s」を常に所有格と訳す(&Y)");
    w.Check(method, CoptModePage::IDC_KATAKANA, "カタカナを「・」でつなぐ(&K)");
    searchGroups<CoptModePage>(w, right);
}

void labelled(CoptWxPage& w, wxSizer* group, const char* label, int id)
{
    wxBoxSizer* row = w.Row(group);
    // Each row is a sizer of its own, so nothing else lines the captions up: the least width of
    // 150 makes the lists start at one x. The -1 leaves the height to the control.
    w.Label(row, label)->SetMinSize(wxSize(150, -1));
    w.List(row, id, 220);
}

void buildModeJE(CoptWxPage& w)
{
    using P = CoptModeJEPage;
    wxBoxSizer* columns = w.Row(w.GetMainSizer());
    wxBoxSizer* left = w.Column(columns, 3);
    wxBoxSizer* right = w.Column(columns, 2);
    wxSizer* subject = w.Group(left, "主語がないとき");
    wxBoxSizer* supply = w.Row(subject);
    // The three radios stand at different depths, two in rows beside a field and one directly in
    // the group, yet form one set. Only the first passes true; wx joins radio buttons by creation
    // order, so the other two must follow with no new set between.
    w.Radio(supply, P::IDC_SUBJECT_SUPPLY, "主語を補う（入力可）(&M)", true);
    w.Combo(supply, P::IDC_SUBJECT, 120);
    w.Radio(subject, P::IDC_SUBJECT_PASSIVE, "受身にする(&Z)", false);
    wxBoxSizer* omit = w.Row(subject);
    w.Radio(omit, P::IDC_SUBJECT_OMIT, "主語を省略する(&O)", false);
    w.List(omit, P::IDC_PERSON_NUMBER, 150);
    w.Label(subject, "（動詞の人称・数を選択します）");
    wxSizer* object = w.Group(left, "目的語がないとき");
    wxBoxSizer* objectRow = w.Row(object);
    w.Check(objectRow, P::IDC_SUPPLY_OBJECT, "目的語を補う（入力可）(&J)");
    w.Combo(objectRow, P::IDC_OBJECT, 120);
    wxSizer* other = w.Group(left, "その他");
    labelled(w, other, "NOTの表記(&N)", P::IDC_NOT_FORM);
    labelled(w, other, "「～している」の訳(&R)", P::IDC_PROGRESSIVE);
    labelled(w, other, "未知語(&U)", P::IDC_UNKNOWN_WORD);
    labelled(w, other, "冠詞推定(&A)", P::IDC_ARTICLE);
    labelled(w, other, "数の訳(&K)", P::IDC_NUMBER);
    searchGroups<P>(w, right);
}

void buildSpell(CoptWxPage& w)
{
    using P = CoptSpellPage;
    wxSizer* mode = w.Group(w.GetMainSizer(), "チェック項目");
    w.Radio(mode, P::IDC_SPELL_ONLY, "スペルのみチェック(&S)", true);
    w.Radio(mode, P::IDC_SPELL_GRAMMAR, "スペル＋文法チェック(&G)", false);
    // This caption carries an id because CoptSpellPage::EnableGrammarLevel enables or greys it
    // together with the level radios. That page addresses each radio set by its first id and a
    // count, 2 for the mode and 3 for the level.
    wxSizer* level = w.Group(w.GetMainSizer(), "文法チェックのレベル", P::IDC_LEVEL_LABEL);
    w.Radio(level, P::IDC_LEVEL_CASUAL, "カジュアル （プライベートな文書）(&C)", true);
    w.Radio(level, P::IDC_LEVEL_STANDARD, "標準 （一般的に使用される書類など）(&T)", false);
    w.Radio(level, P::IDC_LEVEL_FORMAL, "フォーマル （契約／ビジネスの正式書類など）(&F)", false);
}

void buildEditor(CoptWxPage& w)
{
    using P = CoptEditorPage;
    wxSizer* format = w.Group(w.GetMainSizer(), "エディタの書式");
    w.Check(format, P::IDC_DISP_ATTR, "属性エリアを表示する(&L)");
    w.Check(format, P::IDC_DISP_NUM, "文番号エリアを表示する(&S)");
    w.Check(format, P::IDC_ZERO_FORMAT, "文番号をゼロ詰で表示する(&Z)");
    w.Check(format, P::IDC_RULED_LINE, "罫線を表示する(&R)");
    w.Check(format, P::IDC_DISP_BOOKMARK, "ブックマークエリアを表示する(&B)");
    wxSizer* equivalents = w.Group(w.GetMainSizer(), "訳語対応");
    w.Check(equivalents, P::IDC_MOUSEOVER, "マウスカーソル位置の訳語対応を強調する(&M)");
}

void buildOther(CoptWxPage& w)
{
    using P = CoptOtherPage;
    wxSizer* file = w.Group(w.GetMainSizer(), "設定情報のインポート／エクスポート");
    w.Label(file, "設定情報をファイルに保存したりファイルから読み込んだりできます。");
    wxBoxSizer* buttons = w.Row(file);
    w.Button(buttons, P::IDC_IMPORT, "インポート(&I)...");
    w.Button(buttons, P::IDC_EXPORT, "エクスポート(&E)...");
    wxSizer* reset = w.Group(w.GetMainSizer(), "設定情報のリセット");
    w.Label(reset, "すべての設定情報を初期状態にします。");
    w.Button(reset, P::IDC_RESET_ALL, "すべてリセット(&A)...");
}

void buildSystem(CoptWxPage& w)
{
    using P = CoptSystemPage;
    wxSizer* backup = w.Group(w.GetMainSizer(), "自動バックアップ");
    w.Label(backup, "指定された間隔で自動的に作業中の文書のバックアップファイルを作成します。\n"
                    "間隔は分単位で指定します。0 にすると作成しません。");
    wxBoxSizer* interval = w.Row(backup);
    w.Label(interval, "間隔:(&I)");
    wxTextCtrl* edit = w.Edit(interval, P::IDC_INTERVAL, 60);
    // GTK's spin arrows have a least height of their own, taller than the edit: a smaller size
    // is refused with a warning at every layout.
    auto* spin = new wxSpinButton(w.parentOf(interval), P::IDC_INTERVAL_SPIN, wxDefaultPosition, wxDefaultSize,
                                  wxSP_VERTICAL);
    // Made without a helper, the spin button needs both steps by hand: Add places it in the row,
    // Register lets the logic find it by id. Its parent comes from parentOf, as controls in a
    // group may belong to a box inside the page window.
    interval->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    w.Register(P::IDC_INTERVAL_SPIN, spin);
    w.Label(interval, "分");
    // The arrows step the number in the edit; a text that is no number starts from 0.
    spin->Bind(wxEVT_SPIN, [edit, spin](wxSpinEvent&) { edit->ChangeValue(wxString::Format("%d", spin->GetValue())); });
    // ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so a step of the arrows does not come
    // back through this handler.
    edit->Bind(wxEVT_TEXT, [edit, spin](wxCommandEvent&) {
        long value = 0;
        // ToLong fails on empty text and on trailing characters, and then the arrows keep their
        // last position, as they do for a number outside their range. With a range of 0 to 100,
        // typing 250 sets 2, then 25, then nothing more, so the next step up writes 26.
        if (edit->GetValue().ToLong(&value) && value >= spin->GetMin() && value <= spin->GetMax())
            spin->SetValue(static_cast<int>(value));
    });

    wxSizer* layout = w.Group(w.GetMainSizer(), "画面配置情報のリセット");
    w.Label(layout, "起動時の画面及びコントロールペインやツールバーの配置を初期状態に戻します。※次回の起動時から有効です。");
    w.Check(layout, P::IDC_LAYOUT_RESET, "初期状態に戻す(&D)");

    wxSizer* windows = w.Group(w.GetMainSizer(), "新規ウィンドウの表示方法");
    w.Label(windows, "起動時の新規ウィンドウの表示方法を指定できます。※次回の起動時から有効です。");
    wxBoxSizer* radios = w.Row(windows);
    w.Radio(radios, P::IDC_NEW_EJ, "EJのみ(&E)", true);
    w.Radio(radios, P::IDC_NEW_JE, "JEのみ(&J)", false);
    w.Radio(radios, P::IDC_NEW_BOTH, "EJ,JE両方とも(&B)", false);

    wxSizer* shared = w.Group(w.GetMainSizer(), "起動時の共有ファイルの読み込み", P::IDC_SHARED_LABEL);
    w.Check(shared, P::IDC_SHARED_LOAD, "更新された共有ファイルを読み込む(&H)");
    w.Check(shared, P::IDC_SHARED_CONFIRM, "読み込む前に確認メッセージを表示する(&C)");

    wxSizer* tags = w.Group(w.GetMainSizer(), "タグフィルタテーブルファイルの指定");
    wxBoxSizer* tagRow = w.Row(tags);
    w.Edit(tagRow, P::IDC_TAG_FILTER, -1, wxTE_READONLY);
    w.Button(tagRow, P::IDC_TAG_FILTER_BROWSE, "...")->SetMinSize(wxSize(40, -1));
}

void buildWeb(CoptWxPage& w)
{
    using P = CoptWebPage;
    wxSizer* engines = w.Group(w.GetMainSizer(), "検索エンジン");
    wxBoxSizer* columns = w.Row(engines);
    wxBoxSizer* left = w.Column(columns, 0);
    wxFlexGridSizer* right = w.Grid(columns, 2);
    w.Label(left, "検索エンジン一覧(&L):");
    auto* list = new wxListBox(w.parentOf(left), P::IDC_ENGINES, wxDefaultPosition, wxSize(180, 130));
    left->Add(list, 1, wxEXPAND | wxALL, 3);
    w.Register(P::IDC_ENGINES, list);
    wxBoxSizer* moves = w.Row(left);
    w.Button(moves, P::IDC_UP, "上へ(&U)");
    w.Button(moves, P::IDC_DOWN, "下へ(&D)");
    // Each pair makes one grid row, a caption and its field, so the order of the pairs is the
    // order on screen. The fields are read-only: the user cannot edit an engine in place.
    for (auto [label, id] : {std::pair{"タイトル(&T):", P::IDC_TITLE}, std::pair{"サイト(&S):", P::IDC_SITE},
                             std::pair{"キーワード指定(&K):", P::IDC_KEYWORD},
                             std::pair{"キーワードエンコード(&N):", P::IDC_ENCODE}}) {
        w.Label(right, label);
        w.Edit(right, id, 230, wxTE_READONLY);
    }
    // The four pairs fill eight cells of the two-column grid. The empty spacer takes the ninth, so
    // the button row lands in the tenth, under the fields and not under the captions.
    right->AddSpacer(0);
    wxBoxSizer* edits = w.Row(right);
    w.Button(edits, P::IDC_ADD, "追加(&A)...");
    w.Button(edits, P::IDC_CHANGE, "変更(&C)...");
    w.Button(edits, P::IDC_DELETE, "削除(&R)");

    wxSizer* display = w.Group(w.GetMainSizer(), "表示");
    wxBoxSizer* size = w.Row(display);
    w.Label(size, "新しく開くときのデフォルト文字サイズ(&Z):");
    w.List(size, P::IDC_CHAR_SIZE, 100);
    w.Check(display, P::IDC_ONE_WINDOW, "1つのウィンドウのみ表示する(&F)");
    w.Check(display, P::IDC_HISTORY_PAGE, "Web表示ページの履歴を記録する(&P)");
    w.Check(display, P::IDC_HISTORY_KEYWORD, "検索キーワードの履歴を記録する(&W)");

    wxSizer* styles = w.Group(w.GetMainSizer(), "翻訳/辞書(適用するスタイル)");
    wxBoxSizer* styleRow = w.Row(styles);
    w.Label(styleRow, "EJ[英→日](&E):");
    w.List(styleRow, P::IDC_STYLE_EJ, 180);
    w.Label(styleRow, "JE[日→英](&J):");
    w.List(styleRow, P::IDC_STYLE_JE, 180);
}

void buildBookmark(CoptWxPage& w)
{
    using P = CoptBookmarkPage;
    wxSizer* group = w.Group(w.GetMainSizer(), "ブックマークの分類");
    w.Label(group, "ブックマークの分類の初期状態を設定します。");
    w.Label(group, "（※ 次に開く新規文書から適用されます。）");
    wxBoxSizer* row = w.Row(group);
    auto* list = new wxListCtrl(w.parentOf(row), P::IDC_LIST, wxDefaultPosition, wxSize(360, 240),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // The widths 288 and 72 add up to the 360 of the list's starting size. FromUTF8 is needed
    // because wx would convert a plain narrow literal by the current locale.
    list->AppendColumn(wxString::FromUTF8("名称"), wxLIST_FORMAT_LEFT, 288);
    list->AppendColumn(wxString::FromUTF8("カラー"), wxLIST_FORMAT_LEFT, 72);
    row->Add(list, 1, wxEXPAND | wxALL, 3);
    w.Register(P::IDC_LIST, list);
    wxBoxSizer* buttons = w.Column(row, 0);
    w.Button(buttons, P::IDC_CHANGE, "変更(&M)");
    w.Button(buttons, P::IDC_ADD, "追加(&A)");
    w.Button(buttons, P::IDC_DELETE, "削除(&D)");
    // A double click changes the category, as the Change button does.
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&w](wxListEvent&) {
        // The event is made up as if the button had sent it and runs through the page window's
        // handlers at once, so one path serves both. Enter on a row raises the same activation
        // event.
        wxCommandEvent change(wxEVT_BUTTON, P::IDC_CHANGE);
        w.GetEventHandler()->ProcessEvent(change);
    });
}

void buildYakuMode(CoptWxPage& w, CoptYakuModePage& page)
{
    using P = CoptYakuModePage;
    w.Label(w.GetMainSizer(), "見出し語の一覧(&F)");
    auto* list = new wxListCtrl(&w, P::IDC_LIST, wxDefaultPosition, wxSize(460, 300),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    list->AppendColumn(wxString::FromUTF8("品詞"), wxLIST_FORMAT_LEFT, 100);
    list->AppendColumn(wxString::FromUTF8("単語"), wxLIST_FORMAT_LEFT, 150);
    list->AppendColumn(wxString::FromUTF8("訳語"), wxLIST_FORMAT_LEFT, 200);
    w.GetMainSizer()->Add(list, 1, wxEXPAND | wxALL, 6);
    w.Register(P::IDC_LIST, list);
    // Both combos sit in one place; the page shows one of them.
    wxBoxSizer* row = w.Row(w.GetMainSizer());
    w.Label(row, "訳語(&Y):", P::IDC_LABEL);
    w.List(row, P::IDC_CHOICE, 260);
    wxComboBox* edit = w.Combo(row, P::IDC_EDIT_CHOICE, 260);
    w.Label(row, "（入力可）", P::IDC_NOTE);
    edit->Bind(wxEVT_TEXT, [&page](wxCommandEvent&) { page.OnEditChange(); });
    // The columns share the width: 22 % and 33 %, the rendering the rest.
    list->Bind(wxEVT_SIZE, [list](wxSizeEvent& event) {
        // Integer division rounds down, so the last column is the remainder and not 45 %. A width
        // of 450 gives 99, 148 and 203, which add up to 450 again.
        const int width = list->GetClientSize().GetWidth();
        list->SetColumnWidth(0, width * 22 / 100);
        list->SetColumnWidth(1, width * 33 / 100);
        list->SetColumnWidth(2, width - width * 22 / 100 - width * 33 / 100);
        // Without Skip the list's own size handling would not run.
        event.Skip();
    });
    // A right click selects the row and offers its renderings.
    list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [list, &page](wxListEvent& event) {
        const long row = event.GetIndex();
        if (row < 0)
            return;
        // Selecting comes before the page is asked for its menu, so logic that works on the
        // selected row sees the clicked one. The second argument gives the states, the third the
        // mask of states to touch.
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        wxMenu menu;
        for (const P::MenuItem& item : page.ContextMenu(static_cast<int>(row))) {
            // Id 0 stands for a separator, so no command may use it. The kMenuInput entry is a
            // plain item; the others are check items with the mark the page asked for.
            if (item.id == 0)
                menu.AppendSeparator();
            else if (item.id == P::kMenuInput)
                menu.Append(item.id, wxString::FromUTF8(item.text));
            else
                menu.AppendCheckItem(item.id, wxString::FromUTF8(item.text))->Check(item.checked);
        }
        // The call waits for the user and hands back the chosen id, so no menu handler is bound.
        // Dismissing the menu gives wxID_NONE, and the page then hears nothing.
        const int id = list->GetPopupMenuSelectionFromUser(menu, event.GetPoint());
        if (id != wxID_NONE)
            page.OnMenuCommand(id);
    });
}

void buildColor(CoptWxPage& w)
{
    using P = CoptColorPage;
    wxBoxSizer* columns = w.Row(w.GetMainSizer());
    wxBoxSizer* left = w.Column(columns);
    wxBoxSizer* right = w.Column(columns);
    // The colours in the record's order, in three groups: the phrase levels, the translation
    // origins and the rest.
    struct Part {
        wxSizer* column;
        const char* caption;
        int first;
        int last;
    };
    // First and last are both included: 0 to 3, 4 to 10 and 11 to 21 make 4 + 7 + 11 = 22 entries
    // of kButtons, without gap or overlap. A change in the table's order or length needs these
    // bounds changed too.
    const Part parts[] = {{left, "フレーズの色", 0, 3}, {left, "訳文(文番号)の色", 4, 10}, {right, "その他の色", 11, 21}};
    for (const Part& part : parts) {
        wxSizer* group = w.Group(part.column, part.caption);
        wxFlexGridSizer* grid = w.Grid(group, 2);
        for (int i = part.first; i <= part.last; ++i) {
            // Skipping before the label keeps the two-column grid in step: caption and button are
            // added together or not at all.
            if (!P::kButtons[i].id)
                continue;
            w.Label(grid, P::kButtons[i].label);
            auto* button = new CoptColorButton(w.parentOf(grid), P::kButtons[i].id);
            grid->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
            w.Register(P::kButtons[i].id, button);
        }
    }
}

void buildFont(CoptWxPage& w, CoptFontPageEx& page)
{
    using P = CoptFontPageEx;
    std::array<CoptSamplePreview*, P::kSlots> samples{};
    // A face combo with its sample beside it, and optionally the slot's own size combo.
    auto slotRow = [&](wxSizer* group, int slot, const char* label, bool size) {
        wxBoxSizer* row = w.Row(group);
        w.Label(row, label)->SetMinSize(wxSize(110, -1));
        // Font and sample ids are a base plus the slot, so slot 3 uses IDC_FONT + 3 and IDC_SAMPLE
        // + 3, and both ranges must stay free of other ids. The size combo takes its id from
        // kSlotTable instead.
        w.List(row, P::IDC_FONT + slot, 200);
        if (size) {
            w.Label(row, "サイズ：");
            w.Combo(row, P::kSlotTable[slot].sizeId, 80);
        }
        samples[slot] = new CoptSamplePreview(w.parentOf(row), P::IDC_SAMPLE + slot, wxSize(170, 30));
        row->Add(samples[slot], 1, wxALL | wxALIGN_CENTER_VERTICAL, 3);
        w.Register(P::IDC_SAMPLE + slot, samples[slot]);
        return row;
    };
    wxSizer* editor = w.Group(w.GetMainSizer(), "エディタ");
    // Slots 0 and 1 pass false because they share the one size combo below.
    slotRow(editor, 0, "和文(&J)：", false);
    slotRow(editor, 1, "欧文(&U)：", false);
    wxBoxSizer* editorSize = w.Row(editor);
    w.Label(editorSize, "サイズ(&Z)：")->SetMinSize(wxSize(110, -1));
    wxComboBox* size = w.Combo(editorSize, P::IDC_SIZE, 80);
    w.Check(editorSize, P::IDC_CONDENSE, "行詰めする(&G)");
    // The page hears of the size when focus leaves the combo, not at each keystroke. Skip hands
    // the event on, as wx's own focus handling needs it.
    size->Bind(wxEVT_KILL_FOCUS, [&page](wxFocusEvent& event) {
        page.OnEditorSizeLeft();
        event.Skip();
    });
    slotRow(w.Group(w.GetMainSizer(), "翻訳メモリ"), 2, "検索結果(&T)：", true);
    wxSizer* rubi = w.Group(w.GetMainSizer(), "訳振り");
    slotRow(rubi, 3, "原文(&O)：", true);
    slotRow(rubi, 4, "訳語(&Y)：", true);
    wxBoxSizer* position = w.Row(rubi);
    w.Label(position, "配置(&P)：")->SetMinSize(wxSize(110, -1));
    w.List(position, P::IDC_RUBI_POS, 120);
    slotRow(w.Group(w.GetMainSizer(), "逆翻訳"), 5, "フォント(&F)：", true);
    // Must follow the last slotRow call, because the lambda copies the pointer array: a sample
    // made later would stay null in the copy. The pointers do not own the windows, so the sink may
    // be called only while the page window lives.
    page.SetSampleSink([samples](int slot, const LOGFONTA& font, const std::string& text) {
        if (slot >= 0 && slot < P::kSlots && samples[slot])
            samples[slot]->SetSample(font, text);
    });
}

// A page kind's builder over its own page class; none when the page is not of that class.
template <typename Page>
std::function<void(CoptWxPage&)> over(IoptPage& page, void (*build)(CoptWxPage&, Page&))
{
    // Create knows only IoptPage, so the class is checked at run time, and a mismatch gives an
    // empty function. The lambda's bare pointer to the page is enough because Create runs it
    // before returning.
    auto* own = dynamic_cast<Page*>(&page);
    if (!own)
        return nullptr;
    return [own, build](CoptWxPage& w) { build(w, *own); };
}

}  // namespace

// The window is a child of book, which destroys it as wx parents do. Some handlers keep a
// reference to page, so page has to live as long as its window can raise events.
wxWindow* CoptPageWindows::Create(wxWindow* book, IoptPage& page)
{
    std::function<void(CoptWxPage&)> build;
    switch (page.GetPageKind()) {
    case EoptPage::Mode: build = buildMode; break;
    case EoptPage::YakuMode: build = over(page, buildYakuMode); break;
    case EoptPage::ModeJE: build = buildModeJE; break;
    case EoptPage::Spell: build = buildSpell; break;
    case EoptPage::Editor: build = buildEditor; break;
    case EoptPage::Other: build = buildOther; break;
    case EoptPage::System: build = buildSystem; break;
    case EoptPage::Web: build = buildWeb; break;
    case EoptPage::Bookmark: build = buildBookmark; break;
    case EoptPage::Color: build = buildColor; break;
    case EoptPage::FontEx: build = over(page, buildFont); break;
    case EoptPage::Dict: build = over(page, CoptDictWindows::Build); break;
    default: break;
    }
    // Empty when the kind has no builder or when over refused the page's class. Returning before
    // the window is made leaves nothing to take down.
    if (!build)
        return nullptr;
    auto* window = new CoptWxPage(book, page);
    build(*window);
    // Attach comes last, so the logic meets a window whose controls are already registered.
    page.Attach(window);
    return window;
}
