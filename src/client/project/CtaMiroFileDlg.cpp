#include "project/CtaMiroFileDlg.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataInputFile.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNServices.h"
#include "modules/doc/CdocCore.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "modules/dataxml/CdataXMLUserTagManage.h"
#include "modules/doc/CdocFileDialogModel.h"
#include "project/CfileCustomDlg.h"
#include "project/CtaMiroDoc.h"
#include "xml/XmlProgramText.h"

#include <wx/utils.h>

#include <filesystem>
#include <system_error>

namespace {

// The entries of the settings' XML tag-filter table, read when no document read it yet. A table
// that cannot be read lists nothing here; opening an XML file says why.
std::vector<DfileTagFilter> tagFilters(CdataAppParam& settings)
{
    std::vector<DfileTagFilter> out;
    if (!settings.m_pXMLTagTable && !settings.GetFileSetting().XMLTagFilterTable.empty()) {
        CdataNotifexMessages messages;
        DdataFileEnv env = MakeFileEnv(settings, &messages);
        CdataXMLFileServices xml(env, {});
        std::string message;
        if (CdataInputFile(env, xml).ReloadXMLTagFilterTable(settings.GetFileSetting().XMLTagFilterTable, message))
            settings.m_pXMLTagTable = xml.TakeUserTagTable();
    }
    if (settings.m_pXMLTagTable)
        for (const auto& entry : settings.m_pXMLTagTable->GetEntries())
            out.push_back({entry.id, xml::FromProgramText(entry.title), entry.check});
    return out;
}

}  // namespace

bool CtaMiroRunOpenDialog(wxWindow* parent, bool insert, CtaMiroOpenChoice& choice, int direction, int filterIndex)
{
    CdataAppParam& settings = CtaMiroDocSettings();
    // No encoding is selected until the user or the chosen file picks one: opening detects it
    // otherwise. The choice only counts where its controls are on.
    CfileCustomOpenModel model(settings, insert ? CdataFileType::kCmdInsertFile : CdataFileType::kCmdOpen, direction,
                               {}, filterIndex, -1);
    model.SetTagFilterTable(tagFilters(settings));
    CfileCustomOpenDlg dialog(parent, model);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    choice.path = dialog.GetChosenPath();
    choice.type = model.m_nFileType;
    choice.direction = model.m_nDirection;
    const int32_t encodingType = model.ControlType(model.GetFilterIndex(), model.m_nFileType);
    choice.codePage = model.EnabledFor(encodingType).encoding ? model.GetCodePage() : 0;
    choice.preFilter = model.m_strFilterFile;
    choice.runner = model.m_strFilterScript;
    choice.script = model.m_strUserScript;
    choice.tagFilterId = model.m_nTagFilterId;
    choice.extractDefword = model.m_bExtractDefWords;
    choice.convertText = model.m_bConvertText;
    return true;
}

bool CtaMiroRunSaveAsDialog(CtaMiroDoc& doc, CtaMiroSaveAsChoice& choice, int filterIndex)
{
    const int direction = doc.GetDirection();
    const std::string name =
        CdocFileDialogModel::DefaultSaveName(doc.GetTitle().utf8_string(), doc.GetFilename().utf8_string(), direction);
    wxWindow* parent = doc.GetFirstView() ? doc.GetFirstView()->GetFrame() : nullptr;
    // The original's own format (XML, Word, PowerPoint, Excel) joins the list of types.
    const CdataNIoLink* io = doc.GetPairDoc() ? doc.GetPairDoc()->GetIo() : nullptr;
    const int32_t activeFormat = io ? (io->GetOrgFormat() & 0x0F00) : 0;
    // The document's own encoding, as it was read; Shift-JIS, as the pair texts are written, when
    // it has none.
    int32_t codePage = 932;
    if (doc.GetCore() && !doc.GetCore()->m_strCharset.empty()) {
        const int32_t own = CdataMLang::GetCodePageOfCharset(doc.GetCore()->m_strCharset);
        if (own > 0 && CdataMLang::GetCodePageIndex(own) >= 0)
            codePage = own;
    }
    CfileCustomOpenModel model(CtaMiroDocSettings(), CdataFileType::kCmdSaveAs, direction, name, filterIndex,
                               CdataMLang::GetCodePageIndex(codePage), true, activeFormat);
    // A document that has a file is saved beside it by default; a new one starts where the last
    // save went.
    const std::filesystem::path own(doc.GetFilename().utf8_string());
    std::error_code ec;
    if (!own.empty() && std::filesystem::is_directory(own.parent_path(), ec))
        model.SetInitialFolder(own.parent_path().string());
    CfileCustomOpenDlg dialog(parent, model);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    choice.path = dialog.GetChosenPath();
    choice.type = model.FilterType(model.GetFilterIndex());
    // A name that says HTML, XML or an Office package is written as one, whatever type was chosen: a
    // pair file under a .docx name would open nowhere, and a browser shows one under .html as noise.
    if (model.m_nFileType == CdataFileType::kHtml || model.m_nFileType == CdataFileType::kXml ||
        CdataFileType::IsOOXMLFileType(model.m_nFileType))
        choice.type = model.m_nFileType;
    choice.codePage = model.EnabledFor(choice.type).encoding ? model.GetCodePage() : 932;
    choice.postFilter = model.m_strFilterFile;
    choice.runner = model.m_strFilterScript;
    choice.script = model.m_strUserScript;
    choice.openAfterSave = model.m_bOpenAfterSave;
    return true;
}

void CtaMiroOpenAfterSave(const CtaMiroSaveAsChoice& choice, int direction)
{
    if (!choice.openAfterSave)
        return;
    std::string shown = choice.path;
    if (choice.type == CdataFileType::kPairText)
        shown = CtaMiroDocSettings().GetPath().m_strWorkPath + (direction == 0 ? "tra_view_ej.html" : "tra_view_je.html");
    wxLaunchDefaultApplication(wxString::FromUTF8(shown));
}
