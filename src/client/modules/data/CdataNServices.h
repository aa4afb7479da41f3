#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CdataAppParam;
class CdataNBase;

// The pair document reaches the importer of the markup subsystem, the XML document of the
// translation-document subsystem, the bookmark manager of the translation aids and the decoders of
// the engine's translation data through these narrow seams. Each has a plain stand-in that keeps
// the document working on its own until the real subsystem is plugged in.

// The importer and exporter bound to one document: only what the document model itself uses.
class CdataNIoLink
{
public:
    virtual ~CdataNIoLink() = default;
    virtual int16_t Init(CdataNBase* doc, const char* dataFolder, const char* workFolder, int32_t number) = 0;
    // Per-document state back to a fresh import: format code 0, empty type name.
    virtual int16_t Reset() = 0;
    // 0x800 marks an XML original.
    virtual uint16_t GetOrgFormat() const = 0;
    virtual void SetOrgFormat(uint16_t code) = 0;
    // At most 16 characters are kept.
    virtual void SetImportTypeName(const char* name) = 0;
    virtual const char* GetImportTypeName() const = 0;
    // Rebuilds the tag phrases of an entry's original from the importer's tag data.
    virtual int16_t BuildTagPhrases(int32_t index, uint16_t numbering) = 0;
    // What a paste needs: the number of sentences a text splits into, and the loaders that put a text
    // into new entries after `position` (a sentence number with numbering 1): one line one entry,
    // pair text, or running text cut into sentences. Each answers the entries filled or inserted,
    // below 1 on failure; an importer without them refuses.
    virtual int32_t SegmentText(const char* /*text*/, int32_t /*length*/, int16_t /*flag*/) { return 0; }
    virtual int32_t PasteLineEntries(int32_t /*length*/, const char* /*text*/, int32_t /*position*/, int16_t /*lineFlag*/,
                             uint16_t /*numbering*/)
    {
        return -1;
    }
    virtual int32_t PastePairEntries(int32_t /*length*/, const char* /*text*/, int32_t /*position*/, int16_t /*kind*/,
                             uint16_t /*numbering*/, int16_t /*commaFlag*/)
    {
        return -1;
    }
    virtual int32_t PasteTextEntries(int32_t /*length*/, const char* /*text*/, int32_t /*position*/, uint16_t /*numbering*/,
                             uint16_t /*side*/, int16_t /*option*/, int16_t /*progress*/)
    {
        return -1;
    }
};

// Stand-in importer: keeps the format code and type name and holds no tag data.
class CdataNIoStandIn : public CdataNIoLink
{
public:
    int16_t Init(CdataNBase* doc, const char* dataFolder, const char* workFolder, int32_t number) override;
    int16_t Reset() override;
    uint16_t GetOrgFormat() const override { return m_wOrgFormat; }
    void SetOrgFormat(uint16_t code) override { m_wOrgFormat = code; }
    void SetImportTypeName(const char* name) override;
    const char* GetImportTypeName() const override { return m_strTypeName.c_str(); }
    int16_t BuildTagPhrases(int32_t index, uint16_t numbering) override;
    // Plain stand-ins of the segmenter and loaders: a sentence is a non-empty line; pair text is a
    // line "original<TAB>translation".
    int32_t SegmentText(const char* text, int32_t length, int16_t flag) override;
    int32_t PasteLineEntries(int32_t length, const char* text, int32_t position, int16_t lineFlag, uint16_t numbering) override;
    int32_t PastePairEntries(int32_t length, const char* text, int32_t position, int16_t kind, uint16_t numbering,
                     int16_t commaFlag) override;
    int32_t PasteTextEntries(int32_t length, const char* text, int32_t position, uint16_t numbering, uint16_t side,
                     int16_t option, int16_t progress) override;

private:
    int32_t InsertLines(const char* text, int32_t length, int32_t position, uint16_t numbering, bool pairs);

    CdataNBase* m_pDoc = nullptr;
    uint16_t m_wOrgFormat = 0;
    std::string m_strTypeName;
};

// The XML model of one document, as far as the document model uses it.
class CdataXMLDocLink
{
public:
    virtual ~CdataXMLDocLink() = default;
    // The text with the five XML entities escaped; double-byte characters and complete numeric
    // character references unchanged.
    virtual std::string ConvertXMLEntity(const std::string& text) const;
    // The line ranges of the document's elements (first and last line of each).
    virtual int32_t GetElementCount() const { return 0; }
    virtual bool GetElementLines(int32_t /*element*/, int32_t& /*first*/, int32_t& /*last*/) const { return false; }
    virtual void SetElementLines(int32_t /*element*/, int32_t /*first*/, int32_t /*last*/) {}
};

// The bookmark manager of the main frame: asks its pane to refresh entries.
class CdataNBookmarkLink
{
public:
    virtual ~CdataNBookmarkLink() = default;
    // -1 stands for every entry.
    virtual void RequestUpdate(int32_t /*sentence*/) {}
    void RequestUpdateAll() { RequestUpdate(-1); }
};

// Decoders of the engine's translation data of one sentence into 16-bit values (word count at [0],
// byte offset of the word records at [2], of the span table at [3]). Each answers negative on failure.
class CdataNEngineDecoder
{
public:
    virtual ~CdataNEngineDecoder() = default;
    // English-to-Japanese data (the outside term-data library's decoder).
    virtual int32_t DecodeEJ(const uint8_t* /*data*/, int32_t /*length*/, uint16_t* /*out*/, int32_t /*bytes*/)
    {
        return -1;
    }
    // Japanese-to-English data (the variable-length integer lists).
    virtual int32_t DecodeJE(const uint8_t* /*data*/, int32_t /*length*/, uint16_t* /*out*/, int32_t /*bytes*/)
    {
        return -1;
    }
};

// What a document is built with; empty members fall back to the stand-ins.
struct DdataNServices
{
    std::function<std::unique_ptr<CdataNIoLink>()> makeIo;
    std::function<std::unique_ptr<CdataXMLDocLink>(CdataNBase&)> makeXmlDoc;
    CdataNBookmarkLink* pBookmarks = nullptr; // not owned
    // The program's settings, whose bookmark categories a new document starts with.
    const CdataAppParam* pSettings = nullptr; // not owned
    CdataNEngineDecoder* pDecoder = nullptr;  // not owned
};
