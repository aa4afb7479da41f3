#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Shared dictionaries and memories in a mounted folder (the "net" file), worked on through a copy in
// the user's download folder. Records of what is shared live in the user's folder; modification times
// are recorded so that either side's change is seen; writes to a shared file are guarded by lock files
// made exclusively beside it; administrators are listed in a key file beside the shared file.
//
// Paths carry no extension: a kind's files add the extensions of GetExtArrayByType, its administrator
// file the extension of GetIniExtByType. Kinds: 0 EJ user dictionaries, 1 JE user dictionaries,
// 2 translation memories.
//
// Results: 0 success, else one of the negative codes below. The manager is used from the GUI thread.

// Result codes.
enum : int {
    kSharedOk = 0,
    kSharedError = -1,
    kSharedNoAdminInfo = -7961,  // the file was never put under administration: counts as permitted
    kSharedNoWriteRightTM = -7962,
    kSharedNoWriteRightDict = -7963,
    kSharedBadAdminInfo = -7964,  // the administrator file cannot be read: denied
    kSharedNoMoveRightTM = -7965,
    kSharedNoMoveRightDict = -7966,
    kSharedNetFileMissing = -7970,
    kSharedCopyFailed = -7971,
    kSharedLocked = -7972,  // another client holds the lock
    kSharedNotRegistered = -7973,
    kSharedBadKind = -7974,
    kSharedUnknown = -7981,  // the starting value of an operation that has not yet succeeded
};

// One record: kind (-1 empty), the shared file, its download copy, its name.
struct DsharedFileInfo {
    int m_nType = -1;
    std::string m_strNetPath;
    std::string m_strDownloadPath;
    std::string m_strName;
    int m_nReserved[6] = {};
    // Recorded modification stamps of the net file and of the download copy (0: none).
    int64_t m_nNetStamp = 0;
    int64_t m_nDownloadStamp = 0;
};

class CsharedFileMgr;

// One shared file's element, made from a record; the caller deletes it. It works on the record it
// was made from and keeps the manager's record in step.
class CsharedFileElement {
public:
    CsharedFileElement(CsharedFileMgr& manager, const DsharedFileInfo& info);

    const std::string& GetNetPath() const { return m_info.m_strNetPath; }
    const std::string& GetDownloadPath() const { return m_info.m_strDownloadPath; }
    const std::string& GetName() const { return m_info.m_strName; }

    bool IsExistNetFile() const;
    // 0 permitted, kSharedNoAdminInfo, or a denial code.
    int CheckWritePermission() const;
    std::string GetWritePermissionErrorMessage(int code) const;
    // The net file changed since its recorded stamp (the copy is out of date).
    bool IsChangedModTimeWithDB() const;
    // The download copy changed since its recorded stamp; error 0, or a code when a file is missing.
    bool IsChangedModTimeForDLFile(int& error) const;
    // Copies the net file over the download copy and records both stamps.
    int DownSync(int flags);
    // Copies the download copy over the net file and records both stamps.
    int UpSync();
    // After a failed up-sync: keeps the download copy aside as "<copy>_rescue<ext>" so nothing is lost.
    int RescueUpSync(int code);
    // on 1: takes the lock of the net file (error kSharedLocked when another client holds it);
    // on 0: releases it. Answers error too.
    int SharedExclusiveForNetFile(int on, int& error);
    int UpdateModTime();
    int RecordModTimeForDLFile(int& error);
    void ClearModTime();
    int RemoveFromDB();

private:
    CsharedFileMgr& m_manager;
    DsharedFileInfo m_info;
    bool m_bLocked = false;
};

// An open lock on a shared file; deleting it unlocks.
class CsharedOpenLocker {
public:
    explicit CsharedOpenLocker(std::string lockFile) : m_strLockFile(std::move(lockFile)) {}
    ~CsharedOpenLocker();
    CsharedOpenLocker(const CsharedOpenLocker&) = delete;
    CsharedOpenLocker& operator=(const CsharedOpenLocker&) = delete;

private:
    std::string m_strLockFile;
};

// The administrator keys: "<account>@<host>".
class CadminInfoParser {
public:
    static std::string GetOwnAdminInfoStr();
    static bool IsValidAdminInfo(const std::string& key);
    static std::string ExtractUserAccount(const std::string& key);
    static std::string ExtractNetBiosName(const std::string& key);
};

// The held administrator file of one share: opened without following a link and carrying the
// commonvault lock of the file, so that another client's change waits or fails while it is held.
// Deleting it closes the file and releases the lock; the file stays.
class CsharedIniFile {
public:
    CsharedIniFile(std::string path, int fd, std::string lockFile);
    ~CsharedIniFile();
    CsharedIniFile(const CsharedIniFile&) = delete;
    CsharedIniFile& operator=(const CsharedIniFile&) = delete;

    const std::string& GetPath() const { return m_strPath; }
    // Closes the file and releases the lock, then removes the file when it is still the one that was
    // opened: a link or another file put in its place is left alone. 0 or kSharedError.
    int CloseAndRemove();

private:
    void close();

    std::string m_strPath;
    int m_fd = -1;
    std::string m_strLockFile;
    bool m_bLocked = true;
};

class CsharedFileMgr {
public:
    // Makes the process-wide manager over the user's folder: records in "<user>/netshare/SharedFiles.txt",
    // download copies under "<user>/netshare/<kind>/", the error log "<user>/netshare/error.log".
    static CsharedFileMgr* Initialize(const std::string& userFolder);
    static CsharedFileMgr* GetInstance();
    static void Terminate();

    explicit CsharedFileMgr(std::string userFolder);

    // Non-zero while sharing is available.
    int m_bSharingAvailable = 1;

    // Records.
    int AddInfo(const DsharedFileInfo& info);
    int AddInfo(int kind, const std::string& netPath, const std::string& downloadPath, const std::string& name);
    int RemoveInfoFromNetPath(int kind, const std::string& netPath);
    int RemoveInfoFromDownloadPath(int kind, const std::string& downloadPath);
    bool GetInfoFromNetPath(int kind, const std::string& path, DsharedFileInfo& info) const;
    bool GetInfoFromDownloadPath(int kind, const std::string& path, DsharedFileInfo& info) const;
    // The manager's own record, or null; valid until the records change.
    DsharedFileInfo* ElementInfoFromNetPath(int kind, const std::string& path);
    DsharedFileInfo* ElementInfoFromDownloadPath(int kind, const std::string& path);
    std::vector<DsharedFileInfo> ExtractInfoByType(int kind) const;
    std::vector<DsharedFileInfo> GetAllInfo() const;
    bool IsRegisteredFromNetPath(int kind, const std::string& path) const;
    bool IsRegisteredFromDownloadPath(int kind, const std::string& path) const;
    // Removes the record of that kind with that net path and download path.
    int RemoveInfo(const DsharedFileInfo& info);
    // Writes the records to their file; 0 or kSharedError.
    int SaveInfo();

    // Files.
    static std::vector<std::string> GetExtArrayByType(int kind);
    static std::string GetIniExtByType(int kind);
    static std::string AppendExtToPath(const std::string& path, const std::string& ext) { return path + ext; }
    static std::string GetLastPathElement(const std::string& path);
    // The path without the extension of its last element ("a.b/c.udc" gives "a.b/c").
    static std::string RemoveExtFromPath(const std::string& path);
    // The path's last element put into folder.
    static std::string SwapDirectory(const std::string& path, const std::string& folder);
    // Makes path free for a new file of the kind: when files of that name (or its administrator or
    // lock file) exist, path takes the first free name "<path>_2", "<path>_3", ... Nothing existing is
    // touched. TRUE when path is free.
    bool RenameFileIfExistSameName(int kind, std::string& path) const;
    // Opens the administrator file of path and holds commonvault's lock on it; null when it is missing,
    // is a link, or another client holds the lock (error says which). The caller deletes it.
    CsharedIniFile* OpenIniFile(int kind, const std::string& path, int mode, int* error = nullptr);
    bool IsExist(int kind, const std::string& path) const;
    bool IsExistIniFile(int kind, const std::string& path) const;
    // mode 17: every file can be opened for writing; 32: for reading. TRUE (1) or FALSE.
    int CanOpen(int kind, const std::string& path, int mode, int flags) const;
    int DeleteFiles(int kind, const std::string& path);
    // Makes an administrator file with the given keys (none: anybody may write).
    int CreateIniFile(int kind, const std::string& path, const std::vector<std::string>& keys,
                      const std::string& name);
    std::string GetDownloadFolderPath(int kind) const;
    bool CreateDownloadDirIfNeed(int kind) const;
    // The canonical absolute form of an existing path; false when there is none.
    bool Local2UNCPath(const std::string& path, std::string& out) const;
    // The local folder that a network-form path leads back to through a link or a bind mount; false
    // when path is not in network form or leads to no local folder.
    bool UNC2LocalPath(const std::string& path, std::string& out) const;
    // The network form: a folder on an nfs, nfs4, cifs, smb3 or fuse.sshfs mount, or under a network root
    // set for tests.
    static bool IsUNCPath(const std::string& path);
    // The network roots: the test roots first, then the network mount points.
    static std::vector<std::string> GetNetworkRoots();
    // Folders treated as network folders (tests); empty: none.
    static void SetTestNetworkRoots(std::vector<std::string> roots);
    // The mount table read (tests); empty: "/proc/self/mountinfo".
    static void SetMountInfoFile(std::string file);

    // Sync.
    // Copies the shared files to a new copy in the download folder, records them and answers the
    // copy's path in out.
    int Download(int kind, const std::string& netPath, std::string& out, int flags);
    int DownSyncWithNetPath(int kind, const std::string& netPath);
    // TRUE when the net file changed since it was recorded.
    int CheckModifiedWithNetPath(int kind, const std::string& netPath);
    int UpdateModTimeWithNetPath(int kind, const std::string& netPath);
    CsharedFileElement* CreateElmObjFromNetPath(int kind, const std::string& path);
    CsharedFileElement* CreateElmObjFromDownloadPath(int kind, const std::string& path);
    // An element for every shared file of the kind, in record order; the caller deletes them.
    void GetAllInfoElements(int kind, std::vector<CsharedFileElement*>& elements);
    // The write permission of a file that is not shared, by the administrator file beside it:
    // 0 permitted, kSharedNoAdminInfo, or a denial code.
    int CheckWritePermission(int kind, const std::string& path);
    std::string GetWritePermissionErrorMessage(int code, int kind, const std::string& name,
                                               const std::string& path) const;

    // Access.
    // TRUE when no other client holds the lock of path, polling until ms have passed.
    bool WaitForAccess(int kind, const std::string& path, int flags, int ms) const;
    // Takes the lock of path; error kSharedLocked when another client holds it. Delete to unlock.
    CsharedOpenLocker* CreateOpenLocker(int kind, const std::string& path, int mode, int& error);
    // Asks the program's other instances to close their memories or dictionaries; the program sets
    // the sender (none: nothing is sent).
    void SetBroadcaster(std::function<void(int kind)> broadcaster) { m_broadcaster = std::move(broadcaster); }
    void BroadcastCloseAllUserTMDB();
    void BroadcastCloseAllUserDict();
    void ShowErrorMessageForAnotherClientUsing(int kind, const std::string& name, const std::string& path);

    // Administrators.
    int GetAdminInfoArray(int kind, const std::string& path, std::vector<std::string>& keys) const;
    // Rewrites the keys under the administrator file's lock: kSharedLocked when another client holds it
    // beyond a short wait.
    int UpdateAdminInfo(int kind, const std::string& path, const std::vector<std::string>& keys);

    std::string GetErrorMessage(int code, int operation) const;
    static std::string GetInfoTitleByType(int kind, int form);
    // Traces the error; with m_bWriteLog on, also appends it to GetErrorLogPath().
    void WriteErrorLog(const char* sourceFile, int line, int code, const std::string& path, int value);
    std::string GetErrorLogPath() const;
    // The program's SHARED_FILES_ENV/WriteLog switch.
    int m_bWriteLog = 1;

    // Renames a user dictionary's shared name.
    class DicRenamer {
    public:
        DicRenamer(std::string programFolder, std::string workFolder);
        int Rename(int kind, const std::string& path, const std::string& name);

    private:
        std::string m_strProgramFolder;
        std::string m_strWorkFolder;
    };

    // Internal, for the elements.
    static int64_t StampOf(int kind, const std::string& path);
    static std::string LockFileOf(const std::string& path) { return path + ".lck"; }
    // Takes the lock file exclusively; a lock whose holder process is gone is broken first.
    static int TakeLock(const std::string& lockFile);
    static bool HeldByOther(const std::string& lockFile);
    static int CopyFiles(int kind, const std::string& from, const std::string& to);
    void UpdateRecord(const DsharedFileInfo& info);

private:
    void loadInfo();
    DsharedFileInfo* find(int kind, const std::string& path, bool byNet);

    std::string m_strUserFolder;
    std::vector<DsharedFileInfo> m_infos;
    std::function<void(int)> m_broadcaster;
};
