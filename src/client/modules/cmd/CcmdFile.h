#pragma once

#include "modules/cmd/CcmdBase.h"
#include "modules/tool/CtoolScriptData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CdataAppParam;
struct DdataFileEnv;
class CdocCore;

// The question asked before a file opens that did not come through the open dialog: the type and
// what the file suggests, the rows offered, and the user's answers.
struct DcmdPreOpenRequest
{
    int32_t type = 0;
    int direction = -1;
    int32_t codePage = 0;
    bool filtersEnabled = true;
    bool tagFilterEnabled = false;
    bool encodingEnabled = true;
    bool directionEnabled = true;

    std::string preFilter;
    std::string runner;
    std::string inputScript;
    int32_t tagFilterId = -1;
    // The checked entries of the XML user tag table (id, title), in table order.
    std::vector<std::pair<int32_t, std::string>> tagFilters;
    bool nonAscii = true;
    bool extractDefword = false;
};

// The program's side of the file commands: its windows and documents, the script host and the
// document converter. The window program installs one; tests install fakes.
class IcmdFileHost
{
public:
    virtual ~IcmdFileHost() = default;
    virtual CdataAppParam& GetSettings() = 0;
    // The document of the direction whose original is path opened as type (paths compare as
    // normalised absolute paths), after activating its window; null when there is none.
    virtual CdocCore* FindOpenDocument(int direction, const std::string& path, int32_t type) = 0;
    // The active document when it is of the direction and holds nothing, so that a file can go into
    // its window; null otherwise.
    virtual CdocCore* GetReusableDocument(int direction) = 0;
    // A new window of the direction reads path through its document's open; null when that failed
    // (the window is then gone).
    virtual CdocCore* OpenNewDocument(int direction, const std::string& path) = 0;
    virtual CdocCore* GetActiveDocument() = 0;
    // Visible translation windows of the direction.
    virtual int GetChildFrameCount(int direction) = 0;
    // A new empty window of the direction, made active; null when none could be made.
    virtual CdocCore* NewDocument(int /*direction*/) { return nullptr; }
    // Makes the document's window the active one.
    virtual void ActivateDocument(CdocCore*) {}
    // A file translation run is under way.
    virtual bool IsFileRunActive() { return false; }
    // Runs the script host with the request and waits for it; nonzero when it ran and ended with 0.
    virtual int RunScript(int direction, const CtoolScriptData& request) = 0;
    // A word-processor, PDF or RTF document into a text file: 0, or the converter's code with the
    // reason in error.
    virtual int32_t ConvertTextFile(const std::string& source, const std::string& target, std::string& error) = 0;
    // Asks the user how to open the file; false when cancelled. Without a window nothing is asked
    // and the file's own values stand.
    virtual bool AskPreOpenType(DcmdPreOpenRequest&) { return true; }
    // Extracts the defined words of a newly opened document into its window's list.
    virtual void ExtractDefinedWords(CdocCore*) {}
};

// The file commands' opening and saving: a chosen file through document conversion, re-encoding
// into Shift-JIS, the pre-filter and the input script into a window, and a document through the
// output script, the writer, the post-filter and re-encoding out of Shift-JIS into a file. Messages
// go through the shared message object. Work files never outlive a call. GUI thread only.
class CcmdFile : public CcmdBase
{
public:
    explicit CcmdFile(IcmdFileHost& host) : m_host(host) {}

    // 36163 open, 36164 save, 36165 insert with the DcmdFileParam of word 10; the result (1 or 0)
    // goes to word 11. A block with too few words or texts runs nothing (result 0). 57600 makes the
    // new documents of the flags in the low half of word 0. Other ids do nothing.
    void Execute(int id, DcmdParam* param) override;

    // A new empty document of the direction (0 EJ, 1 JE) unless the window limit is reached.
    CdocCore* execFileNew(int direction);
    // New documents by flags: 1 EJ, 2 JE, 3 both, the EJ window active at the end.
    void execFileNewDefault(int flags);

    // The file named by the program (menu, recent files, command line, drop, second start): decides
    // type and direction and opens it. The opened (or already open) document, or null. A direction
    // (0 EJ, 1 JE) and code page chosen by the user win over those the file suggests. chosen: the
    // open dialog's answers (filters, scripts, tag filter, defined words); nothing more is asked.
    CdocCore* OpenDocumentFile(const std::string& path, bool* openFailed = nullptr, int direction = -1,
                               int32_t codePage = 0, const DcmdPreOpenRequest* chosen = nullptr);

    // The open form: 1 opened (alreadyOpen 1 when the file was open already and its window was
    // activated), 0 failed.
    int execOpenProcess(int direction, int32_t type, std::string path, const std::string& preFilter,
                        const std::string& runner, const std::string& inputScript, int& alreadyOpen, int32_t codePage);
    // The insert form into the active document.
    int execOpenProcess(int direction, int32_t type, std::string path, const std::string& preFilter,
                        const std::string& runner, const std::string& insertScript, int32_t codePage);
    // Writes the active document to target in the settings' current save type; text goes out in
    // codePage (0 or 932: Shift-JIS as written). 1 written, 0 failed (the old target whole). With a
    // title and an HTML view file, the "out" type also writes its pair page there.
    int execSaveProcess(int direction, const std::string& target, const std::string& postFilter,
                        const std::string& runner, const std::string& outputScript, const std::string& saveTypeName,
                        int32_t codePage, const std::string& title = {}, const std::string& htmlView = {});

    // Two paths name the same file (absolute and normalised, the file need not exist).
    static bool SamePath(const std::string& a, const std::string& b);

private:
    std::string makeWorkFile(const std::string& source);
    // The pair page of the "out" type from the pair text written, in the output's code page.
    void writeHtmlView(DdataFileEnv& env, const std::string& pairFile, const std::string& title,
                       const std::string& htmlView, int32_t codePage);
    // Whether a file of the request's type is asked about before opening, and which rows fit it.
    bool askPreOpenType(DcmdPreOpenRequest& ask);
    // Reloads the XML user tag table (its failure is shown) and offers its checked entries.
    void reloadTagTable(DdataFileEnv& env, DcmdPreOpenRequest& ask);

    IcmdFileHost& m_host;
    std::vector<std::string> m_workFiles;
};

// Makes a CcmdFile over the installed host for each call.
class CcmdFileFactory : public CcmdFactory
{
public:
    explicit CcmdFileFactory(IcmdFileHost& host) : m_host(host) {}
    std::unique_ptr<CcmdBase> Create() override;

private:
    IcmdFileHost& m_host;
};
