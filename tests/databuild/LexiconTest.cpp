// EDICT and ENAMDICT excerpts in their own format (EUC-JP) through the data build: the entries it
// writes, their classes, conjugation types and translations, compiled into a dictionary.

#include "DataBuild.h"
#include "WordForms.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDFile.h"
#include "dict/JDRecord.h"
#include "dict/JDWordLookup.h"
#include "entry/JDEntry.h"

#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Euc(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kEUCJP, utf8, out);
    return out;
}

// The entry sources (UTF-8) the build writes for an excerpt.
std::vector<std::string> Sources(const std::string& utf8Lines, bool names, LossReport& report)
{
    std::istringstream in(Euc(utf8Lines));
    std::vector<std::string> out;
    for (const LexEntry& e : ReadLexicon(in, names, report))
        out.push_back(Utf8(EntrySource(e)));
    return out;
}

// One EDICT line and the entry source the build writes for it with the given English verbs.
struct VerbSourceCase {
    const char* line;
    const char* source;
};

void ExpectVerbSources(const std::vector<VerbSourceCase>& cases, const EnglishVerbs& verbs)
{
    for (const VerbSourceCase& c : cases) {
        LossReport report;
        std::istringstream in(Euc(c.line));
        const std::vector<LexEntry> entries = ReadLexicon(in, false, report);
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(Utf8(EntrySource(entries.front(), nullptr, &verbs)), c.source) << c.line;
    }
}

TEST(Lexicon, EdictTagsBecomeClassesConjugationTypesAndTranslations)
{
    struct Case {
        const char* line;
        std::vector<std::string> sources;
    };
    const Case cases[] = {
        {"真 [ま] /(pref) (1) just/right/(pref) (2) pure/genuine/(n) (3) truth/", {"*真(N)|ま = truth(N)\n"}},
        {"読む [よむ] /(v5m,vt) (1) to read/(v5m,vt) (2) to count/(P)/", {"*読む(V,M5)|よむ\n+(1が 2を,か)\n= 1 read(V) 2\n= 1 count(V) 2\n"}},
        {"食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on (e.g. a salary)/(P)/",
         {"*食べる(V,UL)|たべる\n+(1が 2を,か)\n= 1 eat(V) 2\n= 1 live(V) (on(P) 2)\n"}},
        {"書く [かく] /(v5k,vt) to write/(P)/", {"*書く(V,K5)|かく\n+(1が 2を,か)\n= 1 write(V) 2\n"}},
        {"見る [みる] /(v1,vt) to look at/(P)/", {"*見る(V,UL)|みる\n+(1が 2を,か)\n= 1 look(V) (at(P) 2)\n"}},
        {"行く [いく] /(v5k-s,vi) to go/(P)/", {"*行く(V,K1)|いく\n+(1が)\n= 1 go(V)\n"}},
        {"役立つ [やくだつ] /(v5t,vi) to be helpful/(P)/", {"*役立つ(V,T5)|やくだつ\n+(1が)\n= 1 be(V) helpful(A)\n"}},
        {"恐れる [おそれる] /(v1,vt) to be afraid of/(P)/",
         {"*恐れる(V,UL)|おそれる\n+(1が 2を,か)\n= 1 be(V) afraid(A) (of(P) 2)\n"}},
        // 来る is also a kana word: くる and くれ on the stem く, and the stems き (きます, きた) and こ
        // (こない, こよう) that its kanji reading cannot give.
        {"来る [くる] /(vk,vi) to come/(P)/",
         {"*くる(V,K2)|きる|こる\n+(1が)\n= 1 come(V)\n", "*来る(V,K2)|くる\n+(1が)\n= 1 come(V)\n"}},
        // The kana of a rare line's slang sense is no headword: きてる is the きて of 来る and いる.
        {"来てる [きてる] /(exp,v1) (1) to be coming/(exp,v1) (2) (sl) (uk) to be popular/",
         {"*来てる(N)|きてる = \"to be coming\"(N)/NODEF/NOINDEF/\n= \"to be popular\"(N)/NODEF/NOINDEF/\n",
          "*来てる(V,UL)|きてる\n+(1が)\n= 1 be(V) coming(A)\n= 1 be(V) popular(A)\n"}},
        {"挙げる [あげる] /(v1,vi) to raise one's hand/(P)/",
         {"*挙げる(V,UL)|あげる\n+(1が)\n= 1 raise(V) hand(N)/ones1/\n"}},
        {"有る [ある] /(v5r-i,vi) (uk) to exist/(P)/",
         {"*ある(V,RR)\n+(1が)\n= 1 exist(V)\n", "*有る(V,RR)|ある\n+(1が)\n= 1 exist(V)\n"}},
        // A conjugating adjective is a predicate with its subject; the adjective stays its head word.
        {"高い [たかい] /(adj-i) (1) high/tall/(adj-i) (2) expensive/(P)/",
         {"*高い(A,A1)|たかい\n+(1が)\n= 1 be(V) high(A)/ATTR/\n= 1 be(V) expensive(A)/ATTR/\n"}},
        {"静か [しずか] /(adj-na) quiet/silent/(P)/", {"*静かな(A,D1)|しずかな\n+(1が)\n= 1 be(V) quiet(A)/ATTR/\n"}},
        {"勉強 [べんきょう] /(n,vs) study/(P)/",
         {"*勉強(N)|べんきょう = study(N)\n", "*勉強する(V,S2)|べんきょうする\n+(1が 2を,か)\n= 1 study(V) 2\n"}},
        // A する noun EDICT calls intransitive keeps a frame without object.
        {"成長 [せいちょう] /(n,vs,vi) growth/(P)/",
         {"*成長(N)|せいちょう = growth(N)\n", "*成長する(V,S2)|せいちょうする\n+(1が)\n= 1 growth(V)\n"}},
        {"時々 [ときどき] /(adv,n) sometimes/(P)/", {"*時々(D)|ときどき = sometimes(D)\n", "*時々(N)|ときどき = sometimes(N)\n"}},
        {"枚 [まい] /(ctr) counter for flat things/", {"*枚(N)|まい = \"counter for flat things\"/CAT_JOSUSHI/\n"}},
        {"此の [この] /(adj-pn) (uk) this/(P)/", {"*この(A) = this(DM)\n", "*此の(A)|この = this(DM)\n"}},
        {"其の [その] /(adj-pn) (uk) the/that/(P)/", {"*その(A) = the(DM)\n", "*其の(A)|その = the(DM)\n"}},
        {"珍紛漢 [ちんぷんかん] /(n) gibberish/", {"*珍紛漢(N)|ちんぷんかん = gibberish(N)\n"}},
        {"私 [わたし] /(pn) I/me/(P)/", {"*私(N)|わたし = I(I)\n"}},
        {"此れ [これ] /(pn) (1) (uk) this/this one/(P)/", {"*これ(N) = this(N)/NODEF/NOINDEF/\n", "*此れ(N)|これ = this(N)/NODEF/NOINDEF/\n"}},
        // A reflexive pronoun and a gloss led by a preposition take no article either.
        {"自分自身 [じぶんじしん] /(pn) oneself/myself/(P)/",
         {"*自分自身(N)|じぶんじしん = oneself(N)/NODEF/NOINDEF/\n"}},
        {"自分で [じぶんで] /(exp) by myself/in person/by oneself/(P)/",
         {"*自分で(N)|じぶんで = \"by myself\"(N)/NODEF/NOINDEF/\n"}},
        {"東京 [とうきょう] /(n) Tokyo/(P)/", {"*東京(N)|とうきょう = Tokyo(PN)\n"}},
        // A name of several capitalised words is a proper noun too; a capitalised phrase is not.
        {"甲 [こう] /(n) Party A/", {"*甲(N)|こう = \"Party A\"(PN)\n"}},
        // Left out: an expression of particles (the analysis reads the particles), a rare affix of
        // one kana, and an acronym (kept as written); an obsolete kana reading is no headword and
        // no reading.
        {"とは /(exp,prt) (1) indicates word or phrase being defined/(exp,prt) (2) with/(P)/", {}},
        {"こ /(suf) (1) (abbr) doing/in such a state/", {}},
        {"ＵＲＬ [ユーアールエル] /(n) (comp) uniform resource locator/URL/", {}},
        {"ＣＤ−ＲＯＭ [シーディーロム] /(n) compact disk read-only memory/CD-ROM/", {}},
        // A number written in digits is the number grammar's, which keeps the digits as written.
        {"１１ [じゅういち] /(num) (1) eleven/11/(n) (2) jack (playing card)/", {}},
        {"海鼠 [こ] /(ok) (n) (uk) sea cucumber (Holothuroidea spp.)/", {"*海鼠(N) = \"sea cucumber\"(N)\n"}},
        {"英語 [えいご] /(n) English language/(P)/", {"*英語(N)|えいご = \"English language\"(N)\n"}},
        // A prefix that joins any noun is a word of its own beside the noun of its spelling: it
        // binds to the noun after it and is written against it. One that mostly begins compounds
        // (真 of 真っ白) stays out, see 真 above. One that points at its noun is its determiner.
        {"非 [ひ] /(n) (1) fault/error/(pref) (2) non-/un-/(P)/",
         {"*非(N)|ひ = fault(N)\n", "*非(N) [NN,NW]\n+$/接頭辞/ = non-@(N)\n"}},
        {"各 [かく] /(pref) each/every/all/(P)/", {"*各(N) [NN,NW]\n+$/接頭辞/ = each(N)\n"}},
        {"現 [げん] /(pref) current/present/", {"*現(N) [NN,NW]\n+$/接頭辞/ = current(N)\n"}},
        {"本 [ほん] /(n) (1) book/volume/(pref) (2) this/(P)/",
         {"*本(N)|ほん = book(N)\n", "*本(N) [NN,NW]\n+$/接頭辞/ = this(DM)\n"}},
    };
    for (const Case& c : cases) {
        LossReport report;
        EXPECT_EQ(Sources(c.line, false, report), c.sources) << c.line;
    }
}

// Within a line, senses a reader of today's manuals meets last go last: archaic, obscure and
// onomatopoeic ones, and in the noun the gerund a する noun is glossed with when the noun it is made
// from is there too.
TEST(Lexicon, RareSensesComeAfterTheCommonOnes)
{
    struct Case {
        const char* line;
        const char* source;  // the entry the line's first source is
    };
    const Case cases[] = {
        {"扱う [あつかう] /(v5u,vt) (1) (arch) to mediate/(v5u,vt) (2) to handle/(P)/",
         "*扱う(V,W5)|あつかう\n+(1が 2を,か)\n= 1 handle(V) 2\n= 1 mediate(V) 2\n"},
        {"ざっと /(adv) (1) (on-mim) splashing/(adv) (2) roughly/(P)/", "*ざっと(D) = roughly(D)\n= splashing(D)\n"},
        {"本意 [ほんい] /(n) (1) (obsc) real motive/(n) (2) true will/", "*本意(N)|ほんい = \"true will\"(N)\n= \"real motive\"(N)\n"},
        {"ブロック /(n,vs) (1) blocking/(n) (2) block/(P)/", "*ブロック(N) = block(N)\n= blocking(N)\n"},
        {"凍結 [とうけつ] /(n,vs) (1) freezing/(n) (2) freeze/(P)/", "*凍結(N)|とうけつ = freeze(N)\n= freezing(N)\n"},
        // A gerund with no noun of its own beside it keeps its place.
        {"フリーズ /(n,vs) (1) freezing/(n) (2) frieze/(P)/", "*フリーズ(N) = freezing(N)\n= frieze(N)\n"},
    };
    for (const Case& c : cases) {
        LossReport report;
        const std::vector<std::string> sources = Sources(c.line, false, report);
        ASSERT_FALSE(sources.empty()) << c.line;
        EXPECT_EQ(sources.front(), c.source) << c.line;
    }
}

TEST(Lexicon, LossesAreCountedByKind)
{
    LossReport report;
    const std::vector<std::string> sources = Sources(
        "が /(prt) indicates the subject/\n"                  // particles come from the hand-written words
        "漢語 [かんご] /(n) (1) Chinese word/(n) (2) 漢/\n"   // a gloss that is no plain English
        "壊れたライン\n"                                      // no slash fields
        "書く [かく] /(v5k,vt) to write\n"                    // no closing slash
        "得る [える] /(v2a-s) to get/\n"                      // archaic class without an engine type
        "降って [くだって] /(conj) (1) (hum) humbly/(conj) (2) after a time/\n"  // a verb's te-form in running text
        "従って [したがって] /(conj) therefore/(P)/\n"         // common: kept
        "依って [よって] /(conj) (uk) therefore/(P)/\n"       // usually kana: the kanji is 依る's te-form
        "ものを /(conj) although/but/\n"                      // the noun もの and を after a clause
        "此れは [これは] /(exp) (1) (uk) as for this/(int) (2) hey there/\n"  // the topic and its particle
        "これ /(int) hey/oi/\n"                                // a short uncommon interjection
        "とく /(aux-v,v5k) to get something (needful) done/(P)/\n"  // an auxiliary verb in kana
        "も /(prt) too/also/(adv) (col) (abbr) further/more/(P)/\n",  // a one-kana abbreviation (of もう)
        false, report);
    EXPECT_EQ(sources, (std::vector<std::string>{"*よって(D) = therefore(D)\n", "*漢語(N)|かんご = \"Chinese word\"(N)\n",
                                                  "*従って(D)|したがって = therefore(D)\n"}));
    EXPECT_EQ(report.Count("uncommon conjunction spelt like a verb's te-form, left out"), 2);
    EXPECT_EQ(report.Count("kanji spelling of a kana conjunction that is a verb's te-form, left out"), 1);
    EXPECT_EQ(report.Count("conjunction that is a noun and a case particle, left out"), 1);
    EXPECT_EQ(report.Count("topic expression (as for ...), left out"), 1);
    EXPECT_EQ(report.Count("short uncommon kana interjection, left out"), 1);
    EXPECT_EQ(report.Count("auxiliary verb in kana, left out"), 1);
    EXPECT_EQ(report.Count("one-kana abbreviation, left out"), 1);
    EXPECT_EQ(report.Count("EDICT tag without an engine class (prt), sense left out"), 2);
    EXPECT_EQ(report.Count("EDICT tag without an engine class (v2a-s), sense left out"), 1);
    EXPECT_EQ(report.Count("gloss that is no plain English word or phrase, left out"), 1);
    EXPECT_EQ(report.Count("EDICT line that does not parse, skipped"), 2);
}

TEST(Lexicon, CharactersShiftJisLacksSkipTheLine)
{
    LossReport report;
    std::istringstream in("\x8F\xB0\xA1 [x] /(n) x/\n" + Euc("本 [ほん] /(n) book/\n"));
    EXPECT_EQ(ReadLexicon(in, false, report).size(), 1u);
    EXPECT_EQ(report.Count("EDICT line with a character Shift-JIS lacks, skipped"), 1);
}

// A romanised name marks its long vowels with a macron, which Shift-JIS lacks: the name keeps its line
// with the plain vowel (太郎 Tarō is Taro), while another character of that set, or one cut short at
// the line's end, still skips its line.
TEST(Lexicon, AMacronInARomanisedNameBecomesThePlainVowel)
{
    LossReport report;
    std::istringstream in(Euc("太郎 [たろう] /(m) Tar") + "\x8F\xAB\xD7/\n" + Euc("大野 [おおの] /(s) ") +
                          "\x8F\xAA\xD7no/\n" + Euc("新 [しん] /(s) Shin") + "\x8F\xAB\xA1/\n" +
                          Euc("森 [もり] /(s) Mor") + "\x8F\xAB\n");
    std::map<std::string, std::string> english;
    for (const LexEntry& e : ReadLexicon(in, true, report))
        english[Utf8(e.headword)] = e.translations.front();
    EXPECT_EQ(english, (std::map<std::string, std::string>{{"太郎", "Taro"}, {"大野", "Ono"}}));
    EXPECT_EQ(report.Count("ENAMDICT line with a character Shift-JIS lacks, skipped"), 2);
}

TEST(Lexicon, LinesOfOneHeadwordMergeTheirTranslations)
{
    LossReport report;
    // The common line goes first with its reading, whichever line EDICT puts first.
    EXPECT_EQ(Sources("学生 [がくしょう] /(n) (arch) learning/\n学生 [がくせい] /(n) student (esp. a university)/(P)/\n",
                      false, report),
              std::vector<std::string>{"*学生(N)|がくせい = student(N)\n= learning(N)\n"});
    // Also when the common line is a suffix as well: 料 "fee", not the archaic "ornament".
    EXPECT_EQ(Sources("料 [はやし] /(n) (arch) ornament/\n料 [りょう] /(n-suf,n) (1) fee/charge/(n-suf,n) (2) material/(P)/\n",
                      false, report)
                  .front()
                  .rfind("*料(N)|りょう = fee(N)\n", 0),
              0u);
    // A kanji spelling whose first line EDICT writes in kana (彼 あれ "that") means what its
    // kanji line says (彼 かれ "he"); a line whose main sense is kanji keeps its place.
    const auto kanjiEntry = [&](const std::string& lines, const std::string& head) {
        for (const std::string& source : Sources(lines, false, report))
            if (source.rfind("*" + head + "(", 0) == 0)
                return source;
        return std::string();
    };
    const std::string he = kanjiEntry("彼 [あれ] /(pn) (1) (uk) that/(n) (2) (col) down there/(P)/\n"
                                      "彼 [かれ] /(pn) (1) he/him/(n) (2) boyfriend/(P)/\n",
                                      "彼");
    EXPECT_EQ(he.rfind("*彼(N)|かれ = he(I)\n", 0), 0u) << he;
    EXPECT_NE(he.find("= that(N)"), std::string::npos) << he;
    const std::string eye = kanjiEntry("目 [め] /(n) (1) eye/(n) (2) (uk) look/(P)/\n目 [もく] /(n) order/\n", "目");
    EXPECT_EQ(eye.rfind("*目(N)|め = eye(N)\n", 0), 0u) << eye;
    // A rare line of a religion's terms goes after a common usually-kana one: 事 is こと "thing",
    // not the Buddhist じ "individual concrete phenomenon".
    const std::string thing = kanjiEntry("事 [こと] /(n) (1) (uk) thing/matter/(n) (2) (uk) incident/(P)/\n"
                                         "事 [じ] /(n) (Buddh) individual concrete phenomenon/\n",
                                         "事");
    EXPECT_EQ(thing.rfind("*事(N)|こと = thing(N)\n", 0), 0u) << thing;
}

// A kana text is read as the common words it spells: every common line's reading stays a
// reading of the kanji word, and a rare word written in kana puts first the translations of the
// common word read the same.
TEST(Lexicon, KanaReadsAsTheCommonWordsItSpells)
{
    LossReport report;
    const std::string lines = "時 [じ] /(suf) hour/(P)/\n時 [とき] /(n) time/(P)/\n時 [どき] /(n-suf) season/\n"
                              "鴇 [とき] /(n) (uk) Japanese crested ibis/\n"
                              "子 [こ] /(n) child/(P)/\n粉 [こ] /(n) (uk) flour/\n";
    EXPECT_EQ(Sources(lines, false, report),
              (std::vector<std::string>{"*こ(N) = flour(N)\n", "*とき(N) = time(N)\n= \"Japanese crested ibis\"(N)\n",
                                        "*子(N)|こ = child(N)\n", "*時(N)|とき|じ = time(N)\n= hour(N)\n= season(N)\n",
                                        "*鴇(N)|とき = \"Japanese crested ibis\"(N)\n", "*粉(N)|こ = flour(N)\n"}))
        << "sorted by Shift-JIS headword; a word goes before a suffix (時); one kana (こ) reads too many "
           "words to take one's translations";
    EXPECT_EQ(report.Count("kana spelling of a rare word that a common word reads the same: the common word's "
                           "translations first"),
              1);
}

// A katakana loanword is found under the spellings writers use beside EDICT's: the final long vowel
// added or left out, ウエ for ウェ; a spelling that is a word of its own stays that word alone.
TEST(Lexicon, KatakanaLoanwordsAreFoundUnderTheirOtherSpellings)
{
    LossReport report;
    const std::vector<std::string> sources =
        Sources("ソフトウェア /(n) (comp) software/(P)/\n"
                "セキュア /(adj-na) secure/\n"
                "コンピュータ /(n) computer/(P)/\nコンピューター /(n) calculator/\n"
                "ウエア /(n) wear/\nウェア /(n) ware/\n"
                "ゲーム /(n) game/(P)/\n",
                false, report);
    const auto has = [&sources](const std::string& source) {
        return std::find(sources.begin(), sources.end(), source) != sources.end();
    };
    for (const char* spelling : {"ソフトウェアー", "ソフトウエア", "ソフトウエアー"})
        EXPECT_TRUE(has("*" + std::string(spelling) + "(N) = software(N)\n")) << spelling;
    EXPECT_TRUE(has("*セキュアーな(A,D1)\n+(1が)\n= 1 be(V) secure(A)/ATTR/\n"));
    EXPECT_TRUE(has("*コンピューター(N) = calculator(N)\n")) << "EDICT's own spelling keeps its word";
    EXPECT_TRUE(has("*ウエアー(N) = wear(N)\n")) << "the near spelling of ウエア, not the far one of ウェア";
    EXPECT_TRUE(has("*ウェアー(N) = ware(N)\n"));
    for (const std::string& source : sources)
        EXPECT_EQ(source.find("ゲー("), std::string::npos) << "a long vowel inside a word is left alone: " << source;
    EXPECT_EQ(sources.size(), 13u) << "four for software, two for secure, two for computer, four for wear and ware, "
                                      "one for game";
}

TEST(Lexicon, AVerbReadTwoWaysTakesAnObjectWhenEitherReadingDoes)
{
    // 開く: あく is intransitive, ひらく transitive; one merged verb must keep the object's case,
    // whichever line comes first.
    const std::string intransitive = "開く [あく] /(v5k,vi) to open/(P)/\n";
    const std::string transitive = "開く [ひらく] /(v5k,vi,vt) to undo/(P)/\n";
    const std::string merged = "*開く(V,K5)|あく|ひらく\n+(1が 2を,か)\n= 1 open(V) 2\n= 1 undo(V) 2\n";
    LossReport report;
    EXPECT_EQ(Sources(intransitive + transitive, false, report), std::vector<std::string>{merged});
    const std::vector<std::string> other = Sources(transitive + intransitive, false, report);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NE(other[0].find("+(1が 2を,か)"), std::string::npos) << other[0];
    EXPECT_EQ(Sources(intransitive + intransitive, false, report),
              std::vector<std::string>{"*開く(V,K5)|あく\n+(1が)\n= 1 open(V)\n"})
        << "an intransitive verb stays without an object";
}

TEST(Lexicon, EnamdictNamesBecomeNameCategoriesAndPlaceNouns)
{
    LossReport report;
    const std::vector<std::string> sources =
        Sources("田中 [たなか] /(s) Tanaka/\n花子 [はなこ] /(f) Hanako/\n大阪 [おおさか] /(p) Osaka/\n"
                "ＡＢＣ /(c) ABC Company/\nこの /(s) Kono/\n上の [うえの] /(s) Ueno/\n"
                "百万円 [ひゃくまんえん] /(g) Hyakuman'en/\n金一 [かねいち] /(s,g) Kaneichi/\n金 [きん] /(s) Kin/\n",
                true, report);
    // A name with hiragana is no headword: この must stay the word "this", 上の "above" and の.
    // Nor is a name written as an amount: 百万円 is "one million yen", 金一百万円 "the sum of one
    // million yen"; the name 金 alone stays.
    EXPECT_EQ(sources, (std::vector<std::string>{"*花子(LOCT) = Hanako/CAT_MEI/\n", "*金(LOCT) = Kin/CAT_SEI/\n",
                                                 "*大阪(N) = Osaka(PN)\n", "*田中(LOCT) = Tanaka/CAT_SEI/\n"}))
        << "sorted by Shift-JIS headword";
    EXPECT_EQ(report.Count("ENAMDICT name of another kind (c), left out"), 1);
    EXPECT_EQ(report.Count("name written in hiragana, left out"), 2);
    EXPECT_EQ(report.Count("name written as an amount in kanji numerals, left out"), 2);
}

TEST(Lexicon, WordCostsFollowCommonnessAndKanaLength)
{
    LossReport report;
    std::istringstream in(Euc("本 [ほん] /(n) book/(P)/\n漢語 [かんご] /(n) Chinese word/\n子 [こ] /(n) (uk) child/(P)/\n"
                              "其れ [それ] /(pn) (uk) that/\n此の [この] /(adj-pn) (uk) this/(P)/\n"
                              "会う [あう] /(v5u,vi) (1) to meet/(v5u,vi) (2) (uk) to have an accident/(P)/\n"
                              "見る [みる] /(v1,vt) (1) to see/(aux-v,v1) (2) (uk) to try/(P)/\n"));
    std::map<std::string, int> costs;
    for (const LexEntry& e : ReadLexicon(in, false, report))
        costs[Utf8(e.headword)] = e.costUnits;
    EXPECT_EQ(costs, (std::map<std::string, int>{
                         {"こ", -3}, {"それ", -2}, {"其れ", -1}, {"子", 0}, {"本", 0}, {"漢語", -1},
                         {"この", 1}, {"此の", 1}, {"あう", -2}, {"会う", 0}, {"みる", 0}, {"見る", 0}}))
        << "common adnominals cost less than a noun and a particle of the same kana; a verb's kana only a later "
           "sense is written in is no common word, unless that sense is an auxiliary";
    // A name costs more than any word EDICT has, common or not: 図 is "drawing", not Hakaru.
    std::istringstream names(Euc("図 [はかる] /(g) Hakaru/\n大阪 [おおさか] /(p) Osaka/\nアリス /(f) Alice/\n"));
    for (const LexEntry& e : ReadLexicon(names, true, report))
        EXPECT_EQ(e.costUnits, -2) << Utf8(e.headword);
}

TEST(Lexicon, NamesAreWrittenAsNounsWithTheirCategory)
{
    InitCodeRegistry();
    TestFolder folder("databuild-names");
    LossReport report;
    std::istringstream in(Euc("田中 [たなか] /(s) Tanaka/\n花子 [はなこ] /(f) Hanako/\n"));
    std::string error;
    const std::string base = (folder.Path() / "names").string();
    ASSERT_TRUE(CompileDictionary(EntryTexts(ReadLexicon(in, true, report)), base, "name", report, error)) << error;
    EXPECT_TRUE(report.Counts().empty());
    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", 0, true, 0));
    for (const auto& [word, english] : {std::pair<const char*, const char*>{"田中", "Tanaka"}, {"花子", "Hanako"}}) {
        JDWordLookup lookup(Sjis(word));
        lookup.acceptLoct = true;
        std::unique_ptr<JDRecord> record = file.FindWord(lookup);
        ASSERT_NE(record, nullptr) << word;
        std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, JDOrigin{});
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->catInfo, nullptr) << word << " is a name";
        EXPECT_EQ(entry->catInfo->eword, english);
    }
}

// A dictionary the disk cannot take fails the build, where each entry that did not fit was counted
// as refused and a short dictionary was left behind as if it were whole.
TEST(Lexicon, ADictionaryThatCannotBeWrittenWhollyFailsTheBuild)
{
    InitCodeRegistry();
    TestFolder folder("databuild-full-disk");
    const char* kanji = "山川田中村木本井上下大小石原野森林松竹梅花鳥風月雪水火土金銀";
    const std::string utf8(kanji);
    std::vector<std::string> characters;
    for (std::size_t i = 0; i + 3 <= utf8.size(); i += 3)
        characters.push_back(utf8.substr(i, 3));
    std::string lines;
    for (const std::string& a : characters)
        for (const std::string& b : characters)
            for (const std::string& c : characters)
                lines += a + b + c + " [やまだ] /(s) Yamada/\n";
    LossReport report;
    std::istringstream in(Euc(lines));
    const std::vector<EntryText> sources = EntryTexts(ReadLexicon(in, true, report));
    ASSERT_GT(sources.size(), 20000u);

    // The process may write no file beyond a small size, as a full disk allows none: the write fails
    // with EFBIG in place of the signal.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = CompileDictionary(sources, (folder.Path() / "names").string(), "name", report, error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("names"), std::string::npos) << error;
}

// The hand list's codes reach the compiled English words: a mass noun is uncountable, a
// plural-only noun plural; an adjective is attributive; a limit's sense is said after its noun, and
// a preposition as one.
TEST(Lexicon, NounCodesAndAdjectiveUsageReachTheCompiledWords)
{
    InitCodeRegistry();
    NounCodes codes;
    std::string error;
    std::istringstream list("# mass and plural nouns\ninformation\tUC\nscissors\tPL\nthree\tNUM\nor more\tLIMIT\n"
                            "other than\tPREP\nexcept\tPREP\n");
    ASSERT_TRUE(ReadNounCodes(list, codes, error)) << error;
    TestFolder folder("databuild-noun-codes");
    LossReport report;
    std::istringstream in(Euc("情報 [じょうほう] /(n) information/(P)/\n鋏 [はさみ] /(n) scissors/(P)/\n"
                              "本 [ほん] /(n) book/(P)/\n赤い [あかい] /(adj-i) red/(P)/\n"
                              "秘密情報 [ひみつじょうほう] /(n) confidential information/\n"
                              "一片 [いっぺん] /(n) piece of information/\n三人 [さんにん] /(n) three people/\n"
                              "以上 [いじょう] /(n) (1) not less than/(n) (2) or more/(P)/\n"
                              "以外 [いがい] /(n-adv) (1) other than/(n-adv) (2) except/(P)/\n"));
    const std::string base = (folder.Path() / "dict").string();
    ASSERT_TRUE(CompileDictionary(EntryTexts(ReadLexicon(in, false, report), &codes), base, "EDICT", report, error))
        << error;
    EXPECT_TRUE(report.Counts().empty());
    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", 0, true, 0));
    struct Case {
        const char* word;
        int count;   // 1 countable, 2 uncountable
        int number;  // 2 plural
        int usage;   // 1 attributive
    };
    // A noun of several words is a mass noun when its head, the last word, is one; not when "of"
    // puts the head first. One that a counting word begins is plural.
    for (const Case& c : {Case{"情報", 2, 0, 0}, Case{"鋏", 1, 2, 0}, Case{"本", 1, 0, 0}, Case{"赤い", 0, 0, 1},
                          Case{"秘密情報", 2, 0, 0}, Case{"一片", 1, 0, 0}, Case{"三人", 1, 2, 0}}) {
        JDWordLookup lookup(Sjis(c.word));
        std::unique_ptr<JDRecord> record = file.FindWord(lookup);
        ASSERT_NE(record, nullptr) << c.word;
        std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, JDOrigin{});
        ASSERT_NE(entry, nullptr);
        const JDTrans* trans = entry->GetTransAt(JDTransPos{1, 1});
        // The head word: a predicate adjective's frame puts the subject and "be" before it.
        const JDTransElem* head = trans != nullptr ? trans->GetCurrentElem() : nullptr;
        ASSERT_TRUE(head != nullptr && head->word != nullptr) << c.word;
        const JDEWord& word = *head->word;
        EXPECT_EQ(word.text, c.usage == 1 ? "red" : word.text) << c.word;
        EXPECT_EQ(word.count, c.count) << c.word;
        EXPECT_EQ(word.number, c.number) << c.word;
        EXPECT_EQ(word.usage, c.usage) << c.word;
    }
    // Each sense of a word with whether it carries the code of a word said after its noun (71) or of
    // a preposition (144).
    using Senses = std::vector<std::tuple<std::string, bool, bool>>;
    const std::pair<const char*, Senses> placed[] = {
        {"以上", {{"not less than", false, false}, {"or more", true, false}}},
        {"以外", {{"other than", false, true}, {"except", false, true}}},
    };
    for (const auto& [word, expected] : placed) {
        JDWordLookup lookup(Sjis(word));
        std::unique_ptr<JDRecord> record = file.FindWord(lookup);
        ASSERT_NE(record, nullptr) << word;
        std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, JDOrigin{});
        ASSERT_NE(entry, nullptr) << word;
        Senses senses;
        for (const JDPattern& pattern : entry->patterns)
            for (const JDTrans& trans : pattern.trans)
                if (const JDTransElem* head = trans.GetCurrentElem(); head != nullptr && head->word != nullptr) {
                    const auto has = [head](int code) {
                        return std::find(head->ginfo.begin(), head->ginfo.end(), code) != head->ginfo.end();
                    };
                    senses.emplace_back(head->word->text, has(71), has(144));
                }
        EXPECT_EQ(senses, expected) << word;
    }
}

// A noun of a sense EDICT marks as taking の like an adjective, glossed with a word WordNet has as an
// adjective (公式 "official"), stays a noun whose word is attributive: before a noun with の it is
// that adjective. So is a noun glossed with a word WordNet has only as an adjective (オンライン
// "online"), but not a noun of time (以前 "ago"). A gloss that is no adjective (状況 "situation")
// and a noun sense without the mark whose gloss is a noun as well (赤 "red") stay plain nouns.
TEST(Lexicon, ANounTakingNoLikeAnAdjectiveIsAttributiveWhereItsGlossIsOne)
{
    InitCodeRegistry();
    NounCodes codes;
    EnglishVerbs verbs;
    verbs.adjectives = {"official", "red", "online", "ago"};
    verbs.nouns = {"official", "red", "situation", "formula"};
    TestFolder folder("databuild-modifier-nouns");
    LossReport report;
    std::istringstream in(Euc("公式 [こうしき] /(adj-no,n) (1) official/(n) (2) formula/(P)/\n"
                              "状況 [じょうきょう] /(n,adj-no) situation/(P)/\n赤 [あか] /(n) red/(P)/\n"
                              "オンライン /(n) online/(P)/\n以前 [いぜん] /(n-adv,n-t) ago/(P)/\n"));
    const std::string base = (folder.Path() / "dict").string();
    std::string error;
    ASSERT_TRUE(CompileDictionary(EntryTexts(ReadLexicon(in, false, report), &codes, &verbs), base, "EDICT", report,
                                  error))
        << error;
    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", 0, true, 0));
    for (const auto& [word, english, usage] :
         {std::tuple{"公式", "official", 1}, std::tuple{"状況", "situation", 0}, std::tuple{"赤", "red", 0},
          std::tuple{"オンライン", "online", 1}, std::tuple{"以前", "ago", 0}}) {
        JDWordLookup lookup(Sjis(word));
        std::unique_ptr<JDRecord> record = file.FindWord(lookup);
        ASSERT_NE(record, nullptr) << word;
        std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, JDOrigin{});
        ASSERT_NE(entry, nullptr);
        const JDTrans* trans = entry->GetTransAt(JDTransPos{1, 1});
        const JDTransElem* head = trans != nullptr ? trans->GetCurrentElem() : nullptr;
        ASSERT_TRUE(head != nullptr && head->word != nullptr) << word;
        EXPECT_EQ(head->word->text, english) << word;
        EXPECT_EQ(head->word->usage, usage) << word;
        EXPECT_EQ(head->word->epos, 65) << word << " stays a noun";
    }
}

// A noun whose main sense is a counting word is a number (semantic NUM), so that it stands before
// the noun it counts; its word makes that noun plural ("three") or singular ("each") and takes no
// article or plural of its own. A noun that only has the word in a later sense stays a noun.
// Compiles the sources of entries (with codes, when given) into a dictionary in folder and opens it
// into file.
void CompileAndOpen(const std::vector<LexEntry>& entries, const NounCodes* codes, const TestFolder& folder, JDFile& file)
{
    LossReport report;
    std::string error;
    const std::string base = (folder.Path() / "dict").string();
    ASSERT_TRUE(CompileDictionary(EntryTexts(entries, codes), base, "EDICT", report, error)) << error;
    ASSERT_TRUE(file.Open(base, "r", 0, true, 0));
}

// The entry file holds for word (UTF-8), with its patterns; null when it has none.
std::unique_ptr<JDEntry> CompiledEntry(JDFile& file, const char* word)
{
    JDWordLookup lookup(Sjis(word));
    std::unique_ptr<JDRecord> record = file.FindWord(lookup);
    std::unique_ptr<JDEntry> entry = record != nullptr ? JDEntry::CreateFromRecord(*record, JDOrigin{}) : nullptr;
    return entry != nullptr && !entry->patterns.empty() ? std::move(entry) : nullptr;
}

TEST(Lexicon, CountingWordsAreNumbersThatSetTheirNounsNumber)
{
    InitCodeRegistry();
    NounCodes codes;
    std::string error;
    std::istringstream list("three\tNUM\neach\tNUM1\n");
    ASSERT_TRUE(ReadNounCodes(list, codes, error)) << error;
    TestFolder folder("databuild-counting-words");
    LossReport report;
    std::istringstream in(Euc("三つ [みっつ] /(num) three/(P)/\n各 [おのおの] /(n) each/(P)/\n"
                              "年 [とし] /(n) year/three/(P)/\n"));
    JDFile file;
    ASSERT_NO_FATAL_FAILURE(CompileAndOpen(ReadLexicon(in, false, report), &codes, folder, file));
    struct Case {
        const char* word;
        bool counting;
        int number;  // of the main translation: 1 singular, 2 plural
    };
    for (const Case& c : {Case{"三つ", true, 2}, Case{"各", true, 1}, Case{"年", false, 0}}) {
        const std::unique_ptr<JDEntry> entry = CompiledEntry(file, c.word);
        ASSERT_NE(entry, nullptr) << c.word;
        const JDPattern& pattern = entry->patterns.front();
        EXPECT_EQ(pattern.features.AnyOf(&SemanticFeature::IsNUM), c.counting) << c.word;
        const JDTrans* trans = entry->GetTransAt(JDTransPos{1, 1});
        const JDTransElem* head = trans != nullptr ? trans->GetCurrentElem() : nullptr;
        ASSERT_TRUE(head != nullptr && head->word != nullptr) << c.word;
        EXPECT_EQ(head->word->number, c.number) << c.word;
        EXPECT_EQ(head->word->definite == 2 && head->word->indefinite == 2, c.counting) << c.word;
    }
}

// A verb the complement list names carries its form on the object of its frame, the form a clause
// there takes ("decide to", "consider -ing", "prevent ... from -ing"); a verb of a noun gloss takes
// its verb's form. A verb not listed, one whose object follows a preposition and one without an
// object keep their plain frames.
TEST(Lexicon, AVerbsComplementFormMarksTheObjectOfItsFrame)
{
    EnglishVerbs verbs;
    verbs.lemmas = {"decide", "consider", "prevent", "look", "stop", "read"};
    std::string error;
    std::istringstream list("# forms\ndecide\tto\nconsider\ting\nprevent\tsubj-from-ing\nlook\tto\nstop\ting\n");
    ASSERT_TRUE(ReadComplementForms(list, verbs.complementForms, error)) << error;
    ExpectVerbSources({
        {"決める [きめる] /(v1,vt) to decide/(P)/", "*決める(V,UL)|きめる\n+(1が 2を,か)\n= 1 decide(V) 2/to/\n"},
        {"防ぐ [ふせぐ] /(v5g,vt) to prevent/(P)/", "*防ぐ(V,G5)|ふせぐ\n+(1が 2を,か)\n= 1 prevent(V) 2/subj-from-ing/\n"},
        {"読む [よむ] /(v5m,vt) to read/(P)/", "*読む(V,M5)|よむ\n+(1が 2を,か)\n= 1 read(V) 2\n"},
        {"見る [みる] /(v1,vt) to look at/(P)/", "*見る(V,UL)|みる\n+(1が 2を,か)\n= 1 look(V) (at(P) 2)\n"},
        {"止まる [とまる] /(v5r,vi) to stop/(P)/", "*止まる(V,R5)|とまる\n+(1が)\n= 1 stop(V)\n"},
    }, verbs);
    LossReport report;
    std::istringstream noun(Euc("検討 [けんとう] /(n,vs) consideration/(P)/"));
    std::vector<std::string> sources;
    for (const LexEntry& e : ReadLexicon(noun, false, report))
        sources.push_back(Utf8(EntrySource(e, nullptr, &verbs)));
    EXPECT_NE(std::find(sources.begin(), sources.end(), "*検討する(V,S2)|けんとうする\n+(1が 2を,か)\n= 1 consider(V) 2/ing/\n"),
              sources.end());

    std::map<std::string, std::string> forms;
    std::istringstream wrong("try\tto\nenjoy\tgerund\n");
    EXPECT_FALSE(ReadComplementForms(wrong, forms, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// An intransitive verb whose first gloss ends in a preposition that takes what に marks has its に
// phrase as the object of that preposition ("rely on a friend"); a gloss ending in a phrasal verb's
// "in", in "of" or in the "into" of 化す keeps the plain frame.
TEST(Lexicon, AnIntransitiveVerbsPrepositionTakesItsNiPhrase)
{
    EnglishVerbs verbs;
    verbs.lemmas = {"rely", "log", "consist", "change"};
    ExpectVerbSources({
        {"頼る [たよる] /(v5r,vi) to rely on/(P)/", "*頼る(V,R5)|たよる\n+(1が 2に)\n= 1 rely(V) (on(P) 2)\n"},
        {"基づく [もとづく] /(v5k,vi) to be based on/(P)/", "*基づく(V,K5)|もとづく\n+(1が 2に)\n= 1 be(V) based(A) (on(P) 2)\n"},
        {"入る [はいる] /(v5r,vi) to log in/(P)/", "*入る(V,R5)|はいる\n+(1が)\n= 1 \"log in\"(V)\n"},
        {"成る [なる] /(v5r,vi) to consist of/(P)/", "*成る(V,R5)|なる\n+(1が)\n= 1 \"consist of\"(V)\n"},
        {"化す [かす] /(v5s,vi) to change into/(P)/", "*化す(V,S5)|かす\n+(1が)\n= 1 \"change into\"(V)\n"},
    }, verbs);
}

// A word the feature list names carries its semantic feature on its pattern, a verb on its frame's;
// another word of the same spelling and another class does not. The list refuses a line without a
// class or a symbol.
TEST(Lexicon, WordFeaturesReachTheCompiledPatterns)
{
    InitCodeRegistry();
    WordFeatures features;
    std::string error;
    std::istringstream list("# features\n方法\tN\tMET\n有る\tV\tEXI\n年\tV\tMET\n");
    ASSERT_TRUE(ReadWordFeatures(list, features, error)) << error;
    TestFolder folder("databuild-word-features");
    LossReport report;
    std::istringstream in(Euc("方法 [ほうほう] /(n) method/(P)/\n有る [ある] /(v5r-i,vi) to be/(P)/\n"
                              "年 [とし] /(n) year/(P)/\n"));
    std::vector<LexEntry> entries = ReadLexicon(in, false, report);
    ApplyWordFeatures(entries, features);
    JDFile file;
    ASSERT_NO_FATAL_FAILURE(CompileAndOpen(entries, nullptr, folder, file));
    struct Case {
        const char* word;
        bool means;
        bool existence;
    };
    for (const Case& c : {Case{"方法", true, false}, Case{"有る", false, true}, Case{"年", false, false}}) {
        const std::unique_ptr<JDEntry> entry = CompiledEntry(file, c.word);
        ASSERT_NE(entry, nullptr) << c.word;
        const auto& numbers = entry->patterns.front().features.Numbers();
        const auto has = [&numbers](int category) {
            return std::find(numbers.begin(), numbers.end(), category) != numbers.end();
        };
        EXPECT_EQ(has(72), c.means) << c.word;      // MET
        EXPECT_EQ(has(68), c.existence) << c.word;  // EXI
    }

    for (const char* wrong : {"方法\tMET\n", "方法\tA\tMET\n", "方法\tN\tmet\n"}) {
        std::istringstream line(wrong);
        EXPECT_FALSE(ReadWordFeatures(line, features, error)) << wrong;
    }
}

TEST(Lexicon, NounCodeListsRefuseOtherCodes)
{
    NounCodes codes;
    std::string error;
    std::istringstream list("advice\tUC\nbook\tC\n");
    EXPECT_FALSE(ReadNounCodes(list, codes, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(Lexicon, PlainGlosses)
{
    EXPECT_EQ(PlainGloss("to read (a book)", true), "read");
    EXPECT_EQ(PlainGloss("to read", false), "to read");
    EXPECT_EQ(PlainGloss("Mr. Smith's", false), "Mr. Smith's");
    EXPECT_EQ(PlainGloss("one two three four five", false), "");
    EXPECT_EQ(PlainGloss("item classified as ...", false), "") << "a gap would show in the English";
    EXPECT_EQ(PlainGloss("a certain ...", false), "");
    EXPECT_EQ(PlainGloss("50%", false), "");
    EXPECT_EQ(PlainGloss("(only a remark)", false), "");
    // A remark inside a gloss leaves the words around it, one blank apart.
    EXPECT_EQ(PlainGloss("to be able (in a position) to do", true), "be able to do");
    // A description of the word's grammar is no translation of it.
    EXPECT_EQ(PlainGloss("emphatic suffix", false), "");
    EXPECT_EQ(PlainGloss("(pref) honorific prefix", false), "");
    // The bare word is a noun's gloss (接尾辞, サフィックス "suffix").
    EXPECT_EQ(PlainGloss("suffix", false), "suffix");
    EXPECT_EQ(PlainGloss("suffixes", false), "suffixes");
    EXPECT_EQ(PlainGloss("unsuffix", false), "unsuffix");
}

// Compiled entries carry the class, the conjugation type and the stem as key.
TEST(Lexicon, CompiledEntriesAreFoundByTheirDictionaryForm)
{
    InitCodeRegistry();
    TestFolder folder("databuild-lexicon");
    LossReport report;
    std::istringstream in(Euc("読む [よむ] /(v5m,vt) to read/(P)/\n静か [しずか] /(adj-na) quiet/(P)/\n"
                              "勉強 [べんきょう] /(n,vs) study/(P)/\n珍紛漢 [ちんぷんかん] /(n) gibberish/\n"));
    std::vector<EntryText> sources = EntryTexts(ReadLexicon(in, false, report));
    sources.push_back({Sjis("*壊れた(N\n"), 0, {}, {}, {}});  // refused by the compiler: counted, not fatal
    std::string error;
    const std::string base = (folder.Path() / "dict").string();
    ASSERT_TRUE(CompileDictionary(sources, base, "EDICT", report, error)) << error;
    EXPECT_EQ(report.Count("EDICT entry the dictionary compiler refused, left out"), 1);

    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", 0, true, 0));
    struct Case {
        const char* word;
        const char* classAndType;
        const char* translation;
        int wordCost;
    };
    const Case cases[] = {{"読む", "V M5", "read", 0}, {"静かな", "A D1", "quiet", 0}, {"勉強する", "V S2", "study", 0},
                          {"勉強", "N OO", "study", 0}, {"珍紛漢", "N OO", "gibberish", -1}};
    for (const Case& c : cases) {
        JDWordLookup lookup(Sjis(c.word));
        std::unique_ptr<JDRecord> record = file.FindWord(lookup);
        ASSERT_NE(record, nullptr) << c.word;
        const char* conj = jdcode_name(JDRecordConjType(*record));
        EXPECT_EQ(std::string(jdcode_name(JDRecordClass(*record))) + " " + (conj && *conj ? conj : "OO"),
                  c.classAndType)
            << c.word;
        std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, JDOrigin{});
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->wordCost, c.wordCost) << c.word << ": words EDICT does not mark common cost more";
        std::string text;
        JDEntry::ToText(*entry, text, 0);
        EXPECT_NE(text.find(c.translation), std::string::npos) << Utf8(text);
    }
}

}  // namespace

namespace {

// The gloss of a noun that takes する is the noun; the verb it is made from is what English says.
TEST(Lexicon, NounsMadeFromVerbsGiveTheirVerbs)
{
    EnglishVerbs verbs;
    verbs.lemmas = {"install", "compile", "develop", "select", "execute", "suspend", "indicate", "apply", "convert",
                    "remove", "manage", "study", "use", "transplant", "freeze", "set", "bring", "fasten",
                    "cooper", "cooperate", "don", "donate", "regard", "take"};
    const std::pair<const char*, const char*> rows[] = {
        {"installation", "install"}, {"compilation", "compile"}, {"development", "develop"},
        {"selection", "select"},     {"execution", "execute"},   {"suspension", "suspend"},
        {"indication", "indicate"},  {"application", "apply"},   {"conversion", "convert"},
        {"removal", "remove"},       {"management", "manage"},
        // Where the stem alone is a verb too, "-ate" is the one the noun is made from.
        {"cooperation", "cooperate"}, {"donation", "donate"},
        // A gerund gives its verb, with the final e or the single consonant back.
        {"transplanting", "transplant"}, {"freezing", "freeze"}, {"setting", "set"}, {"fastening", "fasten"},
        // A phrase led by a gerund is its verb with the rest, which the generator leaves as it stands.
        {"regarding as important", "regard as important"}, {"taking part in", "take part in"},
        // A verb stays itself, and a noun whose verb the list lacks, or a phrase, stays the noun.
        {"study", ""},               {"use", ""},                {"nation", ""},
        {"element", ""},             {"installation of", ""},       {"bring", ""},
        {"thing", ""},
    };
    for (const auto& [noun, verb] : rows)
        EXPECT_EQ(VerbOfNoun(noun, verbs), verb) << noun;

    LexEntry e;
    e.headword = Sjis("導入する");
    e.wordClass = "V";
    e.conjType = "S1";
    e.englishClass = "V";
    e.frame = "vt";
    e.translations = {"installation"};
    EXPECT_NE(EntrySource(e, nullptr, &verbs).find("install(V)"), std::string::npos) << EntrySource(e, nullptr, &verbs);
    EXPECT_NE(EntrySource(e).find("installation(V)"), std::string::npos) << "no verb list, the gloss as it stands";

    // A noun phrase no verb is made from goes after a gloss that gives one: it would be
    // conjugated at its last word ("options settinged").
    e.translations = {"options setting", "installation"};
    const std::string source = EntrySource(e, nullptr, &verbs);
    EXPECT_LT(source.find("install(V)"), source.find("options setting")) << source;
}

// A な-adjective glossed with its noun becomes the adjective: by the noun's ending where the
// adjective list knows the result, else by WordNet's derivation link; an adjective stays itself.
TEST(Lexicon, NaAdjectivesGlossedWithTheirNounGiveTheAdjective)
{
    std::istringstream adjectiveData(
        "  1 This software and database is being provided to you, the LICENSEE, by\n"
        "00001000 00 a 01 free(a) 0 001 + 00100000 n 0101 | able to act at will\n");
    std::istringstream nounData(
        "  1 This software and database is being provided to you, the LICENSEE, by\n"
        "00100000 07 n 01 freedom 0 001 + 00001000 a 0101 | the condition of being free\n"
        "00100100 07 n 01 liberty 0 001 + 00001000 a 0101 | freedom of choice\n");
    EnglishVerbs words;
    words.adjectives = {"safe", "convenient", "necessary", "stable", "quiet", "free"};
    words.adjectiveOfNoun = ReadWordNetNounAdjectives(nounData, adjectiveData);
    const std::pair<const char*, const char*> rows[] = {
        {"safety", "safe"}, {"convenience", "convenient"}, {"necessity", "necessary"}, {"stability", "stable"},
        {"freedom", "free"},
        // An adjective stays, and a link whose spellings share no beginning gives nothing.
        {"quiet", ""}, {"liberty", ""}, {"quality", ""},
    };
    for (const auto& [noun, adjective] : rows)
        EXPECT_EQ(AdjectiveOfNoun(noun, words), adjective) << noun;

    LexEntry e;
    e.headword = Sjis("安全な");
    e.wordClass = "A";
    e.conjType = "D1";
    e.englishClass = "A";
    e.translations = {"safety"};
    EXPECT_NE(EntrySource(e, nullptr, &words).find("be(V) safe(A)"), std::string::npos) << EntrySource(e, nullptr, &words);
}

// A noun no ending rule reaches takes the verb WordNet derives it from, when their spellings share
// a beginning: 結婚する "marry", お詫びする "apologize", not "marriaged" and "apologyed" as if the noun
// were the verb's stem.
TEST(Lexicon, NounsTakeTheVerbsWordNetDerivesThemFrom)
{
    std::istringstream verbData(
        "  1 This software and database is being provided to you, the LICENSEE, by\n"
        "00001000 41 v 02 marry 0 get_married 0 000 01 + 08 00 | take in marriage\n"
        "00002000 32 v 02 apologize 0 apologise 0 000 01 + 08 00 | acknowledge faults\n"
        "00003000 33 v 01 win 0 000 01 + 02 00 | be the winner\n");
    std::istringstream nounData(
        "  1 This software and database is being provided to you, the LICENSEE, by\n"
        "00100000 04 n 02 marriage 0 matrimony 0 002 + 00001000 v 0101 + 00001000 v 0201 | the state of being married\n"
        "00100100 10 n 01 apology 0 002 + 00002000 v 0102 + 00002000 v 0101 | an expression of regret\n"
        "00100200 04 n 01 success 0 001 + 00003000 v 0101 | a favorable outcome\n"
        "00100300 04 n 01 wedding 0 001 + 00001000 v 0102 | the act of marrying\n");
    EnglishVerbs verbs;
    verbs.lemmas = {"marry", "apologize", "apologise", "win", "install"};
    verbs.ofNoun = ReadWordNetNounVerbs(nounData, verbData);
    const std::pair<const char*, const char*> rows[] = {
        {"marriage", "marry"}, {"apology", "apologize"},
        // Links of sense alone, and a word WordNet does not link, give nothing.
        {"matrimony", ""}, {"success", ""}, {"wedding", ""}, {"hospitality", ""},
        // The ending rules still come first.
        {"installation", "install"},
    };
    for (const auto& [noun, verb] : rows)
        EXPECT_EQ(VerbOfNoun(noun, verbs), verb) << noun;

    // Whichever sense a user chooses inflects as a verb: 締結する "fastening (as in a joint)" is
    // "fasten" beside "conclude", 結婚する "marriage" is "marry".
    verbs.lemmas.insert({"conclude", "fasten"});
    struct Row {
        const char* headword;
        const char* frame;
        std::vector<std::string> glosses;
        std::vector<const char*> written;
    };
    const Row entries[] = {
        {"締結する", "vt", {"conclusion", "fastening"}, {"= 1 conclude(V) 2", "= 1 fasten(V) 2"}},
        {"結婚する", "vi", {"marriage"}, {"= 1 marry(V)"}},
    };
    for (const Row& row : entries) {
        LexEntry e;
        e.headword = Sjis(row.headword);
        e.wordClass = "V";
        e.conjType = "S1";
        e.englishClass = "V";
        e.frame = row.frame;
        e.translations = row.glosses;
        const std::string source = Utf8(EntrySource(e, nullptr, &verbs));
        for (const char* written : row.written)
            EXPECT_NE(source.find(written), std::string::npos) << source;
    }
}


// A noun EDICT gives only as a noun takes する where the text may use it as a verb, with the English
// verb of its gloss: a noun IPADIC says takes する, a joining prefix before a noun that takes する, a
// katakana loanword of an English verb. Where it reads no verb, or one it already has, it adds none.
TEST(Lexicon, NounsTheTextUsesWithSuruBecomeVerbs)
{
    EnglishVerbs verbs;
    verbs.lemmas = {"build", "distribute", "redistribute", "lock", "host", "aim", "install", "time", "activate"};
    LossReport report;
    std::istringstream in(Euc("ビルド /(n) (comp) build/\n"
                              "配布 [はいふ] /(n,vs) distribution/(P)/\n"
                              "再配布 [さいはいふ] /(n) redistribution/\n"
                              "施錠 [せじょう] /(n) locking/\n"
                              "ホスト /(n) (1) host/(n) (2) party/\n"
                              "アクティベート /(n) (comp) activation/\n"
                              "ゲーム /(n) game/(P)/\n"
                              "時間 [じかん] /(n) time/(P)/\n"
                              "インストール /(n,vs) (comp) installation/\n"
                              "目指 [めざし] /(n) aim/\n"
                              "目指す [めざす] /(v5s,vt) to aim at/(P)/\n"
                              "お礼 [おれい] /(n) locking/\n"));
    std::vector<LexEntry> entries = ReadLexicon(in, false, report);
    const std::set<std::string> suruNouns = {Sjis("施錠"), Sjis("目指"), Sjis("お礼"), Sjis("ホスト")};
    const std::size_t before = entries.size();
    AddSuruVerbsOfNouns(entries, suruNouns, verbs, report);
    std::map<std::string, std::string> added;
    for (std::size_t k = before; k < entries.size(); ++k)
        added[Utf8(entries[k].headword)] = Utf8(EntrySource(entries[k], nullptr, &verbs));
    const std::map<std::string, std::string> expected = {
        {"ビルドする", "*ビルドする(V,S2)\n+(1が 2を,か)\n= 1 build(V) 2\n"},
        {"再配布する", "*再配布する(V,S2)|さいはいふする\n+(1が 2を,か)\n= 1 redistribute(V) 2\n"},
        {"施錠する", "*施錠する(V,S2)|せじょうする\n+(1が 2を,か)\n= 1 lock(V) 2\n"},
        // Only the glosses that give a verb: a party is no act.
        {"ホストする", "*ホストする(V,S2)\n+(1が 2を,か)\n= 1 host(V) 2\n"},
        {"アクティベートする", "*アクティベートする(V,S2)\n+(1が 2を,か)\n= 1 activate(V) 2\n"},
    };
    // None for a loanword of a noun (ゲーム), a kanji noun nothing says takes する (時間), a noun
    // that has its verb (インストール), one whose spelling with す is a verb (目指す), and a headword
    // with hiragana (お礼).
    EXPECT_EQ(added, expected);
    EXPECT_EQ(report.Count("verb with する of a noun EDICT gives no such verb, added"), 5);
}

}  // namespace
