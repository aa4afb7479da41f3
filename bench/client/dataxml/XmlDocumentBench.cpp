// A 5 MB XML manual (20,000 paragraphs of manual page text with inline elements, the paragraphs
// joined by a tag table entry) loaded with its analysis and, once imported into a pair document,
// saved in translation mode, against libxml2 parsing and saving the same file; and a .docx whose main part
// is 2 MB opened into a pair document and saved back, against the two xmllint conversions of that
// part alone. Prints the times and the ratios (goals: load 4, save 6, Office 10).

#include "support/ManualPages.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/dataxml/CdataXMLDoc.h"
#include "modules/dataxml/CdataXMLDocSource.h"
#include "modules/dataxml/CdataXMLUserTagManage.h"
#include "modules/doc/CdocCore.h"
#include "modules/doc/CdocPairEdit.h"
#include "modules/importexport/CdataNIo.h"
#include "modules/settings/CzipArchive.h"
#include "notifex/CmsgApi.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kParagraphs = 20000;
// 5 << 20 is 5,242,880 bytes. Paragraphs goes on until both this and kParagraphs are reached, so
// the manual can hold more than 20,000 paragraphs.
constexpr size_t kXmlBytes = 5u << 20;
constexpr size_t kWordBytes = 2u << 20;
// Each time printed is the smallest of this many rounds.
constexpr int kRounds = 5;

class QuietDisplay : public CmsgDisplay
{
public:
    int Show(const CmsgRequest& request) override
    {
        // Messages other than questions go to stderr, so that a failed load or save leaves its
        // reason there. All requests, questions included, are answered with yes, and nothing
        // waits.
        if (request.kind() != CmsgType::kQuestion && !request.text.empty())
            std::fprintf(stderr, "message %u: %s\n", request.id, request.text.c_str());
        return CmsgResult::kYes;
    }
};

// A frame without a window: it remembers the path it is given and nothing else. It reports the
// document as unmodified whatever it was told, and a save through it as done.
class BenchFrame : public IdocFrame
{
public:
    std::string GetWindowTitle() override { return "bench"; }
    void SetWindowTitle(const std::string&) override {}
    std::string GetPathName() override { return path; }
    void SetPathName(const std::string& p, bool) override { path = p; }
    bool IsModifiedFlag() override { return false; }
    void SetModifiedFlag(bool) override {}
    void SetBackupTimer(int) override {}
    bool DoFileSave() override { return true; }
    void RefreshViews() override {}
    std::string path;
};

double Seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The temporary stream is closed at the end of the statement, so the file is complete before the
// next statement reads it.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Escaped(const std::string& text)
{
    // Quotes stay as they are, so the result fits element text but not an attribute value. Each
    // input character is looked at once, so the ampersand of an entity just written is not escaped
    // again.
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// Sentences of the Japanese manual pages that Shift-JIS can hold (UTF-8).
std::vector<std::string> Sentences(size_t count)
{
    std::vector<std::string> out;
    std::vector<fs::path> pages;
    std::error_code ec;
    // With ec a missing folder gives an empty walk instead of an exception; main then finds too
    // few sentences and says so.
    for (const auto& entry : fs::directory_iterator("/usr/share/man/ja/man1", ec))
        if (entry.path().extension() == ".gz") pages.push_back(entry.path());
    // A directory is walked in no fixed order; sorting gives the same corpus on each run over the
    // same pages.
    std::sort(pages.begin(), pages.end());
    for (const fs::path& page : pages) {
        const std::string text = PlainManualText(ReadGzip(page));
        size_t pos = 0;
        while (pos < text.size() && out.size() < count) {
            // Cuts behind each occurrence of this three-byte mark, hence end + 3. What follows the
            // last one on a page is dropped.
            const size_t end = text.find("\xE3\x80\x82", pos);
            if (end == std::string::npos) break;
            std::string line = text.substr(pos, end + 3 - pos);
            pos = end + 3;
            while (!line.empty() && line.front() == ' ') line.erase(0, 1);
            std::string sjis;
            // The length is counted in UTF-8 bytes after trimming, 30 and 300 included. The
            // conversion only tests whether Shift-JIS can hold the line; its result is discarded
            // and the UTF-8 line kept.
            if (line.size() >= 30 && line.size() <= 300 && ToShiftJis(codepage::kUTF8, line, sjis)) out.push_back(line);
        }
        if (out.size() >= count) break;
    }
    return out;
}

// The first character start at or after at in UTF-8 text.
size_t Boundary(const std::string& text, size_t at)
{
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    // An at beyond the end comes back as the size, so substr can take the result. In text of
    // three-byte characters, 4 moves on over bytes 4 and 5 to 6.
    return std::min(at, text.size());
}

// Paragraphs of two sentences with an inline element in the first, taken round until the size.
std::vector<std::string> Paragraphs(const std::vector<std::string>& sentences, size_t count, size_t bytes)
{
    std::vector<std::string> out;
    size_t total = 0, i = 0;
    // Both limits must be met. The sentences must not be empty, because the index is taken modulo
    // their number; main has checked for at least 1,000.
    while (out.size() < count || total < bytes) {
        // i runs on over all paragraphs and wraps at the end of the corpus: the first takes
        // sentences 0 and 1, the next 2 and 3.
        const std::string& a = sentences[i++ % sentences.size()];
        const std::string& b = sentences[i++ % sentences.size()];
        // The element starts at the first character from the middle on and covers at least six
        // bytes. A sentence of 60 bytes in three-byte characters gives cut 30 and stop 36, so two
        // characters. The minimum of 30 bytes set in Sentences keeps it from being empty.
        const size_t cut = Boundary(a, a.size() / 2), stop = Boundary(a, cut + 6);
        std::string p = Escaped(a.substr(0, cut)) + "<em>" + Escaped(a.substr(cut, stop - cut)) + "</em>" +
                        Escaped(a.substr(stop)) + Escaped(b);
        total += p.size();
        out.push_back(std::move(p));
        // Bounds the list when the sentences are short: with a count of 20,000 it stops at 80,001
        // paragraphs even if the byte size was not reached.
        if (out.size() > 4 * count) break;
    }
    return out;
}

// Answers xmllint's exit status, with 0 for success, 127 when it could not be started and -1 when
// it did not exit normally.
int RunXmllint(const std::string& encoding, const fs::path& in, const fs::path& out)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl(BRENNIC_XMLLINT, "xmllint", "--noblanks", "--encode", encoding.c_str(), "--output", out.c_str(),
              in.c_str(), static_cast<char*>(nullptr));
        // _exit and not exit: the child shares copies of the parent's stdio buffers, which would
        // otherwise be written twice.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main()
{
    CmsgApi::SetDisplay(std::make_shared<QuietDisplay>());
    const std::vector<std::string> sentences = Sentences(20000);
    // Checked before any folder is made, so nothing has to be removed on this way out.
    if (sentences.size() < 1000) {
        std::fprintf(stderr, "no corpus (%zu sentences): is manpages-ja installed?\n", sentences.size());
        return 1;
    }
    const fs::path folder = fs::temp_directory_path() / ("bench-xmldoc-" + std::to_string(getpid()));
    const fs::path program = folder / "prog" / "bin";
    fs::create_directories(program);
    fs::create_directories(folder / "work");
    // The settings get this folder as their program folder. The link leads to the same xmllint
    // that RunXmllint starts, so both sides of the Office comparison can use one tool.
    fs::create_symlink(BRENNIC_XMLLINT, program / "xmllint");
    CdataAppParam settings(program.string() + "/");
    settings.GetPathRecord()->m_strWorkPath = (folder / "work").string() + "/";
    // The common path is the folder above BRENNIC_DTD_DIR, with a slash at the end like the work
    // path.
    settings.GetPathRecord()->m_strCommonPath = fs::path(BRENNIC_DTD_DIR).parent_path().string() + "/";
    settings.GetFileSetting().BackupInterval = 0;

    // The XML manual and its tag table.
    WriteFile(folder / "table.xml", "<Tables><Information id=\"4\" title=\"Manual\" check=\"true\">"
                                    "<ConnectList><Item>para</Item></ConnectList></Information></Tables>");
    auto table = std::make_shared<CdataXMLUserTagManage>();
    table->Load((folder / "table.xml").string());
    settings.m_pXMLTagTable = table;
    // Must equal the id of the Information element written to table.xml above. That entry connects
    // para, the element each paragraph is wrapped in below.
    settings.m_nXmlTagTableId = 4;
    settings.GetFileSetting().XMLTagFilterTable = (folder / "table.xml").string();
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manual>\n";
    for (const std::string& p : Paragraphs(sentences, kParagraphs, kXmlBytes)) xml += "<para>" + p + "</para>\n";
    xml += "</manual>\n";
    const fs::path manual = folder / "manual.xml";
    WriteFile(manual, xml);

    // Starting values above any real time, so the first round replaces them.
    double plainLoad = 1e9, plainSave = 1e9, ourLoad = 1e9, ourSave = 1e9;
    // The results start as failures; the exit code is 0 only when a load has put a positive number
    // here and a save a 0 in saved.
    int32_t loaded = -1, sentenceCount = 0;
    int16_t saved = -1;
    for (int round = 0; round < kRounds; ++round) {
        // From memory: the program's parser policy refuses every file libxml2 would open itself.
        auto start = std::chrono::steady_clock::now();
        // Reading the file is part of the time, because the model's Load below is given a path and
        // has to read the file as well.
        std::ifstream in(manual, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The bytes come from memory; the name only identifies the document, and XML_PARSE_NONET
        // rules out network access.
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "manual.xml", nullptr, XML_PARSE_NONET);
        if (!doc) {
            const xmlError* error = xmlGetLastError();
            std::fprintf(stderr, "the manual does not parse: %s", error ? error->message : "?\n");
            return 1;
        }
        plainLoad = std::min(plainLoad, Seconds(start));
        start = std::chrono::steady_clock::now();
        xmlSaveFileEnc((folder / "plain.xml").c_str(), doc, "UTF-8");
        plainSave = std::min(plainSave, Seconds(start));
        // Freed after both times were taken, so releasing the tree counts in neither.
        xmlFreeDoc(doc);

        DdataNServices services;
        // The services must be set up before the next lines move them into the document; the local
        // object is not used after that.
        UseXmlDocuments(services, &settings);
        CdataNEditLink editor;
        CdataNBase pair(std::move(services));
        // The number differs in each round and from those of the Office part. For process 123456
        // the remainder is 23456: these rounds take 23465 to 23469, the Office rounds 23475 to
        // 23479.
        pair.Init(&editor, 0, folder.c_str(), folder.c_str(), getpid() % 50000 + 9 + round);
        auto* io = dynamic_cast<CdataNIo*>(pair.GetIo());
        // The model's own load (parse and analysis); the import into the pair document is not timed.
        {
            // In a block of its own, so that this model is gone before the import below reads the
            // manual again.
            CdataXMLDoc model(nullptr, &settings);
            start = std::chrono::steady_clock::now();
            const bool parsed = model.Load(manual.string());
            ourLoad = std::min(ourLoad, Seconds(start));
            if (!parsed) loaded = -1;
        }
        // Must come before SaveXML, which writes out the document that this call fills.
        loaded = io->LoadJoinedText(manual.c_str());
        sentenceCount = pair.GetSentCount();
        start = std::chrono::steady_clock::now();
        saved = io->SaveXML((folder / "ours.xml").c_str(), "UTF-8", 0, -1);
        ourSave = std::min(ourSave, Seconds(start));
    }
    std::printf("XML: %zu bytes, %d sentences, load %d, save %d (best of %d)\n", xml.size(), sentenceCount, loaded, saved,
                kRounds);
    std::printf("load with analysis %.3f s, libxml2 parse %.3f s, ratio %.2f (goal 4)\n", ourLoad, plainLoad,
                ourLoad / plainLoad);
    std::printf("translation-mode save %.3f s, libxml2 save %.3f s, ratio %.2f (goal 6)\n", ourSave, plainSave,
                ourSave / plainSave);

    // The Office document: a package whose main part is 2 MB of paragraphs.
    const fs::path parts = folder / "docx";
    fs::create_directories(parts / "_rels");
    fs::create_directories(parts / "word");
    // The three files form a small but complete package: the content types, the relationship that
    // leads to the main part, and the main part. The name word/document.xml has to agree in all of
    // them.
    WriteFile(parts / "[Content_Types].xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
              "</Types>");
    WriteFile(parts / "_rels" / ".rels",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
              "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
              "Target=\"word/document.xml\"/></Relationships>");
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\""
                       "http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    // Each paragraph has a bold run with sentence i and a plain one with sentence i + 7, which
    // differ in index because the corpus has at least 1,000. The space attribute keeps the blank
    // that opens the second run. The size is tested before each paragraph, so the body passes
    // 2,097,152 bytes by less than one paragraph, closing tags aside.
    for (size_t i = 0; body.size() < kWordBytes; ++i)
        body += "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>" + Escaped(sentences[i % sentences.size()]) +
                "</w:t></w:r><w:r><w:t xml:space=\"preserve\"> " + Escaped(sentences[(i + 7) % sentences.size()]) +
                "</w:t></w:r></w:p>";
    body += "</w:body></w:document>";
    WriteFile(parts / "word" / "document.xml", body);
    const fs::path package = folder / "contract.docx";
    // Packs the parts folder, so it has to follow the writing of all three parts.
    CzipArchive(CzipArchive::kZip, package, parts).Execute();

    double plainOffice = 1e9, ourOffice = 1e9;
    bool officeOk = false;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        const int a = RunXmllint("Windows-31J", parts / "word" / "document.xml", folder / "main.sjis.xml");
        // Reads what the first conversion wrote, so the order is fixed. Together they take the
        // main part to Windows-31J and back to UTF-8, without any work on the package.
        const int b = RunXmllint("UTF-8", folder / "main.sjis.xml", folder / "main.utf8.xml");
        plainOffice = std::min(plainOffice, Seconds(start));

        CdataNEditLink editor;
        CdataNBase pair;
        pair.Init(&editor, 0, folder.c_str(), folder.c_str(), getpid() % 50000 + 19 + round);
        // The edit works on pair, and core on the settings, the frame and the edit; this order of
        // declaration keeps each alive for as long as it is used. SetEdit comes before the
        // document is opened.
        CdocPairEdit edit(pair, 0);
        BenchFrame frame;
        CdocCore core(settings, frame, 0);
        core.SetEdit(&edit);
        start = std::chrono::steady_clock::now();
        settings.SetCurrentFileType(CdataFileType::kDocx);
        const bool opened = core.OpenDocument(package.string());
        // Set again, so that the save does not depend on what opening left in the shared settings.
        settings.SetCurrentFileType(CdataFileType::kDocx);
        // After a failed open the save is skipped and written is false.
        const bool written = opened && core.SaveDocument((folder / "out.docx").string());
        ourOffice = std::min(ourOffice, Seconds(start));
        officeOk = a == 0 && b == 0 && written;
        if (round == 0)
            std::printf("Office: main part %zu bytes, %d sentences, opened %d, saved %d\n", body.size(),
                        pair.GetSentCount(), opened, written);
    }
    std::printf("Office open and save %.3f s, two xmllint conversions %.3f s, ratio %.2f (goal 10)\n", ourOffice,
                plainOffice, ourOffice / plainOffice);
    // BRENNIC_BENCH_KEEP names a folder to keep the written files in, to compare two builds by.
    if (const char* keep = std::getenv("BRENNIC_BENCH_KEEP"); keep && *keep) {
        // With ec a folder that cannot be made or a file that cannot be copied raises no exception
        // and does not change the exit code.
        std::error_code ec;
        fs::create_directories(keep, ec);
        // Both are written anew in each round, so the copies are those of the last one. They must
        // be taken before the folder is removed below.
        for (const char* name : {"ours.xml", "out.docx"})
            fs::copy_file(folder / name, fs::path(keep) / name, fs::copy_options::overwrite_existing, ec);
    }
    fs::remove_all(folder);
    // The exit code tells whether loading and saving worked; the ratios are printed beside their
    // goals but do not affect it.
    return loaded > 0 && saved == 0 && officeOk ? 0 : 1;
}
