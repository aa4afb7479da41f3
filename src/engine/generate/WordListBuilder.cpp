/*
 * Turns an analysed phrase tree and its generated English tree into one list of source words and
 * target words. CollectSourceWords cuts the source sentence into spans first, because target words
 * look for their source word among them as they are added. The walk over the English tree then
 * inflects the words and passes them to AddTarget, which handles commas, quotation marks and
 * links. What depends on a following word waits in members: an article, a degree word, a comma,
 * and whether "not" may contract. The nodes are numbered last, when both word counts are final.
 */
#include "generate/WordListBuilder.h"

#include "analysis/KakariDB.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishPronouns.h"
#include "generate/GenerationSettings.h"
#include "generate/InflectionRules.h"
#include "generate/NounArticles.h"
#include "generate/SentenceWordList.h"
#include "text/SJISText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>

namespace {

// Whether an English noun the word-form dictionary does not know is already plural: a dictionary
// gives some nouns in the plural (物事 "things", 日間 "days"), whose plural is the word itself, not
// "thingses". A final s after s, u, i, a or o ends a singular (class, bus, analysis, alias, chaos);
// an acronym in capitals (DNS) is no plural either.
bool LooksPlural(const std::string& word)
{
    // Only the last word is judged, so "hard disks" is decided by "disks". Words shorter than
    // three letters are taken as singular.
    const std::size_t space = word.rfind(' ');
    const std::string last = space == std::string::npos ? word : word.substr(space + 1);
    if (last.size() < 3 || last.back() != 's')
        return false;
    if (std::isupper(static_cast<unsigned char>(last[last.size() - 2])))
        return false;
    const char before = static_cast<char>(std::tolower(static_cast<unsigned char>(last[last.size() - 2])));
    // "things" has g before its s and counts as plural, as do "days" and "movies"; "bus" has u and
    // does not.
    return std::string_view("suiao").find(before) == std::string_view::npos;
}

using K = EnglishNode::Kind;

// Bounds the recursion over both trees. Beyond it a subtree is left out and the work goes on with
// the rest.
constexpr int kMaxDepth = 1000;
// The item code under which a closing quotation mark looks for its source word; CodesMatch accepts
// source codes 3077 to 3083 for it as well.
constexpr std::uint32_t kCloseQuoteItem = 3076;

// False for null, so a scan over siblings can test the kind without a null check of its own.
bool IsKind(const EnglishNode* node, int kind)
{
    return node != nullptr && node->kind == kind;
}

// The first word under node (node itself when it is a word); null for no node.
EnglishNode* FirstWordOf(EnglishNode* node)
{
    return node != nullptr && node->IsReal() ? node->FirstLeaf() : nullptr;
}

// "there be not" before a noun without a definite determiner says that none exists: "there is no
// file", "there are no files", not "there is not a file". The verb group must be "be" and "not" alone
// and the noun group must follow it; the "not" becomes "no" and the noun's "a" is then left out.
void NegateExistenceByNo(EnglishNode* verbs)
{
    EnglishNode* be = verbs->FirstChild();
    if (!IsKind(be, K::kBE))
        return;
    // The "not" must be the last word of the group: in "there be not running" another node follows
    // it, and the group stays as it is.
    EnglishNode* negation = be->next;
    if (negation == nullptr || !negation->IsReal() || !IsNotWord(negation) ||
        (negation->next != nullptr && negation->next->IsReal()))
        return;
    EnglishNode* first = FirstWordOf(verbs->next);
    if (first == nullptr || !(first->kind == K::kINDEF || first->kind == K::kN))
        return;
    // Changes the node before the verb group is emitted. AddTarget then sees "no" and sets
    // m_afterNo, which makes EmitWord pass over the noun's "a": "there", "be", "not", "a", "file"
    // comes out as "there is no file".
    negation->text = "no";
}

// An article node without feature 36. Its target word learns its source word, but the source word
// does not list it among its targets, and numbering treats it as unlinked.
bool IsHiddenArticle(const EnglishNode* node)
{
    return node != nullptr && (node->kind == K::kDEF || node->kind == K::kINDEF) && !node->TestFeature(36);
}

// The integer at the start of text (blanks skipped, an optional sign); false for a digit run too long
// to be one of the small numbers, which then stays as written.
bool LeadingInteger(const std::string& text, long& value)
{
    // Text without digits succeeds with the value 0, so callers must check the range, as
    // EmitNumber does with 1 to 10. " -12" gives -12.
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    value = 0;
    int digits = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        // Nine digits reach at most 999999999, which fits a 32-bit long, so the multiplication
        // below cannot overflow.
        if (++digits > 9)
            return false;
        value = value * 10 + (text[at] - '0');
    }
    if (negative)
        value = -value;
    return true;
}

// The relation has a direction: a source word with code 259 accepts a target with 269, but a
// source word with 269 does not accept 259. Keep the source word's code as the first argument.
bool CodesMatch(std::uint32_t sourceCode, std::uint32_t code)
{
    if (sourceCode == code)
        return true;
    if (sourceCode >= 3077 && sourceCode <= 3083 && code == 3076)
        return true;
    if (sourceCode == 259 && code == 269)
        return true;
    if (sourceCode == 2817 && (code == 265 || code == 2305 || code == 1793 || code == 2310))
        return true;
    return sourceCode == 2818 && code == 1288;
}

bool IsOneOf(const std::string& text, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (text == word)
            return true;
    return false;
}

}  // namespace

SentenceWordList* WordListBuilder::BuildWordList(PhraseNode* phraseRoot, EnglishNode* englishRoot)
{
    // The caller owns the list that is returned; a failed allocation gives null and leaves nothing
    // to release.
    m_list = new (std::nothrow) SentenceWordList;
    if (m_list == nullptr)
        return nullptr;
    // Starts blocked, so a comma before the first visible word is dropped.
    m_commaBlocked = true;
    m_pendingComma = nullptr;
    m_lastNounPluralS = false;
    CollectSourceWords(phraseRoot, 0);
    m_notContractible = false;
    m_pendingArticle = nullptr;
    m_pendingDegree = nullptr;
    m_afterWhereWhen = false;
    m_afterNo = false;
    if (englishRoot != nullptr && englishRoot->IsReal())
        WalkChildren(englishRoot);
    // A comma still waiting here had no visible word after it, so it would end the sentence. Its
    // target word stays in the list with empty text.
    if (m_pendingComma != nullptr)
        m_pendingComma->text.clear();
    NumberNodes(englishRoot);
    SentenceWordList* list = m_list;
    // The list now belongs to the caller, and the nodes behind the waiting pointers may not
    // outlive this call, so the builder keeps none of them.
    m_list = nullptr;
    m_pendingComma = nullptr;
    m_pendingArticle = nullptr;
    m_pendingDegree = nullptr;
    return list;
}

// ---- Source words ----

void WordListBuilder::AddSourceSpan(PhraseNode* phrase, std::uint32_t start, std::uint32_t end, std::uint32_t item)
{
    // The offsets are unsigned, so a reversed span would wrap round to a huge length; empty spans
    // make no source word.
    if (end <= start)
        return;
    m_list->AddSourceWord(new SourceWord{0, start, end - start, phrase, item, nullptr, nullptr});
}

// Adds the phrase's own spans first, then those of its attached phrase, its children and its
// subResult. The children are visited from the last to the first, along prev.
void WordListBuilder::CollectSourceWords(PhraseNode* phrase, int depth)
{
    if (phrase == nullptr || depth > kMaxDepth)
        return;
    if (!IsRealPhrase(phrase)) {
        const BData& d = phrase->data;
        // A root with exactly two items has text in front of and behind its phrases. With start 0,
        // item offsets 1 and 9 and end 10 the spans are 0 to 1 and 9 to 10, each under its own
        // item's code.
        if (phrase->kind == PhraseNode::kRoot && d.items.size() == 2) {
            AddSourceSpan(phrase, d.start, static_cast<std::uint32_t>(d.items[0].offset),
                          static_cast<std::uint32_t>(d.items[0].code));
            AddSourceSpan(phrase, static_cast<std::uint32_t>(d.items[1].offset), d.end,
                          static_cast<std::uint32_t>(d.items[1].code));
        }
    } else {
        const BData& e = phrase->data;
        // Two descriptions of the phrase are used together: b supplies the item boundaries, and e,
        // the current data, supplies the limits and the final codes. The sourceNode data serves as
        // b only if it begins at the same offset.
        const auto* built = static_cast<const BData*>(phrase->sourceNode);
        const BData& b = built != nullptr && built->start == e.start ? *built : e;
        const std::uint32_t bHead = b.items.empty() ? b.end : static_cast<std::uint32_t>(b.items.front().offset);
        // Carries the length of the head over from b to e: with both starting at 10 and the first
        // item at 14 the head ends at 14. If that passes the end of e, its own first item or its
        // end is used.
        std::uint32_t headEnd = e.start + (bHead >= b.start ? bHead - b.start : 0);
        if (headEnd > e.end)
            headEnd = e.items.empty() ? e.end : static_cast<std::uint32_t>(e.items.front().offset);
        AddSourceSpan(phrase, e.start, headEnd, 0);
        std::uint32_t from = headEnd;
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            const BDataItem& item = b.items[i];
            std::uint32_t code = static_cast<std::uint32_t>(item.code);
            std::size_t endIndex = i + 1;
            if ((item.code & 0xF000) == 0) {
                // When e holds code 1288 at this offset, that one item stands for this item and
                // the next. The span then runs to the item after them, and setting i to endIndex -
                // 1 at the bottom skips the one taken in.
                if (item.code == 2818) {
                    for (const BDataItem& other : e.items)
                        if (other.code == 1288 && other.offset == item.offset) {
                            code = 1288;
                            endIndex = i + 2;
                            break;
                        }
                }
            } else {
                // An item with a high digit in its code is renamed by its rank among e's items of
                // that sort: the third becomes 0xD002. FindItemEntrySlot reads the low bits as the
                // same index, so both sides must count alike. Without a match the item keeps its
                // own code.
                int index = 0;
                for (const BDataItem& other : e.items) {
                    if ((other.code & 0xF000) == 0)
                        continue;
                    if (other.offset == item.offset) {
                        code = 0xD000 + static_cast<std::uint32_t>(index);
                        break;
                    }
                    ++index;
                }
            }
            const std::uint32_t to =
                endIndex < b.items.size() ? static_cast<std::uint32_t>(b.items[endIndex].offset) : b.end;
            // A span outside the phrase is left out, but from still moves on, so that the
            // following spans keep their true starts.
            if (from >= e.start && from < e.end && to > e.start && to <= e.end)
                AddSourceSpan(phrase, from, to, code);
            from = to;
            i = endIndex - 1;
        }
        CollectSourceWords(phrase->attached, depth + 1);
    }
    if (phrase->lastSentinel != nullptr)
        for (PhraseNode* child = phrase->lastSentinel->prev; IsRealPhrase(child); child = child->prev)
            CollectSourceWords(child, depth + 1);
    if (phrase->data.subResult != nullptr)
        CollectSourceWords(phrase->data.subResult, depth + 1);
}

// ---- Target words: phrases ----

void WordListBuilder::WalkChildren(EnglishNode* node)
{
    // The next sibling is read before the child is emitted, so the walk does not depend on what
    // emission does to the child. The step limit ends a chain that loops.
    EnglishNode* child = node->FirstChild();
    for (int steps = 0; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        EnglishNode* following = child->next;
        EmitNode(child);
        child = following;
    }
}

void WordListBuilder::EmitNode(EnglishNode* node)
{
    if (node == nullptr || !node->IsReal())
        return;
    if (node->IsWord())
        EmitWord(node);
    else
        EmitPhrase(node);
}

// Children before the first kSC are emitted one by one, and that kSC goes through EmitClause,
// which finds the subject for its verb. Of the siblings after it only the children are walked.
// Both loops share one step count, so the limit holds for the whole chain.
void WordListBuilder::EmitCoordination(EnglishNode* from)
{
    EnglishNode* child = from;
    int steps = 0;
    for (; child != nullptr && child->IsReal() && child->kind != K::kSC && steps < EnglishNode::kMaxSiblingSteps;
         child = child->next, ++steps) {
        EmitNode(child);
        if (child->kind == K::kDSM)
            WalkChildren(child);
    }
    if (child == nullptr || !child->IsReal())
        return;
    EmitClause(child);
    for (child = child->next; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps;
         child = child->next, ++steps) {
        // In JC mode the kDSM node is emitted itself before its children; in the other modes only
        // its children are walked.
        if (IsJCMode() && child->kind == K::kDSM)
            EmitNode(child);
        WalkChildren(child);
    }
}

// The phrase brings its own determiner, so a waiting "a" is dropped first. Leading kPOSTP and then
// kDP children are opened up, and the last loop picks the way of writing by code and kind. The
// three loops continue from one child pointer and one step count.
void WordListBuilder::EmitDeterminerPhrase(EnglishNode* node)
{
    DropPendingIndefinite();
    EnglishNode* child = node->FirstChild();
    int steps = 0;
    for (; IsKind(child, K::kPOSTP) && steps < EnglishNode::kMaxSiblingSteps; child = child->next, ++steps)
        WalkChildren(child);
    for (; IsKind(child, K::kDP) && steps < EnglishNode::kMaxSiblingSteps; child = child->next, ++steps)
        WalkChildren(child);
    for (; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps; child = child->next, ++steps) {
        // Tested before the kinds, because code 246 marks a number whatever its kind is, and
        // EmitNumber spells out the small ones.
        if (child->code == 246)
            EmitNumber(child);
        else if (child->kind == K::kDM || child->kind == K::kNONE || child->kind == K::kFIX || child->kind == K::kN)
            EmitText(child->text, child);
        else if (child->kind == K::kPARENP)
            WalkChildren(child);
        else if (child->kind == K::kI)
            EmitPronounI(child);
        else
            EmitNode(child);
    }
}

void WordListBuilder::EmitPhrase(EnglishNode* node)
{
    switch (node->kind) {
    case K::kCC:
    case K::kSC: EmitCoordination(node->FirstChild()); break;
    // The first child is written in its case form and the second is treated as a clause with its
    // own subject. If either is missing, the rest of the node is not emitted.
    case K::kRC: {
        DropPendingIndefinite();
        EnglishNode* pronoun = node->FirstChild();
        if (pronoun == nullptr || !pronoun->IsReal())
            break;
        EmitPronounCase(pronoun);
        EnglishNode* clause = pronoun->next;
        if (clause == nullptr || !clause->IsReal())
            break;
        EmitClause(clause);
        int steps = 0;
        for (EnglishNode* child = clause->next; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps;
             child = child->next, ++steps) {
            if (IsJCMode() && child->kind == K::kDSM)
                EmitNode(child);
            WalkChildren(child);
        }
        break;
    }
    // No subject is known here, so person and number are 0 and the verbs inside take no ending for
    // agreement.
    case K::kVP: EmitVerbPhrase(node, nullptr); break;
    case K::kDMP: EmitDeterminerPhrase(node); break;
    default: WalkChildren(node); break;
    }
}

// Emits what stands before the subject or the first verb group, then a verb group that precedes
// its subject, the subject, the words between, the remaining verb group and the rest. The subject
// is looked up ahead of this, because an inverted verb needs its person and number before the
// subject is written.
void WordListBuilder::EmitClause(EnglishNode* clause)
{
    m_afterWhereWhen = false;
    EnglishNode* child = clause->FirstChild();
    EnglishNode* firstNP = nullptr;
    int steps = 0;
    for (; child != nullptr && child->IsReal() && child->kind != K::kSUBJP && child->kind != K::kVP &&
           steps < EnglishNode::kMaxSiblingSteps;
         child = child->next, ++steps) {
        if (firstNP == nullptr && child->kind == K::kNP)
            firstNP = child;
        EmitNode(child);
    }
    if (child == nullptr || !child->IsReal())
        return;
    EnglishNode* subject = nullptr;
    EnglishNode* lastCP = nullptr;
    // Scans without emitting: the number of the verb can depend on a kCP that comes after it, as
    // in "there are files".
    for (EnglishNode* scan = child; scan != nullptr && scan->IsReal(); scan = scan->next) {
        if (subject == nullptr && scan->kind == K::kSUBJP)
            subject = scan;
        if (scan->kind == K::kCP)
            lastCP = scan;
    }
    if (subject != nullptr) {
        // A noun phrase already written in front decides the number for "there"; otherwise the
        // last kCP does. After "where" or "when" the noun phrase is passed over. This must run
        // before the verb group is emitted, since it changes the subject's person and number.
        if (firstNP != nullptr && !m_afterWhereWhen)
            ApplyThereRule(subject, firstNP);
        else if (lastCP != nullptr)
            ApplyThereRule(subject, lastCP);
        // Asked after ApplyThereRule, which may have emptied "there"; such a clause no longer
        // matches and keeps its "not".
        EnglishNode* there = FirstWordOf(subject);
        if (there != nullptr && there->text == "there" && IsKind(subject->next, K::kVP))
            NegateExistenceByNo(subject->next);
    }
    bool verbDone = false;
    // A verb group directly followed by another node is written first and agrees with that node,
    // as "are" does in "are there files".
    if (child->kind == K::kVP && child->next != nullptr && child->next->IsReal()) {
        EmitVerbPhrase(child, child->next);
        verbDone = true;
        child = child->next;
    }
    m_afterWhereWhen = false;
    if (child->kind == K::kSUBJP) {
        WalkChildren(child);
        child = child->next;
    }
    for (; child != nullptr && child->IsReal() && child->kind != K::kVP; child = child->next)
        EmitNode(child);
    if (child != nullptr && child->IsReal()) {
        // Once an inverted verb has taken the agreement, the second group gets no subject: "does
        // he go" has "does" from the first group and a plain "go" here.
        EmitVerbPhrase(child, verbDone ? nullptr : subject);
        child = child->next;
    }
    for (; child != nullptr && child->IsReal(); child = child->next)
        EmitNode(child);
}

// Applies only if the subject's first word, looked for directly or inside one kNP, is "there". It
// changes the tree in place: the word's text, or the subject's person and number, which
// EmitVerbPhrase reads afterwards.
void WordListBuilder::ApplyThereRule(EnglishNode* subject, EnglishNode* phrase)
{
    EnglishNode* word = subject->FirstChild();
    if (IsKind(word, K::kNP))
        word = word->FirstChild();
    if (word == nullptr || !word->IsReal() || word->text != "there")
        return;
    // After "where" or "when" the "there" is superfluous. Its node stays in the tree with empty
    // text, so the clause is still walked in the usual way.
    if (m_afterWhereWhen) {
        word->text.clear();
        return;
    }
    // "there" is the third person whatever follows: without a person, a plural noun after it left
    // "be" unconjugated ("there be no bugs and security holes").
    if (subject->person == 0)
        subject->person = 3;
    // Modifiers are stepped over until the first noun or pronoun, which alone decides. For "new
    // files" the adjective is passed and number 2 of the noun makes the subject plural, giving
    // "there are".
    EnglishNode* scan = phrase->kind == K::kNP ? phrase : phrase->FirstChild();
    for (int steps = 0; scan != nullptr && scan->IsReal() && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        switch (scan->kind) {
        case K::kNP:
        case K::kN:
        case K::kPN:
        case K::kI:
        case K::kDPN:
        case K::kIPN:
        case K::kQI:
            // numberKind goes along with the number, because EmitVerbPhrase takes a subject of
            // numberKind 2 as singular whatever its number says.
            if (scan->number == 2 && subject->number != 2) {
                subject->number = 2;
                subject->numberKind = scan->numberKind;
            }
            return;
        case K::kAP:
        case K::kDP:
        case K::kA:
        case K::kD:
        case K::kNONE: scan = scan->next; break;
        default: return;
        }
    }
}

// Works out person and number once and hands them to the verbs of the group. Without a subject
// both are 0. Nested phrases are emitted on their own and do not receive the agreement.
void WordListBuilder::EmitVerbPhrase(EnglishNode* phrase, EnglishNode* subject)
{
    int person = 0;
    int number = 0;
    bool releaseAgreement = false;
    if (subject != nullptr) {
        person = subject->person;
        number = subject->numberKind == 2 ? 1 : subject->number;
        // Follows the first children down to the first word. A node with code 251 on that path
        // means that the agreement may end partway through the group.
        for (EnglishNode* down = subject; down != nullptr && down->IsReal(); down = down->FirstChild()) {
            if (down->code == 251) {
                releaseAgreement = true;
                break;
            }
            if (down->IsWord())
                break;
        }
    }
    EnglishNode* child = phrase->FirstChild();
    for (int steps = 0; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        EnglishNode* following = child->next;
        // From the first word whose source phrase has feature 16 or 24 the agreement is dropped.
        // Verbs before it keep the subject's person and number; this one and the later ones get 0.
        if (releaseAgreement && child->IsWord() && IsRealPhrase(child->sourcePhrase) &&
            (child->sourcePhrase->TestFeature(16) || child->sourcePhrase->TestFeature(24))) {
            person = 0;
            number = 0;
            releaseAgreement = false;
        }
        if (child->kind == K::kDP)
            WalkChildren(child);
        else if (!child->IsWord())
            EmitPhrase(child);
        else
            EmitVerbPhraseWord(child, person, number);
        child = following;
    }
}

// Inside a verb group a verb takes the form stored on its node, unlike in EmitWord, where the
// stored form only decides between participle and -ing.
void WordListBuilder::EmitVerbPhraseWord(EnglishNode* node, int person, int number)
{
    switch (node->kind) {
    case K::kAUX: EmitAuxiliary(node, node->formKind); break;
    case K::kV:
    case K::kBE:
    case K::kDO:
    case K::kHAVE: EmitVerbForm(node, node->formKind, person, number); break;
    case K::kD:
    case K::kP:
    case K::kFIX:
    case K::kNONE:
        SettleArticle(node, true);
        EmitText(node->text, node);
        break;
    default: EmitText(node->text, node); break;
    }
}

// ---- Target words: words ----

void WordListBuilder::EmitWord(EnglishNode* node)
{
    // Outside a verb group a verb has two possible forms: the participle when the node asks for
    // it, and -ing for any other value, 0 included.
    const int participle = node->formKind == kFormParticiple ? kFormParticiple : kFormIng;
    switch (node->kind) {
    case K::kN:
    case K::kPN:
    case K::kDPN:
    case K::kIPN: EmitNoun(node); break;
    case K::kI:
    case K::kQI: EmitPronounI(node); break;
    case K::kAUX: EmitAuxiliary(node, participle); break;
    case K::kV: EmitVerbOutsidePhrase(node, node->formKind, 0); break;
    case K::kBE:
    case K::kDO:
    case K::kHAVE: EmitVerbForm(node, participle, 0, 0); break;
    case K::kA: EmitAdjective(node); break;
    case K::kD:
    case K::kDPT: {
        // Only the low byte is the degree, read as signed: 0x01 gives 1 and goes to the comparison
        // forms, while 0xFF gives -1 and the word waits for the adjective after it. The test for
        // no degree looks at the whole value.
        const int low = static_cast<std::int8_t>(node->degree & 0xFF);
        if (low >= 1) {
            EmitAdjective(node);
        } else if (node->degree == 0) {
            m_pendingDegree = nullptr;
            SettleArticle(node, false);
            AddTarget(node->text, node);
        } else {
            m_pendingDegree = node;
        }
        break;
    }
    case K::kP:
    case K::kPERIOD:
        DropPendingIndefinite();
        AddTarget(node->text, node);
        break;
    case K::kPOST:
    case K::kPARA:
        // An empty one adds no target word and leaves a waiting "a" for the word that follows.
        if (!node->text.empty()) {
            DropPendingIndefinite();
            AddTarget(node->text, node);
        }
        break;
    case K::kDEF:
    case K::kINDEF:
        // An article is held, not written, because its form and whether it appears depend on the
        // next word. After "no" it is ignored: "no file", not "no a file".
        if (!m_afterNo)
            m_pendingArticle = node;
        break;
    case K::kDM:
    case K::kDSM:
    case K::kQ:
    case K::kQA:
    case K::kQD:
        DropPendingIndefinite();
        EmitText(node->text, node);
        // Remembered for EmitClause and ApplyThereRule, which leave out "there" after these two
        // words.
        m_afterWhereWhen = node->text == "where" || node->text == "when";
        break;
    case K::kR:
    case K::kRP:
    case K::kRI:
    case K::kRD: EmitPronounCase(node); break;
    case K::kQN:
        EmitPronounCase(node);
        m_afterWhereWhen = node->text == "where" || node->text == "when";
        break;
    case K::kFIX:
    case K::kNONE:
    case K::kCOMMA:
        SettleArticle(node, true);
        EmitText(node->text, node);
        break;
    default:
        if (!node->IsWord())
            DropPendingIndefinite();
        else if (!node->text.empty())
            EmitText(node->text, node);
        break;
    }
}

// A verb without children is written as participle or -ing. Otherwise the children are walked and
// formKind is passed down unchanged, so each innermost verb makes that decision itself.
void WordListBuilder::EmitVerbOutsidePhrase(EnglishNode* node, int formKind, int depth)
{
    EnglishNode* child = node->FirstChild();
    if (child == nullptr || !child->IsReal()) {
        EmitVerbForm(node, formKind == kFormParticiple ? kFormParticiple : kFormIng, 0, 0);
        return;
    }
    // A verb of several verbs: each takes the form of the verb that holds it.
    for (; child != nullptr && child->IsReal() && depth < kMaxDepth; child = child->next) {
        if (child->kind == K::kV)
            EmitVerbOutsidePhrase(child, formKind, depth + 1);
        else
            EmitNode(child);
    }
}

namespace {

// A closing bracket or quote that heads a noun group ("Debian 8)", "「2」") counts with its number
// but has no plural form: only a word with a letter in it takes one.
bool HasLetter(const std::string& text)
{
    // The cast is needed because isalpha is undefined for negative values, and bytes of Japanese
    // text are negative where char is signed.
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// Whether the noun of the group that word modifies is plural: an adjective, or a noun standing as
// an adjunct, before a plural noun takes no "a" ("new files", "C/C++ compilers").
bool HeadNounIsPlural(const EnglishNode* word)
{
    const EnglishNode* group = word->GetParent();
    for (int depth = 0; group != nullptr && group->kind != K::kNP && depth < 3; ++depth)
        group = group->GetParent();
    // If the noun of the group is the word itself, the enclosing kNP is asked next, since the word
    // may be an adjunct in a larger group. A noun of numberKind 2 counts as singular.
    for (int depth = 0; group != nullptr && group->kind == K::kNP && depth < 4; ++depth) {
        const EnglishNode* noun = NounArticles::FindNounWord(group);
        if (noun != nullptr && noun != word)
            return noun->number >= 2 && noun->numberKind != 2;
        group = group->GetParent();
    }
    return false;
}

}  // namespace

void WordListBuilder::EmitNoun(EnglishNode* node)
{
    if (node->code == 246) {
        DropPendingIndefinite();
        EmitNumber(node);
        return;
    }
    // The article must be settled before AddTarget below, as target words appear in the order in
    // which they are added.
    SettleArticle(node, true);
    std::string form = node->text;
    // With numberKind 2 the text is kept as it stands, whatever the number.
    if (node->numberKind != 2) {
        std::string irregular;
        // Feature 15 means that the text is already plural. A singular use then needs irregular
        // form 1, and a plural use without the feature needs form 0, the same numbering as in
        // OtherForms.
        if (node->number == 1 && node->TestFeature(15)) {
            if (Irregular(*node, 1, kClassN, irregular) > 0)
                form = irregular;
        } else if (node->number == 2 && !node->TestFeature(15) && HasLetter(node->text)) {
            const int found = Irregular(*node, 0, kClassN, irregular);
            if (found > 0) {
                // A form that is found but empty says that the plural is spelled like the text, so
                // no rule is applied.
                form = irregular.empty() ? node->text : irregular;
            } else {
                EWordFormDict::Forms record{};
                // Lookup comes first because it fills the record that PluralOf reads. A noun the
                // dictionary knows goes to the rules; an unknown one keeps its text if it looks
                // plural, so "things" does not gain a second ending.
                if (Lookup(node->text, kClassN, record) || !LooksPlural(node->text))
                    PluralOf(node->text, &record, 2, form);
            }
        }
    }
    AddTarget(form, node);
}

// A pronoun takes no article at all, so a waiting "the" goes too, which DropPendingIndefinite
// would keep. The plural is written into the node first, because the case form is made from that
// text.
void WordListBuilder::EmitPronounI(EnglishNode* node)
{
    if (node->number == 2)
        PluralizePronoun(node->text);
    m_pendingArticle = nullptr;
    EmitPronounCase(node);
}

void WordListBuilder::EmitPronounCase(EnglishNode* node)
{
    DropPendingIndefinite();
    EWordFormDict::Forms record{};
    // The result need not be checked: an unknown word still leaves a filled record, with the vowel
    // value first and zeros after it.
    Lookup(node->text, LookupClass(*node), record);
    std::string form;
    PronounForm(node->text, &record, node->caseCode, form);
    AddTarget(form, node);
}

void WordListBuilder::EmitNumber(EnglishNode* node)
{
    static constexpr std::array<const char*, 10> kWords = {"one", "two",   "three", "four", "five",
                                                           "six", "seven", "eight", "nine", "ten"};
    DropPendingIndefinite();
    long value = 0;
    std::string text = node->text;
    // "7" becomes "seven", while "0" and "12" are outside the range and stay in digits.
    if (LeadingInteger(text, value) && value >= 1 && value <= 10)
        text = kWords[static_cast<std::size_t>(value - 1)];
    EmitText(text, node);
}

// Picks the form in steps: "be" and "do" by the rules alone, other verbs by the entry's irregular
// form, then by the head verb, then by the general rules. Person 0 and number 0 mean no agreement.
// At the end it notes whether a following "not" may join this verb.
void WordListBuilder::EmitVerbForm(EnglishNode* node, int formKind, int person, int number)
{
    SettleArticle(node, false);
    const bool notNext = IsNotWord(node->next);
    const bool abbreviate = GetAbbrevNot() != 0;
    std::string form = node->text;
    if (node->kind == K::kBE) {
        // Form 0 becomes the present, unless flag 11 forbids it or the subject is plural without a
        // person; then Conjugate receives the 0.
        if (formKind == 0 && !node->formFlags.test(11) && !(person == 0 && number == 2))
            formKind = kFormPresent;
        if (node->code == 244)
            return;
        Conjugate("be", nullptr, formKind, number, person, form);
        AddTarget(form, node);
        // Only these four contract, so "am not" stays in full. The flag reaches as far as the next
        // EmitText, which turns "not" into "@+n't".
        if (notNext && abbreviate && (formKind == 1 || formKind == 2) && IsOneOf(form, {"is", "are", "was", "were"}))
            m_notContractible = true;
        return;
    }
    if (formKind == 0 && !node->formFlags.test(11))
        formKind = kFormPresent;
    EWordFormDict::Forms record{};
    Lookup(node->text, LookupClass(*node), record);
    if (node->kind == K::kDO) {
        Conjugate(node->text, &record, formKind, number, person, form);
        AddTarget(form, node);
        if (notNext && abbreviate && formKind >= 0 && formKind <= 2 && IsOneOf(form, {"do", "does", "did"}))
            m_notContractible = true;
        return;
    }
    // The irregular forms of a verb are numbered 0 past, 1 participle, 2 -ing and 3 third person
    // singular. An unset number still counts as singular, since only 2 rules it out; -1 means
    // there is nothing to look for.
    int item = -1;
    if (formKind == kFormPast)
        item = 0;
    else if (formKind == kFormParticiple)
        item = 1;
    else if (formKind == kFormIng)
        item = 2;
    else if (person == 3 && number != 2 && formKind != kFormUnchanged)
        item = 3;
    std::string irregular;
    if (item >= 0 && Irregular(*node, static_cast<std::size_t>(item), LookupClass(*node), irregular) > 0)
        form = irregular.empty() ? node->text : irregular;
    else if (!ConjugateHeadVerb(m_forms != nullptr && m_forms->IsOpen() ? m_forms : nullptr, node->text, formKind,
                                number, person, form))
        Conjugate(node->text, &record, formKind, number, person, form);
    bool contractible = false;
    if (notNext) {
        if (abbreviate) {
            // With "n't" after them "ca" and "wo" read "can't" and "won't"; the other auxiliaries
            // keep their spelling. Without abbreviation "can" gets a joining mark instead, for
            // "cannot".
            if (form == "can") {
                form = "ca";
                contractible = true;
            } else if (form == "will") {
                form = "wo";
                contractible = true;
            } else {
                contractible = IsOneOf(form, {"have", "has", "had", "could", "would", "should", "must", "may", "might",
                                              "ought", "need"});
            }
        } else if (form == "can") {
            form = "can+@";
        }
    }
    AddTarget(form, node);
    // Set at the very end, because SettleArticle at the top may write an article through EmitText,
    // which clears the flag.
    if (contractible)
        m_notContractible = true;
}

// Person 1 and singular keep the third-person form out: "he can", not "he cans".
void WordListBuilder::EmitAuxiliary(EnglishNode* node, int formKind)
{
    EmitVerbForm(node, formKind, 1, 1);
}

// Degree 1 is the comparative, 3 the doubled comparative and 2 the superlative; anything else
// writes the plain word. Each takes the entry's irregular form first, then an ending if the record
// allows one, and "more" or "most" otherwise.
void WordListBuilder::EmitAdjective(EnglishNode* node)
{
    // Before the adjective itself a degree word still waiting is written empty.
    auto finish = [this, node](const std::string& form) {
        if (m_pendingDegree != nullptr) {
            EmitText(std::string(), m_pendingDegree);
            m_pendingDegree = nullptr;
        }
        SettleArticle(node, false);
        AddTarget(form, node);
    };
    // "more" or "most" is written under the node of a waiting degree word if there is one, so that
    // it links to that word's source; otherwise it belongs to the adjective. Clearing the pointer
    // first keeps finish from writing the same node again as empty.
    auto degreeWord = [this, node](const char* word) {
        EnglishNode* owner = m_pendingDegree != nullptr ? m_pendingDegree : node;
        m_pendingDegree = nullptr;
        EmitText(word, owner);
    };
    const int degree = node->kind == K::kA ? node->degree : static_cast<std::int8_t>(node->degree & 0xFF);
    EWordFormDict::Forms record{};
    Lookup(node->text, kClassA, record);
    std::string irregular;
    if (degree == 1 || degree == 3) {
        const int found = Irregular(*node, 0, kClassA, irregular);
        // A negative result marks an adjective that is not compared, so neither an ending nor
        // "more" is added.
        if (found < 0) {
            finish(node->text);
        } else if (found > 0 && !irregular.empty()) {
            finish(irregular);
        } else if (found == 0 && record[1] != 0) {
            // A non-zero second field says that the word takes an ending: "big" gives "bigger",
            // and for degree 3 "bigger and bigger".
            std::string form;
            DegreeForm(node->text, &record, 1, form);
            finish(degree == 3 ? form + " and " + form : form);
        } else {
            if (m_pendingArticle != nullptr) {
                EnglishNode* article = m_pendingArticle;
                m_pendingArticle = nullptr;
                EmitText("a", article);
            }
            degreeWord(degree == 1 ? "more" : "more and more");
            finish(node->text);
        }
        return;
    }
    if (degree == 2) {
        const int found = Irregular(*node, 1, kClassA, irregular);
        if (found > 0 && !irregular.empty()) {
            finish(irregular);
        } else if (found == 0 && record[2] != 0) {
            std::string form;
            DegreeForm(node->text, &record, 2, form);
            finish(form);
        } else {
            // A superlative takes no "a", so that is dropped. A waiting "the" has to be written
            // now to stand before "most": "the most useful". finish then finds no article left.
            DropPendingIndefinite();
            SettleArticle(node, false);
            degreeWord("most");
            finish(node->text);
        }
        return;
    }
    finish(node->text);
}

namespace {

// The first word with text after node in the tree, within a few steps; null when there is none.
EnglishNode* FirstWordAfter(EnglishNode* node)
{
    constexpr int kMaxSteps = 64;
    EnglishNode* at = node;
    for (int steps = 0; at != nullptr && steps < kMaxSteps; ++steps) {
        // The start node's own children are not entered, since the word wanted comes after it.
        // From a node without children the walk climbs until an ancestor has a next sibling;
        // running out of ancestors means that no word follows.
        if (at->FirstChild() != nullptr && at->FirstChild()->IsReal() && at != node) {
            at = at->FirstChild();
        } else {
            while (at != nullptr && (at->next == nullptr || !at->next->IsReal()))
                at = at->parent;
            if (at == nullptr)
                return nullptr;
            at = at->next;
        }
        if (at->IsWord() && !at->text.empty())
            return at;
    }
    return nullptr;
}

}  // namespace

// Called just before a word is added, so that the article lands in front of it. Leaving
// m_pendingArticle set passes the decision on to the next word, as happens for words with feature
// 20. pluralDrop is true where the word's own number may rule out "a".
void WordListBuilder::SettleArticle(EnglishNode* word, bool pluralDrop)
{
    EnglishNode* article = m_pendingArticle;
    if (article == nullptr || word == nullptr || !word->IsReal() || word->TestFeature(20))
        return;
    // "such" takes no "the" ("such information") and goes before "a" ("such a privilege"): the
    // indefinite article waits for the word after it, which drops it before a plural ("such files").
    if (word->text == "such" && word->kind == K::kA) {
        if (article->kind == K::kDEF)
            m_pendingArticle = nullptr;
        return;
    }
    // "the" has one form, so it is written at once, even before a word without text.
    if (article->kind == K::kDEF) {
        m_pendingArticle = nullptr;
        EmitText("the", article);
        return;
    }
    if ((pluralDrop && word->number >= 2) || HeadNounIsPlural(word)) {
        m_pendingArticle = nullptr;
        return;
    }
    // An empty word gives no sound to choose by, so the article waits for the next one.
    if (word->text.empty())
        return;
    // Before an opening quotation mark the quoted word after it chooses: an "unrelated" host.
    if (word->text == "\"" || word->text == "'")
        if (EnglishNode* quoted = FirstWordAfter(word); quoted != nullptr)
            word = quoted;
    // A set anFlag decides for "an" without a lookup.
    bool an = word->anFlag != 0;
    if (!an) {
        // The article is said before the first word: "an intended use", though "use" takes "a".
        const std::size_t blank = word->text.find(' ');
        EWordFormDict::Forms record{};
        if (blank == std::string::npos)
            Lookup(word->text, LookupClass(*word), record);
        else
            Lookup(word->text.substr(0, blank), 0, record);
        // Lookup fills this field from the word itself even when the dictionary is closed or lacks
        // the word, so there is a value to test; 2 selects "an".
        an = record[0] == 2;
    }
    m_pendingArticle = nullptr;
    EmitText(an ? "an" : "a", article);
}

// Only the indefinite article goes. A waiting "the" survives and is written before a later word.
void WordListBuilder::DropPendingIndefinite()
{
    if (IsKind(m_pendingArticle, K::kINDEF))
        m_pendingArticle = nullptr;
}

// Adapts a word to its predecessor before adding it: the possessive mark after a plural in s, and
// the contracted "not". Words sent straight to AddTarget skip both.
void WordListBuilder::EmitText(const std::string& text, EnglishNode* node)
{
    if (node == nullptr || !node->IsReal()) {
        m_notContractible = false;
        return;
    }
    std::string word = text;
    // After a plural noun that ends in s a node with feature 35 is written as a bare apostrophe:
    // "users'", not "users's".
    if (node->TestFeature(35) && m_lastNounPluralS)
        word = "'";
    if (word == "not" && m_notContractible)
        word = "@+n't";
    AddTarget(word, node);
    // Clearing the flag after a word confines the contraction to a "not" that directly follows its
    // verb.
    m_notContractible = false;
}

// Adds one target word together with the quotation marks its node carries, and keeps the state for
// commas, "no" and plurals. A dropped comma returns null; otherwise the result is the word itself,
// not a mark around it.
TargetWord* WordListBuilder::AddTarget(const std::string& text, EnglishNode* node)
{
    // Words that end in " no" count as well, such as a text "there is no". Empty words leave the
    // flag alone, because nothing visible has come between.
    if (!text.empty())
        m_afterNo = text == "no" || (text.size() > 3 && text.compare(text.size() - 3, 3, " no") == 0);
    const bool isComma = node != nullptr && ((text == "," && node->kind != K::kPERIOD) || node->kind == K::kCOMMA);
    if (isComma) {
        // Drops a comma at the start, after another comma or after "(": in each case no visible
        // word has lifted the block yet.
        if (m_commaBlocked)
            return nullptr;
        m_commaBlocked = true;
    } else if (m_commaBlocked && !text.empty()) {
        // A comma directly before ")" or a final mark is emptied afterwards, as it was added
        // before its successor was known. Empty words in between do not lift the block, so the
        // comma keeps waiting across them.
        if (m_pendingComma != nullptr && (text == ")" || IsKind(node, K::kPERIOD)))
            m_pendingComma->text.clear();
        m_commaBlocked = false;
        m_pendingComma = nullptr;
    }
    if (node != nullptr && node->TestFeature(1)) {
        auto* mark = new TargetWord;
        mark->text = IsJKMode() ? "\x81\x67" : "\"+@";
        m_list->AddTargetWord(mark);
        if (node->openQuote != nullptr && node->openQuote->end > node->openQuote->start) {
            // The opening mark gets a source word of its own without a phrase. LinkToSource
            // matches by phrase and could not find it, so the two are tied together by hand.
            auto* source = m_list->AddSourceWord(new SourceWord{0, node->openQuote->start,
                                                                node->openQuote->end - node->openQuote->start, nullptr,
                                                                0, nullptr, nullptr});
            source->firstTarget = mark;
            mark->source = source;
        }
    }
    auto* word = new TargetWord;
    word->text = text;
    word->node = node;
    m_list->AddTargetWord(word);
    if (node != nullptr && node->TestFeature(2)) {
        std::string close;
        // The sentence mark goes inside the closing quotation mark: with feature 3 the English
        // text ends in a full stop and then the quote.
        const char* mark = node->TestFeature(3) ? "." : node->TestFeature(4) ? "!" : nullptr;
        if (IsJKMode()) {
            if (node->TestFeature(5))
                mark = "?";
            close = std::string(mark != nullptr ? mark : "") + "\x81\x68";
        } else {
            close = std::string("@+") + (mark != nullptr ? mark : "") + "\"";
        }
        auto* closing = new TargetWord;
        closing->text = close;
        m_list->AddTargetWord(closing);
        LinkToSource(closing, node->closeQuote, kCloseQuoteItem);
    }
    // Remembers the comma just added, so that it can be emptied later. This must come before the
    // next test: once "(" had set the block, it would itself be taken for the waiting comma and be
    // emptied.
    if (m_commaBlocked && m_pendingComma == nullptr)
        m_pendingComma = word;
    if (text == "(" || (node != nullptr && node->TestFeature(23)))
        m_commaBlocked = true;
    // Empty words do not change this, so the possessive mark still sees the noun when an empty
    // word stands between them.
    if (!text.empty())
        m_lastNounPluralS = IsKind(node, K::kN) && node->number == 2 && text.back() == 's';
    if (node != nullptr)
        LinkToSource(word, node->sourcePhrase, static_cast<std::uint32_t>(node->itemCode));
    return word;
}

// Ties the word to the first source word that fits in phrase and code, then stops, so a target
// word has at most one source. Without a phrase or a match it stays unlinked, and numbering falls
// back on its own number.
void WordListBuilder::LinkToSource(TargetWord* word, PhraseNode* phrase, std::uint32_t code)
{
    if (phrase == nullptr)
        return;
    for (const auto& source : m_list->sourceWords) {
        // Our morphology keeps the head word as the phrase's first item: a word rendering the whole
        // phrase belongs to the source word of that item.
        const bool headItem = code == 0 && FirstItemAfterHead(phrase->data) > 0 &&
                              static_cast<std::uint32_t>(phrase->data.items.front().code) == source->itemCode;
        if (source->phrase != phrase || (!CodesMatch(source->itemCode, code) && !headItem))
            continue;
        word->source = source.get();
        // The article knows its source but stays out of the chain, so the first target of that
        // source word remains a content word.
        if (IsHiddenArticle(word->node))
            return;
        if (source->firstTarget == nullptr) {
            source->firstTarget = word;
        } else {
            // Further words for the same source are appended at the end of the chain, in the order
            // of emission. The step limit guards against a chain that loops, and the test below
            // against a word that would point to itself.
            TargetWord* last = source->firstTarget;
            for (std::size_t steps = 0; last->next != nullptr && steps < m_list->targetWords.size(); ++steps)
                last = last->next;
            if (last != word)
                last->next = word;
        }
        return;
    }
}

// ---- Forms ----

int WordListBuilder::LookupClass(const EnglishNode& node) const
{
    if (node.wordClass == K::kNONE)
        return kClassN;
    if (node.wordClass == K::kD)
        return kClassA;
    return node.wordClass;
}

bool WordListBuilder::Lookup(const std::string& word, int wordClass, EWordFormDict::Forms& record) const
{
    // Filled before the dictionary is asked, so the record can be used even when the result is
    // false. The other fields start at zero, which EmitAdjective reads as "takes no ending".
    record = {static_cast<std::int16_t>(EWordFormDict::StartsWithVowelSound(word)), 0, 0, 0, 0};
    if (m_forms == nullptr || !m_forms->IsOpen())
        return false;
    return m_forms->GetForms(word, wordClass, record, false);
}

// Returns 1 when the entry has form i, possibly empty, 0 when the rules should decide, and -1 for
// an adjective marked as not compared. Outside the plain JE mode the answer is 0, so the rules
// apply there.
int WordListBuilder::Irregular(const EnglishNode& node, std::size_t i, int wordClass, std::string& form) const
{
    const JDEWord* word = node.GetEWord();
    if (word == nullptr || word->inflections.IsEmpty() || !IsPlainJEMode())
        return 0;
    if (wordClass == kClassA && word->inflections.Raw() == "\x01")
        return -1;
    return word->inflections.GetItem(i, form) ? 1 : 0;
}

// ---- Numbering ----

void WordListBuilder::NumberNodes(EnglishNode* root)
{
    if (root == nullptr)
        return;
    // Nodes without a word are numbered behind all the words. If words count from 1, then with 5
    // source and 7 target words a linked node gets 0 to 4, an unlinked word 5 to 11, and other
    // nodes go from 12 on.
    m_counter = static_cast<std::int32_t>(m_list->TargetCount() + m_list->SourceCount());
    for (EnglishNode* node = root; node != nullptr && node->IsReal(); node = node->next)
        NumberNode(node, true, 0);
}

// A top-level node takes its number after its descendants, while nodes below it are numbered
// before their own children, since the recursive call passes false. Nodes deeper than the limit
// keep the number they had.
void WordListBuilder::NumberNode(EnglishNode* node, bool childrenFirst, int depth)
{
    if (depth > kMaxDepth)
        return;
    auto numberSelf = [this, node] {
        std::int32_t number = -1;
        if (!IsJTMode() && node->IsWord()) {
            if (const TargetWord* target = m_list->FindTargetWordOf(node)) {
                // A linked word takes the number of its source word, so several English words made
                // from one source word share a number.
                if (target->source != nullptr && !IsHiddenArticle(node))
                    number = static_cast<std::int32_t>(target->source->number) - 1;
                else
                    number = static_cast<std::int32_t>(m_list->SourceCount() + target->number) - 1;
            }
        }
        // -1 still stands for nodes that are no words, words without a target and, in JT mode, all
        // nodes; the counter serves them in visiting order.
        node->wordNumber = number >= 0 ? number : m_counter++;
    };
    if (!childrenFirst)
        numberSelf();
    for (EnglishNode* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        NumberNode(child, false, depth + 1);
    if (childrenFirst)
        numberSelf();
}
