#pragma once

#include "controls/repaint_on_change.h"

#include <QColor>
#include <QWidget>

namespace controls {

enum class TGradientStyle {
    gsHorizontal,
    gsVertical,
    gsElliptic,
    gsRectangle,
    gsVertCenter,
    gsHorizCenter
};
enum class TTextStyle { tsNormal, tsRaised, tsInset };
enum class TShadeType { stLight, stHeavy };
enum class TPreset { None, GoldCoast, LimeBox, Aluminum, SunRise, BrassedOff };
enum class TJustification { jLeft, jCenter, jRight };

// A push button whose face is a colour gradient, framed in 3-D, with a flat,
// raised or inset caption. Pressed with the left button it shows its frame
// reversed, its caption one pixel down and right and, with SwapColors, its
// two gradient colours exchanged.
class TGradBtn : public QWidget {
    Q_OBJECT
public:
    explicit TGradBtn(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // The caption without accelerator marks: "&" dropped, "&&" read as "&".
    static QString strippedCaption(const QString& caption);

    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& colour) { setAndRepaint(*this, m_fontColor, colour); }
    QColor DisabledColor() const { return m_disabledColor; }
    void SetDisabledColor(const QColor& colour) { setAndRepaint(*this, m_disabledColor, colour); }
    QColor BtnHiliteClr() const { return m_btnHilite; }
    void SetBtnHiliteClr(const QColor& colour) { setAndRepaint(*this, m_btnHilite, colour); }
    QColor BtnShadowClr() const { return m_btnShadow; }
    void SetBtnShadowClr(const QColor& colour) { setAndRepaint(*this, m_btnShadow, colour); }
    int BtnFrameSize() const { return m_frameSize; }
    // Ignored unless it leaves at least 5 pixels of face on each side of the middle.
    void SetBtnFrameSize(int size);
    QColor TxtHiliteClr() const { return m_txtHilite; }
    void SetTxtHiliteClr(const QColor& colour) { setAndRepaint(*this, m_txtHilite, colour); }
    QColor TxtShadowClr() const { return m_txtShadow; }
    void SetTxtShadowClr(const QColor& colour) { setAndRepaint(*this, m_txtShadow, colour); }
    QColor BeginColor() const { return m_beginColor; }
    void SetBeginColor(const QColor& colour) { setAndRepaint(*this, m_beginColor, colour); }
    QColor EndColor() const { return m_endColor; }
    void SetEndColor(const QColor& colour) { setAndRepaint(*this, m_endColor, colour); }
    bool SwapColors() const { return m_swapColors; }
    void SetSwapColors(bool swap) { m_swapColors = swap; }
    bool ShowFocus() const { return m_showFocus; }
    void SetShowFocus(bool show) { m_showFocus = show; }
    TGradientStyle GradientStyle() const { return m_gradientStyle; }
    void SetGradientStyle(TGradientStyle style) { setAndRepaint(*this, m_gradientStyle, style); }
    TTextStyle TextStyle() const { return m_textStyle; }
    void SetTextStyle(TTextStyle style) { setAndRepaint(*this, m_textStyle, style); }
    TShadeType TextShadeType() const { return m_shadeType; }
    void SetTextShadeType(TShadeType type) { setAndRepaint(*this, m_shadeType, type); }
    TJustification Justification() const { return m_justification; }
    void SetJustification(TJustification justification) {
        setAndRepaint(*this, m_justification, justification);
    }
    // A preset sets the colours, font, gradient and caption style at once; a
    // window applies it while it builds the button.
    TPreset Presets() const { return m_preset; }
    void SetPresets(TPreset preset);

    // Pressed: the left button went down on it and has not come up yet.
    bool isUp() const { return m_up; }

    // Raises clicked() after showing the released look.
    void Click();

    QSize sizeHint() const override { return {75, 25}; }

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void exchangeColors();
    void press(Qt::MouseButton button);
    void release();
    void pointerCrossed(bool inside, bool leftHeld);
    void paintGradient(QPainter& painter) const;
    void paintCaption(QPainter& painter, int offset) const;
    void paintCaptionLayer(QPainter& painter, const QRect& box, const QColor& colour) const;

    QString m_caption;
    int m_shortcutId = 0;
    QColor m_fontColor = Qt::black;
    QColor m_disabledColor;
    QColor m_btnHilite;
    QColor m_btnShadow;
    int m_frameSize = 1;
    QColor m_txtHilite;
    QColor m_txtShadow;
    QColor m_beginColor{0, 0, 128};
    QColor m_endColor{0, 255, 255};
    bool m_swapColors = true;
    bool m_showFocus = true;
    TGradientStyle m_gradientStyle = TGradientStyle::gsVertCenter;
    TTextStyle m_textStyle = TTextStyle::tsRaised;
    TShadeType m_shadeType = TShadeType::stLight;
    TPreset m_preset = TPreset::None;
    TJustification m_justification = TJustification::jCenter;
    bool m_up = true;
    bool m_pointerInside = false;
};

} // namespace controls
