/*
 * Runs the added steps in order and later ends the ones that started. Start records each success
 * in m_started, and Shutdown goes by those marks alone, so it works the same after a full start
 * and after a refused one.
 */
#include "modules/app/CappStartup.h"

#include "notifex/CtraceApi.h"

#include <algorithm>
#include <numeric>

bool CappStartup::Start()
{
    m_started.assign(m_steps.size(), false);
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        auto& step = m_steps[i];
        CtraceApi::TraceInfo("CappStartup.cpp", __LINE__, 2);
        CtraceApi::TraceFile("CtaMiroApp::InitInstance() %s\n", step.name);
        m_journal.push_back("start " + step.name);
        std::string message = step.start ? step.start() : std::string();
        if (message.empty()) {
            m_started[i] = true;
            continue;
        }
        CtraceApi::TraceInfo("CappStartup.cpp", __LINE__, 1);
        CtraceApi::TraceFile("CtaMiroApp::InitInstance() %s failed: %s\n", step.name, message);
        if (!step.critical) {
            // The service is off for this run; it has nothing to end.
            if (m_show)
                m_show(message);
            continue;
        }
        // Kept for Shutdown to show. The refusing step stays unmarked, so its own end function is
        // not called.
        m_errorText = std::move(message);
        return false;
    }
    return true;
}

void CappStartup::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Sized by m_started, which is empty when Start never ran, so nothing is ended then.
    std::vector<std::size_t> order(m_started.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal ranks keep their start order: ranks 2, 1, 1 end as steps 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
        [&](std::size_t a, std::size_t b) { return m_steps[a].shutdownRank < m_steps[b].shutdownRank; });
    for (std::size_t i : order) {
        if (!m_started[i])
            continue;
        CtraceApi::TraceInfo("CappStartup.cpp", __LINE__, 2);
        CtraceApi::TraceFile("CtaMiroApp::ExitInstance() %s\n", m_steps[i].name);
        m_journal.push_back("end " + m_steps[i].name);
        if (m_steps[i].end)
            m_steps[i].end();
        m_started[i] = false;
    }
    if (!m_errorText.empty() && m_show)
        m_show(m_errorText);
}
