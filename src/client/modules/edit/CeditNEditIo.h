#pragma once

#include <cstdint>
#include <string>

class CdataNBase;
class CdataNIo;

// The import and export entry points of the pair editor, without a window: each forwards to the
// importer of the editor's pair document, adding the editor's numbering (1 sentence numbers, -1 line
// indexes, from the document's editor link) and answering what the importer answers. The editor
// windows delegate to it. Not thread-safe: GUI thread only.
class CeditNEditIo
{
public:
    // doc is not owned and may be null (then every entry point answers -1).
    explicit CeditNEditIo(CdataNBase* doc) : m_pDoc(doc) {}
    virtual ~CeditNEditIo() = default;

    // length 1 or more: text is the text itself; 0 or less: the path of the file to read.
    int32_t InsertTextFile(int32_t length, const char* text, int32_t position, int32_t option);
    int32_t InsertPairFile(int32_t length, const char* text, int32_t position, int16_t pairKind);
    int32_t InsertLineFile(int32_t length, const char* text, int32_t position, int16_t lineFlag);
    int32_t LoadTextFile(const char* path, int32_t position, int16_t side, int32_t option);
    int32_t LoadPairFileOpt(const char* path, int16_t comma, int32_t position);
    int32_t LoadPairFile(const char* path, int32_t position);
    // Tagged documents: the original-format code (0x200, 0x100) is set first and stays set.
    int32_t LoadTaggedFile2(const char* path, const char* catalogKey, int16_t readerFlag, int32_t option);
    int32_t LoadTaggedFile(const char* path, const char* catalogKey, int16_t readerFlag, int32_t option);
    int16_t SaveTextFile(const char* path, int16_t side, int32_t first, int32_t last);
    int32_t SavePairFile(const char* path, int16_t comma, int32_t first, int32_t last);

protected:
    // The importer of the document, or null.
    CdataNIo* Io() const;
    int16_t Numbering() const;
    // Only the low 16 bits of an option are tested.
    static int16_t OptionFlag(int32_t option) { return (option & 0xFFFF) ? 1 : 0; }
    CdataNBase* m_pDoc;
};

// The entry points of the translation view's edit control: those of the pair editor and the XML
// original, OOXML parts and translation-memory files. direction 0 is English to Japanese.
class CtaMiroEditIo : public CeditNEditIo
{
public:
    CtaMiroEditIo(CdataNBase* doc, int16_t direction) : CeditNEditIo(doc), m_nDirection(direction) {}

    int32_t LoadXmlFile(uint16_t formatCode, const char* path);
    // The encoding name kept for the document's XML original.
    std::string GetXmlDocName() const;
    int32_t LoadOoxmlParts(uint16_t formatCode, const char* partPath, int32_t firstPart, int32_t secondPart,
                           const char* catalogKey, int32_t extra1, int32_t extra2);
    int32_t SaveXmlFile(const char* path, const char* encodingName, int32_t extra1, int32_t extra2);
    // -1 without a document or importer, reading or writing nothing.
    int32_t ImportTmFile(const char* path, int32_t position);
    int32_t ExportTmFile(const char* path);

private:
    int16_t EjFlag() const { return m_nDirection == 0 ? 1 : 0; }
    int16_t m_nDirection;
};
