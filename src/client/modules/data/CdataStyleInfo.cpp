/*
 * Keeps the list of styles, each known by name and direction, and maps them to ".ini" files below
 * the owner's folders. The list and the disk are separate sources: the Find methods look only at
 * the list, while ExistStyleFile and MakeNewStyleName ask the disk. The style kept as
 * "#default#.ini" has a different name in the list, and SetFromFileName, GetFileName and pathIn
 * translate between the two. Paths are empty while no owner is set.
 */
#include "modules/data/CdataStyleInfo.h"

#include <filesystem>

#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgFormat.h"

namespace {

constexpr const char* kDefaultFileTitle = "#default#";
constexpr const char* kStyleExtension = ".ini";
// Counted in Shift-JIS bytes, so 64 double-byte characters reach the limit.
constexpr size_t kMaxStyleNameBytes = 128;

// A name that could leave the styles folder or is not a file name at all.
bool isFileNameSafe(const std::string& name)
{
    // The explicit length 3 brings the NUL into the set; without it the string would end before
    // that character.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name != "." && name != "..";
}

size_t shiftJisLength(const std::string& name)
{
    std::u16string wide;
    std::string sjis;
    // A name that cannot be converted is measured by its own bytes instead.
    if (!codepage::ToUTF16(codepage::kUTF8, name, wide) || !codepage::FromUTF16(codepage::kShiftJIS, wide, sjis))
        return name.size();
    return sjis.size();
}

}  // namespace

// kind is changed only for the default title; m_nKind is left to the caller, as AddStyleFile does.
bool CdataStyleInfo::SetFromFileName(const std::string& fileName, int& kind)
{
    size_t ext = fileName.find(kStyleExtension);
    if (ext == std::string::npos)
        return false;
    m_strName = fileName.substr(0, ext);
    if (m_strName == kDefaultFileTitle) {
        m_strName = CdataAppParam::kNoStyleName;
        kind = kStyleKindNoStyle;
    }
    return true;
}

std::string CdataStyleInfo::GetFileName() const
{
    // The kind decides here, not the name, so the default file is found again whatever name is
    // displayed.
    return (m_nKind == kStyleKindNoStyle ? std::string(kDefaultFileTitle) : m_strName) + kStyleExtension;
}

void CdataStyleInfoList::AddStyle(const std::string& name, int direction, int kind)
{
    auto info = std::make_unique<CdataStyleInfo>();
    info->m_strName = name;
    info->m_nDirection = direction;
    info->m_nKind = kind;
    m_styles.push_back(std::move(info));
}

bool CdataStyleInfoList::AddStyleFile(const std::string& fileName, int direction, int kind)
{
    auto info = std::make_unique<CdataStyleInfo>();
    if (!info->SetFromFileName(fileName, kind))
        return false;
    info->m_nDirection = direction;
    info->m_nKind = kind;
    m_styles.push_back(std::move(info));
    return true;
}

void CdataStyleInfoList::RemoveStyle(const std::string& name, int direction)
{
    for (auto it = m_styles.begin(); it != m_styles.end(); ++it) {
        if ((*it)->m_strName == name && (*it)->m_nDirection == direction) {
            // The erase invalidates the iterator, so the loop must end here; one call removes one
            // entry.
            m_styles.erase(it);
            return;
        }
    }
}

const CdataStyleInfo* CdataStyleInfoList::find(const std::string& name, int direction) const
{
    for (const auto& info : m_styles)
        if (info->m_strName == name && info->m_nDirection == direction)
            return info.get();
    return nullptr;
}

bool CdataStyleInfoList::FindStyle(const std::string& name, int direction, int kindMask) const
{
    for (const auto& info : m_styles)
        if (info->m_strName == name && info->m_nDirection == direction && (info->m_nKind & kindMask))
            return true;
    return false;
}

bool CdataStyleInfoList::FindStyleFile(const std::string& fileName, int direction) const
{
    for (const auto& info : m_styles)
        if (info->m_nDirection == direction && info->GetFileName() == fileName)
            return true;
    return false;
}

int CdataStyleInfoList::GetStyleCount(int direction) const
{
    int count = 0;
    for (const auto& info : m_styles)
        count += info->m_nDirection == direction ? 1 : 0;
    return count;
}

std::string CdataStyleInfoList::pathIn(const std::string& folder, const std::string& name) const
{
    if (!isFileNameSafe(name) || folder.empty())
        return {};
    std::string title = name == CdataAppParam::kNoStyleName ? kDefaultFileTitle : name;
    // "style/" is appended as it stands, so the folder must end with a slash.
    return folder + "style/" + title + kStyleExtension;
}

std::string CdataStyleInfoList::GetStylePath(const std::string& name, int direction, int kindMask) const
{
    // A mask of 0 skips the list, which gives a path even for a name that is not listed yet.
    // ExistStyleFile and MakeNewStyleName depend on that.
    if (!m_pOwner || (kindMask != 0 && !FindStyle(name, direction, kindMask)))
        return {};
    // The mask keeps the index at 0 or 1.
    return pathIn(m_pOwner->GetPath().m_strUserSubPath[direction & 1], name);
}

std::string CdataStyleInfoList::GetSystemStylePath(const std::string& name, int direction) const
{
    if (!m_pOwner || !FindStyle(name, direction, kStyleKindSystem))
        return {};
    return pathIn(m_pOwner->GetPath().m_strSystemSubPath[direction & 1], name);
}

bool CdataStyleInfoList::ExistStyleFile(const std::string& name, int direction) const
{
    std::string path = GetStylePath(name, direction, 0);
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

bool CdataStyleInfoList::IsValidStyleName(const std::string& name)
{
    return isFileNameSafe(name) && shiftJisLength(name) <= kMaxStyleNameBytes;
}

std::string CdataStyleInfoList::MakeNewStyleName(const std::string& baseName, int direction, bool numbering,
                                                 const std::string& format) const
{
    const std::string& pattern = format.empty() ? std::string("%s%d") : format;
    for (int i = 1;; ++i) {
        // With the default pattern, base "A" is tried as "A", "A2", "A3"; with numbering it starts
        // at "A1".
        std::string candidate = i == 1 && !numbering ? baseName : CmsgFormatWith(pattern, baseName, i);
        // ExistStyleFile is also false when there is no path at all, so the second test rejects
        // names that cannot be stored. The search gives up with an empty name after 100000 tries.
        if (!ExistStyleFile(candidate, direction) && !GetStylePath(candidate, direction, 0).empty())
            return candidate;
        if (i == 100000)
            return {};
    }
}

bool CdataStyleInfoList::RenameStyle(const std::string& oldName, const std::string& newName, int direction)
{
    if (oldName == newName)
        return false;
    // The renamed style is always listed as a user style. The file under the old name is deleted,
    // and none is written here for the new one.
    std::string oldPath = GetStylePath(oldName, direction, 0);
    RemoveStyle(oldName, direction);
    AddStyle(newName, direction, kStyleKindUser);
    if (!oldPath.empty())
        std::filesystem::remove(oldPath);
    return true;
}

std::string CdataStyleInfoList::GetStyleKindName(const std::string& name, int direction) const
{
    const CdataStyleInfo* info = find(name, direction);
    if (!info)
        return {};
    // The kinds are compared whole, not as a mask; the entry without a style gets an empty text.
    if (info->m_nKind == kStyleKindSystem)
        return "システム";
    if (info->m_nKind == kStyleKindUser)
        return "ユーザー";
    return {};
}
