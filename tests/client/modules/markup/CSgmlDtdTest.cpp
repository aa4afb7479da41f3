/*
 * Feeds DTD text to the parser and checks the element models, entities and messages it leaves
 * behind. Most tests pass an empty document and one DTD to an SgmlRun, then look declarations up
 * by name and turn models into text with SgmlModelText. Declarations belong to the run's document,
 * so each case gets a fresh run and everything looked up is used while that run lives. The last
 * test reads the HTML 4.01 DTDs installed on the system.
 */
#include "SgmlTestSupport.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row holds a DTD text and the models expected from it; several elements can be checked for
// one text, including ones that must not exist.
struct DtdCase
{
    const char* name;
    std::string dtd;
    std::vector<std::pair<const char*, const char*>> elements;  // element name, expected model text
};

// Declarations of a DTD file to the model they build.
TEST(SgmlDtd, DeclarationsBuildTheModel)
{
    // The expected text begins with the start and end tag omission, "-" for required and "o" for
    // omissible, and has neither when the declaration gives none. Then come the model and its
    // exceptions; "none" stands for an element that was not declared. Some rows look a name up in
    // another case, such as S for s, because lookup ignores case. The nested section row shows
    // that an INCLUDE within an IGNORE stays ignored, while c behind it is declared.
    const std::vector<DtdCase> cases = {
        {"name group with omission 3", "<!ELEMENT (a|b) - O (#PCDATA)>", {{"a", "-o (#PCDATA)"}, {"b", "-o (#PCDATA)"}}},
        {"repeated sequence", "<!ELEMENT x - - ( a , b )*>", {{"x", "-- ((a,b)*)"}}},
        {"repeated single token", "<!ELEMENT x - - ( a )*>", {{"x", "-- (a*)"}}},
        {"nested groups and occurrences", "<!ELEMENT t - - (c?, (d*|e+), f)>", {{"t", "-- (c?,(d*|e+),f)"}}},
        {"declared content", "<!ELEMENT br - O EMPTY><!ELEMENT s - - CDATA>", {{"br", "-o EMPTY"}, {"S", "-- CDATA"}}},
        {"no omission", "<!ELEMENT x (#PCDATA)>", {{"x", "(#PCDATA)"}}},
        {"ANY with exceptions", "<!ELEMENT x O O ANY -(y) +(z)>", {{"x", "oo ANY -(y) +(z)"}}},
        {"model with exceptions", "<!ELEMENT body O O (p)* -(a) +(ins|del)>", {{"body", "oo ((p*)) -(a) +(ins|del)"}}},
        {"lower-case keywords", "<!element p - o (#pcdata)>", {{"p", "-o (pcdata)"}}},
        {"first declaration wins", "<!ELEMENT a - - EMPTY><!ELEMENT A - O CDATA>", {{"a", "-- EMPTY"}}},
        {"ATTLIST consumed", "<!ATTLIST p id ID #IMPLIED align (l|r) 'l' -- note -- >\n<!ELEMENT p - - EMPTY>",
         {{"p", "-- EMPTY"}}},
        {"element named O", "<!ELEMENT O - - (#PCDATA)>", {{"O", "-- (#PCDATA)"}}},
        {"name with colon", "<!ELEMENT w:instrText - - (#PCDATA)>", {{"w:instrText", "-- (#PCDATA)"}}},
        {"comments and processing instructions", "<!-- a -- b --><?pi x><!ELEMENT p - - EMPTY -- why -->",
         {{"p", "-- EMPTY"}}},
        {"parameter entity in a model", "<!ENTITY % inline \"#PCDATA|b|i\"><!ELEMENT p - - (%inline;)*>",
         {{"p", "-- ((#PCDATA|b|i)*)"}}},
        {"parameter entity inside a literal", "<!ENTITY % a \"b|c\"><!ENTITY % x \"%a;|d\"><!ELEMENT p - - (%x;)>",
         {{"p", "-- (b|c|d)"}}},
        {"parameter entity naming elements", "<!ENTITY % h \"h1|h2\"><!ELEMENT (%h;) - - (#PCDATA)>",
         {{"h1", "-- (#PCDATA)"}, {"H2", "-- (#PCDATA)"}}},
        {"nested INCLUDE and IGNORE",
         "<![ INCLUDE [ <![ IGNORE [ <!ELEMENT a - - EMPTY> <![ INCLUDE [ <!ELEMENT b - - EMPTY> ]]> ]]>\n"
         "<!ELEMENT c - - EMPTY> ]]>",
         {{"a", "none"}, {"b", "none"}, {"c", "-- EMPTY"}}},
        {"marked section keyword from an entity", "<!ENTITY % r 'IGNORE'><![ %r; [<!ELEMENT a - - EMPTY>]]><!ELEMENT b - - EMPTY>",
         {{"a", "none"}, {"b", "-- EMPTY"}}},
    };
    CmsgScopedRecorder boxes;
    for (const DtdCase& c : cases) {
        // A new run for each case, as the first declaration of a name wins and names such as a and
        // p recur in the table.
        SgmlRun run;
        EXPECT_EQ(run.Parse("", {c.dtd}), 0) << c.name;
        // Every row is valid input, so even a warning that leaves the model right is a failure.
        EXPECT_EQ(run.Log(), "") << c.name;
        for (const auto& [name, model] : c.elements) {
            EXPECT_EQ(SgmlModelText(run.doc.FindElement(name)), model) << c.name << ": " << name;
        }
    }
}

TEST(SgmlDtd, EntitiesKeepKindAndValue)
{
    SgmlRun run;
    ASSERT_EQ(run.Parse("", {"<!ENTITY % x SYSTEM 'a.dtd'>\n<!ENTITY % p PUBLIC '-//X//EN'>\n"
                             "<!ENTITY % q PUBLIC '-//X//EN' \"q.ent\">\n<!ENTITY amp CDATA \"&#38;\">\n"
                             "<!ENTITY t 'text'><!ENTITY t 'second'><!ENTITY % x 'again'>\n"}),
              0);
    struct Row
    {
        // Points into the run's document, so the rows are good only as long as run is.
        const CSgmlEntity* entity;
        int32_t kind;
        const char* value;
    };
    // Kind 9 is an external entity, SYSTEM or PUBLIC, 2 a CDATA one and 1 a plain literal. A
    // PUBLIC identifier without a system one leaves the value null. The first declaration wins, so
    // t keeps "text" and x stays external despite the later literal.
    const std::vector<Row> rows = {
        {run.doc.FindParameterEntity("x"), 9, "a.dtd"},
        {run.doc.FindParameterEntity("p"), 9, nullptr},
        {run.doc.FindParameterEntity("q"), 9, "q.ent"},
        {run.doc.FindGeneralEntity("amp"), 2, "&#38;"},
        {run.doc.FindGeneralEntity("t"), 1, "text"},
    };
    for (const Row& r : rows) {
        // Must be an ASSERT, since the lines below dereference the entity, even in their failure
        // messages.
        ASSERT_NE(r.entity, nullptr);
        EXPECT_EQ(r.entity->nKind, r.kind) << r.entity->pName;
        if (r.value == nullptr) EXPECT_EQ(r.entity->pValue, nullptr) << r.entity->pName;
        else EXPECT_STREQ(r.entity->pValue, r.value);
    }
    EXPECT_EQ(run.doc.FindGeneralEntity("x"), nullptr) << "parameter and general entities are apart";
}

// Entities each naming the next; declared from the outermost in, so that no literal finds the entity
// it names declared yet and each reference stays to be expanded level by level.
std::string NestedEntities(int levels)
{
    std::string dtd;
    // With levels = 3 this writes e2 as '%e1;' and e1 as '%e0;'; then e0 and the reference %e2;
    // follow, so three entities are open when the element is read.
    for (int i = levels - 1; i >= 1; --i) {
        dtd += "<!ENTITY % e" + std::to_string(i) + " '%e" + std::to_string(i - 1) + ";'>\n";
    }
    dtd += "<!ENTITY % e0 '<!ELEMENT z - - EMPTY>'>\n";
    return dtd + "%e" + std::to_string(levels - 1) + ";\n";
}

TEST(SgmlDtd, SixteenNestedEntitiesExpandAndTheSeventeenthFails)
{
    CmsgScopedRecorder boxes;
    {
        // The inner block ends this run before the failing one starts, so the z declared here
        // cannot be mistaken for one declared there.
        SgmlRun run;
        EXPECT_EQ(run.Parse("", {NestedEntities(16)}), 0);
        EXPECT_EQ(SgmlModelText(run.doc.FindElement("z")), "-- EMPTY");
    }
    SgmlRun run;
    EXPECT_EQ(run.Parse("", {NestedEntities(17)}), -1);
    EXPECT_NE(run.Log().find("error: 実体参照解析スタックオーバーフロー"), std::string::npos) << run.Log();
    // The element stands in the innermost entity, which is the one that was not opened.
    EXPECT_EQ(run.doc.FindElement("z"), nullptr);
}

TEST(SgmlDtd, ProblemsAreReportedWithTheirLines)
{
    // log is a part of the text to be found in the log, or empty when nothing may be logged.
    struct Case
    {
        const char* name;
        std::string dtd;
        int result;
        std::string log;
    };
    const std::vector<Case> cases = {
        {"syntax error after CR LF lines", "<!ELEMENT a - - EMPTY>\r\n\r\n<!ENTITY x 5 >", 0,
         "(3行目): 'エラー文字 = 5': parse error\r\n"},
        // The literal's three line breaks count where it is written, not where it is expanded.
        {"lines of an entity's text are not counted", "<!ENTITY % d '\n\n\n'>\n%d;\n<!ENTITY y 5 >", 0,
         "(6行目): 'エラー文字 = 5': parse error\r\n"},
        {"unrecoverable error", "<!ELEMENT a - - (b,)>", -1, "parse error"},
        {"JIS-encoded file", "\x1b$B<!ELEMENT a - - EMPTY>", 0, "error: 入力ファイルはJISコードでエンコードされています。"},
        {"unterminated literal", "<!ENTITY x 'abc", -1, "parse error"},
        {"unterminated comment", "<!ELEMENT a - - EMPTY><!-- never closed", 0, ""},
        {"unterminated marked section", "<![ IGNORE [ <!ELEMENT a - - EMPTY>", 0, ""},
    };
    CmsgScopedRecorder boxes;
    for (const Case& c : cases) {
        SgmlRun run;
        EXPECT_EQ(run.Parse("", {c.dtd}), c.result) << c.name;
        // An empty text is found in any string, so the silent cases need an exact comparison.
        if (c.log.empty()) EXPECT_EQ(run.Log(), "") << c.name;
        else EXPECT_NE(run.Log().find(c.log), std::string::npos) << c.name << ": " << run.Log();
    }
}

TEST(SgmlDtd, AFileOfDeclarationsHasNoInstance)
{
    SgmlRun run;
    ASSERT_EQ(run.Parse("<!ELEMENT a - - EMPTY>\n"), 0);
    // Without a DOCTYPE or a start tag the document's text is read as declarations, which leave no
    // records.
    EXPECT_EQ(run.doc.GetTokens().GetCount(), 0);
    EXPECT_EQ(SgmlModelText(run.doc.FindElement("a")), "-- EMPTY");
}

}  // namespace

namespace {

// The HTML 4.01 DTDs of Debian's w3c-sgml-lib, with their entity sets.
TEST(SgmlDtd, Html401DtdsParseWithoutErrors)
{
    const std::string folder = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224/";
    for (const char* name : {"loose.dtd", "strict.dtd", "frameset.dtd"}) {
        CmsgScopedRecorder boxes;
        SgmlRun run;
        const std::string path = folder + name;
        // Slot 0 is the document, here absent, and slot 1 the first DTD. The DTD is read where it
        // is installed, so that the entity sets beside it can be opened.
        const char* paths[CSgmlDocument::kPathCount] = {nullptr, path.c_str()};
        const std::string log = (run.Folder().Path() / "log.txt").string();
        // The array holds bare pointers, so the strings path and log have to live until Parse
        // returns.
        paths[CSgmlDocument::kErrorLogPath] = log.c_str();
        ASSERT_EQ(run.doc.Parse(paths, {}), 0) << name;
        EXPECT_EQ(ReadWholeFile(log), "") << name;
        // The frameset DTD names the transitional one by a public identifier only, which is never
        // resolved: it declares nothing of its own.
        if (std::string(name) == "frameset.dtd") continue;
        const CSgmlElement* p = run.doc.FindElement("p");
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->chStartOmit, '-');
        // The DTD writes a capital O; the omission is stored in lower case.
        EXPECT_EQ(p->chEndOmit, 'o');
        // The content of p comes from nested parameter entities, so finding em shows they were
        // expanded, and the missing div that the names are not simply all accepted.
        EXPECT_TRUE(p->modelNames.Holds("#pcdata") && p->modelNames.Holds("em") && !p->modelNames.Holds("div")) << name;
        EXPECT_EQ(SgmlModelText(run.doc.FindElement("br")), "-o EMPTY") << name;
        EXPECT_EQ(SgmlModelText(run.doc.FindElement("tbody")), "oo (TR+)") << name;
        const CSgmlElement* head = run.doc.FindElement("head");
        ASSERT_NE(head, nullptr) << name;
        // These are allowed by the +(...) part of the declaration and are kept apart from the
        // names in the model.
        EXPECT_TRUE(head->inclusions.Holds("script") && head->inclusions.Holds("meta")) << name;
        // The exclusion is what forbids an anchor inside another one.
        EXPECT_TRUE(run.doc.FindElement("a")->exclusions.Holds("A")) << name;
        const CSgmlEntity* nbsp = run.doc.FindGeneralEntity("nbsp");
        ASSERT_NE(nbsp, nullptr) << name;
        // The character reference is stored as written, not turned into a character.
        EXPECT_STREQ(nbsp->pValue, "&#160;");
    }
}

}  // namespace
