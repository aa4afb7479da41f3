/* The grammar of document type declarations and files of markup declarations. */
%code requires {
#include "modules/markup/CSgmlRecords.h"

// A piece of a literal (arena chain 0): text, or a parameter entity reference (kind 1).
struct SgmlLitPiece
{
    SgmlLitPiece* pNext;
    SgmlLitPiece* pLast;
    int32_t nKind;
    const char* pText;
};
}

%code {
#include "modules/markup/CNameStr.h"
#include "modules/markup/CSgmlDocument.h"
#include "modules/markup/CSgmlDtdScanner.h"
#include "modules/markup/CSpPool.h"
#include "modules/markup/SgmlParseState.h"

#include <cstdlib>
#include <cstring>
#include <string>

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

namespace {

CSgmlDocument* Current() { return SgmlState().pDocument; }

template <class T>
T* NewRecord()
{
    void* memory = SpPoolAlloc(sizeof(T));
    return memory != nullptr ? new (memory) T{} : nullptr;
}

SGML_GROUP* Token(int32_t type, const void* value, int32_t model)
{
    auto* token = NewRecord<SGML_GROUP>();
    if (token == nullptr) return nullptr;
    token->nType = type;
    token->pValue = value;
    token->nModel = model;
    token->pLast = token;
    return token;
}

SGML_GROUP* Append(SGML_GROUP* list, char connector, SGML_GROUP* item)
{
    if (list == nullptr) return item;
    if (item == nullptr) return list;
    list->pLast->chConnector = connector;
    list->pLast->pNext = item;
    list->pLast = item;
    return list;
}

// An occurrence after ")" goes to the group's only token, else to a token wrapping the group.
SGML_GROUP* Occur(SGML_GROUP* list, char occurrence)
{
    if (list == nullptr) return nullptr;
    if (list->pNext == nullptr) {
        list->chOccurrence = occurrence;
        return list;
    }
    SGML_GROUP* wrap = Token(SGML_GROUP::kGroup, list, 1);
    if (wrap != nullptr) wrap->chOccurrence = occurrence;
    return wrap;
}

// A model group inside a token list: a single token stands for itself, a longer list is wrapped.
SGML_GROUP* Nest(SGML_GROUP* list)
{
    if (list == nullptr || list->pNext == nullptr) return list;
    return Token(SGML_GROUP::kGroup, list, 1);
}

void Doctype(const char* name, const char* externalId)
{
    if (Current() == nullptr || name == nullptr) return;
    SgmlState().strDoctypeName = name;
    Current()->SetExternalId(externalId);
}

SgmlLitPiece* Piece(SgmlLitPiece* list, int32_t kind, const char* text)
{
    auto* piece = NewRecord<SgmlLitPiece>();
    if (piece == nullptr || text == nullptr) return list;
    piece->nKind = kind;
    piece->pText = text;
    piece->pLast = piece;
    if (list == nullptr) return piece;
    list->pLast->pNext = piece;
    list->pLast = piece;
    return list;
}

// The literal's text in chain 2, each reference to an internal text entity replaced by its text.
const char* Assemble(const SgmlLitPiece* pieces)
{
    std::string text;
    for (const SgmlLitPiece* p = pieces; p != nullptr; p = p->pNext) {
        if (p->nKind == 1) {
            const CSgmlEntity* entity = Current() != nullptr ? Current()->FindParameterEntity(p->pText) : nullptr;
            if (entity != nullptr && entity->nKind == CSgmlEntity::kText && entity->pValue != nullptr) {
                text += entity->pValue;
            } else {
                text += '%';
                text += p->pText;
            }
        } else {
            text += p->pText;
        }
    }
    char* copy = static_cast<char*>(SpPoolAlloc(text.size() + 1, 2));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

SGML_PAIR* Pair(const void* first, const void* second)
{
    auto* pair = NewRecord<SGML_PAIR>();
    if (pair == nullptr) return nullptr;
    pair->pFirst = first;
    pair->pSecond = second;
    return pair;
}

SGML_PAIR* EntityText(intptr_t kind, const char* value) { return Pair(reinterpret_cast<const void*>(kind), value); }

void DeclareEntity(int32_t entityClass, const char* name, const SGML_PAIR* text)
{
    if (Current() == nullptr || name == nullptr || text == nullptr) return;
    Current()->DeclareEntity(entityClass, name, static_cast<int32_t>(reinterpret_cast<intptr_t>(text->pFirst)),
                             static_cast<const char*>(text->pSecond));
}

void DeclareElement(SGML_GROUP* type, int32_t omission, int32_t contentKind, const void* content)
{
    if (Current() == nullptr || type == nullptr) return;
    Current()->DeclareElements(type, omission, contentKind, content);
}

}  // namespace

int sgmldtd_lex(SGMLDTD_STYPE* value, SGMLDTD_LTYPE* location)
{
    return CSgmlDtdScanner::Lex(*value, *location);
}

void sgmldtd_error(SGMLDTD_LTYPE*, const char* message)
{
    // The generator's own wording is replaced by the parser's messages.
    const bool overflow = std::strstr(message, "exhausted") != nullptr;
    SgmlReportParseError(CSgmlDtdScanner::TokenText(), overflow ? "parser stack overflow" : "parse error");
}

int SgmlParseDtd() { return sgmldtd_parse(); }
}

%define api.pure full
%define api.prefix {sgmldtd_}
%locations
%define parse.error simple

%union {
    const char* text;
    SGML_GROUP* group;
    SGML_PAIR* pair;
    SgmlLitPiece* piece;
    int32_t num;
    char ch;
}

%token <text> WORD NUMERAL NUMWORD LIT_TEXT PE_REF
%token APOS QUOTE PERCENT_BLANK MIN_DD MIN_OD MIN_DO MIN_OO INSTANCE_START
%token K_ANY K_CDATA K_EMPTY K_ENDTAG K_ENTITIES K_ENTITY K_ID K_IDREF K_IDREFS K_LINK K_MD K_NAME K_NAMES
%token K_NDATA K_NMTOKEN K_NMTOKENS K_NOTATION K_NUMBER K_NUMBERS K_NUTOKEN K_NUTOKENS K_PI K_PUBLIC K_RCDATA
%token K_SDATA K_STARTTAG K_SUBDOC K_SYSTEM
%token R_DEFAULT R_PCDATA R_FIXED R_REQUIRED R_CURRENT R_CONREF R_IMPLIED R_NOTATION R_EMPTY
%token MDO_ENTITY MDO_DOCTYPE MDO_ELEMENT MDO_ATTLIST MDO_NOTATION MDO_SHORTREF MDO_USEMAP
%token GRPC_OPT GRPC_PLUS GRPC_REP
%token K_OTHER /* a reserved name the grammar has no place for */

%type <text> name number pe-ref lit-text id-literal param-literal ext-id pe-name
%type <piece> lit-content
%type <group> name-group group-list group-item element-type content-model model-group token-list content-token
%type <group> data-tag-group inclusions exclusions template-group template-list template padding
%type <pair> entity-text exceptions
%type <num> omission
%type <ch> connector occurrence
%type <text> declared-content

%%

start: unit ;

unit: body { SgmlState().nInstanceOffset = -1; }
    | body INSTANCE_START { SgmlState().nInstanceOffset = @2.first_column; YYACCEPT; }
    ;

body: doctype-decl | decl-list ;

attr-spec-list: %empty | attr-spec-list attr-spec ;
attr-spec: name '=' attr-value | attr-value ;
attr-value: R_DEFAULT | name | number | NUMWORD | literal ;

literal: APOS lit-content APOS | QUOTE lit-content QUOTE ;

lit-content: %empty { $$ = nullptr; }
    | lit-content lit-text { $$ = Piece($1, 0, $2); }
    | lit-content pe-ref { $$ = Piece($1, 1, $2); }
    ;

lit-text: LIT_TEXT ;
id-literal: APOS lit-content APOS { $$ = Assemble($2); } | QUOTE lit-content QUOTE { $$ = Assemble($2); } ;
pe-ref: PE_REF ;
name: WORD { $$ = SgmlInternName($1); } ;
number: NUMERAL ;
param-literal: APOS lit-content APOS { $$ = Assemble($2); } | QUOTE lit-content QUOTE { $$ = Assemble($2); } ;

name-group: '(' group-list ')' { $$ = $2; } ;
group-list: group-item | group-list connector group-item { $$ = Append($1, $2, $3); } ;
group-item: name { $$ = Token(SGML_GROUP::kName, $1, 0); }
    | pe-ref { $$ = Token(SGML_GROUP::kPeRef, $1, 0); }
    | name-group { $$ = Token(SGML_GROUP::kGroup, $1, 0); }
    | number { $$ = Token(SGML_GROUP::kName, $1, 0); }
    ;
connector: '&' { $$ = '&'; } | '|' { $$ = '|'; } | ',' { $$ = ','; } ;

decl-pe-ref: pe-ref ;

ext-id: K_SYSTEM id-literal { $$ = $2; }
    | K_SYSTEM { $$ = nullptr; }
    | K_PUBLIC id-literal id-literal { $$ = $3; }
    | K_PUBLIC id-literal { $$ = nullptr; }
    ;

entity-decl: MDO_ENTITY pe-name entity-text '>' { DeclareEntity(1, $2, $3); }
    | MDO_ENTITY name entity-text '>' { DeclareEntity(2, $2, $3); }
    | MDO_ENTITY R_DEFAULT entity-text '>'
    | MDO_ENTITY error '>'
    ;
pe-name: PERCENT_BLANK name { $$ = $2; } ;
entity-text: param-literal { $$ = EntityText(1, $1); }
    | K_CDATA param-literal { $$ = EntityText(2, $2); }
    | K_SDATA param-literal { $$ = EntityText(3, $2); }
    | K_PI param-literal { $$ = EntityText(4, $2); }
    | K_STARTTAG param-literal { $$ = EntityText(5, $2); }
    | K_ENDTAG param-literal { $$ = EntityText(6, $2); }
    | K_MD param-literal { $$ = EntityText(8, $2); }
    | ext-id entity-type { $$ = EntityText(9, $1); }
    | ext-id { $$ = EntityText(9, $1); }
    ;
entity-type: K_SUBDOC | data-kind name '[' attr-spec-list ']' | data-kind name ;
data-kind: K_CDATA | K_NDATA | K_SDATA ;

doctype-decl: MDO_DOCTYPE name ext-id '[' decl-list ']' '>' { Doctype($2, $3); }
    | MDO_DOCTYPE name ext-id '>' { Doctype($2, $3); }
    | MDO_DOCTYPE name '[' decl-list ']' '>' { Doctype($2, nullptr); }
    | MDO_DOCTYPE name '>' { Doctype($2, nullptr); }
    ;

decl-list: %empty
    | decl-list entity-decl
    | decl-list element-decl
    | decl-list attlist-decl
    | decl-list notation-decl
    | decl-list shortref-decl
    | decl-list usemap-decl
    | decl-list decl-pe-ref
    ;

element-decl: MDO_ELEMENT element-type omission declared-content '>' { DeclareElement($2, $3, 0, $4); }
    | MDO_ELEMENT element-type omission content-model '>' { DeclareElement($2, $3, 1, $4); }
    ;
element-type: name { $$ = Token(SGML_GROUP::kName, $1, 0); }
    | name-group { $$ = $1; }
    | name number { $$ = Token(SGML_GROUP::kName, $1, 0); if ($$) $$->nRank = std::atoi($2); }
    | name-group number { $$ = $1; if ($$) $$->nRank = std::atoi($2); }
    | K_LINK { $$ = Token(SGML_GROUP::kName, SgmlInternName("LINK"), 0); }
    ;
omission: %empty { $$ = 0; } | MIN_DD { $$ = 1; } | MIN_OD { $$ = 2; } | MIN_DO { $$ = 3; } | MIN_OO { $$ = 4; } ;
declared-content: K_CDATA { $$ = "CDATA"; } | K_RCDATA { $$ = "RCDATA"; } | K_EMPTY { $$ = "EMPTY"; } ;

content-model: model-group exceptions { $$ = Token(SGML_GROUP::kGroup, $1, 1); if ($$) $$->pExceptions = $2; }
    | model-group { $$ = $1; }
    | K_ANY exceptions { $$ = Token(SGML_GROUP::kReserved, "ANY", 1); if ($$) $$->pExceptions = $2; }
    | K_ANY { $$ = Token(SGML_GROUP::kReserved, "ANY", 1); }
    | pe-ref exceptions { $$ = Token(SGML_GROUP::kPeRef, $1, 1); if ($$) $$->pExceptions = $2; }
    | pe-ref { $$ = Token(SGML_GROUP::kPeRef, $1, 1); }
    ;
model-group: '(' token-list ')' { $$ = $2; }
    | '(' token-list GRPC_OPT { $$ = Occur($2, '?'); }
    | '(' token-list GRPC_PLUS { $$ = Occur($2, '+'); }
    | '(' token-list GRPC_REP { $$ = Occur($2, '*'); }
    ;
token-list: content-token | token-list connector content-token { $$ = Append($1, $2, $3); } ;
content-token: R_PCDATA { $$ = Token(SGML_GROUP::kReserved, "#PCDATA", 1); }
    | name { $$ = Token(SGML_GROUP::kName, $1, 1); }
    | name occurrence { $$ = Token(SGML_GROUP::kName, $1, 1); if ($$) $$->chOccurrence = $2; }
    | pe-ref { $$ = Token(SGML_GROUP::kPeRef, $1, 1); }
    | model-group { $$ = Nest($1); }
    | data-tag-group { $$ = $1; }
    ;
occurrence: '?' { $$ = '?'; } | '+' { $$ = '+'; } | '*' { $$ = '*'; } ;
data-tag-group: '[' name ',' data-tag-pattern ']' occurrence { $$ = Token(SGML_GROUP::kDataTagGroup, nullptr, 1); if ($$) $$->chOccurrence = $6; }
    | '[' name ',' data-tag-pattern ']' { $$ = Token(SGML_GROUP::kDataTagGroup, nullptr, 1); }
    ;
data-tag-pattern: template-group ',' padding | template ',' padding | template-group | template ;
template-group: '(' template-list ')' { $$ = $2; } ;
template-list: template | template-list '|' template { $$ = Append($1, '|', $3); } ;
template: param-literal { $$ = Token(SGML_GROUP::kTemplate, $1, 1); } ;
padding: param-literal { $$ = Token(SGML_GROUP::kTemplate, $1, 1); } ;

exceptions: exclusions inclusions { $$ = Pair($1, $2); }
    | exclusions { $$ = Pair($1, nullptr); }
    | inclusions { $$ = Pair(nullptr, $1); }
    ;
inclusions: '+' name-group { $$ = $2; } ;
exclusions: '-' name-group { $$ = $2; } ;

attlist-decl: MDO_ATTLIST attlist-items '>' | MDO_ATTLIST error '>' ;
attlist-items: attlist-item | attlist-items attlist-item ;
attlist-item: name | number | NUMWORD | literal | K_CDATA | K_ENTITY | K_ENTITIES | K_ID | K_IDREF | K_IDREFS
    | K_NAME | K_NAMES | K_NMTOKEN | K_NMTOKENS | K_NUMBER | K_NUMBERS | K_NUTOKEN | K_NUTOKENS | K_NOTATION
    | name-group | R_FIXED | R_DEFAULT | R_REQUIRED | R_CURRENT | R_CONREF | R_IMPLIED | R_NOTATION | pe-ref
    | K_LINK | '='
    ;

notation-decl: MDO_NOTATION name notation-id '>' | MDO_NOTATION error '>' ;
notation-id: ext-id ;

shortref-decl: MDO_SHORTREF name map-list '>' | MDO_SHORTREF error '>' ;
map-list: param-literal name | map-list param-literal name ;

usemap-decl: MDO_USEMAP map-name name '>'
    | MDO_USEMAP map-name name-group '>'
    | MDO_USEMAP map-name '>'
    | MDO_USEMAP map-name pe-ref '>'
    | MDO_USEMAP error '>'
    ;
map-name: name | R_EMPTY | pe-ref ;

%%
