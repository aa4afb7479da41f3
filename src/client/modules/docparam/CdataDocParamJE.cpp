/*
 * Keeps the translation switches of a Japanese-to-English document and moves them between stored
 * defaults, a settings store or style file, a binary block and the translation engine. One key
 * table drives the loading and saving of the switches, while the block has a fixed order of its
 * own that its writer and reader must share. The loaders fill m_je and m_numberList, which the
 * engine call and the text and HTML reports then read. Loads are layered: a key absent from a
 * store leaves the value already held, so defaults have to be loaded before files.
 */
#include "modules/docparam/CdataDocParamJE.h"

#include <strings.h>

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParamBlock.h"
#include "notifex/CmsgFormat.h"

namespace {

constexpr int kEditionRuk = 1;
constexpr int kEditionDravon = 3;
constexpr int kRukPairFileType = 9;

struct IntKey {
    const char* key;
    int DdataDocParamJE::*field;
};
struct TextKey {
    const char* key;
    std::string DdataDocParamJE::*field;
};

// The keys in the order they are read and written; the two texts stand at their places.
enum class KeyKind { Int, Text };
struct Key {
    KeyKind kind;
    const char* key;
    int DdataDocParamJE::*intField;
    std::string DdataDocParamJE::*textField;
};
// Each row fills just the member pointer that its kind names and leaves the other null. Code
// walking the table must test kind first, because dereferencing a null member pointer is
// undefined. A new switch needs one row here to be loaded, defaulted and saved, but the block
// functions must be extended separately.
const Key kKeys[] = {
    {KeyKind::Int, "Syugo", &DdataDocParamJE::m_nSyugo, nullptr},
    {KeyKind::Int, "ShugoRyaku", &DdataDocParamJE::m_nShugoRyaku, nullptr},
    {KeyKind::Text, "SyugoStr", nullptr, &DdataDocParamJE::m_strSyugo},
    {KeyKind::Int, "SyugoIndex", &DdataDocParamJE::m_nSyugoIndex, nullptr},
    {KeyKind::Int, "Siteiru", &DdataDocParamJE::m_nSiteiru, nullptr},
    {KeyKind::Int, "Mokuteki", &DdataDocParamJE::m_bMokuteki, nullptr},
    {KeyKind::Text, "MokutekiStr", nullptr, &DdataDocParamJE::m_strMokuteki},
    {KeyKind::Int, "MokutekiIndex", &DdataDocParamJE::m_nMokutekiIndex, nullptr},
    {KeyKind::Int, "NotShort", &DdataDocParamJE::m_bNotShort, nullptr},
    {KeyKind::Int, "UnknownRoman", &DdataDocParamJE::m_bUnknownRoman, nullptr},
    {KeyKind::Int, "Article", &DdataDocParamJE::m_nArticle, nullptr},
};

// Indexed by m_nShugoRyaku, 0 to 3. Both reports check the range first and show entry 0 for a
// value outside it.
const char* const kImperatives[] = {"Be …/Take …", "Am …/Take …", "Are …/Take …", "Is …/Takes …"};

// With an application object the edition name decides, ignoring case; without one the static
// edition index is compared instead, so the question can be answered before the application
// exists.
bool isRukEdition()
{
    CdataAppParam* app = CdataDocParam::GetAppParam();
    return app ? strcasecmp(app->GetEditionName().c_str(), "Ruk") == 0 : CdataAppParam::GetEditionIndex() == kEditionRuk;
}

const char* siteiruText(int mode)
{
    return mode == 1 ? "現在形で訳す" : mode == 2 ? "現在進行形で訳す" : "完了形で訳す";
}

// The first word is kept even when empty, so the result then starts with a comma and the words of
// rest keep their positions, counted from 1.
std::string joinWithCommas(const std::string& first, const std::vector<std::string>& rest)
{
    std::string text = first;
    for (const std::string& word : rest)
        text += "," + word;
    return text;
}

}  // namespace

// Without an application object the defaults are not loaded, and the document keeps the initial
// values of DdataDocParamJE and the single number entry added here.
CdataDocParamJE::CdataDocParamJE(CdataAppParam* app, CdataFrameWindow* frame) : CdataDocParam(app, frame, 1)
{
    m_dictInfo.m_pSharedList = GetSharedDictList();
    m_mode.m_bUseTM = 0;
    // loadWordList reads only as many entries as the list already holds, so an empty list would
    // stay empty after every load. This entry gives it the length it needs even when InitDefaults
    // is skipped.
    m_numberList.push_back(GetNumberTableJE().entries[0].candidates[0]);
    if (GetAppParam())
        InitDefaults();
}

// The order is part of the saved data: m_nSyugoIndex stores the position plus one, so 4 means
// "he". Inserting or moving a word would change the meaning of settings already saved.
const std::vector<std::string>& CdataDocParamJE::Subjects()
{
    static const std::vector<std::string> subjects = {"I", "you", "it", "he", "she", "we", "they"};
    return subjects;
}

// As with Subjects(), the position plus one is what gets stored, here in m_nMokutekiIndex, so
// words may not be reordered freely.
const std::vector<std::string>& CdataDocParamJE::Objects()
{
    static const std::vector<std::string> objects = {"it", "you", "them", "us", "me", "him", "her", "that"};
    return objects;
}

// The list is created on the first call and the same pointer is returned from then on. Each
// document stores it in its constructor, so they all work on one list.
CengineAccessDataDictList* CdataDocParamJE::GetSharedDictList()
{
    static CengineAccessDataDictList* shared = new CengineAccessDataDictList;
    return shared;
}

void CdataDocParamJE::InitDefaults()
{
    LoadTranslationDefault(nullptr, nullptr, true);
    LoadDictDefault(nullptr, nullptr);
    LoadSpellDefault(nullptr);
}

void CdataDocParamJE::LoadAll(const char* file)
{
    LoadTranslation(file, nullptr, nullptr, true);
    LoadDictSettings(file, nullptr);
    LoadSpell(file, nullptr);
}

// A null record means the document's own m_je; passing one fills that copy and leaves the
// document's switches alone. The word lists have no such copy, so wordLists set to true replaces
// m_numberList in either case.
void CdataDocParamJE::LoadTranslationDefault(DdataDocParamMode* mode, DdataDocParamJE* record, bool wordLists)
{
    LoadModeDefault(mode);
    DdataDocParamJE& target = record ? *record : m_je;
    // A fresh record supplies the fallback for each key, so a default missing from the store
    // yields the initial value in the struct and not whatever the target held before.
    const DdataDocParamJE builtIn;
    for (const Key& k : kKeys) {
        if (k.kind == KeyKind::Int)
            target.*k.intField = defaults().GetInt(modeDefaultSection(), k.key, builtIn.*k.intField);
        else
            target.*k.textField = defaults().GetString(modeDefaultSection(), k.key, builtIn.*k.textField);
    }
    if (wordLists)
        ResetWordLists();
}

void CdataDocParamJE::ResetWordLists()
{
    loadWordListDefault(GetNumberTableJE(), m_numberList);
}

// Differs from LoadTranslationDefault in its fallback: each key falls back to the target's present
// value. A style file that holds only "Article" therefore changes that one switch and leaves the
// rest as the earlier load set them.
void CdataDocParamJE::LoadTranslation(const char* file, DdataDocParamMode* mode, DdataDocParamJE* record,
                                      bool wordLists)
{
    LoadMode(file, mode);
    DdataDocParamJE& target = record ? *record : m_je;
    kelmora::RegIniAccessor& store = modeStore(file);
    for (const Key& k : kKeys) {
        if (k.kind == KeyKind::Int)
            target.*k.intField = store.GetInt(modeSection(), k.key, target.*k.intField);
        else
            target.*k.textField = store.GetString(modeSection(), k.key, target.*k.textField);
    }
    if (wordLists)
        LoadWordLists(file);
}

void CdataDocParamJE::LoadWordLists(const char* file)
{
    loadWordList(GetNumberTableJE(), m_numberList, file);
}

// Writes the document's own m_je, with the same section and keys that LoadTranslation reads. Edits
// made in a separate record must be copied into m_je before this call.
void CdataDocParamJE::SaveMode(const char* file)
{
    CdataDocParam::SaveMode(file);
    kelmora::RegIniAccessor& store = modeStore(file);
    for (const Key& k : kKeys) {
        if (k.kind == KeyKind::Int)
            store.SetInt(modeSection(), k.key, m_je.*k.intField);
        else
            store.SetString(modeSection(), k.key, m_je.*k.textField);
    }
    saveWordList(GetNumberTableJE(), m_numberList, file);
}

// Writes seven switches, a -1 marker, the two words in Shift-JIS, a second -1 marker and two last
// switches. SetTranslationData reads by position, so any change of order must be made in both.
// m_nShugoRyaku is not written; the reader derives it from m_nSyugo.
int CdataDocParamJE::GetTranslationData(std::vector<uint8_t>& out)
{
    out.clear();
    CdataDocParamBlockWriter writer(out);
    writer.Int(m_je.m_bNotShort);
    writer.Int(m_je.m_nSyugo);
    writer.Int(m_je.m_nSyugoIndex);
    writer.Int(m_je.m_nSiteiru);
    writer.Int(m_je.m_bMokuteki);
    writer.Int(m_je.m_nMokutekiIndex);
    writer.Int(m_dictInfo.m_bUseLearnDic);
    writer.Int(-1);
    writer.LenString(DocParamToSjis(m_je.m_strSyugo));
    writer.LenString(DocParamToSjis(m_je.m_strMokuteki));
    // Two extra numbers stand before the second marker in this edition. They are zero, so a reader
    // can tell them from the -1 that would otherwise come here.
    if (isRukEdition()) {
        writer.Int(0);
        writer.Int(0);
    }
    writer.Int(-1);
    writer.Int(m_je.m_bUnknownRoman);
    writer.Int(m_je.m_nArticle);
    if (writer.Fits())
        return 1;
    // A block that does not fit is emptied, so the caller gets either a whole block or none.
    out.clear();
    return 0;
}

// Returns 1 when the block was taken over and 0 when it was rejected; the last parameter is not
// used.
int CdataDocParamJE::SetTranslationData(const uint8_t* block, size_t size, int)
{
    // Read into a copy: a damaged block changes nothing.
    DdataDocParamJE je = m_je;
    int useLearn = m_dictInfo.m_bUseLearnDic;
    CdataDocParamBlockReader reader(block, size);
    int32_t v[7] = {};
    for (int32_t& value : v)
        if (!reader.Int(value))
            return 0;
    je.m_bNotShort = v[0];
    je.m_nSyugo = v[1];
    // The block has one number for both the choice and the imperative form: 5 gives form 2, "Are
    // …/Take …". For 0 to 2 the form held before is kept.
    if (je.m_nSyugo > 2)
        je.m_nShugoRyaku = je.m_nSyugo - 3;
    je.m_nSyugoIndex = v[2];
    je.m_nSiteiru = v[3];
    je.m_bMokuteki = v[4];
    je.m_nMokutekiIndex = v[5];
    useLearn = v[6];
    int32_t marker = 0;
    std::string subject;
    std::string object;
    if (!reader.Int(marker) || marker != -1 || !reader.LenString(subject) || !reader.LenString(object))
        return 0;
    je.m_strSyugo = DocParamFromSjis(subject);
    je.m_strMokuteki = DocParamFromSjis(object);
    if (!reader.Int(marker))
        return 0;
    const CdataAppParam* app = GetAppParam();
    // Steps over the two extra numbers: the first has already been read into marker, the second
    // goes to skipped, and the next read must deliver the real -1. A block of this file type
    // without the extra numbers has -1 in marker already and passes by.
    if (app && app->GetCurrentFileType() == kRukPairFileType && marker != -1) {
        int32_t skipped = 0;
        if (!reader.Int(skipped) || !reader.Int(marker))
            return 0;
    }
    if (marker != -1)
        return 0;
    int32_t value = 0;
    // The last two switches are optional. A block that ends after the marker is still accepted,
    // and a switch it does not hold keeps its present value.
    if (reader.Int(value)) {
        je.m_bUnknownRoman = value;
        if (reader.Int(value))
            je.m_nArticle = value;
    }
    // Reached only after the required parts have been read, so the switches and the learning flag
    // change together or not at all.
    m_je = je;
    m_dictInfo.m_bUseLearnDic = useLearn;
    return 1;
}

int CdataDocParamJE::SendWordListToEngine(CengineAccessBase* engine, int index, const DdataDocParamWordTable& table,
                                          int count)
{
    return sendWordList(engine, index, table, m_numberList, count);
}

// Sends the number rendering first and the switches second, as two kinds of request. If the first
// fails the switches are not sent, and 0 is returned; a failure of the second also gives 0, with
// the number rendering already sent.
int CdataDocParamJE::ApplyTranslationMode(CengineAccessBase* engine)
{
    if (!engine)
        return 0;
    if (!SendWordListToEngine(engine, 0, GetNumberTableJE(), 1))
        return 0;
    DengineModeJE mode;
    mode.article = static_cast<int16_t>(m_je.m_nArticle);
    mode.unknownRoman = m_je.m_bUnknownRoman;
    mode.useLearnDic = m_dictInfo.m_bUseLearnDic;
    mode.notShort = m_je.m_bNotShort;
    mode.syugo = static_cast<int16_t>(m_je.m_nSyugo);
    mode.siteiru = static_cast<int16_t>(m_je.m_nSiteiru);
    mode.syugoIndex = static_cast<int16_t>(m_je.m_nSyugoIndex);
    // The user's word takes position 0 and the built-in words 1 to 7, matching m_nSyugoIndex. With
    // the initial values the list is "[S],I,you,it,he,she,we,they" and index 1 stands for "I".
    mode.subjectList = joinWithCommas(m_je.m_strSyugo, Subjects());
    mode.objectIndex = static_cast<int16_t>(m_je.m_bMokuteki ? m_je.m_nMokutekiIndex : 0);
    const bool ownObject = m_je.m_bMokuteki && m_je.m_nMokutekiIndex == 0 && !m_je.m_strMokuteki.empty();
    // The user's object is sent only when it is switched on, chosen by index 0 and not empty.
    // Otherwise the list begins with a comma, ",it,you,them" and so on, so that "it" still stands
    // at position 1.
    mode.objectList = joinWithCommas(ownObject ? m_je.m_strMokuteki : std::string(), Objects());
    CengineAccessParam param;
    param.SetAttributeMode(mode);
    return engine->Request(EengineRequest::kSetAttributeMode, &param) ? 1 : 0;
}

// Index 3 gives "it"; 0 or anything above 7 gives the user's word. The bound 7 is the length of
// Subjects() and has to follow it.
std::string CdataDocParamJE::subjectText() const
{
    const int index = m_je.m_nSyugoIndex;
    return index >= 1 && index <= 7 ? Subjects()[static_cast<size_t>(index - 1)] : m_je.m_strSyugo;
}

// Works like subjectText, with 8 as the length of Objects().
std::string CdataDocParamJE::objectText() const
{
    const int index = m_je.m_nMokutekiIndex;
    return index >= 1 && index <= 8 ? Objects()[static_cast<size_t>(index - 1)] : m_je.m_strMokuteki;
}

// Finds the stored rendering among the candidates of the first number entry and returns the label
// at the same position. An empty list is looked up as an empty string, and a value that matches no
// candidate gives an empty label.
std::string CdataDocParamJE::numberText() const
{
    // Runs parallel to the candidates of that entry, so both need the same order and this array at
    // least as many items.
    static const char* const texts[] = {"自動", "契約書（\"one hundred (100)\"）", "数字（\"100\"）",
                                        "スペルアウト（\"one hundred\"）"};
    const auto& candidates = GetNumberTableJE().entries[0].candidates;
    const std::string value = m_numberList.empty() ? std::string() : m_numberList[0];
    for (size_t i = 0; i < candidates.size(); ++i)
        if (value == candidates[i])
            return texts[i];
    return {};
}

// Builds the report top to bottom in display order and appends the base class part last. With
// m_nSyugo at 0 the first heading stands without a line under it.
std::string CdataDocParamJE::GetModeText()
{
    std::string text = "<主語がないとき>\r\n";
    if (m_je.m_nSyugo == 1)
        text += CmsgFormatWith("　%s -> \"%s\"\r\n", "主語を補う", subjectText());
    else if (m_je.m_nSyugo == 2)
        text += CmsgFormatWith("　%s\r\n", "受身にする");
    else if (m_je.m_nSyugo >= 3)
        text += CmsgFormatWith("　%s -> \"%s\"\r\n", "主語を省略する",
                               kImperatives[m_je.m_nShugoRyaku >= 0 && m_je.m_nShugoRyaku < 4 ? m_je.m_nShugoRyaku : 0]);
    text += "<目的語がないとき>\r\n";
    text += CmsgFormatWith("　目的語を補う (%s) ", onOffText(m_je.m_bMokuteki));
    text += m_je.m_bMokuteki ? CmsgFormatWith(" -> \"%s\"\r\n", objectText()) : std::string("\r\n");
    text += CmsgFormatWith("<NOTの表記>\r\n　\"%s\"\r\n", m_je.m_bNotShort ? "isn't/can't" : "is not/cannot");
    text += CmsgFormatWith("<～しているの訳>\r\n　%s\r\n", siteiruText(m_je.m_nSiteiru));
    text += CmsgFormatWith("<未知語>\r\n　%s\r\n", m_je.m_bUnknownRoman ? "ローマ字にする" : "原文のまま");
    // The article switch is left out of both reports for this edition, though it is still loaded,
    // saved and sent to the engine.
    if (CdataAppParam::GetEditionIndex() != kEditionDravon)
        text += CmsgFormatWith("<冠詞推定>\r\n　%s\r\n", m_je.m_nArticle ? "無冠詞優先" : "自動");
    text += CmsgFormatWith("<数の訳>\r\n　%s\r\n", numberText());
    return text + CdataDocParam::GetModeText();
}

// Shows the same choices as GetModeText in an outer table with two cells: the left one holds this
// class's table, and the right one opens a table that the base class fills with its rows. The
// closing tags after the base call belong to both, so the order of these appends matters.
std::string CdataDocParamJE::GetModeHtml()
{
    auto section = [](const char* title) {
        return CmsgFormatWith("<tr class=\"TABLE_HEADER\">\n<td colspan=2>\n%s</td>\n</tr>\n", title);
    };
    auto row = [](const std::string& label, const std::string& value) {
        return CmsgFormatWith("<tr>\n<td width=80>\n%s\n</td>\n<td>\n%s\n</td>\n</tr>\n", label, value);
    };
    std::string html = "<div class=\"TABLE_TITLE\">翻訳</div>\n<table border=0 width=100% cellspacing=0>\n<tr>\n"
                       "<td valign=top>\n<table border=1 width=250 cellspacing=0>\n";
    html += section("主語がないとき\n");
    if (m_je.m_nSyugo == 1)
        html += row("主語を補う", subjectText());
    else if (m_je.m_nSyugo == 2)
        html += CmsgFormatWith("<tr>\n<td colspan=2>\n%s\n</td>\n</tr>\n", "受身にする");
    else if (m_je.m_nSyugo >= 3)
        html += row("主語を省略する",
                    kImperatives[m_je.m_nShugoRyaku >= 0 && m_je.m_nShugoRyaku < 4 ? m_je.m_nShugoRyaku : 0]);
    html += section("目的語がないとき\n");
    html += row("目的語を補う", m_je.m_bMokuteki ? CmsgFormatWith("＋  \"%s\"\r\n", objectText()) : std::string("－"));
    html += section("その他\n");
    html += row("NOTの表記", m_je.m_bNotShort ? "isn't/can't" : "is not/cannot");
    html += row("～しているの訳", siteiruText(m_je.m_nSiteiru));
    html += row("未知語", m_je.m_bUnknownRoman ? "ローマ字にする" : "原文のまま");
    if (CdataAppParam::GetEditionIndex() != kEditionDravon)
        html += row("冠詞推定", m_je.m_nArticle ? "無冠詞優先" : "自動");
    html += row("数の訳", numberText());
    html += "</table>\n</td>\n<td valign=top>\n<table border=1 width=220 cellspacing=0>\n";
    html += CdataDocParam::GetModeHtml();
    html += "</table>\n</td>\n</tr>\n</table>\n";
    return html;
}
