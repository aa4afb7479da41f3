#pragma once

#include <array>
#include <memory>

#include "modules/workassist/CverifyTranPage.h"

class CdataAppParam;
class CdataDocParam;
class CengineAccessBase;
class CengineAccessManage;

// The back translation's two engine connections, one per direction index (0 English into
// Japanese, 1 Japanese into English), each on a hidden answer window of its own that receives the
// engine's answers, with parameters of that direction. Made on first use, kept until Release.
// GUI thread only.
class CverifyTranEngines {
public:
    CverifyTranEngines();
    ~CverifyTranEngines();
    CverifyTranEngines(const CverifyTranEngines&) = delete;
    CverifyTranEngines& operator=(const CverifyTranEngines&) = delete;

    // The engine access and settings the connections are made with.
    void SetAccess(CengineAccessManage* access, CdataAppParam* settings);
    // The connection of the index with the style of "StyleEJ" (index 0) or "StyleJE" (index 1)
    // applied. 0 and the connection (null when the engine access has none); -14 when the
    // parameters cannot be made.
    int Connect(int index, CengineAccessBase*& engine);
    void SetAction(int index, int on);
    CengineAccessBase* GetEngineAccess(int index) const;
    CdataDocParam* GetParams(int index) const;
    // The answer window of the index, as the engine access knows it.
    const void* AnswerWindow(int index) const { return &m_windows[static_cast<size_t>(index & 1)]; }
    // -1, or the index whose answer window this is.
    int IndexOfAnswerWindow(const void* window) const;
    // Releases both connections and forgets the parameters.
    void Release();

private:
    CengineAccessManage* m_pAccess = nullptr;
    CdataAppParam* m_pSettings = nullptr;
    std::array<char, 2> m_windows{};
    std::array<CengineAccessBase*, 2> m_engines{};
    std::array<std::unique_ptr<CdataDocParam>, 2> m_params;
};

// The result page's fonts and colours from the settings: "VERIFYTRAN" and the editor's colours.
DverifyPageStyle VerifyPageStyleFrom(CdataAppParam& settings);
