#pragma once

// Where the translation view puts its two panes and the splitter bar between them. Pane modes:
// 1 upper pane only, 2 split, 3 lower pane only. Positions are in the view's client area; the top
// 23 pixels are the pane title strip. A split position of 10000 or -10000 marks a pane dragged
// away entirely.
namespace CframeViewGeometry {

constexpr int kTitleHeight = 23;
constexpr int kSplitLower = -10000;  // upper pane dragged away
constexpr int kSplitUpper = 10000;   // lower pane dragged away

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Layout {
    Rect upper;   // height 0: hidden
    Rect bar;
    Rect lower;   // height 0: hidden
};

struct Placement {
    int mode = 3;
    int split = 0;
    bool operator==(const Placement&) const = default;
};

// The minimum pane height: two lines of the current pane plus its spacing.
inline int MinimumPane(int lineHeight, int spacing) { return 2 * lineHeight + spacing; }

Layout Arrange(int mode, int width, int height, int split, int barHeight);
// The pane mode after the view was resized; the split position is kept.
int ModeAfterResize(int mode, int height, int split, int minimumPane);
// Where a splitter dropped at y leaves the panes.
Placement Drop(int y, int height, int minimumPane, int barHeight);
// A double-click on the bar: splits in the middle, or returns to the single-pane mode.
Placement DoubleClick(int mode, int singlePaneMode, int height, int split);
// A drag in progress: the tracking bar's y, clamped to the view.
int ClampTrack(int y, int height, int barHeight);

}  // namespace CframeViewGeometry
