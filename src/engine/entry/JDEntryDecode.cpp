#include "entry/JDEntry.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "text/SJISConvert.h"

#include <cstdlib>

// Decoding of stored records. The block counts of a record together are held to its body's length,
// and every token to the body's end, so a damaged record is refused instead of being read past its
// end or allocating what it cannot hold.

namespace {

constexpr int kClassLoct = 242;
constexpr int kClassL = 243;
constexpr int kDefaultLoctCategory = 12030;
constexpr int kEposNone = 96;
constexpr int kEposP = 78;
constexpr int kEposV = 71;
constexpr int kTranPP = 999;

struct CodeToken {
    int id = 0;
    int field = 0;
    int value = 0;
    bool valued = false;
};

CodeToken Describe(int id)
{
    CodeToken code;
    code.id = id;
    const JDCodeRecord* rec = jdcode_record(id);
    code.field = JDCodeField(rec);
    code.valued = jdcode_is_valued(rec);
    code.value = jdcode_canonical(id);
    return code;
}

bool IsEndOrBad(int type)
{
    return type == JDTokenEnd || type == JDTokenDamaged;
}

// Reads the token after a code; true when it has the wanted type.
bool NextOfType(JDTokenReader& reader, JDToken& token, int type)
{
    return reader.Next(token) == type;
}

// Reads the count after a *_no code; a count the body cannot hold refuses the record.
bool ReadCount(JDTokenReader& reader, std::size_t& count)
{
    JDToken token;
    if (!NextOfType(reader, token, JDTokenInt))
        return false;
    if (token.value < 0 || !reader.TakeItems(static_cast<std::size_t>(token.value)))
        return false;
    count = static_cast<std::size_t>(token.value);
    return true;
}

std::int32_t LeadingInteger(const std::string& text)
{
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

void AppendItem(std::string& list, const std::string& item)
{
    if (!list.empty())
        list += '\x01';
    list += item;
}

void StoreList(JDStrList& list, const std::string& text)
{
    if (!text.empty())
        list.Assign(text.c_str(), 1);
}

}  // namespace

void JDTransElem::ReadRecord(JDTokenReader& reader, const JDRecord& record, bool skip)
{
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (IsEndOrBad(type) || (type == JDTokenCode && token.value == JDC_EKAKU_END))
            return;
        if (type != JDTokenCode || skip)
            continue;
        const CodeToken code = Describe(token.value);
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
            if (NextOfType(reader, token, JDTokenString) && code.id - JDC_DEFAULT_FORM <= 2)
                forms.emplace_back(code.id - JDC_DEFAULT_FORM, token.text);
            break;
        case JDF_EWORD:
        case JDF_TWORD:
            if (NextOfType(reader, token, JDTokenString)) {
                if (!word)
                    word = std::make_unique<JDEWord>();
                if (code.field == JDF_TWORD) {
                    std::wstring wide;
                    UTF8ToWide(token.text, wide);
                    WideToSJISX(wide, word->text);
                } else if (JDIsJCDictionary(record)) {
                    GBKToSJISX(token.text, word->text);
                } else {
                    word->text = token.text;
                }
            }
            break;
        case JDF_DE:
        case JDF_NI:
        case JDF_NO:
        case JDF_PT_NONE:
        case JDF_RTRAN:
            if (NextOfType(reader, token, JDTokenString) && word) {
                static const std::int32_t kAttrCodes[] = {260, 259, 265, 0};
                static const std::int32_t kRelatedCodes[] = {57383, 4096, 57362, 20481, 57351};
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
    std::vector<std::int32_t> restrictions;
    restrictions.reserve(5);
    std::size_t nextSlot = 0;
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (IsEndOrBad(type) || (type == JDTokenCode && token.value == JDC_YAKU_END))
            break;
        if (type != JDTokenCode || skip)
            continue;
        const CodeToken code = Describe(token.value);
        if (code.id == JDC_EKAKU_NO) {
            std::size_t n = 0;
            if (ReadCount(reader, n)) {
                elems.assign(n, JDTransElem());
                nextSlot = 0;
            }
        } else if (code.id == JDC_EKAKU_BEGIN) {
            if (nextSlot < elems.size()) {
                elems[nextSlot++].ReadRecord(reader, record, false);
            } else {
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
    // A preposition followed by its bare slot, with no verb after it, translates the particle only.
    for (std::size_t i = 0; i < elems.size(); ++i) {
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
    rinfo = restrictions;
    if (!skip)
        ChooseElem(headerClass);
    for (std::size_t i = 0; i + 1 < elems.size(); ++i) {
        JDTransElem& e = elems[i];
        if (e.word && e.word->epos == kEposP && e.caseNo == 0 && elems[i + 1].IsBareSlot())
            e.caseNo = elems[i + 1].caseNo;
    }
}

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
        if (type == JDTokenString) {
            AppendItem(particleText, token.text);
            continue;
        }
        if (type != JDTokenCode)
            continue;
        if (token.value == JDC_JKAKU_END || token.value == JDC_PARENT_JKAKU_END)
            break;
        const CodeToken code = Describe(token.value);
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
    if (flagBits & 1)
        unmodified = 1;
    if (flagBits & 2)
        jaat = 1;
    std::vector<std::int32_t> restrictions;
    restrictions.reserve(5);
    SemanticFeatureList featureList;
    std::string keyText;
    std::string reqText;
    std::size_t nextElem = 0;
    std::size_t nextTrans = 0;
    const std::int32_t headerClass = jdcode_canonical(JDHeaderCode(record, record.classIndex));
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (IsEndOrBad(type) || (type == JDTokenCode && token.value == JDC_PATTERN_END))
            break;
        if (type != JDTokenCode)
            continue;
        const CodeToken code = Describe(token.value);
        if (skip && code.id != JDC_JKAKU_BEGIN && code.id != JDC_PARENT_JKAKU_BEGIN && code.id != JDC_YAKU_BEGIN)
            continue;
        std::size_t n = 0;
        switch (code.id) {
        case JDC_JKAKU_NO:
            if (ReadCount(reader, n)) {
                caseElems.assign(n, JDCaseElem());
                nextElem = 0;
            }
            continue;
        case JDC_JKAKU_BEGIN:
            if (!skip && nextElem < caseElems.size()) {
                caseElems[nextElem].ReadRecord(reader, record);
                caseElems[nextElem].number = static_cast<std::int32_t>(nextElem + 1);
                ++nextElem;
            } else {
                JDCaseElem scratch;
                scratch.ReadRecord(reader, record);
            }
            continue;
        case JDC_PARENT_JKAKU_BEGIN: {
            auto elem = std::make_unique<JDCaseElem>();
            elem->ReadRecord(reader, record);
            if (!skip)
                passiveElem = std::move(elem);
            continue;
        }
        case JDC_YAKU_NO:
            if (ReadCount(reader, n)) {
                transCount = static_cast<std::uint32_t>(n);
                trans.assign(n + 1, JDTrans());
                nextTrans = 0;
            }
            continue;
        case JDC_YAKU_BEGIN:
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
        case JDF_FEAT: featureList.Add(code.value); break;
        case JDF_PERSON: person = code.value; break;
        case JDF_GENDER: gender = code.value; break;
        case JDF_UNMODIFIED: unmodified = 1; break;
        case JDF_JAAT: jaat = 1; break;
        case JDF_FNEG:
            if (code.id == JDC_REL_NEG || code.id == JDC_DNOTNOT)
                restrictions.push_back(code.id == JDC_REL_NEG ? 9 : 10);
            break;
        case JDF_NOUN_TYPE: nounType = code.value; break;
        case JDF_JSPEC:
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
    rinfo = restrictions;
    features = featureList;
    StoreList(keys, keyText);
    StoreList(reqs, reqText);
}

namespace {

// Reading state of the entry level.
struct EntryReadState {
    unsigned patternFlags = 0;
    bool notationFollowing = false;
    std::int32_t srcFile = 0;
    std::int32_t srcLine = 0;
    std::int32_t headLine = 0;
    std::size_t nextPattern = 0;
};

void NewCategory(JDEntry& entry, std::int32_t catCode)
{
    entry.catInfo = std::make_unique<JDCatInfo>();
    entry.catInfo->catCode = catCode;
    entry.catInfo->notLoct = entry.classCode == kClassLoct ? 0 : 1;
    entry.catInfo->origin = entry.origin;
}

void ReadNotation(JDTokenReader& reader, JDNotationPattern& notation, bool positive, bool following)
{
    JDToken token;
    if (!NextOfType(reader, token, JDTokenString))
        return;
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
        reader.Next(token);
        return true;
    case JDF_PATTERN:
        if (code.id == JDC_PATTERN_NO) {
            std::size_t n = 0;
            if (ReadCount(reader, n)) {
                entry.patterns.assign(n, JDPattern());
                state.nextPattern = 0;
            }
        } else if (code.id == JDC_PATTERN_BEGIN) {
            if (state.nextPattern < entry.patterns.size()) {
                JDPattern& p = entry.patterns[state.nextPattern++];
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
        if (entry.classCode == kClassL) {
            entry.dpos = static_cast<std::uint32_t>(code.value);
        } else {
            NewCategory(entry, code.value);
            entry.classCode = -1;
        }
        return true;
    case JDF_FEAT:
        if (entry.catInfo)
            entry.catInfo->feature = SemanticFeature(code.value);
        return true;
    case JDF_GENDER:
        if (entry.catInfo)
            entry.catInfo->gender = code.value;
        return true;
    case JDF_LOCTPARAM:
        if (NextOfType(reader, token, JDTokenString) && entry.catInfo) {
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
    aux0 = aux1 = 0;
    dpos = 0;
    ktypeFlags = 0;
    zen = kou = 0;
    wordCost = 0;
    preNotation = {0, "", ""};
    postNotation = {0, "", ""};
    catInfo.reset();
    patterns.clear();

    EntryReadState state;
    JDTokenReader reader(record);
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (IsEndOrBad(type))
            break;
        if (type != JDTokenCode)
            continue;
        const CodeToken code = Describe(token.value);
        if (!ApplyEntryCode(*this, reader, record, code, state) && classCode == kClassLoct) {
            NewCategory(*this, kDefaultLoctCategory);
            classCode = -1;
        }
    }
    if (reader.Failed()) {
        patterns.clear();
        catInfo.reset();
        return false;
    }
    return true;
}

std::unique_ptr<JDEntry> JDEntry::CreateFromRecord(const JDRecord& record, const JDOrigin& entryOrigin)
{
    auto entry = std::make_unique<JDEntry>();
    if (!entry->ReadRecord(record, entryOrigin))
        return nullptr;
    return entry;
}
