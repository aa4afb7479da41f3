#pragma once

#include "modules/markup/CSgmlContainers.h"
#include "modules/markup/CSgmlRecords.h"
#include "modules/markup/CSpExtTagTbl.h"
#include "modules/markup/CSpVector.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSegMgrBase;

// A parsed markup document (SGML, HTML, or the text of an OOXML part): the DTD model of its prolog
// and of the DTD files, the document tree with omitted and implied tags resolved, and the text runs
// to translate. Problems go to an error log, or to message boxes when there is none.
// The parser, its scanners, the name table and the arena are process-wide: one document is parsed
// at a time, on one thread.
class CSgmlDocument
{
public:
    // Indexes into Parse's path array.
    static constexpr int kDocumentPath = 0;
    static constexpr int kFirstDtdPath = 1;
    static constexpr int kMaxDtdPaths = 15;
    static constexpr int kErrorLogPath = 17;
    static constexpr int kPathCount = 18;

    // Answers the caller's choice; called with 1 after parse errors, 2 after structure warnings.
    using ReportFn = std::function<int(int)>;

    // A node of the document tree: an element (its opening tag, children and closing tag, the tags
    // possibly implied or absent) or a leaf (one data token).
    struct Node
    {
        int32_t nNext = -1;  // next sibling
        CSgmlPos* pOpen = nullptr;  // the start tag, or the leaf's data token
        int32_t nKind = 0;  // 1 element, 0 leaf
        int32_t nFirstChild = -1;
        CSgmlPos* pClose = nullptr;  // the end tag, or null
    };

    CSgmlDocument();
    ~CSgmlDocument();
    CSgmlDocument(const CSgmlDocument&) = delete;
    CSgmlDocument& operator=(const CSgmlDocument&) = delete;

    // Parses paths[0] (the document; may be null), the DTD files paths[1] .. paths[15] (up to the
    // first null) and the instance of the document; paths[17] names the error log (null or empty:
    // message boxes). report, when given, hears of the problems of each step. mode is 0 from every
    // caller. Answers 0, or -1 after the first step that failed.
    int Parse(const char* const* paths, const ReportFn& report, int mode = 0);
    // Tells the caller of the problems counted: report(1) after parse errors, then report(2) after
    // structure warnings, answering the last answer; without report, message boxes.
    int ReportErrors(const ReportFn& report);
    // Appends the text runs (offset and length in the file, in document order, adjacent runs
    // merged) as new positions the caller deletes.
    void CollectTextRuns(CSpVector<CSgmlPos*>& runs);
    // Hands each text run of the file at path to the segmenter. 0, or -1 when it can't be opened.
    int FeedSegmenter(CSegMgrBase& segmenter, const std::string& path);
    // The same over a text in memory; -1 at the first run that starts beyond length.
    int FeedSegmenterFromText(CSegMgrBase& segmenter, const std::string& text, int32_t length);
    // Frees the DTD model, the names, the tree and both tag tables.
    void Clear();

    // The translate and ignore tables (either may be null), consulted as elements are declared.
    void SetTagTables(std::unique_ptr<CSpExtTagTbl> translate, std::unique_ptr<CSpExtTagTbl> ignore);
    // Folders besides those of the files read where external entity files may be opened: the
    // catalog's folder and the installed DTD folder.
    void SetEntityFolders(std::vector<std::string> folders) { m_entityFolders = std::move(folders); }

    // The DTD model, filled by the DTD parser.
    // Declares each name of type (a name token or a name group) as an element; a name already
    // declared keeps its first declaration and stops the declaration with -1.
    int DeclareElements(const SGML_GROUP* type, int32_t omission, int32_t contentKind, const void* content);
    // Declares an entity of class 1 (parameter) or 2 (general); -1 when the name is declared already
    // or the class is neither.
    int DeclareEntity(int32_t entityClass, const char* name, int32_t kind, const char* value);
    const CSgmlEntity* FindParameterEntity(const char* name);
    const CSgmlEntity* FindGeneralEntity(const char* name);
    CSgmlElement* FindElement(const char* name);
    void SetExternalId(const char* id) { m_strExternalId = id != nullptr ? id : ""; }
    const std::string& GetExternalId() const { return m_strExternalId; }

    // The document parser's records, in order; EndTokens builds the tree.
    void CollectToken(const TOKEN_POS* record);
    void EndTokens();

    // The error sink: Error counts and logs "error: %s" (else shows a box); Warning logs
    // "warning: %s" (else a box captioned "警告") without counting; StructureWarning does the same
    // and counts a structure warning.
    void Error(const std::string& text);
    void Warning(const std::string& text);
    void StructureWarning(const std::string& text);
    // Shows "メモリー不足" and fails the document parse.
    static void OutOfMemory();
    static bool s_bOutOfMemory;

    int32_t GetParseErrorCount() const { return m_nParseErrors; }
    int32_t GetStructureWarningCount() const { return m_nStructureWarnings; }
    const std::string& GetDoctypeName() const;
    // The tokens in document order (tags and data runs) and the tree over them.
    const CSpVector<CSgmlPos*>& GetTokens() const { return m_tokens; }
    const std::vector<Node>& GetNodes() const { return m_nodes; }
    int32_t GetFirstTopNode() const { return m_nFirstTop; }

private:
    struct Frame;

    int RunDtdParser(const char* path, bool mainDocument);
    int RunDocumentParser(const char* path, int64_t offset);
    bool OpenLog(const char* path);
    void CloseLog();
    void WriteLine(const char* prefix, const std::string& text, bool box, const char* caption);

    void FlushRun();
    void BuildTree();
    int32_t NewNode(int32_t kind, CSgmlPos* open);
    void AppendChild(int32_t parent, int32_t& lastChild, int32_t child);
    CSgmlTag* ImpliedTag(CSgmlElement* element);
    void ReleaseTokens();

    CSgmlEntContainer m_parameterEntities[27];
    CSgmlEntContainer m_generalEntities[27];
    CSgmlElemContainer m_elements[27];
    std::unique_ptr<CSpExtTagTbl> m_pTranslate;
    std::unique_ptr<CSpExtTagTbl> m_pIgnore;
    std::vector<std::string> m_entityFolders;
    std::string m_strExternalId;

    CSpVector<const TOKEN_POS*> m_pending;
    CSpVector<CSgmlPos*> m_tokens;
    std::vector<CSgmlTag*> m_implied;
    std::vector<Node> m_nodes;
    int32_t m_nFirstTop = -1;

    std::FILE* m_pLog = nullptr;
    std::string m_strLogPath;
    int32_t m_nParseErrors = 0;
    int32_t m_nStructureWarnings = 0;
};
