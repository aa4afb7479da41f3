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

// Sentences of the running text of the manual pages of a folder (UTF-8), at most count.
std::vector<std::string> Lines(const fs::path& folder, size_t count)
{
    std::vector<std::string> out;
    std::error_code ec;
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".gz") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    for (const fs::path& page : pages) {
        // The running text comes without line breaks: sentences end at "。" or ". ".
        const std::string text = PlainManualText(ReadGzip(page));
        size_t pos = 0;
        while (pos < text.size() && out.size() < count) {
            const size_t ja = text.find("\xE3\x80\x82", pos);
            const size_t en = text.find(". ", pos);
            size_t end = std::min(ja == std::string::npos ? text.size() : ja + 3, en == std::string::npos ? text.size() : en + 1);
            std::string line = text.substr(pos, end - pos);
            pos = end;
            while (!line.empty() && line.front() == ' ') line.erase(0, 1);
            std::string sjis;
            // Only sentences the pair document can hold, and not trivially short or long.
            if (line.size() >= 8 && line.size() <= 400 && ToShiftJis(codepage::kUTF8, line, sjis)) out.push_back(line);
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
        std::fprintf(stderr, "no corpus (%zu English, %zu Japanese lines): are manpages and manpages-ja installed?\n",
                     en.size(), ja.size());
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
    // Each pass is run three times and its best time kept: the machine is shared.
    constexpr int kRounds = 3;
    const std::string plain = (folder / "plain.tmx").string();
    double plainWrite = 1e9, plainRead = 1e9, ourRead = 1e9, ourWrite = 1e9;
    size_t plainUnits = 0;
    int32_t loaded = -1, sentences = 0;
    int16_t saved = -1;
    CdataNIo::SetTmProgramFolder(RECALLCORE_PROGRAM_DIR);
    for (int round = 0; round < kRounds; ++round) {
        plainWrite = std::min(plainWrite, WritePlain(plain, enUnits, jaUnits));
        plainRead = std::min(plainRead, ReadPlain(plain, plainUnits));
        CdataNEditLink editor;
        CdataNBase doc;
        doc.Init(&editor, 0x100, folder.c_str(), folder.c_str(), getpid() % 50000 + 9 + round);
        auto* io = dynamic_cast<CdataNIo*>(doc.GetIo());
        auto start = std::chrono::steady_clock::now();
        loaded = io->LoadTM(plain.c_str(), 0, 0, 1);
        ourRead = std::min(ourRead, Seconds(start));
        sentences = doc.GetSentCount();
        const std::string ours = (folder / "ours.tmx").string();
        start = std::chrono::steady_clock::now();
        saved = io->SaveTM(ours.c_str(), 0, -1, 1, 1);
        ourWrite = std::min(ourWrite, Seconds(start));
    }
    std::printf("units %zu (read back %zu), sentences %d, LoadTM %d, SaveTM %d (best of %d)\n", kUnits, plainUnits,
                sentences, loaded, saved, kRounds);
    std::printf("import: LoadTM %.3f s, xmlTextReader pass %.3f s, ratio %.2f (goal 3)\n", ourRead, plainRead,
                ourRead / plainRead);
    std::printf("export: SaveTM %.3f s, xmlTextWriter pass %.3f s, ratio %.2f (goal 2)\n", ourWrite, plainWrite,
                ourWrite / plainWrite);
    fs::remove_all(folder);
    return loaded == 0 && saved == 0 ? 0 : 1;
}
