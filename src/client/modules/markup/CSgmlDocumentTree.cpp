// The DTD model and the document tree of CSgmlDocument: declarations, token collection and the
// placing of omitted and implied tags.
#include "modules/markup/CNameStr.h"
#include "modules/markup/CSgmlDocument.h"
#include "modules/markup/CSpPool.h"
#include "modules/markup/SgmlParseState.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace {

// Picks one of 27 buckets: 'a' and 'A' give 0, 'z' gives 25, and a digit, '#' or an empty name
// gives 26. Folding the case here is needed because declaring and finding go through this same
// index; otherwise a name declared as "Body" would be looked for in another bucket when spelled
// "body". The name must not be null.
int Letter(const char* name)
{
    const auto c = static_cast<uint8_t>(name[0]);
    const uint8_t upper = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 0x20) : c;
    return (upper >= 'A' && upper <= 'Z') ? upper - 'A' : 26;
}

// A null name matches nothing, not even another null.
bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && SgmlCompareNames(a, b, 1) == 0; }

// Families of the document parser's records: runs of one family are collected together.
int Family(int32_t kind)
{
    // CollectToken ends the current run whenever the family changes or the new record is of family
    // 0. Of the runs gathered, FlushRun turns family 2 into a token and drops the rest.
    if (kind == 1 || kind == 2) return 1;
    if (kind >= 4 && kind <= 8) return 2;
    if (kind == 9) return 3;
    return 0;
}

// Implied start tags in a row without a token consumed; a DTD whose omissible elements imply one
// another would otherwise nest without end.
constexpr int kMaxImpliedChain = 32;
// Walks of the expected set that start again past a #PCDATA element.
constexpr int kMaxSetRestarts = 8;

}  // namespace

// Walks the list and recurses into name groups, giving each name its own element that shares the
// one content model. It stops at the first failure without undoing earlier names: for x, y, z with
// y already declared, x stays declared, y keeps its old element and z is not reached.
int CSgmlDocument::DeclareElements(const SGML_GROUP* type, int32_t omission, int32_t contentKind, const void* content)
{
    // Row by omission code, start tag then end tag, where 'o' means the tag may be left out: code
    // 3 gives '-', 'o', a required start and an omissible end. A code outside 1 to 4 uses row 0,
    // whose zeros the tree builder treats like '-', since it tests for 'o' alone.
    static const char kOmissions[5][2] = {{0, 0}, {'-', '-'}, {'o', '-'}, {'-', 'o'}, {'o', 'o'}};
    const char* omit = kOmissions[(omission >= 1 && omission <= 4) ? omission : 0];
    // A name group lists its names in a list of its own; a single name is one token.
    for (const SGML_GROUP* item = type; item != nullptr; item = item->pNext) {
        if (item->nType == SGML_GROUP::kGroup) {
            if (DeclareElements(item->List(), omission, contentKind, content) != 0) return -1;
            continue;
        }
        if (item->nType != SGML_GROUP::kName || item->Text() == nullptr) continue;
        CSgmlElement* element = SgmlAllocElement();
        if (element == nullptr) return -1;
        element->pName = SgmlInternName(item->Text());
        element->chStartOmit = omit[0];
        element->chEndOmit = omit[1];
        element->nContentKind = contentKind;
        element->pContent = content;
        CSgmlElemContainer& bucket = m_elements[Letter(element->pName)];
        if (element->pName == nullptr || bucket.Add(element, 1) == nullptr) {
            // Declared before: the first declaration holds.
            SgmlReleaseElement(element);
            return -1;
        }
        // Content of another kind is stored but not indexed here, so the name lists that BuildTree
        // consults get nothing from it.
        if (contentKind == 1 && content != nullptr) {
            const auto* model = static_cast<const SGML_GROUP*>(content);
            element->modelNames.Fill(model);
            if (model->pExceptions != nullptr) {
                element->exclusions.Fill(static_cast<const SGML_GROUP*>(model->pExceptions->pFirst));
                element->inclusions.Fill(static_cast<const SGML_GROUP*>(model->pExceptions->pSecond));
            }
        }
        // The flags are settled at declaration, so the tag tables must be in place before the DTD
        // is parsed; a table set later does not reach elements declared earlier.
        if (m_pTranslate != nullptr && m_pTranslate->Find(element->pName)) element->nFlags |= CSgmlElement::kTranslate;
        if (m_pIgnore != nullptr && m_pIgnore->Find(element->pName)) element->nFlags |= CSgmlElement::kIgnore;
    }
    return 0;
}

int CSgmlDocument::DeclareEntity(int32_t entityClass, const char* name, int32_t kind, const char* value)
{
    if ((entityClass != 1 && entityClass != 2) || name == nullptr) return -1;
    CSgmlEntity* entity = SgmlAllocEntity();
    if (entity == nullptr) return -1;
    entity->pName = SgmlInternName(name);
    entity->pValue = value;
    entity->nClass = entityClass;
    entity->nKind = kind;
    // Parameter and general entities live in separate bucket arrays, so one name can be declared
    // once in each class without a clash.
    CSgmlEntContainer& bucket = (entityClass == 1 ? m_parameterEntities : m_generalEntities)[Letter(name)];
    if (entity->pName == nullptr || bucket.Add(entity, 1) == nullptr) {
        SgmlReleaseEntity(entity);
        return -1;
    }
    return 0;
}

const CSgmlEntity* CSgmlDocument::FindParameterEntity(const char* name)
{
    return name != nullptr && *name != '\0' ? m_parameterEntities[Letter(name)].FindName(name) : nullptr;
}

const CSgmlEntity* CSgmlDocument::FindGeneralEntity(const char* name)
{
    return name != nullptr && *name != '\0' ? m_generalEntities[Letter(name)].FindName(name) : nullptr;
}

CSgmlElement* CSgmlDocument::FindElement(const char* name)
{
    return name != nullptr && *name != '\0' ? m_elements[Letter(name)].FindName(name) : nullptr;
}

// Tokens read from the file belong to m_tokens and implied tags to m_implied, so each is deleted
// from its own list. The nodes hold plain pointers to both and have to be dropped along with them.
void CSgmlDocument::ReleaseTokens()
{
    for (int32_t i = 0; i < m_tokens.GetCount(); ++i) delete m_tokens[i];
    m_tokens.RemoveAll();
    for (CSgmlTag* tag : m_implied) delete tag;
    m_implied.clear();
    m_nodes.clear();
    m_nFirstTop = -1;
    m_pending.RemoveAll();
}

void CSgmlDocument::FlushRun()
{
    if (m_pending.GetCount() == 0) return;
    const TOKEN_POS* first = m_pending[0];
    if (Family(first->nKind) == 2) {
        // CollectToken lets a run grow only while each record starts where the last one ended, so
        // the sum of lengths is also the span in the file: records at 100 (length 5) and 105
        // (length 3) become one run at 100 of length 8.
        int64_t length = 0;
        for (int32_t i = 0; i < m_pending.GetCount(); ++i) length += m_pending[i]->nLength;
        auto* run = new CSgmlPos;
        run->nOffset = first->nOffset;
        run->nLength = static_cast<int32_t>(length);
        run->nKind = CSgmlPos::kData;
        m_tokens.Add(run);
    }
    m_pending.RemoveAll();
}

void CSgmlDocument::CollectToken(const TOKEN_POS* record)
{
    if (m_pending.GetCount() > 0) {
        const TOKEN_POS* last = m_pending[m_pending.GetCount() - 1];
        // A run is one stretch of the file: markup skipped without a record (a processing
        // instruction) ends it, or its length would cover bytes that are not its text.
        if (Family(record->nKind) == 0 || Family(record->nKind) != Family(m_pending[0]->nKind) ||
            record->nOffset != last->nOffset + last->nLength) {
            FlushRun();
        }
    }
    if (record->nKind != CSgmlPos::kStartTag && record->nKind != CSgmlPos::kEndTag) {
        m_pending.Add(record);
        return;
    }
    auto* tag = new CSgmlTag;
    tag->nOffset = record->nOffset;
    tag->nLength = record->nLength;
    tag->nKind = record->nKind;
    tag->pElement = FindElement(record->pName);
    // Taking the declared element's own name, or else an interned one, gives tags of the same name
    // one pointer whatever their spelling. BuildTree counts names by pointer and depends on this.
    tag->pName = tag->pElement != nullptr ? tag->pElement->pName : SgmlInternName(record->pName);
    m_tokens.Add(tag);
    // An undeclared tag is still kept as a token, with a null element; BuildTree then lets it hold
    // text but closes it at the next start tag.
    if (tag->pElement == nullptr) {
        StructureWarning(std::string("DTDで未定義のタグ(") + (record->pName != nullptr ? record->pName : "") + ")\r\n");
    }
}

void CSgmlDocument::EndTokens()
{
    // The last run has no following record to end it, so it is flushed here, before the tree is
    // built from the tokens. This also empties the pending list, so it holds no record pointers
    // when the chain is freed.
    FlushRun();
    BuildTree();
    SpPoolFreeChain(1);
}

// Answers an index rather than a pointer, because adding a node may move the whole vector.
int32_t CSgmlDocument::NewNode(int32_t kind, CSgmlPos* open)
{
    Node node;
    node.nKind = kind;
    node.pOpen = open;
    m_nodes.push_back(node);
    return static_cast<int32_t>(m_nodes.size() - 1);
}

// Links child after lastChild, or as the first child of parent when there is none yet, or as the
// first top node when parent is -1. The caller's lastChild is moved on, which makes each append a
// single step instead of a walk along the siblings.
void CSgmlDocument::AppendChild(int32_t parent, int32_t& lastChild, int32_t child)
{
    if (lastChild >= 0) {
        m_nodes[static_cast<size_t>(lastChild)].nNext = child;
    } else if (parent >= 0) {
        m_nodes[static_cast<size_t>(parent)].nFirstChild = child;
    } else {
        m_nFirstTop = child;
    }
    lastChild = child;
}

// Makes a start tag that stands for no text in the file. It is owned by m_implied and is not added
// to m_tokens, so the token list stays a record of what was read.
CSgmlTag* CSgmlDocument::ImpliedTag(CSgmlElement* element)
{
    auto* tag = new CSgmlTag;
    tag->nKind = CSgmlPos::kStartTag;
    tag->pElement = element;
    tag->pName = element != nullptr ? element->pName : nullptr;
    tag->byUsed = 1;
    m_implied.push_back(tag);
    return tag;
}

// One open element while the tree is built.
struct CSgmlDocument::Frame
{
    int32_t nNode = -1;
    int32_t nLastChild = -1;
    CSgmlElement* pElement = nullptr;
    std::unique_ptr<CStrPtrContainer> expected;  // the names the model expects next (sequence models)
};

namespace {

// The first names of a token list into set (see the expected set of a sequence model).
void AddFirstNames(const SGML_GROUP* list, CStrPtrContainer& set)
{
    // Goes on past a token only while its connector is '|': "a, b" gives a alone, while "(a | b),
    // c" gives a and b, since the group is entered and the ',' after it ends the walk.
    for (const SGML_GROUP* t = list; t != nullptr; t = t->pNext) {
        if (t->nType == SGML_GROUP::kGroup) {
            AddFirstNames(t->List(), set);
        } else if (t->nType == SGML_GROUP::kName) {
            if (t->Text() != nullptr) set.FindOrAdd(t->Text(), 1);
        } else {
            continue;
        }
        if (t->chConnector != '|') break;
    }
}

// The group token whose list holds token, searched from list down.
const SGML_GROUP* EnclosingGroup(const SGML_GROUP* list, const SGML_GROUP* token, const SGML_GROUP* group)
{
    // Answers the group token itself, not its list, because the caller needs its occurrence sign.
    // Null means that token stands in the outermost list or was not found.
    for (const SGML_GROUP* t = list; t != nullptr; t = t->pNext) {
        if (t == token) return group;
        if (t->nType == SGML_GROUP::kGroup) {
            if (const SGML_GROUP* found = EnclosingGroup(t->List(), token, t)) return found;
        }
    }
    return nullptr;
}

const SGML_GROUP* ModelList(const CSgmlElement& element)
{
    const SGML_GROUP* model = element.Model();
    // A model that is a single group token is entered first.
    if (model != nullptr && model->nType == SGML_GROUP::kGroup && model->pNext == nullptr) return model->List();
    return model;
}

// Rebuilds the expected set as it stands after name: for "a+, b", passing a leaves a and b, as a
// may repeat. A name that the model does not hold leaves the set empty.
void MovePast(CSgmlElement& element, CStrPtrContainer& set, const char* name)
{
    set.Clear();
    const SGML_GROUP* token = element.modelNames.FindName(name);
    if (token == nullptr) return;
    if (token->chOccurrence == '*' || token->chOccurrence == '+') set.FindOrAdd(token->Text(), 1);
    if (token->pNext != nullptr) {
        AddFirstNames(token->pNext, set);
        return;
    }
    // The token is the last in its list, so what may follow is a repeat of its group: in "(a,
    // b)+", passing b expects a again. The search starts at Model() and not ModelList(), which
    // would skip a single outer group and lose its '+' or '*'.
    const SGML_GROUP* group = EnclosingGroup(element.Model(), token, nullptr);
    if (group != nullptr && (group->chOccurrence == '*' || group->chOccurrence == '+')) AddFirstNames(group->List(), set);
}

// Counts by interned name: one pointer stands for a name in every spelling.
using NameCounts = std::unordered_map<const char*, int32_t>;

// Opening an element adds its names with step 1 and closing it takes the same names away with -1,
// so nested elements that list the same name keep it counted until the last of them closes.
void Count(const CModelindex& names, NameCounts& counts, int32_t step)
{
    const auto& index = names.GetIndex();
    for (int32_t k = 0; k < index.GetCount(); ++k) counts[(*index[k])->Text()] += step;
}

bool HoldsPcdata(const CSgmlElement* element) { return element != nullptr && element->modelNames.Holds("#PCDATA"); }

// Whether element's model, at the first level of a sequence, names an element with an omissible
// start tag whose model holds name.
bool ImpliesAtFirstLevel(CSgmlDocument& doc, const CSgmlElement& element, const char* name)
{
    if (!element.modelNames.m_bSequence) return false;
    for (const SGML_GROUP* t = ModelList(element); t != nullptr; t = t->pNext) {
        if (t->nType != SGML_GROUP::kName) continue;
        const CSgmlElement* x = doc.FindElement(t->Text());
        if (x != nullptr && x->chStartOmit == 'o' && x->modelNames.Holds(name)) return true;
    }
    return false;
}

}  // namespace

// Places the tokens with a stack of open elements. A pass of the loop either consumes the token or
// opens or closes one element and looks at the same token again, so a single tag can close several
// elements and imply others before it is placed. Elements still open when the tokens run out stay
// in the tree with a null pClose.
void CSgmlDocument::BuildTree()
{
    m_nodes.clear();
    m_nFirstTop = -1;
    const std::string& doctype = SgmlState().strDoctypeName;
    std::vector<Frame> stack;
    // Open elements, and the names the open elements include and exclude, counted by interned
    // name, so that deep nesting costs no search of the whole stack per tag.
    NameCounts openNames;
    NameCounts included;
    NameCounts excluded;
    int32_t knownToken = -1;
    size_t knownFrom = 0;
    size_t knownAt = SIZE_MAX;
    int32_t topLast = -1;
    bool rootSeen = false;
    int implied = 0;
    const int32_t count = m_tokens.GetCount();

    auto open = [&](CSgmlTag* tag) {
        tag->byUsed = 1;
        const int32_t node = NewNode(1, tag);
        // The node is linked before its frame is pushed, while the top of the stack is still its
        // parent.
        if (stack.empty()) AppendChild(-1, topLast, node);
        else AppendChild(stack.back().nNode, stack.back().nLastChild, node);
        Frame frame;
        frame.nNode = node;
        frame.pElement = tag->pElement;
        if (frame.pElement != nullptr && frame.pElement->modelNames.m_bSequence) {
            frame.expected = std::make_unique<CStrPtrContainer>();
            AddFirstNames(ModelList(*frame.pElement), *frame.expected);
        }
        stack.push_back(std::move(frame));
        if (tag->pElement != nullptr) {
            Count(tag->pElement->inclusions, included, 1);
            Count(tag->pElement->exclusions, excluded, 1);
        }
        ++openNames[tag->pName];
        // The saved search result refers to stack positions, and a new frame makes it stale.
        knownToken = -1;
    };
    // Pops the innermost element and takes back its counts. It does not set pClose, so a caller
    // holding a real end tag must store it first; an element closed by implication keeps null.
    auto close = [&] {
        if (CSgmlElement* element = stack.back().pElement) {
            Count(element->inclusions, included, -1);
            Count(element->exclusions, excluded, -1);
        }
        const auto* openTag = static_cast<const CSgmlTag*>(m_nodes[static_cast<size_t>(stack.back().nNode)].pOpen);
        --openNames[openTag->pName];
        stack.pop_back();
    };
    // Needs an open element, which the loop ensures by dealing with an empty stack first.
    auto leaf = [&](CSgmlPos* pos) {
        pos->byUsed = 1;
        const int32_t node = NewNode(0, pos);
        m_nodes[static_cast<size_t>(node)].nFirstChild = -1;
        AppendChild(stack.back().nNode, stack.back().nLastChild, node);
    };
    auto inStack = [](const char* name, const NameCounts& counts) {
        const auto found = counts.find(name);
        return found != counts.end() && found->second > 0;
    };
    // Whether an open element, from the innermost outwards, has the token's name among its model
    // names or implies an element holding it. Asked again for the same token after each close, the
    // search goes on downwards from where it stopped.
    auto known = [&](int32_t token, const char* name) {
        if (knownToken != token) {
            knownToken = token;
            knownFrom = stack.size();
            knownAt = SIZE_MAX;
        }
        // The earlier answer holds as long as the frame that gave it is still open. Once that
        // frame is popped, the search resumes just below it.
        if (knownAt != SIZE_MAX && knownAt < stack.size()) return true;
        for (size_t k = std::min(knownFrom, stack.size()); k-- > 0;) {
            const CSgmlElement* o = stack[k].pElement;
            if (o != nullptr && (o->modelNames.Holds(name) || ImpliesAtFirstLevel(*this, *o, name))) {
                knownAt = knownFrom = k;
                return true;
            }
        }
        knownFrom = 0;
        knownAt = SIZE_MAX;
        return false;
    };
    // In the model of a sequence: the decision for a start tag in the expected set; 1 accept,
    // 2 implied start tag of *x, 0 none.
    auto walkSet = [&](Frame& f, const char* name, CSgmlElement*& x) {
        // Takes the first entry, in index order, that is the tag itself or an omissible element
        // holding it. With the model "b, a", where b has an omissible start and may hold a, a
        // start tag a is placed in an implied b. The expected set moves on in both cases.
        for (int restart = 0; restart <= kMaxSetRestarts; ++restart) {
            const auto& index = f.expected->GetIndex();
            for (int32_t k = 0; k < index.GetCount(); ++k) {
                const char* entry = *index[k];
                if (SameName(entry, name)) {
                    MovePast(*f.pElement, *f.expected, name);
                    return 1;
                }
                CSgmlElement* e = FindElement(entry);
                if (e != nullptr && e != f.pElement && e->chStartOmit == 'o' && e->modelNames.Holds(name)) {
                    x = e;
                    MovePast(*f.pElement, *f.expected, entry);
                    return 2;
                }
            }
            if (index.GetCount() != 1 || !HoldsPcdata(FindElement(*index[0]))) break;
            // Copied out first, because MovePast empties the set that index refers to.
            const char* only = *index[0];
            MovePast(*f.pElement, *f.expected, only);
        }
        return 0;
    };
    // For a name that the open element's own model lacks. With html as "head, body", head
    // omissible and holding title, a title tag finds head in the expected set: head is implied and
    // the set becomes body. The title tag is then looked at again inside head.
    auto firstImplied = [&](Frame& f, const char* name) -> CSgmlElement* {
        if (f.expected == nullptr) return nullptr;
        const auto& index = f.expected->GetIndex();
        for (int32_t k = 0; k < index.GetCount(); ++k) {
            CSgmlElement* e = FindElement(*index[k]);
            if (e != nullptr && e != f.pElement && e->chStartOmit == 'o' && e->modelNames.Holds(name)) {
                MovePast(*f.pElement, *f.expected, *index[k]);
                return e;
            }
        }
        return nullptr;
    };

    int32_t i = 0;
    while (i < count) {
        CSgmlPos* token = m_tokens[i];
        if (stack.empty()) {
            if (token->nKind == CSgmlPos::kStartTag) {
                auto* tag = static_cast<CSgmlTag*>(token);
                if (rootSeen || doctype.empty()) {
                    open(tag);
                    ++i;
                } else if (SameName(tag->pName, doctype.c_str())) {
                    ++i;
                } else {
                    // The first tag is not the document element, so that element is implied. The
                    // token is not consumed; the next pass places it with the root open.
                    CSgmlTag* root = ImpliedTag(FindElement(doctype.c_str()));
                    // An undeclared root has no element to take a name from, yet it needs one for
                    // the open-name count and for matching its end tag.
                    if (root->pName == nullptr) root->pName = SgmlInternName(doctype.c_str());
                    open(root);
                    rootSeen = true;
                }
            } else if (token->nKind == CSgmlPos::kData) {
                token->byUsed = 1;
                // Text outside all elements gets an element node with a null pOpen, which readers
                // of the tree must allow for. The node is not pushed on the stack, so the stack
                // holds only nodes that have a tag.
                const int32_t node = NewNode(1, nullptr);
                AppendChild(-1, topLast, node);
                const int32_t data = NewNode(0, token);
                m_nodes[static_cast<size_t>(node)].nFirstChild = data;
                ++i;
            } else {
                // An end tag with nothing open gets no node and no warning, though it stays in the
                // token list.
                ++i;
            }
            continue;
        }
        // This reference is good only until open() or close() changes the stack, so the expected
        // set is updated through it before an implied element is opened.
        Frame& f = stack.back();
        CSgmlElement* e = f.pElement;
        const bool omissibleEnd = e != nullptr && e->chEndOmit == 'o';
        if (token->nKind == CSgmlPos::kData) {
            // Text goes to the innermost open element without a look at its model; it neither
            // implies nor closes anything.
            leaf(token);
            ++i;
            continue;
        }
        auto* tag = static_cast<CSgmlTag*>(token);
        const char* name = tag->pName;
        if (token->nKind == CSgmlPos::kEndTag) {
            const auto* openTag = static_cast<const CSgmlTag*>(m_nodes[static_cast<size_t>(f.nNode)].pOpen);
            if (SameName(name, openTag->pName)) {
                token->byUsed = 1;
                m_nodes[static_cast<size_t>(f.nNode)].pClose = token;
                close();
                ++i;
                continue;
            }
            bool ends = e != nullptr && e->CannotHoldElements();
            if (!ends && stack.size() >= 2) {
                // An omissible end gives way to the end tag of an enclosing element at any depth:
                // in ul, li, the tag /ul closes li and then matches ul on the next pass. Without
                // that permission, only the end tag of the direct parent closes the element.
                if (omissibleEnd) {
                    // E's own name was handled above: any other count is an outer element's.
                    const auto open = openNames.find(name);
                    ends = open != openNames.end() && open->second > 0;
                } else {
                    const Frame& parent = stack[stack.size() - 2];
                    const auto* t = static_cast<const CSgmlTag*>(m_nodes[static_cast<size_t>(parent.nNode)].pOpen);
                    ends = SameName(name, t->pName);
                }
            }
            if (ends) {
                close();
                continue;
            }
            // A stray end tag is kept as a leaf, so its place in the document is not lost from the
            // tree.
            leaf(token);
            StructureWarning(std::string("終了タグの構造(") + (name != nullptr ? name : "") + ")!\r\n");
            ++i;
            continue;
        }
        // A start tag.
        enum { kAccept, kClose, kImply } decision = kAccept;
        CSgmlElement* x = nullptr;
        if (e == nullptr) {
            decision = kClose;
        } else if (omissibleEnd && e->CannotHoldElements()) {
            // Exclusions are tested before inclusions and so win over them. The counts cover the
            // whole stack, so elements are closed one by one until the one that excludes the name
            // is gone, even where their end tags are not omissible.
            decision = kClose;
        } else if (inStack(name, excluded)) {
            decision = kClose;
        } else if (inStack(name, included)) {
            // An included element may appear anywhere, so it is accepted without moving the
            // expected set.
            decision = kAccept;
        } else if (e->modelNames.Holds(name)) {
            if (f.expected != nullptr && f.expected->GetIndex().GetCount() > 0) {
                const int walked = walkSet(f, name, x);
                // A tag the model holds but the set does not expect is still accepted, without a
                // warning: order within the model guides implied tags and is not enforced.
                decision = walked == 2 ? kImply : kAccept;
            }
        } else if (!omissibleEnd) {
            if (e->CannotHoldElements()) {
                decision = kClose;
            } else if ((x = firstImplied(f, name)) != nullptr) {
                decision = kImply;
            } else if (SameName(name, e->pName)) {
                decision = kClose;
            } else {
                // The decision stays kAccept, so the unexpected tag is opened inside the current
                // element after the warning.
                StructureWarning(std::string("開始タグの構造(") + (name != nullptr ? name : "") + ")!\r\n");
            }
        } else {
            if (SameName(name, e->pName)) {
                decision = kClose;
            } else if ((x = firstImplied(f, name)) != nullptr) {
                decision = kImply;
            } else {
                decision = kClose;
                // Closing is normal when an outer element can take the tag: with tbody, tr, td
                // open, a new tr closes td, then the old tr, and is accepted in tbody. The warning
                // is for a name that no open element can take.
                if (!known(i, name)) StructureWarning(std::string("開始タグの構造(") + (name != nullptr ? name : "") + ")!\r\n");
            }
        }
        // The count goes back to 0 on an accept and not on a close, so a cycle of implying and
        // closing is stopped too. The 33rd implied tag is refused and the real tag is opened where
        // it stands.
        if (decision == kImply && ++implied > kMaxImpliedChain) decision = kAccept;
        switch (decision) {
        case kAccept:
            implied = 0;
            open(tag);
            ++i;
            break;
        case kClose: close(); break;
        case kImply: open(ImpliedTag(x)); break;
        }
    }
}
