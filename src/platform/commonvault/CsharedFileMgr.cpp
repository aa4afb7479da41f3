#include "commonvault/CsharedFileMgr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecordsHeader = "commonvault-records 1";
constexpr const char* kAdminHeader = "[commonvault]";
// An empty lock file older than this was left by a holder that died while making it.
constexpr auto kEmptyLockAge = std::chrono::seconds(10);

std::unique_ptr<CsharedFileMgr>& instance()
{
    static std::unique_ptr<CsharedFileMgr> manager;
    return manager;
}

std::string hostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

bool validField(const std::string& text)
{
    return text.find_first_of("\t\r\n") == std::string::npos;
}

// The administrator file: its name line and its keys. False when it is missing or not ours.
struct AdminFile {
    std::string name;
    std::vector<std::string> keys;
};

enum class AdminRead { Missing, Bad, Ok };

AdminRead readAdmin(const std::string& file, AdminFile& admin)
{
    std::error_code ec;
    if (!fs::exists(file, ec))
        return AdminRead::Missing;
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line) || line != kAdminHeader)
        return AdminRead::Bad;
    while (std::getline(in, line)) {
        if (line.rfind("name=", 0) == 0)
            admin.name = line.substr(5);
        else if (line.rfind("admin=", 0) == 0 && CadminInfoParser::IsValidAdminInfo(line.substr(6)))
            admin.keys.push_back(line.substr(6));
        else if (!line.empty())
            return AdminRead::Bad;
    }
    return in.bad() ? AdminRead::Bad : AdminRead::Ok;
}

bool writeFileAtomically(const std::string& file, const std::string& text)
{
    std::string temporary = file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    return !ec;
}

bool writeAdmin(const std::string& file, const AdminFile& admin)
{
    std::string text = std::string(kAdminHeader) + "\n";
    if (!admin.name.empty())
        text += "name=" + admin.name + "\n";
    for (const std::string& key : admin.keys)
        text += "admin=" + key + "\n";
    return writeFileAtomically(file, text);
}

bool copyAtomically(const std::string& from, const std::string& to)
{
    std::error_code ec;
    std::string temporary = to + ".tmp";
    fs::create_directories(fs::path(to).parent_path(), ec);
    ec.clear();
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return false;
    fs::rename(temporary, to, ec);
    return !ec;
}

}  // namespace

// Elements.

CsharedFileElement::CsharedFileElement(CsharedFileMgr& manager, const DsharedFileInfo& info)
    : m_manager(manager), m_info(info)
{
}

bool CsharedFileElement::IsExistNetFile() const
{
    return m_manager.IsExist(m_info.m_nType, m_info.m_strNetPath);
}

int CsharedFileElement::CheckWritePermission() const
{
    bool dictionary = m_info.m_nType != 2;
    AdminFile admin;
    AdminRead read = readAdmin(m_info.m_strNetPath + CsharedFileMgr::GetIniExtByType(m_info.m_nType), admin);
    if (read == AdminRead::Bad)
        return kSharedBadAdminInfo;
    const DsharedFileInfo* record = m_manager.ElementInfoFromNetPath(m_info.m_nType, m_info.m_strNetPath);
    if (read == AdminRead::Missing) {
        // A file that had administrators and lost its key file is not opened to everybody.
        bool hadAdministrators = m_info.m_nReserved[0] || (record && record->m_nReserved[0]);
        return hadAdministrators ? kSharedBadAdminInfo : kSharedNoAdminInfo;
    }
    if (admin.keys.empty())
        return kSharedNoAdminInfo;
    if (record && !record->m_nReserved[0]) {
        DsharedFileInfo seen = *record;
        seen.m_nReserved[0] = 1;
        m_manager.UpdateRecord(seen);
    }
    std::string own = CadminInfoParser::GetOwnAdminInfoStr();
    if (std::find(admin.keys.begin(), admin.keys.end(), own) != admin.keys.end())
        return kSharedOk;
    return dictionary ? kSharedNoWriteRightDict : kSharedNoWriteRightTM;
}

std::string CsharedFileElement::GetWritePermissionErrorMessage(int code) const
{
    return m_manager.GetErrorMessage(code, 3) + "\n\n【名称】 " + m_info.m_strName + "\n【場所】 " + m_info.m_strNetPath;
}

bool CsharedFileElement::IsChangedModTimeWithDB() const
{
    return CsharedFileMgr::StampOf(m_info.m_nType, m_info.m_strNetPath) != m_info.m_nNetStamp;
}

bool CsharedFileElement::IsChangedModTimeForDLFile(int& error) const
{
    int64_t stamp = CsharedFileMgr::StampOf(m_info.m_nType, m_info.m_strDownloadPath);
    error = stamp == 0 ? kSharedCopyFailed : kSharedOk;
    return stamp != m_info.m_nDownloadStamp;
}

int CsharedFileElement::DownSync(int)
{
    if (!IsExistNetFile())
        return kSharedNetFileMissing;
    int rc = CsharedFileMgr::CopyFiles(m_info.m_nType, m_info.m_strNetPath, m_info.m_strDownloadPath);
    if (rc != kSharedOk)
        return rc;
    std::string ini = CsharedFileMgr::GetIniExtByType(m_info.m_nType);
    std::error_code ec;
    if (fs::exists(m_info.m_strNetPath + ini, ec))
        copyAtomically(m_info.m_strNetPath + ini, m_info.m_strDownloadPath + ini);
    return UpdateModTime();
}

int CsharedFileElement::UpSync()
{
    if (!m_manager.IsExist(m_info.m_nType, m_info.m_strDownloadPath))
        return kSharedCopyFailed;
    int rc = CsharedFileMgr::CopyFiles(m_info.m_nType, m_info.m_strDownloadPath, m_info.m_strNetPath);
    if (rc != kSharedOk)
        return rc;
    return UpdateModTime();
}

int CsharedFileElement::RescueUpSync(int)
{
    return CsharedFileMgr::CopyFiles(m_info.m_nType, m_info.m_strDownloadPath, m_info.m_strDownloadPath + "_rescue");
}

int CsharedFileElement::SharedExclusiveForNetFile(int on, int& error)
{
    std::string lock = CsharedFileMgr::LockFileOf(m_info.m_strNetPath);
    if (on) {
        error = m_bLocked ? kSharedOk : CsharedFileMgr::TakeLock(lock);
        m_bLocked = error == kSharedOk;
    } else {
        if (m_bLocked)
            ::unlink(lock.c_str());
        m_bLocked = false;
        error = kSharedOk;
    }
    return error;
}

int CsharedFileElement::UpdateModTime()
{
    m_info.m_nNetStamp = CsharedFileMgr::StampOf(m_info.m_nType, m_info.m_strNetPath);
    m_info.m_nDownloadStamp = CsharedFileMgr::StampOf(m_info.m_nType, m_info.m_strDownloadPath);
    m_manager.UpdateRecord(m_info);
    return kSharedOk;
}

int CsharedFileElement::RecordModTimeForDLFile(int& error)
{
    m_info.m_nDownloadStamp = CsharedFileMgr::StampOf(m_info.m_nType, m_info.m_strDownloadPath);
    error = m_info.m_nDownloadStamp == 0 ? kSharedCopyFailed : kSharedOk;
    m_manager.UpdateRecord(m_info);
    return error;
}

void CsharedFileElement::ClearModTime()
{
    m_info.m_nNetStamp = 0;
    m_info.m_nDownloadStamp = 0;
    m_manager.UpdateRecord(m_info);
}

int CsharedFileElement::RemoveFromDB()
{
    return m_manager.RemoveInfoFromDownloadPath(m_info.m_nType, m_info.m_strDownloadPath);
}

CsharedOpenLocker::~CsharedOpenLocker()
{
    ::unlink(m_strLockFile.c_str());
}

// Administrator keys.

std::string CadminInfoParser::GetOwnAdminInfoStr()
{
    const char* user = std::getenv("USER");
    std::string account = user && *user ? user : std::to_string(::getuid());
    return account + "@" + hostName();
}

bool CadminInfoParser::IsValidAdminInfo(const std::string& key)
{
    size_t at = key.find('@');
    return at != std::string::npos && at > 0 && at + 1 < key.size() && key.find('@', at + 1) == std::string::npos &&
           validField(key);
}

std::string CadminInfoParser::ExtractUserAccount(const std::string& key)
{
    return IsValidAdminInfo(key) ? key.substr(0, key.find('@')) : std::string();
}

std::string CadminInfoParser::ExtractNetBiosName(const std::string& key)
{
    return IsValidAdminInfo(key) ? key.substr(key.find('@') + 1) : std::string();
}

// The manager.

CsharedFileMgr* CsharedFileMgr::Initialize(const std::string& userFolder)
{
    instance() = std::make_unique<CsharedFileMgr>(userFolder);
    return instance().get();
}

CsharedFileMgr* CsharedFileMgr::GetInstance()
{
    return instance().get();
}

void CsharedFileMgr::Terminate()
{
    instance().reset();
}

CsharedFileMgr::CsharedFileMgr(std::string userFolder) : m_strUserFolder(std::move(userFolder))
{
    if (!m_strUserFolder.empty() && m_strUserFolder.back() != '/')
        m_strUserFolder.push_back('/');
    loadInfo();
}

void CsharedFileMgr::loadInfo()
{
    m_infos.clear();
    std::ifstream in(m_strUserFolder + "netshare/SharedFiles.txt");
    std::string line;
    if (!in || !std::getline(in, line) || line != kRecordsHeader)
        return;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, '\t'))
            fields.push_back(field);
        if (fields.size() != 7)
            continue;
        DsharedFileInfo info;
        try {
            info.m_nType = std::stoi(fields[0]);
            info.m_nNetStamp = std::stoll(fields[4]);
            info.m_nDownloadStamp = std::stoll(fields[5]);
            info.m_nReserved[0] = std::stoi(fields[6]) ? 1 : 0;
        } catch (const std::exception&) {
            continue;
        }
        if (info.m_nType < 0 || info.m_nType > 2)
            continue;
        info.m_strNetPath = fields[1];
        info.m_strDownloadPath = fields[2];
        info.m_strName = fields[3];
        m_infos.push_back(std::move(info));
    }
}

int CsharedFileMgr::SaveInfo()
{
    std::string text = std::string(kRecordsHeader) + "\n";
    for (const DsharedFileInfo& info : m_infos) {
        text += std::to_string(info.m_nType) + "\t" + info.m_strNetPath + "\t" + info.m_strDownloadPath + "\t" +
                info.m_strName + "\t" + std::to_string(info.m_nNetStamp) + "\t" + std::to_string(info.m_nDownloadStamp) +
                "\t" + std::to_string(info.m_nReserved[0]) + "\n";
    }
    std::error_code ec;
    fs::create_directories(m_strUserFolder + "netshare", ec);
    return writeFileAtomically(m_strUserFolder + "netshare/SharedFiles.txt", text) ? kSharedOk : kSharedError;
}

int CsharedFileMgr::AddInfo(const DsharedFileInfo& info)
{
    if (info.m_nType < 0 || info.m_nType > 2)
        return kSharedBadKind;
    if (info.m_strNetPath.empty() || !validField(info.m_strNetPath) || !validField(info.m_strDownloadPath) ||
        !validField(info.m_strName))
        return kSharedError;
    if (DsharedFileInfo* old = find(info.m_nType, info.m_strDownloadPath, false))
        *old = info;
    else
        m_infos.push_back(info);
    return SaveInfo();
}

int CsharedFileMgr::AddInfo(int kind, const std::string& netPath, const std::string& downloadPath, const std::string& name)
{
    DsharedFileInfo info;
    info.m_nType = kind;
    info.m_strNetPath = netPath;
    info.m_strDownloadPath = downloadPath;
    info.m_strName = name;
    info.m_nNetStamp = StampOf(kind, netPath);
    info.m_nDownloadStamp = StampOf(kind, downloadPath);
    return AddInfo(info);
}

int CsharedFileMgr::RemoveInfoFromNetPath(int kind, const std::string& netPath)
{
    auto removed = std::erase_if(m_infos, [&](const DsharedFileInfo& i) { return i.m_nType == kind && i.m_strNetPath == netPath; });
    return removed ? SaveInfo() : kSharedNotRegistered;
}

int CsharedFileMgr::RemoveInfoFromDownloadPath(int kind, const std::string& downloadPath)
{
    auto removed = std::erase_if(
        m_infos, [&](const DsharedFileInfo& i) { return i.m_nType == kind && i.m_strDownloadPath == downloadPath; });
    return removed ? SaveInfo() : kSharedNotRegistered;
}

DsharedFileInfo* CsharedFileMgr::find(int kind, const std::string& path, bool byNet)
{
    for (DsharedFileInfo& info : m_infos) {
        if (info.m_nType == kind && (byNet ? info.m_strNetPath : info.m_strDownloadPath) == path)
            return &info;
    }
    return nullptr;
}

bool CsharedFileMgr::GetInfoFromNetPath(int kind, const std::string& path, DsharedFileInfo& info) const
{
    const DsharedFileInfo* found = const_cast<CsharedFileMgr*>(this)->find(kind, path, true);
    if (found)
        info = *found;
    return found != nullptr;
}

bool CsharedFileMgr::GetInfoFromDownloadPath(int kind, const std::string& path, DsharedFileInfo& info) const
{
    const DsharedFileInfo* found = const_cast<CsharedFileMgr*>(this)->find(kind, path, false);
    if (found)
        info = *found;
    return found != nullptr;
}

DsharedFileInfo* CsharedFileMgr::ElementInfoFromNetPath(int kind, const std::string& path)
{
    return find(kind, path, true);
}

DsharedFileInfo* CsharedFileMgr::ElementInfoFromDownloadPath(int kind, const std::string& path)
{
    return find(kind, path, false);
}

std::vector<DsharedFileInfo> CsharedFileMgr::ExtractInfoByType(int kind) const
{
    std::vector<DsharedFileInfo> list;
    std::copy_if(m_infos.begin(), m_infos.end(), std::back_inserter(list), [kind](const auto& i) { return i.m_nType == kind; });
    return list;
}

std::vector<DsharedFileInfo> CsharedFileMgr::GetAllInfo() const
{
    return m_infos;
}

bool CsharedFileMgr::IsRegisteredFromNetPath(int kind, const std::string& path) const
{
    DsharedFileInfo info;
    return GetInfoFromNetPath(kind, path, info);
}

bool CsharedFileMgr::IsRegisteredFromDownloadPath(int kind, const std::string& path) const
{
    DsharedFileInfo info;
    return GetInfoFromDownloadPath(kind, path, info);
}

void CsharedFileMgr::UpdateRecord(const DsharedFileInfo& info)
{
    if (DsharedFileInfo* record = find(info.m_nType, info.m_strDownloadPath, false)) {
        *record = info;
        SaveInfo();
    }
}

std::vector<std::string> CsharedFileMgr::GetExtArrayByType(int kind)
{
    switch (kind) {
    case 0:
        return {".udc"};
    case 1:
        return {".jdc"};
    case 2:
        return {".rcb"};
    default:
        return {};
    }
}

std::string CsharedFileMgr::GetIniExtByType(int)
{
    return ".shr";
}

std::string CsharedFileMgr::GetLastPathElement(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return fs::path(trimmed).filename().string();
}

bool CsharedFileMgr::IsExist(int kind, const std::string& path) const
{
    auto exts = GetExtArrayByType(kind);
    std::error_code ec;
    return !exts.empty() && std::all_of(exts.begin(), exts.end(), [&](const std::string& ext) {
        return fs::is_regular_file(path + ext, ec);
    });
}

bool CsharedFileMgr::IsExistIniFile(int kind, const std::string& path) const
{
    std::error_code ec;
    return fs::is_regular_file(path + GetIniExtByType(kind), ec);
}

int CsharedFileMgr::CanOpen(int kind, const std::string& path, int mode, int) const
{
    int access = (mode & 16) ? W_OK | R_OK : R_OK;
    for (const std::string& ext : GetExtArrayByType(kind)) {
        if (::access((path + ext).c_str(), access) != 0)
            return 0;
    }
    return 1;
}

int CsharedFileMgr::DeleteFiles(int kind, const std::string& path)
{
    std::error_code ec;
    int rc = kSharedOk;
    for (const std::string& ext : GetExtArrayByType(kind)) {
        for (const char* journal : {"", "-wal", "-shm"}) {
            fs::remove(path + ext + journal, ec);
            if (ec)
                rc = kSharedError;
        }
    }
    fs::remove(path + GetIniExtByType(kind), ec);
    return rc;
}

int CsharedFileMgr::CreateIniFile(int kind, const std::string& path, const std::vector<std::string>& keys,
                                  const std::string& name)
{
    AdminFile admin;
    admin.name = name;
    for (const std::string& key : keys) {
        if (!CadminInfoParser::IsValidAdminInfo(key))
            return kSharedError;
        admin.keys.push_back(key);
    }
    return writeAdmin(path + GetIniExtByType(kind), admin) ? kSharedOk : kSharedError;
}

std::string CsharedFileMgr::GetDownloadFolderPath(int kind) const
{
    static const char* const kFolders[] = {"ej/", "je/", "tm/"};
    if (kind < 0 || kind > 2)
        return {};
    return m_strUserFolder + "netshare/" + kFolders[kind];
}

bool CsharedFileMgr::CreateDownloadDirIfNeed(int kind) const
{
    std::string folder = GetDownloadFolderPath(kind);
    std::error_code ec;
    return !folder.empty() && (fs::create_directories(folder, ec) || fs::is_directory(folder, ec));
}

bool CsharedFileMgr::Local2UNCPath(const std::string& path, std::string& out) const
{
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    if (ec)
        return false;
    out = canonical.string();
    return true;
}

int64_t CsharedFileMgr::StampOf(int kind, const std::string& path)
{
    // Unsigned arithmetic: the mix wraps instead of overflowing.
    uint64_t stamp = 0;
    for (const std::string& ext : GetExtArrayByType(kind)) {
        struct stat status {};
        if (::stat((path + ext).c_str(), &status) != 0)
            return 0;
        // Two uploads within one clock tick can leave time and size alike; each upload renames a new
        // file into place, so the file's inode tells them apart.
        const uint64_t time = static_cast<uint64_t>(status.st_mtim.tv_sec) * 1000000000u +
                              static_cast<uint64_t>(status.st_mtim.tv_nsec);
        stamp = stamp * 1000003u + time + static_cast<uint64_t>(status.st_size) +
                static_cast<uint64_t>(status.st_ino) * 7919u;
    }
    // 0 means "no stamp": a mix that lands on it is moved off.
    return stamp == 0 ? 1 : static_cast<int64_t>(stamp);
}

int CsharedFileMgr::CopyFiles(int kind, const std::string& from, const std::string& to)
{
    for (const std::string& ext : GetExtArrayByType(kind)) {
        if (!copyAtomically(from + ext, to + ext))
            return kSharedCopyFailed;
    }
    return kSharedOk;
}

int CsharedFileMgr::Download(int kind, const std::string& netPath, std::string& out, int)
{
    if (kind < 0 || kind > 2)
        return kSharedBadKind;
    if (!IsExist(kind, netPath))
        return kSharedNetFileMissing;
    DsharedFileInfo info;
    if (!GetInfoFromNetPath(kind, netPath, info)) {
        CreateDownloadDirIfNeed(kind);
        std::string base = GetDownloadFolderPath(kind) + GetLastPathElement(netPath);
        std::string candidate = base;
        for (int n = 2; IsExist(kind, candidate) || IsRegisteredFromDownloadPath(kind, candidate); ++n)
            candidate = base + "_" + std::to_string(n);
        info.m_nType = kind;
        info.m_strNetPath = netPath;
        info.m_strDownloadPath = candidate;
        AdminFile admin;
        readAdmin(netPath + GetIniExtByType(kind), admin);
        info.m_strName = admin.name.empty() ? GetLastPathElement(netPath) : admin.name;
        info.m_nReserved[0] = admin.keys.empty() ? 0 : 1;
        int rc = AddInfo(info);
        if (rc != kSharedOk)
            return rc;
    }
    CsharedFileElement element(*this, info);
    int rc = element.DownSync(0);
    if (rc != kSharedOk)
        return rc;
    out = info.m_strDownloadPath;
    return kSharedOk;
}

int CsharedFileMgr::DownSyncWithNetPath(int kind, const std::string& netPath)
{
    std::unique_ptr<CsharedFileElement> element(CreateElmObjFromNetPath(kind, netPath));
    return element ? element->DownSync(0) : kSharedNotRegistered;
}

int CsharedFileMgr::CheckModifiedWithNetPath(int kind, const std::string& netPath)
{
    std::unique_ptr<CsharedFileElement> element(CreateElmObjFromNetPath(kind, netPath));
    return element && element->IsChangedModTimeWithDB() ? 1 : 0;
}

int CsharedFileMgr::UpdateModTimeWithNetPath(int kind, const std::string& netPath)
{
    std::unique_ptr<CsharedFileElement> element(CreateElmObjFromNetPath(kind, netPath));
    return element ? element->UpdateModTime() : kSharedNotRegistered;
}

CsharedFileElement* CsharedFileMgr::CreateElmObjFromNetPath(int kind, const std::string& path)
{
    DsharedFileInfo* info = find(kind, path, true);
    return info ? new CsharedFileElement(*this, *info) : nullptr;
}

CsharedFileElement* CsharedFileMgr::CreateElmObjFromDownloadPath(int kind, const std::string& path)
{
    DsharedFileInfo* info = find(kind, path, false);
    return info ? new CsharedFileElement(*this, *info) : nullptr;
}

void CsharedFileMgr::GetAllInfoElements(int kind, std::vector<CsharedFileElement*>& elements)
{
    for (const DsharedFileInfo& info : ExtractInfoByType(kind))
        elements.push_back(new CsharedFileElement(*this, info));
}

int CsharedFileMgr::CheckWritePermission(int kind, const std::string& path)
{
    DsharedFileInfo info;
    info.m_nType = kind;
    info.m_strNetPath = path;
    info.m_strDownloadPath = path;
    return CsharedFileElement(*this, info).CheckWritePermission();
}

std::string CsharedFileMgr::GetWritePermissionErrorMessage(int code, int, const std::string& name,
                                                           const std::string& path) const
{
    std::string text = GetErrorMessage(code, 3);
    if (!name.empty())
        text += "\n\n【名称】 " + name;
    if (!path.empty())
        text += "\n【場所】 " + path;
    return text;
}

bool CsharedFileMgr::HeldByOther(const std::string& lockFile)
{
    std::ifstream in(lockFile);
    if (!in)
        return false;
    long pid = 0;
    std::string host;
    if (!(in >> pid >> host)) {
        std::error_code ec;
        auto age = fs::file_time_type::clock::now() - fs::last_write_time(lockFile, ec);
        return ec ? false : age < kEmptyLockAge;
    }
    if (host == hostName()) {
        if (pid == ::getpid())
            return false;
        // A holder on this machine that is gone left its lock behind.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            return false;
    }
    return true;
}

int CsharedFileMgr::TakeLock(const std::string& lockFile)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(lockFile.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            std::string owner = std::to_string(::getpid()) + " " + hostName() + "\n";
            bool written = ::write(fd, owner.data(), owner.size()) == static_cast<ssize_t>(owner.size());
            ::close(fd);
            if (!written) {
                ::unlink(lockFile.c_str());
                return kSharedError;
            }
            return kSharedOk;
        }
        if (errno != EEXIST)
            return kSharedError;
        std::ifstream in(lockFile);
        long pid = 0;
        std::string host;
        bool own = (in >> pid >> host) && pid == ::getpid() && host == hostName();
        if (own || HeldByOther(lockFile))
            return kSharedLocked;
        ::unlink(lockFile.c_str());
    }
    return kSharedLocked;
}

bool CsharedFileMgr::WaitForAccess(int, const std::string& path, int, int ms) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    std::string lock = LockFileOf(path);
    while (HeldByOther(lock)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

CsharedOpenLocker* CsharedFileMgr::CreateOpenLocker(int, const std::string& path, int, int& error)
{
    std::string lock = LockFileOf(path);
    error = TakeLock(lock);
    return error == kSharedOk ? new CsharedOpenLocker(lock) : nullptr;
}

void CsharedFileMgr::BroadcastCloseAllUserTMDB()
{
    if (m_broadcaster)
        m_broadcaster(2);
}

void CsharedFileMgr::BroadcastCloseAllUserDict()
{
    if (m_broadcaster)
        m_broadcaster(0);
}

void CsharedFileMgr::ShowErrorMessageForAnotherClientUsing(int kind, const std::string& name, const std::string& path)
{
    std::string text = GetInfoTitleByType(kind, 0) + "は他のクライアントが使用中のため、処理できません。";
    if (!name.empty())
        text += "\n\n【名称】 " + name;
    if (!path.empty())
        text += "\n【場所】 " + path;
    CmsgApi::Shared().Display(CmsgType::kBox | CmsgType::kError, text);
}

int CsharedFileMgr::GetAdminInfoArray(int kind, const std::string& path, std::vector<std::string>& keys) const
{
    AdminFile admin;
    switch (readAdmin(path + GetIniExtByType(kind), admin)) {
    case AdminRead::Missing:
        return kSharedNoAdminInfo;
    case AdminRead::Bad:
        return kSharedBadAdminInfo;
    case AdminRead::Ok:
        break;
    }
    keys = admin.keys;
    return kSharedOk;
}

int CsharedFileMgr::UpdateAdminInfo(int kind, const std::string& path, const std::vector<std::string>& keys)
{
    AdminFile admin;
    if (readAdmin(path + GetIniExtByType(kind), admin) == AdminRead::Bad)
        return kSharedBadAdminInfo;
    admin.keys.clear();
    for (const std::string& key : keys) {
        if (!CadminInfoParser::IsValidAdminInfo(key))
            return kSharedError;
        admin.keys.push_back(key);
    }
    return writeAdmin(path + GetIniExtByType(kind), admin) ? kSharedOk : kSharedError;
}

std::string CsharedFileMgr::GetErrorMessage(int code, int operation) const
{
    static const char* const kOperations[] = {"コピー", "移動", "削除", "共有", "", "管理者の設定"};
    std::string what;
    switch (code) {
    case kSharedOk:
        return {};
    case kSharedNoAdminInfo:
        what = "管理者情報がありません。";
        break;
    case kSharedNoWriteRightTM:
        what = "この共有翻訳メモリに書き込む権限がありません。";
        break;
    case kSharedNoWriteRightDict:
        what = "この共有辞書に書き込む権限がありません。";
        break;
    case kSharedBadAdminInfo:
        what = "管理者情報を読み込めないため、書き込みは許可されません。";
        break;
    case kSharedNoMoveRightTM:
        what = "この共有翻訳メモリを移動または削除する権限がありません。";
        break;
    case kSharedNoMoveRightDict:
        what = "この共有辞書を移動または削除する権限がありません。";
        break;
    case kSharedNetFileMissing:
        what = "共有ファイルが見つかりません。";
        break;
    case kSharedCopyFailed:
        what = "ファイルをコピーできませんでした。";
        break;
    case kSharedLocked:
        what = "他のクライアントが使用中です。";
        break;
    case kSharedNotRegistered:
        what = "共有情報に登録されていません。";
        break;
    default:
        what = "エラーが発生しました。(" + std::to_string(code) + ")";
        break;
    }
    if (operation >= 0 && operation <= 5 && operation != 4)
        return std::string(kOperations[operation]) + "できません。" + what;
    return what;
}

std::string CsharedFileMgr::GetInfoTitleByType(int kind, int)
{
    switch (kind) {
    case 0:
        return "英日ユーザー辞書";
    case 1:
        return "日英ユーザー辞書";
    case 2:
        return "翻訳メモリ";
    default:
        return {};
    }
}

void CsharedFileMgr::WriteErrorLog(const char* sourceFile, int line, int code, const std::string& path, int value)
{
    CtraceApi::TraceInfo(sourceFile ? sourceFile : "", line, 0);
    CtraceApi::TraceFile("CsharedFileMgr::WriteErrorLog() Code=%d Path=%s Value=%d\n", code, path, value);
}

CsharedFileMgr::DicRenamer::DicRenamer(std::string programFolder, std::string workFolder)
    : m_strProgramFolder(std::move(programFolder)), m_strWorkFolder(std::move(workFolder))
{
}

int CsharedFileMgr::DicRenamer::Rename(int kind, const std::string& path, const std::string& name)
{
    CsharedFileMgr* manager = GetInstance();
    if (!manager)
        return kSharedError;
    if (kind != 0 && kind != 1)
        return kSharedBadKind;
    if (name.empty() || !validField(name))
        return kSharedError;
    DsharedFileInfo* info = manager->find(kind, path, false);
    if (!info)
        info = manager->find(kind, path, true);
    if (!info)
        return kSharedNotRegistered;
    // The shared name lives in the key file beside the shared dictionary; its copy follows.
    std::string ini = GetIniExtByType(kind);
    AdminFile admin;
    if (readAdmin(info->m_strNetPath + ini, admin) == AdminRead::Bad)
        return kSharedBadAdminInfo;
    admin.name = name;
    if (!writeAdmin(info->m_strNetPath + ini, admin))
        return kSharedCopyFailed;
    std::error_code ec;
    if (fs::exists(info->m_strDownloadPath + ini, ec))
        copyAtomically(info->m_strNetPath + ini, info->m_strDownloadPath + ini);
    info->m_strName = name;
    return manager->SaveInfo();
}
