/*
 * Computes the rectangles of the two panes and their bar, and the mode and split that follow a
 * resize, drop or double-click. The functions keep no state; the caller holds mode and split and
 * passes them back in.
 */
#include "modules/frame/CframeViewGeometry.h"

#include <algorithm>

namespace CframeViewGeometry {

Layout Arrange(int mode, int width, int height, int split, int barHeight)
{
    Layout out;
    const int top = kTitleHeight;
    switch (mode) {
    case 1: {
        const int barY = std::max(top, height - barHeight);
        out.upper = {0, top, width, barY - top};
        out.bar = {0, barY, width, barHeight};
        break;
    }
    case 2: {
        // The inner max keeps the upper bound from falling below the title height, as std::clamp
        // requires. With height 400 and bar 6, a split of 500 becomes 394 and the lower pane gets
        // height 0.
        const int barY = std::clamp(split, top, std::max(top, height - barHeight));
        out.upper = {0, top, width, barY - top};
        out.bar = {0, barY, width, barHeight};
        out.lower = {0, barY + barHeight, width, std::max(0, height - barY - barHeight)};
        break;
    }
    default:
        out.bar = {0, top, width, barHeight};
        out.lower = {0, top + barHeight, width, std::max(0, height - top - barHeight)};
        break;
    }
    return out;
}

int ModeAfterResize(int mode, int height, int split, int minimumPane)
{
    // A split of 10000 keeps this true at ordinary heights, so a lower pane dragged away stays
    // hidden.
    if (height < minimumPane + split && mode != 3)
        return 1;
    return mode == 1 ? 2 : mode;
}

Placement Drop(int y, int height, int minimumPane, int barHeight)
{
    if (y < 0)
        y = kTitleHeight;
    y = std::min(y, height - kTitleHeight - barHeight);
    if (y < minimumPane)
        return {3, kSplitLower};
    if (y > height - minimumPane)
        return {1, kSplitUpper};
    return {2, y};
}

Placement DoubleClick(int mode, int singlePaneMode, int height, int split)
{
    if (mode != 2)
        return {2, (kTitleHeight + height) / 2};
    if (singlePaneMode == 1)
        return {1, kSplitUpper};
    if (singlePaneMode == 3)
        return {3, kSplitLower};
    return {mode, split};
}

int ClampTrack(int y, int height, int barHeight) { return std::clamp(y, 0, std::max(0, height - barHeight)); }

}  // namespace CframeViewGeometry
