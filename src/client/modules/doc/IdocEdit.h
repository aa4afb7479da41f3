#pragma once

#include <cstdint>
#include <string>

class CdataXMLDoc;

// What the translation document asks of the pair edit control of its view: the importers and
// writers by file kind, the caret and the pair document's state. Results are those of the edit
// control's operations of the same names: a count (0 or more) or a negative code. GUI thread only.
class IdocEdit
{
public:
    virtual ~IdocEdit() = default;

    // Pair text (comma 0: tab or alternating lines, 1: comma-separated) after position (-1/0: the
    // start of an empty document).
    virtual int32_t LoadPairFileOpt(const std::string& path, int16_t comma, int32_t position) = 0;
    // Running text of one side (0 original, 1 translation), cut into sentences.
    virtual int32_t LoadTextFile(const std::string& path, int32_t position, int16_t side, int32_t option) = 0;
    // The binary pair document replaces the content; negative when it could not be read whole.
    virtual int32_t LoadDocument(const std::string& path) = 0;
    virtual int32_t ImportTmFile(const std::string& path, int32_t position) = 0;
    // A text file line by line, each line one sentence, after position; negative when it failed.
    virtual int32_t InsertLineFile(const std::string& /*path*/, int32_t /*position*/) { return -1; }
    // A tagged document (HTML, SGML) read with the catalog; the sentence count or a negative code.
    virtual int32_t LoadTaggedFile(const std::string& path, const std::string& catalog, int16_t showProblems,
                                   int32_t option) = 0;
    // One text part of an unpacked OOXML package appended to the document; the part's sentence
    // count or a negative code.
    virtual int32_t LoadOoxmlParts(uint16_t formatCode, const std::string& partPath, int32_t partType,
                                   int32_t partNumber, const std::string& catalog) = 0;
    // Writes the part that begins at startLine into path; startLine becomes the next part's first
    // line, or 0 after the last part or a failure. partName receives the part's "type*number".
    virtual int32_t SaveOoxmlPartText(const std::string& path, int32_t& startLine, std::string& partName) = 0;
    // The sentences that are no part boundary.
    virtual int32_t GetContentSentCount() = 0;
    // An XML original read through the document's XML model: the sentence count or a negative code.
    virtual int32_t LoadXmlFile(uint16_t formatCode, const std::string& path) = 0;
    // The character set name the XML original declares.
    virtual std::string GetXmlDocName() = 0;
    // The document's XML model; null when it has none.
    virtual CdataXMLDoc* GetXmlModel() = 0;
    // Reads the XML original into the model while the document's entries stay as they are: the
    // import's sentence count, or a negative code (the entries are then still the old ones).
    virtual int32_t ReloadXmlModel(const std::string& path) = 0;

    virtual int32_t SavePairFile(const std::string& path, int16_t comma, int32_t first, int32_t last) = 0;
    // mode 0 originals, 1 translations, 2 translations or the original where there is none.
    virtual int32_t SaveSideText(const std::string& path, uint16_t mode, int32_t first, int32_t last, int32_t html,
                                 const std::string& title, const std::string& charset) = 0;
    // 0, or the writer's negative code (the old file stays whole).
    virtual int32_t SaveDocument(const std::string& path, bool quiet) = 0;
    virtual int32_t ExportTmFile(const std::string& path) = 0;
    // Writes the XML original back (mode 0 translations, 1 originals) in the encoding; 0 or negative.
    virtual int32_t SaveXmlFile(const std::string& path, const std::string& encodingName, int32_t mode, int32_t extra) = 0;

    // The caret's sentence (sentence numbering, from 1; 0 in an empty document).
    virtual int32_t GetCaretSentence() = 0;
    // Both sides of the sentence are empty.
    virtual bool IsSentenceEmpty(int32_t sentence) = 0;
    virtual void DeleteSentence(int32_t sentence) = 0;
    virtual void ClearUndo() = 0;
    // Drops every entry: the document becomes new and empty.
    virtual void DeleteContents() = 0;
    virtual bool IsEmpty() = 0;
    virtual bool IsModified() = 0;
    virtual void SetModified(bool modified) = 0;
    virtual int32_t GetLineCount() = 0;
    virtual int32_t GetSentCount() = 0;
    // The original is an XML document (the backup then follows the XML's own saving).
    virtual bool IsXmlOrg() = 0;
    // A translation run holds the document.
    virtual bool IsTrsBusy() = 0;
    // Stops the window's translation run; nothing without one.
    virtual void OnTrsStop() {}
};
