/*
 * Applies a list of verb group items to a linked verb and puts in the words they call for. An
 * Emitter keeps one current word, at first the verb; an inserted auxiliary goes before it and
 * mostly becomes current, so later items act on the auxiliary. With "read", the items passive,
 * past, not give "be read", "was read", "was not read". The free functions below do the linking,
 * the "to" infinitive, negation and Chinese aspect, and they answer the word to go on with.
 * Inserting needs a neighbour in the list, so the verb must already be linked.
 */
#include "generate/VerbGroupEmission.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/PhraseNode.h"
#include "codes/GenInfo.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishPronouns.h"
#include "generate/EnglishTreeOps.h"
#include "text/SJISText.h"

#include <string>

namespace {

// Chinese words, Shift-JIS.
constexpr const char* kLe = "\x97\xB9";                  // 了
constexpr const char* kBei = "\x94\xED";                 // 被
constexpr const char* kZhengzai = "\x90\xB3\x8D\xDD";    // 正在
constexpr const char* kZhe = "\x92\x85";                 // 着
constexpr const char* kYou = "\x97" "L";                 // 有

constexpr std::int32_t kNegMei = 0x7FFF000B;
constexpr std::int32_t kNegBu = 0x7FFF000C;
constexpr std::int32_t kJdNai = 0x5001;

constexpr int kFormPast = 2;
constexpr int kFormParticiple = 3;
constexpr int kFormIng = 4;
constexpr int kFormBase = 9;
// Negative, so InsertAuxiliaryWord leaves the following word's form alone. "be" needs this: the
// participle or -ing form set just before has to survive.
constexpr int kFormUnchanged = -1;

// Bounds the descent in SubjectPerson.
constexpr int kMaxSubjectDepth = 100;

// Flags of the verb phrase and its words.
constexpr std::size_t kFlagNegated = 2;
// Set on the verb phrase by modals and by an added "do". A "be" or "have" that Verb, Passive or
// Past puts in does not set it.
constexpr std::size_t kFlagAuxiliary = 17;
constexpr std::size_t kFlagChineseNegation = 22;
constexpr std::size_t kFlagChinesePast = 23;
constexpr std::size_t kFlagChineseChange = 24;

// "be", whether the clause made it the BE word or the copula's plain verb word: it takes "not"
// after it, never "do" ("is not a file", not "does not be a file").
bool IsBeVerbWord(const EnglishNode& word)
{
    return word.kind == EnglishNode::kBE || (word.kind == EnglishNode::kV && word.text == "be");
}

// The caller owns the new word until it is linked; PutBefore and PutAfter either link it or free
// it.
EnglishNode* NewWord(const char* text, int kind, SourceRef source)
{
    return new EnglishNode(text, kind, source.phrase, source.value);
}

// Links node before (or after) word; a word without that neighbour gets nothing and node is freed.
EnglishNode* PutBefore(EnglishNode* word, EnglishNode* node)
{
    if (word->prev == nullptr) {
        delete node;
        return nullptr;
    }
    return word->InsertBefore(node);
}

EnglishNode* PutAfter(EnglishNode* word, EnglishNode* node)
{
    if (word->next == nullptr) {
        delete node;
        return nullptr;
    }
    return word->InsertAfter(node);
}

// A word that a driver operation made but could not link is freed; answers the word when linked.
EnglishNode* KeepLinked(EnglishNode* word)
{
    // A word with no neighbour on either side was not linked and has no other owner. Null then
    // tells the caller to keep its current word.
    if (word != nullptr && word->prev == nullptr && word->next == nullptr) {
        delete word;
        return nullptr;
    }
    return word;
}

// Takes word out, frees it and answers the word that followed it.
EnglishNode* RemoveWord(EnglishNode* word)
{
    // The successor is read first, because unlinking and freeing make the word's own pointers
    // useless.
    EnglishNode* following = word->next;
    word->Unlink();
    delete word;
    return following;
}

void SetParentFlag(EnglishNode* word, std::size_t flag)
{
    if (EnglishNode* parent = word->GetParent())
        parent->SetFlag(flag);
}

// String i of the inflection list of the word's English word; empty when there is none.
std::string ElementString(const EnglishNode* word, std::size_t i)
{
    // Stays empty without an element or an English word, and callers take empty as "no such form"
    // and add a separate word instead.
    std::string out;
    if (word->transElem != nullptr && word->transElem->word != nullptr)
        word->transElem->word->inflections.GetItem(i, out);
    return out;
}

// The person of a subject group: its own, else that of its first child, and so on down.
int SubjectPerson(const EnglishNode* subject)
{
    // Person 0 means none set, so the walk goes on to the first real child. It answers 0 when it
    // meets no person, comes to an end that is not real, or has gone 100 levels deep.
    const EnglishNode* node = subject;
    for (int depth = 0; node != nullptr && depth < kMaxSubjectDepth; ++depth) {
        if (node->person != 0)
            return node->person;
        node = node->firstChild != nullptr ? node->firstChild->next : nullptr;
        if (node != nullptr && !node->IsReal())
            return 0;
    }
    return 0;
}

// Holds the state of one pass over the items. m_word is the word that the next item changes or
// stands before, and m_skipOneNot is used up by the first negation.
class Emitter {
public:
    Emitter(EnglishNode* verb, const EnglishNode* subject, bool request, bool skipOneNot, bool noNotWord)
        : m_word(verb), m_subject(subject), m_request(request), m_skipOneNot(skipOneNot), m_noNotWord(noNotWord)
    {
    }

    EnglishNode* Emit(const VerbGroupItemList& items)
    {
        for (const VerbGroupItem& item : items) {
            switch (item.kind) {
            case VerbGroupItem::kModal: Modal(item); break;
            case VerbGroupItem::kVerb: Verb(item); break;
            case VerbGroupItem::kAdjective:
                Become(KeepLinked(InsertAdjectiveWordBefore(m_word, item.text.c_str(), item.source.phrase, item.source.value)),
                       item);
                break;
            case VerbGroupItem::kFixed: Fixed(item); break;
            // Plain codes and the promoted passive's kPassiveCode both arrive here and are told
            // apart by value alone.
            default: Code(item); break;
            }
        }
        return m_word;
    }

private:
    // made becomes the current word with the item's element; nothing when null.
    void Become(EnglishNode* made, const VerbGroupItem& item)
    {
        // A failed insertion keeps the old current word, so the pass can go on with the next item.
        if (made == nullptr)
            return;
        m_word = made;
        // Chinese negation and aspect look up inflected forms through the current word's element,
        // so a new current word needs its own.
        if (item.element != nullptr)
            m_word->SetTransElem(item.element);
    }

    void Replace(EnglishNode* made)
    {
        if (made != nullptr)
            m_word = made;
    }

    void Modal(const VerbGroupItem& item)
    {
        // "have" asks for a participle after it ("have read"), other modals for the base form
        // ("can read").
        EnglishNode* made = item.modalCode == 3
                                ? InsertAuxiliaryWord(item.source, m_word, "have", kFormParticiple, EnglishNode::kHAVE)
                                : InsertModalWord(item.source, m_word, item.text.c_str());
        if (made == nullptr)
            return;
        Become(made, item);
        // Placing codes of the item become flags 18 to 21 on the modal itself; the word is not
        // moved here.
        switch (item.value) {
        case kVgPost: m_word->SetFlag(18); break;
        case kVgPrep: m_word->SetFlag(19); break;
        case kVgPredEnd: m_word->SetFlag(20); break;
        case kVgPredBeg: m_word->SetFlag(21); break;
        default: break;
        }
        SetParentFlag(m_word, kFlagAuxiliary);
    }

    void Verb(const VerbGroupItem& item)
    {
        // Made as a BE word and not as a verb, so that a later negation puts "not" after it and
        // kVgDropBe can take it out. The following word keeps its form.
        if (item.text == "be") {
            Replace(InsertAuxiliaryWord(item.source, m_word, "be", kFormUnchanged, EnglishNode::kBE));
            return;
        }
        Become(KeepLinked(InsertVerbWordBefore(m_word, item.text.c_str(), item.source.phrase, item.source.value)), item);
    }

    void Fixed(const VerbGroupItem& item)
    {
        // A word that already has a form, such as a participle, keeps it; only an unset one
        // becomes the base form behind the fixed word.
        if (m_word->formKind == 0)
            m_word->formKind = kFormBase;
        EnglishNode* fixed = NewWord(item.text.c_str(), EnglishNode::kFIX, item.source);
        Become(IsJKMode() ? PutAfter(m_word, fixed) : PutBefore(m_word, fixed), item);
    }

    void Code(const VerbGroupItem& item)
    {
        const SourceRef& source = item.source;
        switch (item.value) {
        case kVgPastParticiple: m_word->formKind = kFormParticiple; break;
        case kVgDropBe:
        case kVgOmitBe:
            // With "be read", taking out "be" leaves the participle "read" as current word. Where
            // no "be" stands, only the form changes: base for kVgDropBe, participle for kVgOmitBe.
            if (m_word->kind == EnglishNode::kBE)
                m_word = RemoveWord(m_word);
            else
                m_word->formKind = item.value == kVgDropBe ? kFormBase : kFormParticiple;
            break;
        case kVgTo: Replace(MakeToInfinitive(m_word, source)); break;
        case kVgIng:
            if (IsJCMode())
                m_word = AddChineseAspectWord(m_word, source, false);
            else
                m_word->formKind = kFormIng;
            break;
        case kVgPassive: Passive(source); break;
        case kVgPast: Past(source); break;
        case kVgNot: Negation(source); break;
        case kVgChange:
            if (EnglishNode* le = InsertModalWord(source, m_word, kLe)) {
                m_word = le;
                m_word->SetFlag(kFlagChineseChange);
            }
            break;
        case kVgNegatedPast: ChineseNegatedPast(source); break;
        case kVgNegatedProgressive: m_word = AddChineseAspectWord(m_word, source, true); break;
        case kVgPlease: Please(source); break;
        case kVgBecomeComeTo: BecomeOrComeTo(source); break;
        case kVgBeIng:
            // The -ing form is set while the verb is still current; "be" then goes before it and
            // takes later items, so a past after this gives "was reading". A current "be" is left
            // as it is.
            if (m_word->kind != EnglishNode::kBE) {
                m_word->formKind = kFormIng;
                Replace(InsertAuxiliaryWord(source, m_word, "be", kFormUnchanged, EnglishNode::kBE));
            }
            break;
        // These codes ask for no word and no form, so they leave the group as it is.
        case kVgDurative:
        case kVgPast2Pp:
        case kVgNoLe: break;
        default:
            if (IsJKMode() && (GenInfo::IsIn123Range(item.value) || item.value == kVgSp || item.value == kVgNoSp ||
                               item.value == kVgPolite))
                m_word->attrCodes.push_back(item.value);
            break;
        }
    }

    void Passive(const SourceRef& source)
    {
        // Once "be" or a modal is current the verb can no longer be reached, so a second passive
        // code does nothing: passive, passive still gives one "be read".
        if (m_word->kind != EnglishNode::kV)
            return;
        if (IsPlainJEMode()) {
            m_word->formKind = kFormParticiple;
            Replace(InsertAuxiliaryWord(source, m_word, "be", kFormUnchanged, EnglishNode::kBE));
        } else if (IsJCMode()) {
            Replace(InsertModalWord(source, m_word, kBei));
        }
    }

    void Past(const SourceRef& source)
    {
        if (IsJCMode()) {
            // A Chinese adjective takes no 了.
            if (m_word->wordClass == EnglishNode::kA)
                return;
            if (EnglishNode* le = InsertModalWord(source, m_word, kLe)) {
                m_word = le;
                m_word->SetFlag(kFlagChinesePast);
            }
            return;
        }
        // "to" cannot carry a past, so "have" goes behind it: "to read" becomes "to have read".
        // "to" stays current.
        if (m_word->kind == EnglishNode::kP && m_word->text == "to") {
            // to have done
            if (m_word->next != nullptr)
                if (EnglishNode* have = InsertAuxiliaryWord(source, m_word->next, "have", kFormParticiple, EnglishNode::kHAVE))
                    have->formKind = kFormBase;
        } else if (m_word->formKind == kFormIng) {
            // having done
            if (EnglishNode* have = InsertAuxiliaryWord(source, m_word, "have", kFormParticiple, EnglishNode::kHAVE)) {
                // The -ing form moves from the verb to "have": "reading" becomes "having read".
                m_word = have;
                m_word->formKind = kFormIng;
            }
        } else if (m_word->kind != EnglishNode::kHAVE) {
            m_word->formKind = kFormPast;
        }
    }

    void Negation(const SourceRef& source)
    {
        // Swallows one negation whole: it neither writes a word nor marks the verb phrase. A
        // second negation is carried out.
        if (m_skipOneNot) {
            m_skipOneNot = false;
            return;
        }
        // Marked before the early return, so the phrase counts as negated even when no "not" is
        // written.
        SetParentFlag(m_word, kFlagNegated);
        if (IsPlainJEMode() && m_noNotWord)
            return;
        // A request with "be" needs "do" ("do not be"), while a statement says "is not".
        m_word = NegateVerbWord(m_word, source, m_request && IsBeVerbWord(*m_word));
    }

    void ChineseNegatedPast(const SourceRef& source)
    {
        // Inflection string 0, if the word has one, replaces its text. Otherwise a negation word
        // goes in before it: kNegMei for a verb phrase, kNegBu for an adjective or when no verb
        // phrase is known.
        const std::string first = ElementString(m_word, 0);
        if (!first.empty()) {
            SetWordFromElementString(m_word, first, source);
        } else {
            const PhraseNode* phrase = m_word->sourcePhrase;
            const bool verb = m_word->wordClass != EnglishNode::kA && phrase != nullptr && phrase->IsVerb();
            Replace(InsertModalWord(source, m_word, GetBuiltinWord(verb ? kNegMei : kNegBu).c_str()));
        }
        // Falls on the inserted negation if there is one, since that is now current, and otherwise
        // on the rewritten word itself.
        m_word->SetFlag(kFlagChineseNegation);
    }

    // A request (てください): the speaker undertakes it ("will"), the reader is told ("must"), anyone
    // else named is asked after a comma ("Someone, please read"). Asked of the reader, whom the text
    // does not name, it is a manual's instruction, the bare imperative.
    void Please(const SourceRef& source)
    {
        if (!m_request)
            return;
        const int person = m_subject != nullptr ? SubjectPerson(m_subject) : 0;
        // The first person gets "will" in every mode; "must" and the comma with "please" belong to
        // the plain Japanese-English mode. There, a subject without a person adds nothing, just
        // like no subject.
        if (m_subject != nullptr && person == 1) {
            Replace(InsertModalWord(source, m_word, "will"));
        } else if (m_subject != nullptr && person == 2 && IsPlainJEMode()) {
            Replace(InsertModalWord(source, m_word, "must"));
        } else if (m_subject != nullptr && person == 3 && IsPlainJEMode()) {
            // Each word goes directly before the verb, so the comma must be put in first to give
            // ", please read". The verb stays current.
            PutBefore(m_word, MakeCommaGroup(nullptr));
            PutBefore(m_word, NewWord("please", EnglishNode::kFIX, source));
        } else if (!IsPlainJEMode()) {
            PutBefore(m_word, NewWord("please", EnglishNode::kFIX, source));
        }
    }

    void BecomeOrComeTo(const SourceRef& source)
    {
        if (!IsPlainJEMode())
            return;
        if (m_word->kind == EnglishNode::kBE) {
            EnglishNode* following = RemoveWord(m_word);
            // The old current word has just been freed. Moving on at once leaves a valid word even
            // if "become" cannot be linked. "be able" thus turns into "become able".
            m_word = following;
            Replace(KeepLinked(InsertVerbWordBefore(following, "become", source.phrase, source.value)));
            return;
        }
        // Without a "be" the verb gets "to" first and then "come" before it: "read" becomes "come
        // to read". If no "to" could be made, "come" goes before the verb itself.
        EnglishNode* to = MakeToInfinitive(m_word, source);
        Replace(KeepLinked(InsertVerbWordBefore(to != nullptr ? to : m_word, "come", source.phrase, source.value)));
    }

    EnglishNode* m_word;
    const EnglishNode* m_subject;
    bool m_request;
    bool m_skipOneNot;
    bool m_noNotWord;
};

}  // namespace

// Puts an auxiliary before word and gives word the form that the auxiliary asks for. Without a
// neighbour before word it answers null and changes nothing, so callers can keep the old word.
EnglishNode* InsertAuxiliaryWord(SourceRef source, EnglishNode* word, const char* text, int form, int kind)
{
    if (word == nullptr || word->prev == nullptr)
        return nullptr;
    if (form >= 0 && word->IsReal())
        word->formKind = form;
    auto* auxiliary = new EnglishNode(text, kind);
    auxiliary->wordClass = EnglishNode::kAUX;
    // A related source is an implied word, such as the "will" of an untold future; other words are
    // traced to an item of the phrase.
    if (source.related)
        auxiliary->SetRelatedPhrase(source.phrase);
    else
        auxiliary->SetSource(source.phrase, source.value);
    return word->InsertBefore(auxiliary);
}

EnglishNode* InsertModalWord(SourceRef source, EnglishNode* word, const char* text)
{
    // The base form is set on the following word even when the text is a Chinese particle or
    // negation.
    return InsertAuxiliaryWord(source, word, text, kFormBase, EnglishNode::kAUX);
}

EnglishNode* MakeToInfinitive(EnglishNode* verb, SourceRef source)
{
    if (verb == nullptr || verb->prev == nullptr)
        return nullptr;
    EnglishNode* target = verb;
    if (verb->IsReal()) {
        // An infinitive has no past form, so a past moves into "have": "read" in the past gives
        // "to have read". Past after "to" in the emitter gives the same words, so either order of
        // the two items works. A "have" in the past just goes back to its base form.
        if (verb->formKind == kFormPast && verb->kind != EnglishNode::kHAVE)
            if (EnglishNode* have = InsertAuxiliaryWord(source, verb, "have", kFormParticiple, EnglishNode::kHAVE))
                target = have;
        target->formKind = kFormBase;
    }
    return PutBefore(target, NewWord("to", EnglishNode::kP, source));
}

void SetWordFromElementString(EnglishNode* word, const std::string& text, SourceRef source)
{
    if (word == nullptr)
        return;
    // The word's text and source are both overwritten: it now stands for the item that asked for
    // the inflected form.
    word->text = text;
    word->SetFeature(44);
    word->SetSource(source.phrase, source.value);
}

// Answers the word that is current after the negation: an added "do" or negation word, the verb
// left after a cancelled "do not", or else word itself.
EnglishNode* NegateVerbWord(EnglishNode* word, SourceRef source, bool doSupport)
{
    if (word == nullptr)
        return nullptr;
    if (IsJCMode()) {
        const std::string first = ElementString(word, 0);
        if (!first.empty()) {
            SetWordFromElementString(word, first, source);
        } else {
            // 有 is negated with kNegMei, other words with kNegBu, unless the dictionary gives a
            // negative form as string 0.
            const bool you = word->transElem != nullptr && word->transElem->word != nullptr &&
                             word->transElem->word->text == kYou;
            if (EnglishNode* negation = InsertModalWord(source, word, GetBuiltinWord(you ? kNegMei : kNegBu).c_str()))
                word = negation;
        }
        word->SetFlag(kFlagChineseNegation);
        return word;
    }
    if (IsJTMode()) {
        if (EnglishNode* negation = InsertModalWord(source, word, GetBuiltinWord(kJdNai).c_str()))
            word = negation;
        return word;
    }
    // Tested first, because an -ing form takes no "do": "not reading", whatever kind of word it
    // is.
    if (word->formKind == kFormIng) {
        PutBefore(word, NewWord("not", EnglishNode::kD, source));
    } else if ((word->kind == EnglishNode::kV && !IsBeVerbWord(*word)) || doSupport) {
        // "do" becomes current, so a past that comes later falls on it: the items not, past give
        // "did not read" with "read" in its base form.
        if (EnglishNode* doWord = InsertAuxiliaryWord(source, word, "do", kFormBase, EnglishNode::kDO)) {
            word = doWord;
            SetParentFlag(word, kFlagAuxiliary);
            PutAfter(word, NewWord("not", EnglishNode::kD, source));
        }
    } else if (IsBeVerbWord(*word) || word->kind == EnglishNode::kAUX || word->kind == EnglishNode::kHAVE) {
        PutAfter(word, NewWord("not", EnglishNode::kD, source));
    } else if (word->kind == EnglishNode::kDO) {
        EnglishNode* notWord = word->next;
        // Only a "do" with "not" and one more real word behind it is cancelled; that last word
        // must exist because it becomes the current one. From "do not read" both words are freed
        // and "read" is left.
        if (notWord != nullptr && notWord->IsReal() && IsNotWord(notWord) && notWord->next != nullptr &&
            notWord->next->IsReal()) {
            // A second negation cancels "do not".
            RemoveWord(word);
            word = RemoveWord(notWord);
        } else if (EnglishNode* doWord = InsertAuxiliaryWord(source, word, "do", kFormBase, EnglishNode::kDO)) {
            // The verb "do" itself (しない): "do not do".
            word = doWord;
            SetParentFlag(word, kFlagAuxiliary);
            PutAfter(word, NewWord("not", EnglishNode::kD, source));
        }
    } else {
        // Other words, such as "to" or a fixed word, take "not" in front: "not to read".
        PutBefore(word, NewWord("not", EnglishNode::kD, source));
    }
    return word;
}

EnglishNode* AddChineseAspectWord(EnglishNode* word, SourceRef source, bool negated)
{
    if (word == nullptr)
        return nullptr;
    const std::string first = ElementString(word, 0);
    const std::string second = ElementString(word, 1);
    if (!negated) {
        // String 1 of the inflection list is the progressive form; 正在 goes before the word only
        // where the dictionary gives none.
        if (!second.empty()) {
            SetWordFromElementString(word, second, source);
        } else if (EnglishNode* progressive = InsertModalWord(source, word, kZhengzai)) {
            word = progressive;
        }
        return word;
    }
    // With both strings present the negative form, string 0, is enough and no negation word is
    // added.
    if (!second.empty() && !first.empty()) {
        SetWordFromElementString(word, first, source);
        word->SetFlag(kFlagChineseNegation);
        return word;
    }
    // A string 1 that is just the word with 了 or 着 is not taken over, so the plain word stands
    // after the negation; any other form replaces the text before the negation goes in.
    if (!second.empty() && second != word->text + kLe && second != word->text + kZhe)
        SetWordFromElementString(word, second, source);
    if (EnglishNode* negation = InsertModalWord(source, word, GetBuiltinWord(kNegMei).c_str())) {
        word = negation;
        word->SetFlag(kFlagChineseNegation);
    }
    return word;
}

EnglishNode* EmitVerbGroupItems(const VerbGroupItemList& items, EnglishNode* verb, const EnglishNode* subject,
                                bool request, bool skipOneNot, bool noNotWord)
{
    // A null verb gives null. Otherwise the answer is the word current after the last item, which
    // is the verb itself for an empty list.
    if (verb == nullptr)
        return nullptr;
    return Emitter(verb, subject, request, skipOneNot, noNotWord).Emit(items);
}
