#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CmsgApi;
class CtrmCollectEntryModel;

// The pair document as the memory commands read and write it: whole sentence sides, status words
// and bookmark masks, addressed by sentence number (1 upward).
class CcmdTrmDoc {
public:
    virtual ~CcmdTrmDoc() = default;
    virtual int32_t GetCaretSent() = 0;
    // The selected sentences and the selection flags (0x10: a block of whole sentences).
    virtual void GetSelection(int32_t& first, int32_t& last, uint32_t& flags) = 0;
    virtual int32_t GetSentCount() = 0;
    // The whole side (0 original, 1 translation), Shift-JIS.
    virtual std::string GetSide(int32_t sentence, int side) = 0;
    virtual uint16_t GetStatus(int32_t sentence) = 0;
    virtual uint64_t GetBookmarkMask(int32_t sentence) = 0;
    // The names of the bookmark categories, category n owning bit n.
    virtual std::vector<std::string> GetCategoryNames() = 0;
    // Each an undo step of its own.
    virtual void SetSide(int32_t sentence, int side, const std::string& text) = 0;
    virtual void SetStatus(int32_t sentence, uint16_t status) = 0;
    // Commits the sentence, clears the marks, gives it the temporary mark, puts the caret at the end
    // of its translation and repaints.
    virtual void FinishConfirm(int32_t sentence) = 0;
};

// The translation memory as the memory commands use it: the application's access object.
class CcmdTrmMemory {
public:
    virtual ~CcmdTrmMemory() = default;
    virtual void TMSetSentencePair(const std::string& source, const std::string& translation, int untranslated) = 0;
    // The pane's pair, whole; false when it cannot be read.
    virtual bool TMGetPanePair(std::string& source, std::string& translation) = 0;
    virtual void TMAddSentencePair() = 0;
    // 0 registered, positive already there, negative failed.
    virtual int TMAddSentencePairDirect(const std::string& source, const std::string& translation,
                                        int untranslated) = 0;
    // The local path of the memory that receives registrations; empty when there is none.
    virtual std::string TMGetWritableUserDBPath() = 0;
    virtual int TMCloseRegDB() = 0;
    // 0 (or positive) reopened, negative failed.
    virtual int TMReopenRegDB() = 0;
    virtual void TMSetDocName(const std::string& path) = 0;
    // The write lock of a shared memory's network copy: true taken.
    virtual bool LockRegDB(const std::string& netPath) = 0;
    virtual void UnlockRegDB() = 0;
};

// The main window as the memory commands need it. The program installs one; without one the
// commands that need the memory pane do nothing.
class CcmdTrmHost {
public:
    virtual ~CcmdTrmHost() = default;
    static CcmdTrmHost* Get();
    static void Install(CcmdTrmHost* host);

    // The memory access after the main frame started or completed its initialisation; null when
    // there is none.
    virtual CcmdTrmMemory* GetTrmAccess() = 0;
    virtual CmsgApi* GetMsgApi() = 0;
    // The active document's path name (UTF-8), empty for an unsaved one.
    virtual std::string GetActiveDocPath() = 0;
    virtual bool IsPaneVisible() = 0;
    // Shows the memory pane without activating it.
    virtual void ShowPane() = 0;
    // The batch dialog over its model; true on OK.
    virtual bool RunCollectDialog(CtrmCollectEntryModel& model) = 0;
    // The main frame's modal state around a batch registration.
    virtual void BeginModal() = 0;
    virtual void EndModal() = 0;
    // The progress dialog of a batch registration: made, updated, asked for cancel, destroyed.
    virtual void CreateProgress(const std::string& caption) = 0;
    virtual void SetProgressRange(int32_t low, int32_t high) = 0;
    virtual void SetProgressPos(int32_t position) = 0;
    virtual void SetProgressText(const std::string& text) = 0;
    virtual bool IsProgressCancelled() = 0;
    virtual void DestroyProgress() = 0;
};
