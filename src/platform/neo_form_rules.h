#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace platform {

// The frame a window is designed with; the skin takes its place at run time.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = int;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// Which caption images a window shows, and whether it has a caption icon.
struct CaptionImages {
    bool close = false;
    bool maximise = false;
    bool minimise = false;
    bool icon = false;
    bool operator==(const CaptionImages&) const = default;
};

CaptionImages SetBorderIcons(TFormBorderStyle style, TBorderIcons icons);

bool isSizeable(TFormBorderStyle style);

// Clamps a new window size to 300 x 120 .. 3200 x 2400.
QSize FormCanResize(QSize size);

enum class HitArea {
    Default,
    TopLeft,
    TopRight,
    BottomRight,
    BottomLeft,
    Left,
    Top,
    Right,
    Bottom
};

// Where a point of the window resizes it: a 5-pixel band at the left and
// top, 4 at the right and bottom; only for a resizable window in the normal
// state.
HitArea WMNCHitTest(bool resizable, TWindowState state, QPoint client, QSize window);

// The maximised position and size: the screen less the taskbar on whichever
// edge it stands. `taskbar` is in screen coordinates with the screen at (0, 0).
QRect WMGetMinMaxInfo(QSize screen, const std::optional<QRect>& taskbar);

// The strip of `screen` that `workArea` leaves out, taken as the taskbar;
// none when the work area is the whole screen.
std::optional<QRect> taskbarOf(const QRect& screen, const QRect& workArea);

// The caption images' left edges for window width `width`: close, then
// maximise (and restore), then minimise take the slots from the right.
struct CaptionImageLefts {
    int close = 0;
    int maximise = 0;
    int minimise = 0;
};
CaptionImageLefts captionImageLefts(const CaptionImages& shown, int width);

} // namespace platform
