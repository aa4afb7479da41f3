// Feeds arbitrary bytes to the XML original of a pair document: the input up to its first NUL byte
// is the user tag table, the rest the XML file. The file is loaded with the table's first entry,
// analysed, imported into a pair document whose translations become its originals, and written
// back in both modes and two encodings.

#include "FuzzFile.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/dataxml/CdataXMLDocSource.h"
#include "modules/dataxml/CdataXMLUserTagManage.h"
#include "modules/importexport/CdataNIo.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path base = FuzzBasePath() + "_xmldoc";
    std::error_code ec;
    std::filesystem::create_directories(base / "work", ec);
    size_t split = 0;
    while (split < size && data[split] != 0)
        ++split;
    const size_t rest = split < size ? split + 1 : size;
    const std::filesystem::path tableFile = base / "table.xml";
    const std::filesystem::path file = base / "in.xml";
    if (!WriteFuzzFile(tableFile.string(), data, split) || !WriteFuzzFile(file.string(), data + rest, size - rest))
        return 0;
    CmsgScopedRecorder quiet;
    {
        CdataAppParam settings{"/nonexistent-program-folder"};
        settings.GetPathRecord()->m_strWorkPath = (base / "work").string() + "/";
        settings.GetFileSetting().XMLTagFilterTable = tableFile.string();
        auto table = std::make_shared<CdataXMLUserTagManage>();
        table->Load(tableFile.string());
        settings.m_pXMLTagTable = table;
        settings.m_nXmlTagTableId = table->GetEntries().empty() ? -1 : table->GetEntries().front().id;
        DdataNServices services;
        UseXmlDocuments(services, &settings);
        CdataNBase doc(services);
        if (doc.Init(nullptr, 0x100, base.c_str(), (base / "work").c_str(), 1) == 0) {
            auto* io = dynamic_cast<CdataNIo*>(doc.GetIo());
            if (io && io->LoadJoinedText(file.c_str()) > 0) {
                for (int32_t s = 1; s <= doc.GetSentCount() && s <= 64; ++s) {
                    const char* original = doc.GetText(s, kNSideOrg, kNNumberSent);
                    const std::string text = original ? std::string(original) + "x" : std::string("x");
                    doc.SetText(s, kNSideTrn, text.c_str(), kNNumberSent, 1, 0);
                }
                io->SaveXML((base / "out0.xml").c_str(), "UTF-8", 0, -1);
                io->SaveXML((base / "out1.xml").c_str(), "Shift_JIS", 0, -1);
                io->SaveXML((base / "out2.xml").c_str(), "", 1, -1);
            }
        }
    }
    std::filesystem::remove_all(base, ec);
    return 0;
}
