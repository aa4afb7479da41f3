/*
 * Moves the common parameters between their stores: DefaultSettings.ini, the registry, a style
 * file, the pair document's blocks and the engine. Loading works in layers, because a key a store
 * lacks leaves the value loaded before it; defaults therefore come first, then the registry, then
 * the style file. One table, kModeKeys, drives the loading, saving and block coding of the
 * memory-search switches, so that these agree on keys and bits. All objects share one settings
 * object through g_pAppParam, and the operations that read defaults or styles need it to be set.
 */
#include "modules/docparam/CdataDocParam.h"

#include <ctime>

#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParamBlock.h"
#include "modules/defword/CdefwordMgr.h"
#include "notifex/CmsgFormat.h"

namespace {

// Shared by all parameter objects and not owned here. The constructor replaces it only when it is
// given a settings object.
CdataAppParam* g_pAppParam = nullptr;

// The memory-search keys in the order they are read and written, with the switch and its bit.
struct ModeKey {
    const char* key;
    // A member pointer lets one loop load, save or code every switch by its table row.
    int DdataDocParamMode::*field;
    // 0 marks a switch without a bit in the mode block's flag word; it travels as an integer of
    // its own.
    int bit;
};
constexpr ModeKey kModeKeys[] = {
    {"TMSrchExact", &DdataDocParamMode::m_bExact, 0x0001},
    {"TMSrchNear", &DdataDocParamMode::m_bNear, 0x0002},
    {"TMSrchPattern", &DdataDocParamMode::m_bPattern, 0x0004},
    {"TMSrchAutoPattern", &DdataDocParamMode::m_bAutoPattern, 0x1000},
    {"TMSrchPartialPerfect", &DdataDocParamMode::m_bPartialPerfect, 0x0200},
    {"TMSrchPartialPattern", &DdataDocParamMode::m_bPartialPattern, 0x0400},
    {"TMSrchTolmeck", &DdataDocParamMode::m_bTolmeck, 0x0010},
    {"OptTranUseTM", &DdataDocParamMode::m_bUseTM, 0},
};
// Must equal the bit of the TMSrchTolmeck row: searchBits uses it to leave that row out and
// GetModeData to add it again.
constexpr int kTolmeckBit = 0x0010;

// The modes of the memory search itself (machine translation is not one).
int searchBits(const DdataDocParamMode& mode)
{
    int bits = 0;
    // With the built-in values m_bExact, m_bTolmeck and m_bUseTM are on, but only the first
    // counts, so the result is 0x0001.
    for (const ModeKey& k : kModeKeys)
        if (k.bit != 0 && k.bit != kTolmeckBit && mode.*k.field)
            bits |= k.bit;
    return bits;
}

int blockResult(std::vector<uint8_t>& out, bool fits)
{
    if (fits)
        return 1;
    // A block that did not fit is dropped whole, so a caller never gets a cut one.
    out.clear();
    return 0;
}

}  // namespace

CdataDocParamHooks& CdataDocParamHooks::Get()
{
    // Made on the first call and then the same object for every caller, so hooks installed once
    // serve all parameters.
    static CdataDocParamHooks hooks;
    return hooks;
}

// The CdefwordMgr receives this while m_mode, m_dictInfo and the other members declared after it
// are not yet constructed, so its constructor must not read them. Without any settings object the
// registry accessors stay uninitialised and the style name empty.
CdataDocParam::CdataDocParam(CdataAppParam* app, CdataFrameWindow* frame, int direction)
    : m_nKind(direction), m_pDictIDMgr(std::make_unique<CengineAccessManageDictID>()), m_pFrame(frame),
      m_pDefwordMgr(std::make_unique<CdefwordMgr>(this))
{
    if (app)
        g_pAppParam = app;
    if (g_pAppParam) {
        const std::string& root = g_pAppParam->GetRegistryRoot();
        m_modeRegistry.Init(registry::HKEY_CURRENT_USER, root, "MODE");
        m_spellRegistry.Init(registry::HKEY_CURRENT_USER, root, "SPELL");
        m_strStyleName = g_pAppParam->GetStyleName(direction);
    }
    InitHeader();
}

// Defined here because the header only declares CdefwordMgr, and unique_ptr needs the complete
// type to delete it.
CdataDocParam::~CdataDocParam() = default;

CdataAppParam* CdataDocParam::GetAppParam()
{
    return g_pAppParam;
}

void CdataDocParam::SetAppParam(CdataAppParam* app)
{
    g_pAppParam = app;
}

std::string CdataDocParam::GetUserDicExt(int direction)
{
    return direction == 0 ? ".udc" : ".jdc";
}

std::string CdataDocParam::GetLearnDicExt(int direction)
{
    return direction == 0 ? ".ldc" : ".jld";
}

// Also sets the word written by SetFileRead back to 0, so it must run before a pair document is
// marked as read.
void CdataDocParam::InitHeader()
{
    m_header.appText = g_pAppParam ? g_pAppParam->GetAppTitle() : std::string();
    m_header.resourceText = g_pAppParam ? g_pAppParam->GetProductName() : std::string();
    m_header.words[0] = 2;
    m_header.words[1] = static_cast<uint16_t>(m_nKind);
    m_header.words[2] = 0;
}

kelmora::RegIniAccessor& CdataDocParam::modeStore(const char* file)
{
    // The file accessor is a member that each call points at its file. A returned reference
    // therefore follows a later call with another file.
    if (file && *file) {
        m_modeFile.SetFileName(file, modeSection());
        return m_modeFile;
    }
    return m_modeRegistry;
}

kelmora::RegIniAccessor& CdataDocParam::spellStore(const char* file)
{
    if (file && *file) {
        m_spellFile.SetFileName(file, "SPELL");
        return m_spellFile;
    }
    return m_spellRegistry;
}

// Dereferences the shared settings object, so the *Default loaders must not run before one is set.
kelmora::IniFileAccessor& CdataDocParam::defaults()
{
    return g_pAppParam->GetDefaultSettings();
}

// With a file only the three groups are written. Without one the values go to the registry, the
// direction's update time is recorded, and the style file of kNoStyleName is made if it does not
// exist yet.
void CdataDocParam::SaveAll(const char* file, CengineAccessBase* engine)
{
    SaveMode(file);
    SaveDictSettings(file);
    SaveSpell(file);
    // This return also ends the recursion: CreateDefaultStyleFile calls SaveAll again, but with a
    // path.
    if ((file && *file) || !g_pAppParam)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 are written as 2024/01.
    g_pAppParam->SetSetupUpdateTime(m_nKind, CmsgFormatWith("%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                                                        local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                        local.tm_min, local.tm_sec));
    g_pAppParam->SaveSetupSetting(nullptr);
    if (!g_pAppParam->GetStyleList().ExistStyleFile(CdataAppParam::kNoStyleName, m_nKind))
        CreateDefaultStyleFile(engine);
}

void CdataDocParam::CreateDefaultStyleFile(CengineAccessBase* engine)
{
    const std::string path = g_pAppParam->GetStyleList().GetStylePath(CdataAppParam::kNoStyleName, m_nKind, 0);
    if (path.empty())
        return;
    // The default list is loaded into the object's own m_dictInfo because saving reads from there;
    // this copy brings the document's list back at the end. The mode and spelling values are not
    // swapped, so the file gets the current ones.
    const DdataDocParamDictInfo kept = m_dictInfo;
    LoadDictDefault(nullptr, nullptr);
    SaveAll(path.c_str(), engine);
    // Once the user dictionary has been added through the engine, the defaults are loaded afresh
    // and only the dictionary part of the file is written again.
    if (m_dictInfo.m_bAddUserDic && engine) {
        AddUserDict(engine);
        LoadDictDefault(nullptr, nullptr);
        SaveDictSettings(path.c_str());
    }
    m_dictInfo = kept;
}

void CdataDocParam::SelectStyle(const std::string& name, bool saveFlag)
{
    m_strStyleName = name.empty() ? g_pAppParam->GetStyleName(m_nKind) : name;
    const std::string path = g_pAppParam->GetStyleList().GetStylePath(m_strStyleName, m_nKind, 0);
    // LoadAll does nothing in this class; the values change only through a derived class's
    // override.
    LoadAll(path.c_str());
    if (saveFlag)
        SaveAll(nullptr, nullptr);
}

void CdataDocParam::LoadModeDefault(DdataDocParamMode* record)
{
    DdataDocParamMode& target = record ? *record : m_mode;
    // A freshly built record supplies the fallbacks, so values already in the target have no
    // influence on the defaults.
    const DdataDocParamMode builtIn;
    kelmora::IniFileAccessor& ini = defaults();
    for (const ModeKey& k : kModeKeys) {
        int fallback = builtIn.*k.field;
        // The fallback for this switch depends on the direction, 1 for direction 0 and 0 for
        // direction 1, and not on the record's initial 1.
        if (k.field == &DdataDocParamMode::m_bUseTM)
            fallback = m_nKind == 0 ? 1 : 0;
        target.*k.field = ini.GetInt(modeDefaultSection(), k.key, fallback);
    }
}

void CdataDocParam::LoadMode(const char* file, DdataDocParamMode* record)
{
    DdataDocParamMode& target = record ? *record : m_mode;
    kelmora::RegIniAccessor& store = modeStore(file);
    // The present value is the fallback, so a missing key changes nothing. A caller's own record
    // must therefore hold sensible values before the call.
    for (const ModeKey& k : kModeKeys)
        target.*k.field = store.GetInt(modeSection(), k.key, target.*k.field);
}

void CdataDocParam::SaveMode(const char* file)
{
    kelmora::RegIniAccessor& store = modeStore(file);
    for (const ModeKey& k : kModeKeys)
        store.SetInt(modeSection(), k.key, m_mode.*k.field);
}

int CdataDocParam::GetTMSearchFlags() const
{
    return searchBits(m_mode);
}

bool CdataDocParam::IsTMPreSearch() const
{
    // True only when machine translation is off and at least one memory search is on. The built-in
    // values give false, since m_bTolmeck is 1; with it at 0, m_bExact alone gives true.
    return !m_mode.m_bTolmeck && GetTMSearchFlags() != 0;
}

int CdataDocParam::GetModeData(std::vector<uint8_t>& out)
{
    out.clear();
    CdataDocParamBlockWriter writer(out);
    // The block is three integers: a negative marker that SetModeData insists on, the flag word
    // and the m_bUseTM switch. The built-in values give -1, 0x0011 and 1.
    writer.Int(-1);
    writer.Int(searchBits(m_mode) | (m_mode.m_bTolmeck ? kTolmeckBit : 0));
    writer.Int(m_mode.m_bUseTM ? 1 : 0);
    return blockResult(out, writer.Fits());
}

int CdataDocParam::SetModeData(const uint8_t* block, size_t size)
{
    CdataDocParamBlockReader reader(block, size);
    int32_t marker = 0;
    // A missing or non-negative marker refuses the block before any switch is touched.
    if (!reader.Int(marker) || marker >= 0)
        return 0;
    int32_t bits = 0;
    // After the marker a short block is still accepted, and the values it lacks stay as they are.
    // A switch takes its bit value, so m_bAutoPattern becomes 0x1000 rather than 1; test the
    // switches against 0, not 1.
    if (reader.Int(bits))
        for (const ModeKey& k : kModeKeys)
            if (k.bit != 0)
                m_mode.*k.field = bits & k.bit;
    int32_t useTM = 0;
    if (reader.Int(useTM))
        m_mode.m_bUseTM = useTM != 0 ? 1 : 0;
    return 1;
}

int CdataDocParam::GetTranslationData(std::vector<uint8_t>& out)
{
    // The base class has no translation block of its own: it reports success with an empty one,
    // and SetTranslationData accepts whatever it is given.
    out.clear();
    return 1;
}

int CdataDocParam::SetTranslationData(const uint8_t*, size_t, int)
{
    return 1;
}

void CdataDocParam::LoadSpellDefault(DdataDocParamSpell* record)
{
    DdataDocParamSpell& target = record ? *record : m_spell;
    target.m_bSpellCheck = defaults().GetInt("SPELL", "SpellCheck", 0);
    target.m_nSyntaxLevel = defaults().GetInt("SPELL", "SyntaxLevel", 0);
}

void CdataDocParam::LoadSpell(const char* file, DdataDocParamSpell* record)
{
    DdataDocParamSpell& target = record ? *record : m_spell;
    kelmora::RegIniAccessor& store = spellStore(file);
    // As in LoadMode, a key the store lacks keeps the value the target already has.
    target.m_bSpellCheck = store.GetInt("SPELL", "SpellCheck", target.m_bSpellCheck);
    target.m_nSyntaxLevel = store.GetInt("SPELL", "SyntaxLevel", target.m_nSyntaxLevel);
}

void CdataDocParam::SaveSpell(const char* file)
{
    kelmora::RegIniAccessor& store = spellStore(file);
    store.SetInt("SPELL", "SpellCheck", m_spell.m_bSpellCheck);
    store.SetInt("SPELL", "SyntaxLevel", m_spell.m_nSyntaxLevel);
}

int CdataDocParam::GetSpellData(std::vector<uint8_t>& out)
{
    out.clear();
    CdataDocParamBlockWriter writer(out);
    // Same layout idea as the mode block: the negative marker, then the check switch and the
    // level, for example -1, 1, 2 for a formal grammar check.
    writer.Int(-1);
    writer.Int(m_spell.m_bSpellCheck);
    writer.Int(m_spell.m_nSyntaxLevel);
    return blockResult(out, writer.Fits());
}

int CdataDocParam::SetSpellData(const uint8_t* block, size_t size)
{
    CdataDocParamBlockReader reader(block, size);
    int32_t marker = 0;
    if (!reader.Int(marker) || marker >= 0)
        return 0;
    int32_t value = 0;
    // Each field is set only when its own integer could be read, so a block that ends after the
    // first value leaves the level alone.
    if (reader.Int(value))
        m_spell.m_bSpellCheck = value;
    if (reader.Int(value))
        m_spell.m_nSyntaxLevel = value;
    return 1;
}

int CdataDocParam::SetSyntaxLevel()
{
    auto& setCheckLevel = CdataDocParamHooks::Get().setCheckLevel;
    // The level goes out only while the grammar checker runs and its hook is installed. Otherwise
    // nothing happens, and the result is 1 all the same.
    if (g_pAppParam && g_pAppParam->IsGrammarCheckerRunning() && setCheckLevel)
        setCheckLevel(m_spell.m_nSyntaxLevel);
    return 1;
}

// The dictionary list is brought up to date before it is sent: the user dictionary is added if
// still wanted, and shared dictionaries are refreshed unless the list is marked as checked.
// Without an engine the check level and view settings are still applied. The result is that of
// SetSyntaxLevel alone, so it does not tell whether the engine took the dictionaries.
int CdataDocParam::ApplyToEngine(CengineAccessBase* engine, void* view)
{
    if (engine) {
        if (m_dictInfo.m_bAddUserDic)
            AddUserDict(engine);
        if (!m_dictInfo.m_bChecked)
            RefreshSharedDicts(engine);
        ApplyTranslationMode(engine);
        // Two passes, first with readOnly and defword both 0, then with both 1.
        SetDictToEngine(engine, 0, 0, -1);
        SetDictToEngine(engine, 1, 1, -1);
    }
    const int result = SetSyntaxLevel();
    if (view && CdataDocParamHooks::Get().applyViewSettings)
        CdataDocParamHooks::Get().applyViewSettings(view);
    return result;
}

std::string CdataDocParam::GetModeText()
{
    const DdataDocParamMode& m = m_mode;
    // Report lines end in CR LF, and a switch shows as + or -. Any non-zero value counts as on,
    // which also covers the bit values SetModeData stores.
    std::string text = "<訳文生成方法>\r\n";
    text += CmsgFormatWith("　完全一致検索 (%s)\r\n", onOffText(m.m_bExact));
    text += CmsgFormatWith("　類似文検索 (%s)\r\n", onOffText(m.m_bNear));
    text += CmsgFormatWith("　文型一致検索 (%s)\r\n", onOffText(m.m_bPattern));
    text += CmsgFormatWith("　自動文型一致検索 (%s)\r\n", onOffText(m.m_bAutoPattern));
    text += CmsgFormatWith("　部分完全一致検索 (%s)\r\n", onOffText(m.m_bPartialPerfect));
    text += CmsgFormatWith("　部分文型一致検索 (%s)\r\n", onOffText(m.m_bPartialPattern));
    text += CmsgFormatWith("　機械翻訳 (%s)\r\n", onOffText(m.m_bTolmeck));
    text += "<オプション翻訳>\r\n";
    text += CmsgFormatWith("　翻訳メモリを訳に反映させる (%s)\r\n", onOffText(m.m_bUseTM));
    return text;
}

std::string CdataDocParam::GetModeHtml()
{
    const DdataDocParamMode& m = m_mode;
    // Gives one two-column row, matching the colspan of 2 in the header rows.
    auto row = [](const char* label, int on) {
        return CmsgFormatWith("<tr>\n<td>\n%s\n</td>\n<td align=center>\n%s\n</td>\n</tr>\n", label, onOffHtml(on));
    };
    std::string html = "<tr class=\"TABLE_HEADER\">\n<td colspan=2>\n訳文生成方法\n</td>\n</tr>\n";
    html += row("完全一致検索", m.m_bExact);
    html += row("文型一致検索", m.m_bPattern);
    html += row("自動文型一致検索", m.m_bAutoPattern);
    html += row("部分完全一致検索", m.m_bPartialPerfect);
    html += row("部分文型一致検索", m.m_bPartialPattern);
    html += row("類似文検索", m.m_bNear);
    html += row("機械翻訳", m.m_bTolmeck);
    html += "<tr class=\"TABLE_HEADER\">\n<td colspan=2>\nオプション翻訳\n</td>\n</tr>\n";
    html += row("翻訳メモリを訳に反映させる", m.m_bUseTM);
    // Only table rows are returned; the enclosing table element has to come from the caller,
    // unlike GetSpellHtml, which writes its own.
    return html;
}

std::string CdataDocParam::GetSpellText()
{
    std::string text = "<チェック項目>\r\n";
    text += CmsgFormatWith("　%s\r\n", m_spell.m_bSpellCheck ? "スペル＋文法チェック" : "スペルのみチェック");
    // The level matters only for the grammar check, so the text report leaves it out when spelling
    // alone is checked.
    if (m_spell.m_bSpellCheck) {
        text += "<文法チェックのレベル>\r\n";
        // Every value other than 0 and 1 reads as formal, including one out of range taken from a
        // file or block.
        const char* level = m_spell.m_nSyntaxLevel == 0   ? "カジュアル(プライベートな文書)"
                            : m_spell.m_nSyntaxLevel == 1 ? "標準(一般的に使用される書類など)"
                                                          : "フォーマル(契約/ビジネスの正式書類など)";
        text += CmsgFormatWith("　%s\r\n", level);
    }
    return text;
}

std::string CdataDocParam::GetSpellHtml()
{
    // The HTML report shows the level in both cases, even when only spelling is checked.
    const char* level = m_spell.m_nSyntaxLevel == 0   ? "カジュアル(プライベートな文書)"
                        : m_spell.m_nSyntaxLevel == 1 ? "標準(一般的に使用される書類など)"
                                                      : "フォーマル(契約/ビジネスの正式書類など)";
    std::string html = "<div class=\"TABLE_TITLE\">英文チェック</div>\n<table border=1 width=100% cellspacing=0>\n";
    html += "<tr class=\"TABLE_HEADER\">\n<td>\nチェック項目\n</td>\n</tr>\n";
    html += CmsgFormatWith("<tr>\n<td>\n%s\n</td>\n</tr>\n",
                       m_spell.m_bSpellCheck ? "スペル＋文法チェック" : "スペルのみチェック");
    html += "<tr class=\"TABLE_HEADER\">\n<td>\n文法チェックのレベル\n</td>\n</tr>\n";
    html += CmsgFormatWith("<tr>\n<td>\n%s\n</td>\n</tr>\n", level);
    html += "</table>\n";
    return html;
}
