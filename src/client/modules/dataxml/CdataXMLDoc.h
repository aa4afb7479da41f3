#pragma once

#include "modules/data/CdataNServices.h"
#include "modules/dataxml/CdataXML.h"
#include "modules/dataxml/CdataXMLInfo.h"
#include "modules/dataxml/CdataXMLNodeIndex.h"
#include "modules/dataxml/IdataXMLTree.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CdataAppParam;
class CdataNBase;
class CdataXMLUserTagManage;

// The XML original of a pair document: the loaded document, the table of its segment records (one
// per piece the user translates, and the runs of records that make up a unit of a ConnectList
// element), the marks the outline shows, and the writer that rebuilds the file from the records
// and the pair document's lines. The records hold the lines made from them; the pair document keeps
// them in step through the element-line calls. Texts are Shift-JIS. GUI thread only; not copyable.
class CdataXMLDoc : public CdataXML, public CdataXMLDocLink {
public:
    // owner (may be null: nothing to write from) and settings (may be null: no tag table, no copy of
    // it) are not owned and must outlive the object.
    CdataXMLDoc(CdataNBase* owner, CdataAppParam* settings);
    ~CdataXMLDoc() override;

    // Loads and analyses a file with the tag table entry the settings chose for the next import.
    // TRUE when the file parsed (the analysis ran, whatever it answered); FALSE with the parse error
    // recorded otherwise. The records and marks of an earlier load are dropped first.
    bool Load(const std::string& path) override;
    // TRUE when a document is held (also an empty one after a failed parse).
    bool IsLoaded() const override { return m_pDocument != nullptr; }
    // Loads the file apart, with its DTD, and checks it. DTDs and entities are read only from the
    // file's folder and the installation's common "DTD" folder. The held document is untouched.
    bool Validate(const std::string& path) override;
    // Writes the document rebuilt from the records: mode 0 the translations (originals where a
    // line has none), RemoveList elements dropped; mode 1 the originals, RemoveList elements kept.
    // Both are written in the document's encoding. FALSE, with nothing written, when the build
    // fails (a unit whose text is not well-formed in mode 0) or the file cannot be written.
    bool Save(const std::string& path, int mode);

    // Analyses the children of the node, which sit at the level. FALSE when a call failed; the
    // records made so far stay.
    virtual bool AnalyzeNode(const xml::XmlNode& node, int level);
    // Appends the copies of the source node's children to out (UTF-8 XML text).
    bool BuildOutput(const xml::XmlNode& source, int mode, std::string& out);

    // The first record of the node that is not a second record; null when none.
    CdataXMLInfo* FindRecord(const xml::XmlNode& node);
    const std::vector<CdataXMLInfo>& GetRecords() const { return m_records; }
    const std::vector<CdataXMLSubInfo>& GetMarks() const { return m_marks; }
    const xml::XmlDocument* GetDocument() const { return m_pDocument.get(); }
    const CdataXMLTagTableInfo* GetTagTable() const { return m_pTagTable; }
    const std::string& GetEncoding() const { return m_strEncoding; }
    void SetEncoding(const std::string& name) { m_strEncoding = name; }
    const std::string& GetProlog() const { return m_strProlog; }
    const std::filesystem::path& GetTagTableCopyPath() const { return m_tagTableCopy; }
    // The id of the tag table entry the last load used (-1 or 0: none).
    int32_t GetTagTableId() const { return m_nTagTableId; }

    // The text of the line's side (0 original, 1 translation) in the owner; empty without one.
    std::string GetSentenceText(int32_t line, int side) const;
    // "XMLデータ：" and the kinds of the first text-bearing record made into the line; empty when none.
    std::string DescribeSentence(int32_t line) const;
    // The XPath of a node in its document; "/" for the document, empty for a null node.
    std::string GetNodeXPath(const xml::XmlNode& node);

    // The outline. SetTreeCtrl keeps the tree (null: nothing happens) and fills it from the document
    // element: an item per element and entity reference, and per recorded piece ("[label]"); FALSE
    // when a call failed.
    bool SetTreeCtrl(IdataXMLTree* tree);
    // Shows each mark's kind over its node's item.
    void RefreshMarks();
    // Selects the item of the first node the XPath (empty: the remembered one) selects; a node
    // without an item clears the selection; no node, no change.
    void SelectXPath(const std::string& xpath);
    void RememberItemXPath(IdataXMLTree::Item item);
    void SetXPath(const std::string& text) { m_strXPath = text; }
    // The XPath of the item's node; item 0 means the selected item.
    std::string GetItemXPath(IdataXMLTree::Item item);
    xml::XmlNode GetItemNode(IdataXMLTree::Item item);
    CdataXMLInfo* GetItemRecord(IdataXMLTree::Item item);
    // Depth-first below start: the first item after the reference item whose record bears text;
    // passed tells whether the reference was met. 0 when the walk ends without one.
    IdataXMLTree::Item FindNextTextItem(IdataXMLTree::Item start, IdataXMLTree::Item reference, bool& passed);
    IdataXMLTree::Item InsertTreeItem(const xml::XmlNode& node, IdataXMLTree::Item parent);
    bool FillTree(const xml::XmlNode& node, IdataXMLTree::Item parent, int level);
    // The item of the node below the parent item; 0 when none.
    IdataXMLTree::Item FindTreeItem(const xml::XmlNode& node, IdataXMLTree::Item parent);

    // The pieces the joined-text import reads (see CdataXMLDocSource), in table order, each with
    // the records it stands for.
    struct Dpiece {
        std::string text;
        const void* parent = nullptr;
        bool attribute = false;
        std::vector<size_t> records;
        bool unit = false;  // a connected element: its text holds its inline markup
    };
    std::vector<Dpiece> MakeImportPieces() const;
    // Stores the lines made from a piece in its records.
    void SetPieceLines(const Dpiece& piece, int32_t firstLine, int32_t lastLine);

    // The element-line calls of the pair document: one element per record.
    int32_t GetElementCount() const override { return static_cast<int32_t>(m_records.size()); }
    bool GetElementLines(int32_t element, int32_t& first, int32_t& last) const override;
    void SetElementLines(int32_t element, int32_t first, int32_t last) override;

    // Three-character-entity and quote escapes of Shift-JIS text for a text node or an attribute.
    static std::string EscapeText(const std::string& text);
    static std::string EscapeAttribute(const std::string& text);

protected:
    bool AddAttributeRecords(const xml::XmlNode& element, bool inUnit, int level);
    bool MatchTagLists(const std::string& name);
    bool AnalyzeUnit(const xml::XmlNode& element, int level);
    bool AnalyzeUnitContent(const xml::XmlNode& element, int level);
    bool AnalyzeUnitChildren(const xml::XmlNode& element, int level, bool nested);
    void AddTagRecord(const xml::XmlNode& element, bool start, bool hasChildren, int level);
    void AddSelectionNamespace(const std::string& name, const std::string& value);
    void AddRecord(const xml::XmlNode& node, uint32_t flags, std::string text, int level, const xml::XmlNode& owner);
    void AddMarks(const xml::XmlNode& node, int kind, bool subtree);
    std::unique_ptr<xml::XmlDocument>& Document() { return m_pDocument; }

private:
    // The text of a recorded piece in the mode; empty when its lines give nothing.
    std::string PieceText(const CdataXMLInfo& record, uint32_t kind, int mode) const;
    bool ComposeUnit(const CdataXMLInfo& record, const xml::XmlNode& element, int mode, std::string& out);
    void ParseUnitsTogether(size_t first);
    // Whether units of plain markup may be written without the parser (see WritePlainMarkup).
    bool PlainUnitsAllowed();
    bool ComposeUnitOriginal(const CdataXMLInfo& record, const xml::XmlNode& element, std::string& out);
    bool DistributeTexts(const xml::XmlNode& source, std::vector<std::vector<std::string>>& lists,
                         std::vector<size_t>& counters, int level, std::string& out);
    void WriteAttributes(const xml::XmlNode& element, bool useRecords, int mode, std::string& out);
    void Clear();

    CdataNBase* m_pOwner;
    CdataAppParam* m_pSettings;
    // Keeps the chosen entry alive across a reload of the settings' table.
    std::shared_ptr<const CdataXMLUserTagManage> m_pTagTableOwner;
    const CdataXMLTagTableInfo* m_pTagTable = nullptr;
    std::unique_ptr<xml::XmlDocument> m_pDocument;
    // In document order, side by side: a large document has a hundred thousand of them.
    std::vector<CdataXMLInfo> m_records;
    // Each node's first record that is not a second record.
    CdataXMLNodeIndex m_firstRecord;
    // While a translation is written: a batch of units' translated texts parsed in one document,
    // the units' records (ascending) and the elements holding their content (none: each unit of
    // the batch is parsed on its own).
    bool m_bUnitsTogether = false;
    std::unique_ptr<xml::XmlDocument> m_pUnits;
    std::vector<size_t> m_unitRecords;
    std::vector<xml::XmlNode> m_unitContent;
    // While a translation is written: units of plain markup are written without the parser, and
    // room for their texts.
    bool m_bPlainUnits = false;
    std::string m_plainRun;
    std::string m_plainScratch;
    std::vector<CdataXMLSubInfo> m_marks;
    std::string m_strEncoding = "UTF-8";
    std::string m_strProlog;
    // The size of the file last loaded, to size the written text by.
    size_t m_nSourceBytes = 0;
    int m_nConnectMatch = 0;
    int m_nIgnoreMatch = 0;
    int m_nRemoveMatch = 0;
    xml::XmlNode m_connected;
    int32_t m_nTagTableId = -1;
    std::filesystem::path m_tagTableCopy;
    IdataXMLTree* m_pTree = nullptr;
    std::string m_strXPath;
};
