/*
 * Implements a gradient push button that paints itself and tracks presses with its own state.
 * press and release flip m_up, and with SwapColors they also exchange the two gradient colours, so
 * a full press and release leaves the colours as they began. Mouse, key, mnemonic-shortcut and
 * hover events all go through press, release, Click and pointerCrossed. paintEvent reads that
 * state and draws in a fixed order: the gradient, then the frame, then the caption layers, then
 * the focus dots. SetPresets copies a whole row of the preset table into the same fields that the
 * single setters change.
 */
#include "controls/grad_btn.h"

#include "controls/accessible_role.h"
#include "controls/cjk_font.h"
#include "controls/frame_3d.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <utility>

namespace controls {

namespace {

// Step i of n from `begin` to `end`. A side of under 2 pixels has no steps
// between its edge and its middle, so it shows the begin colour.
QColor gradientStep(const QColor& begin, const QColor& end, qint64 i, qint64 n) {
    if (n == 0)
        return begin;
    // This is integer linear interpolation, and it reaches `to` exactly at i == n. For example,
    // from 0 to 255 with i 128 of 255 it gives 128. From 255 to 0 with i 1 of 255 it gives 254.
    const auto mix = [&](int from, int to) { return int((from + (to - from) * i / n) & 0xFF); };
    return QColor(mix(begin.red(), end.red()), mix(begin.green(), end.green()),
                  mix(begin.blue(), end.blue()));
}

// Holds one row of the preset table. SetPresets copies every field onto the button, and the font
// fields become the widget font.
struct PresetLook {
    // This is the caption colour while the button is disabled, and it replaces the font colour in
    // paintCaption.
    QColor disabled;
    QColor begin;
    QColor end;
    const char* fontFamily;
    int fontSize;
    bool bold;
    QColor fontColour;
    TGradientStyle gradient;
    TShadeType shade;
    TTextStyle text;
    // Invalid colours stand for the system's button highlight and shadow.
    QColor txtHilite;
    QColor txtShadow;
    QColor btnHilite;
    QColor btnShadow;
};

const QColor kGrey(128, 128, 128);
const QColor kOlive(128, 128, 0);

// The table is indexed by the enumerator's value, so its rows follow TPreset's order from None to
// BrassedOff, one row for each of the six. A new enumerator needs its own row here.
const PresetLook& presetLook(TPreset preset) {
    using enum TGradientStyle;
    // clang-format off
    static const PresetLook looks[] = {
        {kGrey, {0, 0, 128}, {0, 255, 255}, "MS Sans Serif", 8, false, Qt::black,
         gsVertCenter, TShadeType::stLight, TTextStyle::tsRaised, {}, {}, {}, {}},
        {{187, 187, 0}, {255, 255, 0}, {128, 128, 0}, "Arial", 10, true, {187, 187, 0},
         gsVertical, TShadeType::stHeavy, TTextStyle::tsRaised,
         {255, 255, 191}, {113, 113, 0}, {255, 255, 179}, {97, 97, 97}},
        {kOlive, {0, 0, 0}, {0, 255, 0}, "Courier", 8, false, {0, 128, 0},
         gsRectangle, TShadeType::stLight, TTextStyle::tsRaised,
         {172, 255, 172}, {0, 64, 0}, {}, {}},
        {kGrey, {206, 206, 206}, {95, 95, 95}, "Times New Roman", 10, true, Qt::black,
         gsVertical, TShadeType::stHeavy, TTextStyle::tsInset,
         {}, {}, {255, 255, 255}, {0, 0, 0}},
        {kGrey, {255, 255, 0}, {255, 0, 0}, "MS Sans Serif", 8, true, {64, 0, 0},
         gsHorizontal, TShadeType::stHeavy, TTextStyle::tsRaised,
         {230, 231, 207}, {176, 88, 0}, {}, {}},
        {kOlive, {255, 255, 206}, {194, 194, 146}, "Verdana", 9, false, {128, 0, 0},
         gsElliptic, TShadeType::stLight, TTextStyle::tsNormal,
         {255, 255, 239}, {194, 194, 146}, {255, 255, 239}, {194, 194, 146}},
    };
    // clang-format on
    return looks[int(preset)];
}

// A dotted outline whose dots are black and white in turn, so it shows on
// every gradient, light or dark, whether the focus came by mouse or by key.
void paintFocusRect(QPainter& painter, const QRect& box) {
    QPolygon dark;
    QPolygon light;
    // The colour follows the parity of x + y, so neighbouring dots differ along each edge. For
    // example, (2,2) is dark and (3,2) is light.
    const auto dot = [&](int x, int y) { ((x + y) % 2 ? light : dark) << QPoint(x, y); };
    for (int x = box.left(); x <= box.right(); ++x) {
        dot(x, box.top());
        dot(x, box.bottom());
    }
    // The side columns skip the top and bottom rows, because the first loop has already dotted
    // them.
    for (int y = box.top() + 1; y < box.bottom(); ++y) {
        dot(box.left(), y);
        dot(box.right(), y);
    }
    painter.setPen(Qt::black);
    painter.drawPoints(dark);
    painter.setPen(Qt::white);
    painter.drawPoints(light);
}

} // namespace

// Frame and text shading start from the widget palette's Light and Dark roles, the same fallbacks
// a preset uses for its invalid colours.
TGradBtn::TGradBtn(QWidget* parent)
    : QWidget(parent), m_disabledColor(palette().color(QPalette::Disabled, QPalette::ButtonText)),
      m_btnHilite(palette().color(QPalette::Light)), m_btnShadow(palette().color(QPalette::Dark)),
      m_txtHilite(m_btnHilite), m_txtShadow(m_btnShadow) {
    registerAccessibleRole(staticMetaObject, QAccessible::Button);
    setFocusPolicy(Qt::StrongFocus);
    // Qt skips erasing the background before paintEvent, which starts by painting the gradient
    // over the face.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Starts at the size hint, 75x25, until the owner resizes the button.
    resize(sizeHint());
}

QString TGradBtn::strippedCaption(const QString& caption) {
    QString stripped;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A '&' is skipped and the character after it is kept, so a trailing lone '&' disappears.
        // For example, "Sa&ve" gives "Save".
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        stripped += caption[i];
    }
    return stripped;
}

void TGradBtn::SetCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    setAccessibleName(strippedCaption(caption));
    // The old accelerator is released before a new one is grabbed, so only the current caption's
    // mnemonic reaches event(). An id of 0 means none is held.
    if (m_shortcutId)
        releaseShortcut(m_shortcutId);
    // A caption such as "&Save" yields Alt+S. A caption with no marked letter yields an empty
    // sequence, and no shortcut is grabbed.
    const QKeySequence accelerator = QKeySequence::mnemonic(caption);
    m_shortcutId = accelerator.isEmpty() ? 0 : grabShortcut(accelerator);
    update();
}

void TGradBtn::SetBtnFrameSize(int size) {
    // On the default 75x25 button the limit is 25 / 2 - 5 = 7 pixels. The check uses the size at
    // call time, so a later resize does not recheck it.
    if (size > width() / 2 - 5 || size > height() / 2 - 5 || size == m_frameSize)
        return;
    m_frameSize = size;
    update();
}

void TGradBtn::SetPresets(TPreset preset) {
    m_preset = preset;
    const PresetLook& look = presetLook(preset);
    // An invalid table colour stands for the palette's Light or Dark role.
    const auto orSystem = [this](const QColor& colour, QPalette::ColorRole role) {
        return colour.isValid() ? colour : palette().color(role);
    };
    m_disabledColor = look.disabled;
    m_beginColor = look.begin;
    m_endColor = look.end;
    QFont face = cjkFont(QString::fromLatin1(look.fontFamily), look.fontSize);
    face.setBold(look.bold);
    setFont(face);
    m_fontColor = look.fontColour;
    m_gradientStyle = look.gradient;
    m_shadeType = look.shade;
    m_textStyle = look.text;
    m_txtHilite = orSystem(look.txtHilite, QPalette::Light);
    m_txtShadow = orSystem(look.txtShadow, QPalette::Dark);
    m_btnHilite = orSystem(look.btnHilite, QPalette::Light);
    m_btnShadow = orSystem(look.btnShadow, QPalette::Dark);
    // This preset turns off swapping on press, while the others leave SwapColors as it was. Call
    // this while the button is up, because a swap pending from a press would otherwise not be
    // undone.
    if (preset == TPreset::BrassedOff)
        m_swapColors = false;
    update();
}

// Only press and release call this, and only when m_swapColors is set, so the two calls come in
// pairs.
void TGradBtn::exchangeColors() {
    std::swap(m_beginColor, m_endColor);
}

void TGradBtn::press(Qt::MouseButton button) {
    // A second press while already down does nothing, and does not even take focus.
    if (!m_up)
        return;
    // Any mouse button takes focus, but only the left button pushes the button down.
    setFocus(Qt::MouseFocusReason);
    if (button != Qt::LeftButton)
        return;
    m_up = false;
    if (m_swapColors)
        exchangeColors();
    update();
}

void TGradBtn::release() {
    // While up this does nothing, so a release with no matching press swaps no colours.
    if (m_up)
        return;
    if (m_swapColors)
        exchangeColors();
    m_up = true;
    update();
}

void TGradBtn::Click() {
    // Keys and shortcuts reach Click without any press, and then release does nothing.
    release();
    // The released look shows before the handlers run.
    repaint();
    emit clicked();
}

void TGradBtn::pointerCrossed(bool inside, bool leftHeld) {
    // Only a change between outside and inside acts, so moves inside the button neither press
    // again nor emit again. Dragging out with the left button held restores the up look without a
    // click, and dragging back in presses again.
    if (inside == m_pointerInside)
        return;
    m_pointerInside = inside;
    if (inside) {
        if (leftHeld)
            press(Qt::LeftButton);
        emit mouseEntered();
    } else {
        if (leftHeld)
            release();
        emit mouseLeft();
    }
}

bool TGradBtn::event(QEvent* event) {
    // The grabbed mnemonic arrives as a Shortcut event. It is consumed even while disabled, so no
    // other handler gets it.
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled())
            Click();
        return true;
    }
    return QWidget::event(event);
}

void TGradBtn::keyPressEvent(QKeyEvent* event) {
    // Return and Enter click at once without a visible press. Other keys, Space among them, go to
    // QWidget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Click();
    else
        QWidget::keyPressEvent(event);
}

void TGradBtn::mousePressEvent(QMouseEvent* event) {
    // The pointer is marked inside first, so the next move inside finds no change and emits no
    // second mouseEntered.
    m_pointerInside = true;
    press(event->button());
}

void TGradBtn::mouseMoveEvent(QMouseEvent* event) {
    // Moves with the left button up are ignored, because entering and leaving then come from
    // enterEvent and leaveEvent.
    if (event->buttons() & Qt::LeftButton)
        pointerCrossed(rect().contains(event->position().toPoint()), true);
}

void TGradBtn::mouseReleaseEvent(QMouseEvent* event) {
    // A left release inside clicks. Any other release only restores the up look, and while up that
    // does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    else
        release();
}

void TGradBtn::enterEvent(QEnterEvent*) {
    // The held button is read from QGuiApplication, so leaving during a left drag acts like
    // dragging out.
    pointerCrossed(true, QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void TGradBtn::leaveEvent(QEvent*) {
    pointerCrossed(false, QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void TGradBtn::paintGradient(QPainter& painter) const {
    const int w = width();
    const int h = height();
    const auto step = [this](qint64 i, qint64 n) {
        return gradientStep(m_beginColor, m_endColor, i, n);
    };
    painter.setPen(Qt::NoPen);
    switch (m_gradientStyle) {
    case TGradientStyle::gsHorizontal:
        // There are 256 bands, band i covering w*i/256 to w*(i+1)/256, so they tile the width
        // without gaps. On 75 pixels many bands are zero wide and draw nothing. For example, band
        // 1 spans 0..0.
        for (int i = 0; i <= 255; ++i) {
            const int left = w * i / 256;
            painter.fillRect(left, 0, w * (i + 1) / 256 - left, h, step(i, 255));
        }
        break;
    case TGradientStyle::gsVertical:
        for (int i = 0; i <= 255; ++i) {
            const int top = h * i / 256;
            painter.fillRect(0, top, w, h * (i + 1) / 256 - top, step(i, 255));
        }
        break;
    case TGradientStyle::gsVertCenter:
        // Rows are painted in mirrored pairs, with the begin colour at the edges and the end
        // colour in the middle. For h = 25, i runs 0..12, and row 12 is painted twice with the end
        // colour.
        for (int i = 0; i <= h / 2; ++i) {
            painter.fillRect(0, i, w, 1, step(i, h / 2));
            painter.fillRect(0, h - 1 - i, w, 1, step(i, h / 2));
        }
        break;
    case TGradientStyle::gsHorizCenter:
        // This is the same mirrored fill as gsVertCenter, done by columns across the width.
        for (int i = 0; i <= w / 2; ++i) {
            painter.fillRect(i, 0, 1, h, step(i, w / 2));
            painter.fillRect(w - 1 - i, 0, 1, h, step(i, w / 2));
        }
        break;
    case TGradientStyle::gsElliptic:
        // Boxes a third larger than the button on each side, shrinking to a
        // point in its centre.
        for (int i = 0; i <= 50; ++i) {
            // Each side moves in by 1% of the enlarged size per step. For w = 75 the enlarged
            // width is 125, r at i = 50 is 62, and the box width is 0, so the check skips that
            // last box.
            const int r = (w + 2 * (w / 3)) * i / 100;
            const int t = (h + 2 * (h / 3)) * i / 100;
            const int boxWidth = w + 2 * (w / 3) - 2 * r - 1;
            const int boxHeight = h + 2 * (h / 3) - 2 * t - 1;
            if (boxWidth > 0 && boxHeight > 0) {
                painter.setBrush(step(i, 50));
                // Each smaller ellipse covers the previous one, so the end colour ends up in the
                // centre.
                painter.drawEllipse(-w / 3 + r, -h / 3 + t, boxWidth, boxHeight);
            }
        }
        break;
    case TGradientStyle::gsRectangle: {
        // Starts two pixels out, as a shape without outline leaves its last
        // row and column unfilled.
        double left = 0, top = 0, right = w + 2, bottom = h + 2;
        for (int i = 0; i <= 255; ++i) {
            // Each side moves in by w/510 or h/510 per step, so after 256 steps the sides have
            // come about halfway: 256 * w / 510 ≈ w / 2.
            left += w / 510.0;
            right -= w / 510.0;
            top += h / 510.0;
            bottom -= h / 510.0;
            painter.fillRect(
                QRect(QPoint(int(left), int(top)), QPoint(int(right) - 2, int(bottom) - 2)),
                step(i, 255));
        }
        break;
    }
    }
}

void TGradBtn::paintCaptionLayer(QPainter& painter, const QRect& box, const QColor& colour) const {
    const Qt::Alignment alignment = m_justification == TJustification::jLeft    ? Qt::AlignLeft
                                    : m_justification == TJustification::jRight ? Qt::AlignRight
                                                                                : Qt::AlignHCenter;
    painter.setPen(colour);
    // The box is only as wide as the caption without its marks. TextDontClip lets the offset
    // layers spill past it, and TextShowMnemonic drops the '&' and underlines the marked letter.
    painter.drawText(box, int(alignment) | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip,
                     m_caption);
}

void TGradBtn::paintCaption(QPainter& painter, int offset) const {
    // Placed by the caption as it reads, without its accelerator marks.
    const QFontMetrics metrics(font());
    const QSize text(metrics.horizontalAdvance(strippedCaption(m_caption)), metrics.height());
    // offset is 1 while pressed, which moves every caption layer one pixel down and to the right.
    const int y = offset + (height() - text.height()) / 2;
    int x = offset + (width() - text.width()) / 2;
    // Left and right placement keep a 2-pixel margin. For example, with width 75 and text 40
    // pixels wide, jRight gives x = 75 - 40 - 2 = 33.
    if (m_justification == TJustification::jLeft)
        x = offset + 2;
    else if (m_justification == TJustification::jRight)
        x = width() + offset - text.width() - 2;
    const QRect face(QPoint(x, y), text);
    const QRect upLeft = face.translated(-1, -1);
    const QRect downRight = face.translated(1, 1);
    const bool heavy = m_shadeType == TShadeType::stHeavy;
    // A disabled button always shows an inset caption in its disabled colour, whatever TextStyle
    // is set.
    const TTextStyle style = isEnabled() ? m_textStyle : TTextStyle::tsInset;
    // The shade layers are drawn before the face layer, so the face sits on top. Raised puts the
    // highlight up and to the left, and inset reverses that. A light shade draws only the
    // highlight layer.
    switch (style) {
    case TTextStyle::tsNormal:
        break;
    case TTextStyle::tsRaised:
        paintCaptionLayer(painter, upLeft, m_txtHilite);
        if (heavy)
            paintCaptionLayer(painter, downRight, m_txtShadow);
        break;
    case TTextStyle::tsInset:
        if (heavy)
            paintCaptionLayer(painter, upLeft, m_txtShadow);
        paintCaptionLayer(painter, downRight, m_txtHilite);
        break;
    }
    paintCaptionLayer(painter, face, isEnabled() ? m_fontColor : m_disabledColor);
}

void TGradBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    paintGradient(painter);
    painter.setBrush(Qt::NoBrush);
    // Up draws the highlight top-left and the shadow bottom-right. Pressed swaps them, so the
    // frame looks sunk.
    frame3D(painter, rect(), m_up ? m_btnHilite : m_btnShadow, m_up ? m_btnShadow : m_btnHilite,
            m_frameSize);
    paintCaption(painter, m_up ? 0 : 1);
    if (m_showFocus && hasFocus())
        paintFocusRect(painter, QRect(QPoint(2, 2), QPoint(width() - 3, height() - 3)));
}

} // namespace controls
