#pragma once

#include "modules/dataxml/CdataXMLDoc.h"

#include <memory>
#include <string>
#include <vector>

// The user tag table: the entries read from the table file, each telling how one kind of XML
// document becomes a pair document and is written back. The settings object holds one; documents
// keep it alive while they use one of its entries. GUI thread only.
class CdataXMLUserTagManage : public CdataXMLDoc {
public:
    CdataXMLUserTagManage() : CdataXMLDoc(nullptr, nullptr) {}

    // Parses the table file and reads its entries. TRUE when the file parsed (whatever the reading
    // answered); FALSE with the parse error recorded, the table then empty.
    bool Load(const std::string& path) override;
    bool IsUserTagTable() const override { return true; }
    // Reads every "Information" element of the loaded file into an entry.
    bool AnalyzeNode(const xml::XmlNode& node, int level) override;
    // Appends the "Item" strings under the node (under its child elements of that name, when a name
    // is given) to the list: the item's text, then "{value}" per attribute; empty strings are left out.
    bool ReadTagList(const xml::XmlNode& node, const std::string* name, std::vector<std::string>& list);

    // The first entry with the id; null when none.
    const CdataXMLTagTableInfo* FindTagTable(int32_t id) const;
    const std::vector<CdataXMLTagTableInfo>& GetEntries() const { return m_entries; }

private:
    std::vector<CdataXMLTagTableInfo> m_entries;
};
