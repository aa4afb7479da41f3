#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The progress display of a document window: the texts of its two panes, the bar's percentage and
// when the text is cleared again. Time comes from a clock the caller gives (milliseconds), so a
// test can run a 2.5-second job in no time.
class CframeProgress {
public:
    using Clock = std::function<std::int64_t()>;

    explicit CframeProgress(Clock clock) : m_clock(std::move(clock)) {}

    // Position 0 starts; 0 < position < total steps; position >= total ends. Returns the elapsed
    // milliseconds since the start (0 at the start).
    std::int64_t ShowProgress(int position, int total, const std::string& text, bool showTime, unsigned clearDelay,
                              std::int64_t extra);

    const std::string& GetText() const { return m_text; }
    // The bar's percentage, -1 when no bar is shown.
    int GetPercent() const { return m_percent; }
    // The delay of the clear timer the last call started, 0 when none.
    unsigned GetClearDelay() const { return m_clearDelay; }
    // The clear timer fired.
    void Clear() { m_text.clear(); m_clearDelay = 0; }
    int GetProgress() const { return m_progress; }

private:
    Clock m_clock;
    std::int64_t m_start = 0;
    int m_progress = 0;
    int m_percent = -1;
    unsigned m_clearDelay = 0;
    std::string m_text;
};
