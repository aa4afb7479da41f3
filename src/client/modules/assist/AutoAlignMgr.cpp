/*
 * Aligns a document's English and Japanese sentences through the library and rebuilds the document
 * from the answer. Data goes from Prepare's copied UTF-16 lists through Align, which leaves the
 * records in m_pEquivs, to ApplyResult, which applies them to texts read afresh from the document;
 * its sentences must not change in between. During Align the library calls back OnProgress,
 * OnMorph and OnDictEntry, which share m_nStatus with Align as phase and failure flag, and Lexicon
 * turns the engine's Shift-JIS answers into UTF-16 lists. Reset is what clears a cancel request,
 * so a fresh run after a cancel starts there.
 */
#include "modules/assist/AutoAlignMgr.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/settings/RegIniPath.h"

namespace {

const char* const kSetupFailed = "自動アラインの設定に失敗しました";
const char* const kAnchorFailed = "原文訳文の読み込みに失敗しました";
const char* const kCancelled = "自動アラインの実行をキャンセルしました";
const char* const kExecuteFailed = "自動アラインの実行に失敗しました";
const char* const kResultFailed = "自動アラインの結果の取得に失敗しました";

std::u16string ToUtf16(const std::string& sjis)
{
    std::u16string out;
    codepage::ToUTF16(codepage::kShiftJIS, sjis, out);
    return out;
}

std::string ToSjis(const char16_t* text)
{
    std::string out;
    if (text)
        codepage::FromUTF16(codepage::kShiftJIS, std::u16string_view(text), out);
    return out;
}

std::string Text(CdataNBase& doc, int32_t sentence, uint16_t side)
{
    const char* text = doc.GetText(sentence, side, kNNumberSent);
    return text ? text : "";
}

}  // namespace

// A failed load or setup leaves m_bReady false; Prepare and Align then report kFailed instead of
// touching the entry points.
AutoAlignMgr::AutoAlignMgr(std::string libraryPath, IautoAlignEngine* engine) : m_pEngine(engine)
{
    if (m_loader.Load(libraryPath))
        m_bReady = Setup();
}

AutoAlignMgr::~AutoAlignMgr()
{
    if (m_pEngine)
        m_pEngine->DisConnect();
    // The aligner's destructor calls into the library through m_destroy, so it has to run before
    // Unload clears that pointer.
    m_pAligner.reset();
    if (m_bReady)
        m_loader.Unload();
}

std::string AutoAlignMgr::DefaultLibraryPath()
{
    const std::string folder = kelmora::GetModuleFolder();
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / "libpairsync.so").string();
}

bool AutoAlignMgr::Setup()
{
    m_nCancel = 0;
    AutoAligner* aligner = nullptr;
    if (m_loader.CreateAligner("en", "ja", &aligner) < 0 || !aligner)
        return false;
    m_pAligner.reset(aligner);
    void* handle = m_pAligner->Handle();
    // The callbacks get this as their context, so the manager must keep its address as long as the
    // aligner lives.
    if (m_loader.m_setProgress(handle, &AutoAlignMgr::OnProgress, this) < 0 ||
        m_loader.m_setMorph(handle, &AutoAlignMgr::OnMorph, this) < 0) {
        m_strError = kSetupFailed;
        return false;
    }
    return m_loader.m_setDictEntry(handle, &AutoAlignMgr::OnDictEntry, this) >= 0;
}

void AutoAlignMgr::Reset()
{
    m_nCancel = 0;
    m_nStatus = kIdle;
    m_nEquivCount = 0;
    m_pEquivs = nullptr;
    m_nProgressCurrent = -1;
    m_nProgressTotal = -1;
    m_strError.clear();
    m_bPrepared = false;
}

bool AutoAlignMgr::Prepare(CdataNBase& doc)
{
    m_nStatus = kIdle;
    m_bPrepared = false;
    if (!m_bReady) {
        m_nStatus = kFailed;
        return false;
    }
    doc.FlushCurSent();
    std::vector<std::u16string> originals, translations;
    m_anchors.clear();
    const int32_t n = doc.GetSentCount();
    // Sentences count from 1 in the document and from 0 in the lists. An empty text gets a filler
    // instead of being left out, so that index i - 1 holds on both sides: a mark on sentence 3
    // gives the anchor (2, 2).
    for (int32_t i = 1; i <= n; ++i) {
        const std::string org = Text(doc, i, kNSideOrg);
        originals.push_back(ToUtf16(org.empty() ? kFillerOrg : org));
        if (doc.GetAlignMark(i, kNNumberSent) != 0)
            m_anchors.emplace_back(i - 1, i - 1);
        const std::string trn = Text(doc, i, kNSideTrn);
        translations.push_back(ToUtf16(trn.empty() ? kFillerTrn : trn));
    }
    const bool ej = doc.IsEJ() != 0;
    // The anchors need no swap here, since both of their indexes are equal.
    m_english = ej ? std::move(originals) : std::move(translations);
    m_japanese = ej ? std::move(translations) : std::move(originals);
    m_bPrepared = true;
    return true;
}

bool AutoAlignMgr::Align(CdataNBase& doc)
{
    return Prepare(doc) && Align();
}

bool AutoAlignMgr::Align()
{
    m_nStatus = kIdle;
    if (!m_bReady || !m_bPrepared || !m_pAligner) {
        m_nStatus = kFailed;
        return false;
    }
    void* handle = m_pAligner->Handle();
    // The pointers borrow from m_english and m_japanese, which must stay unchanged until the
    // library has returned.
    std::vector<const char16_t*> english, japanese;
    for (const auto& s : m_english) english.push_back(s.c_str());
    for (const auto& s : m_japanese) japanese.push_back(s.c_str());
    std::vector<std::array<int32_t, 2>> anchors;
    for (const auto& [en, ja] : m_anchors) anchors.push_back({en, ja});

    // The calls build on one another, so the first failure skips the rest and its text becomes the
    // error.
    const char* error = nullptr;
    if (m_loader.m_setSentences(handle, english.data(), static_cast<int32_t>(english.size()), japanese.data(),
                                static_cast<int32_t>(japanese.size())) < 0)
        error = kSetupFailed;
    else if (m_loader.m_setAnchor(handle, reinterpret_cast<const int32_t(*)[2]>(anchors.data()),
                                  static_cast<int32_t>(anchors.size())) < 0)
        error = kAnchorFailed;
    else if (m_loader.m_execute(handle) < 0)
        error = m_nCancel ? kCancelled : kExecuteFailed;
    else if (m_loader.m_getEquivArray(handle, &m_pEquivs, &m_nEquivCount) < 0 || m_nEquivCount < 0 ||
             (m_nEquivCount > 0 && !m_pEquivs))
        error = kResultFailed;
    // Pointer and count are reset together, so a failed run leaves no records for ApplyResult's
    // loop to read.
    if (error) {
        m_strError = error;
        m_pEquivs = nullptr;
        m_nEquivCount = 0;
        m_nStatus = kFailed;
    }
    // A cancel that OnProgress has seen stays a failure even when the library reports no error.
    if (m_nStatus != kFailed)
        m_nStatus = kSucceeded;
    return true;
}

int32_t AutoAlignMgr::ApplyResult(CdataNBase& doc, int32_t* badIndexes)
{
    if (badIndexes)
        *badIndexes = 0;
    doc.FlushCurSent();
    const int32_t n = doc.GetSentCount();
    std::vector<std::string> english, japanese;
    const bool ej = doc.IsEJ() != 0;
    // The texts are read again from the document, not from the prepared lists, so the fillers
    // cannot get into it.
    for (int32_t i = 1; i <= n; ++i) {
        (ej ? english : japanese).push_back(Text(doc, i, kNSideOrg));
        (ej ? japanese : english).push_back(Text(doc, i, kNSideTrn));
    }
    struct Pair {
        std::string english, japanese;
        bool fixed;
    };
    std::vector<Pair> pairs;
    std::vector<bool> usedEnglish(english.size()), usedJapanese(japanese.size());
    int32_t bad = 0;
    // An index outside the list, or one the result names again, is an empty side: nothing is
    // copied twice and nothing is lost.
    auto take = [&](int32_t index, const std::vector<std::string>& texts, std::vector<bool>& used) -> std::string {
        // -1 stands for a side without a sentence and is not counted. With three texts, 0 to 2 are
        // valid once each; a 3, or a second 1, gives an empty side and raises bad.
        if (index == -1)
            return {};
        if (index < 0 || index >= static_cast<int32_t>(texts.size()) || used[index]) {
            ++bad;
            return {};
        }
        used[index] = true;
        return texts[index];
    };
    for (int32_t k = 0; k < m_nEquivCount; ++k) {
        const AlEquiv& e = m_pEquivs[k];
        Pair pair{take(e.en, english, usedEnglish), take(e.ja, japanese, usedJapanese), e.score == kAlAnchorScore};
        pairs.push_back(std::move(pair));
    }
    for (size_t i = 0; i < english.size(); ++i)
        if (!usedEnglish[i])
            pairs.push_back({english[i], {}, false});
    for (size_t i = 0; i < japanese.size(); ++i)
        if (!usedJapanese[i])
            pairs.push_back({{}, japanese[i], false});

    // Everything to be kept is in pairs by now. Deleting sentence 1 n times empties the document,
    // as the next one moves up each time.
    for (int32_t i = 0; i < n; ++i)
        doc.DeleteSent(1, kNNumberSent);
    int32_t made = 0;
    for (const auto& pair : pairs) {
        if (pair.english.empty() && pair.japanese.empty())
            continue;
        const std::string& org = ej ? pair.english : pair.japanese;
        const std::string& trn = ej ? pair.japanese : pair.english;
        doc.InsertSent(doc.GetLineCount(), org.c_str(), trn.c_str(), MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
        // Counts only inserted pairs, so that it is the 1-based number of the sentence just
        // appended, which SetAlignMark needs; skipped empty pairs must not shift it.
        ++made;
        if (pair.fixed)
            doc.SetAlignMark(made, 2, kNNumberSent, 0);
    }
    doc.FlushCurSent();
    doc.ClearUndoHistory();
    doc.SetModified();
    if (badIndexes)
        *badIndexes = bad;
    return made;
}

std::string AutoAlignMgr::ProgressText() const
{
    const auto current = static_cast<uint32_t>(m_nProgressCurrent.load());
    const auto total = static_cast<uint32_t>(m_nProgressTotal.load());
    // The product is taken in 64 bits: at 50,000,000 a 32-bit one would already wrap. 1 of 3 gives
    // 33.
    const uint32_t percent = total == 0 ? 0 : static_cast<uint32_t>(static_cast<uint64_t>(current) * 100 / total);
    char text[64];
    std::snprintf(text, sizeof text, "進行状況(%u％)", percent);
    return text;
}

int32_t AutoAlignMgr::OnProgress(int32_t current, int32_t total, void* context)
{
    auto* self = static_cast<AutoAlignMgr*>(context);
    if (!self || self->m_nStatus == kFailed)
        return kAlCancelled;
    self->m_nProgressCurrent = current;
    self->m_nProgressTotal = total;
    if (self->m_nCancel) {
        // kFailed makes later callbacks refuse at once and keeps Align from reporting success.
        self->m_nStatus = kFailed;
        return kAlCancelled;
    }
    return 0;
}

int32_t AutoAlignMgr::OnMorph(const char* language, int32_t, const char16_t* text, const char* format, int32_t* size,
                              char16_t* buffer, int32_t, void* context)
{
    auto* self = static_cast<AutoAlignMgr*>(context);
    if (!self || self->m_nStatus == kFailed)
        return kAlCancelled;
    // Shows the phase to the GUI thread; Lexicon moves it on to kMorphEnd when the engine's part
    // is over.
    self->m_nStatus = kMorphBegin;
    const int32_t count = self->Lexicon(EengineRequest::kAnalyzeMorph, language, text, format, size, buffer);
    return count;
}

int32_t AutoAlignMgr::OnDictEntry(const char* language, int32_t, const char16_t* word, const char* format,
                                  int32_t* size, char16_t* buffer, int32_t, void* context)
{
    auto* self = static_cast<AutoAlignMgr*>(context);
    if (!self || self->m_nStatus == kFailed)
        return kAlCancelled;
    self->m_nStatus = kDictBegin;
    return self->Lexicon(EengineRequest::kDictEntry, language, word, format, size, buffer);
}

// Both lexicon callbacks end here: it connects, asks and disconnects within one call. Without an
// engine, or when the request fails, answer stays empty, and WriteList still clears the buffer and
// sets *size to 0.
int32_t AutoAlignMgr::Lexicon(int request, const char* language, const char16_t* text, const char* format,
                              int32_t* size, char16_t* buffer)
{
    const bool morph = request == EengineRequest::kAnalyzeMorph;
    // Only "en" selects direction 0; every other language, null included, goes to 1.
    CengineAccessBase* engine =
        m_pEngine ? m_pEngine->Connect(language && std::strcmp(language, "en") == 0 ? 0 : 1) : nullptr;
    std::string answer;
    if (engine) {
        CengineAccessParam param;
        if (morph)
            param.SetTranslateOriginalText(0, ToSjis(text));
        else
            param.SetDictionaryWord(ToSjis(text));
        param.SetFormatString(format ? format : "");
        param.SetTranslateCmdID(0);
        if (engine->Request(request, &param) && engine->GetResultCode() >= 0)
            answer = morph ? param.GetTranslateText() : param.GetDictionaryText();
    }
    m_nStatus = morph ? kMorphEnd : kDictEnd;
    const int32_t count = WriteList(answer, size, buffer);
    if (m_pEngine)
        m_pEngine->DisConnect();
    return count;
}

int32_t AutoAlignMgr::WriteList(const std::string& list, int32_t* size, char16_t* buffer)
{
    if (!size)
        return 0;
    // *size comes in as bytes while room counts UTF-16 units; a negative size gives no room.
    const int32_t room = std::max<int32_t>(*size, 0) / static_cast<int32_t>(sizeof(char16_t));
    if (buffer && room > 0)
        std::memset(buffer, 0, static_cast<size_t>(room) * sizeof(char16_t));
    *size = 0;
    if (!buffer || room < 1 || list.empty())
        return 0;
    // With *size 20, room is 10 units. The list ab, cd needs 0 + 2 + 2 and then 3 + 2 + 2 units,
    // so both fit; used ends at 6, *size becomes (6 + 1) x 2 = 14 and the count is 2.
    int32_t used = 0, count = 0;
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\0', at);
        const std::string_view item(list.data() + at, (end == std::string::npos ? list.size() : end) - at);
        if (item.empty())
            break;
        const std::u16string text = ToUtf16(std::string(item));
        // The text, its NUL and the list's closing NUL must fit.
        if (used + static_cast<int32_t>(text.size()) + 2 > room)
            break;
        std::memcpy(buffer + used, text.data(), text.size() * sizeof(char16_t));
        used += static_cast<int32_t>(text.size()) + 1;
        ++count;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    *size = (used + 1) * static_cast<int32_t>(sizeof(char16_t));
    return count;
}
