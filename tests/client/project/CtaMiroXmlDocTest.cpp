// An XML file opened in the program with an entry of the user tag table, translated in its window
// and saved back as XML.

#include "RunningAppTest.h"
#include "WxAppTestSession.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNBase.h"
#include "modules/doc/CdocCore.h"
#include "modules/dataxml/CdataXMLDoc.h"
#include "modules/dataxml/CdataXMLTreeCtrl.h"
#include "modules/file/CfilePreOpenTypeModel.h"
#include "project/CfilePreOpenTypeDlg.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroView.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The binary's other source installs the wx session.
class CtaMiroXmlDoc : public RunningAppTest {};

// The opened file yields three translatable units, in order the title text, the para with its
// inline key tags, and the XML comment; the test replaces each one and compares the saved file
// byte for byte.
TEST_F(CtaMiroXmlDoc, AnXmlFileOpensWithATagTableEntryIsTranslatedAndSavedWithItsMarkup)
{
    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    // The temporary stream is destroyed at the end of the statement, so the table is flushed and
    // closed before the program reads it.
    std::ofstream(folder / "table.xml", std::ios::binary)
        << "<Tables><Information id=\"2\" title=\"Manual\" check=\"true\">"
           "<ConnectList><Item>para</Item></ConnectList></Information></Tables>";
    CdataAppParam& settings = *m_app->GetAppParam();
    // This must be set before the document is opened, because the choices offered in the pre-open
    // dialog include the title attribute of the table's entry.
    settings.GetFileSetting().XMLTagFilterTable = (folder / "table.xml").string();
    std::ofstream(folder / "manual.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manual><title>Getting started</title>"
           "<para>Press <key>Enter</key> to begin.</para><!--draft--></manual>\n";

    std::vector<std::string> offered;
    // The hook answers in place of a user. It captures the local list by reference, so it must not
    // stay installed after this test returns.
    CfilePreOpenTypeDlg::SetAnswerHook([&](CfilePreOpenTypeModel& model) {
        offered = model.m_tagFilterChoice.items;
        model.OnEJ();
        // Index 0 is the choice that applies no table, so index 1 picks "Manual".
        model.m_tagFilterChoice.Select(1);
        return model.OnOK();
    });
    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "manual.xml").string(), &failed));
    // Cleared before the first ASSERT, since a failing ASSERT returns at once and would leave the
    // hook installed.
    CfilePreOpenTypeDlg::SetAnswerHook({});
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    EXPECT_EQ(offered, (std::vector<std::string>{"適用しない", "Manual"}));
    CdataNBase& pair = *doc->GetPairDoc();
    ASSERT_EQ(pair.GetSentCount(), 3);
    EXPECT_STREQ(pair.GetText(2, 0, 1), "Press <key>Enter</key> to begin.") << "the unit is one sentence with its tags";

    const char* translations[] = {"入門", "<key>Enter</key>を押して始める。", "下書き"};
    // Sentences count from 1 and the array from 0, so sentence 3, the comment, takes
    // translations[2].
    for (int32_t s = 1; s <= 3; ++s) {
        std::string sjis;
        // The literals are UTF-8, while the text handed to the sentence pair is Shift-JIS; the
        // saved file is expected in UTF-8 again.
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, translations[s - 1], sjis);
        ASSERT_EQ(pair.SetText(s, 1, sjis.c_str(), 1, 1, 0), 0);
    }
    doc->UpdateAllViews();
    Pump();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    shootFrame(m_frame, "xml_document_translated.png");

    wxTreeItemIdValue cookie;
    // The outline of the document in a tree control, marks shown as state images.
    auto* outlineFrame = new wxFrame(m_frame, wxID_ANY, "outline", wxDefaultPosition, wxSize(360, 300));
    auto* treeCtrl = new wxTreeCtrl(outlineFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
    auto* marks = new wxImageList(12, 12);
    const wxColour colours[] = {*wxBLUE, *wxLIGHT_GREY, *wxRED, *wxGREEN, *wxBLACK};
    for (const wxColour& colour : colours) {
        wxBitmap square(12, 12);
        wxMemoryDC dc(square);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
        // The bitmap has to be released from the DC before the image list can use it.
        dc.SelectObject(wxNullBitmap);
        marks->Add(square);
    }
    // Assigning, unlike setting, passes ownership of the list to the control, so it is not deleted
    // here.
    treeCtrl->AssignStateImageList(marks);
    CdataXMLTreeCtrl adapter(*treeCtrl);
    auto* model = dynamic_cast<CdataXMLDoc*>(pair.GetXmlDoc());
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->SetTreeCtrl(&adapter));
    model->RefreshMarks();
    outlineFrame->Show();
    Pump();
    EXPECT_EQ(treeCtrl->GetCount(), 9u) << "manual, title and its text, the unit, its two texts, key and its text, the comment";
    // The path runs from the hidden root to manual, then to its first child title, then to the
    // sibling para.
    const wxTreeItemId unit = treeCtrl->GetNextSibling(treeCtrl->GetFirstChild(treeCtrl->GetFirstChild(treeCtrl->GetRootItem(), cookie), cookie));
    EXPECT_EQ(treeCtrl->GetItemText(unit), "[para]");
    // Image indexes start at 0 and the mark constants at 1, hence the subtraction.
    EXPECT_EQ(treeCtrl->GetItemState(unit), kXmlMarkUnit - 1);
    shootFrame(outlineFrame, "xml_document_outline.png");
    outlineFrame->Destroy();

    settings.SetCurrentFileType(CdataFileType::kXml);
    ASSERT_TRUE(doc->GetCore()->SaveDocument((folder / "manual.ja.xml").string()));
    std::ifstream in(folder / "manual.ja.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The key element now leads the para, following the translation's word order, and the comment
    // text gains a space on each side.
    EXPECT_EQ(text.str(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manual><title>入門</title>"
                          "<para><key>Enter</key>を押して始める。</para><!-- 下書き --></manual>\n");
}

}  // namespace
