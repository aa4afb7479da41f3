/*
 * Keeps the defined words of one window and moves them between the pair document's block, the
 * dialogs and the translation engine. ReadBlock and MakeBlock restore and save the list, Register
 * changes it one word at a time, and Extract only proposes a list that the dialog hands back
 * through Commit. Register and Commit change the list and switch first, then mark the document
 * modified, then call UpdateEngine. Everything visible goes through the one installed host, so
 * Extract, ShowSetupDlg and UpdateEngine return at once without it.
 */
#include "modules/defword/CdefwordMgr.h"

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/defword/CdefwordAssignor.h"
#include "modules/defword/CdefwordTables.h"
#include "modules/docparam/CdataDocParam.h"

#include <cstring>
#include <new>

namespace {

constexpr char kBlockHeader[] = "DFWD0000";
// Eight header characters plus the switch byte, so the first headword begins at offset 9. The
// closing NUL of kBlockHeader is not written.
constexpr size_t kHeaderSize = 9;

// Borrowed and never deleted here: the installer must keep the host alive or set null before
// destroying it.
IdefwordHost* g_host = nullptr;
int g_docOpenBusy = 0;

std::string trimSpaces(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void SetDefwordHost(IdefwordHost* host) { g_host = host; }
IdefwordHost* GetDefwordHost() { return g_host; }

// The flag changes before the toolbars update, so that a command asking IsDocOpenBusy meanwhile
// gets the new state. It is no counter: a single ResetDocOpenBusy ends any number of sets.
void SetDocOpenBusy()
{
    g_docOpenBusy = 1;
    if (g_host) g_host->UpdateToolbars();
}

void ResetDocOpenBusy()
{
    g_docOpenBusy = 0;
    if (g_host) g_host->UpdateToolbars();
}

bool IsDocOpenBusy() { return g_docOpenBusy != 0; }

int ShowDefwordMessage(const std::string& text, unsigned type)
{
    return g_host ? g_host->ShowMessage(text, type) : EdefwordMessage::kIdCancel;
}

void ShowDefwordLimitMessage()
{
    ShowDefwordMessage("定義語の登録は256件までです。\nこれ以上登録できません。", EdefwordMessage::kIconExclamation);
}

// The headword is Shift-JIS and is converted first, because message texts are UTF-8. Register
// overwrites on kIdYes alone, so Cancel counts as a refusal just like No.
int AskDefwordOverwrite(const std::string& word)
{
    return ShowDefwordMessage("\"" + DefwordUtf8(word) + "\" は、すでに登録されています。\n内容を上書きしますか？",
                              EdefwordMessage::kYesNo | EdefwordMessage::kIconQuestion);
}

std::string DefwordDroppedMessage(int position)
{
    if (position > 0) return "定義語の登録は256件までです。\n" + std::to_string(position) + "件目以降の抽出データは無視されます。";
    return "定義語の登録は256件までです。\n抽出したデータは無視されます。";
}

// With a null owner or host the chain stops before the host is asked, and ej keeps the caller's
// value.
bool CdefwordMgr::getDirection(bool& ej) const
{
    return m_pDocParam && g_host && g_host->GetDirection(*m_pDocParam, ej);
}

bool CdefwordMgr::SendToEngine(CengineAccessBase* engine)
{
    if (!engine) return false;
    // Without an owner the direction counts as English into Japanese. It picks the semantic table
    // that GetMeaningValue searches.
    const bool ej = !m_pDocParam || m_pDocParam->GetKind() == 0;
    CengineAccessParam param;
    param.SetAttributeModeTranSpec("", "-DEFINE", "", "");
    // The removal has to come first: words deleted from the list would otherwise stay registered,
    // and with the switch off it is the only request sent.
    if (!engine->Request(EengineRequest::kSetTranSpec, &param)) return false;
    if (!m_bUseDefword) return true;
    for (int i = 0; i < m_listDefword.GetCount(); ++i) {
        const CdataDefinedWordRecord& word = *m_listDefword.GetAt(i);
        if (word.m_strWord.empty() || word.m_strTran.empty()) continue;
        std::string value = GetMeaningValue(word.m_strSemantic, ej);
        if (!value.empty()) {
            // Trail bytes of Shift-JIS start at 0x40, so a comma byte is always a real comma and
            // can be swapped bytewise. " a,b " becomes "a", tab, "b"; trimSpaces takes off outer
            // spaces but leaves tabs.
            for (char& c : value)
                if (c == ',') c = '\t';
            value = trimSpaces(value);
        }
        param.Clear();
        param.SetAttributeModeTranSpec(word.m_strWord, "DEFINE", value, word.m_strTran);
        if (!engine->Request(EengineRequest::kSetTranSpec, &param)) return false;
    }
    return true;
}

bool CdefwordMgr::MakeBlock(std::vector<uint8_t>& out) const
{
    out.clear();
    size_t size = kHeaderSize;
    for (int i = 0; i < m_listDefword.GetCount(); ++i) {
        const auto& word = *m_listDefword.GetAt(i);
        // The 3 counts the line feeds. A list with the single word "ab", translation "c" and no
        // code needs 9 + 2 + 1 + 0 + 3 = 15 bytes.
        size += word.m_strWord.size() + word.m_strTran.size() + word.m_strSemantic.size() + 3;
    }
    try {
        // Reserving the full size keeps the appends below from reallocating, so a shortage of
        // memory shows up here, while out is still empty.
        out.reserve(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.insert(out.end(), kBlockHeader, kBlockHeader + 8);
    out.push_back(m_bUseDefword ? 1 : 0);
    for (int i = 0; i < m_listDefword.GetCount(); ++i) {
        const auto& word = *m_listDefword.GetAt(i);
        for (const std::string* field : {&word.m_strWord, &word.m_strTran, &word.m_strSemantic}) {
            out.insert(out.end(), field->begin(), field->end());
            out.push_back(0x0A);
        }
    }
    return true;
}

void CdefwordMgr::ReadBlock(const uint8_t* block, size_t size)
{
    if (!block || size <= 8) return;
    // Values 1 to 127 turn the switch on; 0 and the bytes 0x80 to 0xFF, which are negative when
    // signed, turn it off.
    m_bUseDefword = static_cast<int8_t>(block[8]) > 0 ? 1 : 0;
    const uint8_t* at = block + kHeaderSize;
    const uint8_t* const end = block + size;
    // The next 0x0A from at, never looking at or beyond end; null when there is none.
    auto nextLineFeed = [&end](const uint8_t* from) {
        return from < end ? static_cast<const uint8_t*>(std::memchr(from, 0x0A, static_cast<size_t>(end - from))) : nullptr;
    };
    while (at < end) {
        const uint8_t* wordEnd = nextLineFeed(at);
        if (!wordEnd) return;
        CdataDefinedWordRecord record;
        record.m_strWord.assign(at, wordEnd);
        at = wordEnd + 1;
        // A headword with nothing behind it is dropped, unlike a record that breaks off later.
        if (at >= end) return;
        bool broken = true;
        if (const uint8_t* tranEnd = nextLineFeed(at)) {
            record.m_strTran.assign(at, tranEnd);
            at = tranEnd + 1;
            if (at < end) {
                if (const uint8_t* codeEnd = nextLineFeed(at)) {
                    record.m_strSemantic.assign(at, codeEnd);
                    at = codeEnd + 1;
                    broken = false;
                }
            }
        }
        // A record cut off after its headword is still added with the fields that were complete,
        // then reading stops. "a", line feed, "b" at the end of the block gives the headword "a"
        // with an empty translation, because "b" has no line feed.
        m_listDefword.AddCopy(record);
        if (broken) return;
    }
}

void CdefwordMgr::Register(const std::string& word, const std::string& tran)
{
    const int saved = m_bUseDefword;
    m_bUseDefword = 1;
    bool ej = true;
    if (!getDirection(ej)) return;
    CdataDefinedWordRecord record;
    record.m_strWord = word;
    record.m_strTran = tran;
    // The dialog may change the headword, so the search below uses the record as it comes back.
    // Cancel restores the switch saved on entry.
    if (!g_host->EditRegister(*m_pDocParam, ej, record)) {
        m_bUseDefword = saved;
        g_host->FocusActiveView();
        return;
    }
    // Looking for a duplicate before testing the limit lets an existing word be replaced even in a
    // full list.
    const int found = m_listDefword.FindWord(record.m_strWord);
    if (found >= 0) {
        if (AskDefwordOverwrite(record.m_strWord) == EdefwordMessage::kIdYes) m_listDefword.GetAt(found)->Assign(record);
    } else if (!m_listDefword.IsFull()) {
        m_listDefword.AddCopy(record);
    } else {
        ShowDefwordLimitMessage();
    }
    // Done after each of the branches above, since the switch may have been turned on even where
    // the list stayed the same.
    g_host->MarkModified(*m_pDocParam);
    UpdateEngine();
    g_host->FocusActiveView();
}

void CdefwordMgr::Extract()
{
    if (!m_pDocParam || !g_host) return;
    DdefwordExtractSource source;
    CdefwordExtractor extractor;
    // Without sentences the extractor stays default-built and is run all the same, so this case
    // ends in the same result handling below.
    if (g_host->GetSentences(*m_pDocParam, source)) extractor = CdefwordExtractor(std::move(source));
    const bool ej = source.m_bEJ;
    const int result = extractor.Run();
    const auto& candidates = extractor.GetCandidates();
    if (result != 0) {
        ShowDefwordMessage("定義語の抽出処理が中断されました。", EdefwordMessage::kIconExclamation);
    } else if (candidates.empty()) {
        ShowDefwordMessage("定義語は抽出されませんでした。", EdefwordMessage::kIconInformation);
    } else {
        CdataDefinedWordList list;
        for (size_t i = 0; i < candidates.size(); ++i) {
            // Tested before the limit, so a repeated candidate is skipped silently even when the
            // list is full. A new one then brings the message and ends the loop, and the words
            // gathered so far still go to the assignor.
            if (list.FindWord(candidates[i]) >= 0) continue;
            if (list.IsFull()) {
                ShowDefwordMessage(DefwordDroppedMessage(static_cast<int>(i)), EdefwordMessage::kIconExclamation);
                break;
            }
            CdataDefinedWordRecord record;
            record.m_strWord = candidates[i];
            list.AddCopy(record);
        }
        CdefwordAssignor assignor(list, ej);
        const int assigned = assignor.Run();
        // 1 means an interrupted run, any other non-zero result an error. On 0 the dialog shows
        // the assignor's list with the switch on, while m_listDefword stays as it was until
        // Commit.
        if (assigned == 1) ShowDefwordMessage("訳振り処理が中断されました。", EdefwordMessage::kIconExclamation);
        else if (assigned != 0) ShowDefwordMessage("訳振り中にエラーが発生しました。", EdefwordMessage::kIconExclamation);
        else g_host->ShowSetupDlg(*this, assignor.GetList(), true);
    }
    g_host->FocusActiveView();
}

void CdefwordMgr::ShowSetupDlg()
{
    if (!m_pDocParam || !g_host) return;
    g_host->ShowSetupDlg(*this, m_listDefword, m_bUseDefword != 0);
    g_host->FocusActiveView();
}

// The owner does the resending; SendToEngine is not called directly here. Without an engine
// nothing is sent and the list simply stays in the manager.
void CdefwordMgr::UpdateEngine()
{
    if (!m_pDocParam || !g_host) return;
    CengineAccessBase* engine = g_host->GetEngine(*m_pDocParam);
    if (!engine) return;
    m_pDocParam->SetDictToEngine(engine, 0, 0, -1);
    m_pDocParam->SetDictToEngine(engine, 1, 1, -1);
}

void CdefwordMgr::Commit(const CdataDefinedWordList& list, bool useDefword)
{
    // List and switch are both in place before UpdateEngine, so that a hand-over reading this
    // manager finds the new state.
    m_listDefword.CopyFrom(list);
    m_bUseDefword = useDefword ? 1 : 0;
    if (m_pDocParam && g_host) g_host->MarkModified(*m_pDocParam);
    UpdateEngine();
}
