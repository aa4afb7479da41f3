// Feeds arbitrary bytes to a pair document opened through the translation document, so that the
// originals it carries are read by the document's own payload readers: an XML original with its tag
// table, or an Office package unpacked again and its parts converted. Whatever the bytes, the open
// answers and leaves the settings' tag table as it was.

#include "FuzzFile.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/dataxml/CdataXMLDocSource.h"
#include "modules/doc/CdocCore.h"
#include "modules/doc/CdocPairEdit.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <filesystem>
#include <string>

namespace {

class FuzzFrame : public IdocFrame
{
public:
    std::string GetWindowTitle() override { return "fuzz"; }
    std::string GetPathName() override { return path; }
    void SetPathName(const std::string& p, bool) override { path = p; }
    void SetWindowTitle(const std::string&) override {}
    bool IsModifiedFlag() override { return false; }
    void SetModifiedFlag(bool) override {}
    void SetBackupTimer(int) override {}
    bool DoFileSave() override { return true; }
    void RefreshViews() override {}
    std::string path;
};

DeditFileServices Through(CdocCore& core)
{
    DeditFileServices services;
    services.pTransDoc = &core;
    return services;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    const fs::path base = FuzzBasePath() + "_payload";
    const fs::path program = base / "prog" / "bin";
    std::error_code ec;
    // The package conversion runs xmllint from the program's folder.
    static const bool linked = [&] {
        fs::create_directories(program, ec);
        fs::create_symlink("/usr/bin/xmllint", program / "xmllint", ec);
        return true;
    }();
    (void)linked;
    fs::create_directories(base / "work", ec);
    const fs::path file = base / "in.edh";
    if (!WriteFuzzFile(file.string(), data, size))
        return 0;
    CmsgScopedRecorder quiet;
    {
        CdataAppParam settings{program.string() + "/"};
        settings.GetPathRecord()->m_strWorkPath = (base / "work").string() + "/";
        settings.GetFileSetting().BackupInterval = 0;
        settings.GetFileSetting().XMLTagFilterTable = "kept.xml";
        settings.m_nXmlTagTableId = 3;
        DdataNServices services;
        UseXmlDocuments(services, &settings);
        CdataNEditLink editor;
        CdataNBase pair(std::move(services));
        pair.Init(&editor, 0x100, base.c_str(), base.c_str(), 3);
        FuzzFrame frame;
        CdocCore core(settings, frame, 0);
        CdocPairEdit edit(pair, 0, Through(core));
        core.SetEdit(&edit);
        settings.SetCurrentFileType(0);
        core.OpenDocument(file.string());
        if (settings.GetFileSetting().XMLTagFilterTable != "kept.xml" || settings.m_nXmlTagTableId != 3)
            __builtin_trap();
    }
    // Work files the readers left behind would fill the disk over a long run.
    fs::remove_all(base / "work", ec);
    return 0;
}
