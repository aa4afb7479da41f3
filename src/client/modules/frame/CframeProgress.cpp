/*
 * Turns job positions into pane text, bar percentage and clear delay. A call with position 0 must
 * come first, since it takes the start time that later calls measure from.
 */
#include "modules/frame/CframeProgress.h"

#include <cstdio>

namespace {

std::string format(const char* pattern, const std::string& text, double seconds)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", seconds);
    std::string out(pattern);
    // The pattern for the total has no %s, so the text is replaced only where one exists.
    if (auto at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, text);
    out.replace(out.find("%.1f"), 4, buffer);
    return out;
}

}  // namespace

std::int64_t CframeProgress::ShowProgress(int position, int total, const std::string& text, bool showTime,
                                          unsigned clearDelay, std::int64_t extra)
{
    // Cleared on each call, so only an ending call can leave a delay.
    m_clearDelay = 0;
    if (position == 0) {
        m_text = text;
        m_percent = 0;
        m_progress = 0;
        m_start = m_clock();
        return 0;
    }
    const std::int64_t elapsed = m_clock() - m_start;
    const double seconds = static_cast<double>(elapsed) / 1000.0;
    if (position < total) {
        m_text = showTime ? format("%s(%.1f秒経過)", text, seconds) : text;
        // The fraction is cut off: 3 of 8 gives 37.
        m_percent = static_cast<int>(static_cast<double>(position) / total * 100.0);
        m_progress = m_percent;
        return elapsed;
    }
    // Hides the bar, while m_progress keeps the last step's value.
    m_percent = -1;
    m_text = showTime ? format("%s(処理に要した時間 %.1f秒)", text, seconds) : text;
    m_clearDelay = clearDelay;
    // The total replaces the job's own text: 2500 ms elapsed and 1500 ms extra show 4.0 seconds.
    if (extra != 0 && showTime) {
        m_text = format("翻訳処理時間の合計 %.1f秒", {}, static_cast<double>(elapsed + extra) / 1000.0);
        m_clearDelay = clearDelay;
    }
    return elapsed;
}
