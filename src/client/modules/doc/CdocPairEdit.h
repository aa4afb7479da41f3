#pragma once

#include "modules/doc/IdocEdit.h"
#include "modules/edit/CtaMiroEditFile.h"

#include <functional>
#include <memory>

class CdataNBase;
class CtaMiroEditIo;

// The document's edit operations straight over its pair document, for a document whose view has no
// pair edit control of its own yet, and for tests. The caret is the one the caller last set.
// direction 0 is English to Japanese. GUI thread only.
class CdocPairEdit : public IdocEdit
{
public:
    // doc is not owned and must outlive this object.
    CdocPairEdit(CdataNBase& doc, int16_t direction, DeditFileServices services = {});
    ~CdocPairEdit() override;

    int32_t LoadPairFileOpt(const std::string& path, int16_t comma, int32_t position) override;
    int32_t LoadTextFile(const std::string& path, int32_t position, int16_t side, int32_t option) override;
    int32_t InsertLineFile(const std::string& path, int32_t position) override;
    int32_t LoadDocument(const std::string& path) override;
    int32_t ImportTmFile(const std::string& path, int32_t position) override;
    int32_t LoadTaggedFile(const std::string& path, const std::string& catalog, int16_t showProblems,
                           int32_t option) override;
    int32_t LoadOoxmlParts(uint16_t formatCode, const std::string& partPath, int32_t partType, int32_t partNumber,
                           const std::string& catalog) override;
    int32_t SaveOoxmlPartText(const std::string& path, int32_t& startLine, std::string& partName) override;
    int32_t GetContentSentCount() override;
    int32_t LoadXmlFile(uint16_t formatCode, const std::string& path) override;
    std::string GetXmlDocName() override;
    CdataXMLDoc* GetXmlModel() override;
    int32_t ReloadXmlModel(const std::string& path) override;
    int32_t SaveXmlFile(const std::string& path, const std::string& encodingName, int32_t mode, int32_t extra) override;
    int32_t SavePairFile(const std::string& path, int16_t comma, int32_t first, int32_t last) override;
    int32_t SaveSideText(const std::string& path, uint16_t mode, int32_t first, int32_t last, int32_t html,
                         const std::string& title, const std::string& charset) override;
    int32_t SaveDocument(const std::string& path, bool quiet) override;
    int32_t ExportTmFile(const std::string& path) override;
    // The caret of the document's active editor when it has one, else the one last set.
    int32_t GetCaretSentence() override;
    bool IsSentenceEmpty(int32_t sentence) override;
    void DeleteSentence(int32_t sentence) override;
    void ClearUndo() override;
    void DeleteContents() override;
    bool IsEmpty() override;
    bool IsModified() override;
    void SetModified(bool modified) override;
    int32_t GetLineCount() override;
    int32_t GetSentCount() override;
    bool IsXmlOrg() override;
    bool IsTrsBusy() override { return m_trsBusy && m_trsBusy(); }
    void OnTrsStop() override
    {
        if (m_trsStop) m_trsStop();
    }
    // The window's translation run, which the view owns: whether it is busy, and how to stop it.
    void SetTranslationRun(std::function<bool()> busy, std::function<void()> stop)
    {
        m_trsBusy = std::move(busy);
        m_trsStop = std::move(stop);
    }

    void SetCaretSentence(int32_t sentence) { m_nCaret = sentence; }
    // The translation parameters the pair document file reads and writes: the frame's (not
    // owned), or null for parameters of the file's own.
    void SetDocParam(CdataDocParam* param) { m_file->SetDocParam(param); }

    // An editor's caret index (a sentence number when indexKind is 1, else a line index) as a
    // sentence number within 0..the sentence count; a line between sentences belongs to the one
    // before. fallback when the editor shows no caret sentence.
    static int32_t SentenceOfEditorIndex(CdataNBase& doc, int32_t index, int16_t indexKind, int32_t fallback);

private:
    CdataNBase& m_doc;
    std::unique_ptr<CtaMiroEditIo> m_io;
    std::unique_ptr<CtaMiroEditFile> m_file;
    int32_t m_nCaret = 0;
    std::function<bool()> m_trsBusy;
    std::function<void()> m_trsStop;
};
