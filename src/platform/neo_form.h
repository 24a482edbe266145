#pragma once

#include "platform/neo_form_rules.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;

namespace platform {

// How a window is designed: the base puts its skin around a client panel of
// `panelSize` and takes the frame, icons and state from here.
struct NeoFormDesign {
    QString caption = QStringLiteral("NeoForm");
    TFormBorderStyle borderStyle = bsSizeable;
    TBorderIcons borderIcons = biSystemMenu | biMinimize | biMaximize;
    TWindowState windowState = wsMaximized;
    QSize panelSize{780, 520};
};

// The skinned window base: a frameless window with a caption bar of
// pictures, its own caption images, dragging by the caption bar, resizing
// at the edges and maximising into the screen's work area. Derived windows
// place their controls on `PanelBkGnd`.
class TwkmNeoForm : public QWidget {
    Q_OBJECT
public:
    explicit TwkmNeoForm(const NeoFormDesign& design, QWidget* parent = nullptr);

    QLabel* ImageLeftTop;
    QLabel* ImageTop;
    QLabel* ImageRightTop;
    QLabel* ImageLeft;
    QLabel* ImageRight;
    QLabel* ImageBottom;
    QLabel* ImageLeftBottom;
    QLabel* ImageRightBottom;
    QLabel* LabelCaption;
    QLabel* ImageIcon;
    QLabel* ImageMin;
    QLabel* ImageMax;
    QLabel* ImageNormal;
    QLabel* ImageClose;
    QWidget* PanelBkGnd;

    void SetCanResize(bool value) { m_resizable = value; }
    bool GetcanResize() const { return m_resizable; }
    CaptionImages captionImages() const { return m_shown; }

    TWindowState WindowState() const { return m_state; }
    void SetWindowState(TWindowState state);
    // Where the window goes when maximised: the work area of its screen.
    QRect maximisedGeometry() const;

    // Minimising this window minimises every window of the program.
    void setMinimisesApplication(bool on) { m_minimisesApplication = on; }

    // Shows the window modal to the whole program and returns once it is hidden.
    void ShowModal();

    void ImageCloseClick();
    void ImageMinClick();
    void ImageNormalClick();
    void ImageMaxClick();
    void ImageIconDblClick();

signals:
    // The window was hidden or closed (not minimised).
    void hidden();

protected:
    void FormResize();
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const NeoFormDesign& design);
    QLabel* image(const QString& hint = {});
    bool isCaptionPart(QObject* watched) const;
    void ImageTopMouseDown(const QPoint& globalPos);
    void ImageTopMouseMove(const QPoint& globalPos);
    void ImageTopMouseUp();
    void startResize(HitArea area, const QPoint& globalPos);
    void resizeBy(const QPoint& globalPos);

    bool m_resizable = false;
    bool m_dialog = false;
    bool m_dragging = false;
    QPoint m_dragDelta;
    QPoint m_currentCursor;
    QPoint m_lastCursor;
    HitArea m_resizing = HitArea::Default;
    QRect m_resizeStart;
    CaptionImages m_shown;
    TWindowState m_state = wsNormal;
    TWindowState m_designedState = wsNormal;
    QRect m_normalGeometry;
    bool m_placed = false;
    bool m_minimisesApplication = false;
    QList<QObject*> m_skinParts;
};

} // namespace platform
