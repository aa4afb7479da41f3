// A TMX of 50,000 units (English and Japanese manual page lines) imported into a pair document by
// LoadTM and exported by SaveTM, against the least work the format asks: one pass of libxml2's
// stream reader collecting both texts of each unit, and its text writer writing them. Prints the
// times and both ratios (goals: import within 3 times the reader, export within 2 times the writer).

#include "support/ManualPages.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/importexport/CdataNIo.h"
#include "notifex/CmsgApi.h"

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kUnits = 50000;

class QuietDisplay : public CmsgDisplay
{
public:
    int Show(const CmsgRequest&) override { return CmsgResult::kYes; }
};

// Lines of the running text of the manual pages of a folder (UTF-8), at most count.
std::vector<std::string> Lines(const fs::path& folder, size_t count)
{
    std::vector<std::string> out;
    std::error_code ec;
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".gz") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    for (const fs::path& page : pages) {
        const std::string text = PlainManualText(ReadGzip(page));
        size_t pos = 0;
        while (pos < text.size() && out.size() < count) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            std::string sjis;
            // Only lines the pair document can hold, and not trivially short.
            if (line.size() >= 8 && ToShiftJis(codepage::kUTF8, line, sjis)) out.push_back(line);
        }
        if (out.size() >= count) break;
    }
    return out;
}

double Seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// The plain writer: the same units with libxml2's text writer.
double WritePlain(const std::string& path, const std::vector<std::string>& en, const std::vector<std::string>& ja)
{
    const auto start = std::chrono::steady_clock::now();
    xmlTextWriterPtr w = xmlNewTextWriterFilename(path.c_str(), 0);
    xmlTextWriterSetIndent(w, 1);
    xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr);
    xmlTextWriterStartElement(w, X("tmx"));
    xmlTextWriterWriteAttribute(w, X("version"), X("1.4"));
    xmlTextWriterStartElement(w, X("header"));
    xmlTextWriterWriteAttribute(w, X("srclang"), X("en"));
    xmlTextWriterEndElement(w);
    xmlTextWriterStartElement(w, X("body"));
    for (size_t i = 0; i < en.size(); ++i) {
        xmlTextWriterStartElement(w, X("tu"));
        for (const auto& [lang, text] : {std::pair{"en", &en[i]}, {"ja", &ja[i]}}) {
            xmlTextWriterStartElement(w, X("tuv"));
            xmlTextWriterWriteAttribute(w, X("xml:lang"), X(lang));
            xmlTextWriterWriteElement(w, X("seg"), X(text->c_str()));
            xmlTextWriterEndElement(w);
        }
        xmlTextWriterEndElement(w);
    }
    xmlTextWriterEndDocument(w);
    xmlFreeTextWriter(w);
    return Seconds(start);
}

// The plain reader: one pass collecting the text of every segment by its language.
double ReadPlain(const std::string& path, size_t& units)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::pair<std::string, std::string>> pairs;
    xmlTextReaderPtr r = xmlReaderForFile(path.c_str(), "UTF-8", XML_PARSE_NONET);
    std::string lang, en, ja;
    bool inSeg = false;
    while (xmlTextReaderRead(r) == 1) {
        const int type = xmlTextReaderNodeType(r);
        const char* name = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(r));
        if (type == XML_READER_TYPE_ELEMENT && std::strcmp(name, "tuv") == 0) {
            xmlChar* l = xmlTextReaderGetAttribute(r, X("xml:lang"));
            lang = l ? reinterpret_cast<char*>(l) : "";
            xmlFree(l);
        } else if (type == XML_READER_TYPE_ELEMENT && std::strcmp(name, "seg") == 0) {
            inSeg = true;
            (lang == "en" ? en : ja).clear();
        } else if (type == XML_READER_TYPE_TEXT && inSeg) {
            (lang == "en" ? en : ja) += reinterpret_cast<const char*>(xmlTextReaderConstValue(r));
        } else if (type == XML_READER_TYPE_END_ELEMENT && std::strcmp(name, "seg") == 0) {
            inSeg = false;
        } else if (type == XML_READER_TYPE_END_ELEMENT && std::strcmp(name, "tu") == 0) {
            pairs.emplace_back(en, ja);
        }
    }
    xmlFreeTextReader(r);
    units = pairs.size();
    return Seconds(start);
}

}  // namespace

int main()
{
    CmsgApi::SetDisplay(std::make_shared<QuietDisplay>());
    std::vector<std::string> en = Lines("/usr/share/man/man1", kUnits);
    std::vector<std::string> ja = Lines("/usr/share/man/ja/man1", kUnits);
    if (ja.size() < kUnits / 10 || en.empty()) {
        std::fprintf(stderr, "no corpus: are the manual pages (manpages, manpages-ja) installed?\n");
        return 1;
    }
    // 50,000 units: the lines taken round as often as needed.
    std::vector<std::string> enUnits, jaUnits;
    for (size_t i = 0; i < kUnits; ++i) {
        enUnits.push_back(en[i % en.size()]);
        jaUnits.push_back(ja[i % ja.size()]);
    }
    const fs::path folder = fs::temp_directory_path() / ("bench-tmx-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string plain = (folder / "plain.tmx").string();
    const double plainWrite = WritePlain(plain, enUnits, jaUnits);
    size_t plainUnits = 0;
    const double plainRead = ReadPlain(plain, plainUnits);

    CdataNIo::SetTmProgramFolder(RECALLCORE_PROGRAM_DIR);
    CdataNEditLink editor;
    CdataNBase doc;
    doc.Init(&editor, 0x100, folder.c_str(), folder.c_str(), getpid() % 50000 + 9);
    auto* io = dynamic_cast<CdataNIo*>(doc.GetIo());
    auto start = std::chrono::steady_clock::now();
    const int32_t loaded = io->LoadTM(plain.c_str(), 0, 0, 1);
    const double ourRead = Seconds(start);
    const std::string ours = (folder / "ours.tmx").string();
    start = std::chrono::steady_clock::now();
    const int16_t saved = io->SaveTM(ours.c_str(), 0, -1, 1, 1);
    const double ourWrite = Seconds(start);
    std::printf("units %zu (read back %zu), sentences %d, LoadTM %d, SaveTM %d\n", kUnits, plainUnits,
                doc.GetSentCount(), loaded, saved);
    std::printf("import: LoadTM %.3f s, xmlTextReader pass %.3f s, ratio %.2f (goal 3)\n", ourRead, plainRead,
                ourRead / plainRead);
    std::printf("export: SaveTM %.3f s, xmlTextWriter pass %.3f s, ratio %.2f (goal 2)\n", ourWrite, plainWrite,
                ourWrite / plainWrite);
    fs::remove_all(folder);
    return loaded == 0 && saved == 0 ? 0 : 1;
}
