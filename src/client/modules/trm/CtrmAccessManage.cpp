/*
 * Loads a translation memory library at run time and forwards calls to it through function
 * pointers looked up by name. LoadTMLibrary opens the library, fills the pointers and passes on
 * names and version; the wrappers then test their pointer, so a call without the export does
 * nothing or returns a fixed value. The destructor takes this down in reverse, waiting for threads
 * that may still be inside the library before it is unloaded. Separately, the object can hold one
 * lock on a shared registration database.
 */
#include "modules/trm/CtrmAccessManage.h"

#include <dlfcn.h>

#include <filesystem>

#include "commonvault/CsharedFileMgr.h"
#include "modules/trm/CtrmCallbacks.h"
#include "notifex/CmsgApi.h"

namespace {

// The title the library gives a document without a file.
constexpr const char* kUntitled = "無題";

}  // namespace

CtrmAccessManage::CtrmAccessManage(CdataAppParam* settings, CmsgApi* messages)
    : m_pSettings(settings), m_pMessages(messages)
{
}

// The order matters: the initial thread and the searches must have ended before the exit call, and
// the exit call must come before dlclose, since the pointers lead into the library's code.
CtrmAccessManage::~CtrmAccessManage()
{
    try {
        WaitThread();
        if (m_nRunningSearches > 0) {
            // A search worker still calls the library: stop it before the library goes.
            TMStop();
            // The wait follows the stop request, because the workers may still be returning from
            // library calls.
            WaitSearches();
        }
        if (m_pTMExit)
            m_pTMExit();
    } catch (...) {
        // Ending the library must not stop the program's exit.
    }
    m_pInitThread.reset();
    if (m_hModule)
        dlclose(m_hModule);
    m_hModule = nullptr;
    CtrmCallbacks::ReleaseLastOperation();
    // Another manager may have been registered since; its registration must stay.
    if (CtrmCallbacks::GetManager() == this)
        CtrmCallbacks::SetManager(nullptr, nullptr);
}

// Returns 0 on success, -1 when the path is refused or the library cannot be opened, and -2 when
// an export it needs is absent.
int CtrmAccessManage::LoadTMLibrary(const std::string& iniFile, const std::string& registryKey,
                                    const std::string& commonFolder, const std::string& userFolder,
                                    const std::string& libraryPath)
{
    if (m_hModule)
        return 0;
    // Only an absolute path: a relative one would be searched for in the current directory and the
    // loader's paths, where any library of that name could be picked up.
    if (libraryPath.empty() || !std::filesystem::path(libraryPath).is_absolute())
        return -1;
    // RTLD_NOW makes unresolved functions fail here instead of at some later call, and RTLD_LOCAL
    // keeps the library's symbols out of the lookup of libraries loaded afterwards.
    m_hModule = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_hModule)
        return -1;
    // Must come first, as the calls below go through the pointers it fills.
    if (BindExports() != 0)
        return -2;
    m_pTMSetNames(iniFile.c_str(), registryKey.c_str(), kUntitled, commonFolder.c_str(), userFolder.c_str());
    // The second form is preferred where it is exported; BindExports has made sure that at least
    // one of the two exists.
    if (m_pTMSetVersion2)
        m_pTMSetVersion2(0, 0, 0, "", 0);
    else if (m_pTMSetVersion)
        m_pTMSetVersion(0, 0, "");
    return 0;
}

// Looks up all listed exports even after one is missing, so the optional ones are filled as well
// and the result covers the whole list.
int CtrmAccessManage::BindExports()
{
    bool complete = true;
// The name serves twice, for the member and for the exported symbol: TMStop fills m_pTMStop from
// "TMStop". The cast takes its type from the member, so the member's declaration must match the
// library's function.
#define TRM_BIND(name, required)                                                   \
    m_p##name = reinterpret_cast<decltype(m_p##name)>(dlsym(m_hModule, #name));    \
    if ((required) && !m_p##name)                                                  \
        complete = false;
    TRM_EXPORTS(TRM_BIND)
#undef TRM_BIND
    if (!m_pTMSetVersion && !m_pTMSetVersion2)
        complete = false;
    m_bBound = complete;
    return complete ? 0 : -1;
}

// Both pointers are just stored, so the context must live as long as the sink may be used.
void CtrmAccessManage::SetNotifySink(void (*post)(void*, unsigned, void*), void* context)
{
    m_sink.post = post;
    m_sink.context = context;
}

// Without a title nothing is sent, and the library keeps the name it has.
void CtrmAccessManage::SetActiveDocName()
{
    if (!m_strActiveDocTitle.empty())
        TMSetDocName(m_strActiveDocTitle.c_str());
}

// Wrappers.

void CtrmAccessManage::TMExit()
{
    if (m_pTMExit)
        m_pTMExit();
}

void CtrmAccessManage::TMShowWindow(int show)
{
    if (m_pTMShowWindow)
        m_pTMShowWindow(show);
}

void CtrmAccessManage::TMResizeWindow(int left, int top, int width, int height)
{
    if (m_pTMResizeWindow)
        m_pTMResizeWindow(left, top, width, height);
}

void CtrmAccessManage::TMSetMessageAPI(void* messageObject)
{
    if (m_pTMSetMessageAPI)
        m_pTMSetMessageAPI(messageObject);
}

// The fallback is 0 here and in TMExecCommand, whereas the other wrappers that return a number use
// -1.
int CtrmAccessManage::TMEnableUpdateCmdUI(int command)
{
    return m_pTMEnableUpdateCmdUI ? m_pTMEnableUpdateCmdUI(command) : 0;
}

int CtrmAccessManage::TMExecCommand(int command)
{
    return m_pTMExecCommand ? m_pTMExecCommand(command) : 0;
}

int CtrmAccessManage::TMGetTranType()
{
    return m_pTMGetTranType ? m_pTMGetTranType() : -1;
}

int CtrmAccessManage::TMSetDocName(const char* title)
{
    return m_pTMSetDocName ? m_pTMSetDocName(title) : -1;
}

void CtrmAccessManage::TMSetTranKind(int kind)
{
    if (m_pTMSetTranKind)
        m_pTMSetTranKind(kind);
}

void CtrmAccessManage::TMSetFont(int index, const RecallLogFont& font)
{
    if (m_pTMSetFont)
        m_pTMSetFont(index, font);
}

void CtrmAccessManage::TMSetResultFont(const char* faceName, int pointSize)
{
    if (m_pTMSetResultFont)
        m_pTMSetResultFont(faceName, pointSize);
}

void CtrmAccessManage::TMRefreshGrid()
{
    if (m_pTMRefreshGrid)
        m_pTMRefreshGrid();
}

int CtrmAccessManage::TMGetSrcText(char* buffer, int size)
{
    // The caller reads the buffer whatever happens, so it never sees an older text.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return m_pTMGetSrcText ? m_pTMGetSrcText(buffer, size) : -1;
}

int CtrmAccessManage::TMGetTrnText(char* buffer, int size)
{
    // Emptied as in TMGetSrcText, so a missing export leaves an empty text beside the -1. A null
    // or zero-sized buffer is not written to here.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return m_pTMGetTrnText ? m_pTMGetTrnText(buffer, size, 1) : -1;
}

void CtrmAccessManage::TMSetSentencePair(const char* source, const char* translation, int untranslated)
{
    if (m_pTMSetSentencePair)
        m_pTMSetSentencePair(source, translation, untranslated);
}

void CtrmAccessManage::TMAddSentencePair()
{
    if (m_pTMAddSentencePair)
        m_pTMAddSentencePair();
}

int CtrmAccessManage::TMAddSentencePairDirect(const char* source, const char* translation, int untranslated)
{
    return m_pTMAddSentencePairDirect ? m_pTMAddSentencePairDirect(source, translation, untranslated) : -1;
}

int CtrmAccessManage::TMDeleteSentencePair()
{
    return m_pTMDeleteSentencePair ? m_pTMDeleteSentencePair() : -1;
}

// The destructor relies on this to end running searches before it waits for them.
void CtrmAccessManage::TMStop()
{
    if (m_pTMStop)
        m_pTMStop();
}

void CtrmAccessManage::TMImportDialog()
{
    // Tested before the document name is sent, so the library's state does not change when no
    // dialog can open.
    if (!m_pTMImportDialog)
        return;
    SetActiveDocName();
    m_pTMImportDialog();
}

void CtrmAccessManage::TMExportDialog()
{
    if (!m_pTMExportDialog)
        return;
    SetActiveDocName();
    m_pTMExportDialog();
}

void CtrmAccessManage::TMPreferenceDialog()
{
    if (!m_pTMPreferenceDialog)
        return;
    SetActiveDocName();
    m_pTMPreferenceDialog();
}

void CtrmAccessManage::TMListTmemDialog()
{
    if (!m_pTMListTmemDialog)
        return;
    // As with the other dialogs, the name goes first so that the library has the current document
    // when the dialog opens.
    SetActiveDocName();
    m_pTMListTmemDialog();
}

void CtrmAccessManage::TMSetNetShareAvailable(int available)
{
    if (m_pTMSetNetShareAvailable)
        m_pTMSetNetShareAvailable(available);
}

int CtrmAccessManage::TMReopenAllDB()
{
    return m_pTMReopenAllDB ? m_pTMReopenAllDB() : -1;
}

int CtrmAccessManage::TMCloseAllDB()
{
    return m_pTMCloseAllDB ? m_pTMCloseAllDB() : -1;
}

int CtrmAccessManage::TMReopenRegDB()
{
    return m_pTMReopenRegDB ? m_pTMReopenRegDB() : -1;
}

int CtrmAccessManage::TMCloseRegDB()
{
    return m_pTMCloseRegDB ? m_pTMCloseRegDB() : -1;
}

int CtrmAccessManage::TMReopenAllUserDB()
{
    return m_pTMReopenAllUserDB ? m_pTMReopenAllUserDB() : -1;
}

int CtrmAccessManage::TMCloseAllUserDB()
{
    return m_pTMCloseAllUserDB ? m_pTMCloseAllUserDB() : -1;
}

int CtrmAccessManage::TMReopenDBAtPath(const char* path)
{
    return m_pTMReopenDBAtPath ? m_pTMReopenDBAtPath(path) : -1;
}

int CtrmAccessManage::TMCloseDBAtPath(const char* path)
{
    return m_pTMCloseDBAtPath ? m_pTMCloseDBAtPath(path) : -1;
}

// Without the export, name is left untouched; the caller must check the result or preset the
// pointer before reading it. TMGetOtherDBNameAtPath behaves the same way.
int CtrmAccessManage::TMReloadDBNameAtPath(const char* path, const char** name)
{
    return m_pTMReloadDBNameAtPath ? m_pTMReloadDBNameAtPath(path, name) : -1;
}

int CtrmAccessManage::TMGetOtherDBNameAtPath(const char* path, const char** name)
{
    return m_pTMGetOtherDBNameAtPath ? m_pTMGetOtherDBNameAtPath(path, name) : -1;
}

int CtrmAccessManage::TMSetDBNameAtPath(const char* path, const char* name, const char* comment)
{
    return m_pTMSetDBNameAtPath ? m_pTMSetDBNameAtPath(path, name, comment) : -1;
}

// The library gets the address of a std::string, so it must be built with the same string layout
// as this program. Without the export the path stays unchanged.
int CtrmAccessManage::TMGetWritableUserDBPath(std::string& path)
{
    return m_pTMGetWritableUserDBPath ? m_pTMGetWritableUserDBPath(&path) : -1;
}

bool CtrmAccessManage::LockRegDB(const std::string& netPath)
{
    // A lock already held is kept and reported as success without a look at netPath; to lock
    // another path, call UnlockRegDB first.
    if (m_pRegLock)
        return true;
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    if (!manager)
        return false;
    int error = kSharedOk;
    // The smart pointer takes over the new locker. Whether it is null decides the result, and the
    // path is recorded just for a lock that was obtained.
    m_pRegLock.reset(manager->CreateOpenLocker(2, netPath, 1, error));
    m_strRegLockPath = m_pRegLock ? netPath : std::string();
    return m_pRegLock != nullptr;
}

// Destroys the locker and forgets its path, after which LockRegDB can take a new one. With no lock
// held it changes nothing.
void CtrmAccessManage::UnlockRegDB()
{
    m_pRegLock.reset();
    m_strRegLockPath.clear();
}
