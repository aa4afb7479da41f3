#pragma once

#include "dict/JDFile.h"
#include "dictsrc/JDCCallback.h"
#include "dictsvc/EGDic.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The dictionary objects behind the exported handles: IEGDic, the operations every user dictionary
// offers, and EGDicJe, a compiled dictionary over one JDFile. The operations answer codes of their
// own (small negative numbers); the exports translate them.

// headwords, translations, progress count, total entries, errors, warnings.
struct EGDicStats {
    int headwords = 0;
    int translations = 0;
    int progress = 0;
    int total = 0;
    int errors = 0;
    int warnings = 0;
};
// Told the statistics after every entry; a nonzero answer stops the run.
using EGDicProgress = std::function<int(const EGDicStats&)>;

class IEGDic {
public:
    virtual ~IEGDic() = default;
    // readerMode: 0 source, 1 word list with tabs, 2 with commas.
    virtual int CompileFrom(const std::string& sourcePath, const EGDicProgress& progress, EGDicStats* stats,
                            int readerMode) = 0;
    // format: 1 tab-separated pairs, 2 comma-separated pairs, any other the source form.
    virtual int DecompileTo(const std::string& outputPath, const EGDicProgress& progress, EGDicStats* stats,
                            int format) = 0;
    virtual int SetLogStream(std::FILE* stream) = 0;
    virtual int OpenLogFile(const std::string& path) = 0;
    virtual int MergeFrom(IEGDic* source, const EGDicProgress& progress, EGDicStats* stats) = 0;
    virtual int MergeFromFile(const std::string& sourcePath, const EGDicProgress& progress, EGDicStats* stats) = 0;
    virtual int DeleteAll() = 0;
    virtual int CountEntries() = 0;
    virtual int GetHeadwordCount() = 0;
    virtual int GetTranslationCount() = 0;
    virtual int SetDescription(const char* title) = 0;
    virtual int GetDescription(char* buffer, int size) = 0;
    virtual int GetPath(char* buffer, int size) = 0;
    virtual int GetMode() = 0;
    virtual int GetOpenKind() = 0;
    // step 0 first line, -1 next, -2 first line of the headword in buffer; form 0 tab pairs with
    // the class and the key, 1 comma pairs, 2 source.
    virtual int NextEntryLine(int step, int form, char* buffer, int size) = 0;
    // action 0: texts are form-0 lines; action 2: texts are entry source texts.
    virtual int DeleteEntryLines(int action, const char* const* texts, int count) = 0;
    virtual int GetOpenError() = 0;
};

class EGDicJe : public IEGDic {
public:
    // Modes 0/8/16 create, 1/9/17 update, 2/10/18 read-only (sharing deny none, write, all).
    EGDicJe(const std::string& path, int mode);
    ~EGDicJe() override;
    EGDicJe(const EGDicJe&) = delete;
    EGDicJe& operator=(const EGDicJe&) = delete;

    int CompileFrom(const std::string& sourcePath, const EGDicProgress& progress, EGDicStats* stats,
                    int readerMode) override;
    int DecompileTo(const std::string& outputPath, const EGDicProgress& progress, EGDicStats* stats,
                    int format) override;
    int SetLogStream(std::FILE* stream) override;
    int OpenLogFile(const std::string& path) override;
    int MergeFrom(IEGDic* source, const EGDicProgress& progress, EGDicStats* stats) override;
    int MergeFromFile(const std::string& sourcePath, const EGDicProgress& progress, EGDicStats* stats) override;
    int DeleteAll() override;
    int CountEntries() override;
    int GetHeadwordCount() override { return m_headwords; }
    int GetTranslationCount() override { return m_translations; }
    int SetDescription(const char* title) override;
    int GetDescription(char* buffer, int size) override;
    int GetPath(char* buffer, int size) override;
    int GetMode() override { return m_mode; }
    int GetOpenKind() override;
    int NextEntryLine(int step, int form, char* buffer, int size) override;
    int DeleteEntryLines(int action, const char* const* texts, int count) override;
    int GetOpenError() override { return m_openError; }

    // Compiles text as one entry and merges it into the dictionary (after the stored patterns with
    // after set); *key the key of the entry's first source line. -16 bad argument, -10 not open,
    // -8 kind not 1, -4 read-only, -14 the text does not compile or holds too many patterns, -3
    // the store failed, 0.
    int AddSourceText(const char* text, int lexerOptions, bool after, EGDicReport* report, uint32_t* key);
    // Deletes every entry of the headword: 0, -16, -10, -4, -8, -13 nothing deleted, -3.
    int DeleteHeadwordEntries(const char* headword);

    JDFile& File() { return m_file; }
    const std::string& Path() const { return m_path; }
    bool IsOpen() const { return m_file.IsOpen(); }

    // The report of CallbackForAdd and the texts it points at.
    std::string lastMessage;
    std::string lastEntryText;

private:
    void PrintStats(const EGDicStats& stats);
    void CloseLog();

    JDFile m_file;
    std::string m_path;
    int m_mode = 0;
    int m_openError = 0;
    int m_headwords = 0;
    int m_translations = 0;
    std::FILE* m_log = nullptr;
    bool m_ownsLog = false;
};

// 0 or more 0; -2000 and -2017 -10; -2002 -2; -3001 -11; other negative -16.
int EGDicMapReaderResult(int result);

// The text form flags of the source form: 2 with the Thai-table data, else 3.
unsigned EGDicSourceFlags();

// The FNV-1 key of a source line (0 becomes 1; the empty line keeps the offset basis).
uint32_t EntryLineKey(std::string_view line);
// The pieces of text that end with a line feed, without it.
std::vector<std::string> SplitLines(const std::string& text);
// Copies text into buffer of size bytes, cut on a character boundary so that it is terminated.
void EGDicCopyCut(const std::string& text, char* buffer, int size);

// Retrieval shared by all handles (one at a time per process). owner names the handle that
// started it. step 0 whole dictionary, -2 headword in text, -1 next. 0 with text and key; -1001
// bad step, -1004 not open, -4014 kind not 1, -4016 no further line.
int RetrieveStep(int step, JDFile& file, unsigned flags, std::string& text, uint32_t& key, bool withoutText,
                 const void* owner);
// The handle whose retrieval is the running one (null when none).
const void* RetrieveOwner();

// Whether the value file of the dictionary at path exists and may not be written by this user.
bool EGDicIsProtected(const std::string& path);
// Whether something lies at the dictionary path that is not a dictionary.
bool EGDicIsForeignFile(const std::string& path);

// The compile callback of egdic_compile: reports go to the caller's function as EGDicReport;
// records are merged into the dictionary after the stored patterns.
class CallbackForCompile : public JDCCallback {
public:
    CallbackForCompile(EGDicCallback callback, void* user) : m_callback(callback), m_user(user) {}
    int Report(int kind, int code, const std::string& text) override;
    int Add(JDFile& dictionary, JDRecord& record) override;
    int StopValue() const { return m_stop; }

private:
    EGDicCallback m_callback;
    void* m_user;
    int m_stop = 0;
};

// The callback of egdic_add: keeps the last error (or the first warning) in the caller's report.
class CallbackForAdd : public JDCCallback {
public:
    CallbackForAdd(EGDicJe& dictionary, EGDicReport* report);
    int Report(int kind, int code, const std::string& text) override;

private:
    EGDicJe& m_dictionary;
    EGDicReport* m_report;
    bool m_haveError = false;
    bool m_haveWarning = false;
};
