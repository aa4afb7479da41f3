/*
 * Turns numbered requests into calls of liborlinde's exports and copies what they return into the
 * request's parameter object. Request takes the process-wide mutex, puts this access's own
 * settings back if another access configured the engine last, and hands over to a private method.
 * That method looks its export up by name, answers kNotOffered when it is absent, and ends in
 * answer, which stores the code. Mode, translation choices and dictionary list are kept here as
 * well as sent, because another access may replace them in the engine. The English-to-Japanese
 * access refuses everything.
 */
#include "lumeport/CengineAccessJE.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstring>

extern "C" int eg_version(char* buffer);

namespace {

// The exports this access calls; looked up at run time so that a liborlinde without one still
// loads and the request answers "not offered".
using SetModeFn = void (*)(const char*);
using SetYakuModeFn = void (*)(const char*, const char*, const char*, const char*);
using SetDictNameFn = int (*)(int, void*);
using GetDicKindFn = int (*)(const char*);
using GetDictDescFn = int (*)(const char*, int, char*);
using SetDictDescFn = int (*)(const char*, const char*);
using SetInfoFn = int (*)(const char*, const char*, const char*, int, short*, short*);
using GetEquivFn = int (*)(int, int, void*);
using GetWordFn = int (*)(int, int*, char*, int);
using CanLearnFn = int (*)();
using GetHinshiFn = int (*)(int, int*, char*);
using SetHinshiFn = int (*)(int, const char*);
using SetLearnFn = int (*)(int);
using SetWordFn = int (*)(int, int);
using GetTrnTxtFn = int (*)(int, char*);
using GetInfoFn = int (*)(char*, int, short*, short*);
constexpr int kInfoBytes = 64000;
constexpr int kTextBytes = 65536;
// A phrase list is a count followed by three values per phrase, so 32 phrases need 97 values.
constexpr int kMaxPhraseList = 1 + 3 * 32;
using SearchUnregFn = int (*)(const char*, short*, unsigned short*, char*);
using GetMorphFn = int (*)(const char*, const char*, int*, char*);
using GetDictEntryFn = int (*)(const char*, const char*, int*, void*);
using SentSearchDictFn = int (*)(const char*, const char*, int, int*, char*, int*, void*);
using GuessAllEquivFn = int (*)(const char*, const char*, int, int, const char*, int, int*, void*);
using BrowseDictFn = int (*)(const char*, int*, char*);
using AnalyzePhraseFn = int (*)(int, const char*, short*, short*);
using WordCombinationFn = int (*)(int, int*, char*, int, int);
// The size of one entry in the arrays of requests 33 and 34. sentenceSearchDict reads the
// dictionary code at byte 4, the two counts at bytes 6 and 8 and the spans from byte 10.
constexpr size_t kEquivEntryBytes = 52;

// The first room offered for the texts of requests 39 and 41; a larger one is asked for when the
// engine says so.
constexpr int kFirstListBytes = 65536;
constexpr int kMaxListBytes = 16 << 20;
constexpr int kUnregKeyBytes = 256;

// Room for a word's list of equivalents or part-of-speech names.
constexpr int kWordListBytes = 16000;

// The texts of a list, each ended by a NUL, up to an empty one or the end of size bytes.
std::vector<std::string> splitTexts(const char* texts, int size)
{
    std::vector<std::string> out;
    int at = 0;
    while (at < size && texts[at] != '\0') {
        // strnlen stops at the end of the buffer, so a last text without its NUL is still taken
        // and nothing beyond size is read. "ab\0cd\0\0" with size 7 gives "ab" and "cd", and the
        // empty text at position 6 ends the loop.
        const int length = static_cast<int>(::strnlen(texts + at, static_cast<size_t>(size - at)));
        out.emplace_back(texts + at, static_cast<size_t>(length));
        at += length + 1;
    }
    return out;
}

// An equivalent as the engine lists it: two base-36 digits ("0"-"9", "A"-"Z") that name the
// dictionary it came from, then the text. A code of other characters names no dictionary (0).
DengineWordEntry equivalentEntry(const std::string& listed)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 10;
        return -1;
    };
    // A text too short to hold a code is kept whole and given no dictionary.
    if (listed.size() < 2)
        return {listed, 0};
    const int high = digit(listed[0]), low = digit(listed[1]);
    // The code "01" gives 1 and "DA" gives 36 * 13 + 10 = 478. The two characters are cut off even
    // when they are no valid digits.
    return {listed.substr(2), high < 0 || low < 0 ? 0 : 36 * high + low};
}

// A phrase list as the engine takes it (null for none).
short* phraseArray(std::vector<int16_t>& list)
{
    return list.empty() ? nullptr : reinterpret_cast<short*>(list.data());
}

// Finds an export by name, or answers null, which callers must test before use. The cast checks
// nothing: Fn has to match the export's real signature, so a name and its alias must be changed
// together.
template <class Fn>
Fn lookUp(const char* name)
{
    // Linking eg_version keeps liborlinde loaded; the default scope then holds its exports.
    static const bool loaded = [] {
        char version[64];
        return eg_version(version) == 0;
    }();
    (void)loaded;
    return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, name));
}

// One record of eg_setdictname: a 16-bit kind, a two-character dictionary code, the path.
constexpr size_t kRecordSize = 260;
// The path gets what is left after the kind and the code, 256 bytes with its ending NUL.
constexpr size_t kRecordPathRoom = kRecordSize - 4;

// Engine record kinds for the kinds of a list.
int recordKind(int kind)
{
    // Basic, written user, learning and defined-words dictionaries have record kinds of their own;
    // all others, read-only user and optional ones among them, go as 2.
    switch (kind) {
    case EdictKind::kBasic: return 0;
    case EdictKind::kUserWrite: return 1;
    case EdictKind::kLearnWrite: return 4;
    case EdictKind::kLearnRead: return 5;
    case EdictKind::kDefWord: return 6;
    default: return 2;
    }
}

// The access whose settings were sent to the engine last, or null. It is compared and never
// dereferenced, and is read and written only under EngineMutex.
const CengineAccessJE* g_configuredBy = nullptr;

std::string withoutColons(std::string text)
{
    // A colon ends a list in the compact mode string.
    std::erase(text, ':');
    return text;
}

}  // namespace

CengineAccessJE::~CengineAccessJE()
{
    std::lock_guard lock(EngineMutex());
    // A new access could be created at the same address; with the old pointer left here it would
    // pass for the one configured last, and its settings would not be put back.
    if (g_configuredBy == this)
        g_configuredBy = nullptr;
}

// One mutex serves every access, since they share one engine. It is recursive so that a thread
// already holding it, to keep several requests together, can still call Request.
std::recursive_mutex& CengineAccessJE::EngineMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Builds the engine's compact mode text, fields parted by colons. Article 1, unknownRoman off,
// learning on, notShort off, syugo 2, siteiru 0, syugoIndex -1, subject list "a", objectIndex 1
// and object list "b" give "A1:X0:10230:a:1:b".
std::string CengineAccessJE::MakeModeString(const DengineModeJE& mode)
{
    // The subject and teiru settings are one digit each, and the index follows them directly, so a
    // value out of range must be replaced: subject falls back to 0 and teiru to 3.
    const char subject = mode.syugo >= 1 && mode.syugo <= 6 ? static_cast<char>('0' + mode.syugo) : '0';
    const char teiru = mode.siteiru == 1 || mode.siteiru == 2 ? static_cast<char>('0' + mode.siteiru) : '3';
    std::string text = "A" + std::to_string(mode.article == 1 ? 1 : 0) + ":X" + (mode.unknownRoman ? "1" : "0") + ":";
    text += mode.useLearnDic ? '1' : '0';
    text += mode.notShort ? '1' : '0';
    text += subject;
    text += teiru;
    text += std::to_string(mode.syugoIndex < 0 ? 0 : mode.syugoIndex);
    text += ":" + withoutColons(mode.subjectList) + ":";
    text += std::to_string(mode.objectIndex < 0 ? 0 : mode.objectIndex);
    text += ":" + mode.objectList;
    return text;
}

int CengineAccessJE::Request(int requestType, CengineAccessParam* param)
{
    std::lock_guard lock(EngineMutex());
    if (!param)
        return answer(EengineResult::kUnknownRequest);
    // This comes before the dispatch so that the request runs under this access's settings and not
    // under those of the access that spoke last.
    reapplyIfOtherConfigured();
    switch (requestType) {
    case EengineRequest::kSetAttributeMode: return setMode(*param);
    case EengineRequest::kSetTranSpec: return setTranSpec(*param);
    case EengineRequest::kSetDictionaries: return setDictList(*param);
    case EengineRequest::kGetDictInfo: return getDictInfo(*param, true);
    case EengineRequest::kSetDictName: return setDictName(*param);
    case EengineRequest::kGetDictName: return getDictInfo(*param, false);
    case EengineRequest::kGiveEquivData: return giveEquivData(*param);
    case EengineRequest::kGetEquiv: return getEquiv(*param);
    case EengineRequest::kGetEquivList: return getWordList(*param, false);
    case EengineRequest::kGetPosList: return getWordList(*param, true);
    case EengineRequest::kChangeEquiv: return changeEquiv(*param);
    case EengineRequest::kChangePos: return setPos(*param);
    case EengineRequest::kSetLearnWord: return setLearn(*param);
    case EengineRequest::kFindUnknownWord: return findUnknownWord(*param);
    case EengineRequest::kAnalyzeMorph: return analyzeMorph(*param);
    case EengineRequest::kDictEntry: return dictEntry(*param);
    case EengineRequest::kSentenceSearchDictionary: return sentenceSearchDict(*param);
    case EengineRequest::kGuessAllEquiv: return guessAllEquiv(*param);
    case EengineRequest::kLookupWord: return lookupWord(*param);
    case EengineRequest::kAnalyzePhrase: return analyzePhrase(*param);
    case EengineRequest::kWordCombination: return wordCombination(*param);
    // Numbers without a case above, such as kTranslate, end here.
    default: return answer(EengineResult::kNotOffered);
    }
}

// Every handler returns through here, so GetResultCode and the taken-or-refused answer agree. A
// positive code, such as a word index, counts as taken just like 0.
int CengineAccessJE::answer(int code)
{
    SetResultCode(code);
    return code >= 0 ? 1 : 0;
}

void CengineAccessJE::reapplyIfOtherConfigured()
{
    // Nothing is sent when this access was the last to configure the engine or has no settings of
    // its own. In the second case g_configuredBy is left alone, so the earlier access need not
    // send its settings again.
    if (g_configuredBy == this || (!m_bHasMode && m_specs.empty() && !m_bHasDicts))
        return;
    if (m_bHasMode)
        applyMode();
    for (const auto& spec : m_specs)
        applySpec(spec);
    if (m_bHasDicts)
        applyDictList();
    g_configuredBy = this;
}

int CengineAccessJE::setMode(const CengineAccessParam& param)
{
    if (!param.IsModeJE())
        return answer(EengineResult::kUnknownRequest);
    m_strMode = MakeModeString(param.GetAttributeModeJE());
    m_bHasMode = true;
    // The setting is stored before it is sent, and this access is marked as the one in charge, so
    // the next request does not send everything a second time.
    g_configuredBy = this;
    return answer(applyMode());
}

int CengineAccessJE::applyMode()
{
    auto setMode = lookUp<SetModeFn>("eg_setmode");
    if (!setMode)
        return EengineResult::kNotOffered;
    // The export returns nothing, so the only failure that can be told is its absence.
    setMode(m_strMode.c_str());
    return 0;
}

int CengineAccessJE::setTranSpec(const CengineAccessParam& param)
{
    const auto& spec = param.GetTranSpec();
    const bool clears = spec[0].empty() && spec[1].empty() && spec[2].empty() && spec[3].empty();
    // What is kept is what is put back after another access: the last choice sent for each
    // headword and part of speech, as the engine holds it, not every request ever sent.
    if (clears) {
        m_specs.clear();
    } else {
        // An older choice for the same first two texts is dropped before the new one is added. Two
        // requests for one headword and part of speech therefore leave one entry, and it is
        // replayed in the place of the later request.
        std::erase_if(m_specs, [&](const auto& kept) { return kept[0] == spec[0] && kept[1] == spec[1]; });
        m_specs.push_back(spec);
    }
    g_configuredBy = this;
    return answer(applySpec(spec));
}

int CengineAccessJE::applySpec(const std::array<std::string, 4>& spec)
{
    auto setYakuMode = lookUp<SetYakuModeFn>("eg_setyakumode");
    if (!setYakuMode)
        return EengineResult::kNotOffered;
    setYakuMode(spec[0].c_str(), spec[1].c_str(), spec[2].c_str(), spec[3].c_str());
    return 0;
}

int CengineAccessJE::setDictList(const CengineAccessParam& param)
{
    m_dicts.clear();
    // Counts every entry, the basic one included. A list of a basic, a user and an optional
    // dictionary gets the codes "01", "DB" and "DC"; the letter starts again at A after 26
    // entries.
    int position = 0;
    for (const CengineAccessDataDict& dict : param.GetDictList()) {
        DictRecord record;
        record.id = dict.GetID();
        record.kind = recordKind(dict.GetKind());
        // The basic dictionaries open under the engine's own system code; every other entry gets a
        // code of its position so that the engine's origins tell the dictionaries apart.
        record.code = record.kind == 0 ? "01" : std::string{'D', static_cast<char>('A' + position % 26)};
        record.path = dict.GetPathName();
        record.name = dict.GetDictName();
        // The records are kept for more than replaying: selectorOf turns identifiers into these
        // codes, and sentenceSearchDict turns codes back into names and identifiers.
        m_dicts.push_back(std::move(record));
        ++position;
    }
    m_bHasDicts = true;
    g_configuredBy = this;
    return answer(applyDictList());
}

int CengineAccessJE::applyDictList()
{
    auto setDictName = lookUp<SetDictNameFn>("eg_setdictname");
    if (!setDictName)
        return EengineResult::kNotOffered;
    // One zeroed record more than needed follows the list, so the buffer exists even for an empty
    // list. The zero fill also ends each path with a NUL.
    std::vector<uint8_t> records(m_dicts.size() * kRecordSize + kRecordSize, 0);
    for (size_t i = 0; i < m_dicts.size(); ++i) {
        uint8_t* record = records.data() + i * kRecordSize;
        const uint16_t kind = static_cast<uint16_t>(m_dicts[i].kind);
        std::memcpy(record, &kind, sizeof kind);
        std::memcpy(record + 2, m_dicts[i].code.data(), 2);
        // At most 255 bytes are copied, so the last byte of the record stays NUL; a longer path is
        // cut.
        std::memcpy(record + 4, m_dicts[i].path.data(), std::min(m_dicts[i].path.size(), kRecordPathRoom - 1));
    }
    // Record i is list position i, so a refusal code -4020 - i names the caller's entry.
    return setDictName(static_cast<int>(m_dicts.size()), records.data());
}

// Serves two requests: with withKind the kind is what counts and the description is an extra,
// without it the description is the whole answer. That is why a failed description is an error
// only in the second case.
int CengineAccessJE::getDictInfo(CengineAccessParam& param, bool withKind)
{
    CengineAccessDataDict& dict = param.GetDictionaryData();
    const std::string path = dict.GetPathName();
    if (withKind) {
        auto getKind = lookUp<GetDicKindFn>("eg_get_dic_kind");
        if (!getKind)
            return answer(EengineResult::kNotOffered);
        const int kind = getKind(path.c_str());
        if (kind < 0)
            return answer(kind);
        dict.SetKind(kind);
    }
    auto getDesc = lookUp<GetDictDescFn>("eg_getdictdesc");
    // The kind has been stored by now, so its request still succeeds and the name stays as the
    // caller had it.
    if (!getDesc)
        return withKind ? answer(0) : answer(EengineResult::kNotOffered);
    std::array<char, 1024> description{};
    const int code = getDesc(path.c_str(), static_cast<int>(description.size()), description.data());
    // Ends the text even if the engine filled the whole buffer, since SetDictName reads up to a
    // NUL.
    description.back() = '\0';
    if (code >= 0)
        dict.SetDictName(description.data());
    else if (!withKind)
        return answer(code);
    else
        dict.SetDictName("");
    return answer(0);
}

int CengineAccessJE::setDictName(const CengineAccessParam& param)
{
    auto setDesc = lookUp<SetDictDescFn>("eg_setdictdesc");
    if (!setDesc)
        return answer(EengineResult::kNotOffered);
    const CengineAccessDataDict& dict = param.GetDictionaryData();
    return answer(setDesc(dict.GetPathName().c_str(), dict.GetDictName().c_str()));
}

int CengineAccessJE::giveEquivData(const CengineAccessParam& param)
{
    auto setInfo = lookUp<SetInfoFn>("eg_setinfo");
    if (!setInfo)
        return answer(EengineResult::kNotOffered);
    const std::vector<uint8_t>& info = param.GetEquivTranslateInfo();
    // The lists are copied because the engine's signature takes them through pointers that are not
    // const.
    std::vector<int16_t> org = param.GetEquivPhraseOrg();
    std::vector<int16_t> trs = param.GetEquivPhraseTrs();
    const char none = '\0';
    // An empty vector may have a null data pointer, so the engine gets the address of a single NUL
    // with length 0 instead.
    const char* block = info.empty() ? &none : reinterpret_cast<const char*>(info.data());
    return answer(setInfo(param.GetEquivOrgText().c_str(), param.GetEquivTrnText().c_str(), block,
                          static_cast<int>(info.size()), phraseArray(org), phraseArray(trs)));
}

int CengineAccessJE::getEquiv(CengineAccessParam& param)
{
    auto getEquivAt = lookUp<GetEquivFn>("eg_getequiv");
    if (!getEquivAt)
        return answer(EengineResult::kNotOffered);
    // Two counts and ten spans of two 16-bit values.
    std::array<uint16_t, 2 + 2 * 10> data{};
    const int word = getEquivAt(param.GetEquivWhichSide(), param.GetEquivWhichOffset(), data.data());
    // The spans follow the two counts: span 0 lies at values 2 and 3, span 9 at values 20 and 21.
    // On a negative code the parameter object keeps what it held.
    if (word >= 0) {
        DengineMarks marks;
        marks.orgCount = static_cast<int16_t>(data[0]);
        marks.trnCount = static_cast<int16_t>(data[1]);
        for (size_t i = 0; i < 10; ++i) {
            marks.ranges[i][0] = static_cast<int16_t>(data[2 + 2 * i]);
            marks.ranges[i][1] = static_cast<int16_t>(data[3 + 2 * i]);
        }
        param.SetEquiv(marks, word);
    }
    return answer(word);
}

int CengineAccessJE::getWordList(CengineAccessParam& param, bool partsOfSpeech)
{
    std::vector<char> texts(kWordListBytes, '\0');
    // size goes in as the room and comes back from the engine; it is capped again before the texts
    // are split, so the split stays inside the buffer.
    int size = kWordListBytes;
    int code = 0;
    if (partsOfSpeech) {
        auto getHinshi = lookUp<GetHinshiFn>("eg_gethinshi");
        if (!getHinshi)
            return answer(EengineResult::kNotOffered);
        code = getHinshi(param.GetWordIndex(), &size, texts.data());
    } else {
        auto getWord = lookUp<GetWordFn>("eg_getword");
        if (!getWord)
            return answer(EengineResult::kNotOffered);
        code = getWord(param.GetWordIndex(), &size, texts.data(), param.GetWordAllList());
    }
    if (code < 0)
        return answer(code);
    // A library without this export counts as unable to learn, which does not fail the request.
    auto canLearn = lookUp<CanLearnFn>("eg_canlearn");
    std::vector<DengineWordEntry> entries;
    // Parts of speech come as plain names, equivalents with the code of their dictionary.
    for (std::string& text : splitTexts(texts.data(), std::min(size, kWordListBytes)))
        entries.push_back(partsOfSpeech ? DengineWordEntry{std::move(text), 0} : equivalentEntry(text));
    param.SetWordList(std::move(entries), canLearn && canLearn() != 0 ? 1 : 0, param.GetWordAllList());
    return answer(code);
}

// Picks another equivalent for a word, then reads the changed translation and its correspondence
// data back, so that the caller gets text, phrase lists and info block of the same state.
int CengineAccessJE::changeEquiv(CengineAccessParam& param)
{
    auto setWord = lookUp<SetWordFn>("eg_setword");
    auto getText = lookUp<GetTrnTxtFn>("eg_gettrntxt");
    auto getInfo = lookUp<GetInfoFn>("eg_getinfo");
    // All three exports are checked before the first call. Otherwise the engine could change the
    // word and leave no way to fetch the result.
    if (!setWord || !getText || !getInfo)
        return answer(EengineResult::kNotOffered);
    int code = setWord(param.GetWordIndex(), param.GetEquivChangeEntry());
    if (code < 0)
        return answer(code);
    std::vector<char> text(kTextBytes, '\0');
    code = getText(kTextBytes, text.data());
    if (code < 0)
        return answer(code);
    std::vector<char> block(kInfoBytes);
    std::vector<int16_t> org(kMaxPhraseList, 0);
    std::vector<int16_t> trs(kMaxPhraseList, 0);
    const int length = getInfo(block.data(), kInfoBytes, reinterpret_cast<short*>(org.data()),
                               reinterpret_cast<short*>(trs.data()));
    std::vector<uint8_t> info;
    // Without an info block the new text is still handed back, with an empty block beside it.
    if (length > 0)
        info.assign(block.begin(), block.begin() + length);
    // The first value is the phrase count: 2 phrases leave 1 + 3 * 2 = 7 values. The clamp keeps a
    // count outside 0 to 32 from reaching past the 97 values allocated.
    org.resize(static_cast<size_t>(1 + 3 * std::clamp<int>(org[0], 0, 32)));
    trs.resize(static_cast<size_t>(1 + 3 * std::clamp<int>(trs[0], 0, 32)));
    param.SetEquivResult(text.data(), std::move(org), std::move(trs), std::move(info));
    return answer(0);
}

int CengineAccessJE::setPos(const CengineAccessParam& param)
{
    auto setHinshi = lookUp<SetHinshiFn>("eg_sethinshi");
    if (!setHinshi)
        return answer(EengineResult::kNotOffered);
    return answer(setHinshi(param.GetWordIndex(), ""));
}

int CengineAccessJE::setLearn(const CengineAccessParam& param)
{
    // Mode 2 forgets what was learned for the word the request names.
    if (param.GetLearnMode() == 2) {
        auto setWord = lookUp<SetWordFn>("eg_setword");
        if (!setWord)
            return answer(EengineResult::kNotOffered);
        // An entry number of -1 takes the place of a list position here; changeEquiv passes a real
        // entry to the same export.
        return answer(setWord(param.GetWordIndex(), -1));
    }
    auto setLearnFlag = lookUp<SetLearnFn>("eg_setlearn");
    if (!setLearnFlag)
        return answer(EengineResult::kNotOffered);
    // Mode 0 sends 1 to the engine, and the modes left after the branch above send 0.
    return answer(setLearnFlag(param.GetLearnMode() == 0 ? 1 : 0));
}

int CengineAccessJE::findUnknownWord(CengineAccessParam& param)
{
    auto search = lookUp<SearchUnregFn>("eg_search_unreg");
    if (!search)
        return answer(EengineResult::kNotOffered);
    const int offset = param.GetFindUnknownWordOffset();
    // The engine takes the offset as a 16-bit signed value. An offset of 40000 would turn negative
    // in the cast below, so it is refused.
    if (offset < 0 || offset > 0x7FFF)
        return answer(EengineResult::kUnknownRequest);
    short position = static_cast<short>(offset);
    unsigned short length = 0;
    std::array<char, kUnregKeyBytes> key{};
    const std::string text = param.GetFindUnknownWordText();
    const int code = search(text.c_str(), &position, &length, key.data());
    key.back() = '\0';
    // Only a positive code means a word was found. With 0 the request still counts as taken, but
    // position and key are not stored, so callers must look at GetResultCode.
    if (code > 0)
        param.SetFindUnknownWordResult(position, length, key.data());
    return answer(code);
}

namespace {

// Calls fill with a room of size bytes, and again with the room the engine asks for while it
// answers -1002; the engine's code, with text holding size bytes of the answer.
template <class Fill>
int fillGrowing(Fill fill, std::string& text)
{
    int room = kFirstListBytes;
    for (;;) {
        text.assign(static_cast<size_t>(room), '\0');
        int size = room;
        const int code = fill(&size, text.data());
        // Another round is made only if the engine names a larger room than the last, up to 16
        // MiB. The room grows each time, so the loop must end. A -1002 that fails these tests is
        // returned as an error.
        if (code == -1002 && size > room && size <= kMaxListBytes) {
            room = size;
            continue;
        }
        // The engine's size decides the length, not the first NUL, so an answer made of several
        // NUL-ended texts stays whole. An error leaves the text empty.
        text.resize(code >= 0 ? static_cast<size_t>(std::clamp(size, 0, room)) : 0);
        return code;
    }
}

}  // namespace

int CengineAccessJE::analyzeMorph(CengineAccessParam& param)
{
    auto getMorph = lookUp<GetMorphFn>("eg_get_morph");
    if (!getMorph)
        return answer(EengineResult::kNotOffered);
    const std::string source = param.GetTranslateOriginalText();
    const std::string format = param.GetFormatString();
    std::string text;
    const int code = fillGrowing([&](int* size, char* out) { return getMorph(source.c_str(), format.c_str(), size, out); },
                                 text);
    param.SetTranslateResult(code >= 0 ? text : std::string(), {}, {});
    return answer(code);
}

int CengineAccessJE::dictEntry(CengineAccessParam& param)
{
    auto getEntry = lookUp<GetDictEntryFn>("eg_get_dict_entry");
    if (!getEntry)
        return answer(EengineResult::kNotOffered);
    const std::string word = param.GetDictionaryWord();
    const std::string format = param.GetFormatString();
    std::string text;
    const int code = fillGrowing([&](int* size, char* out) { return getEntry(word.c_str(), format.c_str(), size, out); },
                                 text);
    param.SetDictionaryText(code >= 0 ? text : std::string());
    return answer(code);
}

// Looks up the terms of the chosen dictionaries in a sentence and stores the hits in several
// forms: as records, as the raw entry array with its count in front, as joined text and as
// separate lines.
int CengineAccessJE::sentenceSearchDict(CengineAccessParam& param)
{
    auto search = lookUp<SentSearchDictFn>("eg_sent_search_dict");
    if (!search)
        return answer(EengineResult::kNotOffered);
    const std::string selector = selectorOf(param.GetYougoDictIds());
    const std::string text = param.GetEquivOrgText();
    int size = 0;
    int count = 0;
    // This call passes no buffers and only asks for sizes: -1002 means there are hits and that
    // size and count now tell the room they need. A code of 0 or above leaves everything empty and
    // ends as a search without hits.
    int code = search(text.c_str(), selector.c_str(), 0, &size, nullptr, &count, nullptr);
    std::vector<std::string> lines;
    std::vector<uint8_t> entries;
    if (code == -1002) {
        // At least one byte and one entry are allocated, so the second call never gets null
        // pointers, which would make it a size question again.
        std::vector<char> texts(static_cast<size_t>(std::max(size, 1)));
        entries.assign(static_cast<size_t>(std::max(count, 1)) * kEquivEntryBytes, 0);
        code = search(text.c_str(), selector.c_str(), 0, &size, texts.data(), &count, entries.data());
        if (code >= 0)
            lines = splitTexts(texts.data(), static_cast<int>(texts.size()));
    }
    if (code < 0)
        return answer(code);
    // One hit per line and entry: the line's word, part of speech and equivalent (tab-separated),
    // the entry's dictionary code, as the list named it, and its place in the original.
    const size_t hits = std::min({lines.size(), entries.size() / kEquivEntryBytes, static_cast<size_t>(std::max(count, 0))});
    std::vector<DengineYougoEntry> found;
    // The array starts with four bytes for the count, filled in after the loop. Three hits make 4
    // + 3 * 52 = 160 bytes.
    std::vector<uint8_t> array(4, 0);
    std::string dictText;
    for (size_t i = 0; i < hits; ++i) {
        const uint8_t* entry = entries.data() + i * kEquivEntryBytes;
        DengineYougoEntry hit;
        const std::string& line = lines[i];
        const size_t tab1 = line.find('\t');
        // For "A\tN\tB" the tabs are at 1 and 3, which gives the original "A" and the equivalent
        // "B". A line with fewer than two tabs keeps an empty equivalent, and one without a tab is
        // the original as a whole.
        const size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
        hit.original = line.substr(0, tab1);
        if (tab2 != std::string::npos)
            hit.equivalent = line.substr(tab2 + 1, line.find('\t', tab2 + 1) - tab2 - 1);
        const std::string code2(reinterpret_cast<const char*>(entry) + 4, 2);
        // The first record with the code wins. If none has it, the hit stays in the list without a
        // dictionary name.
        for (const DictRecord& record : m_dicts)
            if (record.code == code2) {
                hit.dictName = record.name;
                hit.value1 = record.id;
                break;
            }
        DengineMarks marks;
        std::memcpy(&marks.orgCount, entry + 6, 2);
        std::memcpy(&marks.trnCount, entry + 8, 2);
        std::memcpy(marks.ranges, entry + 10, sizeof marks.ranges);
        // Marks that fail the check are left out, but the hit itself stays, so marks may be empty
        // and must be tested before use.
        if (marks.IsSound())
            hit.marks.push_back(marks);
        found.push_back(std::move(hit));
        array.insert(array.end(), entry, entry + kEquivEntryBytes);
        dictText += line;
        dictText += '\0';
    }
    const int32_t entryCount = static_cast<int32_t>(hits);
    std::memcpy(array.data(), &entryCount, sizeof entryCount);
    param.SetEquivArray(std::move(array), entryCount);
    param.SetDictionaryText(std::move(dictText));
    param.SetYougoEntries(std::move(found));
    param.SetSentenceSearchResult(std::move(lines));
    return answer(code);
}

std::string CengineAccessJE::selectorOf(const std::vector<int>& ids) const
{
    // The engine knows the dictionaries by the codes the list gave them.
    std::string selector;
    // Codes are joined without a separator, in the order of ids: identifiers at list positions 3
    // and 1 give "DDDB". An identifier that is not in the current list adds nothing.
    for (const int id : ids)
        for (const DictRecord& record : m_dicts)
            if (record.id == id)
                selector += record.code;
    return selector;
}

std::string CengineAccessJE::dictNameOf(int id) const
{
    for (const DictRecord& record : m_dicts)
        if (record.id == id)
            return record.name;
    return {};
}

// Asks for the equivalents between an original and its translation with the same two steps as
// sentenceSearchDict: a call without a buffer to learn the count, then one with room for it.
int CengineAccessJE::guessAllEquiv(CengineAccessParam& param)
{
    auto guess = lookUp<GuessAllEquivFn>("eg_guess_allequiv");
    if (!guess)
        return answer(EengineResult::kNotOffered);
    const std::string selector = selectorOf(param.GetYougoDictIds());
    const std::string original = param.GetEquivOrgText();
    const std::string translation = param.GetEquivTrnText();
    int count = 0;
    int code = guess(original.c_str(), translation.c_str(), 0, 0, selector.c_str(), 0, &count, nullptr);
    // Sized from the count of the first call: 2 entries take 4 + 2 * 52 = 108 bytes. The engine
    // writes behind the first four bytes, which are kept for the count.
    std::vector<uint8_t> array(4 + static_cast<size_t>(std::max(count, 0)) * kEquivEntryBytes, 0);
    if (code == -1002)
        code = guess(original.c_str(), translation.c_str(), 0, 0, selector.c_str(), 0, &count, array.data() + 4);
    if (code < 0)
        return answer(code);
    const int32_t entries = count;
    std::memcpy(array.data(), &entries, sizeof entries);
    param.SetEquivArray(std::move(array), entries);
    return answer(code);
}

int CengineAccessJE::lookupWord(CengineAccessParam& param)
{
    auto browse = lookUp<BrowseDictFn>("eg_browse_dict");
    if (!browse)
        return answer(EengineResult::kNotOffered);
    const std::string word = param.GetDictionaryWord();
    // The listing is cut to the room offered; a larger room is offered while the text fills it.
    int room = kFirstListBytes;
    for (;;) {
        std::string text(static_cast<size_t>(room), '\0');
        int size = room;
        const int code = browse(word.c_str(), &size, text.data());
        if (code < 0) {
            param.SetDictionaryText(std::string());
            return answer(code);
        }
        text.resize(::strnlen(text.data(), text.size()));
        // A listing shorter than the room by at least one spare byte is complete: in 65536 bytes,
        // 65534 of text pass, while 65535 may have been cut and are asked for again. The room
        // doubles up to 16 MiB, and at that size the listing is taken as it is.
        if (text.size() + 1 < static_cast<size_t>(room) || room * 2 > kMaxListBytes) {
            param.SetDictionaryText(std::move(text));
            return answer(code);
        }
        room *= 2;
    }
}

int CengineAccessJE::analyzePhrase(CengineAccessParam& param)
{
    auto analyze = lookUp<AnalyzePhraseFn>("eg_analyze_phrase");
    if (!analyze)
        return answer(EengineResult::kNotOffered);
    std::vector<int16_t> org = param.GetTranslatePhraseOrg();
    const std::string text = param.GetTranslateOriginalText();
    std::vector<int16_t> spans(kMaxPhraseList, 0);
    // On the way in the first value tells the engine how many phrases fit; on the way out it is
    // read as the number found.
    spans[0] = CengineAccessParam::kMaxPhrases;
    // A phrase list whose count is 0 or less is passed as null, the same as an empty one.
    const int code = analyze(0, text.c_str(), org.empty() || org[0] <= 0 ? nullptr : phraseArray(org),
                             reinterpret_cast<short*>(spans.data()));
    if (code < 0) {
        param.SetAnalyzePhraseResult({});
        return answer(code);
    }
    spans.resize(static_cast<size_t>(1 + 3 * std::clamp<int>(spans[0], 0, CengineAccessParam::kMaxPhrases)));
    param.SetAnalyzePhraseResult(std::move(spans));
    return answer(code);
}

int CengineAccessJE::wordCombination(CengineAccessParam& param)
{
    auto combine = lookUp<WordCombinationFn>("eg_get_word_combination");
    if (!combine)
        return answer(EengineResult::kNotOffered);
    // The caller's room holds the 32-bit count in front of the texts.
    const int room = std::clamp(param.GetWordCombinationSize(), 4, kMaxListBytes);
    std::vector<char> data(static_cast<size_t>(room), '\0');
    int size = room - 4;
    const int code = combine(param.GetWordCombinationKind(), &size, data.data() + 4, 0, 0);
    // The room was too small: no data is stored, but the size needed is, with the four bytes of
    // the count added, so the caller can ask again with that much.
    if (code == -1002) {
        param.SetWordData({}, size + 4);
        return answer(code);
    }
    if (code < 0) {
        param.SetWordData({}, 0);
        return answer(code);
    }
    // A code of 0 or above is the number of combinations. It moves into the first four bytes of
    // the data, and the request itself then answers 0.
    const int32_t count = code;
    std::memcpy(data.data(), &count, sizeof count);
    // Cuts the data to what was written: with room for 100 bytes the engine is offered 96, and 30
    // bytes of text leave 34.
    data.resize(static_cast<size_t>(4 + std::clamp(size, 0, room - 4)));
    const int needed = static_cast<int>(data.size());
    param.SetWordData(std::move(data), needed);
    // The caller reads the data once the answer is 0.
    return answer(0);
}

// Refuses without looking at the number or the parameter object, so a null pointer is accepted
// here and the engine's mutex is not taken.
int CengineAccessEJ::Request(int, CengineAccessParam*)
{
    SetResultCode(EengineResult::kNoEJEngine);
    return 0;
}
