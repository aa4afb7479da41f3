#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modules/assist/AutoAlignLibLoader.h"

class CdataNBase;
class CengineAccessBase;

// The engines the library's lexicon callbacks reach: the main window's connection of a direction.
class IautoAlignEngine {
public:
    virtual ~IautoAlignEngine() = default;
    // Direction 0 English into Japanese, 1 Japanese into English; null when there is none.
    virtual CengineAccessBase* Connect(int direction) = 0;
    virtual void DisConnect() = 0;
};

// The automatic alignment of a pair document: pairs the originals of one text with the translations
// of the other through libpairsync.so and rebuilds the pairs from its answer.
//
// A run has three parts: Prepare copies the document's texts and marks (GUI thread), Align runs the
// library (the dialog's worker thread), ApplyResult rebuilds the document (GUI thread, after the
// worker ended). While Align runs, the GUI thread reads only the status and progress values and
// writes only the cancel flag.
class AutoAlignMgr {
public:
    enum Status : int16_t {
        kIdle = 0, kMorphBegin = 2, kMorphEnd = 3, kDictBegin = 4, kDictEnd = 5, kSucceeded = 6, kFailed = 7
    };
    static constexpr const char* kFillerOrg = "x7jnbs";
    static constexpr const char* kFillerTrn = "dyd@)4xq@gl";

    // Loads the library (an absolute path; by default libpairsync.so in the program's folder) and
    // sets it up. The engine may be null: the lexicon callbacks then answer nothing.
    explicit AutoAlignMgr(std::string libraryPath = DefaultLibraryPath(), IautoAlignEngine* engine = nullptr);
    ~AutoAlignMgr();
    AutoAlignMgr(const AutoAlignMgr&) = delete;
    AutoAlignMgr& operator=(const AutoAlignMgr&) = delete;

    static std::string DefaultLibraryPath();

    // The library is loaded, bound, its aligner made and the callbacks set.
    bool IsReady() const { return m_bReady; }
    // Before a run: no result, status 0, cancel cleared, progress unknown.
    void Reset();
    // Copies the sentences, with fillers for empty texts and an anchor per pair-fixed sentence.
    // False (status 7) when the manager is not ready.
    bool Prepare(CdataNBase& doc);
    // Runs the library over the prepared texts; status 6 on success, 7 with the error text on
    // failure or cancel. Returns false only when not ready.
    bool Align();
    // Prepare, then Align on the calling thread.
    bool Align(CdataNBase& doc);
    // Rebuilds the pairs of doc from the result: one pair per record, record order; a score of
    // 1,000,000 fixes the pair (mark 2); pairs empty on both sides go. Indexes outside the lists
    // count as an empty side; sentences the result does not name are kept as pairs of their own at
    // the end. Returns the pairs made; *badIndexes (when given) the indexes found outside.
    int32_t ApplyResult(CdataNBase& doc, int32_t* badIndexes = nullptr);
    void Cancel() { m_nCancel = 1; }
    // "進行状況(%d％)": current / total x 100, truncated, on unsigned values (0 when total is 0).
    std::string ProgressText() const;

    int16_t GetStatus() const { return m_nStatus; }
    void SetStatus(int16_t status) { m_nStatus = status; }
    int32_t GetProgressCurrent() const { return m_nProgressCurrent; }
    int32_t GetProgressTotal() const { return m_nProgressTotal; }
    const std::string& GetErrorText() const { return m_strError; }
    int32_t GetEquivCount() const { return m_nEquivCount; }
    // What the last Prepare will send: the English and Japanese lists and the anchor pairs.
    const std::vector<std::u16string>& GetEnglish() const { return m_english; }
    const std::vector<std::u16string>& GetJapanese() const { return m_japanese; }
    const std::vector<std::pair<int32_t, int32_t>>& GetAnchors() const { return m_anchors; }
    void SetSourceFileName(std::string name) { m_strSourceFile = std::move(name); }
    void SetTargetFileName(std::string name) { m_strTargetFile = std::move(name); }
    const std::string& GetSourceFileName() const { return m_strSourceFile; }
    const std::string& GetTargetFileName() const { return m_strTargetFile; }

    // The library's callbacks; the context is the manager.
    static int32_t OnProgress(int32_t current, int32_t total, void* context);
    static int32_t OnMorph(const char* language, int32_t unused, const char16_t* text, const char* format,
                           int32_t* size, char16_t* buffer, int32_t param, void* context);
    static int32_t OnDictEntry(const char* language, int32_t unused, const char16_t* word, const char* format,
                               int32_t* size, char16_t* buffer, int32_t param, void* context);
    // Writes a list of NUL-ended Shift-JIS texts (ended by an empty one) into buffer as UTF-16: the
    // buffer is cleared first, only whole texts that fit are written, then one more NUL. *size is
    // set to the bytes written and the number of texts is returned; 0 and size 0 without room.
    static int32_t WriteList(const std::string& list, int32_t* size, char16_t* buffer);

private:
    bool Setup();
    int32_t Lexicon(int request, const char* language, const char16_t* text, const char* format, int32_t* size,
                    char16_t* buffer);

    std::atomic<int16_t> m_nStatus{kIdle};
    std::string m_strSourceFile, m_strTargetFile;
    AutoAlignLibLoader m_loader;
    std::unique_ptr<AutoAligner> m_pAligner;
    bool m_bReady = false;
    const AlEquiv* m_pEquivs = nullptr;
    int32_t m_nEquivCount = 0;
    std::atomic<int32_t> m_nProgressCurrent{-1}, m_nProgressTotal{-1};
    std::string m_strError;
    std::atomic<int32_t> m_nCancel{0};
    IautoAlignEngine* m_pEngine;
    // The prepared run: English and Japanese sentences, the anchors.
    std::vector<std::u16string> m_english, m_japanese;
    std::vector<std::pair<int32_t, int32_t>> m_anchors;
    bool m_bPrepared = false;
};
