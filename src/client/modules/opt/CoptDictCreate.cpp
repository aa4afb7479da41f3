/*
 * Checks the two texts of the new-dictionary dialog in a fixed order, name before file, and only
 * then fills the caller's entry and asks the sheet to create the dictionary. The first check that
 * fails ends the run and names the edit to return to. The entry carries the path without its
 * extension, while the edit and the check on disk use the full one. The remaining functions turn
 * colours, permission codes and file times into values for the property sheet.
 */
#include "modules/opt/CoptDictCreate.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <strings.h>

#include "modules/opt/CoptDataMgr.h"
#include "modules/opt/CoptDictParam.h"
#include "modules/opt/CoptUtil.h"
#include "modules/opt/IoptSheet.h"

namespace {

std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool endsWithNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && strcasecmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

}  // namespace

CoptDictCreate::Outcome CoptDictCreate::OnOK(std::string& name, std::string& file)
{
    if (!m_pEntry || !m_pNotify || !m_pData)
        return {};
    const std::string trimmed = trim(name);
    if (trimmed.empty())
        return {false, kNoName, Field::Name};
    if (m_bCheckDuplicate)
        for (const auto& row : m_pData->m_rows)
            if (row && strcasecmp(row->m_strName.c_str(), trimmed.c_str()) == 0)
                return {false, kDuplicateName, Field::Name};
    // Written back before the file checks, so the name edit shows the trimmed text even when the
    // file name is then refused.
    name = trimmed;

    const std::string fileText = trim(file);
    if (fileText.empty())
        return {false, kNoFile, Field::File};
    std::string full = CoptUtil::ResolveIn(m_strFolder, fileText);
    if (full.empty() || full.size() >= 260)
        return {false, kBadFile, Field::File};
    // With ".udc", a resolved "/d/law" becomes "/d/law.udc" and "/d/law.UDC" stays as typed; both
    // are registered as "/d/law".
    if (!endsWithNoCase(full, m_strExt))
        full += m_strExt;
    const std::string registered = full.substr(0, full.size() - m_strExt.size());
    std::string folder, fileName;
    CoptUtil::SplitPath(registered, folder, fileName);
    std::error_code error;
    if (folder.empty() || fileName.empty() || !std::filesystem::is_directory(folder, error))
        return {false, kBadFile, Field::File};
    if (m_pData->FindPath(registered) >= 0)
        return {false, kDuplicatePath, Field::File};
    if (std::filesystem::exists(full, error))
        return {false, kFileExists, Field::File};

    file = full;
    // Cleared first so that nothing left in the entry reaches the sheet.
    m_pEntry->Clear();
    m_pEntry->m_strName = name;
    m_pEntry->m_strPath = registered;
    m_pEntry->m_nKind = 3;
    CoptDataMgr::Request request{m_pEntry};
    // A nonzero answer refuses OK without a message from here.
    if (m_pNotify->OnOptRequest(EoptRequest::OPTREQ_ADD_SHARED_DICT, reinterpret_cast<intptr_t>(&request)) != 0)
        return {false, {}, Field::File};
    return {true, {}, Field::None};
}

// A bare name is resolved in the folder, a bare folder gets the extension pattern, and a text with
// both parts is only trimmed.
std::string CoptDictCreate::BrowseProposal(const std::string& text) const
{
    const std::string trimmed = trim(text);
    if (trimmed.empty())
        return m_strFolder + "*" + m_strExt;
    std::string folder, fileName;
    CoptUtil::SplitPath(trimmed, folder, fileName);
    if (folder.empty() && !fileName.empty())
        return CoptUtil::ResolveIn(m_strFolder, fileName);
    if (!folder.empty() && fileName.empty())
        return folder + "*" + m_strExt;
    return trimmed;
}

std::string CoptDictCreate::Filter() const
{
    return "辞書ファイル (*" + m_strExt + ")|*" + m_strExt + "|すべてのファイル|*||";
}

std::string CoptDictPropData::ColorCode(uint32_t colour)
{
    char text[16];
    // Red comes from the low byte: 0x00332211 gives "(112233)".
    std::snprintf(text, sizeof text, "(%02X%02X%02X)", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

std::string CoptDictPropData::ShareAccessText(bool known, bool adminsRead, bool iniFileExists, int permission,
                                              bool& logged)
{
    logged = false;
    if (!known)
        return "※ 管理者情報を取得することができません。";
    if (!adminsRead) {
        if (!iniFileExists)
            return "読み書き可能";
        logged = true;
        return "※ 管理者情報の取得に失敗しました。";
    }
    // The permission code counts only once the administrators have been read; the cases above
    // return before it is looked at.
    if (permission == 0 || permission == -7961)
        return "読み書き可能";
    if (permission == -7966)
        return "読み込みのみ";
    logged = true;
    return "※ アクセス権のチェックに失敗しました。";
}

bool CoptDictPropData::BirthTime(const std::string& path, std::int64_t& seconds)
{
    struct statx info {};
    // statx can succeed without supplying a birth time, so the returned mask has to be tested too.
    // On false, seconds is left untouched.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &info) != 0 || !(info.stx_mask & STATX_BTIME))
        return false;
    seconds = info.stx_btime.tv_sec;
    return true;
}
