#pragma once

// The exported interface of the translation-memory library librecallbase.so, which the program loads
// at run time and binds by name. Texts are NUL-terminated Shift-JIS. Results are int: 0 or a count for
// success, negative for failure, unless an export says otherwise.
//
// Every export may be called from any thread; the library serialises its own work, except TMStop, which
// only raises the stop request of a running search.

#include <string>

// The exports keep default visibility; everything else in the module is hidden.
#define RECALL_API __attribute__((visibility("default")))

extern "C" {

// The notification sink that the program hands to TMCreate in place of its owner window. The library
// calls post(context, wParam, lParam) from the thread that does the work: the low byte of wParam is the
// code (1 a search started, 2 it ended; lParam is the pane handle given to TMCreate), the next byte a
// kind. The sink lives as long as the library may search.
struct RecallNotifySink {
    void (*post)(void* context, unsigned wParam, void* lParam);
    void* context;
};

// A font as the editor describes it; the library only records it.
struct RecallLogFont {
    int height;
    int weight;
    int italic;
    int charSet;
    char faceName[32];
};

// The result block of TMSrch2: filled when the caller passes one, untouched otherwise.
struct RecallMatchBlock {
    int type;        // the match type bit (0x1 exact, 0x2 similar, 0x4 or 0x1000 pattern), 0 for none
    int similarity;  // percent, 100 for an exact match
    long long unit;  // the unit's number in its memory
};

// Search-mode and match-type bits.
enum : int {
    kRecallExact = 0x0001,
    kRecallSimilar = 0x0002,
    kRecallPattern = 0x0004,
    kRecallPartialExact = 0x0200,
    kRecallPartialPattern = 0x0400,
    kRecallAutoPattern = 0x1000,
};

// Callbacks into the program (see TMSetCallBackFor...).
typedef int (*TMOperationDlgProc)(const char* path, const char* name, const char* comment, int* closed);
typedef int (*TMGetLastOperationResultProc)(int* operation, int* moved, const char** source, const char** destination,
                                            const char** downloadPath, const char** name, const char** comment, int* done);
typedef int (*TMPathToPathProc)(const char* path, const char** result);
typedef int (*TMPathProc)(const char* path);
typedef int (*TMRegisterProc)(const char* netPath, const char* downloadPath, const char* name);
typedef int (*TMSlimProc)(int count, const char** netPaths);
typedef int (*TMVoidProc)();
typedef int (*TMCheckWritePermissionProc)(const std::string& path, int fromNet, int showMessage, int* permitted);
typedef int (*TMStringProc)(const std::string& path);
typedef void (*TMEndProc)();
typedef int (*TMModifyNameProc)(const std::string& downloadPath, const std::string& name);
typedef int (*TMLocal2UNCProc)(const std::string& path, std::string& result);

RECALL_API int TransMemInit();
RECALL_API int TMInitOK();
RECALL_API int TMCreate(void* pane, void* owner);
RECALL_API void TMExit();
RECALL_API void TMShowWindow(int show);
RECALL_API void TMResizeWindow(int left, int top, int width, int height);
RECALL_API void TMProcessDllIdle();
RECALL_API void TMSetMessageAPI(void* messageObject);
RECALL_API int TMEnableUpdateCmdUI(int command);
RECALL_API int TMExecCommand(int command);
RECALL_API int TMSrch(void* engine, const char* source, char* translation, int size);
RECALL_API int TMSrch2(void* engine, const char* source, char* translation, int size, int options, void* block1, void* block2);
RECALL_API int TMSearchExact();
RECALL_API int TMSearchKeyword();
RECALL_API int TMSearchFuzzy();
RECALL_API int TMGetSrcText(char* buffer, int size);
RECALL_API int TMGetTrnText(char* buffer, int size, int which);
RECALL_API int TMGetSentencePair(char* source, int sourceSize, char* translation, int translationSize);
RECALL_API void TMSetSentencePair(const char* source, const char* translation, int untranslated);
RECALL_API void TMSetNames(const char* iniFile, const char* registryKey, const char* untitled, const char* commonFolder,
                const char* userFolder);
RECALL_API int TMSetDocName(const char* title);
RECALL_API void TMSetTranKind(int kind);
RECALL_API void TMSetFont(int index, RecallLogFont font);
RECALL_API void TMSetResultFont(const char* faceName, int pointSize);
RECALL_API void TMRefreshGrid();
RECALL_API int TMGetTranType();
RECALL_API const char* TMGetBuildDate();
RECALL_API void TMSetVersion(int major, int minor, const char* text);
RECALL_API void TMSetVersion2(int major, int minor, int build, const char* text, int flags);
RECALL_API int TMCmdSetDBs();
RECALL_API void TMStop();
RECALL_API int TMPatternTag(const char* text, char* buffer, int size);
RECALL_API int TMPatternNumberTag(const char* text, char* buffer, int size);
RECALL_API int TMPatternDetag(const char* text, char* buffer, int size);
RECALL_API void TMAddSentencePair();
RECALL_API int TMAddSentencePairDirect(const char* source, const char* translation, int untranslated);
RECALL_API int TMDeleteSentencePair();
RECALL_API void TMImportDialog();
RECALL_API int TMImportPairFile(const char* path);
RECALL_API void TMExportDialog();
RECALL_API void TMPreferenceDialog();
RECALL_API void TMListTmemDialog();
RECALL_API void TMSetNetShareAvailable(int available);
RECALL_API int TMReopenAllDB();
RECALL_API int TMCloseAllDB();
RECALL_API int TMReopenRegDB();
RECALL_API int TMCloseRegDB();
RECALL_API int TMReopenAllUserDB();
RECALL_API int TMCloseAllUserDB();
RECALL_API int TMReopenDBAtPath(const char* path);
RECALL_API int TMCloseDBAtPath(const char* path);
RECALL_API int TMReloadDBNameAtPath(const char* path, const char** name);
RECALL_API int TMGetOtherDBNameAtPath(const char* path, const char** name);
RECALL_API int TMSetDBNameAtPath(const char* path, const char* name, const char* comment);
RECALL_API int TMGetWritableUserDBPath(std::string* path);
RECALL_API void TMSetCallBackForOperationDlg(TMOperationDlgProc proc);
RECALL_API void TMSetCallBackForGetLastOperationResult(TMGetLastOperationResultProc proc);
RECALL_API void TMSetCallBackForGetNetPath(TMPathToPathProc proc);
RECALL_API void TMSetCallBackForGetDownloadPath(TMPathToPathProc proc);
RECALL_API void TMSetCallBackForCanWriteFiles(TMPathProc proc);
RECALL_API void TMSetCallBackForCanReadFiles(TMPathProc proc);
RECALL_API void TMSetCallBackForDownload(TMPathToPathProc proc);
RECALL_API void TMSetCallBackForRegisterToSharedDB(TMRegisterProc proc);
RECALL_API void TMSetCallBackForUnregisterFromSharedDB(TMPathProc proc);
RECALL_API void TMSetCallBackForSlimSharedDB(TMSlimProc proc);
RECALL_API void TMSetCallBackForIsModifiedNetDB(TMPathProc proc);
RECALL_API void TMSetCallBackForPreRegDB(TMPathProc proc);
RECALL_API void TMSetCallBackForPostRegDB(TMVoidProc proc);
RECALL_API void TMSetCallBackForDownSync(TMPathProc proc);
RECALL_API void TMSetCallBackForUpSync(TMPathProc proc);
RECALL_API void TMSetCallBackForCheckWritePermission(TMCheckWritePermissionProc proc);
RECALL_API void TMSetCallBackForCheckExistSharedDB(TMStringProc proc);
RECALL_API void TMSetCallBackForCheckExistIniFile(TMStringProc proc);
RECALL_API void TMSetCallBackForWaitForWritable(TMStringProc proc);
RECALL_API void TMSetCallBackForBeginOpenLock(TMStringProc proc);
RECALL_API void TMSetCallBackForEndOpenLock(TMEndProc proc);
RECALL_API void TMSetCallBackForModifySharedDBName(TMModifyNameProc proc);
RECALL_API void TMSetCallBackForLocal2UNCPath(TMLocal2UNCProc proc);

// Beyond the program's list: the results of the last pane search, best first, for the pane and tests.
RECALL_API int RecallGetResultCount();
// Copies result i; 0, or -1 when there is no such result. Texts are cut at a character boundary.
RECALL_API int RecallGetResult(int index, char* source, int sourceSize, char* translation, int translationSize, int* similarity);
}

// The extension of a memory file; memory paths in the settings carry none.
inline constexpr const char* kRecallFileExt = ".rcb";
