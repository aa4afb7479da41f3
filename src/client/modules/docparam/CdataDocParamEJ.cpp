/*
 * Keeps the switches and chosen word renderings of an English-to-Japanese document and moves them
 * between the settings store, a block of integers, engine requests and text or HTML reports. One
 * table of switches drives loading, saving and reporting, while the integer block and the engine
 * request name the fields by hand in a fixed order, so a new switch has to be added in each place.
 * The word lists run parallel to GetWordTablesEJ(): list t holds the renderings of table t, entry
 * by entry.
 */
#include "modules/docparam/CdataDocParamEJ.h"

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/docparam/CdataDocParamBlock.h"
#include "notifex/CmsgFormat.h"

namespace {

// Ties a settings key to a field through a pointer to member, so the same loop works on m_ej or on
// a record passed in by a caller.
struct SwitchKey {
    const char* key;
    int DdataDocParamEJ::*field;
    const char* label;  // empty: not reported
};
// Row order decides the order of the report lines; the order inside the integer block is set
// separately in GetTranslationData.
constexpr SwitchKey kSwitches[] = {
    {"Up", &DdataDocParamEJ::m_bUp, "大文字を小文字にして訳す"},
    {"Long", &DdataDocParamEJ::m_bLong, "長い文章を節・区ごとに切って訳す"},
    {"Meirei", &DdataDocParamEJ::m_bMeirei, "命令文を平叙文として訳す"},
    {"Desumasu", &DdataDocParamEJ::m_bDesumasu, "ですます調で訳す"},
    {"Nakaguro", &DdataDocParamEJ::m_bNakaguro, ""},
    {"ProperNoun", &DdataDocParamEJ::m_bProperNoun, "固有名詞を英語のまま表示する"},
    {"Compound", &DdataDocParamEJ::m_bCompound, "合成語を分割して訳す"},
    {"ApostropheS", &DdataDocParamEJ::m_bApostropheS, "「～'s」を常に所有格と訳す"},
};

// Memory bits of the translation block.
constexpr int kBlockExact = 0x01;
constexpr int kBlockNear = 0x02;
constexpr int kBlockPattern = 0x04;
constexpr int kBlockTolmeck = 0x10;
// Twelve values plus the closing -1, that is 52 bytes; a longer block is refused once it holds a
// fourteenth integer.
constexpr int kBlockIntegers = 13;

}  // namespace

CdataDocParamEJ::CdataDocParamEJ(CdataAppParam* app, CdataFrameWindow* frame) : CdataDocParam(app, frame, 0)
{
    // Documents of this class all point at one list, so a dictionary added through one of them
    // shows up in the others.
    m_dictInfo.m_pSharedList = GetSharedDictList();
    // Giving each entry its first candidate makes the lists as long as their tables even when no
    // defaults are loaded below.
    for (size_t t = 0; t < kTableCount; ++t) {
        for (const DdataDocParamWordEntry& entry : GetWordTablesEJ()[t].entries)
            m_wordLists[t].push_back(entry.candidates[0]);
    }
    // During construction this virtual call runs the version of this class, even if a derived
    // class overrides it.
    if (GetAppParam())
        InitDefaults();
}

CengineAccessDataDictList* CdataDocParamEJ::GetSharedDictList()
{
    // Created on the first call and not deleted, so the pointers held in m_dictInfo stay valid
    // until the process ends.
    static CengineAccessDataDictList* shared = new CengineAccessDataDictList;
    return shared;
}

void CdataDocParamEJ::InitDefaults()
{
    LoadTranslationDefault(nullptr, nullptr, true);
    LoadDictDefault(nullptr, nullptr);
    LoadSpellDefault(nullptr);
}

void CdataDocParamEJ::LoadAll(const char* file)
{
    LoadTranslation(file, nullptr, nullptr, true);
    LoadDictSettings(file, nullptr);
    LoadSpell(file, nullptr);
}

// A null record means m_ej. The wordLists flag acts on this object's own lists even when a record
// is given, so pass false when filling a separate record that must leave them alone.
void CdataDocParamEJ::LoadTranslationDefault(DdataDocParamMode* mode, DdataDocParamEJ* record, bool wordLists)
{
    LoadModeDefault(mode);
    DdataDocParamEJ& target = record ? *record : m_ej;
    // A fresh record supplies the fallbacks, so the result does not depend on what the target held
    // before: a missing "Nakaguro" falls back to 1, a missing "Up" to 0.
    const DdataDocParamEJ builtIn;
    for (const SwitchKey& s : kSwitches)
        target.*s.field = defaults().GetInt(modeDefaultSection(), s.key, builtIn.*s.field);
    if (wordLists)
        ResetWordLists();
}

void CdataDocParamEJ::ResetWordLists()
{
    for (size_t t = 0; t < kTableCount; ++t)
        loadWordListDefault(GetWordTablesEJ()[t], m_wordLists[t]);
}

// Unlike the default loader, this passes the target's current value as the fallback, so a key
// absent from the store leaves its switch unchanged. Load defaults first if absent keys should
// mean defaults.
void CdataDocParamEJ::LoadTranslation(const char* file, DdataDocParamMode* mode, DdataDocParamEJ* record,
                                      bool wordLists)
{
    LoadMode(file, mode);
    DdataDocParamEJ& target = record ? *record : m_ej;
    kelmora::RegIniAccessor& store = modeStore(file);
    for (const SwitchKey& s : kSwitches)
        target.*s.field = store.GetInt(modeSection(), s.key, target.*s.field);
    if (wordLists)
        LoadWordLists(file);
}

void CdataDocParamEJ::LoadWordLists(const char* file)
{
    for (size_t t = 0; t < kTableCount; ++t)
        loadWordList(GetWordTablesEJ()[t], m_wordLists[t], file);
}

// Writes m_ej under the keys that LoadTranslation reads; the base part and the word lists go to
// the same file argument.
void CdataDocParamEJ::SaveMode(const char* file)
{
    CdataDocParam::SaveMode(file);
    kelmora::RegIniAccessor& store = modeStore(file);
    for (const SwitchKey& s : kSwitches)
        store.SetInt(modeSection(), s.key, m_ej.*s.field);
    for (size_t t = 0; t < kTableCount; ++t)
        saveWordList(GetWordTablesEJ()[t], m_wordLists[t], file);
}

// The position of each integer is its meaning: SetTranslationData assigns by index, so the order
// here and the case numbers there must change together.
int CdataDocParamEJ::GetTranslationData(std::vector<uint8_t>& out)
{
    out.clear();
    CdataDocParamBlockWriter writer(out);
    writer.Int(m_ej.m_bUp);
    writer.Int(m_ej.m_bLong);
    writer.Int(m_ej.m_bMeirei);
    writer.Int(m_ej.m_bDesumasu);
    writer.Int(m_ej.m_bNakaguro);
    writer.Int(m_dictInfo.m_bUseLearnDic);
    // With exact and Tolmeck on, this integer is 0x01 | 0x10 = 0x11 and the next one is 1. Tolmeck
    // travels twice, and on reading the separate integer wins because it comes later.
    writer.Int((m_mode.m_bExact ? kBlockExact : 0) | (m_mode.m_bNear ? kBlockNear : 0)
               | (m_mode.m_bPattern ? kBlockPattern : 0) | (m_mode.m_bTolmeck ? kBlockTolmeck : 0));
    writer.Int(m_mode.m_bTolmeck ? 1 : 0);
    writer.Int(m_ej.m_bProperNoun);
    writer.Int(m_ej.m_bCompound);
    writer.Int(m_ej.m_bApostropheS);
    writer.Int(m_mode.m_bUseTM ? 1 : 0);
    writer.Int(-1);
    return 1;
}

// Fields are assigned as they are read, so a short block changes the leading fields and leaves the
// rest as they were. The result is 0 just for an oversized block, which is rejected before
// anything changes.
int CdataDocParamEJ::SetTranslationData(const uint8_t* block, size_t size, int flag)
{
    CdataDocParamBlockReader reader(block, size);
    if (size / 4 > kBlockIntegers)
        return 0;
    int32_t value = 0;
    for (int index = 0; reader.Int(value); ++index) {
        switch (index) {
        case 0: m_ej.m_bUp = value; break;
        case 1: m_ej.m_bLong = value; break;
        case 2: m_ej.m_bMeirei = value; break;
        case 3: m_ej.m_bDesumasu = value; break;
        case 4: m_ej.m_bNakaguro = value; break;
        case 5: m_dictInfo.m_bUseLearnDic = value; break;
        case 6:
            // A non-zero flag takes over the first six values and leaves the memory modes and
            // everything after them untouched.
            if (flag)
                return 1;
            // These fields receive the masked bit, not 1: near becomes 2 and pattern becomes 4.
            // Test them for non-zero rather than comparing them with 1.
            m_mode.m_bExact = value & kBlockExact;
            m_mode.m_bNear = value & kBlockNear;
            m_mode.m_bPattern = value & kBlockPattern;
            m_mode.m_bTolmeck = value & kBlockTolmeck;
            break;
        // Stores the same bit value as case 6, so the field looks alike whichever integer set it
        // last.
        case 7: m_mode.m_bTolmeck = value != 0 ? kBlockTolmeck : 0; break;
        case 8:
            // The older block ends here with -1.
            if (value < 0)
                return 1;
            m_ej.m_bProperNoun = value;
            break;
        case 9: m_ej.m_bCompound = value; break;
        case 10: m_ej.m_bApostropheS = value != 0 ? 1 : 0; break;
        case 11: m_mode.m_bUseTM = value != 0 ? 1 : 0; break;
        // Index 12, the closing -1 of a full block, ends up here.
        default: break;
        }
    }
    return 1;
}

// An index outside the six tables sends an empty list with the given table instead of reading past
// m_wordLists.
int CdataDocParamEJ::SendWordListToEngine(CengineAccessBase* engine, int index, const DdataDocParamWordTable& table,
                                          int count)
{
    static const std::vector<std::string> none;
    const std::vector<std::string>& list = index >= 0 && index < kTableCount ? m_wordLists[static_cast<size_t>(index)] : none;
    return sendWordList(engine, index, table, list, count);
}

// The word tables go first and the switches last. The first table that fails ends the call with 0,
// and the tables sent before it are not taken back.
int CdataDocParamEJ::ApplyTranslationMode(CengineAccessBase* engine)
{
    if (!engine)
        return 0;
    for (int t = 0; t < kTableCount; ++t) {
        const DdataDocParamWordTable& table = GetWordTablesEJ()[static_cast<size_t>(t)];
        if (!SendWordListToEngine(engine, t, table, static_cast<int>(table.entries.size())))
            return 0;
    }
    CengineAccessParam param;
    // Ten values matched by position; the learning dictionary switch fills the last two places.
    param.SetAttributeMode({m_ej.m_bUp, m_ej.m_bLong, m_ej.m_bMeirei, m_ej.m_bDesumasu, m_ej.m_bNakaguro,
                            m_ej.m_bProperNoun, m_ej.m_bCompound, m_ej.m_bApostropheS, m_dictInfo.m_bUseLearnDic,
                            m_dictInfo.m_bUseLearnDic});
    return engine->Request(EengineRequest::kSetAttributeMode, &param) ? 1 : 0;
}

std::string CdataDocParamEJ::GetModeText()
{
    std::string text = "<訳出方法>\r\n";
    for (const SwitchKey& s : kSwitches)
        if (*s.label)
            text += CmsgFormatWith("　%s (%s)\r\n", s.label, onOffText(m_ej.*s.field));
    text += "<訳の指定>\r\n　見出し語一覧\r\n";
    for (size_t t = 0; t < kTableCount; ++t) {
        const DdataDocParamWordTable& table = GetWordTablesEJ()[t];
        text += CmsgFormatWith("　[%s]\r\n", table.category);
        // Stops at the shorter of table and list, because a loaded list need not be as long as its
        // table.
        for (size_t i = 0; i < table.entries.size() && i < m_wordLists[t].size(); ++i) {
            const DdataDocParamWordEntry& entry = table.entries[i];
            const std::string value = escapeBrackets(m_wordLists[t][i]);
            if (*entry.usage)
                text += CmsgFormatWith("　　\"%s\"(%s) = \"%s\"\r\n", entry.headword, entry.usage, value);
            else
                text += CmsgFormatWith("　　\"%s\" = \"%s\"\r\n", entry.headword, value);
        }
    }
    return text + CdataDocParam::GetModeText();
}

std::string CdataDocParamEJ::GetModeHtml()
{
    std::string html = "<div class=\"TABLE_TITLE\">翻訳</div>\n<table border=0 width=100% cellspacing=0>\n<tr>\n"
                       "<td valign=top>\n<table border=1 width=240 cellspacing=0>\n"
                       "<tr class=\"TABLE_HEADER\">\n<td colspan=2>\n訳出方法\n</td>\n</tr>\n";
    for (const SwitchKey& s : kSwitches)
        if (*s.label)
            html += CmsgFormatWith("<tr>\n<td>\n%s\n</td>\n<td align=center>\n%s\n</td>\n</tr>\n", s.label,
                                   onOffHtml(m_ej.*s.field));
    html += "</table>\n</td>\n<td valign=top>\n<table border=1 width=230 cellspacing=0>\n";
    // The base class's HTML goes inside the right-hand table, which is opened above and closed
    // below, so the tags must stay balanced around this call.
    html += CdataDocParam::GetModeHtml();
    html += "</table>\n</td>\n</tr>\n</table>\n";
    return html;
}

std::string CdataDocParamEJ::GetWordListHtml()
{
    std::string html = "<div class=\"TABLE_TITLE\">訳の指定</div>\n<table border=1 width=100% cellspacing=0>\n";
    for (size_t t = 0; t < kTableCount; ++t) {
        const DdataDocParamWordTable& table = GetWordTablesEJ()[t];
        html += CmsgFormatWith("<tr class=\"TABLE_HEADER\">\n<td colspan=3>\n%s\n</td>\n</tr>\n", table.category);
        // Conjunctions come in blocks of four usages of one headword, prepositions in blocks of three.
        const size_t group = t == 1 ? 4 : t == 2 ? 3 : 0;
        for (size_t i = 0; i < table.entries.size() && i < m_wordLists[t].size(); ++i) {
            const DdataDocParamWordEntry& entry = table.entries[i];
            const std::string value = escapeBrackets(m_wordLists[t][i]);
            // In table 1, entries 0, 4, 8 and so on open a headword cell spanning four rows, and
            // the three entries after each give just usage and rendering. This relies on the table
            // holding whole blocks; inserting a single entry would shift the headwords after it.
            if (group && i % group == 0)
                html += CmsgFormatWith(
                    "<tr>\n<td rowspan=%d>\n%s\n</td>\n<td>\n%s\n</td>\n<td>\n%s\n</td>\n</tr>\n",
                    static_cast<int>(group), entry.headword, entry.usage, value);
            else if (group)
                html += CmsgFormatWith("<tr>\n<td>\n%s\n</td>\n<td>\n%s\n</td>\n</tr>\n", entry.usage, value);
            else
                html += CmsgFormatWith("<tr>\n<td>\n%s\n</td>\n<td colspan=2>\n%s\n</td>\n</tr>\n", entry.headword,
                                       value);
        }
    }
    html += "</table>\n";
    return html;
}
