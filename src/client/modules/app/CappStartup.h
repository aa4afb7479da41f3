#pragma once

#include <functional>
#include <string>
#include <vector>

// The start-up and shutdown of the program's services, in their fixed orders, traced. Each step
// starts one service and answers an empty text, or the exact message that refuses the start. A
// refused start stops there; Shutdown then ends the services that did start, in the shutdown order,
// and only after that hands the refusal text to the display, so the message is the last thing the
// user sees of the run.
class CappStartup {
public:
    struct Step {
        std::string name;
        std::function<std::string()> start;
        std::function<void()> end;  // may be empty
        int shutdownRank = 0;  // lower ends first
        bool critical = true;  // a non-critical step's message is shown and the start goes on
    };

    void Add(Step step) { m_steps.push_back(std::move(step)); }

    // Runs the steps in order; false when a critical one refused.
    bool Start();
    // Ends every started step once, by rank; then shows the pending refusal text, if any.
    void Shutdown();

    const std::string& GetErrorText() const { return m_errorText; }
    // The display of the refusal text and of the messages of non-critical steps.
    std::function<void(const std::string&)> m_show;
    // Names of the steps started and ended, in the order it happened (for the trace and tests).
    const std::vector<std::string>& GetJournal() const { return m_journal; }

private:
    std::vector<Step> m_steps;
    std::vector<bool> m_started;
    std::vector<std::string> m_journal;
    std::string m_errorText;
    bool m_shutDown = false;
};
