/*
 * Connects the pair document file to one set of translation parameters, turning their integer
 * results into bool and a block that could not be made into an empty vector. The dictionary
 * identifier map handed out here is the parameters' own, so what a caller puts into it is what
 * ApplyDictIds later applies. Steps that depend on the application's settings are skipped when
 * there is no settings object.
 */
#include "modules/edit/CeditDocParamLink.h"

#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/defword/CdefwordMgr.h"

void CeditDocParamLink::Reset()
{
    // As a frame makes its parameters: the defaults, then the user's settings.
    if (CdataAppParam* app = CdataDocParam::GetAppParam()) {
        // The order matters: user settings go over the defaults, and the style name comes last
        // because it is looked up by the kind in force after loading.
        m_param.InitDefaults();
        m_param.LoadAll(nullptr);
        m_param.SetStyleName(app->GetStyleName(m_param.GetKind()));
    }
    // Done even without a settings object, so that no identifiers or defined-words switch carry
    // over from the document before.
    m_param.GetDictIDManager()->Clear();
    m_param.GetDefwordMgr()->SetSwitch(0);
}

int CeditDocParamLink::GetKind() const { return m_param.GetKind(); }

void CeditDocParamLink::SetFileRead(uint16_t value) { m_param.SetFileRead(value); }

CengineAccessManageDictID& CeditDocParamLink::GetDictIdMap() { return *m_param.GetDictIDManager(); }

void CeditDocParamLink::ApplyDictIds() { m_param.ApplyDocDictIDs(*m_param.GetDictIDManager()); }

std::vector<uint8_t> CeditDocParamLink::GetTransOptions()
{
    std::vector<uint8_t> block;
    // A failed call may leave part of a block behind; clearing it makes empty the one sign of
    // failure for the caller.
    if (!m_param.GetTranslationData(block))
        block.clear();
    return block;
}

bool CeditDocParamLink::SetTransOptions(const uint8_t* block, size_t length)
{
    return m_param.SetTranslationData(block, length, 0) != 0;
}

bool CeditDocParamLink::SaveDict(std::vector<uint8_t>& block) { return m_param.SaveDict(block) != 0; }

bool CeditDocParamLink::LoadDict(const uint8_t* block, size_t length) { return m_param.LoadDict(block, length) != 0; }

void CeditDocParamLink::ClearDictList() { m_param.GetDictInfo().m_dictList.Clear(); }

// Without a settings object there are no defaults or user settings to rebuild the list from.
void CeditDocParamLink::LoadDictFromIni()
{
    if (CdataDocParam::GetAppParam())
        m_param.LoadDictDefault(nullptr, nullptr);
}

void CeditDocParamLink::LoadDictFromRegistry()
{
    // Same condition as in LoadDictFromIni, but the list comes from LoadDictSettings instead of
    // LoadDictDefault.
    if (CdataDocParam::GetAppParam())
        m_param.LoadDictSettings(nullptr, nullptr);
}

std::vector<uint8_t> CeditDocParamLink::GetModeData()
{
    std::vector<uint8_t> block;
    if (!m_param.GetModeData(block))
        block.clear();
    return block;
}

bool CeditDocParamLink::SetModeData(const uint8_t* block, size_t length)
{
    return m_param.SetModeData(block, length) != 0;
}

std::vector<uint8_t> CeditDocParamLink::GetSpellData()
{
    std::vector<uint8_t> block;
    if (!m_param.GetSpellData(block))
        block.clear();
    return block;
}

bool CeditDocParamLink::SetSpellData(const uint8_t* block, size_t length)
{
    return m_param.SetSpellData(block, length) != 0;
}

bool CeditDocParamLink::MakeDefwordBlock(std::vector<uint8_t>& block)
{
    // Failure is reported by the result here, not by an emptied block as in the getters above.
    return m_param.GetDefwordMgr()->MakeBlock(block);
}

bool CeditDocParamLink::ReadDefwordBlock(const uint8_t* block, size_t length)
{
    // A defined-word block never fails: what it holds up to a break is taken.
    m_param.GetDefwordMgr()->ReadBlock(block, length);
    return true;
}

void CeditDocParamLink::SetStyleName(const std::string& name) { m_param.SetStyleName(name); }
