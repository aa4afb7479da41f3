#pragma once

#include <memory>
#include <string>

#include "DocParamFixture.h"
#include "modules/data/CdataFrameWindow.h"
#include "modules/opt/CoptDataMgr.h"
#include "modules/opt/CoptOptionLauncher.h"
#include "modules/opt/CoptOptionSheet.h"

// A document window of the settings object: it answers the recording engine for its direction.
class OptFakeFrame : public CdataFrameWindow {
public:
    explicit OptFakeFrame(CengineAccessBase* engine) : m_engine(engine) {}
    Kind GetFrameKind() const override { return Kind::ChildFrame; }
    bool HasWindow() const override { return true; }
    bool IsWindowVisible() const override { return true; }
    bool IsTranslating() const override { return false; }
    CengineAccessBase* GetEngineAccess(int) const override { return m_engine; }

private:
    CengineAccessBase* m_engine;
};

// The fake installation with its settings object, and an active document window of either
// direction with real parameters; the options' hooks are empty.
class OptFixture : public DocParamFixture {
protected:
    void SetUp() override
    {
        DocParamFixture::SetUp();
        CoptDataMgrHooks::Get() = CoptDataMgrHooks();
        CoptLaunchHooks::Get() = CoptLaunchHooks();
        CoptOptionSheet::ForgetPages();
    }
    void TearDown() override
    {
        if (m_app)
            m_app->RemoveDocParam(&m_frame);
        CoptDataMgrHooks::Get() = CoptDataMgrHooks();
        CoptLaunchHooks::Get() = CoptLaunchHooks();
        DocParamFixture::TearDown();
    }
    CdataDocParamEJ& openEJ()
    {
        auto* param = new CdataDocParamEJ(&app(), &m_frame);
        app().SetDocParam(&m_frame, param);
        app().SetLastActivatedFrame(&m_frame);
        return *param;
    }
    CdataDocParamJE& openJE()
    {
        auto* param = new CdataDocParamJE(&app(), &m_frame);
        app().SetDocParam(&m_frame, param);
        app().SetLastActivatedFrame(&m_frame);
        return *param;
    }

    std::string user(const std::string& rest) const { return userFolder() + rest; }

    ScriptedEngine m_engine;
    OptFakeFrame m_frame{&m_engine};
};

// A sheet without window whose modal loop answers a prepared result, after an optional action
// (what the user did while it was open).
class ScriptedSheet : public CoptOptionSheet {
public:
    using CoptOptionSheet::CoptOptionSheet;

    int m_nAnswer = IDOK;
    std::function<void(ScriptedSheet&)> m_action;
    std::string m_strEdit;
    bool m_bEditSet = false;
    int m_nRuns = 0;

protected:
    int RunModal(int firstPage) override
    {
        ++m_nRuns;
        m_nFirstPage = firstPage;
        m_nActivePage = firstPage;
        if (!m_bEditSet)
            m_strEdit = m_strStyleName;
        if (m_action)
            m_action(*this);
        OnDestroy(m_nActivePage, m_nAnswer);
        return m_nAnswer;
    }
    void SetStyleText(const std::string& text) override { m_strEdit = text; }

public:
    std::string GetStyleText() const override { return m_bEditSet ? m_strEdit : m_strStyleName; }
    void TypeStyle(const std::string& text)
    {
        m_strEdit = text;
        m_bEditSet = true;
    }
    int m_nFirstPage = -1;
    // The page active when the sheet closes; the first page unless the action turns to another.
    int m_nActivePage = 0;
};
