/* The grammar of a document instance. */
%code requires {
#include "modules/markup/CSgmlRecords.h"
}

%code {
#include "modules/markup/CSgmlDocScanner.h"
#include "modules/markup/CSgmlDocument.h"
#include "modules/markup/CSpPool.h"
#include "modules/markup/SgmlParseState.h"

#include <cstring>

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

namespace {

// A token record spanning the item's bytes (arena chain 1); null after the out-of-memory message.
TOKEN_POS* Record(const SGMLDOC_LTYPE& span, int32_t kind, const char* name)
{
    void* memory = SpPoolAlloc(sizeof(TOKEN_POS), 1);
    if (memory == nullptr) {
        CSgmlDocument::OutOfMemory();
        return nullptr;
    }
    auto* record = new (memory) TOKEN_POS{};
    record->nOffset = span.first_column;
    record->nLength = span.last_column - span.first_column;
    record->nKind = kind;
    record->pName = name;
    return record;
}

void Collect(TOKEN_POS* record)
{
    if (record != nullptr && SgmlState().pDocument != nullptr) SgmlState().pDocument->CollectToken(record);
}

}  // namespace

int sgmldoc_lex(SGMLDOC_STYPE* value, SGMLDOC_LTYPE* location)
{
    return CSgmlDocScanner::Lex(*value, *location);
}

void sgmldoc_error(SGMLDOC_LTYPE*, const char* message)
{
    const bool overflow = std::strstr(message, "exhausted") != nullptr;
    SgmlReportParseError(CSgmlDocScanner::TokenText(), overflow ? "parser stack overflow" : "parse error");
}

int SgmlParseDocument() { return sgmldoc_parse(); }
}

%define api.pure full
%define api.prefix {sgmldoc_}
%locations
%define parse.error simple

%union {
    const char* text;
    TOKEN_POS* pos;
}

%token <text> WORD
%token STAGO ETAGO TAGC NET MDC GROUP RESERVED NUMERAL NUMWORD VALUE DATA DATA2 ENTITY_REF CHAR_REF COMMENT
%token MS_INCLUDE MS_END MS_START USEMAP_OPEN USELINK_OPEN R_EMPTY R_RESTORE R_INITIAL BAD

%type <pos> start-tag end-tag content markup-decl

%%

start: document ;

document: body {
        if (SgmlState().pDocument != nullptr) SgmlState().pDocument->EndTokens();
    }
    ;

body: items ;

items: %empty
    | items start-tag { Collect($2); if (CSgmlDocument::s_bOutOfMemory) YYABORT; }
    | items end-tag { Collect($2); if (CSgmlDocument::s_bOutOfMemory) YYABORT; }
    | items content { Collect($2); if (CSgmlDocument::s_bOutOfMemory) YYABORT; }
    | items markup-decl { Collect($2); if (CSgmlDocument::s_bOutOfMemory) YYABORT; }
    ;

start-tag: STAGO doctype-spec WORD attrs TAGC { $$ = Record(@$, 9, nullptr); }
    | STAGO WORD attrs TAGC { $$ = Record(@$, 1, $2); }
    | STAGO TAGC { $$ = Record(@$, 9, nullptr); }
    | STAGO WORD attrs NET { $$ = Record(@$, 1, $2); }
    | STAGO error TAGC { $$ = nullptr; }
    | STAGO error NET { $$ = nullptr; }
    | STAGO doctype-spec WORD error TAGC { $$ = nullptr; }
    | STAGO WORD error TAGC { $$ = Record(@$, 4, nullptr); }
    | STAGO WORD error NET { $$ = Record(@$, 4, nullptr); }
    ;

end-tag: ETAGO doctype-spec WORD TAGC { $$ = Record(@$, 9, nullptr); }
    | ETAGO WORD TAGC { $$ = Record(@$, 2, $2); }
    | ETAGO TAGC { $$ = Record(@$, 9, nullptr); }
    | NET { $$ = Record(@$, 3, nullptr); }
    | ETAGO error TAGC { $$ = nullptr; }
    ;

content: DATA { $$ = Record(@$, 4, nullptr); }
    | DATA2 { $$ = Record(@$, 5, nullptr); }
    | CHAR_REF { $$ = Record(@$, 7, nullptr); }
    | ENTITY_REF { $$ = Record(@$, 6, nullptr); }
    | marked-section { $$ = Record(@$, 9, nullptr); }
    ;

markup-decl: usemap { $$ = Record(@$, 9, nullptr); }
    | uselink { $$ = Record(@$, 9, nullptr); }
    | COMMENT { $$ = Record(@$, 9, nullptr); }
    ;

attrs: %empty | attrs attr ;
attr: WORD '=' value | value ;
value: RESERVED | WORD | NUMERAL | NUMWORD | VALUE ;

doctype-spec: GROUP ;

marked-section: MS_INCLUDE | MS_END | MS_START MS_END ;

usemap: USEMAP_OPEN map-name WORD MDC | USEMAP_OPEN map-name doctype-spec MDC | USEMAP_OPEN map-name MDC ;
map-name: WORD | R_EMPTY ;
uselink: USELINK_OPEN link-name WORD MDC ;
link-name: link-set | R_EMPTY | R_RESTORE ;
link-set: WORD | R_INITIAL ;

%%
