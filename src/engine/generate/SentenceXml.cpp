/*
 * Writes one translated sentence as XML: a nested tree of phrases and words or, in Korean mode, a
 * flat run of words in source order with explicit spaces and forms. A Writer holds the output
 * stream and one XmlWordInfo record per English node, indexed by the node's word number. The tree
 * path first fills these records with merges, dependencies, template marks and quotes, and then
 * walks the tree and reads them, so that order must be kept. The Korean path fills just the
 * numeral links. Words are looked up in the list by their node, and text content goes through
 * WriteXmlText, which keeps it Shift-JIS and well formed.
 */
#include "generate/SentenceXml.h"

#include "analysis/PhraseNode.h"
#include "codes/GenInfo.h"
#include "dict/JDOrigin.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/XmlWordPredicates.h"
#include "generate/WordListOutput.h"
#include "pipeline/JEJob.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include <algorithm>
#include <set>

namespace {

// These limits keep damaged or circular links from running without end. Chains and merge links
// stop after 1000 steps, ancestor walks and recursion at depth 1000, and sibling walks and the
// Korean word list at 100000.
constexpr int kMaxChainSteps = 1000;
constexpr int kMaxDepth = 1000;
constexpr int kMaxAlternatives = 99;
constexpr int kMaxSiblings = 100000;

// XML 1.0 allows just tab, line feed and carriage return below 0x20, and excludes surrogates,
// 0xFFFE and 0xFFFF even in escaped form. Such characters have to be replaced, not escaped.
bool IsXmlCharacter(unsigned c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// The gap between 0x9F and 0xE0 holds the one-byte half-width katakana, which must not swallow the
// byte after them.
bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Null means that the character can stand as it is. A double quote needs escaping just inside an
// attribute, because Attribute always delimits values with double quotes.
const char* Escaped(unsigned c, bool attribute)
{
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return attribute ? "&quot;" : nullptr;
    default: return nullptr;
    }
}

bool HasCode(const std::vector<std::int32_t>& codes, std::int32_t value)
{
    return std::find(codes.begin(), codes.end(), value) != codes.end();
}

const JDTransElem* ElementOf(const EnglishNode& node)
{
    return node.transElem.get();
}

// Looks in the codes of the translation element, while NodeHas looks in the codes set on the node
// itself. Callers combine the two on purpose, as some rules give them different results.
bool ElementHas(const EnglishNode& node, std::int32_t value)
{
    const JDTransElem* element = ElementOf(node);
    return element != nullptr && HasCode(element->ginfo, value);
}

bool NodeHas(const EnglishNode& node, std::int32_t value)
{
    return HasCode(node.attrCodes, value);
}

// Child lists are closed by nodes of negative kind, so this test also ends a walk over siblings.
bool IsRealNode(const EnglishNode* node)
{
    return node != nullptr && node->kind >= 0;
}

// The children of a node, between its sentinels.
template <typename F>
void ForEachChild(const EnglishNode& node, F&& visit)
{
    int steps = 0;
    for (EnglishNode* child = node.FirstChild(); IsRealNode(child) && steps < kMaxSiblings; child = child->next, ++steps)
        visit(*child);
}

std::uint32_t PhraseFlags(const PhraseNode* phrase)
{
    return phrase != nullptr ? phrase->data.flags : 0;
}

// The entry a source record stands for: the phrase's own, a candidate slot's or an attached item's.
const JDEntry* EntryOf(const SourceWord& record)
{
    const PhraseNode* phrase = record.phrase;
    if (phrase == nullptr)
        return nullptr;
    const std::uint32_t code = record.itemCode;
    if (code == 0)
        return phrase->data.entry;
    // The low 12 bits index the extra entries: 0xD002 means slot 2. This test has to come before
    // the next one, because a code such as 0xD100 also has bits in 0xF00 and would be taken for an
    // attached item.
    if (code >= 0xD000) {
        const std::size_t i = code & 0xFFF;
        return i < phrase->extraEntries.size() ? phrase->extraEntries[i].get() : nullptr;
    }
    if ((code & 0xF00) != 0)
        return phrase->GetParticleEntry(static_cast<std::int32_t>(code));
    return nullptr;
}

// The pattern at the translation position of the entry a source record stands for.
const JDPattern* PatternOf(const SourceWord& record)
{
    // Follows the same cases as EntryOf, so a change to the item code ranges must be made in both.
    const PhraseNode* phrase = record.phrase;
    const JDEntry* entry = EntryOf(record);
    if (phrase == nullptr || entry == nullptr)
        return nullptr;
    const std::uint32_t code = record.itemCode;
    if (code == 0)
        return entry->GetPatternAt(phrase->headPos);
    if (code >= 0xD000) {
        const std::size_t i = code & 0xFFF;
        // Positions are stored apart from the entries, so the index is checked against this list
        // as well.
        return i < phrase->extraPositions.size() ? entry->GetPatternAt(phrase->extraPositions[i]) : nullptr;
    }
    // Codes that reach this line have bits in 0xF00, since EntryOf gives null for the remaining
    // ones.
    return entry->GetPatternAt(phrase->GetParticlePos(static_cast<std::int32_t>(code)));
}

std::string Slice(const std::string& text, std::uint32_t offset, std::uint32_t length)
{
    if (offset >= text.size())
        return {};
    return text.substr(offset, length);
}

// Holds references to the list, the source text and the stream, so they must outlive it.
// WriteSentenceXml fills the first five members by position, so their order matters; the language
// modes are read once, at construction.
struct Writer {
    const SentenceWordList& list;
    const std::string& source;
    std::ostream& out;
    int options;
    std::vector<XmlWordInfo> info;
    bool chinese = IsJCMode();
    bool korean = IsJKMode();
    bool thai = IsJTMode();

    bool Indented() const { return (options & kXmlIndent) != 0; }
    void LineStart(int depth)
    {
        // Two spaces per level, and nothing at all without the indent option. A negative depth
        // counts as 0.
        if (Indented())
            out << std::string(static_cast<std::size_t>(std::max(depth, 0)) * 2, ' ');
    }
    void LineEnd()
    {
        if (Indented())
            out << '\n';
    }
    // Escapes the value; the overload for numbers has no need to.
    void Attribute(const char* name, const std::string& value)
    {
        out << ' ' << name << "=\"";
        WriteXmlText(out, value, true);
        out << '"';
    }
    void Attribute(const char* name, long long value) { out << ' ' << name << "=\"" << value << '"'; }

    // Null for a null node and for a word number outside the records, so callers test the result
    // unless Skipped has already done so. The pointers become invalid when info is assigned anew.
    XmlWordInfo* InfoOf(const EnglishNode* node)
    {
        if (node == nullptr || node->wordNumber < 0 || static_cast<std::size_t>(node->wordNumber) >= info.size())
            return nullptr;
        return &info[static_cast<std::size_t>(node->wordNumber)];
    }
    const TargetWord* TargetOf(const EnglishNode* node) const { return list.FindTargetWordOf(node); }
    // An override of 0 means none. AssignMains sets one when it turns "be able to" into an
    // auxiliary.
    int KindOf(const EnglishNode& node)
    {
        const XmlWordInfo* own = InfoOf(&node);
        return own != nullptr && own->kindOverride != 0 ? own->kindOverride : node.kind;
    }
    // In Chinese an adjective is written as a V element. WriteFeatures still sees the adjective
    // kind and can record it in the type attribute.
    std::string TagOf(const EnglishNode& node)
    {
        const int kind = KindOf(node);
        return chinese && kind == EnglishNode::kA ? "V" : XmlTagName(kind);
    }
    std::string WordText(const EnglishNode& node)
    {
        const XmlWordInfo* own = InfoOf(&node);
        std::string text = own != nullptr && own->replaced ? own->replacement : node.text;
        // Fixed template parts lose the join marker at either end, so "@+abc+@" is written as
        // "abc". Other words keep their text unchanged.
        if (own != nullptr && TestRecordFlags(*own, XmlWordInfo::kFixedPart)) {
            if (text.compare(0, 2, "@+") == 0)
                text.erase(0, 2);
            if (text.size() >= 2 && text.compare(text.size() - 2, 2, "+@") == 0)
                text.erase(text.size() - 2);
        }
        return text;
    }

    // Decides whether a node is left out together with everything below it. A node that passes has
    // an info record and, if it is a word, a target word; WritePhrase and WriteTargetWord
    // dereference both without a further test.
    bool Skipped(const EnglishNode& node)
    {
        if (node.kind < 0)
            return true;
        if (node.kind == EnglishNode::kDSM && node.text.empty())
            return true;
        if (node.IsWord() && TargetOf(&node) == nullptr)
            return true;
        const XmlWordInfo* own = InfoOf(&node);
        if (own == nullptr || own->merged)
            return true;
        // Articles get no element when the target language is Chinese, Korean or Thai.
        return (chinese || korean || thai) && (node.kind == EnglishNode::kDEF || node.kind == EnglishNode::kINDEF);
    }

    void Prepare();
    void CollectAuxiliaries();
    void WalkChains();
    void JoinThaiRun(const std::vector<TargetWord*>& chain);
    void AssignMains(const std::vector<TargetWord*>& chain);
    void MarkTemplate();
    void MarkQuotedPhrases();

    void WritePhrase(const EnglishNode& node, int depth);
    void WriteFeatures(const EnglishNode& node, const std::string& tag);
    void WriteTargetWord(const EnglishNode& node, const TargetWord& target, int depth);
    void WriteSourceWord(const SourceWord& record);
    void WriteAlternatives(const TargetWord& target, int depth);
    void WriteAuxiliary(const SourceWord& record);
    std::string Gen(const EnglishNode& node, const TargetWord& target, const std::string& liangci, std::string& dictCode);

    void WriteTree();
    void WriteKorean();
};

// Runs the passes that fill the records. Chains are walked before articles are marked, because
// AssignMains leaves words marked noSource without a main word and articles in a chain should not
// be exempted that way.
void Writer::Prepare()
{
    // The root's word number sets the size: a root numbered 12 gives records 0 to 12. InfoOf
    // answers null for a node with a higher number.
    info.assign(static_cast<std::size_t>(list.englishRoot->wordNumber) + 1, XmlWordInfo{});
    CollectAuxiliaries();
    WalkChains();
    for (const auto& word : list.targetWords) {
        const EnglishNode* node = word->node;
        XmlWordInfo* own = InfoOf(node);
        // An article without feature 36 is written without a Japanese word beside it, even when
        // its target word has a source.
        if (own != nullptr && !own->merged && (node->kind == EnglishNode::kDEF || node->kind == EnglishNode::kINDEF) &&
            !node->TestFeature(36))
            own->noSource = true;
    }
    FindNumeralHeads(list, info);
    if (list.isTemplate)
        MarkTemplate();
    MarkQuotedPhrases();
}

// Finds source words of extra entries that produced no English word and hangs them on a verb
// phrase, so that they still appear in the output. The phrase is found through a target word made
// from the same phrase node as a whole whose parent is a VP.
void Writer::CollectAuxiliaries()
{
    for (const auto& record : list.sourceWords) {
        if (record->firstTarget != nullptr || record->phrase == nullptr || record->itemCode < 0xD000)
            continue;
        for (const auto& target : list.targetWords) {
            const EnglishNode* node = target->node;
            if (target->source == nullptr || target->source->phrase != record->phrase || target->source->itemCode != 0 ||
                node == nullptr)
                continue;
            const EnglishNode* parent = node->GetParent();
            if (parent == nullptr || parent->kind != EnglishNode::kVP)
                continue;
            if (XmlWordInfo* vp = InfoOf(parent))
                vp->auxiliarySources.push_back(record.get());
            // Ends the search at the first such target word, so one source word is not written
            // twice.
            break;
        }
    }
}

// Gathers target words linked by next into chains and settles which word of a chain carries the
// others. Words without a next link start no chain, so a word that stands alone gets no main word
// here.
void Writer::WalkChains()
{
    std::set<std::uint32_t> visited;
    for (const auto& word : list.targetWords) {
        const XmlWordInfo* own = InfoOf(word->node);
        if (word->node == nullptr || own == nullptr || own->merged || word->next == nullptr || visited.count(word->number) != 0)
            continue;
        std::vector<TargetWord*> chain;
        // Inserting the number is part of the loop condition: it ends the walk on a ring and on
        // reaching a word that an earlier chain has taken.
        for (TargetWord* link = word.get(); link != nullptr && chain.size() < kMaxChainSteps && visited.insert(link->number).second;
             link = link->next)
            chain.push_back(link);
        // Joining comes first, because AssignMains passes over the words it merged.
        if (thai)
            JoinThaiRun(chain);
        AssignMains(chain);
    }
}

// Joins neighbouring words of a chain into one Thai word. A run needs one common parent and
// consecutive numbers: words 5, 6 and 8 under one parent give a run of 5 and 6, and 8 starts the
// next. One word keeps the joined text and the others are marked as merged into it.
void Writer::JoinThaiRun(const std::vector<TargetWord*>& chain)
{
    std::size_t i = 0;
    while (i < chain.size()) {
        const EnglishNode* first = chain[i]->node;
        if (first == nullptr || InfoOf(first) == nullptr) {
            ++i;
            continue;
        }
        std::string text = first->text;
        int kind = first->kind;
        const EnglishNode* parent = first->GetParent();
        std::size_t length = 1;
        while (i + length < chain.size()) {
            const TargetWord* nextWord = chain[i + length];
            const EnglishNode* next = nextWord->node;
            // Consecutive numbers make sure that no other target word stands between the joined
            // ones.
            if (next == nullptr || next->GetParent() != parent || nextWord->number != chain[i]->number + length)
                break;
            // Tests the text gathered so far, so it also stops after separate words have added up
            // to "be able to". When the first word stands for a whole phrase it is marked as an
            // inflection, which AssignMains attaches to the verb and Gen labels, and it gets no
            // Japanese word of its own.
            if (text == "can" || text == "be able to") {
                XmlWordInfo* own = InfoOf(first);
                if (first->sourcePhrase != nullptr && first->itemCode == 0) {
                    SetRecordFlags(*own, XmlWordInfo::kInflection);
                    own->noSource = true;
                }
                break;
            }
            // An auxiliary stays separate from what follows it, and so does a preposition before a
            // word of kind NONE.
            if (kind == EnglishNode::kAUX || (kind == EnglishNode::kP && next->kind == EnglishNode::kNONE))
                break;
            text += ' ';
            text += next->text;
            // A run that starts with kind NONE takes the kind of the next word. NONE followed by V
            // makes a V run, and the second word is then the one that is kept.
            if (kind == EnglishNode::kNONE)
                kind = next->kind;
            ++length;
        }
        if (length >= 2) {
            // The keeper is the first word of the run with the kind settled above, so the joined
            // text appears under a fitting tag.
            const EnglishNode* keeper = nullptr;
            for (std::size_t k = i; k < i + length && keeper == nullptr; ++k)
                if (chain[k]->node->kind == kind && InfoOf(chain[k]->node) != nullptr)
                    keeper = chain[k]->node;
            if (keeper != nullptr) {
                XmlWordInfo* kept = InfoOf(keeper);
                kept->replaced = true;
                kept->replacement = text;
                for (std::size_t k = i; k < i + length; ++k) {
                    XmlWordInfo* other = InfoOf(chain[k]->node);
                    if (chain[k]->node != keeper && other != nullptr) {
                        other->merged = true;
                        // Records where the text went, so that FollowXmlWordLink can lead a link
                        // to this word on to the keeper.
                        other->mergedInto = keeper->wordNumber;
                    }
                }
            }
        }
        // The length is at least 1, so the outer loop moves on even when nothing was joined.
        i += length;
    }
}

// Picks the main word of a chain and records who depends on whom, in both directions. WritePhrase
// later writes the Japanese word beside words without a main, so a source shared by a chain is not
// repeated at its dependents.
void Writer::AssignMains(const std::vector<TargetWord*>& chain)
{
    std::vector<const EnglishNode*> members;
    const EnglishNode* verb = nullptr;
    const EnglishNode* adjective = nullptr;
    const EnglishNode* be = nullptr;
    for (const TargetWord* word : chain) {
        const XmlWordInfo* own = InfoOf(word->node);
        if (own == nullptr || own->merged)
            continue;
        // Within a kind the last word wins: with two verbs in the chain, the second becomes the
        // main one.
        members.push_back(word->node);
        if (word->node->kind == EnglishNode::kV)
            verb = word->node;
        else if (word->node->kind == EnglishNode::kA)
            adjective = word->node;
        else if (word->node->kind == EnglishNode::kBE)
            be = word->node;
    }
    // A verb outranks an adjective, which outranks a form of be. A chain with none of the three
    // has no main word, and the calls to depend below then do nothing for lack of a target.
    const EnglishNode* main = verb != nullptr ? verb : adjective != nullptr ? adjective : be;
    // Does nothing for a null target or for the word itself, so callers need not test for either.
    // Both ends are stored, because the output names the main word and the dependents.
    auto depend = [&](const EnglishNode* member, const EnglishNode* on) {
        if (on == nullptr || on == member)
            return;
        InfoOf(member)->main = on->wordNumber;
        InfoOf(on)->subs.push_back(member->wordNumber);
    };
    for (const EnglishNode* member : members) {
        XmlWordInfo* own = InfoOf(member);
        if (TestRecordFlags(*own, XmlWordInfo::kInflection)) {
            // An inflection attaches to the verb alone. Without a verb it stays unattached, since
            // JoinThaiRun also marked it noSource and the second loop passes such words over.
            depend(member, verb);
        } else if (member->kind == EnglishNode::kBE && member->text == "be able to") {
            // Becomes the auxiliary "can", through the records and not in the node. Its link to
            // the main word is left to the second loop.
            own->kindOverride = EnglishNode::kAUX;
            own->replaced = true;
            own->replacement = "can";
        } else if (member->kind == EnglishNode::kBE) {
            // Goes to the adjective even when the chain has a verb as well. Without an adjective,
            // the second loop may still attach it to the main word.
            depend(member, adjective);
        } else if ((member->kind == EnglishNode::kNONE && member->GetParent() != nullptr &&
                    member->GetParent()->kind == EnglishNode::kSUBJP) ||
                   member->kind == EnglishNode::kDPT) {
            depend(member, main);
        }
    }
    // Attaches the words that the rules above left free. A separate pass keeps the dependents
    // found by those rules ahead of these in the main word's list.
    for (const EnglishNode* member : members) {
        XmlWordInfo* own = InfoOf(member);
        if (own->main < 0 && !own->noSource && member != main)
            depend(member, main);
    }
}

// The slot number of the last case element before the element that marks the counted noun.
int CountedSlot(const PhraseNode& phrase)
{
    const JDTrans* translation = phrase.data.entry != nullptr ? phrase.data.entry->GetTransAt(phrase.headPos) : nullptr;
    if (translation == nullptr)
        return 0;
    int slot = 0;
    // With case numbers 1 and 2 followed by an element that carries code 107, the answer is 2. A
    // marker that comes first, or no marker at all, gives 0, which the caller takes as no slot.
    for (const JDTransElem& element : translation->elems) {
        if (HasCode(element.ginfo, 107))
            return slot;
        if (element.caseNo >= 1)
            slot = element.caseNo;
    }
    return 0;
}

// Finds the phrase of the noun that a numeral counts, or null when the word is no such numeral.
// The node must have a source phrase; FindNumeralHeads makes sure of that before the call.
const PhraseNode* CountedHead(const EnglishNode& node)
{
    const PhraseNode* p = node.sourcePhrase;
    PhraseNode* parent = p->parent;
    if (IsNumeralLinkedWord(node))
        return parent;
    if (p->IsPhraseClass20() && NodeHas(node, 116)) {
        const PhraseCandidate* candidate = parent != nullptr ? parent->GetCurrentCandidate() : nullptr;
        if (candidate != nullptr)
            for (const PhraseMember& member : candidate->members) {
                const bool holds = std::any_of(member.phrases.begin(), member.phrases.end(),
                                               [&](const BoundPhrase& bound) { return bound.phrase == p; });
                PhraseNode* head = GetMemberPhrase(member);
                // Passes over the member that holds the numeral itself and members without a
                // phrase, so the first remaining member is taken as the counted noun.
                if (holds || head == nullptr)
                    continue;
                // A supplemented head is replaced by the phrase above the parent.
                return head->IsSupplemented() ? parent->parent : head;
            }
        return parent;
    }
    if (node.TestFeature(37)) {
        const int slot = CountedSlot(*p);
        const PhraseCandidate* candidate = p->GetCurrentCandidate();
        // Slots count from 1, so slot 2 reads members[1]. A slot beyond the members gives no head.
        if (slot < 1 || candidate == nullptr || static_cast<std::size_t>(slot) > candidate->members.size())
            return nullptr;
        PhraseNode* head = GetMemberPhrase(candidate->members[static_cast<std::size_t>(slot) - 1]);
        return head != nullptr && head->IsSupplemented() ? parent : head;
    }
    return nullptr;
}

// Marks the top levels of a template sentence. The root becomes the template element, its first
// child writes no tag of its own, and that child's children become either fixed parts or numbered
// tags.
void Writer::MarkTemplate()
{
    EnglishNode* root = list.englishRoot;
    if (XmlWordInfo* own = InfoOf(root))
        SetRecordFlags(*own, XmlWordInfo::kTemplateRoot);
    EnglishNode* first = root->FirstChild();
    if (!IsRealNode(first))
        return;
    if (XmlWordInfo* own = InfoOf(first))
        SetRecordFlags(*own, XmlWordInfo::kNoOwnTag);
    ForEachChild(*first, [&](const EnglishNode& child) {
        XmlWordInfo* own = InfoOf(&child);
        if (own == nullptr)
            return;
        // Bit 10 of the source phrase's flags marks a fixed part, which needs no number, so the
        // search below is passed over.
        if ((PhraseFlags(child.sourcePhrase) & (1u << 10)) != 0) {
            SetRecordFlags(*own, XmlWordInfo::kFixedPart);
            return;
        }
        SetRecordFlags(*own, XmlWordInfo::kTemplateTag);
        int slot = -1;
        // Searches the subtree in reading order with a stack of its own. When several phrases
        // carry bit 9, the last one visited gives the number.
        std::vector<const EnglishNode*> pending{&child};
        while (!pending.empty()) {
            const EnglishNode* node = pending.back();
            pending.pop_back();
            if ((PhraseFlags(node->sourcePhrase) & (1u << 9)) != 0)
                slot = node->sourcePhrase->memberNumber;
            std::vector<const EnglishNode*> children;
            ForEachChild(*node, [&](const EnglishNode& c) { children.push_back(&c); });
            // Children are pushed in reverse so that the first child is taken off the stack first.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
        // Numbers are shifted by one so that 0 can mean that no slot was found: member number 0
        // gives id 1.
        own->tagId = slot >= 0 ? 1 + slot : 0;
    });
}


// Pairs words that open a quotation (feature 1) with words that close one (feature 2) and marks
// the smallest phrase around both. Open quotes are kept on a stack, so an inner pair is closed
// before the outer one.
void Writer::MarkQuotedPhrases()
{
    std::vector<std::vector<const EnglishNode*>> open;
    std::vector<std::pair<const EnglishNode*, int>> pending{{list.englishRoot, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (node->TestFeature(1))
            open.push_back(CollectAncestors(node));
        // A closing word without an open quote is ignored. The opening test runs first, so a node
        // with both features pairs with itself.
        if (node->TestFeature(2) && !open.empty()) {
            const std::vector<const EnglishNode*> own = CollectAncestors(node);
            const std::vector<const EnglishNode*>& top = open.back();
            const EnglishNode* shared = nullptr;
            // Compares the two ancestor chains from their far ends. For w, NP, VP, S and v, VP, S
            // the entries S and VP agree and the next ones differ, so VP gets the mark. Chains
            // without a common end mark nothing.
            for (std::size_t k = 1; k <= std::min(own.size(), top.size()); ++k) {
                if (own[own.size() - k] != top[top.size() - k])
                    break;
                shared = own[own.size() - k];
            }
            if (XmlWordInfo* mark = InfoOf(shared))
                SetRecordFlags(*mark, XmlWordInfo::kDoubleQuoted);
            open.pop_back();
        }
        if (depth >= kMaxDepth)
            continue;
        std::vector<const EnglishNode*> children;
        ForEachChild(*node, [&](const EnglishNode& c) { children.push_back(&c); });
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, depth + 1);
    }
}

// Writes the opening tag with its attributes. The node must have passed Skipped, because its
// record is dereferenced without a test.
void Writer::WriteFeatures(const EnglishNode& node, const std::string& tag)
{
    const XmlWordInfo& own = *InfoOf(&node);
    const int kind = KindOf(node);
    out << "<p_" << tag;
    Attribute("id", node.wordNumber);
    // An element carries an attribute once: positions that several rules give share one value.
    std::string positions;
    auto position = [&](const char* name) { positions += (positions.empty() ? "" : " ") + std::string(name); };
    if (kind == EnglishNode::kAUX) {
        // The first flag that is set decides, so at most one of these four values is written.
        static const std::pair<int, const char*> kPositions[] = {{18, "post"}, {19, "prep"}, {20, "predend"}, {21, "predbeg"}};
        for (const auto& [flag, name] : kPositions)
            if (node.TestFlag(static_cast<std::size_t>(flag))) {
                position(name);
                break;
            }
    }
    if (thai && (node.TestFeature(38) || IsNounAfterNounPhrase(&node)))
        position("fixed");
    const JDTransElem* element = ElementOf(node);
    if (chinese) {
        // Code 58 has two meanings here: on the node it places the phrase at the start of the
        // sentence, while on the translation element of a preposition it gives the start of the
        // predicate.
        if (kind == EnglishNode::kDP || kind == EnglishNode::kP) {
            if (NodeHas(node, 58))
                position("sentbeg");
            else if (kind == EnglishNode::kP && ElementHas(node, 58))
                position("predbeg");
            else if (kind == EnglishNode::kP && node.TestFeature(39))
                position("prep");
        } else if ((kind == EnglishNode::kD || kind == EnglishNode::kQD) && element != nullptr) {
            if (ElementHas(node, 70))
                position("post");
            else if (ElementHas(node, 62))
                position("prep");
            else if (ElementHas(node, 58))
                position("sentbeg");
        }
    }
    if (!positions.empty())
        Attribute("position", positions);
    // In Chinese every opening tag gets a type. The first matching test decides, so a negation
    // mark hides the later ones, and what matches nothing is typed as a verb.
    if (chinese) {
        const EnglishNode* parent = node.GetParent();
        const char* type = nullptr;
        if (node.TestFlag(22))
            type = "negation";
        else if (node.TestFlag(23))
            type = "past";
        else if (node.TestFlag(24))
            type = "change";
        else if (NodeHas(node, 44) || (kind == EnglishNode::kV && node.sourcePhrase != nullptr && node.sourcePhrase->data.kind == 4))
            type = "causative";
        else if (node.TestFeature(40))
            type = "passive_agent";
        else if (node.TestFeature(41))
            type = "causative_passive_agent";
        else if (node.TestFeature(42))
            type = "causative_passive_patient";
        else if (kind == EnglishNode::kDSM && node.GetEWord() != nullptr && node.GetEWord()->epos == 76)
            type = "adverb";
        else if (kind == EnglishNode::kA)
            type = "adjective";
        else if (kind == EnglishNode::kV && parent != nullptr && parent->kind == EnglishNode::kAP)
            type = "adjective";
        else
            type = "verb";
        Attribute("type", std::string(type));
    }
    // One chain of tests keeps gen to a single attribute. A quotation takes precedence over the
    // three Chinese marks.
    if (TestRecordFlags(own, XmlWordInfo::kDoubleQuoted))
        Attribute("gen", std::string("double_quote"));
    else if (chinese && node.TestFeature(46))
        Attribute("gen", std::string("with-mo"));
    else if (chinese && node.TestFeature(48))
        Attribute("gen", std::string("free-ha"));
    else if (chinese && node.TestFeature(47))
        Attribute("gen", std::string("free"));
    if (thai && element != nullptr) {
        // The Korean writer uses the same two codes for its own spacing: 117 for a space after the
        // word and 119 for one before it.
        if (ElementHas(node, 117))
            Attribute("need_space", std::string("next"));
        else if (ElementHas(node, 119))
            Attribute("need_space", std::string("prev"));
    }
    out << '>';
}

// Works out the gen value and stores the dictionary code in dictCode. The early steps build or
// extend a list, while the tests from the inflection mark onwards replace it, so the last one that
// applies wins.
std::string Writer::Gen(const EnglishNode& node, const TargetWord& target, const std::string& liangci, std::string& dictCode)
{
    const JDOrigin origin = SourceWordOrigin(target.source);
    origin.GetDictCode(dictCode);
    std::string gen;
    const int kind = node.kind;
    if (origin.kind == 6) {
        gen = "unknown";
        // A word of an unknown origin gets the code 00 in place of the one its origin reports.
        dictCode = "00";
    } else if (origin.kind >= 7 && kind != EnglishNode::kPOST && kind != EnglishNode::kDEF && kind != EnglishNode::kINDEF) {
        switch (origin.kind) {
        case 8:
            // Origin kind 8 covers dates and clock times, which are told apart by a colon in the
            // text: "10:30" is labelled time and a text without a colon date.
            if (WordText(node).find(':') != std::string::npos) {
                gen = "time";
            } else {
                gen = "date";
                if (ElementHas(node, 137))
                    gen += ",dow_paren";
                if (ElementHas(node, 138))
                    gen += ",dow_short";
            }
            break;
        case 9: gen = "duration"; break;
        case 10: gen = "number"; break;
        case 11: gen = "quantity"; break;
        case 12:
            gen = "ordinal";
            // Depends on the liangci value that WriteTargetWord works out beforehand, so that step
            // has to come before the call to Gen.
            if (chinese && liangci.empty())
                gen += ",noliangci";
            break;
        default: gen = "loct"; break;
        }
    }
    const PhraseNode* phrase = target.source != nullptr ? target.source->phrase : nullptr;
    // Adds to the label instead of replacing it: a number gets "number,digit", and a word without
    // a label gets "digit".
    if ((PhraseFlags(phrase) & (1u << 27)) != 0)
        gen += gen.empty() ? "digit" : ",digit";
    const XmlWordInfo* own = InfoOf(&node);
    if (own != nullptr && TestRecordFlags(*own, XmlWordInfo::kInflection))
        gen = "inflection";
    if (ElementHas(node, 109))
        gen = "liangci";
    if (ElementHas(node, 110))
        gen = "no_de";
    if (ElementHas(node, 111))
        gen = "shi_de";
    if (chinese && ElementHas(node, 57))
        gen = "comma";
    return gen;
}

// Writes the w element of an English word. In Thai mode the id follows the source word number,
// while in the other modes it is the node's word number.
void Writer::WriteTargetWord(const EnglishNode& node, const TargetWord& target, int depth)
{
    const XmlWordInfo& own = *InfoOf(&node);
    const int kind = KindOf(node);
    int id = node.wordNumber;
    if (thai) {
        // Articles without feature 36 count as having no source, in keeping with the noSource mark
        // set in Prepare.
        const bool selfEquivalent = (node.kind == EnglishNode::kDEF || node.kind == EnglishNode::kINDEF) && !node.TestFeature(36);
        if (target.source != nullptr && !selfEquivalent)
            id = static_cast<int>(target.source->number) - 1;
        else
            id = static_cast<int>(list.sourceWords.size() + target.number) - 1;
    }
    LineStart(depth);
    out << "<w";
    Attribute("lang", std::string("xm"));
    Attribute("id", id);
    Attribute("order", 1);
    if (own.main >= 0)
        Attribute("main", own.main);
    if (!own.subs.empty()) {
        std::string subs;
        for (const int sub : own.subs)
            subs += (subs.empty() ? "" : " ") + std::to_string(sub);
        Attribute("sub", subs);
    }
    const JDEWord* english = node.GetEWord();
    std::string liangci;
    if (chinese) {
        // The measure comes from the first inflection item of the English word's dictionary
        // record, and just when that record is a noun.
        const std::vector<std::string> items = english != nullptr ? english->inflections.Items() : std::vector<std::string>();
        if (english != nullptr && english->epos == EnglishNode::kN && !items.empty())
            liangci = items.front();
        // A value with markup characters is dropped altogether instead of being escaped, and Gen
        // then treats it as absent.
        if (liangci.find_first_of("\"<>&") != std::string::npos)
            liangci.clear();
        if (!liangci.empty())
            Attribute(ElementHas(node, 115) ? "prior_liangci" : "liangci", liangci);
    }
    const std::int32_t originKind = SourceWordOrigin(target.source).kind;
    // Quantities get no link to a counted noun, and Korean ordinals get none either. The link is
    // followed through merged words, so it names a word that is actually written.
    if (own.numeralMain >= 0 && originKind != 11 && !(korean && originKind == 12)) {
        Attribute("numeral_main", FollowXmlWordLink(info, own.numeralMain));
    }
    std::string dictCode;
    std::string gen = Gen(node, target, liangci, dictCode);
    const JDTransElem* element = ElementOf(node);
    const PhraseNode* sourcePhrase = target.source != nullptr ? target.source->phrase : nullptr;
    const bool polite = korean && element != nullptr && english != nullptr &&
                        (NodeHas(node, 136) || (PhraseFlags(sourcePhrase) & (1u << 26)) != 0);
    // One gen attribute: a polite word whose gen is taken adds its mark to the list.
    if (polite && !gen.empty())
        gen += ",polite";
    if (!gen.empty())
        Attribute("gen", gen);
    if ((options & kXmlNoPositions) == 0)
        Attribute("did", dictCode);
    if (korean && element != nullptr && english != nullptr) {
        if (kind == EnglishNode::kV || kind == EnglishNode::kA) {
            std::string types;
            for (const std::string& item : english->inflections.Items())
                types += (types.empty() ? "" : ",") + item;
            Attribute("ktype", types);
            // Takes the first form code whose name starts with KF_ and writes the rest of the
            // name. Codes of the range with other names are passed over.
            for (const std::int32_t code : node.attrCodes) {
                const std::string name = GenInfo::IsIn123Range(code) ? GenInfo::GetCodeName(code, "") : std::string();
                if (name.compare(0, 3, "KF_") == 0) {
                    if (name.size() > 3)
                        Attribute("kform", name.substr(3));
                    break;
                }
            }
        }
        if (ElementHas(node, 121))
            Attribute("transform", std::string("josa"));
        else if (ElementHas(node, 122))
            Attribute("transform", std::string("josa2"));
        // Reached with a polite word that has no other label; otherwise the mark was already added
        // to the list above, and a second gen attribute would make the XML malformed.
        if (polite && gen.empty())
            Attribute("gen", std::string("polite"));
    }
    const std::string text = WordText(node);
    if (chinese && text.compare(0, 2, "\x8D\xDD") == 0)
        Attribute("morph", std::string("begin_zai"));
    out << '>';
    WriteXmlText(out, text, false);
    out << "</w>";
    LineEnd();
}

// Writes the further translations of a word. Index 0 is passed over because WriteTargetWord has
// already used order 1, so index 1 gets order 2, and the limit of 99 leaves at most 98 elements.
void Writer::WriteAlternatives(const TargetWord& target, int depth)
{
    const std::size_t n = std::min<std::size_t>(target.equivalents.size(), kMaxAlternatives);
    for (std::size_t i = 1; i < n; ++i) {
        const std::string& entry = target.equivalents[i];
        LineStart(depth);
        out << "<w";
        Attribute("lang", std::string("xm"));
        // An entry starts with a two-byte dictionary code followed by the text: "01cat" gives did
        // 01 and the text cat. An entry of two bytes or fewer gives an empty text.
        Attribute("did", entry.substr(0, 2));
        Attribute("order", static_cast<long long>(i + 1));
        out << '>';
        WriteXmlText(out, entry.size() > 2 ? entry.substr(2) : std::string(), false);
        out << "</w>";
        LineEnd();
    }
}

void Writer::WriteSourceWord(const SourceWord& record)
{
    out << "<w";
    Attribute("lang", std::string("ja"));
    const std::uint32_t offset = std::min<std::size_t>(record.offset, source.size());
    const std::string text = Slice(source, record.offset, record.length);
    if ((options & kXmlNoPositions) == 0) {
        // Positions and lengths are counted in characters, although the records hold bytes. A word
        // at byte 4 after two double-byte characters gets pos 2.
        Attribute("pos", static_cast<long long>(CountCodePoints(source.substr(0, offset))));
        Attribute("len", static_cast<long long>(CountCodePoints(text)));
    }
    const JDEntry* entry = EntryOf(record);
    out << '>';
    // Prefers the dictionary headword over the inflected form in the sentence. Built-in entries,
    // and words without an entry, show the text of the source span instead.
    WriteXmlText(out, entry != nullptr && !entry->IsBuiltin() ? entry->headword : text, false);
    out << "</w>";
    const JDPattern* pattern = PatternOf(record);
    // Without a pattern or semantic features, no semfeat element is written, not even an empty
    // one.
    if (pattern == nullptr || pattern->features.Numbers().empty())
        return;
    std::string keys;
    for (const std::int16_t number : pattern->features.Numbers())
        keys += (keys.empty() ? "" : " ") + SemanticFeature(number).GetName("", false);
    out << "<semfeat>";
    WriteXmlText(out, keys, false);
    out << "</semfeat>";
}

// Writes an auxiliary that has Japanese text but no English word: the xm element is empty and
// carries just the dictionary code, followed by the source word.
void Writer::WriteAuxiliary(const SourceWord& record)
{
    out << "<p_AUX><w";
    Attribute("lang", std::string("xm"));
    std::string code;
    SourceWordOrigin(&record).GetDictCode(code);
    Attribute("did", code);
    out << "/>";
    WriteSourceWord(record);
    out << "</p_AUX>";
}

// Writes a node and then its children, one level deeper. When a node is skipped its children are
// not visited, so the test in Skipped removes whole subtrees.
void Writer::WritePhrase(const EnglishNode& node, int depth)
{
    if (Skipped(node) || depth > kMaxDepth)
        return;
    const XmlWordInfo& own = *InfoOf(&node);
    const std::string tag = TagOf(node);
    const bool templateRoot = TestRecordFlags(own, XmlWordInfo::kTemplateRoot);
    const bool noTag = TestRecordFlags(own, XmlWordInfo::kNoOwnTag);
    const bool fixed = TestRecordFlags(own, XmlWordInfo::kFixedPart);
    const bool templateTag = TestRecordFlags(own, XmlWordInfo::kTemplateTag);
    // Template root and fixed parts have elements of their own in place of the phrase tag. A node
    // with kNoOwnTag writes neither, so its children appear directly inside the template element.
    const bool ownTag = !templateRoot && !noTag && !fixed;
    if (templateRoot || fixed) {
        LineStart(depth);
        out << (templateRoot ? "<template>" : "<fixed>");
        LineEnd();
    } else if (ownTag) {
        // The tag element encloses the phrase element, so it is opened before it and closed after
        // it below.
        if (templateTag) {
            LineStart(depth);
            out << "<tag";
            Attribute("id", own.tagId);
            out << '>';
            LineEnd();
        }
        LineStart(depth);
        WriteFeatures(node, tag);
        LineEnd();
    }
    if (node.IsWord()) {
        // The target word is present, because Skipped turns away words without one.
        const TargetWord& target = *TargetOf(&node);
        WriteTargetWord(node, target, depth + 1);
        if (chinese && (options & kXmlNoAlternatives) == 0)
            WriteAlternatives(target, depth + 1);
        const SourceWord* record = target.source;
        // With feature 44 the Japanese side is the word that stands for the node's whole source
        // phrase, which may differ from the target word's own source.
        if (chinese && node.TestFeature(44))
            record = list.FindSourceWordOf(node.sourcePhrase, 0);
        // A word that depends on a main word leaves the Japanese side to that word. Records
        // without a phrase have no entry behind them and are left out here.
        if (own.main < 0 && !own.noSource && record != nullptr && record->phrase != nullptr) {
            LineStart(depth + 1);
            WriteSourceWord(*record);
            LineEnd();
        }
    }
    // These lists are filled by CollectAuxiliaries for verb phrases, so they are empty on other
    // nodes and throughout Korean mode.
    for (const SourceWord* auxiliary : own.auxiliarySources)
        WriteAuxiliary(*auxiliary);
    if (node.TestFlag(3))
        out << "<p_AUX type=\"interrogative\"/>";
    ForEachChild(node, [&](const EnglishNode& child) { WritePhrase(child, depth + 1); });
    if (templateRoot || fixed) {
        LineStart(depth);
        out << (templateRoot ? "</template>" : "</fixed>");
        LineEnd();
    } else if (ownTag) {
        LineStart(depth);
        out << "</p_" << tag << '>';
        LineEnd();
        if (templateTag) {
            LineStart(depth);
            out << "</tag>";
            LineEnd();
        }
    }
}

void Writer::WriteTree()
{
    // Must come first: it sizes and fills the records, and without them Skipped would turn away
    // the root and leave the sentence empty.
    Prepare();
    out << "<sentence>";
    LineEnd();
    WritePhrase(*list.englishRoot, 1);
    out << "</sentence>";
}

// The Korean target's conjugation form of a phrase's last predicate word, or empty.
std::string ConjugationForm(const PhraseNode* phrase, bool polite, bool& space)
{
    const std::uint32_t category = phrase->phraseClass;
    // The tests run from the most specific class to the general flags, and the first match
    // decides. Politeness matters in this first case alone.
    if (category & (1u << 2))
        return polite ? "HM" : "HN";
    if (category & (1u << 3))
        return "RT";
    if (category & (1u << 5))
        return "I";
    const std::uint32_t flags = PhraseFlags(phrase);
    if (IsCopulaClassPhrase(*phrase))
        return IsRealPhrase(phrase->parent) ? "RT" : "HN";
    // Unless both flag bits 0x2 and 0x8 are set there is no form to write. The caller is then told
    // through space that the phrase ends in a word boundary.
    if ((flags & 0x2u) == 0 || (flags & 0x8u) == 0) {
        space = true;
        return {};
    }
    return "Y";
}

// Writes the words one after another in the order of the Japanese source, not as a tree, because
// spacing and verb endings depend on the neighbouring words. It does not run Prepare, so words
// have no merges or main words here, just numeral links.
void Writer::WriteKorean()
{
    info.assign(static_cast<std::size_t>(list.englishRoot->wordNumber) + 1, XmlWordInfo{});
    FindNumeralHeads(list, info);
    std::vector<std::pair<std::uint32_t, const EnglishNode*>> words;
    std::vector<const EnglishNode*> pending{list.englishRoot};
    while (!pending.empty() && words.size() < static_cast<std::size_t>(kMaxSiblings)) {
        const EnglishNode* node = pending.back();
        pending.pop_back();
        if (node->IsWord()) {
            const TargetWord* target = TargetOf(node);
            const PhraseNode* phrase = node->sourcePhrase;
            // A word's place comes from its phrase start when feature 43 asks for it, else from
            // its source word, else from the phrase for one particular item code. Words that fit
            // none of these are left out.
            if (node->TestFeature(43) && phrase != nullptr)
                words.emplace_back(phrase->data.start, node);
            else if (target != nullptr && target->source != nullptr)
                words.emplace_back(target->source->offset, node);
            else if (phrase != nullptr && phrase->TestFeature(42) && node->itemCode == 1548)
                words.emplace_back(phrase->data.start, node);
        }
        std::vector<const EnglishNode*> children;
        ForEachChild(*node, [&](const EnglishNode& c) { children.push_back(&c); });
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    // The sort is stable, so words that share a source offset keep their order in the tree.
    std::stable_sort(words.begin(), words.end(), LessByFirst<std::pair<std::uint32_t, const EnglishNode*>>);
    out << "<sentence>";
    LineEnd();
    // Adverbs that the dictionary places first go before the words of their phrase.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const EnglishNode* word = words[i].second;
        if (word->kind != EnglishNode::kD || !ElementHas(*word, 62))
            continue;
        // Walks back over words of the same phrase but stops at a preposition. The rotation moves
        // the adverb to that place and shifts the others by one: N1, N2, D becomes D, N1, N2.
        // Words after position i are not disturbed.
        std::size_t at = i;
        while (at > 0 && words[at - 1].second->sourcePhrase == word->sourcePhrase && words[at - 1].second->kind != EnglishNode::kP)
            --at;
        std::rotate(words.begin() + static_cast<std::ptrdiff_t>(at), words.begin() + static_cast<std::ptrdiff_t>(i),
                    words.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    // Gathers the quotation symbols of the source, told by a missing phrase. They keep source
    // order, so one index is enough to merge them with the words below.
    std::vector<std::pair<std::uint32_t, std::string>> symbols;
    for (const auto& record : list.sourceWords) {
        if (record->phrase != nullptr)
            continue;
        const std::string text = Slice(source, record->offset, record->length);
        if (text.find("\x81\x67") != std::string::npos || text.find("\x81\x68") != std::string::npos)
            symbols.emplace_back(record->offset, text);
    }
    std::size_t nextSymbol = 0;
    auto writeSpace = [&]() {
        LineStart(1);
        out << "<p_SPC><w lang=\"xm\"></w></p_SPC>";
        LineEnd();
    };
    auto writeSymbol = [&](const std::string& text) {
        out << "<p_SYMP><w lang=\"xm\">";
        WriteXmlText(out, text, false);
        out << "</w></p_SYMP>";
    };
    auto writeForm = [&](const std::string& form) {
        out << "<p_AUX><w lang=\"xm\"";
        Attribute("kform", form);
        out << "/></p_AUX>";
    };
    bool space = false;
    bool firstWord = true;
    bool polite = false;
    const PhraseNode* previousPhrase = nullptr;
    const EnglishNode* lastPredicate = nullptr;
    for (const auto& [position, word] : words) {
        if (WordText(*word).empty() || word->kind == EnglishNode::kDEF || word->kind == EnglishNode::kINDEF || Skipped(*word))
            continue;
        const PhraseNode* phrase = word->sourcePhrase;
        // The ending of a phrase can be written once a word of another phrase follows. The last
        // phrase therefore gets no derived form.
        if (phrase != previousPhrase) {
            // Despite its name, lastPredicate is the last word that was not a comma, so its kind
            // is tested here. A word that already carries a form code other than 131 gets no
            // derived form.
            if (previousPhrase != nullptr && lastPredicate != nullptr &&
                (lastPredicate->kind == EnglishNode::kV || lastPredicate->kind == EnglishNode::kA) &&
                std::none_of(lastPredicate->attrCodes.begin(), lastPredicate->attrCodes.end(),
                             [](std::int32_t c) { return GenInfo::IsIn123Range(c) && c != 131; })) {
                const std::string form = ConjugationForm(previousPhrase, polite, space);
                if (!form.empty()) {
                    writeForm(form);
                    space = true;
                }
            }
            previousPhrase = phrase;
            lastPredicate = nullptr;
            polite = false;
        }
        // Code 120 joins the word to the one before it and outranks 119, which asks for a space.
        // NoSpaceBefore outranks both, so it must stay after them.
        if (ElementHas(*word, 120) || NodeHas(*word, 120))
            space = false;
        else if (ElementHas(*word, 119) || NodeHas(*word, 119))
            space = true;
        if (NoSpaceBefore(word, false))
            space = false;
        bool spaceDue = space && !firstWord;
        // Writes the symbols that lie before this word in the source. A space that is due goes in
        // front of an opening symbol, not between it and the word, and clearing spaceDue keeps it
        // from being written twice.
        while (nextSymbol < symbols.size() && symbols[nextSymbol].first < position) {
            if (spaceDue && symbols[nextSymbol].second.find("\x81\x67") != std::string::npos) {
                writeSpace();
                spaceDue = false;
            }
            writeSymbol(symbols[nextSymbol++].second);
        }
        if (spaceDue)
            writeSpace();
        WritePhrase(*word, 1);
        firstWord = false;
        // Stays set for the rest of the phrase, because the form written at its end depends on it.
        if (NodeHas(*word, 136) || (PhraseFlags(phrase) & (1u << 26)) != 0)
            polite = true;
        int lastForm = 0;
        bool firstForm = true;
        for (const std::int32_t code : word->attrCodes) {
            if (!GenInfo::IsIn123Range(code))
                continue;
            lastForm = code;
            // The first form code is passed over because WriteTargetWord puts a form on the word
            // element itself. Further codes follow as auxiliaries of their own.
            if (firstForm) {
                firstForm = false;
                continue;
            }
            const std::string name = GenInfo::GetCodeName(code, "");
            writeForm(name.compare(0, 3, "KF_") == 0 ? name.substr(3) : name);
        }
        // A word without a form code lets a space follow, and so do the codes 127 to 129. After
        // another form the next word is joined on unless a later rule says otherwise.
        space = lastForm == 0 || lastForm == 127 || lastForm == 128 || lastForm == 129;
        if (NoSpaceAfter(word, false))
            space = false;
        // The word's own codes have the last say, and 118 (no space) outranks 117 (space).
        if (NodeHas(*word, 118) || ElementHas(*word, 118))
            space = false;
        else if (NodeHas(*word, 117) || ElementHas(*word, 117))
            space = true;
        // A comma does not replace the remembered word, so a verb before a comma can still get its
        // ending.
        if (word->kind != EnglishNode::kCOMMA)
            lastPredicate = word;
    }
    // Symbols after the last word have no word to trigger them in the loop, so they are written
    // here.
    while (nextSymbol < symbols.size())
        writeSymbol(symbols[nextSymbol++].second);
    out << "</sentence>";
}

}  // namespace

// Phrase kinds count from 1 and word kinds from 65, so kind 6 gives VP and kind 66 gives PN. The
// bounds match the sizes of the two tables and have to change with them.
const char* XmlTagName(int kind)
{
    static const char* const kPhrases[] = {"S", "CC", "RC", "SC", "SUBJP", "VP", "CP", "NP", "AP", "AP_SIMPLE",
                                           "DMP", "DP", "PP", "POSTP", "PARAP", "SYMP", "NULLP", "PARENP"};
    static const char* const kWords[] = {"N", "PN", "I", "DPN", "IPN", "AUX", "V", "BE", "DO", "HAVE", "A",
                                         "D", "DPT", "P", "POST", "PARA", "DEF", "INDEF", "DM", "R", "RP",
                                         "RI", "RD", "DSM", "Q", "QN", "QI", "QA", "QD", "PERIOD", "FIX",
                                         "NONE", "COMMA"};
    if (kind >= 1 && kind <= 18)
        return kPhrases[kind - 1];
    if (kind >= 65 && kind <= 97)
        return kWords[kind - 65];
    // "?" would make the element name unreadable.
    return "UNKNOWN";
}

// Leads from a merged word to the one that kept its text: if record 4 was merged into 6 and 6 is
// not merged, 4 gives 6. A bad index, or links that have not settled after 1000 steps, give 0.
int FollowXmlWordLink(const std::vector<XmlWordInfo>& records, int i)
{
    for (int steps = 0; steps < kMaxChainSteps; ++steps) {
        if (i < 0 || static_cast<std::size_t>(i) >= records.size())
            return 0;
        const XmlWordInfo& record = records[static_cast<std::size_t>(i)];
        if (!record.merged)
            return i;
        i = record.mergedInto;
    }
    return 0;
}

// Lists the node itself first and then its parents, up to and including the nearest S. Stopping
// there means that two words of different clauses may have no common entry.
std::vector<const EnglishNode*> CollectAncestors(const EnglishNode* node)
{
    std::vector<const EnglishNode*> chain;
    for (int up = 0; node != nullptr && node->kind >= 0 && up < kMaxDepth; node = node->GetParent(), ++up) {
        chain.push_back(node);
        if (node->kind == EnglishNode::kS)
            break;
    }
    return chain;
}

// Links a numeral word to the first noun that stands for the whole counted phrase. The caller must
// have sized info already, since words whose number lies outside it are passed over.
void FindNumeralHeads(const SentenceWordList& list, std::vector<XmlWordInfo>& info)
{
    for (const auto& word : list.targetWords) {
        const EnglishNode* node = word->node;
        if (node == nullptr || node->sourcePhrase == nullptr || node->itemCode != 0 || node->wordNumber < 0 ||
            static_cast<std::size_t>(node->wordNumber) >= info.size())
            continue;
        const PhraseNode* head = CountedHead(*node);
        if (head == nullptr)
            continue;
        for (const auto& candidate : list.targetWords) {
            const EnglishNode* noun = candidate->node;
            // The noun must stand for the phrase as a whole (item code 0), so nouns that come from
            // attached items are not taken.
            if (noun != nullptr && noun->sourcePhrase == head && noun->kind == EnglishNode::kN && noun->itemCode == 0) {
                info[static_cast<std::size_t>(node->wordNumber)].numeralMain = noun->wordNumber;
                break;
            }
        }
    }
}

// Copies Shift-JIS text and keeps it well formed both now and after conversion to another
// encoding. Bytes that spell no character become a space, so a damaged text cannot break the
// document.
void WriteXmlText(std::ostream& out, const std::string& text, bool attribute)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t at = i;
        // Decoding works on a copy of the index, so i still marks the start of the sequence when
        // it has to be copied unchanged. A result of 0 means no sequence, and the byte is then
        // treated like a lead byte.
        const unsigned extended = byte >= 0xF0 ? DecodeSJISXSequence(text, at) : 0;
        if (extended != 0) {
            // A sequence carries any code point: one XML cannot hold, or one that would need
            // escaping once converted, must not pass as it is.
            const char* escape = Escaped(extended, attribute);
            if (escape != nullptr)
                out << escape;
            else if (!IsXmlCharacter(extended))
                out << ' ';
            else
                out.write(text.data() + i, static_cast<std::streamsize>(at - i));
            i = at;
            continue;
        }
        if (IsLeadByte(byte) || byte >= 0xF0) {
            // A lead byte needs its trail byte; cut off (or followed by a byte that cannot trail),
            // it spells no character.
            const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            // The range of trail bytes excludes the markup characters. A lead byte 0x83 followed
            // by < becomes a space, just one byte is consumed, and the next round escapes the < as
            // usual.
            if (trail >= 0x40 && trail <= 0xFC && trail != 0x7F && byte <= 0xFC) {
                out.write(text.data() + i, 2);
                i += 2;
            } else {
                out << ' ';
                ++i;
            }
            continue;
        }
        // What remains are single bytes. Half-width katakana pass unchanged, while control
        // characters that XML forbids, 0x80 and 0xA0 become spaces.
        if (const char* escape = Escaped(byte, attribute))
            out << escape;
        else if ((byte < 0x20 && !IsXmlCharacter(byte)) || byte == 0x80 || byte == 0xA0)
            out << ' ';
        else
            out << static_cast<char>(byte);
        ++i;
    }
}

void WriteSentenceXml(const SentenceWordList& list, const std::string& sourceText, std::ostream& out, int options)
{
    // Without a numbered tree there is nothing to write, not even an empty sentence. Lists made by
    // RestoreWordList or rebuilt by RemapFromEdit have no English tree and end here.
    if (list.englishRoot == nullptr || list.englishRoot->wordNumber < 1)
        return;
    // The records start out empty and are sized by whichever of the two writers runs.
    Writer writer{list, sourceText, out, options, {}};
    if (writer.korean)
        writer.WriteKorean();
    else
        writer.WriteTree();
}

// Uses the job's working text as the source, so the offsets in the list have to index that text.
void WriteSentenceXml(const SentenceWordList& list, const JEJob& job, std::ostream& out, int options)
{
    WriteSentenceXml(list, job.workingText, out, options);
}
