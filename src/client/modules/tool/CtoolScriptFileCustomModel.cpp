/*
 * Keeps the encoding, direction and defined-word flag of a script's file dialog in step with the
 * selected file. Init comes first, a new selection in an open dialog then updates direction and
 * encoding, and OK stores the flag in the settings and may ask about a direction mismatch.
 */
#include "modules/tool/CtoolScriptFileCustomModel.h"

#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/DdataFileEnv.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

CtoolScriptFileCustomModel::CtoolScriptFileCustomModel(CdataAppParam& settings, int direction, bool open,
                                                       Convert convert)
    : m_settings(settings), m_nDirection(direction), m_nCurDirection(direction), m_bOpen(open),
      m_convert(std::move(convert))
{
}

void CtoolScriptFileCustomModel::Init(bool canExtract)
{
    m_bCanExtract = canExtract;
    if (!m_bOpen)
        m_nEncodingIndex = std::max(0, CdataMLang::GetCodePageIndex(932));
}

bool CtoolScriptFileCustomModel::GetExtractFlag() const { return m_settings.GetFileSetting().ExtractDefword != 0; }

void CtoolScriptFileCustomModel::OnFileNameChange(const std::string& path)
{
    if (!m_bOpen)
        return;
    DdataFileEnv env = MakeFileEnv(m_settings, nullptr);
    int32_t direction = -1, kind = 0;
    const int32_t type = CdataFileType::GetFileType(env, path, direction, kind);
    // Set before the checks below, so a folder or a missing file also replaces the direction of
    // the previous selection.
    m_nCurDirection = direction;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || !CdataFileType::IsTextImportFileType(type) || !m_convert)
        return;
    // detected starts as the direction from the file type, so a converter that leaves it alone
    // keeps that value.
    int codePage = 0, detected = direction;
    if (!m_convert(path, type, codePage, detected))
        return;
    m_nCurDirection = detected;
    m_nEncodingIndex = std::max(0, CdataMLang::GetCodePageIndex(codePage));
}

bool CtoolScriptFileCustomModel::OnFileNameOK(int encodingIndex, bool extract)
{
    m_nEncodingIndex = encodingIndex < 0 ? 0 : encodingIndex;
    if (!m_bOpen) {
        // A save dialog clears the flag whatever the check box says.
        m_settings.GetFileSetting().ExtractDefword = 0;
        return true;
    }
    if (m_bCanExtract)
        m_settings.GetFileSetting().ExtractDefword = extract ? 1 : 0;
    // A dialog for direction -1 takes a file of either direction; a dialog for 0 with a file found
    // as 1, or as unknown (-1), goes on to the question.
    if (m_nDirection == -1 || m_nDirection == m_nCurDirection)
        return true;
    auto* app = CcmdAppLink::Get();
    CmsgApi* msg = app ? app->GetMsgApi() : nullptr;
    return (msg ? *msg : CmsgApi::Shared())
               .Display(0x401u, "指定されたファイルは、翻訳種別が合っていませんが、よろしいですか？") == 6;
}
