/*
 * Puts pasted text into a document as new entries, one for each non-empty line. The paste methods
 * share one loader, which splits the text, cuts pair lines at the tab and inserts the results one
 * after another; the counting method uses the same split. Init has to supply the document first,
 * or pastes answer -1. The format code and type name are kept only as per-document state.
 */
#include "modules/data/CdataNServices.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/dataxml/CdataOOXML.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reading stops at the length or at the first zero byte. One trailing carriage return is cut from
// each line, and a last line without a line feed still counts: "a\r\n\nb" gives "a" and "b".
std::vector<std::string> NonEmptyLines(const char* text, int32_t length)
{
    std::vector<std::string> out;
    if (!text || length <= 0) return out;
    const std::string all(text, strnlen(text, static_cast<size_t>(length)));
    size_t pos = 0;
    while (pos <= all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
        pos = end + 1;
    }
    return out;
}

} // namespace

int16_t CdataNIoStandIn::Init(CdataNBase* doc, const char* /*dataFolder*/, const char* /*workFolder*/,
                              int32_t /*number*/)
{
    m_pDoc = doc;
    return doc ? kNOk : kNBadArg;
}

int32_t CdataNIoStandIn::SegmentText(const char* text, int32_t length, int16_t /*flag*/)
{
    return static_cast<int32_t>(NonEmptyLines(text, length).size());
}

// Returns the number of entries inserted, or -1 when there were none. If an insertion fails
// midway, the earlier entries stay and are counted.
int32_t CdataNIoStandIn::InsertLines(const char* text, int32_t length, int32_t position, uint16_t numbering,
                                     bool pairs)
{
    if (!m_pDoc) return -1;
    const std::vector<std::string> lines = NonEmptyLines(text, length);
    // Insertion works by line, so a sentence number is converted first; one below 1 means before
    // everything.
    int32_t after = numbering == kNNumberSent ? (position < 1 ? 0 : m_pDoc->SentToLine(position)) : position;
    int32_t n = 0;
    for (const std::string& line : lines) {
        std::string org = line, trn;
        if (pairs) {
            // Only the first tab splits: "a\tb\tc" gives "a" and "b\tc". Without a tab the whole
            // line is the original and the entry is not flagged as translated.
            const size_t tab = line.find('\t');
            org = line.substr(0, tab);
            trn = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        }
        const uint16_t flags = trn.empty() ? 0 : kNFlagTranslated;
        if (m_pDoc->InsertSent(after, org.c_str(), trn.c_str(), MakeEntryHeader(flags, 0, 0, 0, 0, -1), nullptr,
                               kNNumberLine, 1) != kNOk) {
            return n > 0 ? n : -1;
        }
        // Moving on by one keeps the entries in the order of the text.
        ++after;
        ++n;
    }
    return n > 0 ? n : -1;
}

int32_t CdataNIoStandIn::PasteLineEntries(int32_t length, const char* text, int32_t position, int16_t /*lineFlag*/,
                                  uint16_t numbering)
{
    return InsertLines(text, length, position, numbering, false);
}

int32_t CdataNIoStandIn::PastePairEntries(int32_t length, const char* text, int32_t position, int16_t /*kind*/,
                                  uint16_t numbering, int16_t /*commaFlag*/)
{
    return InsertLines(text, length, position, numbering, true);
}

int32_t CdataNIoStandIn::PasteTextEntries(int32_t length, const char* text, int32_t position, uint16_t numbering,
                                  uint16_t /*side*/, int16_t /*option*/, int16_t /*progress*/)
{
    return InsertLines(text, length, position, numbering, false);
}

int16_t CdataNIoStandIn::Reset()
{
    m_wOrgFormat = 0;
    m_strTypeName.clear();
    return kNOk;
}

void CdataNIoStandIn::SetImportTypeName(const char* name)
{
    // At most 16 bytes are read, so a longer name needs no terminator. Null gives an empty name.
    m_strTypeName.assign(name ? name : "", name ? strnlen(name, 16) : 0);
}

int16_t CdataNIoStandIn::BuildTagPhrases(int32_t /*index*/, uint16_t /*numbering*/) { return kNOk; }

// The leading :: is needed because this member hides the free function of the same name.
std::string CdataXMLDocLink::ConvertXMLEntity(const std::string& text) const { return ::ConvertXMLEntity(text, 0); }
