/*
 * Builds a frameless skinned window. The constructor creates labels for the frame pieces, caption
 * text and caption buttons and filters their mouse events; FormCreate applies a NeoFormDesign, and
 * FormResize, run again on every resize, lays the pieces out. A press on a skin part goes through
 * eventFilter, which tests the resize bands and otherwise starts a caption drag. The window
 * system's own move or resize is tried first, with the form's own tracking in m_dragging,
 * m_resizing and m_lastCursor as fallback. SetWindowState keeps the geometry to restore, and
 * ShowModal waits for the hidden signal that hideEvent emits.
 */
#include "platform/neo_form.h"

#include "platform/neo_form_skin.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// Maps a resize area to the edges that startSystemResize and resizeBy use; Default has no edges.
Qt::Edges edgesOf(HitArea area) {
    switch (area) {
    case HitArea::TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case HitArea::TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case HitArea::BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case HitArea::BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HitArea::Left:
        return Qt::LeftEdge;
    case HitArea::Top:
        return Qt::TopEdge;
    case HitArea::Right:
        return Qt::RightEdge;
    case HitArea::Bottom:
        return Qt::BottomEdge;
    case HitArea::Default:
        break;
    }
    return {};
}

// Opposite corners share a diagonal cursor; a point outside the bands shows the arrow.
Qt::CursorShape cursorOf(HitArea area) {
    switch (area) {
    case HitArea::TopLeft:
    case HitArea::BottomRight:
        return Qt::SizeFDiagCursor;
    case HitArea::TopRight:
    case HitArea::BottomLeft:
        return Qt::SizeBDiagCursor;
    case HitArea::Left:
    case HitArea::Right:
        return Qt::SizeHorCursor;
    case HitArea::Top:
    case HitArea::Bottom:
        return Qt::SizeVerCursor;
    case HitArea::Default:
        break;
    }
    return Qt::ArrowCursor;
}

void minimise(QWidget* window) {
    // A window system that left the window on the screen (none runs, or it
    // does not iconify) leaves it marked minimised too, and minimising it
    // again would change nothing: the mark goes first.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->showMinimized();
}

} // namespace

// Every skin label is made before FormCreate, which, with the FormResize it calls, sets their
// visibility and geometry. The four edge pieces stretch their small pictures; the corners show
// theirs unscaled. ImageNormal starts hidden until FormResize finds the window maximised.
TwkmNeoForm::TwkmNeoForm(const NeoFormDesign& design, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    QFont designed(QStringLiteral("宋体"));
    designed.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC")});
    designed.setPointSize(9);
    setFont(designed);

    ImageLeftTop = image();
    ImageTop = image();
    ImageRightTop = image();
    ImageLeft = image();
    ImageRight = image();
    ImageBottom = image();
    ImageLeftBottom = image();
    ImageRightBottom = image();
    for (QLabel* stretched : {ImageTop, ImageLeft, ImageRight, ImageBottom})
        stretched->setScaledContents(true);
    ImageLeftTop->setPixmap(skin::picture(skin::Part::LeftTop));
    ImageTop->setPixmap(skin::picture(skin::Part::Top));
    ImageRightTop->setPixmap(skin::picture(skin::Part::RightTop));
    ImageLeft->setPixmap(skin::picture(skin::Part::Side));
    ImageRight->setPixmap(skin::picture(skin::Part::Side));
    ImageBottom->setPixmap(skin::picture(skin::Part::Bottom));
    ImageLeftBottom->setPixmap(skin::picture(skin::Part::BottomCorner));
    ImageRightBottom->setPixmap(skin::picture(skin::Part::BottomCorner));

    ImageIcon = image();
    ImageIcon->setPixmap(skin::picture(skin::Part::Icon));
    LabelCaption = image();
    QFont captionFont(QStringLiteral("微软雅黑"));
    captionFont.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")});
    captionFont.setPointSize(10);
    LabelCaption->setFont(captionFont);
    LabelCaption->setStyleSheet(QStringLiteral("color: aqua; background: transparent;"));
    ImageMin = image(QStringLiteral("最小化"));
    ImageMin->setPixmap(skin::picture(skin::Part::Minimise));
    ImageMax = image(QStringLiteral("最大化"));
    ImageMax->setPixmap(skin::picture(skin::Part::Maximise));
    ImageNormal = image(QStringLiteral("还原"));
    ImageNormal->setPixmap(skin::picture(skin::Part::Restore));
    ImageNormal->hide();
    ImageClose = image(QStringLiteral("关闭"));
    ImageClose->setPixmap(skin::picture(skin::Part::Close));

    // Created after the labels, the panel stacks above any of them it overlaps.
    PanelBkGnd = new QWidget(this);
    PanelBkGnd->setAutoFillBackground(true);

    FormCreate(design);
}

// Mouse tracking lets eventFilter set resize cursors with no button held, and m_skinParts is how
// eventFilter tells skin parts from other watched objects.
QLabel* TwkmNeoForm::image(const QString& hint) {
    auto* label = new QLabel(this);
    label->setToolTip(hint);
    label->setAccessibleName(hint);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    m_skinParts << label;
    return label;
}

// The window is 20 wider and 43 taller than the panel: 10 pixels of frame each side, a 35-pixel
// caption bar and an 8-pixel bottom margin, as PanelBkGnd's geometry in FormResize assumes. The
// minimum and maximum sizes come from FormCanResize, so window-system resizing keeps the same
// limits. The designed state is only stored here; showEvent applies it.
void TwkmNeoForm::FormCreate(const NeoFormDesign& design) {
    resize(design.panelSize.width() + 20, design.panelSize.height() + 43);
    LabelCaption->setText(design.caption);
    setWindowTitle(design.caption);
    m_shown = SetBorderIcons(design.borderStyle, design.borderIcons);
    ImageClose->setVisible(m_shown.close);
    ImageClose->setEnabled(m_shown.close);
    ImageMax->setVisible(m_shown.maximise);
    ImageMax->setEnabled(m_shown.maximise);
    ImageMin->setVisible(m_shown.minimise);
    ImageMin->setEnabled(m_shown.minimise);
    ImageIcon->setVisible(m_shown.icon);
    ImageIcon->setEnabled(m_shown.icon);
    SetCanResize(isSizeable(design.borderStyle));
    m_dialog = design.borderStyle == bsDialog;
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMinimumSize(FormCanResize(QSize(0, 0)));
    setMaximumSize(FormCanResize(QSize(INT_MAX, INT_MAX)));
    m_designedState = design.windowState;
    FormResize();
}

void TwkmNeoForm::FormResize() {
    const int W = width();
    const int H = height();
    ImageLeftTop->setGeometry(0, 0, 135, 35);
    ImageRightTop->setGeometry(W - 135, 0, 135, 35);
    ImageTop->setGeometry(135, 0, W - 269, 35);
    ImageBottom->setGeometry(0, H - 10, W, 10);
    ImageLeft->setGeometry(0, 35, 10, H);
    ImageRight->setGeometry(W - 10, 35, 10, H);
    ImageLeftBottom->setGeometry(0, H - 10, 10, 10);
    ImageRightBottom->setGeometry(W - 10, H - 10, 10, 10);
    PanelBkGnd->setGeometry(10, 35, W - 20, H - 43);

    // Buttons take 17-pixel slots from the right; restore shares maximise's slot so the two can
    // swap. With all shown at W = 800: close at 781, maximise at 764, minimise at 747.
    const CaptionImageLefts lefts = captionImageLefts(m_shown, W);
    ImageClose->setGeometry(lefts.close, 3, 16, 16);
    ImageMax->setGeometry(lefts.maximise, 3, 16, 16);
    ImageNormal->setGeometry(lefts.maximise, 3, 16, 16);
    ImageMin->setGeometry(lefts.minimise, 3, 16, 16);
    // With a maximise button, exactly one of maximise and restore shows, chosen by m_state.
    if (m_shown.maximise) {
        const bool maximised = m_state == wsMaximized;
        ImageNormal->setVisible(maximised);
        ImageNormal->setEnabled(maximised);
        ImageMax->setVisible(!maximised);
        ImageMax->setEnabled(!maximised);
    }

    ImageIcon->setGeometry(10, 8, 20, 20);
    // The caption runs from past the icon, or the left edge, to 12 pixels short of the right, less
    // 17 per shown button; std::max keeps a narrow window from giving a negative width.
    const int captionLeft = m_shown.icon ? 36 : 12;
    int captionRight = W - 12;
    for (const bool shown : {m_shown.close, m_shown.maximise, m_shown.minimise})
        if (shown)
            captionRight -= 17;
    LabelCaption->setGeometry(captionLeft, 0, std::max(0, captionRight - captionLeft), 35);
}

void TwkmNeoForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

// Only the first show centres the window and applies the designed state. Maximising after centring
// means SetWindowState records the centred geometry to restore.
void TwkmNeoForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    const QRect area = screen()->availableGeometry();
    move(area.center() - rect().center());
    if (m_designedState == wsMaximized)
        SetWindowState(wsMaximized);
}

void TwkmNeoForm::keyPressEvent(QKeyEvent* event) {
    // Escape cancels a dialog, as its cancel or close button does: each of
    // them closes the window and lets it decide what closing keeps. A grid's
    // cell editor or an open list takes Escape before it arrives here.
    if (m_dialog && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Maximising records the geometry only from the normal state, so a second maximise does not
// overwrite what restore returns to. Minimising is left to the window system and leaves m_state as
// it was, so it returns without relayout.
void TwkmNeoForm::SetWindowState(TWindowState state) {
    switch (state) {
    case wsMinimized:
        showMinimized();
        return;
    case wsMaximized:
        if (m_state == wsNormal)
            m_normalGeometry = geometry();
        m_state = wsMaximized;
        setGeometry(maximisedGeometry());
        break;
    case wsNormal:
        m_state = wsNormal;
        if (m_normalGeometry.isValid())
            setGeometry(m_normalGeometry);
        break;
    }
    FormResize();
}

// The taskbar strip is deduced from the screen and its available geometry. WMGetMinMaxInfo works
// with the screen at (0, 0), so the result is shifted back to the screen's position.
QRect TwkmNeoForm::maximisedGeometry() const {
    const QScreen* s = screen();
    const QRect whole = s->geometry();
    const QRect area = WMGetMinMaxInfo(whole.size(), taskbarOf(whole, s->availableGeometry()));
    return area.translated(whole.topLeft());
}

// The nested loop runs until hidden is emitted; close() hides the window, so closing ends it.
// Meanwhile, application modality blocks input to other windows.
void TwkmNeoForm::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    connect(this, &TwkmNeoForm::hidden, &loop, &QEventLoop::quit);
    loop.exec();
}

void TwkmNeoForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window is hidden by the window system only.
    if (!event->spontaneous())
        emit hidden();
}

void TwkmNeoForm::ImageCloseClick() {
    close();
}

// Only visible windows are minimised, since showMinimized would also show a hidden one.
void TwkmNeoForm::ImageMinClick() {
    if (!m_minimisesApplication) {
        minimise(this);
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            minimise(window);
}

void TwkmNeoForm::ImageNormalClick() {
    SetWindowState(wsNormal);
}

void TwkmNeoForm::ImageMaxClick() {
    SetWindowState(wsMaximized);
}

void TwkmNeoForm::ImageIconDblClick() {
    close();
}

// The parts that start a caption drag: the top strip, its corners, the caption text and the icon.
bool TwkmNeoForm::isCaptionPart(QObject* watched) const {
    return watched == ImageTop || watched == ImageLeftTop || watched == ImageRightTop ||
           watched == LabelCaption || watched == ImageIcon;
}

// A maximised window does not move. If the system move is refused, or there is no native window,
// ImageTopMouseMove follows the cursor instead.
void TwkmNeoForm::ImageTopMouseDown(const QPoint& globalPos) {
    if (m_state == wsMaximized)
        return;
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // Without a window manager that moves windows, the form moves itself.
    m_dragging = true;
    m_currentCursor = globalPos;
    m_lastCursor = globalPos;
}

// Each move adds only its own step since the last event.
void TwkmNeoForm::ImageTopMouseMove(const QPoint& globalPos) {
    m_currentCursor = globalPos;
    m_dragDelta = m_currentCursor - m_lastCursor;
    move(pos() + m_dragDelta);
    m_lastCursor = m_currentCursor;
}

void TwkmNeoForm::ImageTopMouseUp() {
    m_dragging = false;
}

// Without a system resize, the starting geometry and cursor are kept, and resizeBy measures every
// later move from them.
void TwkmNeoForm::startResize(HitArea area, const QPoint& globalPos) {
    if (windowHandle() && windowHandle()->startSystemResize(edgesOf(area)))
        return;
    m_resizing = area;
    m_resizeStart = geometry();
    m_lastCursor = globalPos;
}

// A dragged left or top edge grows the window as the cursor moves left or up. Starting at x 100,
// width 400, dragging the left edge 30 right gives width 370, and left = 499 + 1 - 370 = 130 keeps
// the right edge at 499. When FormCanResize clamps, the dragged edge stops.
void TwkmNeoForm::resizeBy(const QPoint& globalPos) {
    const QPoint delta = globalPos - m_lastCursor;
    const Qt::Edges edges = edgesOf(m_resizing);
    QRect g = m_resizeStart;
    int w = g.width() + (edges & Qt::LeftEdge ? -delta.x() : 0) +
            (edges & Qt::RightEdge ? delta.x() : 0);
    int h = g.height() + (edges & Qt::TopEdge ? -delta.y() : 0) +
            (edges & Qt::BottomEdge ? delta.y() : 0);
    const QSize size = FormCanResize(QSize(w, h));
    // The edge opposite the one dragged stays where it was.
    const int left = edges & Qt::LeftEdge ? g.right() + 1 - size.width() : g.left();
    const int top = edges & Qt::TopEdge ? g.bottom() + 1 - size.height() : g.top();
    setGeometry(left, top, size.width(), size.height());
}

// Skin parts' presses, moves, releases and double clicks are all consumed here, so the labels
// never get them. A press tests the resize bands first, since they overlap the caption parts.
bool TwkmNeoForm::eventFilter(QObject* watched, QEvent* event) {
    if (!m_skinParts.contains(watched))
        return QWidget::eventFilter(watched, event);
    auto* part = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint client = part->mapTo(this, mouse->position().toPoint());
        const HitArea area = WMNCHitTest(GetcanResize(), m_state, client, size());
        if (area != HitArea::Default) {
            startResize(area, mouse->globalPosition().toPoint());
            return true;
        }
        if (isCaptionPart(watched))
            ImageTopMouseDown(mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (m_resizing != HitArea::Default)
            resizeBy(global);
        else if (m_dragging)
            ImageTopMouseMove(global);
        else if (mouse->buttons() == Qt::NoButton)
            part->setCursor(cursorOf(WMNCHitTest(
                GetcanResize(), m_state, part->mapTo(this, mouse->position().toPoint()), size())));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Any release ends a drag or resize. A button acts only if neither was in progress, it is
        // enabled and the pointer is still over it, so sliding off cancels the click.
        const bool wasMoving = m_dragging || m_resizing != HitArea::Default;
        m_resizing = HitArea::Default;
        ImageTopMouseUp();
        if (wasMoving || !part->isEnabled() || !part->rect().contains(mouse->position().toPoint()))
            return true;
        if (watched == ImageClose)
            ImageCloseClick();
        else if (watched == ImageMin)
            ImageMinClick();
        else if (watched == ImageMax)
            ImageMaxClick();
        else if (watched == ImageNormal)
            ImageNormalClick();
        return true;
    }
    // Only the enabled icon reacts; other double clicks are swallowed.
    case QEvent::MouseButtonDblClick:
        if (watched == ImageIcon && ImageIcon->isEnabled())
            ImageIconDblClick();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
