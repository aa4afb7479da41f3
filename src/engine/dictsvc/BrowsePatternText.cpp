/*
 * Writes the Japanese side of an entry from the numbered slots of a JDPattern. Each slot gives a
 * category list, a bracketed word or a sign, followed by its case particle in a form that depends
 * on the slot's class; the slots are joined by spaces and a tail chosen by the entry's class
 * follows. The symbol tables are written in UTF-8 and converted on first use into static rows, so
 * that lookups compare Shift-JIS with Shift-JIS and the references handed out stay valid.
 */
#include "dictsvc/BrowsePatternText.h"

#include "codes/CodeLabel.h"
#include "codes/JDCodeSchema.h"
#include "dict/SemanticFeature.h"
#include "dictsvc/BrowseWordLabels.h"
#include "dictsvc/FixedText.h"
#include "entry/JDEntry.h"

#include <array>
#include <utility>

namespace {

constexpr std::int32_t kClassNoun = 16;
constexpr std::int32_t kClassVerb = 33;
constexpr std::int32_t kClassAdjective = 34;
constexpr std::int32_t kClassAdverb = 48;
constexpr std::int32_t kClassSentence = 127;
constexpr std::int32_t kNounTypeVerb = 0x7007;  // 名詞型動詞: a noun that becomes a verb with する

using Rows = std::vector<std::pair<std::string, std::string>>;

// Rows given as symbol and UTF-8 display text, the display text converted once.
Rows Convert(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    Rows out;
    out.reserve(rows.size());
    for (const auto& [symbol, display] : rows)
        out.emplace_back(symbol, FixedText(display));
    return out;
}

// Scans in table order and takes the first match, so a symbol listed twice, such as ORG in the
// full table, shows its earlier row. On a miss out keeps its old content.
bool Lookup(const Rows& rows, const std::string& key, std::string& out)
{
    for (const auto& [symbol, display] : rows)
        if (symbol == key) {
            out = display;
            return true;
        }
    return false;
}

const Rows& ShortFeatureNames()
{
    static const Rows rows = Convert(
        {{"HUM", "人"}, {"ORG", "組織"}, {"CON", "物"}, {"ABS", "事"}, {"LOC", "場所"}, {"TIM", "時間"}});
    return rows;
}

const Rows& FeatureNames()
{
    static const Rows rows = Convert({
        {"HUM", "人間"},     {"QAD", "四足獣"},   {"BIR", "鳥"},       {"ISC", "昆虫"},       {"FIS", "魚"},
        {"XANI", "動物"},    {"TRE", "樹木"},     {"FLO", "草花"},     {"XPLA", "植物"},      {"ANI", "動物"},
        {"PLA", "植物"},     {"XLIF", "生物"},    {"SOL", "固体"},     {"LIQ", "液体"},       {"GAS", "気体"},
        {"XSUB", "物質"},    {"GEO", "地勢"},     {"SUB", "物質"},     {"XIAN", "無生物"},    {"LIF", "生物"},
        {"IAN", "無生物"},   {"XNAT", "自然物"},  {"GON", "バス・電車"}, {"GIN", "乗用車・タクシー"},
        {"RID", "二輪車・馬"}, {"BOA", "船・飛行機"}, {"TAK", "公共の乗り物等"}, {"XVEH", "乗り物"},
        {"VEH", "乗り物"},   {"XAUT", "自動物"},  {"AUT", "自動物"},   {"INS", "道具"},       {"USB", "非物理的生産物"},
        {"XART", "人工物"},  {"NTN", "国家"},     {"CMP", "会社・企業"}, {"XORG", "組織"},    {"NAT", "自然物"},
        {"ART", "人工物"},   {"ORG", "組織"},     {"XCON", "具体物"},  {"LIN", "言語活動"},   {"XCOM", "情報伝達"},
        {"RTN", "理性"},     {"EMO", "感情"},     {"SEN", "感覚"},     {"XMEN", "精神活動"},  {"PPH", "生理現象"},
        {"XNPH", "自然現象"}, {"GPH", "一般事象"}, {"NPH", "自然現象"}, {"SPH", "社会現象"},  {"XPHE", "現象"},
        {"PHY", "物理的動作"}, {"COM", "情報伝達"}, {"MEN", "精神活動"}, {"PHE", "現象"},     {"XACT", "動き"},
        {"EXI", "存在"},     {"XREL", "関係"},    {"INT", "知的生産物"}, {"MET", "方法・手段"}, {"CUS", "制度・習慣"},
        {"XAPR", "抽象物"},  {"COL", "色"},       {"FOR", "形"},       {"MOA", "動作の様態"}, {"XMAN", "様態"},
        {"FRE", "頻度"},     {"XDEG", "程度"},    {"DIS", "距離"},     {"WEI", "重量"},       {"CAP", "容積"},
        {"ARE", "面積"},     {"MON", "貨幣"},     {"AGE", "年齢"},     {"ANG", "角度"},       {"RAT", "比率"},
        {"XUNI", "単位"},    {"NUM", "数"},       {"UNI", "単位"},     {"XQUA", "数量"},      {"MAN", "様態"},
        {"CHA", "性質"},     {"DEG", "程度"},     {"QUA", "数量"},     {"XATT", "属性"},      {"ACT", "動き"},
        {"REL", "関係"},     {"APR", "抽象物"},   {"ATT", "属性"},     {"XABS", "抽象事"},    {"CON", "具体物"},
        {"ABS", "抽象事"},   {"XDIV", "物・事"},  {"TAT", "時刻"},     {"TON", "日にち"},     {"TIN", "年月"},
        {"XPUN", "時点"},    {"PUN", "時点"},     {"DUR", "期間"},     {"XTIM", "時間"},      {"POI", "点"},
        {"SPA", "範囲"},     {"DIR", "方向"},     {"PLN", "地名"},     {"ORG", "組織"},       {"GEO", "地勢"},
        {"XLOC", "場所"},    {"DIV", "物・事"},   {"TIM", "時"},       {"LOC", "場所"},       {"CLOTHING", "衣服"},
        {"SPORTS", "スポーツ"},
    });
    return rows;
}

// Particle and display form in verb slots and in sentence slots; the sentence slot shows に as no form.
const Rows& ParticleForms(bool sentence)
{
    // Convert changes only the display half of a row, so the particle is converted here as well;
    // the callers look it up by a Shift-JIS particle and a UTF-8 key would not match.
    static const Rows verb = [] {
        Rows rows;
        for (const auto& [particle, form] : Convert({{"と", "と"}, {"に", "しに"}, {"て", "して"}, {"うと", "しようと"}}))
            rows.emplace_back(FixedText(particle.c_str()), form);
        return rows;
    }();
    // Without a row for に a sentence slot fails the lookup, and FormatPatternText then builds the
    // text from こと or する and the particle.
    static const Rows sentenceRows = [] {
        Rows rows;
        for (const auto& [particle, form] : Convert({{"と", "と"}, {"て", "して"}, {"うと", "しようと"}}))
            rows.emplace_back(FixedText(particle.c_str()), form);
        return rows;
    }();
    return sentence ? sentenceRows : verb;
}

std::string Fixed(const char* utf8)
{
    return FixedText(utf8);
}

}  // namespace

bool IsParticleClass(std::int32_t classCode)
{
    // The low byte tells the particles of a group apart and is masked off: 257 (0x101) and 511
    // (0x1FF) both give 0x100, 2559 (0x9FF) gives 0x900, and a plain class such as 16 gives 0.
    const std::int32_t bits = classCode & 0xF00;
    return bits == 0x100 || bits == 0x900;
}

const char* SlotMarkText(std::int32_t slot)
{
    // The converted signs live in a static array because the function returns a bare pointer into
    // them; a local string would be gone by the time the caller reads it.
    static const std::array<std::string, 9> marks = [] {
        std::array<std::string, 9> m;
        const char* texts[] = {"～", "…", "―", "α", "β", "γ", "δ", "ε", "ζ"};
        for (std::size_t i = 0; i < m.size(); ++i)
            m[i] = FixedText(texts[i]);
        return m;
    }();
    if (slot < 1 || slot > 9)
        return "";
    return marks[static_cast<std::size_t>(slot - 1)].c_str();
}

bool LookupFeatureNameShort(const std::string& symbol, std::string& out)
{
    return Lookup(ShortFeatureNames(), symbol, out);
}

bool LookupFeatureName(const std::string& symbol, std::string& out)
{
    return Lookup(FeatureNames(), symbol, out);
}

bool LookupParticleForm(std::int32_t slotClass, const std::string& particle, std::string& out)
{
    return Lookup(ParticleForms(slotClass == kClassSentence), particle, out);
}

void FormatFeatureNames(const std::vector<std::int16_t>& categories, bool brackets, bool shortTable, int /*format*/,
                        std::string& out)
{
    out.clear();
    for (const std::int16_t number : categories) {
        const std::string symbol = SemanticFeature(number).GetName("", false);
        std::string display;
        // A category without a display text is passed over before the comma is written, so it
        // leaves no empty place in the list.
        if (!(shortTable ? LookupFeatureNameShort(symbol, display) : LookupFeatureName(symbol, display)))
            continue;
        if (!out.empty())
            out += ",";
        out += display;
    }
    // An empty list gets no brackets. FormatPatternText relies on this: it tests the result for
    // emptiness to decide whether the slot still needs a sign.
    if (brackets && !out.empty())
        out = "<" + out + ">";
}

void FormatAdverbTail(const std::string& headword, std::string& out, const JDPattern& pattern)
{
    std::string parts;
    // The categories are asked for without brackets because the whole tail, with the notes added
    // below, is enclosed once at the end.
    FormatFeatureNames(pattern.features.Numbers(), false, false, 0, parts);
    auto add = [&parts](const std::string& part) {
        if (!parts.empty())
            parts += ",";
        parts += part;
    };
    for (const std::int32_t code : pattern.rinfo) {
        switch (code) {
        case 66:  // M_V
            add(Fixed("動詞修飾"));
            break;
        case 67:  // M_A
        case 87:  // M_A_ND
            add(Fixed("形容詞・副詞修飾"));
            break;
        case 69:  // M_N
            add(Fixed("名詞修飾"));
            break;
        case 70:  // M_S
            add(Fixed("文修飾"));
            break;
        default:
            break;
        }
    }
    // A second walk over the same codes puts the negation forms after all the modification notes,
    // whatever their order in rinfo. For codes 9 and 66 the tail is <動詞修飾,X～ない>, where X is the
    // headword.
    for (const std::int32_t code : pattern.rinfo) {
        std::string label;
        if ((code == 9 && LookupWordLabel("REL_NEG", label)) || (code == 10 && LookupWordLabel("DNOTNOT", label)))
            add(headword + label);
    }
    out = parts.empty() ? std::string() : "<" + parts + ">";
}

void FormatPatternText(std::string& out, const JDPattern& pattern, std::int32_t entryClass, const std::string& headword,
                       bool showFirstSlot, int format)
{
    out.clear();
    const bool particleEntry = IsParticleClass(entryClass);
    for (const JDCaseElem& element : pattern.caseElems) {
        if (element.number == 0)
            continue;
        // A slot with no case has nothing to show when its class is 0 or noun. Verb, adjective and
        // sentence slots are kept because they write a form of their own without a particle, and
        // particle entries keep all their slots.
        if (element.cases.empty() && !particleEntry && (element.pos == 0 || element.pos == kClassNoun))
            continue;
        if (element.number < 1 || element.number > 9)
            continue;
        std::string text = element.optional ? "(" : "";

        // A slot is identified by its categories, by a fixed word or by a sign, tried in that
        // order. sign stays true until one of the first two has produced text.
        bool sign = true;
        if (!element.features.Numbers().empty()) {
            std::string names;
            // Particle entries use the full table here and other classes the short one, so the
            // same category can read 人間 in the one and 人 in the other.
            FormatFeatureNames(element.features.Numbers(), true, !particleEntry, format, names);
            text += names;
            // When none of the categories has a display text, the slot falls back to its sign.
            sign = names.empty();
        } else if (!element.particles.IsEmpty()) {
            std::string word;
            element.particles.GetItem(0, word);
            text += "<";
            // A leading "*" stands for an open beginning: "*X" is shown as <…X>. Only the first
            // word of the list is used.
            if (!word.empty() && word[0] == '*')
                text += Fixed("…") + word.substr(1);
            else
                text += word;
            text += ">";
            sign = false;
        }
        if (sign) {
            // Without the subject the signs move down by one: slot 2 gets ～ and slot 3 gets …,
            // while slot 1 becomes 0 and has no sign.
            const std::int32_t n = showFirstSlot ? element.number : element.number - 1;
            if (n >= 1)
                text += SlotMarkText(n);
        }

        // Only the first case of the slot is shown; further cases have no effect on the text.
        const std::string particle = element.cases.empty() ? std::string()
                                                           : CodeName(element.cases[0], JDF_CASE, 'J', "");
        if (element.pos == kClassAdjective) {
            text += Fixed("(形容詞)") + particle;
        } else if (element.pos == kClassVerb || element.pos == kClassSentence) {
            // A verb or sentence slot without a particle ends in する for a noun-type verb and in し
            // otherwise. With a particle the table decides first; a particle it lacks follows こと
            // when its code is in the 0x100 group and する when not, so が (257) gives ことが.
            std::string form;
            if (particle.empty())
                text += Fixed(pattern.jspec == kNounTypeVerb ? "する" : "し");
            else if (LookupParticleForm(element.pos, particle, form))
                text += form;
            else
                text += Fixed((element.cases[0] & 0xF00) == 0x100 ? "こと" : "する") + particle;
        } else {
            text += particle;
        }
        if (element.optional)
            text += ")";

        // This matches when the first slot has lost its sign and has no category, leaving the bare
        // particle. With showFirstSlot the text is ～が, and with a category <人>が, so both of those
        // are kept.
        if (text == Fixed("が"))
            continue;  // the hidden subject
        if (!out.empty())
            out += " ";
        out += text;
    }

    // The tail describes the word itself: nouns use the full category names, adjectives the short
    // ones, and adverbs add their modification notes. Other classes end with their slots.
    std::string tail;
    if (entryClass == kClassNoun)
        FormatFeatureNames(pattern.features.Numbers(), true, false, format, tail);
    else if (entryClass == kClassAdjective)
        FormatFeatureNames(pattern.features.Numbers(), true, true, format, tail);
    else if (entryClass == kClassAdverb)
        FormatAdverbTail(headword, tail, pattern);
    if (!tail.empty()) {
        if (!out.empty())
            out += " ";
        out += tail;
    }
}
