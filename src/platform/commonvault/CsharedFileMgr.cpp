/*
 * Keeps local copies of user dictionaries (kinds 0 and 1) and translation memories (kind 2) in
 * step with shared files on network folders. The manager holds one table of records, loaded from
 * and saved to a tab-separated file; elements are built from copies of records, do the copying and
 * write new stamps back through UpdateRecord(). A key file beside the shared data names its
 * administrators and decides who may write. Lock files keep clients apart, and the mount table
 * tells network folders from local ones. Initialize() has to run before GetInstance() yields a
 * manager.
 */
#include "commonvault/CsharedFileMgr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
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

// Holds the one manager that Initialize(), GetInstance() and Terminate() share. A second
// Initialize() destroys the former manager, so pointers to it and elements that refer to it must
// be gone by then.
std::unique_ptr<CsharedFileMgr>& instance()
{
    static std::unique_ptr<CsharedFileMgr> manager;
    return manager;
}

// Feeds both the administrator key and the lock file's owner line. Both are compared as text, so
// after a change of host name, earlier keys and locks look like another machine's.
std::string hostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

// Records are lines split at tabs, so a field holding a tab or a line break would shift or split
// the record when it is read back.
bool validField(const std::string& text)
{
    return text.find_first_of("\t\r\n") == std::string::npos;
}

// The administrator file: its name line and its keys. False when it is missing or not ours.
struct AdminFile {
    std::string name;
    std::vector<std::string> keys;
};

// Missing and Bad are kept apart because callers treat them differently: UpdateAdminInfo() and
// Rename() create a missing file but stop at a bad one.
enum class AdminRead { Missing, Bad, Ok };

// Reads strictly: the header has to match, blank lines are skipped, and one unknown line or
// malformed key makes the whole file Bad. "admin=ann@desk" adds the key "ann@desk", while
// "admin=ann" ends the read with Bad; by then admin may already hold what came before that line.
AdminRead readAdmin(const std::string& file, AdminFile& admin)
{
    std::error_code ec;
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found)
        return AdminRead::Missing;
    // Something else under the administrator file's name (a folder, a dangling link) is no
    // permission for anybody.
    if (!fs::is_regular_file(file, ec))
        return AdminRead::Bad;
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

// Writes beside the target and renames over it, so a reader finds either the old text or the new
// one. The inner block closes the stream before the rename, and the flush brings write errors to
// light while the old file is still in place.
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

// The copy arrives as a new file renamed into place, which also gives the target a new inode;
// StampOf() counts on that. A parent folder that cannot be made shows up as a failure of
// copy_file().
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

// The network form.

struct NetworkConfig {
    std::vector<std::string> testRoots;
    std::string mountInfoFile;
};

NetworkConfig& networkConfig()
{
    static NetworkConfig config;
    return config;
}

struct MountEntry {
    std::string device;  // major:minor
    std::string root;  // the folder of the device's file system that is mounted
    std::string mountPoint;
    std::string type;
};

// Mount table fields escape blanks, tabs, newlines and backslashes as three octal digits.
std::string unescapeMountField(const std::string& field)
{
    // Only a backslash followed by three octal digits is decoded: in "a\040b" they give 0 * 64 + 4
    // * 8 + 0 = 32, a blank, so the result is "a b".
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            text.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
            continue;
        }
        text.push_back(field[i]);
    }
    return text;
}

std::vector<MountEntry> readMounts()
{
    const std::string& configured = networkConfig().mountInfoFile;
    std::ifstream in(configured.empty() ? std::string("/proc/self/mountinfo") : configured);
    std::vector<MountEntry> mounts;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (stream >> field)
            fields.push_back(field);
        // The number of optional fields before the lone "-" varies, so the type is found from the
        // dash. In "40 25 0:45 / /net/team rw shared:9 - nfs4 src rw" the device is "0:45", the
        // root "/", the mount point "/net/team" and the type "nfs4". Lines too short for this are
        // skipped.
        auto dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 5 || dash == fields.end() || dash - fields.begin() < 6 || dash + 1 == fields.end())
            continue;
        mounts.push_back({fields[2], unescapeMountField(fields[3]), unescapeMountField(fields[4]), *(dash + 1)});
    }
    return mounts;
}

bool isNetworkType(const std::string& type)
{
    static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; });
}

// Works on the text alone: links are not followed and the path need not exist. "/net/a/../b/"
// becomes "/net/b". An empty result stands for an error.
fs::path normalPath(const std::string& path)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec)
        return {};
    fs::path normal = absolute.lexically_normal();
    // "a/b/" and "a/b" are the same folder.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

// Whether path lies in folder (or is it), element by element.
bool isWithin(const fs::path& path, const fs::path& folder)
{
    // Compares whole elements, so "/net/ab" does not lie in "/net/a" though its text begins the
    // same way.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue;
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

// The mount whose mount point is the longest leading part of path; null when none.
const MountEntry* containingMount(const std::vector<MountEntry>& mounts, const fs::path& path)
{
    // On equal length the later entry wins, since a mount placed over another at the same point
    // comes later in the table. For "/home/u" with mounts at "/" and "/home", the one at "/home"
    // is returned. The pointer refers into mounts and lasts no longer than that vector.
    const MountEntry* best = nullptr;
    for (const MountEntry& mount : mounts) {
        fs::path point = fs::path(mount.mountPoint).lexically_normal();
        if (isWithin(path, point) && (!best || mount.mountPoint.size() >= best->mountPoint.size()))
            best = &mount;
    }
    return best;
}

bool underTestRoot(const fs::path& path)
{
    for (const std::string& root : networkConfig().testRoots) {
        if (!root.empty() && isWithin(path, normalPath(root)))
            return true;
    }
    return false;
}

bool onNetworkMount(const std::vector<MountEntry>& mounts, const fs::path& path)
{
    const MountEntry* mount = containingMount(mounts, path);
    return mount && isNetworkType(mount->type);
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

// Answers from the key file beside the shared data, not from file permissions. A bad file is
// refused at once, a missing one depends on whether administrators were seen before, and an empty
// key list counts as having no administrators. Otherwise this user's own key has to be in the
// list.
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
    // Keys were found, so the record is marked in m_nReserved[0], which the branch for a missing
    // file reads. UpdateRecord() finds its target by download path, hence a copy of the record
    // itself and not m_info, whose download path may differ.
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

// Any difference counts as a change, an older file put back as well as a newer one. A vanished
// shared file gives stamp 0, which also differs from a recorded stamp other than 0.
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

// Overwrites the local copy with the shared files and brings the key file along when there is one.
// The stamps are taken last, because copying gives the local file a new inode and so a new stamp.
// After an early return the record keeps its old stamps, so a pending change is still reported.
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

// The reverse of DownSync(), but the key file stays out of it. It looks at neither permission nor
// lock itself; CheckWritePermission() and SharedExclusiveForNetFile() are separate calls. Both
// stamps are renewed, or this upload would later look like a change made by someone else.
int CsharedFileElement::UpSync()
{
    if (!m_manager.IsExist(m_info.m_nType, m_info.m_strDownloadPath))
        return kSharedCopyFailed;
    int rc = CsharedFileMgr::CopyFiles(m_info.m_nType, m_info.m_strDownloadPath, m_info.m_strNetPath);
    if (rc != kSharedOk)
        return rc;
    return UpdateModTime();
}

// Copies the local files to a second local name ("x.udc" to "x_rescue.udc"); the shared files and
// the record stay untouched.
int CsharedFileElement::RescueUpSync(int)
{
    return CsharedFileMgr::CopyFiles(m_info.m_nType, m_info.m_strDownloadPath, m_info.m_strDownloadPath + "_rescue");
}

// TakeLock() refuses a lock this process already holds, so m_bLocked lets a repeated request
// succeed without asking again. Releasing removes the lock file only when this element took it,
// which leaves another holder's lock alone.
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

// Taking both stamps declares the two sides equal as they are now, so it belongs after a copy: a
// difference not yet copied would no longer show.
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

// StampOf() gives no 0 for files that exist, so both comparisons report a change as long as the
// files are there.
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

// Removes the lock file without looking at its owner, so an instance may only be made after
// TakeLock() has succeeded for that path.
CsharedOpenLocker::~CsharedOpenLocker()
{
    ::unlink(m_strLockFile.c_str());
}

CsharedIniFile::CsharedIniFile(std::string path, int fd, std::string lockFile)
    : m_strPath(std::move(path)), m_fd(fd), m_strLockFile(std::move(lockFile))
{
}

CsharedIniFile::~CsharedIniFile()
{
    close();
}

// Can run twice, from CloseAndRemove() and again from the destructor: the cleared flag and the -1
// turn the second run into nothing. Without them it could remove a lock taken by someone else
// since, or close a descriptor number already reused.
void CsharedIniFile::close()
{
    if (m_bLocked)
        ::unlink(m_strLockFile.c_str());
    m_bLocked = false;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Compares device and inode of the open descriptor with what the path names now, and unlinks on a
// match. The removal comes before close(), which gives up the lock and the descriptor.
int CsharedIniFile::CloseAndRemove()
{
    struct stat opened {};
    bool known = m_fd >= 0 && ::fstat(m_fd, &opened) == 0;
    struct stat now {};
    // Only the very file that was opened goes: a link or another file put in its place stays.
    bool same = known && ::lstat(m_strPath.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == opened.st_dev &&
                now.st_ino == opened.st_ino;
    int rc = same && ::unlink(m_strPath.c_str()) == 0 ? kSharedOk : kSharedError;
    close();
    return rc;
}

// Administrator keys.

std::string CadminInfoParser::GetOwnAdminInfoStr()
{
    // Yields keys such as "ann@desk"; without USER the numeric user id stands in, as in
    // "1000@desk". The key is looked up literally in the key list, so another spelling of the same
    // user does not match.
    const char* user = std::getenv("USER");
    std::string account = user && *user ? user : std::to_string(::getuid());
    return account + "@" + hostName();
}

// Wants exactly one "@" with text on both sides and no tab or line break: "ann@desk" passes, while
// "@desk", "ann@" and "a@b@c" do not.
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
    // Later paths are built by appending to m_strUserFolder, which is why it has to end in a
    // slash.
    if (!m_strUserFolder.empty() && m_strUserFolder.back() != '/')
        m_strUserFolder.push_back('/');
    loadInfo();
}

// A missing file or another header leaves the table empty. A line is dropped by itself unless it
// has seven fields, numbers that parse and a kind from 0 to 2; the next SaveInfo() then writes the
// table without it.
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

// Rewrites the whole table in the field order that loadInfo() expects: kind, shared path, local
// path, name, both stamps, mark. A change of order or count has to be made in both places.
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

// Kind and local path together identify a record: adding the pair again replaces the old record,
// while one shared path may appear in several. A failed save is reported, but the table in memory
// has changed by then.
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

int CsharedFileMgr::RemoveInfo(const DsharedFileInfo& info)
{
    auto removed = std::erase_if(m_infos, [&](const DsharedFileInfo& i) {
        return i.m_nType == info.m_nType && i.m_strNetPath == info.m_strNetPath &&
               i.m_strDownloadPath == info.m_strDownloadPath;
    });
    return removed ? SaveInfo() : kSharedNotRegistered;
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

// Returns the first match as a pointer into m_infos. Adding or removing records can invalidate it,
// so it must not be kept across those calls. Paths are compared as text: "/net/a" and "/net/a/"
// are different.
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

// Replaces an existing record and saves; an unregistered one is ignored, not added. A new pair has
// to go through AddInfo() first.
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

// "/d/x.udc" becomes "/d/x"; "/d.v/x" stays, because its last dot belongs to a folder name.
std::string CsharedFileMgr::RemoveExtFromPath(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A leading dot names a hidden file; it is no extension.
    if (dot == std::string::npos || dot <= start)
        return path;
    return path.substr(0, dot);
}

std::string CsharedFileMgr::SwapDirectory(const std::string& path, const std::string& folder)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base.push_back('/');
    return base + GetLastPathElement(path);
}

// Looks for a free base name: one is taken when a data file, the key file or a lock file for them
// exists. With "/d/x.udc" present, "/d/x" becomes "/d/x_2", then "_3" and so on up to "_999";
// after that it gives up and leaves path unchanged. symlink_status() makes a dangling link count
// as taken. Nothing is reserved by this call.
bool CsharedFileMgr::RenameFileIfExistSameName(int kind, std::string& path) const
{
    std::vector<std::string> exts = GetExtArrayByType(kind);
    if (exts.empty() || path.empty())
        return false;
    exts.push_back(GetIniExtByType(kind));
    auto taken = [&](const std::string& candidate) {
        std::error_code ec;
        for (const std::string& ext : exts) {
            if (fs::exists(fs::symlink_status(candidate + ext, ec)) || fs::exists(fs::symlink_status(LockFileOf(candidate + ext), ec)))
                return true;
        }
        return fs::exists(fs::symlink_status(LockFileOf(candidate), ec));
    };
    if (!taken(path))
        return true;
    for (int n = 2; n < 1000; ++n) {
        std::string candidate = path + "_" + std::to_string(n);
        if (!taken(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

// Takes the lock first and opens the file only then, so clients that use the same lock are kept
// out. On success the returned object owns descriptor and lock, and the caller has to delete it;
// on failure the lock is removed again. A missing key file, a link (O_NOFOLLOW) and a non-regular
// file give kSharedBadAdminInfo. Bit 16 of mode asks for writing, as in CanOpen().
CsharedIniFile* CsharedFileMgr::OpenIniFile(int kind, const std::string& path, int mode, int* error)
{
    auto fail = [&](int code) -> CsharedIniFile* {
        if (error)
            *error = code;
        return nullptr;
    };
    std::string file = path + GetIniExtByType(kind);
    std::string lock = LockFileOf(file);
    int rc = TakeLock(lock);
    if (rc != kSharedOk)
        return fail(rc);
    int flags = ((mode & 16) ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(file.c_str(), flags);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(lock.c_str());
        return fail(kSharedBadAdminInfo);
    }
    if (error)
        *error = kSharedOk;
    return new CsharedIniFile(file, fd, lock);
}

bool CsharedFileMgr::IsExist(int kind, const std::string& path) const
{
    auto exts = GetExtArrayByType(kind);
    std::error_code ec;
    // all_of() is true for an empty list, so the separate test keeps an unknown kind from counting
    // as existing.
    return !exts.empty() && std::all_of(exts.begin(), exts.end(), [&](const std::string& ext) {
        return fs::is_regular_file(path + ext, ec);
    });
}

// A dangling link counts as existing here, in line with readAdmin(), which reports it as Bad
// rather than Missing.
bool CsharedFileMgr::IsExistIniFile(int kind, const std::string& path) const
{
    std::error_code ec;
    return fs::symlink_status(path + GetIniExtByType(kind), ec).type() != fs::file_type::not_found;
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

// "-wal" and "-shm" are the endings SQLite gives a database's side files, and they go with it.
// fs::remove() does not report an absent file as an error, so only real failures change rc, and
// the loop carries on after one.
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

// The keys are checked before the file is written, so one malformed key leaves an existing file as
// it was. Otherwise that file is replaced whole, name included.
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
    // create_directories() returns false for a folder that already exists, so is_directory()
    // decides in that case.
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

// Finds a local path in two ways: a link that resolves to a local place gives that place, and
// otherwise the mount table is searched for the same device mounted elsewhere. A path on a network
// mount has no local side and gives false. out is written only on success.
bool CsharedFileMgr::UNC2LocalPath(const std::string& path, std::string& out) const
{
    if (!IsUNCPath(path))
        return false;
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    if (ec)
        return false;
    // A link that leads out of the network folders.
    if (!IsUNCPath(canonical.string())) {
        out = canonical.string();
        return true;
    }
    // A bind mount: another mount of the same device shows the folder at its local place.
    std::vector<MountEntry> mounts = readMounts();
    const MountEntry* mount = containingMount(mounts, canonical);
    if (!mount || isNetworkType(mount->type))
        return false;
    // Say the device's folder "/srv/team" is mounted at "/net/team" and the path is "/net/team/a":
    // root is "/srv/team" and inside is "a". Another mount of that device with root "/" at "/"
    // then gives "/srv/team/a". The other root has to contain this one, or the folder is not
    // visible there.
    fs::path root = fs::path(mount->root).lexically_normal();
    fs::path inside = canonical.lexically_relative(fs::path(mount->mountPoint).lexically_normal());
    for (const MountEntry& other : mounts) {
        if (&other == mount || other.device != mount->device)
            continue;
        fs::path otherRoot = fs::path(other.root).lexically_normal();
        if (!isWithin(root, otherRoot))
            continue;
        fs::path candidate = (fs::path(other.mountPoint) / root.lexically_relative(otherRoot) / inside).lexically_normal();
        // For the mount point itself inside is ".", which normalises to a trailing slash; that is
        // cut off here.
        if (!candidate.has_filename() && candidate.has_parent_path())
            candidate = candidate.parent_path();
        if (!IsUNCPath(candidate.string()) && fs::is_directory(candidate, ec)) {
            out = candidate.string();
            return true;
        }
    }
    return false;
}

// Tries the configured roots first, then the mount holding the path as written. Only then are
// links resolved, which finds a local name that leads into a network mount. weakly_canonical()
// allows missing trailing parts, so a file yet to be created can be asked about. The mount table
// is not cached, so mounts that come and go are noticed.
bool CsharedFileMgr::IsUNCPath(const std::string& path)
{
    if (path.empty())
        return false;
    fs::path normal = normalPath(path);
    if (normal.empty())
        return false;
    if (underTestRoot(normal))
        return true;
    std::vector<MountEntry> mounts = readMounts();
    if (onNetworkMount(mounts, normal))
        return true;
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(normal, ec);
    return !ec && onNetworkMount(mounts, resolved);
}

std::vector<std::string> CsharedFileMgr::GetNetworkRoots()
{
    std::vector<std::string> roots;
    for (const std::string& root : networkConfig().testRoots) {
        if (!root.empty())
            roots.push_back(normalPath(root).string());
    }
    for (const MountEntry& mount : readMounts()) {
        if (isNetworkType(mount.type) && std::find(roots.begin(), roots.end(), mount.mountPoint) == roots.end())
            roots.push_back(mount.mountPoint);
    }
    return roots;
}

void CsharedFileMgr::SetTestNetworkRoots(std::vector<std::string> roots)
{
    networkConfig().testRoots = std::move(roots);
}

void CsharedFileMgr::SetMountInfoFile(std::string file)
{
    networkConfig().mountInfoFile = std::move(file);
}

// Condenses time, size and inode of the kind's files into one number, meant for comparing only.
// One file with modification time 5 s, size 100 and inode 2 gives 5000000000 + 100 + 2 * 7919 =
// 5000015938. A missing file makes the whole stamp 0.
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

// Fetches a shared file and gives the local path in out. A shared path already on record reuses
// its local path, whose files are overwritten; otherwise a free name is chosen and registered.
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
        // Both tests are needed: a name can be on record without its file, or the other way round.
        // If "x" and "x_2" are used, the copy becomes "x_3".
        for (int n = 2; IsExist(kind, candidate) || IsRegisteredFromDownloadPath(kind, candidate); ++n)
            candidate = base + "_" + std::to_string(n);
        info.m_nType = kind;
        info.m_strNetPath = netPath;
        info.m_strDownloadPath = candidate;
        AdminFile admin;
        readAdmin(netPath + GetIniExtByType(kind), admin);
        info.m_strName = admin.name.empty() ? GetLastPathElement(netPath) : admin.name;
        info.m_nReserved[0] = admin.keys.empty() ? 0 : 1;
        // The record has to exist before DownSync(), because UpdateRecord() changes only records
        // already there.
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

// An unregistered path also gives 0, the same answer as an unchanged one.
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

// The caller owns the new element. It works on a copy of the record, so later changes to the table
// do not reach it.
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

// A temporary element lets unregistered paths be checked too; if there is a record for the shared
// path, its mark is still used.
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

namespace {

// A lock file as read through one descriptor: who holds it, and which file it was, so that a lock
// judged stale is removed only while its path still names that very file.
struct LockFileState
{
    // present with both other flags false means stale: the lock names a process of this machine
    // that is gone, or it lacks an owner line and is old enough.
    bool present = false;
    bool ours = false;
    bool heldByOther = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// Reads content and identity through one descriptor, so both belong to the same file even if the
// path is replaced meanwhile. The expected text is the process id and the host name, as TakeLock()
// writes them. A file that cannot be opened counts as not present.
LockFileState readLockFile(const std::string& lockFile)
{
    LockFileState state;
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return state;
    struct stat status {};
    std::string text;
    bool readable = ::fstat(fd, &status) == 0;
    char buffer[512];
    while (readable) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0)
            readable = errno == EINTR;
        else
            text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    state.present = true;
    state.device = status.st_dev;
    state.inode = status.st_ino;
    std::istringstream in(text);
    long pid = 0;
    std::string host;
    if (!readable) {
        // A lock that cannot be read is not broken on a guess.
        state.heldByOther = true;
    } else if (!(in >> pid >> host)) {
        // Not written yet, or its maker died before writing: only an old one was left behind.
        const auto made = std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
        state.heldByOther = std::chrono::system_clock::now().time_since_epoch() - made < kEmptyLockAge;
    } else if (host != hostName()) {
        state.heldByOther = true;
    } else if (pid == ::getpid()) {
        state.ours = true;
    } else {
        // A holder on this machine that is gone left its lock behind.
        state.heldByOther = !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    }
    return state;
}

}  // namespace

// A lock held by this very process gives false, so WaitForAccess() does not wait for it.
bool CsharedFileMgr::HeldByOther(const std::string& lockFile)
{
    return readLockFile(lockFile).heldByOther;
}

// O_EXCL makes creating the file the act of locking: of several clients only one succeeds. The
// second attempt is for locks that have gone or were stale: attempt 0 is refused and clears the
// old file, attempt 1 creates the new one. A lock this process already holds gives kSharedLocked
// as well, so nested calls for one path fail.
int CsharedFileMgr::TakeLock(const std::string& lockFile)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(lockFile.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            std::string owner = std::to_string(::getpid()) + " " + hostName() + "\n";
            // Without a full owner line other clients could not tell who holds the lock, so it is
            // taken back.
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
        const LockFileState state = readLockFile(lockFile);
        // Gone since the refusal: its holder let go, and another attempt may take it. Removing it by
        // name now could remove a lock its holder has taken again in the meantime.
        if (!state.present)
            continue;
        if (state.ours || state.heldByOther)
            return kSharedLocked;
        // Stale. Another client may have broken it already and taken a lock of its own since it
        // was read: that one stays.
        struct stat now {};
        if (::stat(lockFile.c_str(), &now) == 0 && now.st_dev == state.device && now.st_ino == state.inode)
            ::unlink(lockFile.c_str());
    }
    return kSharedLocked;
}

// Looks every 20 ms and only waits; it takes no lock, so another client may come in after the
// return. With ms 0 or negative the lock is looked at once.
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

// The lock lasts as long as the returned object, which the caller owns; on refusal the result is
// null and error holds the reason.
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

// keys is replaced only on success; otherwise the caller's list stays as it was.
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

// Replaces the key list but keeps the name line, which is why the file is read first. A missing
// file is created; a bad one is left alone. The lock is tried for about 1.5 s, and a result other
// than kSharedLocked ends the waiting at once.
int CsharedFileMgr::UpdateAdminInfo(int kind, const std::string& path, const std::vector<std::string>& keys)
{
    // The lock of the administrator file: a dialog of another client that holds it open keeps this
    // change out instead of being overwritten behind its back.
    std::string lock = LockFileOf(path + GetIniExtByType(kind));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int locked = TakeLock(lock);
    while (locked == kSharedLocked && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        locked = TakeLock(lock);
    }
    if (locked != kSharedOk)
        return locked;
    // Made only now that the lock is ours: its destructor removes the lock file on each return
    // below.
    CsharedOpenLocker release(lock);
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

// Joins an operation prefix and a reason: kSharedLocked with operation 0 gives
// "コピーできません。他のクライアントが使用中です。". Operation 4 has an empty entry and, like numbers outside 0 to 5,
// gives the reason alone. kSharedOk gives an empty text whatever the operation.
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
    // Codes of the file-operation dialogs.
    case -7957:
        what = "他のクライアントが使用中のため、処理できません。";
        break;
    case -7958:
        what = "管理者情報を更新できません。";
        break;
    case -7967:
        what = "自分の管理者キーを取得できません。";
        break;
    case -7975:
        what = "名称を設定できません。";
        break;
    case -8000:
        what = "翻訳メモリが利用できません。";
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

// Goes to the trace in all cases, but to the log file only when m_bWriteLog is set and there is a
// user folder.
void CsharedFileMgr::WriteErrorLog(const char* sourceFile, int line, int code, const std::string& path, int value)
{
    CtraceApi::TraceInfo(sourceFile ? sourceFile : "", line, 0);
    CtraceApi::TraceFile("CsharedFileMgr::WriteErrorLog() Code=%d Path=%s Value=%d\n", code, path, value);
    if (!m_bWriteLog || m_strUserFolder.empty())
        return;
    std::error_code ec;
    fs::create_directories(m_strUserFolder + "netshare", ec);
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::ofstream out(GetErrorLogPath(), std::ios::app);
    // One line per entry: a path's own line breaks would split it.
    std::string flat = path;
    std::replace_if(flat.begin(), flat.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    out << stamp << "\t" << (sourceFile ? sourceFile : "") << "(" << line << ")\tCode=" << code << "\tPath=" << flat
        << "\tValue=" << value << "\n";
}

std::string CsharedFileMgr::GetErrorLogPath() const
{
    return m_strUserFolder + "netshare/error.log";
}

CsharedFileMgr::DicRenamer::DicRenamer(std::string programFolder, std::string workFolder)
    : m_strProgramFolder(std::move(programFolder)), m_strWorkFolder(std::move(workFolder))
{
}

// Changes the name in three places, in this order: the key file beside the shared dictionary, its
// local copy if there is one, and the record. A failure at the first leaves the other two with the
// old name. path may be the local or the shared one; the local is tried first. The new name must
// hold no tab or line break, as it goes into line-based files.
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
