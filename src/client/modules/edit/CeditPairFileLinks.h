#pragma once

#include "lumeport/CengineAccessManageDictID.h"

#include <cstdint>
#include <string>
#include <vector>

class CeditFileWriter;
class CeditByteCursor;

// The pair document file frames blocks that other parts of the program own: the translation
// parameters of the document's frame (options, dictionary list and identifiers, memory-search
// modes, spell settings, defined words) and the translation document's OOXML package and XML
// payload. These seams say what the file needs of them: the frame's parameters come through
// CeditDocParamLink; the translation document's stand-in below keeps the package and payload as
// bytes until the real owner is plugged in.

// The translation parameters of the frame, as far as the file reads and writes them.
class CeditDocParamBlocks
{
public:
    virtual ~CeditDocParamBlocks() = default;
    // The defaults, before a file is read.
    virtual void Reset() = 0;
    // 0 English into Japanese, 1 Japanese into English.
    virtual int GetKind() const = 0;
    // The flag word that tells that a pair file header was read into these parameters.
    virtual void SetFileRead(uint16_t value) = 0;
    // The dictionary-identifier map the file writes and restores.
    virtual CengineAccessManageDictID& GetDictIdMap() = 0;
    // Numbers the dictionaries by the map just restored into GetDictIdMap.
    virtual void ApplyDictIds() = 0;
    virtual std::vector<uint8_t> GetTransOptions() = 0;
    virtual bool SetTransOptions(const uint8_t* block, size_t length) = 0;
    virtual bool SaveDict(std::vector<uint8_t>& block) = 0;
    virtual bool LoadDict(const uint8_t* block, size_t length) = 0;
    // Rebuilds the dictionary list from the settings after a refused stored list.
    virtual void ClearDictList() = 0;
    virtual void LoadDictFromIni() = 0;
    virtual void LoadDictFromRegistry() = 0;
    virtual std::vector<uint8_t> GetModeData() = 0;
    virtual bool SetModeData(const uint8_t* block, size_t length) = 0;
    virtual std::vector<uint8_t> GetSpellData() = 0;
    virtual bool SetSpellData(const uint8_t* block, size_t length) = 0;
    // The defined-word manager's block; false when it makes none.
    virtual bool MakeDefwordBlock(std::vector<uint8_t>& block) = 0;
    virtual bool ReadDefwordBlock(const uint8_t* block, size_t length) = 0;
    virtual void SetStyleName(const std::string& name) = 0;
};

// The translation document of the file's view: the OOXML package and the XML payload that the file
// carries for documents imported from OOXML or XML, and the importer's catalog look-up.
class CtaMiroDocLink
{
public:
    virtual ~CtaMiroDocLink() = default;
    // A 64-bit size, then the package bytes; false on failure.
    virtual bool SaveOOXML(CeditFileWriter& file) = 0;
    virtual bool LoadOOXML(CeditByteCursor& file, uint16_t code) = 0;
    // A 32-bit count; with 1 or more, the original XML file as a 64-bit size and its bytes; then the
    // document's XML as a 64-bit size and its bytes.
    virtual bool SaveXmlPayload(CeditFileWriter& file) = 0;
    virtual bool LoadXmlPayload(CeditByteCursor& file) = 0;
    // The catalog the importer used, and its look-up when a file is read (the answer is ignored).
    virtual std::string GetCatalogPath() = 0;
    virtual int16_t FindCatalog(const std::string& path) = 0;
};

// Keeps the package and the payload as bytes in memory.
class CtaMiroDocStandIn : public CtaMiroDocLink
{
public:
    bool SaveOOXML(CeditFileWriter& file) override;
    bool LoadOOXML(CeditByteCursor& file, uint16_t code) override;
    bool SaveXmlPayload(CeditFileWriter& file) override;
    bool LoadXmlPayload(CeditByteCursor& file) override;
    std::string GetCatalogPath() override { return m_strCatalog; }
    int16_t FindCatalog(const std::string& path) override
    {
        m_strCatalog = path;
        return 0;
    }

    std::vector<uint8_t> m_package;
    // Count 0 leaves the original XML out.
    bool m_bHasOriginalXml = false;
    std::vector<uint8_t> m_originalXml;
    std::vector<uint8_t> m_xml;
    std::string m_strCatalog;
};
