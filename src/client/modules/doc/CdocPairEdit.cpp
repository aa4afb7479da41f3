/*
 * Gives the document core one editing interface over a CdataNBase. Reading and writing files is
 * split between two helpers, m_io and m_file, which both work on that same document, so a load
 * through one is seen by a save through the other. Most methods only convert arguments and pass
 * the helper's result on. The ones with rules of their own are the caret look-up, ReloadXmlModel,
 * which swaps entries out and back around an import, and LoadDocument, which rejects a partial
 * read.
 */
#include "modules/doc/CdocPairEdit.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNClip.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataNServices.h"
#include "modules/data/CdataNSentList.h"
#include "modules/dataxml/CdataXMLDoc.h"
#include "modules/edit/CeditNEditIo.h"

#include <algorithm>

CdocPairEdit::CdocPairEdit(CdataNBase& doc, int16_t direction, DeditFileServices services)
    : m_doc(doc), m_io(std::make_unique<CtaMiroEditIo>(&doc, direction)),
      m_file(std::make_unique<CtaMiroEditFile>(doc, services))
{
}

CdocPairEdit::~CdocPairEdit() = default;

int32_t CdocPairEdit::SentenceOfEditorIndex(CdataNBase& doc, int32_t index, int16_t indexKind, int32_t fallback)
{
    // An align-marked sentence hides the caret (index -1): there is no place to insert at.
    if (index < 1)
        return fallback;
    // Index kind 1 already counts sentences; any other kind counts lines and is converted.
    const int32_t sentence = indexKind == 1 ? index : doc.LineToSent(index, 0);
    // The result stays within the document: in one of 8 sentences, index 12 of kind 1 gives 8. 0
    // remains possible and stands before the first sentence.
    return std::clamp(sentence, int32_t{0}, doc.GetSentCount());
}

int32_t CdocPairEdit::GetCaretSentence()
{
    auto* editor = dynamic_cast<IdataNClipEditor*>(m_doc.GetEditor());
    // Without an editor that can report a caret, the remembered sentence is used. It also serves
    // as the fallback when the editor hides its caret.
    if (!editor)
        return m_nCaret;
    int32_t index = 0, offset = 0, sub = 0;
    int16_t side = 0;
    editor->ClipCaret(index, offset, sub, side);
    return SentenceOfEditorIndex(m_doc, index, editor->ClipIndexKind(), m_nCaret);
}

int32_t CdocPairEdit::LoadPairFileOpt(const std::string& path, int16_t comma, int32_t position)
{
    return m_io->LoadPairFileOpt(path.c_str(), comma, position);
}

int32_t CdocPairEdit::LoadTextFile(const std::string& path, int32_t position, int16_t side, int32_t option)
{
    return m_io->LoadTextFile(path.c_str(), position, side, option);
}

int32_t CdocPairEdit::InsertLineFile(const std::string& path, int32_t position)
{
    return m_io->InsertLineFile(0, path.c_str(), position, 0);
}

int32_t CdocPairEdit::LoadXmlFile(uint16_t formatCode, const std::string& path)
{
    return m_io->LoadXmlFile(formatCode, path.c_str());
}

std::string CdocPairEdit::GetXmlDocName() { return m_io->GetXmlDocName(); }

// Null when the document has no XML model or holds one of another class.
CdataXMLDoc* CdocPairEdit::GetXmlModel() { return dynamic_cast<CdataXMLDoc*>(m_doc.GetXmlDoc()); }

// Rebuilds the XML model from the original file while keeping the document's present entries. They
// are copied aside, the import runs and replaces them, the imported lines are removed, and the
// copies go back in.
int32_t CdocPairEdit::ReloadXmlModel(const std::string& path)
{
    CdataNSentList kept;
    int16_t r = kept.Create(1);
    if (r == kNOk)
        r = m_doc.CopyEntriesTo(1, m_doc.GetLineCount(), &kept);
    // Up to here the document is untouched, so a failed copy can simply return.
    if (r != kNOk)
        return r;
    // The count is not tested yet: the kept entries must go back even when the import fails.
    const int32_t count = m_io->LoadXmlFile(0x800, path.c_str());
    // The import rebuilt the entries from the original: the document's own come back.
    for (int32_t line = m_doc.GetLineCount(); line >= 1; --line)
        m_doc.DeleteSent(line, kNNumberLine);
    r = m_doc.InsertEntriesFrom(0, &kept);
    for (int32_t line = m_doc.GetLineCount(); line > kept.GetCount(); --line)
        m_doc.DeleteSent(line, kNNumberLine);
    // An error in putting the entries back outranks the import's own result.
    return r != kNOk ? r : count;
}

int32_t CdocPairEdit::SaveXmlFile(const std::string& path, const std::string& encodingName, int32_t mode, int32_t extra)
{
    return m_io->SaveXmlFile(path.c_str(), encodingName.c_str(), mode, extra);
}

int32_t CdocPairEdit::LoadDocument(const std::string& path)
{
    // The reader keeps the lines before a damaged part; a document that could not be read whole is
    // not opened, so that saving it cannot overwrite the file with what is left.
    int16_t status = 0;
    const int32_t lines = m_file->LoadDocument(path, &status);
    if (status != 0) {
        m_doc.Reset(0, 0);
        // Callers recognise a failure by a negative result, so a positive status such as 3 becomes
        // -1, while -5 is returned as it is.
        return status < 0 ? status : -1;
    }
    return lines;
}

int32_t CdocPairEdit::ImportTmFile(const std::string& path, int32_t position)
{
    return m_io->ImportTmFile(path.c_str(), position);
}

int32_t CdocPairEdit::LoadTaggedFile(const std::string& path, const std::string& catalog, int16_t showProblems,
                                     int32_t option)
{
    return m_io->LoadTaggedFile(path.c_str(), catalog.c_str(), showProblems, option);
}

int32_t CdocPairEdit::LoadOoxmlParts(uint16_t formatCode, const std::string& partPath, int32_t partType,
                                     int32_t partNumber, const std::string& catalog)
{
    return m_io->LoadOoxmlParts(formatCode, partPath.c_str(), partType, partNumber, catalog.c_str(), 0, 0);
}

int32_t CdocPairEdit::SaveOoxmlPartText(const std::string& path, int32_t& startLine, std::string& partName)
{
    int line = startLine;
    const int r = m_file->SaveOoxmlPartText(path, line, partName);
    // The line is written back whatever the result, so the caller's startLine follows the helper
    // even when it reports an error.
    startLine = line;
    return r;
}

int32_t CdocPairEdit::GetContentSentCount() { return m_doc.GetSentCountNoSep(); }

int32_t CdocPairEdit::SavePairFile(const std::string& path, int16_t comma, int32_t first, int32_t last)
{
    return m_io->SavePairFile(path.c_str(), comma, first, last);
}

int32_t CdocPairEdit::SaveSideText(const std::string& path, uint16_t mode, int32_t first, int32_t last, int32_t html,
                                   const std::string& title, const std::string& charset)
{
    return m_file->SaveSideText(path, mode, first, last, html, title, charset);
}

int32_t CdocPairEdit::SaveDocument(const std::string& path, bool quiet) { return m_file->SaveDocument(path, quiet); }

int32_t CdocPairEdit::ExportTmFile(const std::string& path) { return m_io->ExportTmFile(path.c_str()); }

bool CdocPairEdit::IsSentenceEmpty(int32_t sentence)
{
    // A number outside the document is reported as not empty, so a caller looking for blank
    // sentences does not pick one that does not exist.
    if (sentence < 1 || sentence > m_doc.GetSentCount())
        return false;
    // Both sides must be without text; a translation alone is enough to make the sentence count as
    // filled.
    return m_doc.GetTextLength(sentence, kNSideOrg, 1, 0) < 1 && m_doc.GetTextLength(sentence, kNSideTrn, 1, 0) < 1;
}

// The number is a sentence number here, whereas ReloadXmlModel deletes by line number.
void CdocPairEdit::DeleteSentence(int32_t sentence) { m_doc.DeleteSent(sentence, kNNumberSent); }

void CdocPairEdit::ClearUndo() { m_doc.ClearUndoHistory(); }

void CdocPairEdit::DeleteContents()
{
    m_doc.Reset(0, 0);
    // The remembered sentence is gone with the contents, so the fallback caret returns to the
    // start.
    m_nCaret = 0;
}

bool CdocPairEdit::IsEmpty() { return m_doc.IsEmpty(); }

bool CdocPairEdit::IsModified() { return m_doc.IsModified() != 0; }

void CdocPairEdit::SetModified(bool modified)
{
    if (modified)
        m_doc.SetModified();
    else
        m_doc.ClearModified();
}

int32_t CdocPairEdit::GetLineCount() { return m_doc.GetLineCount(); }

int32_t CdocPairEdit::GetSentCount() { return m_doc.GetSentCount(); }

bool CdocPairEdit::IsXmlOrg()
{
    const CdataNIoLink* io = m_doc.GetIo();
    // 0x800 is the format code that ReloadXmlModel imports with. A document without an I/O link
    // does not count as XML.
    return io && io->GetOrgFormat() == 0x800;
}
