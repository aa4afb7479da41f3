/*
 * Turns the token stream of one stored record into a JDEntry in a single forward pass. The entry
 * loop hands the reader to a pattern at its begin code, a pattern hands it to its case slots and
 * translations, and a translation to its elements; they share one reading position, and a nested
 * block returns once it has consumed its own end code. A count code sizes a list first, and the
 * begin codes then fill it in order. Surplus blocks go into scratch objects so that the position
 * stays right. An end or damaged token stops the loops at every level, and JDEntry::ReadRecord
 * then asks the reader whether the record must be refused. While a JDEntryReadCache lives on the
 * thread, code descriptions are kept in its tables.
 */
#include "entry/JDEntry.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDCodeTable.h"
#include "text/SJISConvert.h"

#include <atomic>
#include <cstdlib>
#include <type_traits>

// Decoding of stored records. The block counts of a record together are held to its body's length,
// and every token to the body's end, so a damaged record is refused instead of being read past its
// end or allocating what it cannot hold.

namespace {

// Both are compared with the entry's classCode: 243 makes a category code set dpos instead of
// building a category, and 242 gets the default category below at the first code no entry rule
// takes.
constexpr int kClassLoct = 242;
constexpr int kClassL = 243;
constexpr int kDefaultLoctCategory = 12030;
// A word with this value is passed over like one with 0 when JDTrans::ReadRecord looks for the
// first word with a part of speech.
constexpr int kEposNone = 96;
constexpr int kEposP = 78;
constexpr int kEposV = 71;
// Restriction added to a translation's rinfo while decoding, not read from the record.
constexpr int kTranPP = 999;

using CodeToken = JDCodeDesc;

// An id the registry does not know gets field 0. A code without a value of its own answers its id
// as value, so a reader that must tell the two apart tests valued, as the JSPEC rule does.
CodeToken DescribeFromRegistry(int id)
{
    CodeToken code;
    code.id = id;
    // The record's fields are read in place: this runs for every code of every record read.
    const JDCodeRecord* rec = jdcode_record(id);
    code.field = rec ? rec->field : 0;
    code.valued = rec && rec->hasValue;
    code.value = code.valued ? rec->value : id;
    return code;
}

// The tables of the JDEntryReadCache objects alive on this thread. Reached once per record read: a
// thread-local variable of a shared library costs a call.
thread_local JDEntryReadTables* t_cache = nullptr;

// The table is indexed directly by local number, so one large number would make it grow to that
// size; numbers from 1048576 up are answered without being kept.
constexpr std::size_t kMaxCachedLocal = 1 << 20;

// The code just read by reader, whose global id is id.
CodeToken Describe(const JDTokenReader& reader, int id)
{
    // The reader's last description may be absent or belong to another code, so it is used only
    // when its id matches; otherwise the registry is asked.
    const JDCodeDesc* code = reader.LastCode();
    if (code && code->id == id)
        return *code;
    return DescribeFromRegistry(id);
}

// Both kinds stop a loop in the same way; JDEntry::ReadRecord tells them apart at the end through
// reader.Failed().
bool IsEndOrBad(int type)
{
    return type == JDTokenEnd || type == JDTokenDamaged;
}

// Reads the token after a code; true when it has the wanted type.
bool NextOfType(JDTokenReader& reader, JDToken& token, int type)
{
    // The token is consumed whatever its type, so an operand of the wrong type is passed over and
    // the caller's loop goes on with the token after it.
    return reader.Next(token) == type;
}

// Reads the count after a *_no code; a count the body cannot hold refuses the record.
bool ReadCount(JDTokenReader& reader, std::size_t& count)
{
    JDToken token;
    if (!NextOfType(reader, token, JDTokenInt))
        return false;
    // The sign is tested before the cast, since -1 as size_t would be an enormous count. On
    // failure count is left alone and the callers keep their lists as they were.
    if (token.value < 0 || !reader.TakeItems(static_cast<std::size_t>(token.value)))
        return false;
    count = static_cast<std::size_t>(token.value);
    return true;
}

// Follows strtol: leading blanks and a sign are accepted, reading stops at the first other
// character, and text without digits gives 0. "12ab" gives 12.
std::int32_t LeadingInteger(const std::string& text)
{
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// Items are joined with byte 1 between them, the same value StoreList passes to Assign: "a" then
// "b" becomes a, byte 1, b.
void AppendItem(std::string& list, const std::string& item)
{
    if (!list.empty())
        list += '\x01';
    list += item;
}

// Empty text leaves the list untouched. That is enough here because case slots are built new and
// reused patterns had their lists cleared by ClearForRead.
void StoreList(JDStrList& list, const std::string& text)
{
    if (!text.empty())
        list.Assign(text.c_str(), 1);
}

// An entry read again and again (a decompile, a listing) keeps its patterns and their translations,
// cleared in place when the next record announces its blocks, and the room of their element lists;
// a level the record does not announce is emptied at its end. Words of cleared elements wait in a
// small pool for the next element that needs one. This keeps the reading of a dictionary from
// allocating and freeing the same objects for every record.
constexpr std::size_t kWordPoolSize = 256;

// One pool for each thread, so no lock is needed; a word goes back to the pool of the thread that
// clears its element.
std::vector<std::unique_ptr<JDEWord>>& WordPool()
{
    thread_local std::vector<std::unique_ptr<JDEWord>> pool;
    return pool;
}

// A pooled word still carries the text, codes and attributes of its former element, so it is
// assigned a new value before it is handed out.
std::unique_ptr<JDEWord> NewWord()
{
    auto& pool = WordPool();
    if (pool.empty())
        return std::make_unique<JDEWord>();
    std::unique_ptr<JDEWord> word = std::move(pool.back());
    pool.pop_back();
    *word = JDEWord();
    return word;
}

void ClearForRead(JDTransElem& elem)
{
    auto& pool = WordPool();
    // A full pool leaves the word in place, and the reset below then frees it; after a move the
    // reset has nothing to do.
    if (elem.word && pool.size() < kWordPoolSize)
        pool.push_back(std::move(elem.word));
    elem.word.reset();
    elem.caseNo = 0;
    elem.ginfo.clear();
    elem.forms.clear();
}

void ClearForRead(JDTrans& trans)
{
    trans.comment.clear();
    trans.current = 0;
    trans.rinfo.clear();
    trans.subLang = 0;
    // Clearing the elements one by one first lets their words reach the pool; clear() alone would
    // destroy them.
    for (JDTransElem& elem : trans.elems)
        ClearForRead(elem);
    trans.elems.clear();
}

void ClearForRead(JDPattern& pattern)
{
    pattern.srcFile = pattern.srcLine = pattern.headLine = 0;
    pattern.keys.Clear();
    pattern.reqs.Clear();
    pattern.nounType = pattern.person = pattern.gender = pattern.tense = 0;
    pattern.unmodified = pattern.jaat = 0;
    pattern.jspec = 0;
    // Replaced only when it holds something, so that the common empty list costs no new object.
    if (!pattern.features.Numbers().empty())
        pattern.features = SemanticFeatureList();
    pattern.rinfo.clear();
    pattern.caseElems.clear();
    pattern.passiveElem.reset();
    // Until JDPattern::ReadRecord resizes or empties trans, the count is 0 while cleared
    // translations may still be there, so trans.size() says nothing about the pattern in between.
    pattern.transCount = 0;
    pattern.origin = JDOrigin{};
    pattern.origin2 = JDOrigin{};
    // The translations stay as cleared objects for the read that announces them; a pattern that
    // announces none empties the list at its end.
    for (JDTrans& trans : pattern.trans)
        ClearForRead(trans);
}

// n items, each as a new one would be: kept items are cleared in place.
template <typename T>
void ResizeForRead(std::vector<T>& items, std::size_t n)
{
    // Items beyond n go first so they are not cleared for nothing. With 5 kept and 3 announced, 2
    // are destroyed and 3 cleared; with 3 kept and 5 announced, 3 are cleared and 2 built new. A
    // second count code in the same block thus starts the list over.
    if (items.size() > n)
        items.resize(n);
    for (T& item : items)
        ClearForRead(item);
    items.resize(n);
}

// Empties a level's items that the record did not announce.
template <typename T>
void EmptyUnlessRead(std::vector<T>& items, bool read)
{
    if (read)
        return;
    // Elements hold their words directly, so they are cleared first to give them to the pool;
    // patterns and translations are simply destroyed.
    if constexpr (std::is_same_v<T, JDTransElem>) {
        for (T& item : items)
            ClearForRead(item);
    }
    items.clear();
}

}  // namespace

// Values are added to what the element already holds, so the caller passes a new or cleared one. A
// word's attributes count only after the code that brings the word; those read before it are
// dropped.
void JDTransElem::ReadRecord(JDTokenReader& reader, const JDRecord& record, bool skip)
{
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        // The end is recognised on a code token alone, so an integer operand that happens to equal
        // the end code does not close the block.
        if (IsEndOrBad(type) || (type == JDTokenCode && token.value == JDC_EKAKU_END))
            return;
        if (type != JDTokenCode || skip)
            continue;
        const CodeToken code = Describe(reader, token.value);
        switch (code.field) {
        case JDF_CASENO:
            if (NextOfType(reader, token, JDTokenInt))
                caseNo = token.value;
            break;
        case JDF_GINFO:
            if (code.value != 0)
                ginfo.push_back(code.value);
            break;
        case JDF_DEFAULT_FORM:
            // The distance from JDC_DEFAULT_FORM is the form's kind. The string is read before the
            // kind is tested, so the operand of a kind above 2 is consumed although nothing is
            // stored.
            if (NextOfType(reader, token, JDTokenString) && code.id - JDC_DEFAULT_FORM <= 2)
                forms.emplace_back(code.id - JDC_DEFAULT_FORM, token.text);
            break;
        case JDF_EWORD:
        case JDF_TWORD:
            if (NextOfType(reader, token, JDTokenString)) {
                // A second word code in one element replaces the text and keeps the word object
                // with the codes already set on it.
                if (!word)
                    word = NewWord();
                // The three branches all leave Shift-JIS in the word: UTF-8 by way of wide text,
                // GBK for a JC dictionary, and otherwise the stored bytes as they are.
                if (code.field == JDF_TWORD) {
                    std::wstring wide;
                    UTF8ToWide(token.text, wide);
                    WideToSJISX(wide, word->text);
                } else if (JDIsJCDictionary(record)) {
                    GBKToSJISX(token.text, word->text);
                } else {
                    // The token's text is not read again: the word takes it over.
                    word->text.swap(token.text);
                }
            }
            break;
        case JDF_DE:
        case JDF_NI:
        case JDF_NO:
        case JDF_PT_NONE:
        case JDF_RTRAN:
            if (NextOfType(reader, token, JDTokenString) && word) {
                // Indexed by the distance from JDF_DE, so the fields DE, NI, NO and PT_NONE must
                // stay consecutive in that order: DE gives 260 and NI 259, the codes GetDeAttr and
                // GetNiAttr ask for.
                static const std::int32_t kAttrCodes[] = {260, 259, 265, 0};
                static const std::int32_t kRelatedCodes[] = {57383, 4096, 57362, 20481, 57351};
                // The position among the related translations: JDC_RT_NR + 2 stores its text under
                // 57362. Ids outside the five are read and ignored.
                const int related = code.id - JDC_RT_NR;
                if (code.field != JDF_RTRAN)
                    word->SetAttr(kAttrCodes[code.field - JDF_DE], token.text);
                else if (related >= 0 && related < 5)
                    word->SetAttr(kRelatedCodes[related], token.text);
            }
            break;
        case JDF_EINFL:
            if (NextOfType(reader, token, JDTokenString) && word)
                word->SetInflections(token.text.c_str());
            break;
        case JDF_EPOS: if (word) word->epos = code.value; break;
        case JDF_COUNT: if (word) word->count = code.value; break;
        case JDF_NUMBER: if (word) word->number = code.value; break;
        case JDF_DEFINITE: if (word) word->definite = code.value; break;
        case JDF_INDEFINITE: if (word) word->indefinite = code.value; break;
        case JDF_USAGE: if (word) word->usage = code.value; break;
        case JDF_AN: if (word) word->an = 1; break;
        default: break;
        }
    }
}

void JDTrans::ReadRecord(JDTokenReader& reader, const JDRecord& record, std::int32_t headerClass, bool skip)
{
    // Collected apart and moved into rinfo at the end, since the look at the finished elements
    // below may add one more.
    std::vector<std::int32_t> restrictions;
    std::size_t nextSlot = 0;
    bool elemsRead = false;
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (IsEndOrBad(type) || (type == JDTokenCode && token.value == JDC_YAKU_END))
            break;
        // With skip, nested element blocks need no care of their own: their tokens pass by here
        // until the translation's end code.
        if (type != JDTokenCode || skip)
            continue;
        const CodeToken code = Describe(reader, token.value);
        if (code.id == JDC_EKAKU_NO) {
            std::size_t n = 0;
            if (ReadCount(reader, n)) {
                ResizeForRead(elems, n);
                elemsRead = true;
                nextSlot = 0;
            }
        } else if (code.id == JDC_EKAKU_BEGIN) {
            if (nextSlot < elems.size()) {
                elems[nextSlot++].ReadRecord(reader, record, false);
            } else {
                // More blocks than announced: reading one through to its end keeps its codes from
                // being taken for the translation's own.
                JDTransElem scratch;
                scratch.ReadRecord(reader, record, true);
            }
        } else if (code.field == JDF_SUBLANG) {
            subLang = code.value;
        } else if (code.field == JDF_RINFO) {
            restrictions.push_back(code.value);
        } else if (code.field == JDF_COMMENT) {
            if (NextOfType(reader, token, JDTokenString))
                comment = token.text;
        }
    }
    if (!skip)
        EmptyUnlessRead(elems, elemsRead);
    // A preposition followed by its bare slot, with no verb after it, translates the particle only.
    for (std::size_t i = 0; i < elems.size(); ++i) {
        // Only the first word with a part of speech decides, and a slot standing before it ends
        // the search. Parts of speech 78, slot add 999; 78, slot, 71 do not, because of the verb;
        // 0, 78, slot add it, as the word with 0 is passed over.
        const JDEWord* w = elems[i].word.get();
        if (!w)
            break;
        if (w->epos == 0 || w->epos == kEposNone)
            continue;
        if (w->epos == kEposP && i + 1 < elems.size() && elems[i + 1].IsBareSlot()) {
            bool verbAfter = false;
            for (std::size_t k = i + 2; k < elems.size(); ++k)
                verbAfter = verbAfter || (elems[k].word && elems[k].word->epos == kEposV);
            if (!verbAfter)
                restrictions.push_back(kTranPP);
        }
        break;
    }
    rinfo = std::move(restrictions);
    // Runs when the elements are complete, because it picks the head among them.
    if (!skip)
        ChooseElem(headerClass);
    // A preposition without a case number takes that of the slot it governs: 78 with caseNo 0
    // before a slot with caseNo 2 becomes 2. It still has a word, so it does not count as a bare
    // slot itself. Writing i + 1 < size keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < elems.size(); ++i) {
        JDTransElem& e = elems[i];
        if (e.word && e.word->epos == kEposP && e.caseNo == 0 && elems[i + 1].IsBareSlot())
            e.caseNo = elems[i + 1].caseNo;
    }
}

// Serves ordinary and passive slots alike, hence the two end codes. It leaves number alone: the
// pattern sets it for ordinary slots, and the passive one stays at 0.
void JDCaseElem::ReadRecord(JDTokenReader& reader, const JDRecord&)
{
    std::string particleText;
    std::string keyText;
    std::string reqText;
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (IsEndOrBad(type))
            break;
        // A string that is no code's operand is one of the slot's particles.
        if (type == JDTokenString) {
            AppendItem(particleText, token.text);
            continue;
        }
        if (type != JDTokenCode)
            continue;
        if (token.value == JDC_JKAKU_END || token.value == JDC_PARENT_JKAKU_END)
            break;
        const CodeToken code = Describe(reader, token.value);
        switch (code.field) {
        case JDF_POS: pos = code.value; break;
        case JDF_NINIKAKU: optional = 1; break;
        case JDF_RINFO: rinfo.push_back(code.value); break;
        case JDF_FEAT: features.Add(code.value); break;
        case JDF_CASE: cases.push_back(code.value); break;
        case JDF_AGREEMENT:
            if (NextOfType(reader, token, JDTokenString))
                AppendItem(code.id == JDC_AGREEMENT_KEY ? keyText : reqText, token.text);
            break;
        // Noun type and gender have no field in a slot and become restrictions: noun type 1 gives
        // 77, gender 1 gives 79 and gender 2 gives 80. Other values are dropped.
        case JDF_NOUN_TYPE:
            if (code.value == 1)
                rinfo.push_back(77);
            break;
        case JDF_GENDER:
            if (code.value == 1 || code.value == 2)
                rinfo.push_back(code.value == 1 ? 79 : 80);
            break;
        default: break;
        }
    }
    StoreList(particles, particleText);
    StoreList(keys, keyText);
    StoreList(reqs, reqText);
}

void JDPattern::ReadRecord(JDTokenReader& reader, const JDRecord& record, unsigned flagBits, bool skip)
{
    // The bits come from the entry's part-of-speech codes (see JDF_DPOS in ApplyEntryCode), so
    // those codes affect the patterns that follow them in the record.
    if (flagBits & 1)
        unmodified = 1;
    if (flagBits & 2)
        jaat = 1;
    std::vector<std::int32_t> restrictions;
    // The features go straight to the pattern: a list of its own would cost an allocation for every
    // pattern read. A pattern read twice starts from an empty list, as the replacement would.
    if (!skip && !features.Numbers().empty())
        features = SemanticFeatureList();
    bool transRead = false;
    std::string keyText;
    std::string reqText;
    std::size_t nextElem = 0;
    std::size_t nextTrans = 0;
    // Taken from the record's header, not from the entry, whose classCode may by now be -1 or
    // replaced by a CASE code. ChooseElem picks the head element by it.
    const std::int32_t headerClass = jdcode_canonical(JDHeaderCode(record, record.classIndex));
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (IsEndOrBad(type) || (type == JDTokenCode && token.value == JDC_PATTERN_END))
            break;
        if (type != JDTokenCode)
            continue;
        const CodeToken code = Describe(reader, token.value);
        // Even when skipping, the begin codes pass, so that each inner block is consumed by its
        // own reader up to its own end code. Count codes are ignored then, and their integers fall
        // to the type test above.
        if (skip && code.id != JDC_JKAKU_BEGIN && code.id != JDC_PARENT_JKAKU_BEGIN && code.id != JDC_YAKU_BEGIN)
            continue;
        std::size_t n = 0;
        switch (code.id) {
        case JDC_JKAKU_NO:
            if (ReadCount(reader, n)) {
                // Cleared before resizing so that the slots are new objects; unlike translations,
                // they are not reused.
                caseElems.clear();
                caseElems.resize(n);
                nextElem = 0;
            }
            continue;
        case JDC_JKAKU_BEGIN:
            if (!skip && nextElem < caseElems.size()) {
                caseElems[nextElem].ReadRecord(reader, record);
                // Slots are numbered by their order in the record: the first block gets 1.
                caseElems[nextElem].number = static_cast<std::int32_t>(nextElem + 1);
                ++nextElem;
            } else {
                JDCaseElem scratch;
                scratch.ReadRecord(reader, record);
            }
            continue;
        case JDC_PARENT_JKAKU_BEGIN: {
            // Read even under skip, to move past the block; a later passive block replaces an
            // earlier one.
            auto elem = std::make_unique<JDCaseElem>();
            elem->ReadRecord(reader, record);
            if (!skip)
                passiveElem = std::move(elem);
            continue;
        }
        case JDC_YAKU_NO:
            if (ReadCount(reader, n)) {
                // The list gets one item more than the count, the empty spare translation. For 3
                // announced there are 4 items, 0 to 2 to be filled and 3 the spare; for 0 there is
                // the spare alone.
                transCount = static_cast<std::uint32_t>(n);
                ResizeForRead(trans, n + 1);
                transRead = true;
                nextTrans = 0;
            }
            continue;
        case JDC_YAKU_BEGIN:
            // Bounded by transCount and not by the list's size, so that a surplus block cannot
            // fill the spare.
            if (!skip && nextTrans < transCount) {
                trans[nextTrans++].ReadRecord(reader, record, headerClass, false);
            } else {
                JDTrans scratch;
                scratch.ReadRecord(reader, record, headerClass, true);
            }
            continue;
        default:
            break;
        }
        switch (code.field) {
        case JDF_RINFO: restrictions.push_back(code.value); break;
        case JDF_FEAT: features.Add(code.value); break;
        case JDF_PERSON: person = code.value; break;
        case JDF_GENDER: gender = code.value; break;
        case JDF_TENSE: tense = code.value; break;
        case JDF_UNMODIFIED: unmodified = 1; break;
        case JDF_JAAT: jaat = 1; break;
        case JDF_FNEG:
            // Two negation codes become restrictions, 9 for JDC_REL_NEG and 10 for JDC_DNOTNOT;
            // others of this field are ignored.
            if (code.id == JDC_REL_NEG || code.id == JDC_DNOTNOT)
                restrictions.push_back(code.id == JDC_REL_NEG ? 9 : 10);
            break;
        case JDF_NOUN_TYPE: nounType = code.value; break;
        case JDF_JSPEC:
            // A code without a value of its own carries it in the integer that follows; code.value
            // would be just the id here.
            if (!code.valued) {
                if (NextOfType(reader, token, JDTokenInt))
                    jspec = token.value;
            } else {
                jspec = code.value;
            }
            break;
        case JDF_AGREEMENT:
            if (NextOfType(reader, token, JDTokenString))
                AppendItem(code.id == JDC_AGREEMENT_KEY ? keyText : reqText, token.text);
            break;
        default: break;
        }
    }
    if (skip)
        return;
    // Without a count code the list ends empty, with no spare either, which GetTrans answers with
    // null.
    EmptyUnlessRead(trans, transRead);
    rinfo = std::move(restrictions);
    StoreList(keys, keyText);
    StoreList(reqs, reqText);
}

namespace {

// Reading state of the entry level.
struct EntryReadState {
    // Gathered from entry-level codes and applied to patterns opened later, so the order of codes
    // in the record matters. The flags only grow, while the source places hold the latest values
    // read.
    unsigned patternFlags = 0;
    bool notationFollowing = false;
    std::int32_t srcFile = 0;
    std::int32_t srcLine = 0;
    std::int32_t headLine = 0;
    std::size_t nextPattern = 0;
    bool patternsRead = false;
};

void NewCategory(JDEntry& entry, std::int32_t catCode)
{
    entry.catInfo = std::make_unique<JDCatInfo>();
    entry.catInfo->catCode = catCode;
    // Depends on the class the entry still has, so callers set classCode to -1 after this call,
    // not before.
    entry.catInfo->notLoct = entry.classCode == kClassLoct ? 0 : 1;
    entry.catInfo->origin = entry.origin;
}

void ReadNotation(JDTokenReader& reader, JDNotationPattern& notation, bool positive, bool following)
{
    JDToken token;
    if (!NextOfType(reader, token, JDTokenString))
        return;
    // Assigned, not added to, so option bits set earlier are lost: an option code must follow its
    // notation. The text "ab" becomes the regex "ab$" before the headword and "^ab" after it.
    notation.flags = positive ? JDNotationPattern::kPositive : 0;
    notation.regex = following ? "^" + token.text : token.text + "$";
    notation.text = token.text;
}

char LoctChar(const std::string& text)
{
    return text.empty() ? 0 : text[0];
}

// Applies one entry-level code token; false when the code belongs to no entry-level rule.
bool ApplyEntryCode(JDEntry& entry, JDTokenReader& reader, const JDRecord& record, const CodeToken& code,
                    EntryReadState& state)
{
    JDToken token;
    switch (code.field) {
    case JDF_JIKEIGO:
        // The operand is read and dropped.
        reader.Next(token);
        return true;
    case JDF_PATTERN:
        if (code.id == JDC_PATTERN_NO) {
            std::size_t n = 0;
            if (ReadCount(reader, n)) {
                // Patterns kept from an earlier record are cleared in place; Mutable first gives
                // the list storage of its own, so lists sharing the old patterns are not
                // disturbed.
                ResizeForRead(entry.patterns.Mutable(), n);
                state.patternsRead = true;
                state.nextPattern = 0;
            }
        } else if (code.id == JDC_PATTERN_BEGIN) {
            if (state.nextPattern < entry.patterns.size()) {
                JDPattern& p = entry.patterns[state.nextPattern++];
                // The origin and source places are known at this level only; the pattern's own
                // reading does not set them.
                p.origin = entry.origin;
                p.srcFile = state.srcFile;
                p.srcLine = state.srcLine;
                p.headLine = state.headLine;
                p.ReadRecord(reader, record, state.patternFlags, false);
            } else {
                JDPattern scratch;
                scratch.ReadRecord(reader, record, state.patternFlags, true);
            }
        }
        return true;
    case JDF_CATCODE:
        // For class 243 the value replaces dpos and no category is made. Otherwise the category is
        // built, and classCode -1 keeps the default category from replacing it later.
        if (entry.classCode == kClassL) {
            entry.dpos = static_cast<std::uint32_t>(code.value);
        } else {
            NewCategory(entry, code.value);
            entry.classCode = -1;
        }
        return true;
    case JDF_FEAT:
        // Needs a category made by an earlier code, as do gender, the LOCT parameters and the
        // English word below; without one the value is dropped.
        if (entry.catInfo)
            entry.catInfo->feature = SemanticFeature(code.value);
        return true;
    case JDF_GENDER:
        if (entry.catInfo)
            entry.catInfo->gender = code.value;
        return true;
    case JDF_LOCTPARAM:
        if (NextOfType(reader, token, JDTokenString) && entry.catInfo) {
            // The order must match the ids counted from JDC_LOCT_LOCATION: 0 location, 1
            // countability, 2 number, 3 tense. Only the first byte of the text is kept, 0 for
            // empty text.
            char* targets[] = {&entry.catInfo->loctLocation, &entry.catInfo->loctCountability,
                               &entry.catInfo->loctNumber, &entry.catInfo->loctTense};
            const int k = code.id - JDC_LOCT_LOCATION;
            if (k >= 0 && k < 4)
                *targets[k] = LoctChar(token.text);
        }
        return true;
    case JDF_EWORD:
        if (NextOfType(reader, token, JDTokenString) && entry.catInfo)
            entry.catInfo->eword = token.text;
        return true;
    case JDF_DPOS:
        // Bit 1 marks later patterns unmodified and bit 2 marks them jaat; JDC_RENTAISHI sets
        // both, JDC_DET_ADJ the second alone.
        if (code.id == JDC_RENTAISHI)
            state.patternFlags |= 3;
        else if (code.id == JDC_DET_ADJ)
            state.patternFlags |= 2;
        entry.dpos |= static_cast<std::uint32_t>(code.value);
        return true;
    case JDF_CASE: entry.classCode = code.value; return true;
    case JDF_KTYPE_FLAG: entry.ktypeFlags |= static_cast<std::uint32_t>(code.value); return true;
    case JDF_ZEN: entry.zen = code.value; return true;
    case JDF_KOU: entry.kou = code.value; return true;
    case JDF_PREPATTERN:
        ReadNotation(reader, entry.preNotation, code.id == JDC_PREPATTERN, false);
        state.notationFollowing = false;
        return true;
    case JDF_POSTPATTERN:
        ReadNotation(reader, entry.postNotation, code.id == JDC_POSTPATTERN, true);
        state.notationFollowing = true;
        return true;
    case JDF_PATTERN_OPTION:
        if (NextOfType(reader, token, JDTokenString)) {
            // Options belong to the notation read last, or to the one before the headword when
            // none was read. "sw" on a positive notation gives 2 + 4 + 8 = 14; other letters add
            // nothing.
            JDNotationPattern& target = state.notationFollowing ? entry.postNotation : entry.preNotation;
            for (char c : token.text)
                target.flags |= c == 's' ? JDNotationPattern::kOptionS : c == 'w' ? JDNotationPattern::kOptionW : 0;
        }
        return true;
    case JDF_WORDCOST:
        if (NextOfType(reader, token, JDTokenString))
            entry.wordCost = LeadingInteger(token.text);
        return true;
    case JDF_SRCFILE:
        if (code.id == JDC_SRCFILE && NextOfType(reader, token, JDTokenInt)) {
            // The line number comes first, then a code naming the file, whose id is kept as it is.
            state.srcLine = token.value;
            if (NextOfType(reader, token, JDTokenCode))
                state.srcFile = token.value;
        } else if (code.id == JDC_AMIDASHI && NextOfType(reader, token, JDTokenInt)) {
            state.headLine = token.value;
        }
        return true;
    default:
        return false;
    }
}

}  // namespace

bool JDEntry::ReadRecord(const JDRecord& record, const JDOrigin& entryOrigin)
{
    origin = entryOrigin;
    headword = record.IsSlashHeadword() ? record.headwords[0] : record.key;
    classCode = jdcode_canonical(JDHeaderCode(record, record.classIndex));
    const std::int32_t conj = JDHeaderCode(record, record.conjugationIndex);
    const std::int32_t form = JDHeaderCode(record, record.formIndex);
    conjType = conj ? jdcode_canonical(conj) : 0;
    kform = form ? jdcode_canonical(form) : 0;
    // The entry may have held another record, so fields that codes add to or may leave unset go
    // back to zero first.
    aux0 = aux1 = 0;
    dpos = 0;
    ktypeFlags = 0;
    zen = kou = 0;
    wordCost = 0;
    // Flags 0 here, unlike the default of a new notation, which is kPositive.
    preNotation = {0, "", ""};
    postNotation = {0, "", ""};
    catInfo.reset();
    // The patterns are cleared in place when the record announces its own (see ResizeForRead).

    EntryReadState state;
    JDTokenReader reader(record);
    // Null when no JDEntryReadCache lives on this thread; GlobalCode then answers without keeping
    // a description.
    reader.UseTables(t_cache);
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (IsEndOrBad(type))
            break;
        if (type != JDTokenCode)
            continue;
        const CodeToken code = Describe(reader, token.value);
        // ApplyEntryCode must run first, for its effects and because it may change classCode.
        // Setting -1 afterwards keeps the next code without a rule from building the default
        // category again.
        if (!ApplyEntryCode(*this, reader, record, code, state) && classCode == kClassLoct) {
            NewCategory(*this, kDefaultLoctCategory);
            classCode = -1;
        }
    }
    // Patterns and category may be half read, so they are dropped; the other fields keep what was
    // read so far.
    if (reader.Failed()) {
        patterns.clear();
        catInfo.reset();
        return false;
    }
    // Non-const access like this and the loop below stops the list from being shared, so Freeze
    // has to come after the last of it.
    EmptyUnlessRead(patterns.Mutable(), state.patternsRead);
    // Announced patterns the record never opened hold no translations, as new ones would.
    for (std::size_t i = state.nextPattern; i < patterns.size(); ++i)
        patterns[i].trans.clear();
    // Nothing outside holds a reference into patterns just read: copies for the analyzer's
    // results may share them.
    patterns.Freeze();
    return true;
}

JDCodeDesc JDDescribeCode(const JDTokenReader& reader, std::int32_t id)
{
    return Describe(reader, id);
}

JDEntryReadTables* JDCurrentReadTables()
{
    return t_cache;
}

JDEntryReadCache::JDEntryReadCache()
{
    // Atomic because caches may start on several threads at once. Numbers begin at 1, and new
    // tables get a new one even if they land at the address of freed ones.
    static std::atomic<std::uint64_t> epochs{0};
    if (!t_cache) {
        t_cache = new JDEntryReadTables;
        t_cache->epoch = ++epochs;
    }
    // Nested caches use the tables of the outermost; the destructor frees them when the count
    // returns to 0. Since t_cache is per thread, a cache must end on the thread it began on.
    ++t_cache->users;
}

JDEntryReadCache::~JDEntryReadCache()
{
    if (--t_cache->users == 0) {
        delete t_cache;
        t_cache = nullptr;
    }
}

std::int32_t JDTokenReader::GlobalCode(std::int32_t local)
{
    const JDCodeTable* codes = m_record.codeTable;
    if (!codes)
        return 0;
    const std::int32_t global = codes->GetCode(local);
    JDEntryReadTables* table = m_tables;
    // Ids that are not positive are answered without being kept, and so is everything when no
    // tables are in use.
    if (!table || global <= 0 || local <= 0 || static_cast<std::size_t>(local) >= kMaxCachedLocal)
        return global;
    // Local numbers have meaning within one code table only, so a record with another table
    // empties the descriptions. Alternating between two dictionaries therefore refills them at
    // each change.
    if (table->localTable != codes->Identity()) {
        table->localTable = codes->Identity();
        table->byLocal.clear();
    }
    // The vector grows to just the number needed: local 500 in an empty table makes 501 places.
    const auto at = static_cast<std::size_t>(local);
    if (at >= table->byLocal.size())
        table->byLocal.resize(at + 1);
    table->byLocal[at] = DescribeFromRegistry(global);
    // Kept as an index, since a later resize may move the descriptions in memory.
    m_lastLocal = at;
    return global;
}

std::unique_ptr<JDEntry> JDEntry::CreateFromRecord(const JDRecord& record, const JDOrigin& entryOrigin)
{
    auto entry = std::make_unique<JDEntry>();
    if (!entry->ReadRecord(record, entryOrigin))
        return nullptr;
    return entry;
}
