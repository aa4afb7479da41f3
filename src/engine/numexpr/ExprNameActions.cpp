// The actions of the names and addresses table: persons with prefixes, titles and honorifics, full
// names with their rebuilt dictionary words, addresses from the smallest part to the largest,
// house numbers, routes and places.

#include <cstring>
#include <memory>
#include <string>

#include "entry/JDEntry.h"
#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprNameWords.h"
#include "numexpr/ExprTableActions.h"
#include "text/SJISText.h"

namespace {

using namespace ExprDaughter;

// The Thai words for the administrative kinds, in the engine's extension encoding.
constexpr char kThaiPrefecture[] = "\xF0\x44\xF5\x9D\xF0\x44\xF5\xC6\xF0\x44\xF5\x9C\xF0\x44\xF5\xC0\xF0\x44\xF5\xBC\xF0\x44\xF5\xC6\xF0\x44\xF5\xA9";  // จังหวัด
// Goes in front of the place name, followed by one blank, when Metropolis runs in Thai mode. The
// Thai constants here carry no blank of their own, since the calling code adds it.
constexpr char kThaiMetropolis[] = "\xF0\x44\xF5\xB6\xF0\x44\xF5\xC0\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE\xF0\x44\xF5\x99\xF0\x44\xF5\xB8";  // มหานคร
constexpr char kThaiCircuit[] = "\xF0\x44\xF5\xB5\xF0\x44\xF5\xCE\xF0\x44\xF5\xB6\xF0\x44\xF5\xC9\xF0\x44\xF5\xB5\xF0\x44\xF5\xC7\xF0\x44\xF5\x99";  // ภูมิภาค
// Has a second use beside the prefix: City compares the start of the name with these bytes to see
// whether the word is already there. The constant must therefore stay in the same encoding as the
// translated texts, or that comparison would stop matching.
constexpr char kThaiCity[] = "\xF0\x44\xF5\xD5\xF0\x44\xF5\xB6\xF0\x44\xF5\xCC\xF0\x44\xF5\xC2\xF0\x44\xF5\x9C";  // เมือง
constexpr char kThaiWard[] = "\xF0\x44\xF5\xD5\xF0\x44\xF5\x97\xF0\x44\xF5\xAA";  // เขต
// Used by District directly and not through NamedKind, as are the town and village words in their
// own actions.
constexpr char kThaiDistrict[] = "\xF0\x44\xF5\xC2\xF0\x44\xF5\xC8\xF0\x44\xF5\xD5\xF0\x44\xF5\xB5\xF0\x44\xF5\xC2";  // อำเภอ
constexpr char kThaiTown[] = "\xF0\x44\xF5\xAA\xF0\x44\xF5\xC8\xF0\x44\xF5\xAF\xF0\x44\xF5\xBA";  // ตำบล
constexpr char kThaiVillage[] = "\xF0\x44\xF5\xC0\xF0\x44\xF5\xB6\xF0\x44\xF5\xCE\xF0\x44\xF5\xDD\xF0\x44\xF5\xAF\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE";  // หมู่บ้าน

// These three are Shift-JIS bytes of the source language. They are compared with what was written
// in the input, not with the translated text, and each is one double-byte character, which the
// length test in SourceEndsWith depends on.
constexpr char kWard[] = "\x8B\xE6";     // 区
constexpr char kTown[] = "\x92\xAC";     // 町
constexpr char kVillage[] = "\x91\xBA";  // 村

// The JT flag alone does not decide it: the JC and JK modes must both be off as well. In those
// modes the place actions take their suffix branch, even if the JT flag is set.
bool IsThai()
{
    return IsJTMode() && !IsJCMode() && !IsJKMode();
}

// Tells whether item i already carries the kind in its source, so that the kind is not added
// twice.
bool SourceEndsWith(const ExprRuleContext* c, int i, const char* kanji)
{
    const std::string source = Source(c, i);
    // One double-byte character is two bytes, so a source that consists of the kanji alone gives
    // false and can still take a kind after it. A two-character source ending in 区 has four bytes
    // and gives true.
    return source.size() > 2 && SJISEndsWith(source, kanji);
}

// Takes its text by value because SqueezeBlanks edits it in place. A joined temporary can
// therefore be passed straight in and the cleaned copy returned, without touching the text of an
// item.
std::string Squeezed(std::string text)
{
    // Works on the local copy and must come before the return, as the function hands back that
    // same string.
    SqueezeBlanks(text);
    return text;
}

// The title before the name when its mark 0 is 'p', after it otherwise.
std::string Placed(const ExprRuleContext* c, int name, int title)
{
    // The test is for 'p' alone. Mark 'n', mark 0 and every other value fall through to the order
    // with the name first, so a title row that should precede the name has to say so. With "Mr."
    // marked 'p' the result is "Mr. Tanaka".
    if (Mk(c, 0, title) == 'p')
        return Tx(c, title) + " " + Tx(c, name);
    return Tx(c, name) + " " + Tx(c, title);
}

// --- Persons ---

int LatePrefixedTitle(ExprRuleContext* c, ExprItem*, char*)  // 故田中博士
{
    // The rule row leaves mark 2 of the result at 0xFF, and the action fills it from the title.
    // The lexicon row for 夫妻 has 'p' there, which would be lost without this line.
    c->SetMark(2, Mk(c, 2, 3));
    // Items are prefix, name and title. For 故田中博士 the title "Dr." has 'p', so the order is 1, 3, 2
    // and the text becomes "late Dr. Tanaka".
    if (Mk(c, 0, 3) == 'p')
        return Accept(c, Squeezed(Tx(c, 1) + " " + Tx(c, 3) + " " + Tx(c, 2)));
    // For a title with another mark, such as 哲学博士 with 'n', the name leads and the prefix stays
    // directly in front of the title it belongs to.
    return Accept(c, Squeezed(Tx(c, 2) + " " + Tx(c, 1) + " " + Tx(c, 3)));
}

// Item 2 is the prefix and title already joined by PrefixedTitle, which copies mark 0 of the title
// to its own result. Placed reads that mark here, so 田中元社長 becomes "Former President Tanaka".
int NameWithPrefixedTitle(ExprRuleContext* c, ExprItem*, char*)  // 田中元社長
{
    c->SetMark(2, Mk(c, 2, 2));
    return Accept(c, Squeezed(Placed(c, 1, 2)));
}

// Joins a name with a title or honorific and also brings their dictionary words together. It is
// the one person rule ending in 20005 whose action handles word references itself, and the later
// full name actions feed it through kind 234.
int NameWithHonorific(ExprRuleContext* c, ExprItem*, char*)  // 田中様
{
    ExprWordRef* name = ExprItemWords(c, 1);
    ExprWordRef* title = ExprItemWords(c, 2);
    // An action returns 1 to refuse the match. A title that brings dictionary words next to a name
    // that has none is refused, because there is no list on the name's side to merge into.
    if (!CountExprWordRefs(name) && CountExprWordRefs(title))
        return 1;
    // The merge runs when both sides have words. If only the name has them, or neither does, the
    // match is still accepted and no merge is made.
    if (CountExprWordRefs(name) && CountExprWordRefs(title))
        MergeNameWordRefs(c, name, title);
    // Marks are copied from the title, not the name, as in the other actions that put a title on a
    // person.
    c->SetMark(2, Mk(c, 2, 2));
    return Accept(c, Squeezed(Placed(c, 1, 2)));
}

// The items come in the opposite order to the other titles: 聖 is item 1 and the family name item
// 2. The arguments of Placed are swapped to match, and the 'p' of 聖 gives "St." before the name.
int Saint(ExprRuleContext* c, ExprItem*, char*)  // 聖 + family name
{
    c->SetMark(2, Mk(c, 2, 1));
    return Accept(c, Placed(c, 2, 1));
}

// Shared by the two rules that let a single name-like word stand as a name of kind 234.
int LoneNameWord(ExprRuleContext* c)
{
    // Hands the word references of the single item to the result, whose row starts with its words
    // unset. NameWithHonorific counts the references of the name when it later takes this result
    // as its item 1.
    c->SetWords(ExprItemWords(c, 1));
    // The marker in double braces is part of the text itself and is not a separate field, so code
    // that tests how such a text ends has to allow for it.
    return Accept(c, Tx(c, 1) + "{{COSTB}}");
}

// Reached through rule 6, while rule 8 uses the next action. Both give the same treatment to their
// word and differ only in the kind of item that the table lets in.
int LoneFamilyLikeName(ExprRuleContext* c, ExprItem*, char*)  // 11002 alone
{
    return LoneNameWord(c);
}

// Like the rule for 11002, it takes one item, so there is nothing to reorder or merge.
int LoneGivenLikeName(ExprRuleContext* c, ExprItem*, char*)  // 11003 alone
{
    return LoneNameWord(c);
}

// Turns the family name first order of the source into given name first and rebuilds one word list
// from both. There are two places where it can refuse: the length test and the merge.
int FullName(ExprRuleContext* c, ExprItem*, char*)  // 山田太郎
{
    const ExprWordRef* family = ExprItemWords(c, 1);
    const ExprWordRef* given = ExprItemWords(c, 2);
    // Two name words of that kind together shorter than three characters are no full name. That is
    // settled before the merge copies their entries: most such pairs are refused.
    std::size_t sum = 0;
    // The counts are tested first, so element 0 is read only when the list has exactly one entry.
    // Both entries must also have the 0x40000 bit in dpos. If any of this fails, the pair is not
    // measured and the length limit does not apply to it.
    const bool measured = CountExprWordRefs(family) == 1 && CountExprWordRefs(given) == 1 &&
                          (family[0].entry->dpos & 0x40000u) && (given[0].entry->dpos & 0x40000u);
    if (measured) {
        // The length is taken from the source, not the translation. 山田 and 太郎 give 2 + 2 = 4.
        sum = SJISLength(Source(c, 1)) + SJISLength(Source(c, 2));
        // One character plus one character gives 2 and is refused, while 1 + 2 gives 3 and passes.
        if (sum < 3)
            return 1;
    }
    // The text is built with the given name first, so 山田太郎 becomes "Taro Yamada" followed by the
    // marker.
    std::string text = Tx(c, 2) + " " + Tx(c, 1) + "{{COSTW}}";
    // The last argument is false here and true in DottedName. When the merge reports failure the
    // whole match is refused, so no full name goes out without its rebuilt words.
    if (!MergeFullNameWords(c, family, given, false))
        return 1;
    // Only a measured pair has a meaningful sum; otherwise it is still 0 from its initialisation
    // and no length marker is written. For the pair above the addition is {{Length>4}}.
    if (measured)
        text += "{{Length>" + std::to_string(sum) + "}}";
    return Accept(c, text);
}

// Item 2 is the dot, which is why the names are items 1 and 3. Their order is kept in the text,
// unlike FullName, so ジョン・スミス stays "John Smith".
int DottedName(ExprRuleContext* c)
{
    // The mode is checked before the merge, so in other modes the match is refused with no word
    // references rebuilt.
    if (!IsJKMode() && !IsPlainJEMode())
        return 1;
    if (!MergeFullNameWords(c, ExprItemWords(c, 1), ExprItemWords(c, 3), true))
        return 1;
    return Accept(c, Tx(c, 1) + " " + Tx(c, 3));
}

// Rule 11, where the part after the dot is of kind 11001.
int DottedFamilyGiven(ExprRuleContext* c, ExprItem*, char*)  // ジョン・スミス
{
    return DottedName(c);
}

// Rule 12, where both parts are of kind 11000. Since the shared code looks at positions and not at
// kinds, the result is formed exactly as for rule 11.
int DottedFamilyFamily(ExprRuleContext* c, ExprItem*, char*)  // two family names with a dot
{
    return DottedName(c);
}

// The order is turned round as in FullName, but no words are merged: the row passes nullptr for
// the words instead of kExprWordsUnset. The result is still a full name of kind 236.
int FamilyLikeGiven(ExprRuleContext* c, ExprItem*, char*)  // 11002 + given
{
    return Accept(c, Tx(c, 2) + " " + Tx(c, 1) + "{{COSTB}}");
}

// The counterpart with the uncertain word in second place. It keeps the same marker and the same
// lack of merged words, so the two should be changed together.
int FamilyGivenLike(ExprRuleContext* c, ExprItem*, char*)  // family + 11003
{
    return Accept(c, Tx(c, 2) + " " + Tx(c, 1) + "{{COSTB}}");
}

// Joins a prefix such as 元 with the title after it into kind 235, which NameWithPrefixedTitle then
// attaches to a name.
int PrefixedTitle(ExprRuleContext* c, ExprItem*, char*)  // 元社長
{
    // Only titles that stand before a name can take a prefix here. 哲学博士 has mark 'n' and is
    // refused.
    if (Mk(c, 0, 2) != 'p')
        return 1;
    // The row leaves marks 0 and 2 at 0xFF for the action to fill. Mark 0 has to be passed on,
    // because Placed decides from it where the joined title goes; without the 'p' it would end up
    // behind the name.
    c->SetMark(0, Mk(c, 0, 2));
    c->SetMark(2, Mk(c, 2, 2));
    return Accept(c, Tx(c, 1) + " " + Tx(c, 2));
}

// --- Addresses ---

int AddressResult(ExprRuleContext* c, ExprItem*, char*)  // 238 as a result
{
    std::string text = Tx(c, 1);
    // Becomes true as soon as one ASCII letter is found. The loop runs before the marker is
    // appended, since the marker contains letters itself.
    bool letter = false;
    for (char ch : text)
        letter |= (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    // The row for this rule has feature -1, and the value is set here from the first character:
    // 113 for a digit, 116 for anything else. The empty test comes first and guards text[0], so an
    // empty text gets 116. "1-2-3" gets 113 and "Ueno, Tokyo" gets 116.
    c->SetFeature(!text.empty() && text[0] >= '0' && text[0] <= '9' ? 113 : 116);
    // A text made of numbers and punctuation alone gets the extra marker. A house number such as
    // "1-2-3" takes it, while one letter anywhere in the text is enough to leave it out.
    if (!letter)
        text += "{{KOU_NNI}}";
    return Accept(c, text);
}

// Two address parts, the larger first.
template <int Rule>
int TwoParts(ExprRuleContext* c, ExprItem*, char*)
{
    // The source names the larger part first and the target the smaller, so item 2 leads. One
    // comma brings one {{TOCOST}}. The template number is not used in the body; it only gives each
    // rule its own instance.
    return Accept(c, Tx(c, 2) + ", " + Tx(c, 1) + "{{TOCOST}}");
}

// Reverses three parts at once, for rules whose middle part sits between two others, such as 241,
// 247 and 248 in rule 46.
template <int Rule>
int ThreeParts(ExprRuleContext* c, ExprItem*, char*)
{
    // Two commas are written, so two markers are added, keeping the count equal to that of two
    // nested joins.
    return Accept(c, Tx(c, 3) + ", " + Tx(c, 2) + ", " + Tx(c, 1) + "{{TOCOST}}{{TOCOST}}");
}

// The guarded form of a three part address.
int PrefectureCityWard(ExprRuleContext* c, ExprItem*, char*)  // 県 + 市 + 区
{
    // The table also accepts a word without a separate kind as a prefecture or city, by rules 93
    // and 100. Both larger parts must therefore show their administrative unit before the three
    // are read as one address. The ward is not tested.
    if (!EndsWithAdminUnit(c, 1) || !EndsWithAdminUnit(c, 2))
        return 1;
    return Accept(c, Tx(c, 3) + ", " + Tx(c, 2) + ", " + Tx(c, 1) + "{{TOCOST}}{{TOCOST}}");
}

// The two part form of the same guard, used for rules 79 to 82.
template <int Rule>
int AdminTwoParts(ExprRuleContext* c, ExprItem*, char*)  // 都 + 区, 県 + 郡, 県 + 市, 市 + 区
{
    // Only the larger part, item 1, has to end in a unit. The smaller one is accepted as it is.
    if (!EndsWithAdminUnit(c, 1))
        return 1;
    return Accept(c, Tx(c, 2) + ", " + Tx(c, 1) + "{{TOCOST}}");
}

// Item 1 is 日本国, whose lexicon text is "Japan". As the largest part it moves to the end, giving
// for example "Tokyo, Japan".
template <int Rule>
int InJapan(ExprRuleContext* c, ExprItem*, char*)  // 日本国 + prefecture or place
{
    return Accept(c, Tx(c, 2) + ", " + Tx(c, 1));
}

// A place name with its kind: 県, 府, 都, 道 (the lexicon's suffix text), 市, 区. A part alone carries no
// comma marker: an address has one per comma, added where the parts are joined.
int NamedKind(ExprRuleContext* c, const char* thaiKind, const std::string& suffix)
{
    // In Thai the kind word precedes the name and the lexicon suffix is not used at all.
    if (IsThai())
        return Accept(c, std::string(thaiKind) + " " + Tx(c, 1));
    // The suffix is attached with no blank, so any hyphen must already be in the lexicon text.
    // "-shi" gives "Yokohama-shi", while "do" has none and gives "Hokkaido".
    return Accept(c, Tx(c, 1) + suffix);
}

int Prefecture(ExprRuleContext* c, ExprItem*, char*)  // 県
{
    return NamedKind(c, kThaiPrefecture, Tx(c, 2));
}

// Shares the Thai word with Prefecture, so in Thai mode 県 and 府 come out the same. In other modes
// they differ only by the suffix of their lexicon rows.
int UrbanPrefecture(ExprRuleContext* c, ExprItem*, char*)  // 府
{
    return NamedKind(c, kThaiPrefecture, Tx(c, 2));
}

// Its result, kind 262, is the larger part in rule 79 and also passes into the general prefecture
// kind 252.
int Metropolis(ExprRuleContext* c, ExprItem*, char*)  // 都
{
    return NamedKind(c, kThaiMetropolis, Tx(c, 2));
}

// The suffix here is a plain syllable and not a hyphenated one, so it completes the name as one
// word.
int Circuit(ExprRuleContext* c, ExprItem*, char*)  // 道
{
    return NamedKind(c, kThaiCircuit, Tx(c, 2));
}

// Two tests keep the kind from being added to a name that already has it; both look at the
// translated text, where Ward, Town and Village look at the source.
int City(ExprRuleContext* c, ExprItem*, char*)  // 市
{
    // Without this refusal a name already translated as "X-shi" would become "X-shi-shi". The
    // comparison disregards markers at the end of the text.
    if (EndsWithUnmarkedText(Tx(c, 1), "-shi"))
        return 1;
    // In Thai the kind stands at the front, so the start of the name is compared. A name shorter
    // than the constant compares as different and goes on.
    if (IsThai() && Tx(c, 1).compare(0, std::strlen(kThaiCity), kThaiCity) == 0)
        return 1;
    return NamedKind(c, kThaiCity, Tx(c, 2));
}

// Produces the same two shapes as NamedKind, but with its own branch, so a change to how kinds are
// attached must be repeated here and in Town and Village.
int District(ExprRuleContext* c, ExprItem*, char*)  // 郡
{
    if (IsThai())
        return Accept(c, std::string(kThaiDistrict) + " " + Tx(c, 1));
    return Accept(c, Tx(c, 1) + Tx(c, 2));
}

// Two rules share this body: 103 gives kind 261, the ward below a city, and 105 gives kind 263,
// the ward directly below 都.
template <int Rule>
int Ward(ExprRuleContext* c, ExprItem*, char*)  // 区
{
    // A source already ending in 区 is refused so that the kind is not attached twice.
    if (SourceEndsWith(c, 1, kWard))
        return 1;
    return NamedKind(c, kThaiWard, Tx(c, 2));
}

// The lexicon has two rows for 町, "-cho" and "-machi". The action takes whichever text item 2
// brings and does not choose between them.
template <int Rule>
int Town(ExprRuleContext* c, ExprItem*, char*)  // 町
{
    // The check reads the source because the translated ending can be either of the two readings,
    // so a single text comparison would not cover both.
    if (SourceEndsWith(c, 1, kTown))
        return 1;
    if (IsThai())
        return Accept(c, std::string(kThaiTown) + " " + Tx(c, 1));
    return Accept(c, Tx(c, 1) + Tx(c, 2));
}

// Works like Town for 村, which also has two readings in the lexicon, "-mura" and "-son".
template <int Rule>
int Village(ExprRuleContext* c, ExprItem*, char*)  // 村
{
    if (SourceEndsWith(c, 1, kVillage))
        return 1;
    if (IsThai())
        return Accept(c, std::string(kThaiVillage) + " " + Tx(c, 1));
    return Accept(c, Tx(c, 1) + Tx(c, 2));
}

// The name is item 2 here, since 大字 and 字 stand in front of it. Rules 125 and 126 build kind 258
// and rules 128 and 129 kind 257.
template <int Rule>
int Aza(ExprRuleContext* c, ExprItem*, char*)  // 大字, 字 + name
{
    // The prefix, for example "ooaza-", is written only in plain JE mode. In other modes the name
    // stands alone, whichever lexicon row matched.
    const std::string prefix = IsPlainJEMode() ? Tx(c, 1) : "";
    return Accept(c, prefix + Tx(c, 2));
}

// --- House numbers and routes ---

template <int Rule>
int FourNumbers(ExprRuleContext* c, ExprItem*, char*)
{
    // The numbers are the odd items and the separators between them the even ones. Rule 131 has a
    // 号 as item 8, which is dropped just like the separators, so 1の2の3の4号 and 1の2の3の4 both give
    // "1-2-3-4".
    return Accept(c, Tx(c, 1) + "-" + Tx(c, 3) + "-" + Tx(c, 5) + "-" + Tx(c, 7));
}

template <int Rule>
int ThreeNumbers(ExprRuleContext* c, ExprItem*, char*)
{
    // The same pattern one number shorter: rule 133 ends in 号 as item 6 and rule 134 does not, and
    // both give "1-2-3".
    return Accept(c, Tx(c, 1) + "-" + Tx(c, 3) + "-" + Tx(c, 5));
}

// Decides between rules 135 and 136, which have identical items.
bool AddressUnitJoin(const ExprRuleContext* c)
{
    // Item 2 is the separator and item 4 the closing unit. The lexicon gives 116 to 丁目 and 番地, 112
    // to 番 and 号, and 0 to a plain の. Features 0 and 116 join, and so do 112 and 112, but 0 and
    // 112 do not.
    return c->Feature(2) == 116 || c->Feature(4) == 116 || (c->Feature(2) == 112 && c->Feature(4) == 112);
}

// Accepts exactly the cases that NumbersWithOtherUnit refuses. Its result is kind 9009, which rule
// 45 lets stand as an address by itself.
int NumbersWithUnit(ExprRuleContext* c, ExprItem*, char*)  // 1の2番地
{
    return AddressUnitJoin(c) ? Accept(c, Tx(c, 1) + "-" + Tx(c, 3)) : 1;
}

// The text is the same, but the kind is 9008. In this table that kind is taken only behind a
// place, in rules 55 to 59, so such a number does not become an address alone.
int NumbersWithOtherUnit(ExprRuleContext* c, ExprItem*, char*)  // the same, as a house number
{
    return AddressUnitJoin(c) ? 1 : Accept(c, Tx(c, 1) + "-" + Tx(c, 3));
}

int JoinedNumbers(ExprRuleContext* c, ExprItem*, char*)  // 1の2
{
    // With an ordinary separator both numbers must be written the same way, both in digits or both
    // not, so 1の二 is refused. A separator with feature 116, such as 番地の, is clear enough by itself
    // and lifts that condition.
    if (c->Feature(2) != 116 && IsDigitWrittenItem(c, 1) != IsDigitWrittenItem(c, 3))
        return 1;
    return Accept(c, Tx(c, 1) + "-" + Tx(c, 3));
}

// The unit is dropped and only the number stays, so 1丁目 gives "1". The unit has done its work by
// letting the rule match.
template <int Rule>
int NumberWithBlock(ExprRuleContext* c, ExprItem*, char*)  // 1丁目, 2番地
{
    return Accept(c, Tx(c, 1));
}

// Item 3 is a number group that is already joined. With "2-3" there, 1丁目2－3 becomes "1-2-3"; the
// 丁目 in item 2 leaves only the hyphen.
int BlockAndNumbers(ExprRuleContext* c, ExprItem*, char*)  // 1丁目2－3
{
    return Accept(c, Tx(c, 1) + "-" + Tx(c, 3));
}

// The number is item 2, between 国道 and 号 or 号線, so 国道1号 becomes "Route 1". The word is English and
// fixed in the code, hence the refusal for foreign targets.
int Route(ExprRuleContext* c, ExprItem*, char*)  // 国道1号
{
    return IsExprForeignTarget() ? 1 : Accept(c, "Route " + Tx(c, 2));
}

// Writes the word itself and does not read item 2. Changing the text in the table row that builds
// kind 270 would therefore not change this result.
int Building(ExprRuleContext* c, ExprItem*, char*)  // X ビル
{
    return Accept(c, Tx(c, 1) + " Building");
}

int PlaceWord(ExprRuleContext* c, ExprItem*, char*)  // 上野公園
{
    // The mark comes from the lexicon row of the place word. 上野公園 has 'n' and gives "Ueno Park";
    // 桟橋 and 山脈 have 'p' and go in front, as in "Mts. X". Any other mark, 0 included, gives the
    // possessive form.
    switch (Mk(c, 0, 2)) {
    case 'n': return Accept(c, Tx(c, 1) + " " + Tx(c, 2));
    case 'p': return Accept(c, Tx(c, 2) + " " + Tx(c, 1));
    default: return Accept(c, Tx(c, 1) + "'s " + Tx(c, 2));
    }
}

// Keeps the source order, since the region word follows the name in both languages: "Tohoku
// region". Rule 154 takes a fixed region name and rule 155 a prefecture.
template <int Rule>
int Region(ExprRuleContext* c, ExprItem*, char*)  // 東北地方
{
    return Accept(c, Tx(c, 1) + " " + Tx(c, 2));
}

// The direction is item 1 and already leads in the source, so 東 before 関東 gives "East Kanto".
int DirectionPlace(ExprRuleContext* c, ExprItem*, char*)  // 東 + place
{
    return Accept(c, Tx(c, 1) + " " + Tx(c, 2));
}

// Here the direction follows the place, so the two are exchanged. The closing 部 is item 3 and adds
// no text, which makes the result the same as that of DirectionPlace.
int PlaceDirectionPart(ExprRuleContext* c, ExprItem*, char*)  // place + 東 + 部
{
    return Accept(c, Tx(c, 2) + " " + Tx(c, 1));
}

}  // namespace

// Gives the action for a rule number, which is the position of the rule in the table. The table
// calls this once for each row that has an action, so a new or moved rule needs its number changed
// in both places.
ExprAction ExprNameAction(int rule)
{
    // The gaps in the numbering are rules whose table row names no action of its own.
    switch (rule) {
    case 0: return LatePrefixedTitle;
    case 1: return NameWithPrefixedTitle;
    case 2: return NameWithHonorific;
    case 3: return Saint;
    case 6: return LoneFamilyLikeName;
    case 8: return LoneGivenLikeName;
    case 10: return FullName;
    case 11: return DottedFamilyGiven;
    case 12: return DottedFamilyFamily;
    case 13: return FamilyLikeGiven;
    case 14: return FamilyGivenLike;
    case 17: return PrefixedTitle;
    case 34: return AddressResult;
    // Each case names its own number again as the template argument. The body does not depend on
    // it, but the two should be kept equal.
    case 37: return TwoParts<37>;
    case 38: return TwoParts<38>;
    case 39: return TwoParts<39>;
    case 46: return ThreeParts<46>;
    case 47: return TwoParts<47>;
    case 48: return TwoParts<48>;
    case 50: return TwoParts<50>;
    case 52: return TwoParts<52>;
    case 55: return TwoParts<55>;
    case 56: return TwoParts<56>;
    case 57: return TwoParts<57>;
    case 58: return TwoParts<58>;
    case 59: return TwoParts<59>;
    case 60: return TwoParts<60>;
    case 61: return TwoParts<61>;
    case 62: return TwoParts<62>;
    case 63: return TwoParts<63>;
    case 65: return TwoParts<65>;
    case 66: return TwoParts<66>;
    case 67: return TwoParts<67>;
    case 69: return TwoParts<69>;
    case 70: return TwoParts<70>;
    case 71: return TwoParts<71>;
    case 72: return TwoParts<72>;
    case 76: return InJapan<76>;
    case 77: return InJapan<77>;
    case 78: return PrefectureCityWard;
    case 79: return AdminTwoParts<79>;
    case 80: return AdminTwoParts<80>;
    case 81: return AdminTwoParts<81>;
    case 82: return AdminTwoParts<82>;
    case 92: return Prefecture;
    case 94: return UrbanPrefecture;
    case 96: return Metropolis;
    case 98: return Circuit;
    case 99: return City;
    case 101: return District;
    case 103: return Ward<103>;
    case 105: return Ward<105>;
    case 107: return Town<107>;
    case 108: return Town<108>;
    case 110: return ThreeParts<110>;
    case 111: return TwoParts<111>;
    case 112: return TwoParts<112>;
    case 114: return Village<114>;
    case 115: return Village<115>;
    case 117: return ThreeParts<117>;
    case 118: return TwoParts<118>;
    case 119: return TwoParts<119>;
    case 121: return TwoParts<121>;
    case 122: return TwoParts<122>;
    case 123: return TwoParts<123>;
    case 125: return Aza<125>;
    case 126: return Aza<126>;
    case 128: return Aza<128>;
    case 129: return Aza<129>;
    case 131: return FourNumbers<131>;
    case 132: return FourNumbers<132>;
    case 133: return ThreeNumbers<133>;
    case 134: return ThreeNumbers<134>;
    case 135: return NumbersWithUnit;
    case 136: return NumbersWithOtherUnit;
    case 137: return JoinedNumbers;
    case 138: return NumberWithBlock<138>;
    case 139: return NumberWithBlock<139>;
    case 140: return BlockAndNumbers;
    case 149: return Route;
    case 150: return Building;
    case 151: return PlaceWord;
    case 154: return Region<154>;
    case 155: return Region<155>;
    case 159: return DirectionPlace;
    case 160: return PlaceDirectionPart;
    // A number without a case gives nullptr, the same value that rows without an action have. A
    // forgotten case would therefore not be reported here; its rule would look like a plain one.
    default: return nullptr;
    }
}
