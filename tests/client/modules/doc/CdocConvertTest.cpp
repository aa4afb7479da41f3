// Word-processor, PDF and RTF files through the real converter: pdftotext for PDF, LibreOffice for
// the others, and the message when a tool is not installed.
#include "DocTestSupport.h"

#include "docshuttle/DocShuttle.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// The file commands' host of the tests, converting with the real converter.
class CconvertingHost : public IcmdFileHost
{
public:
    // Keeps a reference to the settings, so the settings object has to outlive this host.
    explicit CconvertingHost(CdataAppParam& s) : settings(s) {}
    CdataAppParam& GetSettings() override { return settings; }
    CdocCore* FindOpenDocument(int, const std::string&, int32_t) override { return nullptr; }
    CdocCore* GetReusableDocument(int) override { return nullptr; }
    CdocCore* OpenNewDocument(int direction, const std::string& path) override
    {
        // The window has to exist before its core can open anything. It is dropped again when
        // opening fails, so a null window afterwards means no document was left behind.
        window = std::make_unique<CtestDocWindow>(settings, direction);
        if (!window->core.OpenDocument(path))
            window.reset();
        // The returned pointer belongs to the window member and dies when the next OpenNewDocument
        // call replaces that window.
        return window ? &window->core : nullptr;
    }
    CdocCore* GetActiveDocument() override { return window ? &window->core : nullptr; }
    int GetChildFrameCount(int) override { return window ? 1 : 0; }
    int RunScript(int, const CtoolScriptData&) override { return 0; }
    int32_t ConvertTextFile(const std::string& source, const std::string& target, std::string& error) override
    {
        const int result = DSHT_ConvertTextA(source.c_str(), target.c_str());
        error = DSHT_GetConvertTextErrorA();
        return result;
    }

    CdataAppParam& settings;
    std::unique_ptr<CtestDocWindow> window;
};

// A one-page PDF with one line of text in a standard font.
std::string OnePagePdf(const std::string& line)
{
    // The line goes unescaped into a PDF string in parentheses, so it must contain no backslash or
    // unbalanced parenthesis.
    const std::string content = "BT /F1 12 Tf 20 100 Td (" + line + ") Tj ET";
    // An object's number is its index plus one, and references such as "4 0 R" rely on this order.
    // Length counts the content bytes alone, without the line breaks around them.
    const std::string objects[] = {
        "<</Type/Catalog/Pages 2 0 R>>",
        "<</Type/Pages/Kids[3 0 R]/Count 1>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 144]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>",
        "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream",
        "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
    };
    std::string pdf = "%PDF-1.4\n";
    // No cross-reference table is written, so a reader has to find the objects by scanning for
    // headers such as "1 0 obj".
    for (size_t i = 0; i < std::size(objects); ++i)
        pdf += std::to_string(i + 1) + " 0 obj" + objects[i] + "\nendobj\n";
    return pdf + "trailer<</Root 1 0 R>>\n%%EOF\n";
}

class CdocConvertTest : public ::testing::Test
{
protected:
    CtestDocEnv env;
    // Declared after env because it is built from env.settings; cmd in turn needs host.
    CconvertingHost host{env.settings};
    CcmdFile cmd{host};
};

TEST_F(CdocConvertTest, APdfOpensAsItsTextThroughPdftotext)
{
    WriteAll(env.File("paper.pdf"), OnePagePdf(EN1 " " EN2));
    // Starts with the opposite of the expected value, so the check below passes only if the call
    // really wrote the flag.
    bool failed = true;
    CdocCore* doc = cmd.OpenDocumentFile(env.File("paper.pdf").string(), &failed);
    ASSERT_NE(doc, nullptr) << (env.Texts().empty() ? "" : env.Texts().back());
    EXPECT_FALSE(failed);
    EXPECT_EQ(doc->GetDirection(), 0) << "English text";
    const auto sentences = host.window->Sentences();
    // At least two are needed before begin() + 2 is valid. More are tolerated, and only the first
    // two are compared.
    ASSERT_GE(sentences.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(sentences.begin(), sentences.begin() + 2),
              (std::vector<std::string>{EN1 "|", EN2 "|"}))
        << "the page break after them is no text";
    EXPECT_EQ(host.window->frame.title, "paper.edh");
    EXPECT_TRUE(env.WorkFiles().empty());
}

TEST_F(CdocConvertTest, WithoutLibreOfficeAWordProcessorFileIsRefusedWithTheToolsName)
{
    // A PATH without any office program, whatever this machine has installed.
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The old value was copied into a string first, because setenv may invalidate the pointer that
    // getenv returned.
    fs::create_directories(env.File("empty-bin"));
    ::setenv("PATH", env.File("empty-bin").c_str(), 1);
    WriteAll(env.File("letter.rtf"), "{\\rtf1\\ansi This is a letter.\\par}");
    bool failed = false;
    // Only this call runs with the emptied PATH. The old one is put back before the first check,
    // so a failing assertion cannot leave it changed for later tests.
    CdocCore* doc = cmd.OpenDocumentFile(env.File("letter.rtf").string(), &failed);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(doc, nullptr);
    EXPECT_TRUE(failed);
    // Stops the test here if no message was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(env.Texts().empty());
    EXPECT_NE(env.Texts().back().find("LibreOffice"), std::string::npos) << env.Texts().back();
    EXPECT_EQ(host.window, nullptr);
    EXPECT_TRUE(env.WorkFiles().empty());
}

}  // namespace
