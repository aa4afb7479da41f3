// A Japanese HTML page, XML file and Word document opened in the running program through its open
// dialog, translated by the engine, and written back in their own format through Save As and
// through the file run; each result is read by a reader of its own (libxml2's HTML and XML parsers,
// python-docx), never by the program.

#include "RunningAppTest.h"
#include "WxAppTestSession.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "modules/doc/CdocMethods.h"
#include "project/CfileCustomDlg.h"
#include "project/CtaMiroMenus.h"
#include "project/CtoolTrsFileRunDlg.h"
#include "modules/tool/CtoolTrsFileRunModel.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroView.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace CdataFileType;

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether a text holds a Japanese character (any UTF-8 sequence of three bytes from U+3000 on).
bool hasJapanese(const std::string& utf8)
{
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xE3 && c <= 0xE9)
            return true;
    }
    return false;
}

bool hasLetters(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// The string values of an XPath expression over a parsed document.
std::vector<std::string> xpath(xmlDocPtr doc, const char* expression)
{
    std::vector<std::string> out;
    if (!doc)
        return out;
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context);
    if (result && result->nodesetval)
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            xmlFree(text);
        }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return out;
}

// The lines python-docx reads from a Word document (writeback_docx.py dump).
std::vector<std::string> docxDump(const fs::path& path)
{
    const std::string command = std::string(BRENNIC_PYTHON3) + " " + BRENNIC_TEST_SCRIPTS + "/writeback_docx.py dump '" +
                                path.string() + "' 2>&1";
    std::vector<std::string> lines;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::string line = buffer;
            while (!line.empty() && line.back() == '\n')
                line.pop_back();
            lines.push_back(line);
        }
        pclose(pipe);
    }
    return lines;
}

std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line.substr(prefix.size()));
    return out;
}

const char kHtmlPage[] =
    "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>製品案内</title></head>\n"
    "<body><h1>製品案内</h1>\n<p>当社は<b>品質</b>を重視します。</p>\n"
    "<p>詳しくは<a href=\"contact.html\" title=\"お問い合わせ\">窓口</a>へ連絡してください。</p>\n"
    "<p><img src=\"plant.png\" alt=\"工場の写真\"></p>\n</body></html>\n";

const char kXmlFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manual><title>安全</title>\n"
    "<para>この装置に<emphasis>火気</emphasis>を近づけないでください。</para>\n"
    "<figure src=\"plant.png\" alt=\"工場の写真\"/>\n</manual>\n";

struct Dcase {
    const char* name;       // the original's file name
    int32_t type;           // its type, as the save list names it
    const char* written;    // the name the translation is saved under
};

class CtaMiroWriteBack : public RunningAppTest {
protected:
    void SetUp() override
    {
        RunningAppTest::SetUp();
        const fs::path data = BRENNIC_ENGINE_DATA;
        if (!fs::exists(data / "sys"))
            GTEST_SKIP() << "no engine data folder: build the target engine_data";
        // The Office parts are read and written through the xmllint beside the program.
        std::error_code ec;
        fs::create_symlink(BRENNIC_XMLLINT, fs::path(m_home.ProgramFolder()) / "xmllint", ec);
        // The catalogs and grammars of the tagged documents, as the built program's folder has them.
        fs::copy(BRENNIC_DTD_DIR, m_home.Root() / "inst" / "common" / "DTD",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        RestartWithEngineData(data);
        ASSERT_EQ(m_app->GetEngineAccess().GetResultCode(), 0);
        m_folder = m_home.Root() / "docs";
        fs::create_directories(m_folder);
        std::ofstream(m_folder / "page.html", std::ios::binary) << kHtmlPage;
        std::ofstream(m_folder / "manual.xml", std::ios::binary) << kXmlFile;
        std::ofstream(m_folder / "tags.xml", std::ios::binary)
            << "<Tables><Information id=\"3\" title=\"Manual\" check=\"true\">"
               "<ConnectList><Item>para</Item></ConnectList><AttrList><Item attr=\"alt\">figure</Item></AttrList>"
               "</Information></Tables>";
        m_app->GetAppParam()->GetFileSetting().XMLTagFilterTable = (m_folder / "tags.xml").string();
        const std::string make = std::string(BRENNIC_PYTHON3) + " " + BRENNIC_TEST_SCRIPTS + "/writeback_docx.py make '" +
                                 (m_folder / "guide.docx").string() + "'";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
    }
    void TearDown() override
    {
        CfileCustomOpenDlg::SetAnswerHook({});
        RunningAppTest::TearDown();
    }

    // Opens the file through the open dialog, the file clicked in the chooser first (the panel
    // looks at the selection), and translates the whole document with the engine.
    CtaMiroDoc* openAndTranslate(const std::string& name)
    {
        CtaMiroDoc* doc = openThroughDialog(name);
        auto* view = doc ? ViewOf(doc) : nullptr;
        auto* child = view ? view->GetChildFrame() : nullptr;
        if (!child || !PumpUntil([child] { return child->GetEngine() != nullptr; }, std::chrono::seconds(60)))
            return nullptr;
        m_frame->RunCommand(36057);
        auto* pane = dynamic_cast<CtaMiroEditPane*>(view->GetLower());
        if (!pane || !PumpUntil([&] { return !pane->IsTrsBusy(); }))
            return nullptr;
        Pump();
        return doc;
    }
    CtaMiroDoc* openThroughDialog(const std::string& name)
    {
        const std::string path = (m_folder / name).string();
        CfileCustomOpenDlg::SetAnswerHook([&](CfileCustomOpenModel& model, std::string& chosen, int& filterIndex) {
            CdataNotifexMessages messages;
            DdataFileEnv env = MakeFileEnv(model.GetSettings(), &messages);
            CdataXMLFileServices xml(env, {});
            model.OnSelectionChanged(env, &xml, path, 1);
            // An XML file is read with the manual's entry of the tag table (its paragraphs are
            // sentences with their inline elements, its figures' alt texts are translated).
            if (model.m_tagFilterChoice.items.size() > 1)
                model.m_tagFilterChoice.Select(1);
            chosen = path;
            filterIndex = 1;
            return true;
        });
        CtaMiroRunOpenCommand(m_frame);
        CfileCustomOpenDlg::SetAnswerHook({});
        Pump();
        return dynamic_cast<CtaMiroDoc*>(m_app->GetDocManager()->GetCurrentDocument());
    }

    // Save As with the type of the row chosen in the dialog's list; answers the names the list offered.
    std::vector<std::string> saveAs(const Dcase& row, const std::string& typed, bool& saved)
    {
        std::vector<std::string> offered;
        CfileCustomOpenDlg::SetAnswerHook([&](CfileCustomOpenModel& model, std::string& chosen, int& filterIndex) {
            offered = model.GetFilterNames();
            model.m_bOutAppChecked = false;
            filterIndex = 1;
            for (int i = 1; i <= static_cast<int>(offered.size()); ++i)
                if (model.FilterType(i) == row.type)
                    filterIndex = i;
            chosen = (m_folder / typed).string();
            return true;
        });
        m_recorder->Clear();
        m_frame->RunCommand(57604);
        CfileCustomOpenDlg::SetAnswerHook({});
        Pump();
        saved = fs::exists(m_folder / typed);
        return offered;
    }

    // Starts a file translation list from a new JE window, its dialog filled as a user fills it: the
    // files, the output beside each, "訳文ファイル" as the output type, then the start button. False
    // when no dialog showed.
    bool startFileRun(const std::vector<std::string>& names)
    {
        if (!m_frame->NewDocument(1))
            return false;
        Pump();
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back((m_folder / name).string());
        bool filled = false;
        wxTheApp->CallAfter([&] {
            for (int tries = 0; tries < 200 && !filled; ++tries) {
                for (wxWindow* window : wxTopLevelWindows) {
                    auto* dialog = dynamic_cast<CtoolTrsFileRunDlg*>(window);
                    if (!dialog || !dialog->IsShown())
                        continue;
                    dialog->GetModel().AddFiles(paths);
                    for (wxWindow* child : dialog->GetChildren()) {
                        if (auto* radio = dynamic_cast<wxRadioButton*>(child);
                            radio && radio->GetId() == CtaMiroMenus::WxId(6302))
                            radio->SetValue(true);
                        if (auto* choice = dynamic_cast<wxChoice*>(child);
                            choice && choice->GetCount() == CtoolTrsFileRunModel::OutputTypeNames().size() &&
                            choice->GetString(3).utf8_string() == "訳文ファイル")
                            choice->SetSelection(3);
                    }
                    wxCommandEvent start(wxEVT_BUTTON, wxID_OK);
                    start.SetEventObject(dialog->FindWindow(wxID_OK));
                    dialog->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(start);
                    filled = true;
                    break;
                }
                if (!filled)
                    wxTheApp->Yield(true);
            }
        });
        m_recorder->Clear();
        m_frame->RunCommand(36139);
        return filled;
    }
    // Waits for the list's closing message: its end (40441) or its stop (40442).
    bool fileRunEnded()
    {
        return PumpUntil([&] {
            const auto ids = m_recorder->ShownIds();
            return std::find(ids.begin(), ids.end(), 40441u) != ids.end() ||
                   std::find(ids.begin(), ids.end(), 40442u) != ids.end();
        }, std::chrono::seconds(300));
    }

    fs::path m_folder;
};

// How the result was written: Save As starts from the original's own encoding and reads the XML
// file with the tag table's entry; the file run writes in its own encoding (Shift-JIS by default)
// and reads the XML file without an entry, its text nodes one by one.
struct Dway {
    bool ownEncoding;
    bool tagTable;
};

// An inline element written back: there once, around English words and no blanks of its own.
void checkInline(xmlDocPtr doc, const char* x, const std::string& bytes)
{
    const auto values = xpath(doc, x);
    ASSERT_EQ(values.size(), 1u) << x << " in\n" << bytes;
    EXPECT_TRUE(hasLetters(values[0])) << x << ": " << values[0];
    EXPECT_FALSE(hasJapanese(values[0])) << x << ": " << values[0];
    EXPECT_TRUE(values[0].front() != ' ' && values[0].back() != ' ') << x << " gained blanks: \"" << values[0] << "\"";
}

void checkHtml(const fs::path& path, Dway way)
{
    const std::string bytes = readAll(path);
    EXPECT_EQ(bytes.rfind("<!DOCTYPE html>", 0), 0u) << "nothing before the doctype:\n" << bytes;
    // The parser reads the encoding the page declares: a page not written in it is not read cleanly.
    htmlDocPtr doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "page.html", nullptr,
                                    HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr) << bytes;
    const auto charset = xpath(doc, "//meta/@charset");
    ASSERT_EQ(charset.size(), 1u) << bytes;
    if (way.ownEncoding) {
        EXPECT_EQ(CdataMLang::GetCodePageOfCharset(charset[0]), 65001) << "the page's own encoding by default";
    }
    // What stays Japanese reads back as it was: the page is written in the encoding it declares.
    EXPECT_EQ(xpath(doc, "//img/@alt"), std::vector<std::string>{"工場の写真"}) << bytes;
    for (const char* x : {"//title", "//h1", "//body/p[1]", "//body/p[2]"}) {
        const auto values = xpath(doc, x);
        ASSERT_EQ(values.size(), 1u) << x << " in\n" << bytes;
        EXPECT_TRUE(hasLetters(values[0])) << x << ": " << values[0];
        EXPECT_FALSE(hasJapanese(values[0])) << x << ": " << values[0];
        EXPECT_TRUE(values[0].empty() || (values[0].front() != ' ' && values[0].back() != ' '))
            << x << " gained blanks: \"" << values[0] << "\"";
    }
    EXPECT_EQ(xpath(doc, "//img/@src"), std::vector<std::string>{"plant.png"});
    // Inline markup stays in its sentence, around the English of the words it marked.
    for (const char* x : {"//body/p[1]/b", "//body/p[2]/a"})
        checkInline(doc, x, bytes);
    EXPECT_EQ(xpath(doc, "//a/@href"), std::vector<std::string>{"contact.html"}) << bytes;
    EXPECT_EQ(xpath(doc, "//a/@title").size(), 1u) << bytes;
    xmlFreeDoc(doc);
}

void checkXml(const fs::path& path, Dway way)
{
    const std::string bytes = readAll(path);
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "manual.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr) << "not well-formed:\n" << bytes;
    if (way.ownEncoding) {
        EXPECT_STREQ(reinterpret_cast<const char*>(doc->encoding), "UTF-8");
    }
    std::vector<const char*> translated{"//title"};
    if (way.tagTable) {
        // The paragraph is one sentence with its inline element; the entry's attribute is translated.
        translated.push_back("//para");
        translated.push_back("//figure/@alt");
        checkInline(doc, "//para/emphasis", bytes);
    } else {
        EXPECT_EQ(xpath(doc, "//figure/@alt"), std::vector<std::string>{"工場の写真"}) << "read back as written";
    }
    for (const char* x : translated) {
        const auto values = xpath(doc, x);
        ASSERT_EQ(values.size(), 1u) << x << " in\n" << bytes;
        EXPECT_TRUE(hasLetters(values[0])) << x << ": " << values[0];
        EXPECT_FALSE(hasJapanese(values[0])) << x << ": " << values[0];
    }
    EXPECT_EQ(xpath(doc, "//figure/@src"), std::vector<std::string>{"plant.png"});
    xmlFreeDoc(doc);
}

void checkDocx(const fs::path& path)
{
    const auto lines = docxDump(path);
    const auto paragraphs = withPrefix(lines, "P|");
    ASSERT_EQ(paragraphs.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(paragraphs[0].rfind("Heading 1|", 0), 0u) << paragraphs[0];
    for (const auto& p : paragraphs) {
        EXPECT_TRUE(hasLetters(p.substr(p.find('|') + 1))) << p;
        EXPECT_FALSE(hasJapanese(p)) << p;
        EXPECT_NE(p.substr(p.find('|') + 1, 1), " ") << "a paragraph starts with its first word: " << p;
    }
    // The English sentences of one paragraph are set apart as the Japanese ones never are.
    const std::string second = paragraphs[2].substr(paragraphs[2].find('|') + 1);
    const auto stop = second.find('.');
    ASSERT_NE(stop, std::string::npos) << second;
    EXPECT_EQ(second.substr(stop, 2), ". ") << second;
    // The run properties stay: the paragraph still has its bold run.
    const auto bold = withPrefix(lines, "B|");
    ASSERT_EQ(bold.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(hasLetters(bold[0])) << "the bold run holds the English of its word: " << ::testing::PrintToString(lines);
    EXPECT_FALSE(hasJapanese(bold[0])) << bold[0];
    const auto cells = withPrefix(lines, "T|");
    ASSERT_EQ(cells.size(), 4u) << "the two-by-two table: " << ::testing::PrintToString(lines);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(hasLetters(cells[i])) << cells[i];
        EXPECT_FALSE(hasJapanese(cells[i])) << cells[i];
    }
    EXPECT_EQ(cells[3], "1|1|100");
}

TEST_F(CtaMiroWriteBack, SaveAsOffersTheOriginalsOwnFormatAndWritesItBack)
{
    const Dcase rows[] = {
        {"page.html", kHtml, "page_en.html"},
        {"manual.xml", kXml, "manual_en.xml"},
        {"guide.docx", kDocx, "guide_en.docx"},
    };
    for (const Dcase& row : rows) {
        SCOPED_TRACE(row.name);
        CtaMiroDoc* doc = openAndTranslate(row.name);
        ASSERT_NE(doc, nullptr) << m_home.Trace();
        bool saved = false;
        const auto offered = saveAs(row, row.written, saved);
        ASSERT_TRUE(saved) << ::testing::PrintToString(offered) << m_home.Trace();
        // The list offers the original's own type, and the success message names what was written.
        EXPECT_EQ(std::count_if(offered.begin(), offered.end(), [&](const std::string& name) {
                      return GetFileTypeOfFilter(kCmdSaveAs, name, row.type == kXml ? kFormatXml
                                                                    : row.type == kDocx ? kFormatWord : 0) == row.type;
                  }), 1) << ::testing::PrintToString(offered);
        if (row.type == kHtml)
            checkHtml(m_folder / row.written, {true, true});
        else if (row.type == kXml)
            checkXml(m_folder / row.written, {true, true});
        else
            checkDocx(m_folder / row.written);
        // The pair type left chosen and a name of the original's kind typed: the name's kind is written.
        {
            Dcase pairType = row;
            pairType.type = kPairDoc;
            const std::string typed = std::string("typed") + fs::path(row.name).extension().string();
            bool written = false;
            saveAs(pairType, typed, written);
            ASSERT_TRUE(written) << m_home.Trace();
            if (row.type == kHtml)
                checkHtml(m_folder / typed, {true, true});
            else if (row.type == kXml)
                checkXml(m_folder / typed, {true, true});
            else
                checkDocx(m_folder / typed);
        }
        shootFrame(m_frame, std::string("writeback_") + row.name + ".png");
        doc->Modify(false);
        doc->GetPairDoc()->ClearModified();
        doc->GetMethods()->Close();
        Pump();
    }
}

TEST_F(CtaMiroWriteBack, TheFileRunWritesTheTranslationOfEachOriginalInItsOwnFormat)
{
    const Dcase rows[] = {
        {"page.html", kHtml, "page_e.html"},
        {"manual.xml", kXml, "manual_e.xml"},
        {"guide.docx", kDocx, "guide_e.docx"},
    };
    // Each original in a list of its own, run from a JE window.
    for (const Dcase& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(startFileRun({row.name})) << "the file translation dialog was shown";
        ASSERT_TRUE(fileRunEnded()) << m_home.Trace();
        const auto ids = m_recorder->ShownIds();
        EXPECT_NE(std::find(ids.begin(), ids.end(), 40441u), ids.end()) << "the list ran to its end";
        ASSERT_TRUE(fs::exists(m_folder / row.written)) << m_home.Trace();
        if (row.type == kHtml)
            checkHtml(m_folder / row.written, {false, false});
        else if (row.type == kXml)
            checkXml(m_folder / row.written, {false, false});
        else
            checkDocx(m_folder / row.written);
        Pump();
    }
}

// A list of several files translates and writes every one of them. The second file went to a window
// of its own while the list waited for ever on its first window, emptied; a file with no sentence
// (blank.txt) started no run and left the list waiting the same way.
TEST_F(CtaMiroWriteBack, EveryFileOfAListIsTranslatedAndWritten)
{
    std::ofstream(m_folder / "blank.txt", std::ios::binary) << "\r\n";
    ASSERT_TRUE(startFileRun({"page.html", "blank.txt", "manual.xml", "guide.docx"}));
    ASSERT_TRUE(fileRunEnded()) << m_home.Trace();
    const auto ids = m_recorder->ShownIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 40441u), ids.end()) << "the list ran to its end";
    ASSERT_TRUE(fs::exists(m_folder / "page_e.html")) << m_home.Trace();
    ASSERT_TRUE(fs::exists(m_folder / "manual_e.xml")) << m_home.Trace();
    ASSERT_TRUE(fs::exists(m_folder / "guide_e.docx")) << m_home.Trace();
    checkHtml(m_folder / "page_e.html", {false, false});
    checkXml(m_folder / "manual_e.xml", {false, false});
    checkDocx(m_folder / "guide_e.docx");
}

// A file of the list that is open in a window already is skipped with its name, the list goes on
// to its end, and the next ファイル翻訳 shows its dialog again rather than rerunning that file.
TEST_F(CtaMiroWriteBack, AFileOfTheListThatIsOpenAlreadyIsSkippedByNameAndTheListGoesOn)
{
    const fs::path open = m_folder / "page.html";
    ASSERT_NE(CtaMiroOpenDocumentFile(open.string()), nullptr);
    Pump();
    ASSERT_TRUE(startFileRun({"page.html", "manual.xml"}));
    ASSERT_TRUE(fileRunEnded()) << m_home.Trace();
    const auto ids = m_recorder->ShownIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 40441u), ids.end()) << "the list ran to its end";
    bool named = false;
    for (const auto& shown : m_recorder->Shown())
        named = named || (shown.text.find("既に開かれているので、スキップします。") != std::string::npos &&
                          shown.text.find(open.string()) != std::string::npos);
    EXPECT_TRUE(named) << "the skipped file is named";
    EXPECT_FALSE(fs::exists(m_folder / "page_e.html"));
    EXPECT_TRUE(fs::exists(m_folder / "manual_e.xml"));

    // The next run asks for its list.
    bool asked = false;
    wxTheApp->CallAfter([&] {
        for (int tries = 0; tries < 200 && !asked; ++tries) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<CtoolTrsFileRunDlg*>(window); dialog && dialog->IsShown()) {
                    asked = true;
                    dialog->EndModal(wxID_CANCEL);
                    break;
                }
            if (!asked)
                wxTheApp->Yield(true);
        }
    });
    m_frame->RunCommand(36139);
    Pump();
    EXPECT_TRUE(asked) << "the file translation dialog was shown again";
}

// A file read as it stands names its window itself (a Word document, an XML file); a page that was
// re-encoded to be read is named by its pair document. Either window's path is the pair
// document's, so that saving never writes over the original.
TEST_F(CtaMiroWriteBack, EachWindowIsNamedAfterTheDocumentItOpened)
{
    const std::pair<const char*, const char*> rows[] = {
        {"guide.docx", "guide.docx"},
        {"manual.xml", "manual.xml"},
        {"page.html", "page.jdh"},
    };
    for (const auto& [name, tab] : rows) {
        SCOPED_TRACE(name);
        CtaMiroDoc* doc = openThroughDialog(name);
        ASSERT_NE(doc, nullptr) << m_home.Trace();
        Pump();
        auto* book = m_frame->GetNotebook();
        const auto* child = ViewOf(doc)->GetChildFrame();
        const int page = book->GetPageIndex(const_cast<CtaMiroChildFrame*>(child));
        ASSERT_GE(page, 0);
        EXPECT_EQ(book->GetPageText(static_cast<size_t>(page)).utf8_string(), tab);
        EXPECT_EQ(fs::path(doc->GetFilename().utf8_string()).filename(), fs::path(name).replace_extension(".jdh"));
    }
    shootFrame(m_frame, "writeback_tabs.png");
}

// A page read with problems ends with a box that says so, and the status line no longer reads as if
// the page were still being read: a page of twelve sentences showed "読み込み中... (10 文完了 / 残り 3
// 文)" for as long as the window stayed open.
TEST_F(CtaMiroWriteBack, APageReadWithProblemsLeavesNoProgressOnTheStatusLine)
{
    std::string body;
    for (int i = 1; i <= 12; ++i)
        body += "<p>これは" + std::to_string(i) + "番目の文です。</q></p>\n";
    std::ofstream(m_folder / "long.html", std::ios::binary)
        << "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>長い案内</title></head>\n<body>\n" << body
        << "</body></html>\n";
    m_recorder->Clear();
    CtaMiroDoc* doc = openThroughDialog("long.html");
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    Pump();
    std::vector<std::string> statusLine;
    for (const CmsgRequest& request : m_recorder->Shown())
        if (request.kind() == CmsgType::kStatus)
            statusLine.push_back(request.text);
    const auto ids = m_recorder->ShownIds();
    ASSERT_NE(std::find(ids.begin(), ids.end(), 40082u), ids.end()) << "the page is long enough to show its progress";
    ASSERT_NE(std::find(ids.begin(), ids.end(), 40085u), ids.end()) << "the stray end tags are problems";
    ASSERT_FALSE(statusLine.empty());
    EXPECT_EQ(statusLine.back().rfind("読み込み中", 0), std::string::npos) << statusLine.back();
}

}  // namespace
