/*
 * Turns an XML file into records of translatable text and writes the file back with the originals
 * or the translations in place. Load parses the document and walks it once, filling m_records and
 * m_marks; an element from the tag table's ConnectList becomes a unit whose inline content forms
 * one sentence. MakeImportPieces joins the records into pieces, and SetPieceLines ties them to the
 * owner's sentence lines. Save walks the document again and fetches the texts by those lines, so
 * they must be set before it. The outline methods show the same nodes and records in a tree.
 */
#include "modules/dataxml/CdataXMLDoc.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/dataxml/CdataXMLUserTagManage.h"

#include "xml/XmlProgramText.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Copies the stretches between special characters in one go; from marks the start of the stretch
// not yet copied. A ">" is escaped in character data only and a quote in attribute values only:
// a<"b" becomes a&lt;"b" as text and a&lt;&quot;b&quot; as an attribute value.
void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = attribute ? nullptr : "&gt;"; break;
        case '"': entity = attribute ? "&quot;" : nullptr; break;
        default: break;
        }
        if (!entity)
            continue;
        out.append(text, from, i - from);
        out += entity;
        from = i + 1;
    }
    out.append(text, from);
}

std::string Escape(const std::string& text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text, attribute);
    return out;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool EqualsNoCase(std::string a, std::string b)
{
    // tolower is undefined for negative values, which a plain char above 0x7F may have, hence the
    // unsigned char parameter. Both strings came in by value, so the caller's copies stay
    // unchanged.
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// A comment's text may hold neither "--" nor a final "-".
std::string CommentText(std::string text)
{
    // The search resumes at the same place, not behind the inserted space, so runs of hyphens are
    // fully split: "---" becomes "- --", then "- - -", and the last test adds a space at the end.
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at))
        text.insert(at + 1, " ");
    if (!text.empty() && text.back() == '-')
        text += ' ';
    return text;
}

// A CDATA section's text may not hold "]]>": it is split over two sections.
std::string CDataText(const std::string& text)
{
    std::string out = "<![CDATA[";
    size_t from = 0;
    for (size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", from)) {
        // The cut falls between "]]" and ">": a]]>b gives one section holding a]] and a second one
        // holding >b. Neither section contains the end mark itself, and a parser reading both gets
        // the same characters back.
        out += text.substr(from, at + 2 - from) + "]]><![CDATA[";
        from = at + 2;
    }
    return out + text.substr(from) + "]]>";
}

// Unlike GetNodeValue, this gives the value unconverted and leaves the result code alone. The
// writing code uses it because the output is put together in the nodes' encoding and converted, if
// at all, at the very end by Save.
std::string NodeValue(const xml::XmlNode& node)
{
    std::string value;
    node.Value(value);
    return value;
}

// A plain copy of a node and its subtree as UTF-8 XML; an entity reference becomes its text, since
// the written document carries no document type to define it. value is room for node values.
void WriteCopy(const xml::XmlNode& node, std::string& out, std::string& value)
{
    switch (node.Type()) {
    case xml::kElementNode: {
        const std::string name = node.Name();
        out += '<';
        out += name;
        for (const xml::XmlNode& attribute : node.Attributes()) {
            out += ' ';
            out += attribute.Name();
            out += "=\"";
            // The buffer is shared with the nested calls for child nodes, so a value has to be
            // used up before the next call fills it again.
            attribute.Value(value);
            AppendEscaped(out, value, true);
            out += '"';
        }
        const std::vector<xml::XmlNode> children = node.Children();
        // An element without children is written in the short form, so <a></a> in the source comes
        // out as <a/>.
        if (children.empty()) {
            out += "/>";
            return;
        }
        out += '>';
        for (const xml::XmlNode& child : children)
            WriteCopy(child, out, value);
        out += "</";
        out += name;
        out += '>';
        return;
    }
    case xml::kTextNode:
        node.Value(value);
        AppendEscaped(out, value, false);
        return;
    case xml::kCDataSectionNode: out += CDataText(NodeValue(node)); return;
    case xml::kEntityReferenceNode: AppendEscaped(out, node.Text(), false); return;
    case xml::kProcessingInstructionNode: out += "<?" + node.Name() + " " + NodeValue(node) + "?>"; return;
    case xml::kCommentNode: out += "<!--" + CommentText(NodeValue(node)) + "-->"; return;
    // Other kinds of node, such as a document type, are left out of the copy.
    default: return;
    }
}

// For single copies. A caller that copies many nodes in a row passes its own buffer to the other
// overload and saves the allocations.
void WriteCopy(const xml::XmlNode& node, std::string& out)
{
    std::string value;
    WriteCopy(node, out, value);
}

// Closes the element whose start tag out ends with from start on: "/>" in place of ">" when nothing
// followed it.
void CloseElement(std::string& out, size_t start, std::string_view name)
{
    // start must be the size of out just after the start tag's ">". With out holding <b> and start
    // 3, nothing followed, and the last character is changed to give <b/>.
    if (out.size() == start) {
        out.back() = '/';
        out += '>';
        return;
    }
    out += "</";
    out += name;
    out += '>';
}

// Markup of the plainest kind, which the parser can be spared: character data (UTF-8 XML
// characters; no carriage return, delete or "]]>"), the five predefined entity references, and start,
// end and empty-element tags of ASCII names without colon, attributes or white space. Writes to
// out what parsing the text inside an element without xml:space and copying its content writes: a
// text that is only white space is dropped (as parsing drops it), the rest escaped, and an element
// left without content closes as an empty one. FALSE for anything else or anything ill-formed: the
// caller then drops what was written and lets the parser judge. run is room for a text.
bool WritePlainMarkup(std::string_view text, std::string& out, std::string& run)
{
    // Far below the parser's own limits of depth, name and text length.
    constexpr size_t kMaxDepth = 64, kMaxName = 256, kMaxText = 1u << 20;
    if (text.size() > kMaxText)
        return false;
    // An element that is still open: its name, as a view into text, and the size of out after its
    // start tag, which CloseElement compares to see whether anything was written inside.
    struct Open {
        std::string_view name;
        size_t start;
    };
    Open open[kMaxDepth];
    size_t depth = 0;
    bool blank = true;
    run.clear();
    // Runs before each tag and once at the end. A run of white space alone is dropped, but white
    // space next to other characters stays: " <b> x </b> " is written as <b> x </b>.
    const auto flush = [&] {
        if (!blank)
            AppendEscaped(out, run, false);
        run.clear();
        blank = true;
    };
    // Letters outside ASCII and the colon are missing on purpose: such names make the function
    // answer FALSE and leave the text to the parser, which knows the full name and namespace
    // rules.
    const auto isNameStart = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto isName = [&](char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '<') {
            flush();
            const bool end = i + 1 < n && text[i + 1] == '/';
            const size_t from = i + (end ? 2 : 1);
            size_t j = from;
            if (j == n || !isNameStart(text[j]))
                return false;
            // j stops at the first character that cannot belong to the name. What stands there
            // decides between end tag, empty-element tag and start tag; a space, as before an
            // attribute, fits none of them and ends in FALSE.
            while (j < n && isName(text[j]))
                ++j;
            const std::string_view name = text.substr(from, j - from);
            // Names beginning with "xml" are reserved.
            if (name.size() > kMaxName || (name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' &&
                                           (name[2] | 0x20) == 'l'))
                return false;
            if (end) {
                // An end tag must name the innermost open element. That refuses both a stray end
                // tag and crossed pairs such as <a><b></a></b>.
                if (j == n || text[j] != '>' || depth == 0 || open[depth - 1].name != name)
                    return false;
                CloseElement(out, open[--depth].start, name);
                i = j + 1;
            } else if (j + 1 < n && text[j] == '/' && text[j + 1] == '>') {
                out += '<';
                out += name;
                out += "/>";
                i = j + 2;
            } else if (j < n && text[j] == '>') {
                if (depth == kMaxDepth)
                    return false;
                out += '<';
                out += name;
                out += '>';
                // Pushed after the ">" has been written, so that the stored size is exactly what
                // CloseElement finds again when the element stayed empty.
                open[depth++] = {name, out.size()};
                i = j + 1;
            } else {
                return false;
            }
            continue;
        }
        if (c == '&') {
            static constexpr struct {
                std::string_view reference;
                char character;
            } kPredefined[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            // The comparison takes in the semicolon, and substr shortens itself at the end of the
            // text, so a reference cut off there matches nothing. Character references such as
            // &#65; are not in the table and go to the parser.
            const auto* entity = std::find_if(std::begin(kPredefined), std::end(kPredefined),
                                              [&](const auto& e) { return text.substr(i, e.reference.size()) == e.reference; });
            if (entity == std::end(kPredefined))
                return false;
            // The character itself joins the run and is escaped anew by flush. So &lt; comes out
            // as &lt; again, whereas &quot; comes out as a plain quote, which character data may
            // hold.
            run += entity->character;
            blank = false;
            i += entity->reference.size();
            continue;
        }
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F)
                return false;
            // The look back is at the source text and not at the run, so it is the literal
            // sequence "]]>" that is refused; a ">" written as &gt; after two brackets is
            // accepted.
            if (c == '>' && i >= 2 && text[i - 1] == ']' && text[i - 2] == ']')
                return false;
            if (c != ' ' && c != '\t' && c != '\n')
                blank = false;
            run += static_cast<char>(c);
            ++i;
            continue;
        }
        // A UTF-8 sequence of an XML character: well-formed, and not U+FFFE or U+FFFF.
        char32_t value = 0;
        const size_t length = xml::DecodeUtf8Char(text, i, value);
        if (length == 0 || value == 0xFFFE || value == 0xFFFF)
            return false;
        run.append(text, i, length);
        blank = false;
        i += length;
    }
    // An element is still open at the end, so the text is not well-formed on its own.
    if (depth != 0)
        return false;
    flush();
    return true;
}

// A missing encoding name counts as UTF-8, the default of XML.
bool IsUtf8(const std::string& name) { return name.empty() || EqualsNoCase(name, "UTF-8") || EqualsNoCase(name, "UTF8"); }

}  // namespace

// owner supplies the sentence lines and settings the paths and the tag table. Both are tested for
// null before use: without an owner GetSentenceText gives empty texts, and without settings no tag
// table applies. Here only the name for the private copy of the tag table is chosen; Load creates
// the copy.
CdataXMLDoc::CdataXMLDoc(CdataNBase* owner, CdataAppParam* settings) : m_pOwner(owner), m_pSettings(settings)
{
    if (m_pSettings && !m_pSettings->GetPath().m_strWorkPath.empty())
        m_tagTableCopy = CdataWorkFile::MakeUniqueFileName(m_pSettings->GetPath().m_strWorkPath, "xxx", ".xml");
}

CdataXMLDoc::~CdataXMLDoc()
{
    Clear();
    if (!m_tagTableCopy.empty()) {
        // Removing with an error code does not throw, so a copy that cannot be deleted is ignored
        // and no exception leaves the destructor.
        std::error_code ec;
        fs::remove(m_tagTableCopy, ec);
    }
}

void CdataXMLDoc::Clear()
{
    // m_firstRecord refers to the records by their number, so the two have to be emptied together.
    // The document itself stays.
    m_records.clear();
    m_firstRecord.Clear();
    m_marks.clear();
    m_strProlog.clear();
    m_connected = {};
}

std::string CdataXMLDoc::EscapeText(const std::string& text) { return Escape(text, false); }

std::string CdataXMLDoc::EscapeAttribute(const std::string& text) { return Escape(text, true); }

bool CdataXMLDoc::Load(const std::string& path)
{
    // A table id of 0 or less means that no table is used. m_pTagTable then stays null, there are
    // no units, and text, comments and CDATA sections become separate records.
    m_nTagTableId = m_pSettings ? m_pSettings->m_nXmlTagTableId : -1;
    m_pTagTable = nullptr;
    m_pTagTableOwner.reset();
    if (m_nTagTableId > 0 && m_pSettings && m_pSettings->m_pXMLTagTable) {
        // The table set is kept in a member as long as the table found in it is in use.
        m_pTagTableOwner = m_pSettings->m_pXMLTagTable;
        m_pTagTable = m_pTagTableOwner->FindTagTable(m_nTagTableId);
    }
    // The records and marks hold nodes of the document about to be released.
    Clear();
    m_pDocument = std::make_unique<xml::XmlDocument>();
    std::error_code sizeError;
    const uintmax_t bytes = fs::file_size(path, sizeError);
    // Serves just as a size hint for the buffer in Save. An unknown size counts as 0, and the cap
    // of 1 GiB keeps a huge file from asking for an even larger reservation.
    m_nSourceBytes = sizeError ? 0 : static_cast<size_t>(std::min<uintmax_t>(bytes, 1u << 30));
    if (!SetResult(m_pDocument->LoadFile(path))) {
        RecordParseError(*m_pDocument);
        return false;
    }
    m_nConnectMatch = m_nIgnoreMatch = m_nRemoveMatch = 0;
    AnalyzeNode(m_pDocument->GetDocumentNode(), 0);
    if (m_nTagTableId > 0 && m_pSettings && !m_tagTableCopy.empty()) {
        // The copy is renewed by each successful load that uses a table, hence the overwriting. A
        // failure to copy lands in ec and does not fail the load.
        std::error_code ec;
        fs::copy_file(m_pSettings->GetFileSetting().XMLTagFilterTable, m_tagTableCopy,
                      fs::copy_options::overwrite_existing, ec);
    }
    return true;
}

bool CdataXMLDoc::Validate(const std::string& path)
{
    // The parser gets the file's own folder first and then, when a common path is set, its DTD
    // subfolder. The check works on a document of its own, so the loaded one and its records stay
    // as they are.
    std::vector<fs::path> folders{fs::path(path).parent_path()};
    if (m_pSettings && !m_pSettings->GetPath().m_strCommonPath.empty())
        folders.push_back(fs::path(m_pSettings->GetPath().m_strCommonPath) / "DTD");
    xml::XmlDocument document;
    const bool valid = SetResult(document.LoadFileValidating(path, folders));
    if (!valid)
        RecordParseError(document);
    return valid;
}

bool CdataXMLDoc::Save(const std::string& path, int mode)
{
    if (!m_pDocument || !m_pDocument->IsLoaded())
        return SetResult(xml::kErrorNoDocument);
    std::string out;
    // Room for about the document as loaded: growing a text of megabytes step by step copies it
    // over and over.
    out.reserve(m_nSourceBytes + m_nSourceBytes / 4);
    // Both ways of speeding up units serve the translation, mode 0. Originals are composed one by
    // one in ComposeUnitOriginal.
    m_bUnitsTogether = mode == 0;
    m_bPlainUnits = mode == 0 && PlainUnitsAllowed();
    const bool built = BuildOutput(m_pDocument->GetDocumentNode(), mode, out);
    // Reset before the result is tested, so that a failed build leaves no parsed units behind.
    // Their record numbers and texts hold for this one run and would be wrong after the sentences
    // change.
    m_bUnitsTogether = m_bPlainUnits = false;
    m_unitRecords.clear();
    m_unitContent.clear();
    m_pUnits.reset();
    if (!built)
        return false;
    // Originals keep the document's encoding too: a pair document carries its original this way,
    // and the encoding must survive until the translation is written.
    if (!IsUtf8(m_strEncoding))
        return SetResult(xml::XmlDocument::WriteEncoded(path, out, m_strEncoding));
    // The file is opened after the whole output has been built, so a unit that does not parse
    // leaves an existing file untouched.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    // Tested after close, because an error may not show until the buffered rest is written.
    return SetResult(file ? xml::kOk : xml::kErrorFileUnreadable);
}

// ---------------------------------------------------------------------------------------------
// Analysis

void CdataXMLDoc::AddRecord(const xml::XmlNode& node, uint32_t flags, std::string text, int level,
                            const xml::XmlNode& owner)
{
    // The index stores record numbers and reads the nodes back through the lambda. The size before
    // emplace_back is the number the new record is about to get. A second record of a node, such
    // as the source text of a comment, is not indexed, so FindRecord leads to the one that holds
    // the content.
    if ((flags & kXmlSecondRecord) == 0)
        m_firstRecord.Insert(node, static_cast<uint32_t>(m_records.size()),
                             [this](uint32_t r) -> const xml::XmlNode& { return m_records[r].node; });
    CdataXMLInfo& record = m_records.emplace_back();
    record.node = node;
    record.flags = flags;
    record.level = level;
    record.text = std::move(text);
    record.owner = owner;
}

CdataXMLInfo* CdataXMLDoc::FindRecord(const xml::XmlNode& node)
{
    uint32_t r = 0;
    if (!m_firstRecord.Find(node, [this](uint32_t k) -> const xml::XmlNode& { return m_records[k].node; }, r))
        return nullptr;
    // The pointer goes into the vector of records and holds until the next AddRecord, which may
    // move them.
    return &m_records[r];
}

void CdataXMLDoc::AddMarks(const xml::XmlNode& node, int kind, bool subtree)
{
    m_marks.push_back({node, kind});
    if (!subtree)
        return;
    // Descends through child nodes; attributes get no mark this way.
    for (const xml::XmlNode& child : node.Children())
        AddMarks(child, kind, true);
}

void CdataXMLDoc::AddSelectionNamespace(const std::string& name, const std::string& value)
{
    const std::string old = m_pDocument->GetSelectionNamespaces();
    // A prefix declared before stays as it was: a second declaration of it would be refused.
    if (old.find(name + "='") != std::string::npos)
        return;
    const std::string declaration = name + "='" + value + "'";
    m_pDocument->SetSelectionNamespaces(old.empty() ? declaration : old + " " + declaration);
}

// Looks the name up in the three lists in the order connect, ignore, remove and raises the counter
// of the first one that holds it. The return value does not say which list it was: callers save
// the counters beforehand and compare.
bool CdataXMLDoc::MatchTagLists(const std::string& name)
{
    if (!m_pTagTable)
        return false;
    auto holds = [&](const std::vector<std::string>& list) { return std::find(list.begin(), list.end(), name) != list.end(); };
    if (holds(m_pTagTable->ConnectList))
        ++m_nConnectMatch;
    else if (holds(m_pTagTable->IgnoreList))
        ++m_nIgnoreMatch;
    else if (holds(m_pTagTable->RemoveList))
        ++m_nRemoveMatch;
    else
        return false;
    return true;
}

bool CdataXMLDoc::AddAttributeRecords(const xml::XmlNode& element, bool inUnit, int /*level*/)
{
    // Examines the children of the element, not the element itself. Callers run it for the
    // elements they visit, so an element's attributes are recorded while its parent is being
    // handled. The tag table must not be null here.
    std::vector<xml::XmlNode> children;
    if (GetChildNodes(element, children) < 0)
        return false;
    for (const xml::XmlNode& child : children) {
        if (child.Type() != xml::kElementNode)
            continue;
        const std::string name = xml::ToProgramText(child.Name());
        if (name.empty())
            continue;
        for (const std::string& entry : m_pTagTable->AttrList) {
            const size_t brace = entry.find('{');
            // An entry names the tag before the brace and attributes after it. With img{alt} the
            // tag is img, and an attribute alt is found at position 4 and recorded; a name found
            // at position 0 is taken for the tag and passed over.
            const std::string tag = brace != std::string::npos && brace > 0 ? entry.substr(0, brace) : entry;
            if (name != tag)
                continue;
            for (const xml::XmlNode& attribute : child.Attributes()) {
                const std::string attributeName = xml::ToProgramText(attribute.Name());
                const size_t at = attributeName.empty() ? std::string::npos : entry.find(attributeName);
                if (at == std::string::npos || at == 0)
                    continue;
                // Inside a unit the record names the connected element as its owner, which makes
                // it share the lines of the unit's piece.
                AddRecord(attribute, inUnit ? kXmlUnit | kXmlAttribute : kXmlAttribute, GetNodeValue(attribute), -1,
                          inUnit ? m_connected : xml::XmlNode());
                AddMarks(attribute, kXmlMarkAttribute, false);
            }
        }
    }
    return true;
}

bool CdataXMLDoc::AnalyzeNode(const xml::XmlNode& node, int level)
{
    // Once per visited node, so that the caller's window stays responsive while a large document
    // is analyzed.
    PumpMessages();
    std::vector<xml::XmlNode> children;
    if (GetChildNodes(node, children) < 0)
        return false;
    for (const xml::XmlNode& child : children) {
        switch (GetNodeType(child)) {
        case xml::kElementNode: {
            for (const xml::XmlNode& attribute : child.Attributes()) {
                const std::string name = attribute.Name();
                if (name.find("xmlns:") != std::string::npos)
                    AddSelectionNamespace(name, NodeValue(attribute));
            }
            if (m_pTagTable && !m_pTagTable->AttrList.empty() && !AddAttributeRecords(child, false, level + 1))
                return false;
            // MatchTagLists raises one of three counters. Comparing two of them with these saved
            // values shows the list; if neither moved, it was the remove list.
            const int connect = m_nConnectMatch, ignore = m_nIgnoreMatch;
            if (MatchTagLists(xml::ToProgramText(child.Name()))) {
                // Has to be set before the unit is analyzed, because the records made there take
                // it as their owner, and emptied afterwards so that later records do not join this
                // unit.
                m_connected = child;
                if (m_nConnectMatch != connect) {
                    // The empty owner is what marks this record as the head of a unit:
                    // MakeImportPieces, ParseUnitsTogether and BuildOutput recognize it by that.
                    // It must be added before AnalyzeUnit so that it comes before its members.
                    AddRecord(child, kXmlUnit, GetNodeXml(child), -1, {});
                    AnalyzeUnit(child, level);
                    AddMarks(child, kXmlMarkUnit, false);
                } else if (m_nIgnoreMatch != ignore) {
                    // An ignored or removed element becomes a single record with its whole XML.
                    // The walk does not go below it, so its text makes no records and does not
                    // come up for translation.
                    AddRecord(child, kXmlKept | kXmlMarkup, GetNodeXml(child), level, child);
                    AddMarks(child, kXmlMarkKept, true);
                } else {
                    AddRecord(child, kXmlRemoved | kXmlMarkup, GetNodeXml(child), level, child);
                    AddMarks(child, kXmlMarkRemoved, true);
                }
                m_connected = {};
            } else if (!AnalyzeNode(child, level + 1)) {
                return false;
            }
            break;
        }
        case xml::kTextNode: AddRecord(child, kXmlText, GetNodeValue(child), -1, {}); break;
        case xml::kCDataSectionNode: AddRecord(child, kXmlCData, GetNodeValue(child), -1, {}); break;
        case xml::kCommentNode: AddRecord(child, kXmlComment, GetNodeValue(child), -1, {}); break;
        case xml::kEntityReferenceNode: AddRecord(child, kXmlEntityRef, GetNodeText(child), -1, {}); break;
        case xml::kProcessingInstructionNode:
            // The XML declaration arrives as a processing instruction with its parts as
            // attributes. Together with the document type it forms the prolog, which is later put
            // before each unit's text so that the unit is parsed under the same conditions as the
            // document.
            if (child.Name() == "xml") {
                for (const xml::XmlNode& pseudo : child.Attributes())
                    if (pseudo.Name() == "encoding")
                        m_strEncoding = GetNodeValue(pseudo);
                m_strProlog += GetNodeXml(child);
            }
            break;
        case xml::kDocumentTypeNode: m_strProlog += GetNodeXml(child); break;
        default: break;
        }
    }
    return true;
}

bool CdataXMLDoc::AnalyzeUnit(const xml::XmlNode& element, int level)
{
    if (!HasChildNodes(element)) {
        // The unit's head record was added just before this call, so the lookup finds it.
        if (CdataXMLInfo* record = FindRecord(element))
            record->flags |= kXmlEmptyUnit;
        return true;
    }
    return AnalyzeUnitChildren(element, level, false);
}

bool CdataXMLDoc::AnalyzeUnitContent(const xml::XmlNode& element, int level)
{
    return AnalyzeUnitChildren(element, level, true);
}

bool CdataXMLDoc::AnalyzeUnitChildren(const xml::XmlNode& element, int level, bool nested)
{
    // Flags shared by the records of this level. For <p>Hello <b>big</b> world</p> with p in the
    // ConnectList, the records after the head are the text "Hello ", the tag <b>, the text "big",
    // the tag </b> and the text " world".
    const uint32_t in = kXmlUnit | (nested ? kXmlInUnit : 0u);
    const uint32_t source = kXmlSecondRecord | kXmlSource | kXmlMarkup | kXmlKept | in;
    std::vector<xml::XmlNode> children;
    if (GetChildNodes(element, children) < 0)
        return false;
    for (const xml::XmlNode& child : children) {
        switch (GetNodeType(child)) {
        case xml::kElementNode: {
            if (m_pTagTable && !m_pTagTable->AttrList.empty() && !AddAttributeRecords(child, true, level + 1))
                return false;
            // Saved to tell which list matched. Each branch puts its counter back, so matches
            // inside a unit leave the totals as they were.
            const int ignore = m_nIgnoreMatch, remove = m_nRemoveMatch, connect = m_nConnectMatch;
            MatchTagLists(xml::ToProgramText(child.Name()));
            // A ConnectList element inside a unit is an ordinary inline element.
            m_nConnectMatch = connect;
            if (m_nIgnoreMatch != ignore) {
                m_nIgnoreMatch = ignore;
                AddRecord(child, kXmlSource | kXmlMarkup | kXmlKept | in, GetNodeXml(child), level, m_connected);
                AddMarks(child, kXmlMarkKept, true);
            } else if (m_nRemoveMatch != remove) {
                m_nRemoveMatch = remove;
                AddRecord(child, kXmlMarkup | kXmlRemoved | in, GetNodeXml(child), level, m_connected);
                AddMarks(child, kXmlMarkRemoved, true);
            } else if (GetNodeText(child).empty()) {
                // An element without text, such as <br/>, has nothing to translate and goes into
                // the sentence whole, as one piece of markup.
                AddRecord(child, kXmlSource | kXmlMarkup | kXmlKept | kXmlUnit, GetNodeXml(child), level, m_connected);
                AddMarks(child, kXmlMarkKept, true);
            } else {
                const bool hasChildren = HasChildNodes(child);
                // An element with text is split into start tag, content and end tag, so that its
                // text can be translated in place. The order of these calls is the order in which
                // the sentence is joined.
                AddTagRecord(child, true, hasChildren, level);
                if (hasChildren && AnalyzeUnitContent(child, level + 1))
                    AddTagRecord(child, false, hasChildren, level);
            }
            break;
        }
        case xml::kTextNode: AddRecord(child, kXmlText | in, GetNodeValue(child), level, m_connected); break;
        case xml::kCDataSectionNode:
            // Two records for one node: first the source with its delimiters, which goes into the
            // unit's sentence, then the bare content, which is the record a lookup finds.
            AddRecord(child, source, GetNodeXml(child), level, m_connected);
            AddRecord(child, kXmlCData | in, GetNodeValue(child), level, m_connected);
            break;
        case xml::kCommentNode:
            AddRecord(child, source, GetNodeXml(child), level, m_connected);
            AddRecord(child, kXmlComment | in, GetNodeValue(child), level, m_connected);
            break;
        case xml::kEntityReferenceNode: AddRecord(child, source, GetNodeXml(child), level, m_connected); break;
        case xml::kProcessingInstructionNode:
            AddRecord(child, kXmlSource | kXmlMarkup | kXmlKept | in, GetNodeXml(child), level, m_connected);
            AddMarks(child, kXmlMarkKept, false);
            break;
        default: break;
        }
    }
    return true;
}

void CdataXMLDoc::AddTagRecord(const xml::XmlNode& element, bool start, bool hasChildren, int level)
{
    const std::string name = xml::ToProgramText(element.Name());
    std::string text;
    if (start) {
        std::string attributes;
        // Values are escaped so that the tag parses back into the same attribute values.
        for (const xml::XmlNode& attribute : element.Attributes())
            attributes += xml::ToProgramText(attribute.Name()) + "=\"" + EscapeAttribute(GetNodeValue(attribute)) + "\" ";
        // Takes away the separator after the last attribute, so that the tag ends in "> rather
        // than with a space before the bracket.
        while (!attributes.empty() && attributes.back() == ' ')
            attributes.pop_back();
        const std::string head = attributes.empty() ? "<" + name : "<" + name + " " + attributes;
        text = head + (hasChildren ? ">" : "/>");
    } else {
        text = "</" + name + ">";
    }
    // A tag pair around content is marked as lying in the unit. An element without children has no
    // end tag to follow and counts as kept source in one record.
    const uint32_t flags = hasChildren ? kXmlUnit | kXmlInUnit | kXmlMarkup : kXmlUnit | kXmlKept | kXmlMarkup | kXmlSource;
    // Looking the element up finds its start tag, the first of its records.
    AddRecord(element, flags, text, level, m_connected);
    if (flags & kXmlKept)
        AddMarks(element, kXmlMarkKept, false);
    if (flags & kXmlInUnit)
        AddMarks(element, kXmlMarkTag, false);
}

// ---------------------------------------------------------------------------------------------
// Import pieces and lines

std::vector<CdataXMLDoc::Dpiece> CdataXMLDoc::MakeImportPieces() const
{
    std::vector<Dpiece> pieces;
    // A unit's piece by its element: the node of the piece's first record.
    CdataXMLNodeIndex units;
    // A piece of a unit has its head record at the front of its list, so the element can be read
    // back from there and the index needs to hold no more than piece numbers.
    const auto unitOf = [&](uint32_t p) -> const xml::XmlNode& { return m_records[pieces[p].records.front()].node; };
    for (size_t r = 0; r < m_records.size(); ++r) {
        const CdataXMLInfo& record = m_records[r];
        if (record.flags & kXmlUnit) {
            if (!record.owner) {
                // The connected element's own record opens its unit's piece.
                pieces.push_back({{}, &record, false, {r}, true});
                units.Insert(record.node, static_cast<uint32_t>(pieces.size() - 1), unitOf);
                continue;
            }
            uint32_t unit = 0;
            // The head comes before its members in m_records, so its piece already exists. A
            // member whose owner has no piece is passed over.
            if (!units.Find(record.owner, unitOf, unit))
                continue;
            Dpiece& piece = pieces[unit];
            piece.records.push_back(r);
            const uint32_t kind = record.flags & (kXmlText | kXmlMarkup | kXmlAttribute | kXmlComment | kXmlCData);
            // A unit's sentence is its markup: text is escaped, a comment or CDATA section comes as its
            // source record, and attributes travel inside their tags.
            if (kind == kXmlText)
                piece.text += EscapeText(record.text);
            else if (kind & kXmlMarkup)
                piece.text += record.text;
            continue;
        }
        // Outside units there is no joining: a record of a text-bearing kind makes a piece by
        // itself. The pieces point into m_records and must not be used once the records change.
        if (record.flags & kXmlTextBearing)
            pieces.push_back({record.text, &record, (record.flags & kXmlAttribute) != 0, {r}});
    }
    return pieces;
}

void CdataXMLDoc::SetPieceLines(const Dpiece& piece, int32_t firstLine, int32_t lastLine)
{
    // All records of a piece get the same range, the unit's head included, since ComposeUnit later
    // reads the lines from the head. The numbers in the piece must come from the current records.
    for (size_t r : piece.records) {
        m_records[r].firstLine = firstLine;
        m_records[r].lastLine = lastLine;
    }
}

bool CdataXMLDoc::GetElementLines(int32_t element, int32_t& first, int32_t& last) const
{
    // element is the number of a record, counted from 0. On FALSE first and last are left
    // untouched.
    if (element < 0 || element >= GetElementCount())
        return false;
    first = m_records[static_cast<size_t>(element)].firstLine;
    last = m_records[static_cast<size_t>(element)].lastLine;
    return true;
}

void CdataXMLDoc::SetElementLines(int32_t element, int32_t first, int32_t last)
{
    if (element < 0 || element >= GetElementCount())
        return;
    m_records[static_cast<size_t>(element)].firstLine = first;
    m_records[static_cast<size_t>(element)].lastLine = last;
}

std::string CdataXMLDoc::GetSentenceText(int32_t line, int side) const
{
    // Lines count from 1. Side 0 asks for the original, other values for the translation; a
    // missing owner, a line out of range and a null text give an empty string.
    if (!m_pOwner || line < 1 || line > m_pOwner->GetLineCount())
        return {};
    const char* text = m_pOwner->GetText(line, side == 0 ? kNSideOrg : kNSideTrn, kNNumberLine);
    return text ? std::string(text) : std::string();
}

std::string CdataXMLDoc::DescribeSentence(int32_t line) const
{
    for (const CdataXMLInfo& record : m_records) {
        // The first text-bearing record that starts at this line decides. Further records with the
        // same first line, as a unit has them, are not looked at.
        if (record.firstLine != line || (record.flags & kXmlTextBearing) == 0)
            continue;
        std::string text = "XMLデータ：";
        if (record.flags & kXmlText)
            text += "テキスト";
        if (record.flags & kXmlAttribute)
            text += "属性テキスト";
        if (record.flags & kXmlComment)
            text += "コメント";
        if (record.flags & kXmlCData)
            text += "CDATAセクション";
        if (record.flags & kXmlEntityRef)
            text += "実体参照";
        return text;
    }
    return {};
}

std::string CdataXMLDoc::GetNodeXPath(const xml::XmlNode& node)
{
    if (!node || !m_pDocument)
        return {};
    // Answered here because MakeXPath tests the nodes below the document node and would not come
    // upon the document node itself.
    if (node.Type() == xml::kDocumentNode)
        return "/";
    std::string path;
    if (!MakeXPath(*m_pDocument, m_pDocument->GetDocumentNode(), node, {}, path))
        return {};
    return path;
}

// ---------------------------------------------------------------------------------------------
// Outline

bool CdataXMLDoc::SetTreeCtrl(IdataXMLTree* tree)
{
    if (!tree)
        return false;
    // Stored before the document is tested, so the tree is known even when there is nothing to
    // show yet.
    m_pTree = tree;
    if (!m_pDocument || !m_pDocument->IsLoaded())
        return false;
    return FillTree(GetDocumentElement(*m_pDocument), m_pTree->GetRootItem(), 0);
}

IdataXMLTree::Item CdataXMLDoc::InsertTreeItem(const xml::XmlNode& node, IdataXMLTree::Item parent)
{
    const int type = GetNodeType(node);
    int image = 0, selectedImage = 0;
    std::string label = GetNodeLabel(node, type, image, selectedImage);
    // Brackets around the label show that the node has a record. Elements and entity references
    // appear without one as well, to keep the structure visible; other nodes without a record get
    // no item, which 0 reports.
    if (FindRecord(node))
        label = "[" + label + "]";
    else if (type != xml::kElementNode && type != xml::kEntityReferenceNode)
        return 0;
    return m_pTree->AppendItem(parent, label, image, selectedImage, node);
}

bool CdataXMLDoc::FillTree(const xml::XmlNode& node, IdataXMLTree::Item parent, int level)
{
    if (!node || !m_pTree)
        return false;
    const IdataXMLTree::Item item = InsertTreeItem(node, parent);
    if (m_pTagTable && !m_pTagTable->AttrList.empty())
        for (const xml::XmlNode& attribute : node.Attributes())
            if (FindRecord(attribute))
                InsertTreeItem(attribute, item);
    const int type = GetNodeType(node);
    // The label of an entity or entity reference already contains its text, so the walk does not
    // go below it.
    if (type == xml::kEntityNode || type == xml::kEntityReferenceNode)
        return true;
    for (const xml::XmlNode& child : node.Children())
        if (!FillTree(child, item, level + 1) && GetResultCode() < 0)
            return false;
    return true;
}

IdataXMLTree::Item CdataXMLDoc::FindTreeItem(const xml::XmlNode& node, IdataXMLTree::Item parent)
{
    if (!m_pTree)
        return 0;
    // Searches depth first through the whole subtree; 0 means that the node has no item. The cost
    // grows with the size of the tree for every search.
    for (IdataXMLTree::Item item = m_pTree->GetFirstChild(parent); item; item = m_pTree->GetNextSibling(item)) {
        if (m_pTree->GetItemNode(item) == node)
            return item;
        if (const IdataXMLTree::Item below = FindTreeItem(node, item))
            return below;
    }
    return 0;
}

void CdataXMLDoc::RefreshMarks()
{
    if (!m_pTree)
        return;
    // Marks are applied in the order in which the analysis added them, so when a node has several,
    // the last one is set last. Nodes without an item are skipped.
    for (const CdataXMLSubInfo& mark : m_marks)
        if (const IdataXMLTree::Item item = FindTreeItem(mark.node, m_pTree->GetRootItem()))
            m_pTree->SetItemMark(item, mark.kind);
}

void CdataXMLDoc::SelectXPath(const std::string& xpath)
{
    if (!m_pDocument || !m_pTree)
        return;
    // Without a path the one stored by RememberItemXPath is used, so a selection can be found
    // again after the tree has been filled anew.
    const std::string path = xpath.empty() ? m_strXPath : xpath;
    if (path.empty())
        return;
    const xml::XmlNode node = SelectSingleNode(*m_pDocument, path);
    if (!node)
        return;
    m_pTree->SelectItem(FindTreeItem(node, m_pTree->GetRootItem()));
}

void CdataXMLDoc::RememberItemXPath(IdataXMLTree::Item item)
{
    if (item)
        m_strXPath = GetItemXPath(item);
}

std::string CdataXMLDoc::GetItemXPath(IdataXMLTree::Item item)
{
    // Item 0 stands for the current selection.
    if (!item && m_pTree)
        item = m_pTree->GetSelection();
    return GetNodeXPath(GetItemNode(item));
}

xml::XmlNode CdataXMLDoc::GetItemNode(IdataXMLTree::Item item)
{
    return item && m_pTree ? m_pTree->GetItemNode(item) : xml::XmlNode();
}

CdataXMLInfo* CdataXMLDoc::GetItemRecord(IdataXMLTree::Item item)
{
    const xml::XmlNode node = GetItemNode(item);
    return node ? FindRecord(node) : nullptr;
}

IdataXMLTree::Item CdataXMLDoc::FindNextTextItem(IdataXMLTree::Item start, IdataXMLTree::Item reference, bool& passed)
{
    if (!m_pTree)
        return 0;
    // Goes through the items below start in display order and returns the first text-bearing one
    // after reference. passed is shared by the nested calls, so the search carries on past the end
    // of a branch. Items below reference count as after it; a caller that starts with passed set
    // gets the first text item of all.
    for (IdataXMLTree::Item item = m_pTree->GetFirstChild(start); item; item = m_pTree->GetNextSibling(item)) {
        if (item == reference) {
            passed = true;
        } else if (passed) {
            const CdataXMLInfo* record = GetItemRecord(item);
            if (record && (record->flags & kXmlTextBearing))
                return item;
        }
        if (const IdataXMLTree::Item found = FindNextTextItem(item, reference, passed))
            return found;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Writing back

std::string CdataXMLDoc::PieceText(const CdataXMLInfo& record, uint32_t kind, int mode) const
{
    // Without lines there is no sentence to fetch. The callers for attributes and for nodes
    // outside units take the empty result as a sign to write the loaded value.
    if (record.firstLine < 1)
        return {};
    // An attribute takes up one line. For the others a last line smaller than the first counts as
    // a single line.
    const int32_t last = kind == kXmlAttribute ? record.firstLine : std::max(record.firstLine, record.lastLine);
    std::string text;
    for (int32_t line = record.firstLine; line <= last; ++line) {
        const std::string original = GetSentenceText(line, 0);
        if (mode == 0) {
            const std::string translation = GetSentenceText(line, 1);
            if (kind == kXmlText || kind == kXmlAttribute || kind == kXmlUnit) {
                if (line > record.firstLine)
                    text += ' ';
                text += translation.empty() ? original : translation;
            } else {
                text += translation.empty() ? original : " " + translation + " ";
            }
        } else {
            if ((kind == kXmlText || kind == kXmlUnit) && line > record.firstLine)
                text += ' ';
            text += kind == kXmlComment && record.owner ? Trim(original) : original;
        }
    }
    // An empty result would make BuildOutput write the loaded value again, so a text that was
    // emptied is replaced by this visible word.
    if (mode == 1 && kind == kXmlText && text.empty())
        return "(empty)";
    return text;
}

void CdataXMLDoc::WriteAttributes(const xml::XmlNode& element, bool useRecords, int mode, std::string& out)
{
    for (const xml::XmlNode& attribute : element.Attributes()) {
        std::string value = NodeValue(attribute);
        if (useRecords) {
            // A value is replaced only if the analysis recorded the attribute and its line gives a
            // text; otherwise the loaded value is written. DistributeTexts passes FALSE for
            // useRecords and keeps the loaded values throughout.
            if (const CdataXMLInfo* record = FindRecord(attribute); record && (record->flags & kXmlAttribute)) {
                const std::string text = PieceText(*record, kXmlAttribute, mode);
                if (!text.empty())
                    value = xml::FromProgramText(text);
            }
        }
        out += ' ';
        out += attribute.Name();
        out += "=\"";
        AppendEscaped(out, value, true);
        out += '"';
    }
}

bool CdataXMLDoc::BuildOutput(const xml::XmlNode& source, int mode, std::string& out)
{
    const bool top = source.Type() == xml::kDocumentNode;
    std::vector<xml::XmlNode> children;
    if (GetChildNodes(source, children) < 0)
        return false;
    for (const xml::XmlNode& child : children) {
        const CdataXMLInfo* record = FindRecord(child);
        const int type = GetNodeType(child);
        auto textOf = [&](uint32_t kind) {
            // Falls back to the node's own value when there is no record or no text. That is how
            // the content of ignored elements, which was never recorded, gets through unchanged.
            const std::string text = record ? PieceText(*record, kind, mode) : std::string();
            return text.empty() ? NodeValue(child) : xml::FromProgramText(text);
        };
        switch (type) {
        case xml::kElementNode: {
            // Elements of the remove list are missing from the translation but stay in the
            // originals.
            if (mode == 0 && record && (record->flags & kXmlRemoved) && !(record->flags & kXmlUnit))
                continue;
            const std::string name = child.Name();
            out += '<';
            out += name;
            WriteAttributes(child, true, mode, out);
            out += '>';
            const size_t start = out.size();
            // The head record of a unit: its content comes from the sentence, not from the child
            // nodes. Other elements are written by going down into them.
            if (record && (record->flags & kXmlUnit) && !record->owner) {
                if (!ComposeUnit(*record, child, mode, out))
                    return false;
            } else if (HasChildNodes(child) && !BuildOutput(child, mode, out)) {
                return false;
            }
            CloseElement(out, start, name);
            break;
        }
        case xml::kTextNode: AppendEscaped(out, textOf(kXmlText), false); break;
        case xml::kCDataSectionNode: out += CDataText(textOf(kXmlCData)); break;
        case xml::kEntityReferenceNode:
            if (mode == 0)
                AppendEscaped(out, record && record->firstLine > 0 ? textOf(kXmlEntityRef) : child.Text(), false);
            break;
        case xml::kProcessingInstructionNode:
            if (child.Name() == "xml") {
                out += "<?xml";
                for (const xml::XmlNode& pseudo : child.Attributes()) {
                    std::string value = NodeValue(pseudo);
                    // The declaration has to name the encoding in which Save writes the file, so
                    // the value comes from m_strEncoding.
                    if (pseudo.Name() == "encoding")
                        value = xml::FromProgramText(m_strEncoding);
                    out += " " + pseudo.Name() + "=\"" + value + "\"";
                }
                out += "?>";
            } else {
                out += "<?" + child.Name() + " " + NodeValue(child) + "?>";
            }
            break;
        case xml::kCommentNode: out += "<!--" + CommentText(textOf(kXmlComment)) + "-->"; break;
        default: continue;
        }
        // Nodes at document level are put on lines of their own; inside the document element a
        // line break would become part of the content.
        if (top)
            out += "\n";
    }
    return true;
}

bool CdataXMLDoc::PlainUnitsAllowed()
{
    // A document type could give elements default attributes or define entities.
    if (m_strProlog.find("<!") != std::string::npos)
        return false;
    // The prolog and namespaces that wrap every unit must parse on their own.
    const std::string namespaces = m_pDocument->GetSelectionNamespaces();
    xml::XmlDocument probe;
    // When this fails, the units take the way through the parser, where the error shows and is
    // recorded.
    return probe.LoadText(xml::FromProgramText(m_strProlog) + (namespaces.empty() ? "<ROOT>" : "<ROOT " + namespaces + ">") +
                          "</ROOT>") == xml::kOk;
}

// A document per unit costs more to set up than its few hundred bytes cost to parse: the units
// that are not plain markup are parsed some hundred at a time, from the first one not yet parsed
// on, each inside a wrapper element. The wrapper's name occurs in no unit's text, so no text can
// close or open one: each wrapper holds exactly its unit, parsed as it would be alone (with the
// same prolog and namespaces). The one document is stricter than the single ones in nothing but
// totals (depth by one level, entity expansion, IDs): when it fails, each of its units is parsed
// alone, which also names the one at fault. A batch at a time keeps the document small enough to
// stay in the cache, and its freed nodes serve the next one.
void CdataXMLDoc::ParseUnitsTogether(size_t first)
{
    constexpr size_t kUnitsTogether = 256;
    m_pUnits.reset();
    m_unitRecords.clear();
    m_unitContent.clear();
    // The texts end to end, with the end of each.
    std::string joined;
    std::vector<size_t> ends;
    for (size_t r = first; r < m_records.size() && m_unitRecords.size() < kUnitsTogether; ++r) {
        const CdataXMLInfo& record = m_records[r];
        if ((record.flags & kXmlUnit) == 0 || record.owner)
            continue;
        const std::string text = xml::FromProgramText(PieceText(record, kXmlUnit, 0));
        // A unit of plain markup is written without the parser.
        m_plainScratch.clear();
        // The text written here is thrown away; the call merely tests whether the unit needs the
        // parser. ComposeUnit writes it again when its turn comes. Such units do not count toward
        // the 256 of a batch.
        if (m_bPlainUnits && WritePlainMarkup(text, m_plainScratch, m_plainRun))
            continue;
        joined += text;
        ends.push_back(joined.size());
        m_unitRecords.push_back(r);
    }
    // A single unit gains nothing from a wrapper. Its number stays in m_unitRecords while the
    // content list is empty, which makes ComposeUnit parse it alone.
    if (m_unitRecords.size() < 2)
        return;
    // Searched over the joined texts: a name spanning two of them only costs another try.
    std::string name = "unit";
    for (int k = 0; joined.find(name) != std::string::npos; ++k)
        name = "unit" + std::to_string(k);
    const std::string namespaces = m_pDocument->GetSelectionNamespaces();
    std::string wrapped = xml::FromProgramText(m_strProlog) + (namespaces.empty() ? "<ROOT>" : "<ROOT " + namespaces + ">");
    // Per unit two names and the five characters of <></>, then seven for </ROOT>: with the name
    // unit that is 13 per unit on top of the texts.
    wrapped.reserve(wrapped.size() + joined.size() + ends.size() * (2 * name.size() + 5) + 7);
    size_t from = 0;
    for (const size_t end : ends) {
        wrapped += '<';
        wrapped += name;
        wrapped += '>';
        wrapped.append(joined, from, end - from);
        from = end;
        wrapped += "</";
        wrapped += name;
        wrapped += '>';
    }
    wrapped += "</ROOT>";
    auto document = std::make_unique<xml::XmlDocument>();
    // m_unitRecords stays filled on failure. ComposeUnit finds no content for these units, parses
    // them one by one and does not try a new batch before it has passed the last of them.
    if (document->LoadText(wrapped) != xml::kOk)
        return;
    std::vector<xml::XmlNode> wrappers = document->GetDocumentElement().Children();
    if (wrappers.size() != m_unitRecords.size())
        return;
    m_unitContent = std::move(wrappers);
    m_pUnits = std::move(document);
}

bool CdataXMLDoc::ComposeUnit(const CdataXMLInfo& record, const xml::XmlNode& element, int mode, std::string& out)
{
    // A translation is composed in one of three ways, the cheapest first: as plain markup without
    // the parser, from the batch parsed together, or by parsing the unit alone.
    if (mode != 0)
        return ComposeUnitOriginal(record, element, out);
    if (m_bPlainUnits) {
        const size_t mark = out.size();
        if (WritePlainMarkup(xml::FromProgramText(PieceText(record, kXmlUnit, 0)), out, m_plainRun)) {
            SetResult(xml::kOk);
            return true;
        }
        // Takes back what was written before the text turned out not to be plain, so that the next
        // way starts at a clean end of out.
        out.resize(mark);
    }
    if (const auto r = static_cast<size_t>(&record - m_records.data()); m_bUnitsTogether && r < m_records.size()) {
        // A unit outside the range of the current batch starts a new one. Units are composed in
        // the order of their records, so a batch is normally used up before the next begins.
        if (m_unitRecords.empty() || r < m_unitRecords.front() || r > m_unitRecords.back())
            ParseUnitsTogether(r);
        // The batch lists its record numbers in ascending order, so a binary search does. The
        // position found is also the position of the unit's wrapper in m_unitContent.
        const auto at = std::lower_bound(m_unitRecords.begin(), m_unitRecords.end(), r);
        if (!m_unitContent.empty() && at != m_unitRecords.end() && *at == r) {
            SetResult(xml::kOk);
            std::string value;
            for (const xml::XmlNode& child : m_unitContent[static_cast<size_t>(at - m_unitRecords.begin())].Children())
                WriteCopy(child, out, value);
            return true;
        }
    }
    const std::string text = PieceText(record, kXmlUnit, 0);
    const std::string namespaces = m_pDocument->GetSelectionNamespaces();
    const std::string wrapped = xml::FromProgramText(m_strProlog) + (namespaces.empty() ? "<ROOT>" : "<ROOT " + namespaces + ">") +
                                xml::FromProgramText(text) + "</ROOT>";
    // The error members are filled by this single parse; the batch keeps its own failure to
    // itself. A unit that does not parse here ends the whole Save.
    const std::unique_ptr<xml::XmlDocument> parsed = ParseXmlText(wrapped);
    if (!parsed)
        return false;
    for (const xml::XmlNode& child : parsed->GetDocumentElement().Children())
        WriteCopy(child, out);
    return true;
}

bool CdataXMLDoc::ComposeUnitOriginal(const CdataXMLInfo& record, const xml::XmlNode& element, std::string& out)
{
    const std::string namespaces = m_pDocument->GetSelectionNamespaces();
    const std::string wrapped = xml::FromProgramText(m_strProlog) + (namespaces.empty() ? "<ROOT>" : "<ROOT " + namespaces + ">") +
                                xml::FromProgramText(PieceText(record, kXmlUnit, 1)) + "</ROOT>";
    const std::unique_ptr<xml::XmlDocument> parsed = ParseXmlText(wrapped);
    // An edited original that no longer parses leaves the element empty; the rest is still written.
    if (!parsed)
        return true;
    // The text of the edited original by nesting level; as many levels as it has.
    std::vector<std::vector<std::string>> lists;
    // Level 1 is the top of the unit and fills lists[0]. The text Hello <b>big</b> world gives
    // lists[0] with "Hello " and " world", and lists[1] with "big". Comments and CDATA sections
    // are not collected.
    std::function<void(const xml::XmlNode&, size_t)> collect = [&](const xml::XmlNode& node, size_t level) {
        for (const xml::XmlNode& child : node.Children()) {
            if (child.Type() == xml::kTextNode) {
                // Grown on demand, so a level that is passed through without text of its own has
                // an empty list.
                if (lists.size() < level)
                    lists.resize(level);
                lists[level - 1].push_back(NodeValue(child));
            } else if (child.HasChildren()) {
                collect(child, level + 1);
            }
        }
    };
    collect(parsed->GetDocumentElement(), 1);
    std::vector<size_t> counters(lists.size(), 0);
    return DistributeTexts(element, lists, counters, 0, out);
}

bool CdataXMLDoc::DistributeTexts(const xml::XmlNode& source, std::vector<std::vector<std::string>>& lists,
                                  std::vector<size_t>& counters, int level, std::string& out)
{
    for (const xml::XmlNode& child : source.Children()) {
        switch (child.Type()) {
        case xml::kElementNode: {
            const std::string name = child.Name();
            out += '<';
            out += name;
            // Tags and attributes come from the loaded element; the edited sentence supplies
            // nothing but the texts. So a change to a tag in the sentence does not reach the file.
            WriteAttributes(child, false, 1, out);
            out += '>';
            const size_t start = out.size();
            if (!DistributeTexts(child, lists, counters, level + 1, out))
                return false;
            CloseElement(out, start, name);
            break;
        }
        case xml::kTextNode: {
            const size_t l = static_cast<size_t>(level);
            std::string text;
            // Draws the next text of the same nesting level, which works because both walks go in
            // document order. When the sentence holds fewer texts than the element, the ones left
            // over get an empty text.
            if (l < lists.size() && counters[l] < lists[l].size())
                text = lists[l][counters[l]++];
            const std::string value = NodeValue(child);
            // An unchanged value is written as it is, even when it is empty. Otherwise an empty
            // text becomes the same visible word that PieceText uses.
            AppendEscaped(out, text == value ? value : text.empty() ? std::string("(empty)") : text, false);
            break;
        }
        default: WriteCopy(child, out); break;
        }
    }
    return true;
}
