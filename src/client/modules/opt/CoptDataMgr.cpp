/*
 * Moves option values between the active document's parameters, the application's settings and the
 * data the option pages edit. Load methods fill a part's current values, Store methods write them
 * back, and Reset methods fill its defaults from a style file or the built-in settings.
 * LoadOptData comes first, because LoadInfo sets the parameter pointers that the other methods
 * test. SaveOptData stores the parts of the sheet's scope, then saves them and applies them to the
 * engine and view. The dictionary requests at the end work on the active parameters and answer 0
 * for success.
 */
#include "modules/opt/CoptDataMgr.h"

#include <filesystem>

#include "commonvault/CsharedFileMgr.h"
#include "glossaide/EGDicHelper.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFrameWindow.h"
#include "modules/docparam/CdataDocParamEJ.h"
#include "modules/docparam/CdataDocParamJE.h"
#include "modules/docparam/CdataDocParamWordTable.h"
#include "modules/opt/CoptSharedDicts.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"
#include "notifex/CtraceApi.h"

namespace {

// Whether the text holds the part, ASCII letters compared without case.
bool containsFolded(const std::string& text, const std::string& part)
{
    auto fold = [](std::string value) {
        for (char& c : value)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return value;
    };
    // An empty part is found in every text, so a caller for whom empty means no match has to test
    // for it first.
    return fold(text).find(fold(part)) != std::string::npos;
}

// Gives 1 only when all six search switches are 0. It is used both when reading and when writing a
// mode, so that machine translation is on whenever no search is.
int allSearchesOff(int exact, int pattern, int autoPattern, int partialPerfect, int partialPattern, int near)
{
    return !exact && !pattern && !autoPattern && !partialPerfect && !partialPattern && !near;
}

// The mode part from a parameters' record, machine translation forced on without any search.
void modeFrom(CoptModeData& part, const DdataDocParamMode& mode, const DdataDocParamEJ& ej)
{
    part.m_bUpperToLower = ej.m_bUp;
    part.m_bSplitLong = ej.m_bLong;
    part.m_bImperative = ej.m_bMeirei;
    part.m_bDesuMasu = ej.m_bDesumasu;
    part.m_bJoinKatakana = ej.m_bNakaguro;
    part.m_bKeepProperNoun = ej.m_bProperNoun;
    part.m_bSplitCompound = ej.m_bCompound;
    part.m_bPossessive = ej.m_bApostropheS;
    part.m_bSrchExact = mode.m_bExact;
    part.m_bSrchPattern = mode.m_bPattern;
    part.m_bSrchAutoPattern = mode.m_bAutoPattern;
    part.m_bSrchPartialPerfect = mode.m_bPartialPerfect;
    part.m_bSrchPartialPattern = mode.m_bPartialPattern;
    part.m_bSrchNear = mode.m_bNear;
    part.m_bMachine = mode.m_bTolmeck;
    part.m_bUseTMResult = mode.m_bUseTM;
    if (allSearchesOff(part.m_bSrchExact, part.m_bSrchPattern, part.m_bSrchAutoPattern, part.m_bSrchPartialPerfect,
                       part.m_bSrchPartialPattern, part.m_bSrchNear))
        part.m_bMachine = 1;
}

// One template serves both directions, because the EJ and JE parts name their search fields alike.
// The forced machine flag goes into the parameters only; the part itself is const and keeps the
// user's setting.
template <typename Part>
void searchesInto(const Part& part, DdataDocParamMode& mode)
{
    mode.m_bExact = part.m_bSrchExact;
    mode.m_bPattern = part.m_bSrchPattern;
    mode.m_bAutoPattern = part.m_bSrchAutoPattern;
    mode.m_bPartialPerfect = part.m_bSrchPartialPerfect;
    mode.m_bPartialPattern = part.m_bSrchPartialPattern;
    mode.m_bNear = part.m_bSrchNear;
    mode.m_bTolmeck = part.m_bMachine;
    mode.m_bUseTM = part.m_bUseTMResult;
    if (allSearchesOff(mode.m_bExact, mode.m_bPattern, mode.m_bAutoPattern, mode.m_bPartialPerfect,
                       mode.m_bPartialPattern, mode.m_bNear))
        mode.m_bTolmeck = 1;
}

// The subject code of the JE parameters split into mode and person-and-number choice.
void modeJEFrom(CoptModeJEData& part, const DdataDocParamMode& mode, const DdataDocParamJE& je)
{
    const int code = je.m_nSyugo;
    const int choice = je.m_nShugoRyaku >= 0 && je.m_nShugoRyaku <= 3 ? je.m_nShugoRyaku : 0;
    // One subject code holds two choices. Codes 1 and 2 become modes 0 and 1, with the person and
    // number from the separate field; codes 3 to 6 become mode 2 with the code less 3 as person
    // and number, so 5 gives mode 2 and choice 2. Other codes fall back to 0 and 0.
    if (code == 1 || code == 2) {
        part.m_nSubjectMode = code - 1;
        part.m_nPersonNumber = choice;
    } else if (code >= 3 && code <= 6) {
        part.m_nSubjectMode = 2;
        part.m_nPersonNumber = code - 3;
    } else {
        part.m_nSubjectMode = 0;
        part.m_nPersonNumber = 0;
    }
    part.m_nSubjectIndex = je.m_nSyugoIndex;
    part.m_strSubject = je.m_strSyugo;
    part.m_bSupplyObject = je.m_bMokuteki;
    part.m_nObjectIndex = je.m_nMokutekiIndex;
    part.m_strObject = je.m_strMokuteki;
    part.m_nNotForm = je.m_bNotShort ? 1 : 0;
    // The parameters count from 1 and the page from 0: 1, 2 and 3 become 0, 1 and 2, and a value
    // outside that range becomes 0.
    part.m_nProgressive = je.m_nSiteiru >= 1 && je.m_nSiteiru <= 3 ? je.m_nSiteiru - 1 : 0;
    part.m_bSrchExact = mode.m_bExact;
    part.m_bSrchPattern = mode.m_bPattern;
    part.m_bSrchAutoPattern = mode.m_bAutoPattern;
    part.m_bSrchPartialPerfect = mode.m_bPartialPerfect;
    part.m_bSrchPartialPattern = mode.m_bPartialPattern;
    part.m_bSrchNear = mode.m_bNear;
    part.m_bMachine = mode.m_bTolmeck;
    part.m_bUseTMResult = mode.m_bUseTM;
    if (allSearchesOff(part.m_bSrchExact, part.m_bSrchPattern, part.m_bSrchAutoPattern, part.m_bSrchPartialPerfect,
                       part.m_bSrchPartialPattern, part.m_bSrchNear))
        part.m_bMachine = 1;
    part.m_nUnknownWord = je.m_bUnknownRoman;
    part.m_nArticle = je.m_nArticle;
}

// The reverse of modeJEFrom: mode 1 gives code 2 and mode 2 with choice 2 gives code 5. In mode 2
// the choice is part of the code, so m_nShugoRyaku keeps its earlier value. Out-of-range choices
// become code 3, and unknown modes code 1.
void modeJEInto(const CoptModeJEData& part, DdataDocParamJE& je)
{
    switch (part.m_nSubjectMode) {
    case 0:
    case 1:
        je.m_nSyugo = part.m_nSubjectMode + 1;
        je.m_nShugoRyaku = part.m_nPersonNumber;
        break;
    case 2: je.m_nSyugo = part.m_nPersonNumber >= 0 && part.m_nPersonNumber <= 3 ? 3 + part.m_nPersonNumber : 3; break;
    default: je.m_nSyugo = 1; break;
    }
    je.m_nSyugoIndex = part.m_nSubjectIndex;
    je.m_strSyugo = part.m_strSubject;
    je.m_bMokuteki = part.m_bSupplyObject;
    je.m_nMokutekiIndex = part.m_nObjectIndex;
    je.m_strMokuteki = part.m_strObject;
    je.m_bNotShort = part.m_nNotForm;
    je.m_nSiteiru = part.m_nProgressive >= 0 && part.m_nProgressive <= 2 ? part.m_nProgressive + 1 : 1;
    je.m_bUnknownRoman = part.m_nUnknownWord;
    je.m_nArticle = part.m_nArticle;
}

// Brings stored values into the ranges the page works with: only exactly 1 counts as checking on,
// and a level outside 0 to 2 becomes 0.
void spellFrom(CoptSpellData& part, const DdataDocParamSpell& spell)
{
    part.m_bSpellCheck = spell.m_bSpellCheck == 1 ? 1 : 0;
    part.m_nSyntaxLevel = spell.m_nSyntaxLevel >= 0 && spell.m_nSyntaxLevel <= 2 ? spell.m_nSyntaxLevel : 0;
}

// The 45 words from the six word lists; a group is taken only when its list has exactly the
// group's count.
void wordsFrom(CoptPartData& part, CdataDocParamEJ& ej)
{
    size_t first = 0;
    for (size_t g = 0; g < CoptPartData::kGroupSizes.size(); ++g) {
        const size_t size = static_cast<size_t>(CoptPartData::kGroupSizes[g]);
        const std::vector<std::string>& list = ej.GetWordList(static_cast<int>(g));
        if (list.size() == size && first + size <= CoptPartData::kWordCount)
            for (size_t i = 0; i < size; ++i)
                part.m_words[first + i] = list[i];
        // The start moves on even when a group was skipped, so the later groups keep their fixed
        // places in the flat array and the skipped words keep their earlier values.
        first += size;
    }
}

}  // namespace

CoptDataMgrHooks& CoptDataMgrHooks::Get()
{
    static CoptDataMgrHooks hooks;
    return hooks;
}

CoptDataMgr::CoptDataMgr(CdataAppParam* app) : m_pAppParam(app)
{
}

std::string CoptDataMgr::GetUserDictPath() const
{
    return m_pActiveParam ? m_pActiveParam->GetDictInfo().m_strUserDic : std::string();
}

// The engine belongs to the frame that shows the active parameters, so the answer is null without
// an application, active parameters or such a frame.
CengineAccessBase* CoptDataMgr::activeEngine() const
{
    if (!m_pAppParam || !m_pActiveParam)
        return nullptr;
    CdataFrameWindow* frame = m_pAppParam->GetFrameOfDocParam(m_pActiveParam);
    return frame ? frame->GetEngineAccess(m_pActiveParam->GetKind()) : nullptr;
}

void CoptDataMgr::LoadInfo(int scope)
{
    m_info.m_nScope = scope;
    if (!m_pAppParam)
        return;
    m_info.m_strUserFolder = m_pAppParam->GetPath().m_strUserPath;
    CdataDocParam* param = m_pAppParam->GetDocParam();
    if (!param)
        return;
    m_pActiveParam = param;
    // The casts decide the direction: EJ parameters give 0, JE parameters 1 and others 2. The
    // pointer that does not match is null, and this is what makes the other direction's Load,
    // Store and Reset methods return at once. The folder has only two choices, so direction 2 uses
    // the first.
    m_pEJParam = dynamic_cast<CdataDocParamEJ*>(param);
    m_pJEParam = dynamic_cast<CdataDocParamJE*>(param);
    m_info.m_nDirection = m_pEJParam ? 0 : m_pJEParam ? 1 : 2;
    m_info.m_strDirFolder = m_pAppParam->GetPath().m_strUserSubPath[m_info.m_nDirection == 1 ? 1 : 0];
}

void CoptDataMgr::LoadOptData(int scope)
{
    LoadInfo(scope);
    if (m_pEJParam) {
        LoadMode();
        LoadPartEJ();
    } else if (m_pJEParam) {
        LoadModeJE();
        LoadPartJE();
    }
    if (hasFrame()) {
        LoadDict();
        LoadSpell();
    }
    LoadFontEx();
    LoadColor();
    LoadEditor();
    LoadBookmark();
    LoadWeb();
    LoadSystem();
    LoadOther();
}

// Reads the parts again for the parameters already chosen. It differs from LoadOptData in two
// ways: LoadInfo is not called, so the scope and the pointers stay, and the bookmark part is not
// read again.
void CoptDataMgr::ReloadOptData()
{
    if (m_pEJParam) {
        LoadMode();
        LoadPartEJ();
    } else if (m_pJEParam) {
        LoadModeJE();
        LoadPartJE();
    }
    if (hasFrame()) {
        LoadDict();
        LoadSpell();
    }
    LoadFontEx();
    LoadColor();
    LoadEditor();
    LoadWeb();
    LoadSystem();
    LoadOther();
}

// Copies the edited parts back and makes them take effect. With a frame, the scope selects either
// the translation parts or the environment parts; without one, only the web, system and other
// parts are stored, as there is no document to take the rest. The order matters: the parts must be
// stored before SaveToStore and ApplyToFrame run.
void CoptDataMgr::SaveOptData(const char* styleFile)
{
    if (!m_pAppParam)
        return;
    if (hasFrame() && translationScope()) {
        if (m_pEJParam) {
            StoreMode();
            StorePartEJ();
        } else {
            StoreModeJE();
            StorePartJE();
        }
        StoreDict();
        StoreSpell();
    } else if (hasFrame() && environmentScope()) {
        StoreFontEx();
        StoreColor();
        StoreEditor();
        StoreBookmark();
        StoreWeb();
        StoreSystem();
        StoreOther();
    } else if (!hasFrame()) {
        StoreWeb();
        StoreSystem();
        StoreOther();
    }
    SaveToStore(styleFile);
    ApplyToFrame();
    CoptDataMgrHooks& hooks = CoptDataMgrHooks::Get();
    if (m_system.current.m_nBackupInterval != m_system.defaults.m_nBackupInterval && hooks.restartBackups)
        hooks.restartBackups();
    if (m_pActiveParam && hooks.attachDictPane)
        hooks.attachDictPane(*m_pActiveParam);
}

void CoptDataMgr::ApplyToFrame()
{
    if (!m_pAppParam)
        return;
    if (hasFrame()) {
        // A frame can be there without an engine, in which case the translation mode and
        // dictionaries are not passed on. The syntax level below needs only the active parameters.
        if (CengineAccessBase* engine = activeEngine()) {
            m_pActiveParam->ApplyTranslationMode(engine);
            m_pActiveParam->SetDictToEngine(engine, 0, 0, -1);
            m_pActiveParam->SetDictToEngine(engine, 1, 1, -1);
        }
    }
    if (m_pActiveParam)
        m_pActiveParam->SetSyntaxLevel();
    CoptDataMgrHooks& hooks = CoptDataMgrHooks::Get();
    // The view comes from a hook, and without a hook or an active view the font and editor
    // settings are not applied here.
    if (CdataEditView* view = hooks.activeEditView ? hooks.activeEditView() : nullptr) {
        m_pAppParam->ApplyFontToView(view);
        m_pAppParam->ApplyEditorToView(view);
    }
}

void CoptDataMgr::LoadMode()
{
    if (m_pEJParam)
        modeFrom(m_mode.current, m_pEJParam->GetMode(), m_pEJParam->GetTranslation());
}

void CoptDataMgr::StoreMode()
{
    if (!m_pEJParam)
        return;
    const CoptModeData& part = m_mode.current;
    // The record is a reference into the active parameters, so these assignments change the
    // document's settings directly.
    DdataDocParamEJ& ej = m_pEJParam->GetTranslation();
    ej.m_bUp = part.m_bUpperToLower;
    ej.m_bLong = part.m_bSplitLong;
    ej.m_bMeirei = part.m_bImperative;
    ej.m_bDesumasu = part.m_bDesuMasu;
    ej.m_bNakaguro = part.m_bJoinKatakana;
    ej.m_bProperNoun = part.m_bKeepProperNoun;
    ej.m_bCompound = part.m_bSplitCompound;
    ej.m_bApostropheS = part.m_bPossessive;
    searchesInto(part, m_pEJParam->GetMode());
}

// Fills the defaults and leaves the current values alone. The settings are read into local records
// and converted by the same function as in LoadMode, so both copies follow the same rules. A null
// or empty style name selects the built-in defaults.
void CoptDataMgr::ResetMode(const char* styleFile)
{
    if (!m_pEJParam)
        return;
    DdataDocParamMode mode;
    DdataDocParamEJ record;
    if (styleFile && *styleFile)
        m_pEJParam->LoadTranslation(styleFile, &mode, &record, false);
    else
        m_pEJParam->LoadTranslationDefault(&mode, &record, false);
    modeFrom(m_mode.defaults, mode, record);
}

void CoptDataMgr::LoadModeJE()
{
    if (m_pJEParam)
        modeJEFrom(m_modeJE.current, m_pJEParam->GetMode(), m_pJEParam->GetTranslation());
}

void CoptDataMgr::StoreModeJE()
{
    if (!m_pJEParam)
        return;
    modeJEInto(m_modeJE.current, m_pJEParam->GetTranslation());
    searchesInto(m_modeJE.current, m_pJEParam->GetMode());
}

void CoptDataMgr::ResetModeJE(const char* styleFile)
{
    if (!m_pJEParam)
        return;
    DdataDocParamMode mode;
    DdataDocParamJE record;
    if (styleFile && *styleFile)
        m_pJEParam->LoadTranslation(styleFile, &mode, &record, false);
    else
        m_pJEParam->LoadTranslationDefault(&mode, &record, false);
    CoptModeJEData& part = m_modeJE.defaults;
    modeJEFrom(part, mode, record);
    const auto& subjects = CdataDocParamJE::Subjects();
    // The index counts from 1 and the table from 0, so index 3 takes subjects[2]. An index of 0 or
    // beyond the range keeps the text that was read, and the size test guards against a shorter
    // table. The object below is handled the same way with a limit of 8.
    if (part.m_nSubjectIndex >= 1 && part.m_nSubjectIndex <= 7
        && static_cast<size_t>(part.m_nSubjectIndex) <= subjects.size())
        part.m_strSubject = subjects[static_cast<size_t>(part.m_nSubjectIndex - 1)];
    const auto& objects = CdataDocParamJE::Objects();
    if (part.m_nObjectIndex >= 1 && part.m_nObjectIndex <= 8
        && static_cast<size_t>(part.m_nObjectIndex) <= objects.size())
        part.m_strObject = objects[static_cast<size_t>(part.m_nObjectIndex - 1)];
}

void CoptDataMgr::LoadPartEJ()
{
    if (m_pEJParam)
        wordsFrom(m_partEJ.current, *m_pEJParam);
}

void CoptDataMgr::StorePartEJ()
{
    if (!m_pEJParam)
        return;
    size_t first = 0;
    for (size_t g = 0; g < CoptPartData::kGroupSizes.size(); ++g) {
        const size_t size = static_cast<size_t>(CoptPartData::kGroupSizes[g]);
        std::vector<std::string>& list = m_pEJParam->GetWordList(static_cast<int>(g));
        // The same test as in wordsFrom: a list whose length differs from the group's was not
        // loaded into the page, so it must not be overwritten from it. Lists are changed in place
        // and never resized.
        if (list.size() == size && first + size <= CoptPartData::kWordCount)
            for (size_t i = 0; i < size; ++i)
                list[i] = m_partEJ.current.m_words[first + i];
        first += size;
    }
}

void CoptDataMgr::ResetPartEJ(const char* styleFile)
{
    if (!m_pEJParam || !m_pAppParam)
        return;
    if (styleFile && *styleFile) {
        // A parameters object of its own reads the style's lists: the active window's lists stay
        // as they are until OK.
        CdataDocParamEJ scratch(nullptr, nullptr);
        scratch.LoadWordLists(styleFile);
        wordsFrom(m_partEJ.defaults, scratch);
        return;
    }
    kelmora::MyDefaultSettings& defaults = m_pAppParam->GetDefaultSettings();
    const auto& tables = GetWordTablesEJ();
    size_t first = 0;
    for (size_t g = 0; g < CoptPartData::kGroupSizes.size() && g < tables.size(); ++g) {
        const size_t size = static_cast<size_t>(CoptPartData::kGroupSizes[g]);
        for (size_t i = 0; i < size; ++i) {
            const auto& entries = tables[g].entries;
            // The fallback is the first candidate of the word's table entry, or empty text when
            // there is no entry or no candidate.
            const std::string fallback =
                i < entries.size() && !entries[i].candidates.empty() ? entries[i].candidates[0] : "";
            // The key is the table's prefix and the word's number from 1 in at least two digits,
            // so the first word ends in 01 and the tenth in 10.
            m_partEJ.defaults.m_words[first + i] = defaults.GetString(
                "MODE.EJ", CmsgFormatWith("%s%02d", tables[g].prefix, static_cast<int>(i + 1)), fallback);
        }
        first += size;
    }
}

void CoptDataMgr::LoadPartJE()
{
    // The JE side has a single word, and a list of any other length is left alone here and in
    // StorePartJE.
    if (m_pJEParam && m_pJEParam->GetNumberList().size() == 1)
        m_partJE.current.m_strNumber = m_pJEParam->GetNumberList()[0];
}

void CoptDataMgr::StorePartJE()
{
    if (m_pJEParam && m_pJEParam->GetNumberList().size() == 1)
        m_pJEParam->GetNumberList()[0] = m_partJE.current.m_strNumber;
}

void CoptDataMgr::ResetPartJE(const char* styleFile)
{
    if (!m_pJEParam || !m_pAppParam)
        return;
    if (styleFile && *styleFile) {
        CdataDocParamJE scratch(nullptr, nullptr);
        scratch.LoadWordLists(styleFile);
        if (scratch.GetNumberList().size() == 1)
            m_partJE.defaults.m_strNumber = scratch.GetNumberList()[0];
        return;
    }
    const DdataDocParamWordTable& table = GetNumberTableJE();
    const std::string fallback =
        !table.entries.empty() && !table.entries[0].candidates.empty() ? table.entries[0].candidates[0] : "";
    // The format gives the key ETC01, and the fallback is the first candidate of the first table
    // entry.
    m_partJE.defaults.m_strNumber =
        m_pAppParam->GetDefaultSettings().GetString("MODE.JE", CmsgFormatWith("%s%02d", "ETC", 1), fallback);
}

void CoptDataMgr::LoadSpell()
{
    if (hasFrame())
        spellFrom(m_spell.current, m_pActiveParam->GetSpell());
}

void CoptDataMgr::StoreSpell()
{
    if (!hasFrame())
        return;
    m_pActiveParam->GetSpell().m_bSpellCheck = m_spell.current.m_bSpellCheck;
    m_pActiveParam->GetSpell().m_nSyntaxLevel = m_spell.current.m_nSyntaxLevel;
}

void CoptDataMgr::ResetSpell(const char* styleFile)
{
    if (!hasFrame())
        return;
    // The record starts as a local object, so what is read goes through spellFrom into the
    // defaults and not into the active document's spelling record.
    DdataDocParamSpell record;
    if (styleFile && *styleFile)
        m_pActiveParam->LoadSpell(styleFile, &record);
    else
        m_pActiveParam->LoadSpellDefault(&record);
    spellFrom(m_spell.defaults, record);
}

// Builds the rows and the two orders of the dictionary page. The available dictionaries become
// unused rows first; each dictionary in use is then matched to a row by path, marked and added to
// the use order; the rows still unmarked form the available order last. A row therefore ends up in
// one order only. Rows already in the part are kept, which ResetDict relies on, so the caller
// clears the part beforehand.
void CoptDataMgr::fillDictFrom(CoptDictData& part, const CengineAccessDataDictList& available,
                               const CengineAccessDataDictList& inUse, const DdataDocParamDictInfo& learning)
{
    for (const CengineAccessDataDict& dict : available) {
        CoptDictParam* row = part.AddEntry(dict.GetKind(), dict.GetDictName(), dict.GetPathName(), false,
                                           dict.GetColor(), dict.GetID(), dict.IsYougo());
        row->m_nSearchID = dict.GetID();
    }
    bool writeSeen = false;
    for (const CengineAccessDataDict& dict : inUse) {
        const int index = part.FindPath(dict.GetPathName());
        // A path listed twice among the dictionaries in use is taken once, at its first place.
        if (index >= 0 && part.m_rows[static_cast<size_t>(index)]->m_bInUse)
            continue;
        if (index < 0) {
            CtraceApi::TraceMsg("Unknown active dict. kind:%d  id:%d  name:%s\n", dict.GetKind(), dict.GetID(),
                                dict.GetDictName());
            // A dictionary in use that has no row is dropped unless it is a basic one. A basic one
            // gets a new row, whose index is the last, so with 4 rows before it the order receives
            // 4.
            if (dict.GetKind() != EdictKind::kBasic)
                continue;
            CoptDictParam* row = part.AddEntry(dict.GetKind(), dict.GetDictName(), dict.GetPathName(), true,
                                               dict.GetColor(), dict.GetID(), dict.IsYougo());
            row->m_nSearchID = dict.GetID();
            part.m_useOrder.push_back(static_cast<uint32_t>(part.m_rows.size() - 1));
            continue;
        }
        CoptDictParam& row = *part.m_rows[static_cast<size_t>(index)];
        row.m_crColor = dict.GetColor();
        row.m_nKind = dict.GetKind();
        row.m_bYougo = dict.IsYougo();
        row.m_bInUse = true;
        // Only one user dictionary may be open for writing. The first in the list keeps its kind
        // and later ones become read-only: of two writable entries, the second turns into
        // kUserRead.
        if (row.m_nKind == EdictKind::kUserWrite) {
            if (writeSeen) {
                row.m_nKind = EdictKind::kUserRead;
                CtraceApi::TraceMsg("アクティブ辞書リスト内に複数の書込ユーザー辞書が登録されています。\n");
            }
            writeSeen = true;
        }
        part.m_useOrder.push_back(static_cast<uint32_t>(index));
    }
    for (size_t i = 0; i < part.m_rows.size(); ++i) {
        CoptDictParam& row = *part.m_rows[i];
        if (row.m_bInUse)
            continue;
        // A dictionary that is not in use is not kept as the writable one either, so it is turned
        // into a read-only one.
        if (row.m_nKind == EdictKind::kUserWrite) {
            row.m_nKind = EdictKind::kUserRead;
            CtraceApi::TraceMsg("利用可能辞書リスト内に書込ユーザー辞書が登録されています。\n");
        }
        part.m_availOrder.push_back(static_cast<uint32_t>(i));
    }
    part.m_bUseLearn = learning.m_bUseLearnDic != 0;
    part.m_nLearnMode = learning.m_bLearnDicReadOnly ? 1 : 0;
    // The parameters keep the learning dictionary's path without its extension while the page
    // shows it with one; StoreDict takes it off again.
    part.m_strLearnPath = learning.m_strLearnDic + CdataDocParam::GetLearnDicExt(m_info.m_nDirection);
}

void CoptDataMgr::LoadDict()
{
    if (!hasFrame())
        return;
    CoptDictData& part = m_dict.current;
    part.Clear();
    DdataDocParamDictInfo& info = m_pActiveParam->GetDictInfo();
    CengineAccessDataDictList none;
    // The shared list can be null, and an empty list then stands in for it, so basic dictionaries
    // in use still get their rows.
    const CengineAccessDataDictList* available = m_pActiveParam->GetSharedDictList();
    fillDictFrom(part, available ? *available : none, info.m_dictList, info);
}

void CoptDataMgr::ResetDict(const char* styleFile)
{
    if (!hasFrame())
        return;
    CengineAccessBase* engine = activeEngine();
    const int direction = m_pActiveParam->GetKind();
    DdataDocParamDictInfo& info = m_pActiveParam->GetDictInfo();
    std::error_code ec;
    const std::filesystem::path userDict = info.m_strUserDic + CdataDocParam::GetUserDicExt(direction);
    // The user dictionary is added before the defaults are read if its file is missing or a
    // directory has its name. The calls that take an error code do not throw on a bad path.
    if (!std::filesystem::exists(userDict, ec) || std::filesystem::is_directory(userDict, ec))
        m_pActiveParam->AddUserDict(engine);
    DdataDocParamDictInfo record;
    m_pActiveParam->LoadDictDefault(&record, engine);
    // The style is read over the default record, so the defaults have to be loaded first.
    if (styleFile && *styleFile)
        m_pActiveParam->LoadDictSettings(styleFile, &record);
    CoptDictData& part = m_dict.defaults;
    part.Clear();
    if (record.m_pSharedList) {
        for (const CengineAccessDataDict& dict : *record.m_pSharedList) {
            int kind = dict.GetKind();
            const std::filesystem::path file = dict.GetPathName() + CdataDocParam::GetUserDicExt(direction);
            // A writable dictionary whose file lacks the owner's write permission is listed as
            // read-only. A missing file keeps its kind, since there are no permissions to judge
            // by.
            if (kind == EdictKind::kUserWrite && std::filesystem::exists(file, ec)
                && (std::filesystem::status(file, ec).permissions() & std::filesystem::perms::owner_write)
                       == std::filesystem::perms::none)
                kind = EdictKind::kUserRead;
            CoptDictParam* row = part.AddEntry(kind, dict.GetDictName(), dict.GetPathName(), false, dict.GetColor(),
                                               dict.GetID(), dict.IsYougo());
            row->m_nSearchID = dict.GetID();
        }
    }
    // The rows were added above with their adjusted kinds, so an empty list is passed for the
    // available ones and only the dictionaries in use are matched.
    fillDictFrom(part, CengineAccessDataDictList(), record.m_dictList, record);
}

void CoptDataMgr::StoreDict()
{
    if (!hasFrame())
        return;
    const CoptDictData& part = m_dict.current;
    DdataDocParamDictInfo& info = m_pActiveParam->GetDictInfo();
    info.m_dictList.Clear();
    // The use order sets the order of the stored list. An index beyond the rows or an empty row is
    // passed over, while a row without its use flag is reported but still stored.
    for (uint32_t index : part.m_useOrder) {
        if (index >= part.m_rows.size() || !part.m_rows[index])
            continue;
        const CoptDictParam& row = *part.m_rows[index];
        if (!row.m_bInUse)
            CtraceApi::TraceMsg("使用フラグが立っていない辞書データが使用リスト内にあります。\n");
        CengineAccessDataDict dict(row.m_nID, row.m_nKind, row.m_crColor, row.m_strPath, row.m_strName, row.m_bYougo);
        dict.SetUsed(true);
        info.m_dictList.Add(dict);
    }
    if (CengineAccessDataDictList* available = m_pActiveParam->GetSharedDictList()) {
        available->Clear();
        // The shared list takes the used and unused rows alike, in row order and not in use order,
        // but leaves out the basic dictionaries.
        for (const auto& row : part.m_rows)
            if (row && row->m_nKind != EdictKind::kBasic)
                available->Add(CengineAccessDataDict(row->m_nID, row->m_nKind, row->m_crColor, row->m_strPath,
                                                     row->m_strName, row->m_bYougo));
    }
    info.m_bUseLearnDic = part.m_bUseLearn ? 1 : 0;
    info.m_bLearnDicReadOnly = part.m_nLearnMode;
    const std::string ext = CdataDocParam::GetLearnDicExt(m_info.m_nDirection);
    std::string path = part.m_strLearnPath;
    // The extension is taken off only if the path ends with it, compared without case: a path of
    // 20 characters with an extension of 4 keeps its first 16. A path typed without the extension
    // is stored as it is.
    if (path.size() >= ext.size() && EqualPathNoCase(path.substr(path.size() - ext.size()), ext))
        path.resize(path.size() - ext.size());
    info.m_strLearnDic = path;
}

// The request is an array of untyped pointers, so its order is the contract: the dictionary's name
// as a std::string, then a vector that receives the headword and translation counts. The vector is
// replaced only on success; a malformed request or a failed query gives -1.
int CoptDataMgr::GetDictProperty(Request* request)
{
    if (!request || request->size() != 2 || !(*request)[0] || !(*request)[1] || !m_pAppParam)
        return -1;
    const auto* name = static_cast<const std::string*>((*request)[0]);
    auto* answer = static_cast<std::vector<uint32_t>*>((*request)[1]);
    const DdataAppParamPath& paths = m_pAppParam->GetPath();
    EGDicHelper helper(paths.m_strSystemPath + (IsJE() ? "je" : "ej"), paths.m_strWorkPath);
    int headwords = 0;
    int translations = 0;
    if (helper.GetProperty(IsJE(), *name, headwords, translations) != 0)
        return -1;
    *answer = {static_cast<uint32_t>(headwords), static_cast<uint32_t>(translations)};
    return 0;
}

// Slot 0 of the request is the row to add, and the method updates it in place. The answer is -1
// for a malformed request or no active parameters, -2 when the dictionary is not accepted, and
// otherwise 0 or the error code of the shared download.
int CoptDataMgr::AddDict(Request* request, bool sharing)
{
    if (!request || request->size() != 1 || !(*request)[0] || !m_pActiveParam)
        return -1;
    auto* row = static_cast<CoptDictParam*>((*request)[0]);
    // The new-dictionary dialog asks with sharing on, for a file it has checked is not there yet:
    // the dictionary is made here, empty and under its name, so that the engine finds a user
    // dictionary at the path. A failure leaves no file, and the engine's check below reports it.
    if (sharing && m_pAppParam) {
        std::error_code ec;
        const std::string file = row->m_strPath + CdataDocParam::GetUserDicExt(m_info.m_nDirection);
        if (!std::filesystem::exists(file, ec)) {
            const DdataAppParamPath& paths = m_pAppParam->GetPath();
            EGDicHelper helper(paths.m_strSystemPath + (IsJE() ? "je" : "ej"), paths.m_strWorkPath);
            const int made = helper.Create(IsJE(), row->m_strPath, row->m_strName);
            if (made != 0)
                CtraceApi::TraceMsg("ユーザー辞書を作成できませんでした。(%d) %s\n", made, row->m_strPath.c_str());
        }
    }
    CengineAccessDataDict dict(row->m_nID, row->m_nKind, row->m_crColor, row->m_strPath, row->m_strName,
                               row->m_bYougo);
    if (!m_pActiveParam->AddCheckedDict(activeEngine(), dict))
        return -2;
    // The row takes over the values the dictionary object holds after the check, so the page shows
    // what was accepted. It starts unused, and the search id follows the id.
    row->m_nKind = dict.GetKind();
    row->m_strName = dict.GetDictName();
    row->m_strPath = dict.GetPathName();
    row->m_crColor = dict.GetColor();
    row->m_nID = dict.GetID();
    row->m_bInUse = false;
    row->m_nSearchID = row->m_nID;
    if (!sharing || !sharedDicts().IsActive())
        return 0;
    return downloadShared(*row);
}

// An object set on the manager takes precedence over the process-wide one.
IoptSharedDicts& CoptDataMgr::sharedDicts() const
{
    return m_pSharedDicts ? *m_pSharedDicts : CoptSharedDicts::Get();
}

// Fetches a local copy of a dictionary that lies on a network path and points the row at that
// copy. A path inside the user's own folder, or one with no network form, needs no copy and gives
// 0 with the row unchanged. The shared record is made before the row's path is replaced, and the
// path changes only after a successful download.
int CoptDataMgr::downloadShared(CoptDictParam& row)
{
    IoptSharedDicts& shared = sharedDicts();
    std::string userFolder;
    // The folder is compared in its network form if it has one, and otherwise as it is. The match
    // is by substring and without case, and an empty folder is excluded because it would match
    // every path.
    if (!shared.ToNetPath(m_info.m_strUserFolder, userFolder))
        userFolder = m_info.m_strUserFolder;
    if (!userFolder.empty() && containsFolded(row.m_strPath, userFolder))
        return 0;
    std::string net;
    if (!shared.ToNetPath(row.m_strPath, net))
        return 0;
    const int kind = m_pActiveParam->GetKind() == 1 ? 1 : 0;
    std::string local;
    const int result = shared.Download(kind, net, local);
    if (result != 0) {
        // After a failed download the entry is taken out of the shared list and a partial local
        // copy is deleted, so neither is left for a dictionary that could not be fetched.
        if (CengineAccessDataDictList* available = m_pActiveParam->GetDictInfo().m_pSharedList)
            available->RemoveForDictPath(row.m_strPath);
        if (!local.empty())
            shared.DeleteFiles(kind, local);
        CoptUtil::ShowMessage({}, CmsgFormatWith(kSharedDownloadFailedText, row.m_strPath),
                              CmsgType::kBox | CmsgType::kError);
        shared.WriteErrorLog(__LINE__, result, net);
        return result;
    }
    shared.Record(kind, net, local, row.m_strName);
    row.m_strPath = local;
    return 0;
}

// Renames a dictionary, and its network copy too when it has one. Slot 0 is the row and slot 1 the
// new name; the row is only read, so the caller has to put the new name into it. The answer is -1
// for a bad request or missing write access and -2 when the rename itself fails.
int CoptDataMgr::RenameDict(Request* request)
{
    if (!request || request->size() != 2 || !(*request)[0] || !(*request)[1] || !m_pActiveParam)
        return -1;
    const auto* row = static_cast<const CoptDictParam*>((*request)[0]);
    const auto* name = static_cast<const std::string*>((*request)[1]);
    IoptSharedDicts& shared = sharedDicts();
    const int kind = m_pActiveParam->GetKind() == 1 ? 1 : 0;
    // An empty network path means the dictionary is not shared or sharing is off, and the checks
    // and network steps are then skipped.
    const std::string net = shared.IsActive() ? shared.NetPathOf(kind, row->m_strPath) : std::string();
    if (!net.empty()) {
        std::string text;
        const int permission = shared.CheckWritePermission(kind, row->m_strPath, text);
        // Missing administrator information does not refuse the rename by itself; the CanWrite
        // test below still has to pass. Both tests run before the rename, so a refusal changes
        // nothing.
        if (permission != 0 && permission != kSharedNoAdminInfo) {
            CoptUtil::ShowMessage({}, text, CmsgType::kBox | CmsgType::kError);
            return -1;
        }
        if (!shared.CanWrite(kind, net)) {
            CoptUtil::ShowMessage({}, kSharedNotWritableText, CmsgType::kBox | CmsgType::kError);
            shared.WriteErrorLog(__LINE__, kSharedNotWritableCode, net);
            return -1;
        }
    }
    CengineAccessDataDict oldDict(row->m_nID, row->m_nKind, row->m_crColor, row->m_strPath, row->m_strName,
                                  row->m_bYougo);
    oldDict.SetUsed(row->m_bInUse);
    // The new entry is a copy with only the name changed, so path, kind, colour and use state
    // carry over.
    CengineAccessDataDict newDict = oldDict;
    newDict.SetDictName(*name);
    if (!m_pActiveParam->RenameDict(oldDict, newDict))
        return -2;
    // The network copy follows only after the local rename has succeeded, and its recorded time is
    // updated after the copy has been changed.
    if (!net.empty()) {
        shared.RenameNetCopy(kind, net, *name);
        shared.UpdateModTime(kind, net);
    }
    return 0;
}
