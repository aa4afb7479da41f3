/*
 * Runs the parse of one document and hands its text to a segmenter. Parse puts the main file
 * through the DTD parser, then the further DTD files, and last reads the main file again from the
 * instance offset with the document parser. The passes share SgmlState, which carries the line
 * number, the instance offset and the document that receives messages. Messages go to the log
 * while one is open and to message boxes otherwise. Afterwards CollectTextRuns turns the node tree
 * into runs of file offsets, and the two feeding methods fetch the bytes of those runs.
 */
#include "modules/markup/CSgmlDocument.h"

#include "modules/markup/CNameStr.h"
#include "modules/markup/CSegMgrBase.h"
#include "modules/markup/CSgmlDocScanner.h"
#include "modules/markup/CSgmlDtdScanner.h"
#include "modules/markup/CSpPool.h"
#include "modules/markup/SgmlEntityFiles.h"
#include "modules/markup/SgmlParseState.h"
#include "notifex/CmsgApi.h"

#include <cstring>

namespace {

constexpr const char* kDocumentLabel = "文書ファイル";
constexpr const char* kWarningCaption = "警告";

// Sets the current document for one parse step and clears it again.
class CurrentDocument
{
public:
    // The destructor clears the pointer and does not restore an earlier one, so two of these must
    // not be nested.
    explicit CurrentDocument(CSgmlDocument* doc) { SgmlState().pDocument = doc; }
    ~CurrentDocument() { SgmlState().pDocument = nullptr; }
    CurrentDocument(const CurrentDocument&) = delete;
    CurrentDocument& operator=(const CurrentDocument&) = delete;
};

// Without a caption the box is an error, with one it is a notice.
void ShowBox(const std::string& text, const char* caption)
{
    CmsgApi messages;
    if (caption != nullptr) messages.SetCaption(caption);
    messages.Display(CmsgType::kBox | (caption != nullptr ? CmsgType::kNotice : CmsgType::kError), std::string_view(text));
}

}  // namespace

// Built at the first call and shared by all documents of the process, so two parses must not
// overlap.
SgmlParseState& SgmlState()
{
    static SgmlParseState state;
    return state;
}

void SgmlReportParseError(const std::string& tokenText, const char* message)
{
    SgmlParseState& state = SgmlState();
    // Outside a parse step no document is set, and the message is dropped.
    if (state.pDocument == nullptr) return;
    char line[64];
    std::snprintf(line, sizeof line, "%ld", state.nLine);
    state.pDocument->Error(state.strLabel + "(" + line + "行目): 'エラー文字 = " + tokenText.substr(0, 128) + "': " + message +
                           "\r\n");
}

bool CSgmlDocument::s_bOutOfMemory = false;

CSgmlDocument::CSgmlDocument() = default;

CSgmlDocument::~CSgmlDocument()
{
    CloseLog();
    Clear();
}

void CSgmlDocument::OutOfMemory()
{
    // Nothing stops at once: RunDocumentParser looks at this flag when the parser returns and then
    // fails.
    s_bOutOfMemory = true;
    ShowBox("メモリー不足", nullptr);
}

void CSgmlDocument::SetTagTables(std::unique_ptr<CSpExtTagTbl> translate, std::unique_ptr<CSpExtTagTbl> ignore)
{
    m_pTranslate = std::move(translate);
    m_pIgnore = std::move(ignore);
}

void CSgmlDocument::Clear()
{
    // The tokens go first, because tags point at elements that the loops below release.
    ReleaseTokens();
    m_strExternalId.clear();
    for (auto& c : m_parameterEntities) c.Clear();
    for (auto& c : m_generalEntities) c.Clear();
    for (auto& c : m_elements) c.Clear();
    SpPoolFreeChain(0);
    SgmlClearNames();
    // The tag tables go too, so they have to be set again before the next use.
    m_pTranslate.reset();
    m_pIgnore.reset();
    SgmlState().strDoctypeName.clear();
}

const std::string& CSgmlDocument::GetDoctypeName() const { return SgmlState().strDoctypeName; }

bool CSgmlDocument::OpenLog(const char* path)
{
    CloseLog();
    // No path means no log and counts as success. When the file can't be opened, m_pLog stays null
    // and messages go to boxes.
    if (path == nullptr || *path == '\0') return true;
    m_pLog = std::fopen(path, "wb");
    m_strLogPath = path;
    return m_pLog != nullptr;
}

void CSgmlDocument::CloseLog()
{
    if (m_pLog != nullptr) std::fclose(m_pLog);
    m_pLog = nullptr;
}

// An open log takes the message in place of the box; the prefix appears only in the log.
void CSgmlDocument::WriteLine(const char* prefix, const std::string& text, bool box, const char* caption)
{
    if (m_pLog != nullptr) {
        std::fprintf(m_pLog, "%s%s", prefix, text.c_str());
        return;
    }
    if (box) ShowBox(text, caption);
}

void CSgmlDocument::Error(const std::string& text)
{
    ++m_nParseErrors;
    WriteLine("error: ", text, true, nullptr);
}

// Not counted, so ReportErrors knows nothing of a plain warning.
void CSgmlDocument::Warning(const std::string& text) { WriteLine("warning: ", text, true, kWarningCaption); }

void CSgmlDocument::StructureWarning(const std::string& text)
{
    ++m_nStructureWarnings;
    WriteLine("warning: ", text, true, kWarningCaption);
}

// Code 1 stands for parse errors and 2 for structure warnings. When both occurred, the answer to 2
// is the one returned. Without a callback boxes are shown and the result is 0.
int CSgmlDocument::ReportErrors(const ReportFn& report)
{
    int result = 0;
    if (report) {
        if (m_nParseErrors != 0) result = report(1);
        if (m_nStructureWarnings != 0) result = report(2);
        return result;
    }
    if (m_nParseErrors != 0) ShowBox("構文解析時にエラーが発生しました!", nullptr);
    if (m_nStructureWarnings != 0) ShowBox("文書構造に不整合があります。", kWarningCaption);
    return result;
}

int CSgmlDocument::RunDtdParser(const char* path, bool mainDocument)
{
    SgmlParseState& state = SgmlState();
    state.strLabel = mainDocument ? kDocumentLabel : path;
    std::string text;
    // A DTD file is read again for every document; the document itself is new each time.
    if (!(mainDocument ? SgmlReadRegularFile(path, text) : SgmlReadFixedFile(path, text))) return -1;
    CurrentDocument current(this);
    state.bFailed = false;
    CSgmlDtdScanner::SetEntityFolders(m_entityFolders);
    // The scanner is given a pointer into the local text, which is why it is reset again before
    // this method returns.
    CSgmlDtdScanner::Reset(text.data(), text.size(), 0, path);
    const int result = SgmlParseDtd();
    CSgmlDtdScanner::PopAll();
    // The scanner must not keep pointing into the text freed here.
    CSgmlDtdScanner::Reset(nullptr, 0, 0, std::string());
    return (result != 0 || state.bFailed) ? -1 : 0;
}

int CSgmlDocument::RunDocumentParser(const char* path, int64_t offset)
{
    SgmlParseState& state = SgmlState();
    state.strLabel = kDocumentLabel;
    std::string text;
    if (!SgmlReadRegularFile(path, text)) return -1;
    // An offset outside the file means parsing from its start.
    if (offset < 0 || static_cast<uint64_t>(offset) > text.size()) offset = 0;
    CurrentDocument current(this);
    state.bFailed = false;
    s_bOutOfMemory = false;
    ReleaseTokens();
    // The offset is also the base, so token positions are offsets in the whole file; the feeding
    // methods rely on that.
    CSgmlDocScanner::Reset(text.data() + offset, text.size() - static_cast<size_t>(offset), offset);
    const int result = SgmlParseDocument();
    CSgmlDocScanner::Reset(nullptr, 0, 0);
    // Records of a parse that failed before the tree was built go with their chain.
    m_pending.RemoveAll();
    SpPoolFreeChain(1);
    return (result != 0 || state.bFailed || s_bOutOfMemory) ? -1 : 0;
}

int CSgmlDocument::Parse(const char* const* paths, const ReportFn& report, int)
{
    if (paths == nullptr) return -1;
    SgmlParseState& state = SgmlState();
    OpenLog(paths[kErrorLogPath]);
    // Stays negative unless the DTD pass finds where the instance begins.
    state.nInstanceOffset = -1;
    state.nLine = 1;
    state.strDoctypeName.clear();
    m_nParseErrors = 0;
    m_nStructureWarnings = 0;
    const char* document = paths[kDocumentPath];
    auto fail = [&] {
        CloseLog();
        return -1;
    };
    if (document != nullptr) {
        const int result = RunDtdParser(document, true);
        ReportErrors(report);
        if (result != 0) return fail();
    }
    // Saved because the DTD files below go through the same state and restart the line count.
    const int64_t instanceOffset = state.nInstanceOffset;
    const long instanceLine = state.nLine;
    // The list ends at the first null path or after kMaxDtdPaths entries. The counts start at zero
    // for each file, so each report speaks of that file alone.
    for (int i = 0; i < kMaxDtdPaths && paths[kFirstDtdPath + i] != nullptr; ++i) {
        m_nParseErrors = 0;
        m_nStructureWarnings = 0;
        state.nLine = 1;
        const int result = RunDtdParser(paths[kFirstDtdPath + i], false);
        ReportErrors(report);
        if (result != 0) return fail();
    }
    m_nParseErrors = 0;
    m_nStructureWarnings = 0;
    // The instance comes last, when the declarations of all DTD files are in place. If none was
    // found, Parse still succeeds with just the DTDs read.
    if (document != nullptr && instanceOffset >= 0) {
        state.nInstanceOffset = instanceOffset;
        state.nLine = instanceLine;
        const int result = RunDocumentParser(document, instanceOffset);
        ReportErrors(report);
        if (result != 0) return fail();
    }
    CloseLog();
    return 0;
}

// Walks the node tree in document order with its own stack instead of recursion. The runs are
// allocated here and the caller must delete them.
void CSgmlDocument::CollectTextRuns(CSpVector<CSgmlPos*>& runs)
{
    std::vector<int32_t> pending;
    auto pushSiblings = [&](int32_t first) {
        // Siblings go on the stack in reverse so that they come off in document order.
        const size_t mark = pending.size();
        for (int32_t n = first; n >= 0; n = m_nodes[static_cast<size_t>(n)].nNext) pending.push_back(n);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    };
    CSgmlPos* last = nullptr;
    auto add = [&](const CSgmlPos* pos) {
        // An absent tag, such as an end tag that was left out, adds nothing.
        if (pos == nullptr || pos->nLength <= 0) return;
        // Pieces that touch become one run: offset 10 with length 5, then offset 15 with length 3,
        // give offset 10 with length 8.
        if (last != nullptr && last->nOffset + last->nLength == pos->nOffset) {
            last->nLength += pos->nLength;
            return;
        }
        auto* run = new CSgmlPos;
        run->nOffset = pos->nOffset;
        run->nLength = pos->nLength;
        run->nKind = CSgmlPos::kData;
        runs.Add(run);
        last = run;
    };
    // An element of the translate table contributes its end tag after its children: a marker on
    // the stack (the node's index, negated and less one) stands for it.
    pushSiblings(m_nFirstTop);
    while (!pending.empty()) {
        const int32_t index = pending.back();
        pending.pop_back();
        if (index < 0) {
            // Node 0 is marked by -1, node 4 by -5, so a marker is never mistaken for an index.
            add(m_nodes[static_cast<size_t>(-index - 1)].pClose);
            continue;
        }
        const Node& node = m_nodes[static_cast<size_t>(index)];
        if (node.nKind == 0) {
            add(node.pOpen);
            continue;
        }
        const auto* tag = dynamic_cast<const CSgmlTag*>(node.pOpen);
        // A node without a known element has no flags: its tags are left out and its children are
        // still walked.
        const CSgmlElement* element = tag != nullptr ? tag->pElement : nullptr;
        const uint32_t flags = element != nullptr ? element->nFlags : 0;
        // Ignore wins over translate and drops the element with everything inside it.
        if (flags & CSgmlElement::kIgnore) continue;
        if (flags & CSgmlElement::kTranslate) {
            add(node.pOpen);
            // Pushed before the children, so it comes off after them. If only b is in the
            // translate table, "<p>a<b>c</b></p>" gives the single run "a<b>c</b>", offset 3 and
            // length 9.
            pending.push_back(-index - 1);
        }
        pushSiblings(node.nFirstChild);
    }
}

namespace {

int Feed(CSgmlDocument& doc, CSegMgrBase& segmenter, const std::function<bool(const CSgmlPos&, std::string&)>& read)
{
    CSpVector<CSgmlPos*> runs;
    doc.CollectTextRuns(runs);
    int result = 0;
    std::string text;
    for (int32_t i = 0; i < runs.GetCount(); ++i) {
        const CSgmlPos& run = *runs[i];
        // After a failed read nothing more is fed, but the loop goes on to delete the remaining
        // runs.
        if (result == 0) {
            if (!read(run, text)) {
                result = -1;
            } else {
                // The run's offset goes along, so the segmenter can relate its results to the
                // file.
                segmenter.SegmentAt(text.data(), static_cast<int32_t>(text.size()), run.nOffset);
            }
        }
        delete runs[i];
    }
    return result;
}

}  // namespace

int CSgmlDocument::FeedSegmenter(CSegMgrBase& segmenter, const std::string& path)
{
    // Tag-aware: the tags of translate-table elements come with the text.
    segmenter.SetFlags(3);
    if (path.empty()) return -1;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return -1;
    const int result = Feed(*this, segmenter, [&](const CSgmlPos& run, std::string& text) {
        // A short read gives no text.
        text.assign(static_cast<size_t>(run.nLength), '\0');
        const long saved = std::ftell(file);
        if (std::fseek(file, run.nOffset, SEEK_SET) != 0 ||
            std::fread(text.data(), 1, text.size(), file) != text.size()) {
            text.clear();
        }
        std::fseek(file, saved, SEEK_SET);
        // A run that can't be read is passed on as empty text and does not stop the others.
        return true;
    });
    std::fclose(file);
    return result;
}

int CSgmlDocument::FeedSegmenterFromText(CSegMgrBase& segmenter, const std::string& text, int32_t length)
{
    segmenter.SetFlags(3);
    // The offsets come from the parsed file, so text must hold the same bytes from its start.
    const int64_t limit = std::min<int64_t>(length, static_cast<int64_t>(text.size()));
    return Feed(*this, segmenter, [&](const CSgmlPos& run, std::string& out) {
        // A run that begins past the limit ends the feed with -1. One that crosses it is cut: with
        // limit 100, a run at 90 of length 20 gives 10 bytes.
        if (run.nOffset > limit) return false;
        const int64_t end = std::min<int64_t>(limit, int64_t{run.nOffset} + run.nLength);
        out.assign(text, static_cast<size_t>(run.nOffset), static_cast<size_t>(end - run.nOffset));
        return true;
    });
}
