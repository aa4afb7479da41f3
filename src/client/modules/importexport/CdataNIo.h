#pragma once

#include "modules/data/CdataNServices.h"
#include "modules/importexport/CdataNIoProgress.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CSegMgrBase;
class CSgmlDocument;
class CSpExtTagTbl;
struct CSegPos;

// One text node of a document's XML original, as the joined-text import reads it.
struct DdataXmlTextNode
{
    std::string strText;      // Shift-JIS
    const void* pParent = nullptr;
    bool bAttribute = false;  // an attribute value: imported after its group, segmented
    bool bSkipped = false;    // not imported
    bool bUnit = false;       // an element with its inline markup, one sentence
    int32_t nFirstSent = 0;   // written back by the import
    int32_t nLastSent = 0;
};

// The XML original of a document as the joined-text import needs it.
class CdataXmlSource
{
public:
    virtual ~CdataXmlSource() = default;
    // Loads the XML original with the caller's argument; false on failure, with GetErrorText.
    virtual bool Load(const char* argument) = 0;
    virtual std::string GetErrorText() const = 0;
    virtual std::vector<DdataXmlTextNode>& GetTextNodes() = 0;
    // Refreshes the main window's XML outline.
    virtual void RefreshOutline() {}
    // The character set name the loaded original declares.
    virtual std::string GetEncodingName() const { return "UTF-8"; }
    // Writes the original back in the mode (0 translations, 1 originals) and the named encoding;
    // false, with GetErrorText, when nothing was written.
    virtual bool Save(const char* /*path*/, const char* /*encodingName*/, int /*mode*/) { return false; }
};

// The import and export object of one pair document: plain text, one line one sentence, pair text
// (line, alternating and comma-separated forms) and running text of one side, and the catalog of
// tagged imports. The pair document owns it and calls Init. Results are counts (0 or more) or
// negative codes: -1 general, -1000 out of memory, -2000 file not opened or created; a failure of
// the document model is returned as its own code. Messages go through the program's message object.
// Not thread-safe: GUI thread only.
class CdataNIo : public CdataNIoLink
{
public:
    CdataNIo();
    ~CdataNIo() override;
    CdataNIo(const CdataNIo&) = delete;
    CdataNIo& operator=(const CdataNIo&) = delete;

    // 0, or -1 when the owner is null or no work folder can be had. The work file name is
    // "#ej%05d.tmp" (English-source documents) or "#je%05d.tmp" in the work folder, or in a private
    // temporary folder when none is given. For English-source documents the abbreviation tables are
    // dataFolder/ej/data/non_end_abbrev.tbl and gen_abbrev.tbl.
    int16_t Init(CdataNBase* doc, const char* dataFolder, const char* workFolder, int32_t number) override;
    int16_t Reset() override;
    uint16_t GetOrgFormat() const override { return m_wOrgFormat; }
    void SetOrgFormat(uint16_t code) override { m_wOrgFormat = code; }
    void SetImportTypeName(const char* name) override;
    const char* GetImportTypeName() const override { return m_szExt; }
    // Marks the tags of the entry's original that the catalog's translate and ignore tables list as
    // protected phrase ranges: a listed pair around text is one range whose gap is the text, other
    // listed tags are ranges of their own. 0, also when there are no tables (nothing is done); -1
    // when the entry has no phrase data; the document's code when it refuses a range (the entry's
    // original phrases are then cleared).
    int16_t BuildTagPhrases(int32_t index, uint16_t numbering) override;
    // The same for the importers.
    int16_t MarkTagPhrases(int32_t index, uint16_t numbering);
    // The run marks of an Office original's sentence, paired in order around the words of each run.
    int16_t MarkRunMarks(int32_t index, uint16_t numbering);

    // The number of sentences the text splits into, in the document's direction.
    int32_t SegmentText(const char* text, int32_t length, int16_t lineBreakMode) override;

    // What a paste asks of the importer: new entries after `position` (a line, or a sentence with
    // sentence numbering) from a text in memory, each answering the entries inserted or a negative
    // code. Lines become one entry each on the original side (lineFlag 1: the translation side);
    // pair text is alternating original and translation lines; running text is cut into sentences
    // as the text import cuts it. The document's entries are never filled or removed.
    int32_t PasteLineEntries(int32_t length, const char* text, int32_t position, int16_t lineFlag,
                             uint16_t numbering) override;
    int32_t PastePairEntries(int32_t length, const char* text, int32_t position, int16_t kind, uint16_t numbering,
                             int16_t commaFlag) override;
    int32_t PasteTextEntries(int32_t length, const char* text, int32_t position, uint16_t numbering, uint16_t side,
                             int16_t option, int16_t progress) override;

    // Running text, from memory (length 1 or more) or the file named by text (length 0 or less), cut
    // into sentences. line below 1 loads into a fresh document; relative 1 makes line a sentence
    // number. transSide 1 fills the translations from line on. Answers the sentences inserted
    // (relative 1) or the entries inserted.
    virtual int32_t LoadText(int32_t length, const char* text, int32_t line, int16_t relative, int16_t transSide,
                     int16_t lineBreakMode, int16_t progress);
    // One line one sentence. Answers the lines imported (relative 1), else twice that.
    virtual int32_t LoadLine(int32_t length, const char* text, int32_t line, int16_t transSide, int16_t relative);
    // The text of the document's XML original, element by element; sets the format code 0x800.
    virtual int32_t LoadJoinedText(const char* argument);
    // Pair text: line format with separators, alternating lines (pair mode 2) or comma-separated
    // (comma 1). Answers the pairs read (relative 1), else the entries inserted (two per pair).
    virtual int32_t LoadPair(int32_t length, const char* text, int32_t line, int16_t pairMode, int16_t relative,
                     int16_t comma);
    // Writes sentences first to last (sentence numbers; a negative last means all) as pair text.
    // 0 after writing, -1 without an editor or after a write error, -2000 when the file cannot be made.
    virtual int32_t SavePair(const char* path, int32_t first, int32_t last, int16_t numbering, int16_t comma);
    // Writes one side of lines first to last as running text (side below 0: each entry's own side).
    // 0 after writing, -1 after a write error, -2000 when the file cannot be made.
    virtual int16_t SaveText(const char* path, int16_t side, int32_t first, int32_t last, int16_t numbering);

    // Reads the catalog: translate, ignore and remove table paths out (remove may be null). 1 for a
    // catalog (".cat"), 0 for any other file (which is then the one DTD), -1 for a missing argument,
    // -2000 when the file cannot be opened.
    int32_t FindCatalog(const char* catalog, std::string* translate, std::string* ignore, std::string* remove);
    const std::vector<std::string>& GetDtdPaths() const { return m_dtdPaths; }
    const std::string& GetCatalogPath() const { return m_strCatalog; }
    CSpExtTagTbl* GetTranslateTable() const { return m_pTranslate.get(); }
    CSpExtTagTbl* GetIgnoreTable() const { return m_pIgnore.get(); }

    // A tagged document (SGML, HTML, XML text) read with the catalog (or, for a file that is not a
    // ".cat", with that file as its one DTD): the text of the elements to translate becomes
    // sentences, tags and other text unnumbered entries holding the same text on both sides.
    // showProblems asks before going on after parse errors ("no" leaves the document as it was and
    // answers 0) and counts warnings. Answers the sentences inserted; -1, -1000, -2000 (file not
    // read or work file not made), -2002 (too much text that is not Shift-JIS), a catalog's or the
    // document's negative code. After errors the problem file stays in the work folder.
    virtual int32_t LoadSgml(const char* path, const char* catalogKey, int16_t showProblems, int16_t lineBreakMode);
    const std::string& GetProblemFilePath() const { return m_strProblemFile; }
    // One text part of an unpacked OOXML package (format 0x500 word processing, 0x600 presentation,
    // 0x700 spreadsheet), its text as the package conversion left it, read with the catalog and
    // appended to the document. The runs of a paragraph are joined before they are cut into
    // sentences; the markup between sentences goes to the document's part list, shown by "†n"
    // entries; an equation field shows its text in place of its instruction. The part ends with a
    // boundary entry "-- name --" (or "-- name(number) --") whose tag text is "type*number".
    // Answers the sentences inserted, or a negative code as LoadSgml does.
    virtual int32_t LoadOOXML(uint16_t formatCode, const char* partPath, int32_t partType, int32_t partNumber,
                              const char* catalogKey, int32_t showProblems, int32_t lineBreakMode);
    // The problems of the last tagged import: negative after errors, else the warnings counted.
    static int32_t GetProblemCount();
    // A TMX file through the TM file library (../tm/librecallcore.so from the program's folder,
    // loaded once). orderFlag set: English is the original, Japanese the translation; else the
    // reverse. LoadTM puts each unit after line (a sentence number with relative 1) as an empty
    // unnumbered entry and the pair, locked and translated when it has a translation; 0, or -1 when
    // the library or the file cannot be read (the document then stays as it was).
    virtual int32_t LoadTM(const char* path, int32_t line, int16_t relative, int16_t orderFlag);
    // Writes sentences first to last (a negative last: all) with a side that is not empty as TMX
    // units; the file is replaced only when the whole file was written. 0, or -1 (also without a
    // view or the library).
    virtual int16_t SaveTM(const char* path, int32_t first, int32_t last, int16_t numbering, int16_t orderFlag);
    // Where the TM file library is looked for: folder/../tm/. The program's own folder unless set.
    static void SetTmProgramFolder(const std::string& folder);
    // Writes the document's XML original back through its XML source; 0 or -1.
    virtual int32_t SaveXML(const char* path, const char* encodingName, int32_t extra1, int32_t extra2);

    // The encoding name of the document's XML original ("UTF-8" until an XML import or save sets it).
    const std::string& GetXmlEncodingName() const { return m_strXmlEncoding; }

    // Settings: English input is not checked as Shift-JIS text when set.
    void SetNoEnglishTextCheck(bool on) { m_bNoEnglishCheck = on; }
    // The XML original of the document, not owned.
    void SetXmlSource(CdataXmlSource* source) { m_pXml = source; }

    const std::string& GetWorkFilePath() const { return m_strWorkFile; }
    const std::string& GetWorkFolder() const { return m_strWorkFolder; }
    const std::string& GetNonEndTablePath() const { return m_strNonEndTable; }
    const std::string& GetGeneralTablePath() const { return m_strGeneralTable; }

private:
    std::unique_ptr<CSegMgrBase> MakeSegmenter(bool english, int16_t lineBreakMode) const;
    // A file's text as read for the pair document: size bytes; the room after them is not filled.
    struct DreadText
    {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
        size_t room = 0;
        // The stretches of plain text read, as ToHalfWidthChecked tells: first byte and length.
        std::vector<std::pair<size_t, size_t>> plain;
        // Room for need bytes in all, the text kept; false when memory runs out.
        bool Reserve(size_t need);
    };
    int32_t ReadTextFile(const char* path, bool english, DreadText& out);
    // plain: the stretches of text that are plain text as ToHalfWidthChecked tells (first byte and
    // length, in order): their pieces go in as they stand.
    int32_t InsertSentences(std::string_view text, CSegMgrBase& seg, int32_t at, bool english, int16_t transSide,
                            int32_t& sentences, int16_t progress,
                            std::span<const std::pair<size_t, size_t>> plain = {});
    int32_t ToLine(int32_t line, int16_t relative) const;
    int32_t PasteLineOf(int32_t position, uint16_t numbering) const;
    // The progress window of the running import (only when it shows progress).
    void BeginProgress(const char* text, int64_t range);
    void ReportProgress(int64_t position, int64_t range);
    void MarkNodePlaces(int32_t sentence, const std::vector<DdataXmlTextNode>& nodes, const std::vector<size_t>& group);
    void MarkInlineTags(int32_t sentence);
    // Tagged imports: the parse and problem file names of the document, a clean start of the
    // problem count; the document copied to the work file (checked as Shift-JIS text when check is
    // set, converted to half width when convert is set); the work file filtered into the parse file,
    // read into text and parsed into markup.
    void MakeTaggedWorkNames(const char* documentPath);
    int32_t CopyTaggedWorkFile(const char* path, bool check, bool convert);
    int32_t ParseTaggedFile(const std::string& translate, const std::string& ignore, const std::string& remove,
                            int caseFlag, bool showProblems, std::string& text, CSgmlDocument& markup);
    // A sentence entry after line at (which moves on past it); sentences counts the numbered ones.
    int32_t InsertTaggedSentence(int32_t& at, std::string_view raw, uint16_t segClass, int32_t& sentences);
    // Markup kept on both sides, unnumbered; nothing for an empty text.
    int32_t InsertCopiedEntry(int32_t& at, std::string_view raw);
    static uint16_t SentenceClass(const CSegPos& seg);
    struct DooxmlJoin;
    int32_t InsertMarkupEntry(DooxmlJoin& j, const std::string& markup);
    int32_t InsertXmlSentence(DooxmlJoin& j, std::string_view raw, uint16_t segClass);
    int32_t FlushParagraph(DooxmlJoin& j);
    bool AddRunMark(DooxmlJoin& j, const std::string& markup);
    int32_t PlaceMarkup(DooxmlJoin& j, std::string& markup, size_t tail = 0);
    int32_t ExamineGap(DooxmlJoin& j, std::string_view gap);
    int32_t InsertPartBoundary(DooxmlJoin& j, int32_t partType, int32_t partNumber);
    // The closing messages of a tagged import; answers sentences.
    int32_t EndTaggedImport(int32_t sentences, int32_t inserted);
    bool RemoveEmptySentence();
    void RestoreEmptySentence();
    int32_t ReadLines(int32_t length, const char* text, std::vector<std::string>& lines, std::string& raw);

    CdataNBase* m_pDoc = nullptr;
    uint16_t m_wOrgFormat = 0;
    char m_szExt[17] = {};
    std::string m_strNonEndTable;
    std::string m_strGeneralTable;
    std::string m_strWorkFile;
    std::string m_strWorkFolder;
    std::filesystem::path m_privateFolder; // made by Init when no work folder was given
    int32_t m_nNumber = 0;
    std::string m_strCatalog;
    std::vector<std::string> m_dtdPaths;
    std::unique_ptr<CSpExtTagTbl> m_pTranslate;
    std::unique_ptr<CSpExtTagTbl> m_pIgnore;
    bool m_bNoEnglishCheck = false;
    CdataXmlSource* m_pXml = nullptr;
    std::unique_ptr<IdataNIoProgress> m_pProgress;
    std::string m_strProgressText;
    int64_t m_nProgressRange = 0;
    std::string m_strXmlEncoding = "UTF-8";
    std::string m_strParseFile;
    std::string m_strProblemFile;
};

// Splits text at LF, CR LF or CR; pieces longer than maxLength bytes are cut.
std::vector<std::string> SplitTextLines(const std::string& text, size_t maxLength = 0x7FFF);
