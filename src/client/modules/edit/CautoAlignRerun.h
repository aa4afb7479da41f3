#pragma once

#include <functional>
#include <memory>
#include <string>

#include "modules/assist/AutoAlignMgr.h"
#include "modules/edit/CeditNEditBase.h"

class CengineAccessManage;
class wxWindow;

// The engines of the lexicon callbacks: the main window's connections of the engine access.
class CautoAlignEngineLink : public IautoAlignEngine {
public:
    CautoAlignEngineLink(CengineAccessManage* access, const void* window) : m_pAccess(access), m_pWindow(window) {}
    CengineAccessBase* Connect(int direction) override;
    void DisConnect() override;

private:
    CengineAccessManage* m_pAccess;
    const void* m_pWindow;
};

// The align mode's re-run of the automatic alignment for one edit control: its manager is made on
// the first re-run and kept for the next ones (with the library loaded). The dialog opens over the
// window the parent function names at the time of the run.
class CautoAlignRerun : public IeditNAutoAlign {
public:
    using ParentFn = std::function<wxWindow*()>;
    CautoAlignRerun(ParentFn parent, IautoAlignEngine* engine, std::string libraryPath = AutoAlignMgr::DefaultLibraryPath())
        : m_parent(std::move(parent)), m_pEngine(engine), m_strLibrary(std::move(libraryPath))
    {
    }
    int32_t Rerun(CdataNBase& doc, std::string& message) override;
    AutoAlignMgr* GetManager() const { return m_pMgr.get(); }

private:
    ParentFn m_parent;
    IautoAlignEngine* m_pEngine;
    std::string m_strLibrary;
    std::unique_ptr<AutoAlignMgr> m_pMgr;
};
