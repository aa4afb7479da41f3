#pragma once

#include <cstdint>
#include <string>
#include <vector>

class JDTrans;
class JDTransElem;
class SemanticFeature;
struct ComplementResults;
struct EnglishNode;
struct GenPhraseWork;
struct PhraseCandidate;
struct PhraseMember;
struct PhraseNode;

// What a predicate's generator reports back besides its group.
struct PredicateOut {
    std::int32_t value = 0;
    std::uint8_t flag = 0;
};

// The arguments of the noun-group builder besides the phrase; all zero is a plain noun group.
struct NounGroupRequest {
    EnglishNode* anchor = nullptr;    // where slot groups of the head go; null: after the head's words
    std::int32_t role = 0;            // role code of the head word (0x81 subject ... 0x8A)
    std::int32_t articleRequest = 0;  // > 0: article flags in bits 0-6, bit 7 "the" wanted; -1, 0, 1 as they are
    std::int32_t numberRequest = 0;   // 1 singular, 2 plural
    const std::vector<std::int32_t>* complementForms = nullptr;
    std::int32_t clauseContext = 0;   // 2 lets a topic noun take "the"
    const std::vector<std::int32_t>* requests = nullptr;  // generation codes asked of the group
    std::int32_t relativeFlag = 0;
    EnglishNode* leadWord = nullptr;  // the preposition before the group
    PhraseNode* wordSource = nullptr; // the phrase the head words render instead of the phrase
};

// The arguments of the noun-phrase generator besides the phrase.
struct NounPhraseRequest {
    const PhraseMember* member = nullptr;  // the slot the phrase fills, null when none
    const JDTransElem* element = nullptr;  // whose codes pass to the noun group
    EnglishNode* group = nullptr;          // a noun group built already (taken over)
    std::int32_t value = 0;
    std::int32_t role = 0;                 // 0: the default
    std::int32_t* generationCode = nullptr;  // out, may be null
};

// What the modifier placement hands back to the noun-group builder.
struct ModifierPlacement {
    std::int32_t articleFlags = 0;
    bool asSingular = false;
    EnglishNode* subjectRelative = nullptr;
    EnglishNode* articleAnchor = nullptr;  // in: the group's first-child sentinel; out: before the determiners
    bool sourceOrder = false;              // in: the head has no English word; members stay before it
};

// A word whose written alternative waits for the noun that decides it: text a|b (form 0) or a||b
// (form 1), with b kept here.
struct PendingAlternative {
    EnglishNode* word = nullptr;
    std::string alternative;
    int form = 0;
};

// English generation of one sentence: turns the analysed phrase tree into an English output tree.
// One per engine; it keeps the version text, the "HeOrShe" pronoun text and the subject mode between
// sentences and nothing else. The phrase generators it dispatches to are its own members; the
// passes that reshape the finished tree are static. Not thread-safe.
// A noun phrase that holds the copula among its items (本です, ペンだ): the analysis did not split it
// into a noun and a predicate.
bool HasCopulaItem(const PhraseNode& phrase);
// Whether a noun's copula is negated (root でない "it is not root").
bool IsNegatedCopula(const PhraseNode& phrase);
// A noun phrase marked as the topic or subject (は, が) that is no predicate.
bool IsTopicNoun(const PhraseNode& phrase);
// Whether the phrase is followed by a quantifier that says "all" of it (商標は全て "the trademarks all").
bool FollowedByAllQuantifier(const PhraseNode& phrase);
// Whether a verb is in its potential form (利用できます, 書ける), read as a potential, or before ことができる.
bool IsPotentialVerb(const PhraseNode* phrase);
// Whether a verb joined before its predicate by its continuative or て holds the sentence's は topic
// (乙は、…使用し、…使用してはならない): the topic is who the sentence binds in both clauses.
bool HoldsJoinedTopic(const PhraseNode& clause);
// The verb joined before predicate that holds the sentence's は topic (乙は、…使用し、…使用してはならない:
// the rule binds the topic in both clauses, and is no imperative said to the reader); null when none does.
const PhraseNode* JoinedTopicClause(const PhraseNode& predicate);
// Whether a noun names when, where or why something happens (場合, 時, ため, 場所, ...).
bool NamesCircumstance(const PhraseNode& noun);

// Whether the noun a verb's clause modifies is what the clause leaves unsaid as its subject: "the
// user who deleted the file" (ファイルを削除したユーザ), "the person who works" (作業する人). Without
// objectDecides an object the clause says does not decide it alone: the noun may be where the act
// happens (ファイルを保存するディレクトリ).
bool HeadNounIsClauseSubject(const PhraseNode& clause, bool objectDecides = true);

// ください after a verb's ないで (使わないでください), which the dictionary reads as a noun: a request
// the clause generator folds with its verb.
bool IsNegativeRequestNoun(const PhraseNode& phrase);

class EnglishGenerator {
public:
    static constexpr std::int32_t kCommaLink = 0xC01;

    EnglishGenerator();

    // The English tree of the phrase tree under root (the caller owns it), or null when a noun group
    // asked for the sentence to be discarded. Bracket contents generated on the way are marked so
    // that each is generated once and unmarked before returning, also when a generator throws; the
    // exception then passes on and the partly built tree is freed.
    EnglishNode* Generate(PhraseNode* root);

    void SetVersionText(const std::string& text) { m_versionText = text; }
    const std::string& VersionText() const { return m_versionText; }
    // The value of the "HeOrShe" property, used when a pronoun is chosen.
    void SetPronounText(const std::string& text) { m_pronounText = text; }
    const std::string& PronounText() const { return m_pronounText; }
    // The auxiliary a document's register gives a duty its text states in the plain present ("shall"
    // in a contract: 乙は甲に賃料を支払う "Party B shall pay Party A the rent"); empty where a plain
    // present says what is done, as a manual's does. The field dictionaries of the document decide it.
    void SetDutyModal(const std::string& modal) { m_dutyModal = modal; }

    // The clause nesting level and the subject group of the clause being built at each level.
    int Level() const { return m_level; }
    std::vector<EnglishNode*>& LevelSlots() { return m_levelSlots; }
    void ResetLevels();
    void EnterLevel();
    int SubjectMode() const { return m_subjectMode; }
    void SetSubjectMode(int mode) { m_subjectMode = mode; }
    bool SentenceMark() const { return m_sentenceMark; }
    // Set by the noun-group builder: the sentence's tree is thrown away at the end of the run.
    void SetDiscard() { m_discard = true; }
    bool Discarding() const { return m_discard; }

    // Phrase generators. Each answers a new group (the caller links it) or null for nothing.
    EnglishNode* GeneratePredicate(PhraseNode* phrase, std::vector<std::int32_t>& codes, GenPhraseWork& work,
                                   PredicateOut& out, int mode);
    // The same with the antecedent that fills the cases the analysis supplied (a relative clause's
    // head), or null.
    EnglishNode* GeneratePredicateFor(PhraseNode* phrase, std::vector<std::int32_t>& codes, GenPhraseWork& work,
                                      PredicateOut& out, EnglishNode* antecedent);

    // Clauses: the simple clause SC of a predicate, with its subject, verb phrase and complements.
    EnglishNode* BuildSimpleClause(PhraseNode* phrase, EnglishNode* connector, GenPhraseWork& work,
                                   EnglishNode* antecedent);
    // Registers node as the subject of the clause being built at the current level; a filled slot
    // stays. Null at a level above 0 copies the slot one level down.
    void SetLevelSubject(EnglishNode* node);
    // Empties the current level's slot and goes one level down.
    void LeaveLevel();
    // The DSM word that opens the clause of phrase, with work filled from its translation.
    EnglishNode* MakeClauseConnector(PhraseNode* phrase, const std::vector<std::int32_t>& codes, PredicateOut& code,
                                     GenPhraseWork& work);
    // The supplied pronoun of a clause coordinated with another is left unsaid ("I ate and slept");
    // the subject group takes the other's person and number. True when the subject was handled.
    bool ShareSubject(EnglishNode* subject, int person, int number, EnglishNode* clause);
    // Fronts the first wh-group of a question clause before its subject.
    void MoveQuestionWord(EnglishNode* clause, EnglishNode* connector, bool request);
    // "either" after a negative clause with も; "both ... and" or "neither ... nor" for the members
    // coordinated with も.
    void AddFocusWords(EnglishNode* verbs, EnglishNode* target, PhraseNode* phrase);
    // Walks group for the coordinated members' groups: each gets its joining words, a noun group
    // holding them becomes plural, a subject takes its noun group's person and number.
    void MarkCoordination(EnglishNode* group, const EnglishNode* verbs, int depth);
    // Counts one coordinated member and words its joiners ("and"/"nor", "both"/"neither").
    void SetCoordinationWords(const EnglishNode* verbs, EnglishNode* group, int depth);
    // The possessor "one's" (an ordinal code for case k on element index) stands for: the possessive
    // of the pronoun the clause made for case k, "the", or the member's noun group; null for none.
    EnglishNode* FindPossessor(std::int32_t k, const std::vector<JDTransElem>& elements, std::size_t index,
                               PhraseNode* phrase, const std::vector<EnglishNode*>& slots);
    // Folds a bare verb clause into the verb group after it: "install and use it". True when merged.
    bool MergeVerbClause(EnglishNode* clause, EnglishNode* target, EnglishNode*& node);

    // Subjects.
    EnglishNode* BuildSubject(std::size_t verbIndex, const std::vector<JDTransElem>& elements, PhraseNode* phrase,
                              bool isBe, PhraseCandidate* candidate, GenPhraseWork& work, int subjectArgument);
    // Puts replacement (unlinked, made a subject) in the place of old, a child of the subject group,
    // and frees old: the level slot that held old holds replacement, and the group takes its person
    // and number.
    void ReplaceSubjectWord(EnglishNode* subject, EnglishNode* old, EnglishNode* replacement);
    // Makes the noun of a topic with について the subject in place of the supplied one, its "about"
    // left out; false when the clause does not hold it as a phrase led by its preposition.
    bool PromoteAboutTopic(EnglishNode* clause, EnglishNode* subject, const PhraseNode& topic);
    // Puts replacement (unlinked) in the place of old and frees old; a level slot that held old holds
    // replacement, so that a nested clause that reads the slot never meets a deleted node.
    void ReplaceNode(EnglishNode* old, EnglishNode* replacement);
    // Whether phrase is the sentence's own predicate hung one level down on the colon that closes
    // the sentence (以下の状況を考えてみましょう:).
    bool IsUnderClosingMark(const PhraseNode* phrase) const;
    EnglishNode* ChooseOmittedSubject(EnglishNode* clause, PhraseMember* member, const JDTransElem* element,
                                      PhraseNode* phrase, bool noSubjectNeeded, GenPhraseWork& work,
                                      std::int32_t role, bool last);
    EnglishNode* ChooseSubjectFromContext(const char* defaultText, bool keep, PhraseNode* phrase,
                                          PhraseMember* member);
    // For the clause the sentence's topic was taken from, a pronoun standing for the topic; null for
    // any other clause or when no antecedent is found.
    EnglishNode* SharedTopicPronoun(PhraseNode* phrase, PhraseMember* member);
    EnglishNode* GenerateSubjectPhrase(PhraseNode* memberPhrase, PhraseMember* member, const JDTransElem* element,
                                       std::int32_t role);
    static EnglishNode* MakePronounNP(const char* text);
    static EnglishNode* MakePronounSubject(const char* text);
    static EnglishNode* MakeSubjectNP(const char* text, bool keep);
    static EnglishNode* MakeGapSubject();
    static EnglishNode* MakeModeGapSubject(int mode);
    int GetSubjectModeFor(const PhraseNode* phrase) const;
    bool IsNoSubjectMode(const PhraseNode* phrase) const;
    bool IsRelativeSubjectGap(const PhraseNode* phrase, const JDTransElem* element) const;
    static bool IsAgentCategory(const SemanticFeature& category);
    // Replaces the clause's subject by the pronoun that agrees with the object group.
    void ReplaceSubjectByAgreement(EnglishNode* clause, EnglishNode* object);
    // The object pronoun that fills an absent argument, put after cursor (before a phrasal particle);
    // cursor becomes it.
    EnglishNode* FillAbsentObject(PhraseMember* member, const JDTransElem& element, PhraseNode* phrase,
                                  EnglishNode* node, EnglishNode*& cursor);
    EnglishNode* MakeObjectPronounNP(PhraseNode* phrase, const char* text);
    // A word node for a translation element: its text, kind from its word code, its element (the
    // element-word maker of clauses; named apart from the noun-group builder's own helper).
    EnglishNode* MakeTranslationWord(const JDTransElem& element, PhraseNode* phrase);
    // The PP (or DP) group of a noun phrase: its preposition, its noun group, its postposition.
    EnglishNode* GenerateNounPhrase(PhraseNode* phrase);
    EnglishNode* GenerateNounPhrase(PhraseNode* phrase, const NounPhraseRequest& request);
    // The NP group of a noun phrase with its modifiers, number and article; for a phrase that
    // stands for a clause or a numeral, the node built for it.
    EnglishNode* BuildNounGroup(PhraseNode* phrase, const NounGroupRequest& request);
    // The clause in a complement form (that, to, -ing, whether, what ...) that stands for the noun
    // phrase headed by the nominalised predicate; null when the phrase is an ordinary noun group.
    // extraFeature may be set to the feature the group takes.
    EnglishNode* BuildClauseHeadedNounGroup(PhraseNode* phrase, PhraseNode* predicate, std::int32_t role,
                                            const std::vector<std::int32_t>* complementForms,
                                            const std::vector<std::int32_t>* requests, int& extraFeature,
                                            int objectForm);
    // Places the phrase's member phrases before or after head in group.
    void PlaceNounModifiers(PhraseNode* phrase, EnglishNode* group, EnglishNode* head, EnglishNode* anchor,
                            std::int32_t role, std::int32_t headKind, std::int32_t relativeFlag,
                            ModifierPlacement& placement);
    // A DMP holding the possessive form of the phrase's pronoun; head "one" gives way to it.
    EnglishNode* BuildPossessivePronoun(PhraseNode* phrase, const JDTransElem* element, EnglishNode* head);
    // A PP of preposition and the noun group of the one member of member, a noun of place or
    // purpose (ディレクトリの中 "inside the directory", ユーザ用 "for the user", 以外 "other
    // than"), which says itself through the preposition.
    EnglishNode* BuildPlacePhrase(PhraseNode* member, const char* preposition);
    // A PARAP holding the member's noun group and "and".
    EnglishNode* BuildCoordination(PhraseNode* member, PhraseNode* phrase, std::int32_t role);
    // A POSTP holding the phrase's noun group and the word that joins it to the next.
    EnglishNode* GenerateParallelNoun(PhraseNode* phrase, std::int32_t role);
    // A PARAP holding the phrase's first member and its conjunction.
    EnglishNode* GenerateParallelPhrase(PhraseNode* phrase, EnglishNode* group, bool attributive);
    // Adds the English word of the phrase's adverbial particle to group (before word when given);
    // answers it, null when none was added.
    EnglishNode* AddParticleWords(PhraseNode* phrase, std::int32_t particleCode, EnglishNode* group, EnglishNode* word);
    EnglishNode* GenerateClauseWithCode(PhraseNode* phrase, std::int32_t code);
    EnglishNode* GenerateClauseWithCodes(PhraseNode* phrase, const std::vector<std::int32_t>& codes);
    EnglishNode* GenerateAdverbPhrase(PhraseNode* phrase);
    EnglishNode* GenerateSymbolPhrase(PhraseNode* phrase);
    // GeneratePredicate with a code list holding code (none for 0) and a fresh out-record.
    EnglishNode* GenerateClause(PhraseNode* phrase, std::int32_t code, GenPhraseWork& work, int mode);

    // Appends one PARENP group per bracket of the chain that starts at first to target; nothing for
    // a chain already generated in this run.
    void GenerateBracketGroups(PhraseNode* first, EnglishNode* target);
    // A clause of a supplied subject pronoun and "be" loses the texts of both.
    static void BlankSuppliedSubjectBe(EnglishNode* clause);
    // Closes group with its final punctuation (from finalSymbol, else by endMarkDefault) and gives a
    // question its English form. Answers group.
    EnglishNode* ApplyRequestForm(PhraseNode* finalSymbol, EnglishNode* group, int endMarkDefault);

    // Passes over a finished tree.
    static void MoveMarkedNodes(EnglishNode* root);
    static void AssignArticles(EnglishNode* root);
    static void SelectAlternatives(EnglishNode* root, std::vector<PendingAlternative>& pending);
    static void ChooseSomeAny(EnglishNode* root);
    // The reader's "yourself" of 自分 agrees with the subject of its clause ("themselves", "myself").
    static void MakeReflexivesAgree(EnglishNode* root);
    // A copula's complement that is "thing" with an adjective or a "for" group keeps only those:
    // 簡単なものです "is simple", 文書のためのものです "is for documents".
    static void DropThingComplements(EnglishNode* root);
    static void SwapSubjects(EnglishNode* root);
    static void DropBareAdjectiveSubject(EnglishNode* root);
    // A new root whose children are root's words in source order; root is freed.
    static EnglishNode* ArrangeKoreanWordOrder(EnglishNode* root);
    static void MarkSourceSpans(EnglishNode* root, PhraseNode* phraseRoot);
    // Gives every content phrase under phraseRoot (a noun, predicate or adverb with an English
    // word; not one whose group was made of its dependents) that no word of root stands
    // for its word, so that nothing of the source is dropped: the
    // words of such phrases go, in source order, before the sentence part that holds the nearest
    // phrase above them that has words, or at the end when none has. A bracket a word took in
    // ("安定版 (stable)") that no group said follows the word that says it, else goes with the
    // unplaced words. Quoted text that no group holds keeps its bracket group there in the same way.
    void KeepUnplacedPhrases(EnglishNode* root, PhraseNode* phraseRoot);

private:
    EnglishNode* BuildElementWord(const JDTransElem& element, std::int32_t role, EnglishNode* group,
                                  PhraseNode* phrase, PhraseNode* wordSource, std::int32_t numberRequest,
                                  std::int32_t countDefault, bool current, int objectForm);
    EnglishNode* FillCaseSlot(PhraseNode* phrase, PhraseCandidate* candidate, const JDTransElem& element,
                              const JDTransElem* preposition, EnglishNode* at, EnglishNode* group,
                              EnglishNode* slotAnchor, bool singleSlot, std::int32_t role, std::int32_t numberRequest);
    EnglishNode* GenerateTopLevel(PhraseNode* phrase, bool& finalSymbol);
    // The noun group a top-level noun phrase makes.
    EnglishNode* GenerateTopLevelNoun(PhraseNode* phrase);
    // "topic be noun" for a noun that ends its sentence with the copula the analysis left among its
    // items (本です): topic is the は or が phrase before it, else its own such member, else none
    // (null: the noun stands alone, or, with itWithoutTopic, is said of "it").
    EnglishNode* GenerateCopulaClause(PhraseNode* noun, PhraseNode* topic, bool itWithoutTopic = false);
    // The that-clause "that it is N" of a noun the copula closes, which a nominaliser names; null
    // for any other form.
    EnglishNode* CopulaThatClause(PhraseNode* noun, std::int32_t form);
    // Any other top-level phrase: a final symbol, a bracket, a suffix reading.
    EnglishNode* GenerateOtherTopLevel(PhraseNode* phrase, bool& finalSymbol);
    void MoveClauseConnector(EnglishNode* connector, EnglishNode* sentence, EnglishNode*& joinerPosition);
    void GenerateBracket(PhraseNode* bracket, EnglishNode* target);

    EnglishNode* BuildComplements(PhraseNode* phrase, EnglishNode* complements, const JDTrans* trans,
                                  const std::vector<JDTransElem>& elements, std::size_t first, int subjectArgument,
                                  bool flagArgument, EnglishNode* subject, std::vector<EnglishNode*>& slots,
                                  ComplementResults& results);
    // form: the clause's own infinitive or -ing code (19, 20), which a clause joined to it by て
    // takes as well ("wanting new features and tracking the release"); 0 for none.
    void PlaceDependents(PhraseNode* phrase, EnglishNode* clause, EnglishNode* verbs, EnglishNode* complements,
                         EnglishNode*& lastComplement, EnglishNode* connector,
                         std::vector<PhraseNode*>& deferred, std::int32_t form = 0);
    // The clause a condition noun (場合, とき) carries, opened by word ("if", "when"); null when
    // it makes no clause with an empty connector.
    EnglishNode* GenerateConditionClause(PhraseNode* noun, const char* word);
    // Puts the verbs joined before "or" to the clause being built (m_verbsBeforeOr from first on)
    // before the main verb of verbs.
    void PutVerbsBeforeOr(EnglishNode* verbs, EnglishNode* mainVerb, std::size_t first);
    // The same for a condition noun that stands at the sentence's top, apart from the predicate
    // after it (設定を変更する場合、…); null for any other phrase.
    EnglishNode* GenerateTopLevelCondition(PhraseNode* noun);

    int m_level = 0;
    std::vector<EnglishNode*> m_levelSlots;
    std::string m_dutyModal;
    int m_subjectMode = 0;
    std::string m_pronounText;
    bool m_sentenceMark = false;
    // The clause whose subject the sentence's topic was before the main verb took the topic as its
    // own; its omitted subject stands for the topic. Null when no topic was moved.
    const PhraseNode* m_topicSharer = nullptr;
    // How many quotes the bracket group being generated lies in.
    int m_quoteDepth = 0;
    // The line opens with a label ("arm64: ..."): the predicate after it speaks of the label.
    bool m_afterLabel = false;
    int m_coordinatedMembers = 0;
    // Verbs joined by "or" to a main verb under a modal, each followed by its "or": put before the
    // main verb once its group is complete.
    std::vector<EnglishNode*> m_verbsBeforeOr;
    bool m_discard = false;
    std::string m_versionText;
};
