#pragma once

#include <string>

class CtrmAccessManage;
class CdataAppParam;

// The result of the last file-operation dialog of a memory, as the library reads it back.
struct DtrmOperationResult {
    int operation = -1;
    int moved = 0;
    std::string source;
    std::string destination;
    std::string downloadPath;
    std::string name;
    std::string comment;
    int done = 0;
};

// The program's callbacks for the memory library: shared memories through the shared-file manager.
// The library calls them on the thread it runs on; the program expects the GUI thread. Each answers
// its failure value when the shared-file manager does not exist.
class CtrmCallbacks {
public:
    // The manager whose library the callbacks serve (null: none), and the settings for the user folder.
    static void SetManager(CtrmAccessManage* manager, CdataAppParam* settings);
    static CtrmAccessManage* GetManager();

    // The process-wide last-operation record: made once, released with the manager.
    static void CreateLastOperation();
    static void ReleaseLastOperation();
    static DtrmOperationResult* GetLastOperation();

    static int GetLastOperationResult(int* operation, int* moved, const char** source, const char** destination,
                                      const char** downloadPath, const char** name, const char** comment, int* done);
    static int GetNetPath(const char* downloadPath, const char** netPath);
    static int GetDownloadPath(const char* netPath, const char** downloadPath);
    static int CanWriteFiles(const char* path);
    static int CanReadFiles(const char* path);
    static int Download(const char* netPath, const char** downloadPath);
    static int RegisterToSharedDB(const char* netPath, const char* downloadPath, const char* name);
    static int UnregisterFromSharedDB(const char* netPath);
    static int SlimSharedDB(int count, const char** netPaths);
    static int IsModifiedNetDB(const char* netPath);
    static int PreRegDB(const char* downloadPath);
    static int PostRegDB();
    static int DownSync(const char* netPath);
    static int UpSync(const char* netPath);
    static int CheckWritePermission(const std::string& path, int fromNet, int showMessage, int* permitted);
    static int CheckExistSharedDB(const std::string& path);
    static int CheckExistIniFile(const std::string& path);
    static int WaitForWritable(const std::string& path);
    static int BeginOpenLock(const std::string& path);
    static void EndOpenLock();
    static int ModifySharedDBName(const std::string& downloadPath, const std::string& name);
    static int Local2UNCPath(const std::string& path, std::string& result);
};
