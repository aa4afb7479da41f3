/*
 * Walks a document sentence by sentence, finds terminology words in the originals and keeps a list
 * of terms with the places where they occur. For each sentence the engine answers two searches,
 * one for dictionary words and one for guessed equivalents. The two answers are joined by their
 * ranges in the original, and a match becomes a new row or one more place of an existing row. The
 * engine sits behind an interface, whose implementation here packs request parameters and unpacks
 * the replies. A run is Start, then ExtractNextSentence until it gives false, then FinishMessage.
 */
#include "modules/tool/CtoolYougoExtract.h"

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataNBase.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

constexpr int32_t kTextLimit = 2049;
constexpr int32_t kInfoLimit = 64000;
constexpr size_t kArrayHeader = 4;
// The fields before the spans take 10 bytes and ten spans of 4 bytes take 40, so a reader stays
// within the first 50 bytes of an entry.
constexpr size_t kArrayEntry = 52;
// These literals are already Shift-JIS bytes, like the record texts they stand beside, so they
// must not go through sjis().
const char* const kNoTranslationText = "<\x96\xF3\x8C\xEA\x82\xC8\x82\xB5>";  // <訳語なし>
const char* const kMarkAgree = "\x81\x9B";     // ○
const char* const kMarkDisagree = "\x81\x7E";  // ×
const char* const kMarkNone = "--";

std::string sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// An empty text counts as blank too, because the search then finds nothing.
bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Gives one field more than there are tabs and keeps empty ones: "a\t\tb" becomes "a", "" and "b",
// and an empty text becomes one empty field.
std::vector<std::string> splitTabs(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        out.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

// Copies the bytes instead of casting the pointer, so the value may lie at any address in the byte
// array.
int16_t read16(const uint8_t* p)
{
    int16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Turns a request into 0 or an error code. A failed request whose result code is 0 becomes -1, so
// that callers testing for non-zero do not take it for a success.
int requestCode(CengineAccessBase& engine, int request, CengineAccessParam& param)
{
    if (engine.Request(request, &param))
        return 0;
    return engine.GetResultCode() != 0 ? engine.GetResultCode() : -1;
}

}  // namespace

// --- the engine access ---------------------------------------------------------------------------

int CtoolYougoEngineAccess::SearchDictionary(const std::string& original, const std::vector<int>& ids,
                                             std::vector<DictWord>& words)
{
    CengineAccessParam param;
    param.SetSentenceSearchDictionary(original, ids, 0);
    if (const int code = requestCode(m_engine, EengineRequest::kSentenceSearchDictionary, param))
        return code;
    // Cleared after the request has succeeded; on an error the caller's list stays as it was.
    words.clear();
    // The engine's words with their places, one per place; the guessed entry they meet names the
    // dictionary.
    for (const DengineYougoEntry& entry : param.GetYougoEntries()) {
        // An entry with three sound places gives three words with the same text, each with the
        // ranges of one place, because collectResults compares the ranges of a single place.
        for (const DengineMarks& marks : entry.marks) {
            if (!marks.IsSound())
                continue;
            DictWord word;
            // The order is word, part of speech, equivalent, as collectResults splits it; the
            // middle field is left empty here.
            word.text = entry.original + "\t\t" + entry.equivalent;
            for (int i = 0; i < marks.orgCount; ++i)
                word.ranges.push_back({marks.ranges[i][0], marks.ranges[i][1]});
            words.push_back(std::move(word));
        }
    }
    return 0;
}

std::vector<IyougoExtractEngine::Guess> CtoolYougoEngineAccess::ReadGuesses(const std::vector<uint8_t>& array, int count)
{
    std::vector<Guess> out;
    // Both tests protect the arithmetic below: a negative count would become a huge size_t, and an
    // array shorter than its header would wrap the unsigned subtraction.
    if (count <= 0 || array.size() < kArrayHeader)
        return out;
    // The smaller of the stated count and what the bytes hold: 160 bytes with a count of 5 give
    // (160 - 4) / 52 = 3 entries.
    const size_t n = std::min(static_cast<size_t>(count), (array.size() - kArrayHeader) / kArrayEntry);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* entry = array.data() + kArrayHeader + i * kArrayEntry;
        // The engine's entry: a 32-bit word number, the two-character dictionary code, the two counts,
        // then the spans.
        const int16_t orgCount = read16(entry + 6);
        const int16_t trnCount = read16(entry + 8);
        // More than ten spans would run past this entry into the next one or past the array, so
        // such an entry is skipped and the others are still read.
        if (orgCount < 0 || trnCount < 0 || orgCount + trnCount > 10)
            continue;
        Guess guess;
        guess.dictId = read16(entry + 4);
        for (int r = 0; r < orgCount + trnCount; ++r) {
            // Going through uint16_t keeps values above 32767 positive; the bytes FF FF give
            // 65535, not -1.
            const int start = static_cast<uint16_t>(read16(entry + 10 + r * 4));
            const int length = static_cast<uint16_t>(read16(entry + 12 + r * 4));
            // The original's spans come first, then those of the translation. Of the latter just
            // the first is kept, since trnStart is no longer negative after it: with counts 1 and
            // 2, span 0 goes to ranges, span 1 to trnStart and trnLength, and span 2 is dropped.
            if (r < orgCount)
                guess.ranges.push_back({start, length});
            else if (guess.trnStart < 0) {
                guess.trnStart = start;
                guess.trnLength = length;
            }
        }
        out.push_back(std::move(guess));
    }
    return out;
}

int CtoolYougoEngineAccess::GuessAll(const std::string& original, const std::string& translation,
                                     const std::vector<uint8_t>& info, const std::vector<int>& ids,
                                     std::vector<Guess>& guesses)
{
    CengineAccessParam param;
    // Empty info is passed as a null pointer with size 0, which is how a sentence without stored
    // translation data arrives here.
    param.SetGuessAllEquiv(original, translation, info.empty() ? nullptr : info.data(), static_cast<int>(info.size()),
                           ids, 0);
    if (const int code = requestCode(m_engine, EengineRequest::kGuessAllEquiv, param))
        return code;
    int count = 0;
    const std::vector<uint8_t>& array = param.GetEquivArray(count);
    guesses = ReadGuesses(array, count);
    return 0;
}

// Hands the engine the stored sentence that WordInText asks about afterwards. The request's result
// is not reported, so a failed load does not end the run.
void CtoolYougoEngineAccess::LoadSentence(const std::string& original, const std::string& translation,
                                          const std::vector<uint8_t>& info, const std::vector<int16_t>& phraseOrg,
                                          const std::vector<int16_t>& phraseTrs)
{
    CengineAccessParam param;
    param.SetEquivText(original, translation);
    param.SetEquivTranslateInfo(info.data(), static_cast<int>(info.size()));
    param.SetEquivPhraseOrg(phraseOrg.data());
    param.SetEquivPhraseTrs(phraseTrs.data());
    m_engine.Request(EengineRequest::kGiveEquivData, &param);
}

// Asks in two steps: the start position gives a word number, and that number gives the part of
// speech and the base form.
bool CtoolYougoEngineAccess::WordInText(int start, std::string& partOfSpeech, std::string& baseForm)
{
    CengineAccessParam which;
    which.SetEquivWhichStart(0, start);
    if (!m_engine.Request(EengineRequest::kGetEquiv, &which))
        return false;
    int word = -1;
    which.GetEquiv(word);
    if (word < 0)
        return false;
    // Takes the first entry of the list a request returns. The text is cleared beforehand, so a
    // failed request or an empty list leaves it empty; WordInText still returns true then, and
    // AddRecord checks for the empty text.
    const auto first = [&](int request, std::string& out) {
        CengineAccessParam ask;
        ask.SetWord(word, 0);
        out.clear();
        if (m_engine.Request(request, &ask) && !ask.GetWordList().empty())
            out = ask.GetWordList().front().word;
    };
    first(EengineRequest::kGetPosList, partOfSpeech);
    first(EengineRequest::kGetEquivList, baseForm);
    return true;
}

// --- the extraction ------------------------------------------------------------------------------

CtoolYougoExtract::CtoolYougoExtract(CdataNBase* doc, IyougoExtractEngine* engine, CengineAccessDataDictList dicts,
                                     bool japaneseToEnglish, uint16_t numbering)
    : m_pDoc(doc), m_pEngine(engine), m_dicts(std::move(dicts)), m_bJE(japaneseToEnglish), m_wNumbering(numbering)
{
}

int32_t CtoolYougoExtract::GetSentenceCount() const { return m_pDoc ? m_pDoc->GetSentCount() : 0; }

// The filter and the row listener are kept. Sentence numbers begin at 1, so 0 stands before the
// first.
void CtoolYougoExtract::Start()
{
    m_nSentence = 0;
    m_nError = 0;
    m_strError.clear();
    m_records.clear();
}

bool CtoolYougoExtract::isYougoDict(int id) const
{
    const CengineAccessDataDict* dict = m_dicts.GetAtByID(id);
    return dict && dict->IsYougo();
}

bool CtoolYougoExtract::ExtractNextSentence()
{
    m_nError = 0;
    if (!m_pDoc || !m_pEngine)
        return false;
    // The number moves on before the work, so a skipped sentence is not tried again. The call
    // after the last sentence leaves it at the count plus one.
    if (++m_nSentence > GetSentenceCount())
        return false;
    // The extra zero byte ends the text even if all kTextLimit bytes are filled.
    std::vector<char> buffer(static_cast<size_t>(kTextLimit) + 1, '\0');
    m_pDoc->GetVisibleText(m_nSentence, 0, buffer.data(), kTextLimit, m_wNumbering);
    const std::string original = buffer.data();
    std::string forEngine;
    // A sentence with nothing to search is no error: true lets the caller go on with the next one.
    // The text in forEngine serves just as a test here; the searches get the visible original.
    if (blank(original) || m_pDoc->GetOrgForTrans(m_nSentence, forEngine, m_wNumbering) < 0 || forEngine.empty())
        return true;
    // Emptied again so that no part of the original remains behind a shorter translation.
    std::fill(buffer.begin(), buffer.end(), '\0');
    m_pDoc->GetVisibleText(m_nSentence, 1, buffer.data(), kTextLimit, m_wNumbering);
    const std::string translation = buffer.data();
    std::vector<int> ids = m_dicts.CreateYougoDicIDs();
    // Without dictionary IDs the later sentences could not be searched either, so the run ends
    // with an error. There is nothing to hand back on this early return, as the list is empty.
    if (ids.empty()) {
        m_strError = "用語週の辞書ID文字列の生成に失敗しました。";
        m_nError = -1;
        return false;
    }
    std::vector<uint8_t> info(static_cast<size_t>(kInfoLimit));
    // Each array has room for a leading value and three more for each of up to 32 phrases, 97 in
    // all. LoadSentence is called just when the leading values are equal and lie in 0 to 32.
    std::vector<int16_t> phraseOrg(1 + 3 * 32, 0), phraseTrs(1 + 3 * 32, 0);
    int32_t length = 0;
    // A failed read and an empty result both become length 0. The sentence is then still searched,
    // but without info and without LoadSentence.
    if (m_pDoc->GetExtraData(m_nSentence, m_wNumbering, &length, info.data(), kInfoLimit, phraseOrg.data(),
                             phraseTrs.data()) < 0 ||
        length < 1)
        length = 0;
    // Cuts the buffer to the bytes received; the upper bound keeps a reported length above
    // kInfoLimit from enlarging it with zeros.
    info.resize(static_cast<size_t>(std::min(length, kInfoLimit)));

    std::vector<IyougoExtractEngine::DictWord> words;
    std::vector<IyougoExtractEngine::Guess> guesses;
    if (const int code = m_pEngine->SearchDictionary(original, ids, words)) {
        m_strError = CmsgApi::LoadString(41201);
        m_nError = code;
    } else if (const int guessCode = m_pEngine->GuessAll(original, translation, info, ids, guesses)) {
        m_strError = CmsgApi::LoadString(41202);
        m_nError = guessCode;
    } else {
        // The load must come before collectResults, whose AddRecord calls ask the engine about
        // words of this sentence.
        if (!info.empty() && phraseOrg[0] == phraseTrs[0] && phraseOrg[0] >= 0 && phraseOrg[0] <= 32)
            m_pEngine->LoadSentence(original, translation, info, phraseOrg, phraseTrs);
        collectResults(translation, guesses, words);
    }
    // Reached after a failed search as well, so the IDs are handed back on both outcomes.
    CengineAccessDataDictList::ReleaseYougoDicIDs(ids);
    return m_nError == 0;
}

// Tests each guess against each dictionary word and passes the pairs with identical ranges to
// AddRecord.
void CtoolYougoExtract::collectResults(const std::string& translation,
                                       const std::vector<IyougoExtractEngine::Guess>& guesses,
                                       const std::vector<IyougoExtractEngine::DictWord>& words)
{
    for (const auto& guess : guesses) {
        for (const auto& word : words) {
            // The whole lists must be equal: {(0,4)} does not match {(0,4),(9,3)}. Empty lists are
            // left out because two of them would compare equal without naming a place.
            if (word.ranges.empty() || word.ranges != guess.ranges)
                continue;
            std::vector<std::string> fields = splitTabs(word.text);
            // Missing fields become empty texts and surplus ones are dropped, so the three indexes
            // below exist.
            fields.resize(3);
            std::string inText;
            // A span that does not fit leaves inText empty, which AddRecord treats as no
            // translation: start 6 with length 5 needs 11 bytes and fails on a translation of 10.
            if (guess.trnStart >= 0 && guess.trnLength > 0 &&
                static_cast<size_t>(guess.trnStart) + static_cast<size_t>(guess.trnLength) <= translation.size())
                inText = translation.substr(static_cast<size_t>(guess.trnStart), static_cast<size_t>(guess.trnLength));
            const auto [index, isNew] = AddRecord(m_nSentence, fields[0], fields[2], fields[1], inText, guess, word);
            // The index is -1 for an occurrence that was filtered out or already listed; the
            // listener hears nothing of it.
            if (index >= 0 && m_onRow)
                m_onRow(index, isNew);
        }
    }
}

// Lengths must match, and case may differ at the start or directly after a space: "Data Base"
// equals "data base", but "daTa" does not equal "data".
bool CtoolYougoExtract::SameWordIgnoringInitialCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const bool initial = i == 0 || a[i - 1] == ' ';
        if (!initial || std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Builds the row with its mark, applies the filter, then either adds the place to an equal row or
// inserts a new one.
std::pair<int, bool> CtoolYougoExtract::AddRecord(int32_t sentence, const std::string& word,
                                                  const std::string& equivalent, const std::string& partOfSpeech,
                                                  const std::string& translation, const IyougoExtractEngine::Guess& guess,
                                                  const IyougoExtractEngine::DictWord& dictWord)
{
    if (!m_pEngine)
        return {-1, false};
    CyougoExtractRecord record;
    record.word = word;
    record.equivalent = equivalent;
    record.partOfSpeech = partOfSpeech;
    const int dictId = isYougoDict(guess.dictId) ? guess.dictId : dictWord.dictId;
    record.dictId = std::to_string(dictId);
    record.translation = translation;
    if (translation.empty()) {
        record.mark = kMarkNone;
    } else {
        std::string pos, base;
        const int start = guess.ranges.empty() ? 0 : guess.ranges.front().first;
        // The engine's answer counts when both texts are filled; otherwise the dictionary's
        // equivalent is compared with the translation found in the text.
        const bool known = m_pEngine->WordInText(start, pos, base) && !pos.empty() && !base.empty();
        bool agree = false;
        if (known)
            agree = base == equivalent && pos == partOfSpeech;
        else
            agree = equivalent == translation || (m_bJE && SameWordIgnoringInitialCase(equivalent, translation));
        record.mark = agree ? kMarkAgree : kMarkDisagree;
    }
    // Dropped occurrences are not stored, so a changed filter affects just what is added later; a
    // full list under another filter needs a new run.
    switch (m_nFilter) {
    case kAgree:
        if (!isYougoDict(dictId) || translation.empty() || record.mark != kMarkAgree)
            return {-1, false};
        break;
    case kDisagree:
        if (translation.empty() || record.mark != kMarkDisagree)
            return {-1, false};
        break;
    case kNoTranslation:
        if (!translation.empty())
            return {-1, false};
        break;
    default: break;
    }
    const CyougoExtractPos place{sentence, guess.ranges};
    for (size_t i = 0; i < m_records.size(); ++i) {
        CyougoExtractRecord& existing = m_records[i];
        if (!existing.SameTerm(record))
            continue;
        // The same ranges in the same sentence are one occurrence, so a repeated match does not
        // raise the frequency.
        if (std::find(existing.places.begin(), existing.places.end(), place) != existing.places.end())
            return {-1, false};
        existing.places.push_back(place);
        return {static_cast<int>(i), false};
    }
    record.places.push_back(place);
    // Inserts before the first row whose word is greater over the shorter of the two lengths. With
    // "car" and "dog" listed, "cat" gets index 1; a word that is the beginning of another counts
    // as equal and goes after it.
    const auto at = std::find_if(m_records.begin(), m_records.end(), [&](const CyougoExtractRecord& other) {
        const size_t n = std::min(other.word.size(), word.size());
        return other.word.compare(0, n, word, 0, n) > 0;
    });
    // Taken before the insertion, which can move the rows and make the iterator invalid.
    const auto index = static_cast<int>(at - m_records.begin());
    m_records.insert(at, std::move(record));
    return {index, true};
}

std::pair<std::string, unsigned> CtoolYougoExtract::FinishMessage() const
{
    // With five sentences both 5 and 6 count as finished. The document is tested separately
    // because a missing one has a count of 0, which the number 0 would already satisfy.
    if (m_nSentence >= GetSentenceCount() && m_pDoc && m_pEngine && m_nError == 0)
        return {"用語の抽出が完了しました。", 0x200};
    if (m_nError != 0)
        return m_strError.empty() ? std::pair<std::string, unsigned>{"用語抽出を中断しました。", 0x001}
                                  : std::pair<std::string, unsigned>{m_strError, 0x201};
    return {"用語抽出が中断されました。", 0x201};
}

// The order must match the cells of Row. The list is static, so the returned reference stays
// valid.
const std::vector<std::string>& CtoolYougoExtract::Titles()
{
    static const std::vector<std::string> titles = {"単語", "訳語", "品詞", "辞書", "本文中の訳語", "一致", "頻度"};
    return titles;
}

// An index outside the list throws std::out_of_range. The dictionary cell is empty when the ID is
// unknown or not that of a terminology dictionary.
std::vector<std::string> CtoolYougoExtract::Row(size_t index) const
{
    const CyougoExtractRecord& r = m_records.at(index);
    std::string dictName;
    if (const CengineAccessDataDict* dict = m_dicts.GetAtByID(std::atoi(r.dictId.c_str())); dict && dict->IsYougo())
        dictName = sjis(dict->GetDictName());
    return {r.word,
            r.equivalent,
            r.partOfSpeech,
            dictName,
            r.translation.empty() ? std::string(kNoTranslationText) : r.translation,
            r.mark,
            std::to_string(r.places.size())};
}

// Titles are converted here because they are UTF-8, while the cells of Row are ready to use. An
// empty list still gives the title line.
std::string CtoolYougoExtract::TsvText() const
{
    std::string text;
    const auto line = [&text](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i)
            text += (i ? "\t" : "") + cells[i];
        text += "\r\n";
    };
    std::vector<std::string> titles;
    for (const std::string& title : Titles())
        titles.push_back(sjis(title));
    line(titles);
    for (size_t i = 0; i < m_records.size(); ++i)
        line(Row(i));
    return text;
}

std::string CtoolYougoExtract::WriteTsv(const std::string& path) const
{
    // Binary mode writes the CR LF line ends unchanged; an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return std::strerror(errno);
    const std::string text = TsvText();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the test, because buffered bytes may reach the disk only now and a full disk
    // would show up here.
    out.close();
    // EIO stands in when errno is 0, so that a failed write still returns the text of an error.
    if (!out)
        return std::strerror(errno ? errno : EIO);
    return {};
}

std::string CtoolYougoExtract::SuggestedTsvPath(const std::string& documentPath)
{
    // Only the file name's own dot counts: a dot in a folder name is not an extension.
    const size_t slash = documentPath.find_last_of('/');
    const size_t dot = documentPath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    // "/a/report.txt" gives "/a/report_yougo.tsv", and "/a.b/report" gives
    // "/a.b/report_yougo.tsv".
    return (hasExtension ? documentPath.substr(0, dot) : documentPath) + "_yougo.tsv";
}

// The outer index is the row's index in the list. Places in sentences 3, 3 and 5 give {3, 5}, in
// the order they were added.
std::vector<std::vector<int32_t>> CtoolYougoExtract::SentencesOfRecords() const
{
    std::vector<std::vector<int32_t>> out;
    for (const CyougoExtractRecord& r : m_records) {
        std::vector<int32_t> sentences;
        for (const CyougoExtractPos& p : r.places)
            if (std::find(sentences.begin(), sentences.end(), p.sentence) == sentences.end())
                sentences.push_back(p.sentence);
        out.push_back(std::move(sentences));
    }
    return out;
}
