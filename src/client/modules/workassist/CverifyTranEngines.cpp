/*
 * Keeps up to two engine connections and their parameter sets, one slot per translation direction.
 * Connect fills a slot on first use and applies the chosen style again on later calls, while
 * Release empties both. The address of a slot's entry in m_windows is its key with the engine
 * access, so connecting, switching the action and releasing must use the same index. SetAccess has
 * to come before the first Connect, since the parameters need the settings.
 */
#include "modules/workassist/CverifyTranEngines.h"

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessManage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParamEJ.h"
#include "modules/docparam/CdataDocParamJE.h"

#include <cstring>
#include <new>

namespace {

// The engine time-out the connections keep, in milliseconds.
constexpr int kEngineTimeout = 60000;

}  // namespace

CverifyTranEngines::CverifyTranEngines() = default;

CverifyTranEngines::~CverifyTranEngines() { Release(); }

void CverifyTranEngines::SetAccess(CengineAccessManage* access, CdataAppParam* settings)
{
    // Release goes through m_pAccess, so it must run before the pointer changes: connections are
    // given back to the access that made them. Passing null therefore disconnects.
    if (access != m_pAccess)
        Release();
    m_pAccess = access;
    m_pSettings = settings;
}

int CverifyTranEngines::Connect(int index, CengineAccessBase*& engine)
{
    index &= 1;
    // Cleared first so that the -14 returns hand back null, even when the slot already holds a
    // connection.
    engine = nullptr;
    const void* window = AnswerWindow(index);
    if (!m_engines[index] && m_pAccess)
        m_engines[index] = m_pAccess->Connect(index, window, kEngineTimeout);
    if (!m_params[index]) {
        if (!m_pSettings)
            return -14;
        std::unique_ptr<CdataDocParam> params;
        if (index == 0)
            params.reset(new (std::nothrow) CdataDocParamEJ(m_pSettings, nullptr));
        else
            params.reset(new (std::nothrow) CdataDocParamJE(m_pSettings, nullptr));
        if (!params)
            return -14;
        params->LoadAll(nullptr);
        m_params[index] = std::move(params);
    }
    const DverifyTranSetting& verify = m_pSettings->GetVerifyTranSetting();
    // Selected on each call and not only on creation, so a style changed in the settings reaches
    // an existing connection too.
    m_params[index]->SelectStyle(index == 0 ? verify.StyleEJ : verify.StyleJE, false);
    if (m_engines[index])
        m_params[index]->ApplyToEngine(m_engines[index], nullptr);
    engine = m_engines[index];
    return 0;
}

void CverifyTranEngines::SetAction(int index, int on)
{
    if (m_pAccess)
        m_pAccess->SetAction(index & 1, AnswerWindow(index), on);
}

CengineAccessBase* CverifyTranEngines::GetEngineAccess(int index) const { return m_engines[static_cast<size_t>(index & 1)]; }

CdataDocParam* CverifyTranEngines::GetParams(int index) const { return m_params[static_cast<size_t>(index & 1)].get(); }

int CverifyTranEngines::IndexOfAnswerWindow(const void* window) const
{
    for (int index = 0; index < 2; ++index)
        if (window == AnswerWindow(index))
            return index;
    return -1;
}

void CverifyTranEngines::Release()
{
    for (int index = 0; index < 2; ++index) {
        if (m_engines[index] && m_pAccess)
            m_pAccess->Release(AnswerWindow(index));
        m_engines[index] = nullptr;
        m_params[index].reset();
    }
}

// The face name is measured with strnlen because a name that fills its whole array has no
// terminator. If the conversion fails, the UTF-8 bytes are used as they are.
DverifyPageStyle VerifyPageStyleFrom(CdataAppParam& settings)
{
    DverifyPageStyle style;
    const DverifyTranSetting& verify = settings.GetVerifyTranSetting();
    style.fontSize = verify.FontSize;
    // The settings keep the face name as UTF-8; the page is Shift-JIS.
    const std::string face(verify.FontName.lfFaceName, strnlen(verify.FontName.lfFaceName, sizeof verify.FontName.lfFaceName));
    if (!codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, face, style.fontName))
        style.fontName = face;
    const auto& colors = settings.GetFontSetting().colors;
    style.levelColors = {colors[eColorF1], colors[eColorF2], colors[eColorF3], colors[eColorF4]};
    style.untranslatedColor = colors[eColorSTAY];
    style.kindColors = {{1, colors[eColorMTCH]},           {2, colors[eColorFUZY]},
                        {4, colors[eColorPTRN]},           {0x200, colors[eColorPARTIALPERFECT]},
                        {0x400, colors[eColorPARTIALPATTERN]}, {0x1000, colors[eColorAUTOPATTERN]}};
    return style;
}
