/*
 * Picks the phrase that a given phrase depends on, by trying rules in a fixed order. ChooseHead
 * runs ChooseHeadByRules, which sends the phrase through early refusals, special constructions and
 * then one handler per particle, and finally lets CheckReadingMarks veto the result. Handlers
 * answer with a pointer: a head, null, or the phrase itself for "no decision", and Decide turns
 * that into the codes 0, 2 and 1. Slot fills and marks are gathered in AttachmentWork, though some
 * handlers also write to the phrase or head directly. relaxLevel loosens the tests as it rises.
 */
#include "analysis/JEKakari.h"
#include "analysis/PhraseQueries.h"
#include "pipeline/JEException.h"

#include <algorithm>

namespace {

// Thrown by ChooseHeadByRules when a phrase that has a right neighbour carries a negative phrase
// class.
constexpr int kInconsistentChart = -1003;

// These codes are compared with different fields: kTo, kHe, kKara and kNo with caseCode, kMo with
// innerCode2, kConjunctiveGa and kConjunctiveKa with conjunctiveCode, kToIu with
// complementAttrCode and kComma with entries of tailCodes. kAdnominalNo is looked up among the
// phrase's items.
constexpr std::int32_t kTo = 0x106;
constexpr std::int32_t kHe = 0x105;
constexpr std::int32_t kKara = 0x107;
constexpr std::int32_t kNo = 0x109;
constexpr std::int32_t kAdnominalNo = 0x901;
constexpr std::int32_t kMo = 0x202;
constexpr std::int32_t kConjunctiveGa = 0x505;
constexpr std::int32_t kConjunctiveKa = 0x50C;
constexpr std::int32_t kToIu = 0x701;
constexpr std::int32_t kComma = 0xC01;

// The particles of a direction that with の describe the noun after them: へ and から.
bool IsDirectionParticleCode(std::int32_t code)
{
    return code == kHe || code == kKara;
}

// Looks through the candidates, not just the current reading. Such phrases get head search mode 2,
// a short adverbial reach, and a refusal below relaxLevel 2 when their reading has members.
bool PrefixLike(const PhraseNode& n)
{
    return n.HasCandidateCode(0x7001) || n.HasCandidateCode(0x7008);
}

// Gives 0 both for a missing reading and for a reading whose code is 0. Callers compare the result
// with nonzero codes, so the two cases need no telling apart.
std::uint16_t ReadingCode(const PhraseNode& n)
{
    const PhraseCandidate* reading = n.GetCurrentCandidate();
    return reading != nullptr ? reading->code : 0;
}

// A verb of existence (ある, 有る, 在る) of the general lexicon, which carries no identification code of
// its own: after こと it makes the construction ことがある, as the identified ある would.
bool IsAruVerb(const PhraseNode& n)
{
    return n.IsVerb() && HeadWordIs(n, kExistenceCategory);
}

// The mask argument selects which word of the reading to test. The ->* operator binds tighter than
// >>, so the word is fetched first and then shifted. A phrase without a current reading has no bit
// set.
bool ReadingBit(const PhraseNode& n, std::uint32_t PhraseCandidate::*mask, int bit)
{
    const PhraseCandidate* reading = n.GetCurrentCandidate();
    return reading != nullptr && ((reading->*mask >> bit) & 1u) != 0;
}

bool IsClosed(const PhraseNode& n)
{
    const PhraseCandidate* reading = n.GetCurrentCandidate();
    return reading != nullptr && reading->exhausted != 0;
}

// A noun with the copula (本です, 本ですか): the predicate of its clause.
bool IsCopulaNoun(const PhraseNode& phrase)
{
    constexpr std::int32_t kCopula = 0x7002;
    return phrase.IsNoun() && phrase.data.FindItem(kCopula) >= 0;
}

// A noun that counts the noun after it: a number or a counting word (多数, いくつか), or one whose
// translation is an adjective that makes its noun plural (ほとんど "most").
bool IsCountingNoun(const PhraseNode& phrase)
{
    if (phrase.IsPhraseClass20())
        return true;
    const PhraseCandidate* reading = phrase.GetCurrentCandidate();
    const JDPattern* pattern = reading != nullptr ? reading->pattern : nullptr;
    // Just the first translation of the pattern is asked, through its current element. A gap
    // anywhere in the chain from reading to element ends in null and so in false.
    const JDTrans* trans = pattern != nullptr && pattern->transCount > 0 ? pattern->GetTrans(0) : nullptr;
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    // The translation's code 25 makes the noun it modifies plural; 75 is the adjective class.
    constexpr std::int32_t kAdjectiveClass = 75;
    constexpr std::int32_t kPluralCode = 25;
    return elem != nullptr && elem->word != nullptr && elem->word->epos == kAdjectiveClass &&
           std::find(elem->ginfo.begin(), elem->ginfo.end(), kPluralCode) != elem->ginfo.end();
}

// The bytes of the phrase's own word, the first of its items, before its particles (two for a kanji).
std::int32_t HeadWordBytes(const PhraseNode& phrase)
{
    const auto& items = phrase.data.items;
    // The second item begins where the word ends; with a single item the whole phrase is the word.
    // For example, start 10 and a second item at offset 12 give 2 bytes, one kanji.
    const std::int64_t end = items.size() > 1 ? items[1].offset : phrase.data.end;
    return static_cast<std::int32_t>(end - static_cast<std::int64_t>(phrase.data.start));
}

}  // namespace

// Translates a handler's pointer into an answer: null gives 2, the phrase itself gives 1, anything
// else is stored in work.head and gives 0. work.head is left untouched unless the answer is 0.
int JEKakari::Decide(PhraseNode& phrase, PhraseNode* head, AttachmentWork& work)
{
    if (head == nullptr)
        return 2;
    if (head == &phrase)
        return 1;
    work.head = head;
    return 0;
}

// The marks are checked last because CheckReadingMarks reads work.head, which is set when the
// rules answer 0. After a veto the answer is 1 although work still holds the head and its entries,
// so the answer must be read before work is used.
int JEKakari::ChooseHead(PhraseNode& phrase, PhraseNode* right, int modeBits, AttachmentWork& work)
{
    const int answer = ChooseHeadByRules(phrase, right, modeBits, work);
    if (answer != 0)
        return answer;
    return CheckReadingMarks(phrase, work) ? 0 : 1;
}

// The order of the tests is the rule: each return hides what follows it. Refusals that need no
// head come first, then the case without a right neighbour, then constructions that fix the head
// by themselves, and the particle rules last. A handler that returns the phrase itself lets the
// next rule try.
int JEKakari::ChooseHeadByRules(PhraseNode& phrase, PhraseNode* right, int modeBits, AttachmentWork& work)
{
    PhraseNode* const root = GetRoot();
    if (phrase.TestFeature(36))
        return 2;
    if (const PhraseCandidate* reading = phrase.GetCurrentCandidate()) {
        // Flag 8 refuses at every level; flag 7 refuses at relaxLevel 0 and is ignored from level
        // 1 on.
        if (reading->TestFlag(8) || (reading->TestFlag(7) && relaxLevel == 0))
            return 1;
    }
    // These phrases hang on the root whatever stands to their right, so the neighbour is not
    // looked at.
    if (phrase.IsFeature35OrFrame7013() || phrase.TestFeature(PhraseNode::kOpeningLabelFeature))
        return Decide(phrase, root, work);
    if (!phrase.TestFeature(20) && IsClosed(phrase))
        return 2;
    // From level 3 the immediate neighbour is accepted without the span and reading tests below.
    // The two flags are still honoured: 0x200 asks for a numbered member of a marked ancestor,
    // 0x100 for an ancestor with either flag, with the root as substitute.
    if (relaxLevel >= 3 && IsRealPhrase(right)) {
        if (phrase.data.flags & 0x200)
            return Decide(phrase, AttachToMarked(phrase, right, work), work);
        if (phrase.data.flags & 0x100) {
            PhraseNode* marked = FirstAncestorWithFlags(right, 0x300);
            return Decide(phrase, marked != nullptr ? marked : root, work);
        }
        return Decide(phrase, right, work);
    }
    const std::int32_t spanCode = phrase.classCode.code;
    // With nothing real to the right the root is the one head left. For phrases with feature 3 the
    // span must allow it; modeBits stands in when the phrase has no span code of its own.
    if (!IsRealPhrase(right)) {
        if (phrase.TestFeature(3) && !CanDependOnSpan(spanCode != 0 ? spanCode : modeBits, phrase))
            return 1;
        // KaHead needs a neighbour with reading 0x103, so without a neighbour this phrase is
        // refused and not given to the root.
        if (phrase.conjunctiveCode == kConjunctiveKa)
            return 1;
        return Decide(phrase, root, work);
    }
    // The class is unsigned, so the cast makes a set top bit show as a negative number. Such a
    // class stops the analysis with an exception.
    if (static_cast<std::int32_t>(phrase.phraseClass) < 0)
        throw JEException{kInconsistentChart};
    if (!CanDependOnSpan(spanCode, phrase))
        return 1;
    if (phrase.data.flags & 0x200)
        return Decide(phrase, AttachToMarked(phrase, right, work), work);
    // This is a precondition, not a choice: a marked candidate must exist to the right, else the
    // answer is 2. The h found here is dropped, and the head is searched again below.
    if (phrase.data.flags & 0x100) {
        PhraseNode* h = FindHeadCandidate(right, 2, &phrase);
        if (!IsRealPhrase(h) || (h->data.flags & 0x300) == 0)
            return 2;
    }
    if (!ReadingNeedsMet(phrase))
        return 1;

    // A head remembered for a second try wins over all the rules below. The exception is a class 5
    // neighbour standing alone, where the normal search runs.
    const bool rightIsLoneClass5 = right->IsCategoryClass5() && right->FirstChild() == nullptr;
    if (!rightIsLoneClass5 && phrase.secondTryState != 0 && phrase.secondTryHead != nullptr) {
        work.setOnPhrase.push_back(24);
        return Decide(phrase, phrase.secondTryHead, work);
    }
    PhraseNode* h = FindHeadCandidate(right, phrase.IsBareNoun() || PrefixLike(phrase) ? 2 : 0, &phrase);
    if (phrase.IsBareNoun()) {
        // A bare noun passes over noun-like candidates whose reading has flag 27. The loop ends at
        // the first candidate that differs, or when the candidates run out.
        while (IsRealPhrase(h) && h->GetCurrentCandidate() != nullptr && h->GetCurrentCandidate()->TestFlag(27) &&
               h->IsNounLike())
            h = FindHeadCandidate(h, 3, &phrase);
        if (IsRealPhrase(h)) {
            // Null from BareNounHead ends the search with answer 2, while the phrase itself means
            // that the later rules go on with the same h.
            PhraseNode* decided = BareNounHead(phrase, h);
            if (decided != &phrase)
                return Decide(phrase, decided, work);
        }
    }
    // Past this point h is a real phrase, and EmbeddedHead and the kind test below read it without
    // checking again.
    if (!IsRealPhrase(h))
        return h == root ? Decide(phrase, root, work) : 2;
    if (!phrase.IsBareNoun()) {
        // A parallel partner decides at once. Without one, markers 86 and 87 refuse until
        // relaxLevel 2; other markers, and those two from level 2, turn the phrase into an
        // adverbial. The category is written on the phrase itself, so it stays even if the
        // attachment is not used.
        if (const int marker = ParallelMarker(phrase); marker != 0) {
            if (PhraseNode* partner = ParallelHead(phrase, right))
                return Decide(phrase, partner, work);
            if ((marker == 86 || marker == 87) && relaxLevel < 2)
                return 1;
            phrase.data.category = 48;
            return Decide(phrase, AdverbialHead(phrase, h), work);
        }
        if (ReadingCode(phrase) == 0x201) {
            PhraseNode* decided = KotoHead(phrase, h, work);
            if (decided != &phrase)
                return Decide(phrase, decided, work);
        }
        // A prefix-like phrase whose reading has members of its own gets answer 2 at levels 0 and
        // 1, before an adverbial head can be tried.
        if (PrefixLike(phrase) && phrase.GetCurrentCandidate() != nullptr &&
            phrase.GetCurrentCandidate()->MemberCount() > 0 && relaxLevel < 2)
            return 2;
    }
    if (phrase.shortMarks == 0x10)
        return Decide(phrase, ConnectedHead(phrase, h, work), work);
    // The second byte of kind names the form the head must have in its low byte: 1 wants 4, 2
    // wants 5 and 4 wants 6. A kind of 0x0208 gives 2 here, so h needs low byte 5; with another
    // value there the phrase goes to relaxedRoot.
    const std::int32_t kindByte = (phrase.kind >> 8) & 0xFF;
    if (kindByte == 1 || kindByte == 2 || kindByte == 4) {
        const std::int32_t wanted = kindByte == 1 ? 4 : kindByte == 2 ? 5 : 6;
        if ((h->kind & 0xFF) == wanted)
            return Decide(phrase, EmbeddedHead(phrase, h, work), work);
        return Decide(phrase, relaxedRoot, work);
    }
    if (phrase.TestFeature(41))
        return Decide(phrase, h, work);
    if (ReadingCode(phrase) == 0x700A && phrase.IsNoun()) {
        PhraseNode* decided = InterrogativeHead(phrase);
        if (decided != &phrase)
            return Decide(phrase, decided, work);
    }
    if (phrase.IsPhraseClass20()) {
        PhraseNode* decided = CopulaHead(phrase, h, work);
        if (decided != &phrase)
            return Decide(phrase, decided, work);
    }
    // A particle handler may leave marks in work and still return the phrase. MoHead does so with
    // mark 15, and the mark then goes along with the head that FallbackHead finds.
    PhraseNode* decided = ParticleHead(phrase, right, h, work);
    if (decided == &phrase)
        decided = FallbackHead(phrase, h, work);
    return Decide(phrase, decided, work);
}

// One matching handler runs and its answer is final here: if it declines, the later tests are not
// tried and FallbackHead takes over. Moving a test therefore changes the result for phrases that
// carry two of the codes, such as kMo with kNo, which now go to MoHead.
PhraseNode* JEKakari::ParticleHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work)
{
    // The first rule whose particle the phrase has decides, in this order. Tests written out, not a
    // table of tests and handlers: the search asks them at every step, and a call for each test
    // cost more than the test.
    const PhraseNode& p = phrase;
    if (p.innerCode2 == kMo)
        return MoHead(phrase, right, h, work);
    if ((p.kind & 0xFF) == 8)
        return KindEightHead(phrase, right, h, work);
    if (p.caseCode == kNo)
        return NoHead(phrase, right, h, work);
    // へ or から with の describes the noun after it as の does (サーバーからの応答 "a reply from the
    // server", ディレクトリーへのシムリンク "a symlink to a directory"): it fills no slot of a
    // predicate and opens no period ("from the server to the reply").
    if (IsDirectionParticleCode(p.caseCode) && p.data.FindItem(kAdnominalNo) >= 0)
        return NoHead(phrase, right, h, work);
    if (p.caseCode == kTo)
        return ToHead(phrase, right, h, work);
    if (p.caseCode == kKara)
        return KaraHead(phrase, right, h, work);
    // The mask keeps the third hex digit, so 0x401 and 0x40A both match. A phrase with a case
    // particle is left to the later rules.
    if ((p.tailCodes[0] & 0xF00) == 0x400 && p.caseCode == 0)
        return YaHead(phrase, right, h, work);
    if (p.complementAttrCode != kToIu && p.conjunctiveCode == kConjunctiveGa)
        return LastFiniteHead(phrase, right, h, work);
    if (p.conjunctiveCode == kConjunctiveKa)
        return KaHead(phrase, right, h, work);
    if (p.TestFeature(11))
        return FeatureElevenHead(phrase, right, h, work);
    if (p.HasSubtype2())
        return SubtypeTwoHead(phrase, right, h, work);
    // The comma must be the phrase's sole ending: either there is no particle at all, or the one
    // particle counted is the comma itself.
    if (p.tailCodes[2] == kComma && (p.particleCode == 0 || (p.particleCount == 1 && p.tailCodes[3] == kComma)))
        return CommaHead(phrase, right, h, work);
    if (p.particleCode == 0 && p.tailCodes[2] == 0xC03)
        return Comma3Head(phrase, right, h, work);
    return &phrase;
}

// Runs when no particle rule decided. Adverbs go first, then plain verbs before a head with flag
// 2, then non-predicates, which stay with a predicate h. What remains is a predicate and goes to
// PredicateHead unless its plain form is held back by the level.
PhraseNode* JEKakari::FallbackHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work)
{
    const bool predicative = phrase.IsPredicate();
    if (phrase.IsAdverb())
        return AdverbialHead(phrase, h);
    const bool plainVerb = phrase.IsVerb() && (phrase.data.flags & 2) && (phrase.data.flags & 8);
    if (plainVerb && phrase.particleCount == 0 && IsRealPhrase(h) && (h->data.flags & 2))
        return DefaultHead(phrase, h, work);
    if (!predicative) {
        if (IsRealPhrase(h) && (h->IsPredicate() || phrase.caseCode == kNo)) {
            // A noun with a case particle on the predicate right after it stays there, but it still
            // fills the predicate's case slot: without the fill an object with を belongs to no case
            // of its verb and is costed and translated as a loose dependent.
            if (h->IsPredicate() && phrase.IsNounLike() && phrase.caseCode != 0 && phrase.caseCode != kNo) {
                AttachmentWork& trial = FreshTrialWork();
                if (AttachToFrame(phrase, *h, trial) > 0)
                    for (SlotFill& fill : trial.slotFills)
                        work.slotFills.push_back(fill);
            }
            return h;
        }
        return DefaultHead(phrase, h, work);
    }
    // A plain verb without items is held back at level 0. At level 1 it may modify a noun that
    // starts at most one two-byte character after it: with an end of 40, a noun at 42 passes and
    // one at 44 does not. From level 2 there is no limit.
    if (plainVerb && phrase.data.items.empty()) {
        if (relaxLevel == 0)
            return relaxedRoot;
        if (relaxLevel == 1 &&
            !(IsRealPhrase(h) && h->IsNoun() && h->data.start <= phrase.data.end + 1 * 2))
            return relaxedRoot;
    }
    return PredicateHead(phrase, h, work);
}

// Bit 18 of word2 acts as bits 16 and 17 together, so it takes part in both tests. Returning false
// makes ChooseHead answer 1.
bool JEKakari::CheckReadingMarks(PhraseNode& phrase, AttachmentWork& work)
{
    PhraseNode* head = work.head;
    // These readings want a noun head with kMo. Failing that, a noun with a second case is let
    // through, and from relaxLevel 2 everything is.
    if (ReadingBit(phrase, &PhraseCandidate::word2, 16) || ReadingBit(phrase, &PhraseCandidate::word2, 18)) {
        if (IsRealPhrase(head) && head->innerCode2 == kMo && head->IsNoun())
            work.setOnPhrase.push_back(15);
        else if ((!phrase.IsNoun() || phrase.secondCaseCode == 0) && relaxLevel < 2)
            return false;
    }
    if ((ReadingBit(phrase, &PhraseCandidate::word2, 17) || ReadingBit(phrase, &PhraseCandidate::word2, 18)) &&
        IsRealPhrase(head) && head->IsNoun() && head->TestFeature(19))
        work.setOnPhrase.push_back(21);
    return true;
}

// ---- the particle handlers ----------------------------------------------------------------------

PhraseNode* JEKakari::MoHead(PhraseNode& phrase, PhraseNode*, PhraseNode* h, AttachmentWork& work)
{
    // The pushed numbers match bits of state: 0x8000 is bit 15, a phrase with も still without a
    // partner, and 0x400 is bit 10, one already paired. With three alike phrases A, B and C, B
    // joins C through bit 15 and both get 10; A can then join B through bit 10. Category and case
    // must agree.
    if (IsRealPhrase(h) && (h->state & (0x8000 | 0x400)) != 0 && h->data.category == phrase.data.category &&
        h->caseCode == phrase.caseCode) {
        work.clearOnHead.push_back(15);
        work.setOnHead.push_back(10);
        work.setOnPhrase.push_back(10);
        return h;
    }
    // Without a partner the phrase is marked with 15 unless its reading has one of three bits, the
    // same three that InterrogativeHead tests. Returning the phrase leaves the head to
    // FallbackHead.
    if (!ReadingBit(phrase, &PhraseCandidate::word1, 16) && !ReadingBit(phrase, &PhraseCandidate::word1, 18) &&
        !ReadingBit(phrase, &PhraseCandidate::word2, 4))
        work.setOnPhrase.push_back(15);
    return &phrase;
}

PhraseNode* JEKakari::KindEightHead(PhraseNode& phrase, PhraseNode*, PhraseNode* h, AttachmentWork& work)
{
    if (relaxLevel == 0) {
        // The candidates are walked once for each flag set, so one found with 0x204 is preferred
        // to a nearer one found with 0x205. A head must have kind 3 and a free place in its frame;
        // from relaxLevel 1 this search is skipped.
        for (int flags : {0x204, 0x205}) {
            for (PhraseNode* c = FindFiniteHead(phrase, h, flags); IsRealPhrase(c);
                 c = FindFiniteHead(phrase, FindHeadCandidate(c, 1, &phrase), flags)) {
                if ((c->kind & 0xFF) == 3 && AttachToFrame(phrase, *c, work) > 0)
                    return c;
            }
        }
    }
    return DefaultHead(phrase, h, work);
}

// Starts a new search from the right neighbour in mode 0, because the h of the caller may come
// from another mode. The second case is reset first and becomes 0x901 just when a noun is
// accepted, so a failed search leaves none behind.
PhraseNode* JEKakari::NoHead(PhraseNode& phrase, PhraseNode* right, PhraseNode*, AttachmentWork& work)
{
    PhraseNode* h = FindHeadCandidate(right, 0, &phrase);
    phrase.SetSecondCase(0, nullptr);
    if (!phrase.IsNounLike()) {
        PhraseNode* nominal = FindNominalHead(phrase, h, 0);
        return nominal != nullptr ? nominal : relaxedRoot;
    }
    while (IsRealPhrase(h)) {
        // Class 20 nouns are passed over at level 0. At level 1 they are passed over if the phrase
        // has flag 4, and from level 2 they are tried like other nouns.
        const bool tried =
            h->IsNoun() && !(h->IsPhraseClass20() && (relaxLevel == 0 || (relaxLevel == 1 && (phrase.data.flags & 4))));
        if (tried) {
            PhraseNode* e = ExtendNominalHead(phrase, h);
            const int lastFree = AttachLastFreeSlotClass20(phrase, *e, work);
            const int self = AttachSelfSlot(*e, phrase, work);
            // Both slot attempts must avoid -1 for the noun to be taken. From level 2 the noun is
            // taken whatever they return.
            if ((lastFree != -1 && self != -1) || relaxLevel >= 2) {
                phrase.SetSecondCase(0x901, nullptr);
                return e;
            }
            // With lastFree good, this point is reached when the self slot failed. The fills are
            // dropped so that they do not stay in work for a noun that was rejected.
            if (lastFree != -1 && relaxLevel < 2)
                work.slotFills.clear();
            // The walk goes on from the extended head, so the parts of that compound passed by the
            // extension are not the next ones tried.
            h = e;
        }
        h = FindHeadCandidate(h, 1, &phrase);
    }
    return relaxedRoot;
}

PhraseNode* JEKakari::ToHead(PhraseNode& phrase, PhraseNode*, PhraseNode* h, AttachmentWork& work)
{
    // A predicate that takes the phrase in a case slot comes first, then a noun of the phrase's own
    // category (coordination), then the first predicate, which takes a quotation (来ると言った) its
    // frame has no slot for, and last the noun most like the phrase.
    PhraseNode* best = nullptr;
    PhraseNode* firstPredicate = nullptr;
    // Starting at -1 lets a noun with similarity 0 still become the best. The strict comparison
    // below keeps the nearer of two equal nouns.
    int bestScore = -1;
    for (PhraseNode* c = h; IsRealPhrase(c); c = FindHeadCandidate(c, 1, &phrase)) {
        if (c->IsFinitePredicate() || c->IsAdjective()) {
            AttachmentWork& trial = FreshTrialWork();
            if (AttachToFrame(phrase, *c, trial) > 0) {
                for (SlotFill& fill : trial.slotFills)
                    work.slotFills.push_back(fill);
                return c;
            }
            if (firstPredicate == nullptr)
                firstPredicate = c;
            continue;
        }
        if (!c->IsNounLike())
            continue;
        const int score = SemanticSimilarity(phrase, *c);
        if (score > bestScore) {
            best = c;
            bestScore = score;
        }
        // A score of 1000 or more ends the walk, so predicates farther right are no longer asked.
        // It also beats firstPredicate below: a nearer predicate without a slot loses to such a
        // noun, while it wins over one that scores 999.
        if (score >= 1000)
            break;
    }
    if (firstPredicate != nullptr && (best == nullptr || bestScore < 1000))
        return firstPredicate;
    if (best == nullptr)
        return &phrase;
    work.setOnPhrase.push_back(8);
    // 0x2000 is bit 13, the number pushed for the head. A head that has it already is not marked
    // again, and then the phrase does not get 14 either.
    if ((best->state & 0x2000) == 0) {
        work.setOnHead.push_back(13);
        work.setOnPhrase.push_back(14);
    }
    return best;
}

// Looks for the end of a range that the phrase begins. The walk stops at the first verb, since
// beyond it the phrase is no longer part of a noun range; the phrase is then returned and
// FallbackHead decides.
PhraseNode* JEKakari::KaraHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work)
{
    for (PhraseNode* c = h; IsRealPhrase(c); c = FindHeadCandidate(c, 1, &phrase)) {
        if (c->IsVerb())
            return &phrase;
        // The second case counts where there is no case particle. The listed codes make a range
        // without a look at the meaning, and three of them also set mark 19 on both ends. Another
        // particle sends the walk on, unless the candidate has short mark 0x10.
        const std::int32_t particle = c->caseCode != 0 ? c->caseCode : c->secondCaseCode;
        bool range = false;
        bool between = false;
        switch (particle) {
        case 0x105: case 0x109: case 0x113: case 0x116: case 0x118: range = true; break;
        case 0x123: case 0x125: case 0x90A: range = between = true; break;
        default: break;
        }
        if (!range && (c->shortMarks == 0x10 || particle == 0)) {
            const PhraseCandidate* a = phrase.GetCurrentCandidate();
            const PhraseCandidate* b = c->GetCurrentCandidate();
            const auto first = [](const PhraseCandidate* r) {
                return r != nullptr && !r->features.Numbers().empty() ? SemanticFeature(r->features.Numbers().front())
                                                                       : SemanticFeature{};
            };
            const SemanticFeature fa = first(a);
            const SemanticFeature fb = first(b);
            // Nouns that only share a category end no range where the second begins a compound:
            // CDから Linux カーネルを取得 takes the kernel "from CD", not "from CD to Linux". Numbers
            // still do.
            std::string number;
            const bool adjunct = IsRealPhrase(c->parent) && c->parent->IsNounLike() &&
                                 !(ExtractNumber(phrase, number) && ExtractNumber(*c, number));
            // Two times or two places fit at any distance. Otherwise c must be the direct
            // neighbour and be a time, which covers a start without its unit as in 3から5時, or share
            // the phrase's first feature without belonging to a compound.
            const bool fit = (fa.IsTIM() && fb.IsTIM()) || (fa.IsLOC() && fb.IsLOC()) ||
                             (c == right && (fb.IsTIM() || (fa.IsValid() && fa.Number() == fb.Number() && !adjunct)));
            // A fitting pair must also pass the number check, so a pair whose numbers do not rise
            // is not taken as a range.
            range = fit && NumbersAscending(phrase, *c);
        }
        if (!range)
            continue;
        work.setOnHead.push_back(18);
        work.setOnPhrase.push_back(17);
        if (between) {
            work.setOnHead.push_back(19);
            work.setOnPhrase.push_back(19);
        }
        return c;
    }
    return &phrase;
}

PhraseNode* JEKakari::YaHead(PhraseNode& phrase, PhraseNode* right, PhraseNode*, AttachmentWork& work)
{
    PhraseNode* head = SimilarCandidate(phrase, right, 4, 1, nullptr, nullptr);
    if (head == nullptr)
        return relaxedRoot;
    // Code 0x401 alone gets a list mark, 9 or 8 according to feature 11 of the head. Other codes
    // of the 0x400 group are attached without one.
    if (phrase.tailCodes[0] == 0x401)
        work.setOnPhrase.push_back(head->TestFeature(11) ? 9 : 8);
    if ((head->state & 0x2000) == 0) {
        work.setOnHead.push_back(13);
        work.setOnPhrase.push_back(14);
    }
    return head;
}

PhraseNode* JEKakari::LastFiniteHead(PhraseNode& phrase, PhraseNode*, PhraseNode* h, AttachmentWork&)
{
    PhraseNode* last = FindLastFiniteHead(phrase, h, 0);
    // Null is changed into the phrase so that FallbackHead still gets its turn; passed on as null
    // it would end the search with answer 2.
    return last != nullptr ? last : &phrase;
}

// Accepts the direct neighbour with reading 0x103 and nothing else. The null is meant to reach
// Decide, which gives 2, so FallbackHead does not run for this particle.
PhraseNode* JEKakari::KaHead(PhraseNode&, PhraseNode* right, PhraseNode*, AttachmentWork&)
{
    return IsRealPhrase(right) && ReadingCode(*right) == 0x103 ? right : nullptr;
}

PhraseNode* JEKakari::FeatureElevenHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work)
{
    // Applies when a predicate follows directly, that is when h->index is at most one above the
    // phrase. The walk below then looks past it for a candidate of kind 6 with some likeness to
    // the phrase.
    if (!phrase.IsNounLike() || !IsRealPhrase(h) || !h->IsPredicate() || h->index > phrase.index + 1)
        return &phrase;
    for (PhraseNode* c = right; IsRealPhrase(c); c = NextHeadCandidate(c, &phrase))
        if ((c->kind & 0xFF) == 6 && SemanticSimilarity(phrase, *c) > 0) {
            work.setOnPhrase.push_back(26);
            return c;
        }
    return &phrase;
}

PhraseNode* JEKakari::SubtypeTwoHead(PhraseNode& phrase, PhraseNode* right, PhraseNode*, AttachmentWork& work)
{
    // A neighbour with reading 0x103 is left to FallbackHead. In the other cases the neighbour is
    // the head whether or not the slot trial below succeeds.
    if (!IsRealPhrase(right) || ReadingCode(*right) == 0x103)
        return &phrase;
    // An embedded question fills the object slot of the verb that takes it where that slot accepts
    // one (存在するか確認する "check whether it exists"); elsewhere it stays a plain dependent.
    if (phrase.complementCode == 0x60C && phrase.IsPredicate() && right->IsVerb()) {
        AttachmentWork& trial = FreshTrialWork();
        if (AttachToFrame(phrase, *right, trial) > 0)
            for (SlotFill& fill : trial.slotFills)
                work.slotFills.push_back(fill);
    }
    return right;
}

PhraseNode* JEKakari::CommaHead(PhraseNode& phrase, PhraseNode* right, PhraseNode*, AttachmentWork& work)
{
    PhraseNode* head = nullptr;
    // A noun tries a head of its own class before settling for a nominal one. Both searches start
    // from the right neighbour, not from h.
    if (phrase.IsNounLike()) {
        head = FindSameClassHead(phrase, right, 6);
        if (!IsRealPhrase(head))
            head = FindNominalHead(phrase, right, 0);
        if (!IsRealPhrase(head))
            return &phrase;
        work.setOnPhrase.push_back(11);
    } else if (phrase.IsPredicate() && !phrase.IsPredicativeOrBareNoun() && phrase.caseCode != kNo) {
        head = SimilarCandidate(phrase, right, 6, 9, nullptr, nullptr);
        if (!IsRealPhrase(head))
            return &phrase;
        PhraseNode* n = FindHeadCandidate(head, 1, &phrase);
        // The state bits are 8, 9, 11 and 12, the marks the list handlers push on a phrase that is
        // joined to another. A head without them, without a first tail code and with no class 5
        // phrase after it closes the list, and the phrase gets 8; otherwise the list runs on and
        // it gets 11.
        const bool plain = head->tailCodes[0] == 0 && (head->state & (0x100 | 0x200 | 0x800 | 0x1000)) == 0 &&
                           !(IsRealPhrase(n) && n->IsCategoryClass5());
        work.setOnPhrase.push_back(plain ? 8 : 11);
    } else {
        return &phrase;
    }
    if ((head->state & 0x2000) == 0) {
        work.setOnHead.push_back(13);
        work.setOnPhrase.push_back(14);
    }
    return head;
}

PhraseNode* JEKakari::Comma3Head(PhraseNode& phrase, PhraseNode*, PhraseNode* h, AttachmentWork& work)
{
    // Code 0xC03 joins two nouns. If either side is something else no mark is made and
    // FallbackHead decides.
    if (!phrase.IsNoun() || !IsRealPhrase(h) || !h->IsNoun())
        return &phrase;
    work.setOnPhrase.push_back(12);
    if ((h->state & 0x2000) == 0) {
        work.setOnHead.push_back(13);
        work.setOnPhrase.push_back(14);
    }
    return h;
}

// ---- default heads ------------------------------------------------------------------------------

PhraseNode* JEKakari::DefaultHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work)
{
    // 0x10 is bit 4, the number KotoHead pushes. At level 0 such a head is not used until it has a
    // parent of its own; from level 1 it is.
    if (IsRealPhrase(h) && (h->state & 0x10) && relaxLevel == 0 && !IsRealPhrase(h->parent))
        return relaxedRoot;
    if (phrase.IsNounLike())
        return NounLikeHead(phrase, h, work);
    if (phrase.IsFinitePredicate())
        return PredicateHead(phrase, h, work);
    PhraseNode* finite = FindFiniteHead(phrase, h, 0x200);
    return finite != nullptr ? finite : relaxedRoot;
}

PhraseNode* JEKakari::NounLikeHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work)
{
    // A noun with a case particle fills a slot of the nearest predicate that takes it; a bare or
    // adnominal noun modifies the next noun.
    if (phrase.caseCode != 0 && phrase.caseCode != kNo) {
        // A trial that fails binds nothing and leaves the candidates as they were: the nearest
        // predicate found first is still the one to fall back on.
        PhraseNode* const nearest = FindPredicateHead(phrase, h);
        for (PhraseNode* c = nearest; IsRealPhrase(c); c = FindPredicateHead(phrase, FindHeadCandidate(c, 1, &phrase))) {
            AttachmentWork& trial = FreshTrialWork();
            if (AttachToFrame(phrase, *c, trial) > 0) {
                for (SlotFill& fill : trial.slotFills)
                    work.slotFills.push_back(fill);
                return c;
            }
        }
        // No slot accepted the phrase, so no fill is recorded and the nearest predicate gets it as
        // a loose dependent.
        if (nearest != nullptr)
            return nearest;
        // A noun that closes the sentence with the copula (これは本です) is its predicate: the topic
        // or subject depends on it when no verb or adjective is in reach.
        for (PhraseNode* c = FindHeadCandidate(h, 0, &phrase); IsRealPhrase(c); c = FindHeadCandidate(c, 1, &phrase))
            if (IsCopulaNoun(*c) && !IsClosed(*c))
                return c;
        // Reached when neither a predicate nor an open copula noun is found for a phrase with a
        // case particle.
        return relaxedRoot;
    }
    PhraseNode* nominal = FindNominalHead(phrase, h, 0);
    if (nominal != nullptr)
        return nominal;
    PhraseNode* predicate = FindPredicateHead(phrase, h);
    return predicate != nullptr ? predicate : relaxedRoot;
}

PhraseNode* JEKakari::PredicateHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work)
{
    // A clause modifies the noun right after it, or depends on the next predicate. A counting word
    // with の in between counts the noun the clause modifies: in その上で動作する多数のパッケージ it is
    // the packages that run, not the number.
    if (IsRealPhrase(h) && h->IsNounLike() && h->data.start <= phrase.data.end + 2) {
        // The parent of h is read here, so this step works when h already has its own head. That
        // head must start exactly where h ends: after 多数の comes パッケージ, and the clause moves from
        // the number to the packages.
        PhraseNode* counted = h->parent;
        if (phrase.particleCount == 0 && phrase.conjunctiveCode == 0 && phrase.tailCodes[2] != kComma &&
            (phrase.data.kind & 8) && h->IsNoun() && h->caseCode == kNo && IsCountingNoun(*h) &&
            h->FirstChild() == nullptr && IsRealPhrase(counted) && counted->IsNounLike() &&
            counted->data.start == h->data.end) {
            // The count goes to the first noun of a compound; the clause to the compound's head
            // (動作する多数のデバイスファイル: the device files run). A one-character noun after it
            // (パーティション中 "in the partition") says where, and is no thing the clause describes.
            for (int depth = 0; depth < 100 && counted->IsBareNoun() && IsRealPhrase(counted->parent) &&
                                counted->parent->IsNoun() && counted->parent->data.start == counted->data.end &&
                                HeadWordBytes(*counted->parent) > 2;
                 ++depth)
                counted = counted->parent;
            h = counted;
        }
        // The trial does not decide the head. If the noun fits the clause's frame its slot is
        // filled, and h is returned in both cases.
        AttachmentWork& trial = FreshTrialWork();
        if (AttachToFrame(phrase, *h, trial) > 0)
            for (SlotFill& fill : trial.slotFills)
                work.slotFills.push_back(fill);
        return h;
    }
    // No noun stands directly after the clause, where a gap of up to 2 bytes still counts as
    // direct. The clause then depends on a finite predicate.
    PhraseNode* finite = FindFiniteHead(phrase, h, 0x80);
    return finite != nullptr ? finite : relaxedRoot;
}

PhraseNode* JEKakari::AdverbialHead(PhraseNode& phrase, PhraseNode* h)
{
    // 10000 works as no limit. A prefix-like phrase gets 0 at level 0, so a candidate with a
    // higher index is out of reach, and 20 at level 1: from index 3 it reaches index 23, and a
    // candidate at 24 gives relaxedRoot.
    std::int32_t reach = 10000;
    if (PrefixLike(phrase))
        reach = relaxLevel == 0 ? 0 : relaxLevel == 1 ? 20 : 10000;
    reach += phrase.index;
    if (!IsRealPhrase(h) || h->index > reach)
        return relaxedRoot;
    const PhraseCandidate* reading = phrase.GetCurrentCandidate();
    // Flag 24 ties the phrase to h alone: h must be a verb with flag 2, and no later candidate is
    // tried.
    if (reading != nullptr && reading->TestFlag(24))
        return h->IsVerb() && (h->data.flags & 2) ? h : relaxedRoot;
    const std::uint32_t adverbClass = phrase.phraseClass;
    const bool comma = phrase.tailCodes[2] == kComma;
    const bool next = h->index <= phrase.index + 1;
    // These classes take whatever follows directly, even a noun, as long as no comma stands
    // between.
    if ((adverbClass == 0x43 || adverbClass == 0x44 || adverbClass == 0x45 || adverbClass == 0x47) && next && !comma)
        return h;
    if (adverbClass == 0x46 && comma) {
        PhraseNode* last = FindLastFiniteHead(phrase, h, 0);
        return last != nullptr ? last : relaxedRoot;
    }
    // Classes 0x43 and 0x57 wait for an adjective and pass over verbs; the other classes stop at
    // the first predicate. If the walk finds nothing, FindPredicateHead is asked once more and its
    // result is held to the same reach.
    for (PhraseNode* c = h; IsRealPhrase(c) && c->index <= reach; c = FindHeadCandidate(c, 1, &phrase)) {
        if (adverbClass == 0x43 || adverbClass == 0x57) {
            if (c->IsAdjective())
                return c;
            continue;
        }
        if (c->IsPredicate())
            return c;
    }
    PhraseNode* predicate = FindPredicateHead(phrase, h);
    return predicate != nullptr && predicate->index <= reach ? predicate : relaxedRoot;
}

PhraseNode* JEKakari::BareNounHead(PhraseNode& phrase, PhraseNode* h)
{
    // At level 0 a phrase read as 0x7002 needs a noun before it in the chain. Null makes the final
    // answer 2, so the later rules are not tried.
    if (relaxLevel == 0 && ReadingCode(phrase) == 0x7002 && !(phrase.prevChain != nullptr && phrase.prevChain->IsNoun()))
        return nullptr;
    // A bare noun binds here just to the phrase right after it; with a gap the later rules decide.
    if (h->index > phrase.index + 1)
        return &phrase;
    AttachmentWork& trial = FreshTrialWork();
    // State bit 13 marks a phrase that already heads a list, and such a predicate is not taken
    // here.
    if ((h->IsFinitePredicate() || h->data.category == 49) && (h->state & 0x2000) == 0 &&
        AttachToFrame(phrase, *h, trial) > 0)
        return h;
    if (h->IsAdverb() && ReadingCode(*h) == 0x7002 && AttachToFrame(phrase, *h, trial) > 0)
        return h;
    return &phrase;
}

PhraseNode* JEKakari::InterrogativeHead(PhraseNode& phrase)
{
    // Without feature 19, a phrase with kMo goes to relaxedRoot unless one of these bits is set.
    // With feature 19 it goes there unless bit 17 of word1 is set. In the remaining cases the
    // phrase is returned and the search continues.
    const bool marked = ReadingBit(phrase, &PhraseCandidate::word1, 16) || ReadingBit(phrase, &PhraseCandidate::word1, 18) ||
                        ReadingBit(phrase, &PhraseCandidate::word2, 4);
    if ((!phrase.TestFeature(19) && phrase.innerCode2 == kMo && !marked) ||
        (phrase.TestFeature(19) && !ReadingBit(phrase, &PhraseCandidate::word1, 17)))
        return relaxedRoot;
    return &phrase;
}

PhraseNode* JEKakari::CopulaHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work)
{
    const std::uint16_t id = phrase.particleCode;
    if (id != 0x202 && id != 0x304 && id != 0x302)
        return &phrase;
    // The noun must follow directly and carry one of two particles, and its first candidate must
    // have code 0. The emptiness test comes before front(), which may not be called on an empty
    // list.
    if (!IsRealPhrase(h) || !h->IsNoun() || h->index > phrase.index + 1 ||
        (h->particleCode != 0x101 && h->particleCode != 0x102) || h->candidates.empty() || h->candidates.front().code != 0)
        return &phrase;
    AttachmentWork& trial = FreshTrialWork();
    if (AttachToFrame(phrase, *h, trial) == 0)
        return &phrase;
    for (SlotFill& fill : trial.slotFills)
        work.slotFills.push_back(fill);
    work.setOnPhrase.push_back(34);
    return h;
}

// Recognises fixed constructions made of the phrase, its particle and the verb after it. The pair
// of verb code and particle selects the number: 0x302 with 0x201 gives 0xE023. A pair outside the
// table gives 0 and no construction.
PhraseNode* JEKakari::KotoHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work)
{
    if (phrase.attached == nullptr && IsRealPhrase(h)) {
        const std::uint16_t code = IsAruVerb(*h) ? 0x301 : ReadingCode(*h);
        const std::uint16_t id = phrase.particleCode;
        std::uint32_t construction = 0;
        if (code == 0x301)
            construction = id == 0x101 ? 0xE01F : id == 0x201 ? 0xE020 : id == 0x202 ? 0xE021 : 0;
        else if (code == 0x302)
            construction = id == 0x101 ? 0xE022 : id == 0x201 ? 0xE023 : id == 0x202 ? 0xE024 : 0;
        else if (code == 0x303 && id == 0x103)
            construction = 0xE025;
        else if (code == 0x304 && id == 0x103)
            construction = 0xE026;
        if (construction != 0) {
            // The construction number goes straight onto h, as markByte below goes onto the
            // phrase, while the other marks wait in work.
            h->constructionCode = construction;
            if (code == 0x302)
                work.setOnHead.push_back(33);
            AttachmentWork& trial = FreshTrialWork();
            // The result is not tested, because the construction alone fixes the head. Fills that
            // the trial did make are still taken over.
            AttachToFrame(phrase, *h, trial);
            for (SlotFill& fill : trial.slotFills)
                work.slotFills.push_back(fill);
            work.setOnPhrase.push_back(4);
            work.setOnPhrase.push_back(1);
            phrase.markByte = 1;
            return h;
        }
    }
    // 2 is bit 1, the number pushed above for a phrase in a construction. With that bit set and no
    // construction found, null ends the search with answer 2; without it the later rules go on.
    return (phrase.state & 2) != 0 ? nullptr : &phrase;
}

PhraseNode* JEKakari::EmbeddedHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work)
{
    PhraseCandidate* reading = h->GetCurrentCandidate();
    // The slot used is the second member, so the reading needs at least two.
    if (reading == nullptr || reading->MemberCount() < 2)
        return relaxedRoot;
    SlotFill fill;
    fill.Set(&reading->members[1], &phrase, h);
    fill.relation = 10;
    work.slotFills.push_back(fill);
    return h;
}

PhraseNode* JEKakari::ConnectedHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work)
{
    if (!IsRealPhrase(h) || (h->kind & 0xFF) != 3)
        return relaxedRoot;
    PhraseCandidate* reading = h->GetCurrentCandidate();
    if (reading == nullptr)
        return relaxedRoot;
    // With exactly two members the second one is the slot, and no frame search is needed. Other
    // counts go through AttachToFrame, and there a failure means relaxedRoot.
    if (reading->MemberCount() == 2) {
        PhraseMember& member = reading->members[1];
        if (const PhraseCandidate* own = phrase.GetCurrentCandidate())
            for (std::int16_t n : own->features.Numbers())
                member.slotFeatures.Add(n);
        SlotFill fill;
        fill.Set(&member, &phrase, h);
        fill.relation = 10;
        work.slotFills.push_back(fill);
        member.boundMark = 2;
        return h;
    }
    AttachmentWork& trial = FreshTrialWork();
    if (AttachToFrame(phrase, *h, trial) == 0)
        return relaxedRoot;
    for (SlotFill& fill : trial.slotFills)
        work.slotFills.push_back(fill);
    return h;
}

// The phrase knows by memberNumber which member of the marked ancestor it fills, so no frame
// search is made. Without a marked ancestor the root is the head. A number beyond the members, or
// no reading, gives null and so answer 2.
PhraseNode* JEKakari::AttachToMarked(PhraseNode& phrase, PhraseNode* right, AttachmentWork& work)
{
    PhraseNode* marked = FirstAncestorWithFlags(right, 0x400);
    if (marked == nullptr)
        return GetRoot();
    PhraseCandidate* reading = marked->GetCurrentCandidate();
    const std::size_t index = phrase.memberNumber;
    if (reading == nullptr || index >= reading->members.size())
        return nullptr;
    SlotFill fill;
    fill.Set(&reading->members[index], &phrase, marked);
    // A noun fills the member with relation 0, another kind of phrase with 100.
    fill.relation = phrase.IsNoun() ? 0 : 100;
    work.slotFills.push_back(fill);
    return marked;
}
