/*
 * Holds the window rules the skinned form consults, apart from any widget. It decides which
 * caption buttons a border style and icon set allow, clamps sizes, finds where a point falls in
 * the resize bands, and works out where maximising puts the window. taskbarOf and WMGetMinMaxInfo
 * work as a pair: the first deduces the taskbar from a screen and its work area, the second
 * removes it from the screen.
 */
#include "platform/neo_form_rules.h"

#include <algorithm>

namespace platform {

namespace {
const QSize kMinimumSize(300, 120);
const QSize kMaximumSize(3200, 2400);
const int kBand = 5;
} // namespace

bool isSizeable(TFormBorderStyle style) {
    return style == bsSizeable || style == bsSizeToolWin;
}

// The style picks the buttons, then the icon flags remove some. Without biSystemMenu nothing
// shows, not even close or the icon, and a dialog or tool window offers close alone.
CaptionImages SetBorderIcons(TFormBorderStyle style, TBorderIcons icons) {
    CaptionImages shown;
    switch (style) {
    case bsNone:
        break;
    case bsSingle:
    case bsSizeable:
        shown = {true, true, true, true};
        break;
    case bsDialog:
    case bsToolWindow:
    case bsSizeToolWin:
        shown.close = true;
        break;
    }
    if (!(icons & biSystemMenu))
        shown = {};
    if (!(icons & biMinimize))
        shown.minimise = false;
    if (!(icons & biMaximize))
        shown.maximise = false;
    return shown;
}

QSize FormCanResize(QSize size) {
    return {std::clamp(size.width(), kMinimumSize.width(), kMaximumSize.width()),
            std::clamp(size.height(), kMinimumSize.height(), kMaximumSize.height())};
}

// In an 800-wide window, x 0 to 4 hits the left band and 796 to 799 the right. Corners are tested
// first, so they win where two bands cross.
HitArea WMNCHitTest(bool resizable, TWindowState state, QPoint client, QSize window) {
    if (!resizable || state != wsNormal)
        return HitArea::Default;
    const int x = client.x();
    const int y = client.y();
    const int w = window.width();
    const int h = window.height();
    const bool left = x < kBand;
    const bool top = y < kBand;
    const bool right = x > w - kBand;
    const bool bottom = y > h - kBand;
    if (left && top)
        return HitArea::TopLeft;
    if (right && top)
        return HitArea::TopRight;
    if (right && bottom)
        return HitArea::BottomRight;
    if (left && bottom)
        return HitArea::BottomLeft;
    if (left)
        return HitArea::Left;
    if (top)
        return HitArea::Top;
    if (right)
        return HitArea::Right;
    if (bottom)
        return HitArea::Bottom;
    return HitArea::Default;
}

// A taskbar touching the left or top moves the origin past it; one elsewhere cuts the width or
// height at its start. For 1920 x 1080 with a taskbar at (0, 1040, 1920, 40), right 1920 and
// bottom 1080 change nothing, y 1040 sets sh, giving (0, 0, 1920, 1040).
QRect WMGetMinMaxInfo(QSize screen, const std::optional<QRect>& taskbar) {
    int sw = screen.width();
    int sh = screen.height();
    int maxLeft = 0;
    int maxTop = 0;
    if (taskbar) {
        // Qt's right and bottom are inclusive; the taskbar's edges are not.
        const int right = taskbar->x() + taskbar->width();
        const int bottom = taskbar->y() + taskbar->height();
        if (right < sw)
            maxLeft = right;
        if (bottom < sh)
            maxTop = bottom;
        if (taskbar->x() > 0)
            sw = taskbar->x();
        if (taskbar->y() > 0)
            sh = taskbar->y();
    }
    return {maxLeft, maxTop, sw - maxLeft, sh - maxTop};
}

// Edges are checked left, top, right, bottom, and the first one the work area stops short of gives
// the strip, in coordinates with the screen at (0, 0). A work area outside the screen gives none.
std::optional<QRect> taskbarOf(const QRect& screen, const QRect& workArea) {
    if (workArea == screen || !screen.contains(workArea))
        return std::nullopt;
    const QRect s = screen.translated(-screen.topLeft());
    const QRect a = workArea.translated(-screen.topLeft());
    if (a.left() > s.left())
        return QRect(0, 0, a.left(), s.height());
    if (a.top() > s.top())
        return QRect(0, 0, s.width(), a.top());
    if (a.right() < s.right())
        return QRect(a.right() + 1, 0, s.right() - a.right(), s.height());
    if (a.bottom() < s.bottom())
        return QRect(0, a.bottom() + 1, s.width(), s.bottom() - a.bottom());
    return std::nullopt;
}

// slot advances only for shown images, so hidden ones leave no gap; unplaced lefts stay 0.
CaptionImageLefts captionImageLefts(const CaptionImages& shown, int width) {
    CaptionImageLefts lefts;
    int slot = 1;
    const auto place = [&](bool on, int& left) {
        if (on)
            left = width - 17 * slot++ - 2;
    };
    place(shown.close, lefts.close);
    place(shown.maximise, lefts.maximise);
    place(shown.minimise, lefts.minimise);
    return lefts;
}

} // namespace platform
