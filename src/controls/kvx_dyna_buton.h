#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QAction;

namespace controls {

// A light picture button drawn from one strip of three frames (normal,
// pressed, hot) that plays a sound on hover and on press. Buttons of one
// parent that share a positive group index keep at most one of them down.
class TKvxDynaButon : public QWidget {
    Q_OBJECT
public:
    // Which frame is shown.
    enum FrameState { Normal = 1, Pressed = 2, Hot = 3 };

    explicit TKvxDynaButon(QWidget* parent = nullptr);

    const QPixmap& Bitmap() const { return m_bitmap; }
    void SetBitmap(const QPixmap& bitmap);

    bool Down() const { return m_down; }
    void SetDown(bool down);

    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }

    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allow);

    bool SoundEnable() const { return m_soundEnable; }
    void SetSoundEnable(bool enable) { m_soundEnable = enable; }

    // A click triggers the action; the button follows its enabled state,
    // visibility and changes of its tool tip.
    QAction* Action() const { return m_action; }
    void SetAction(QAction* action);

    int frameCount() const { return m_frameCount; }
    FrameState frameState() const { return m_state; }

    QSize sizeHint() const override;

    // Does what a left click does: press and release over the button.
    void click();

    // Switches the sounds of every sound button in a window.
    static void SetSoundEnableAll(QWidget* window, bool enable);

    // A strip of three square frames for a glyph: flat, sunken and raised.
    static QPixmap glyphStrip(const QString& glyph, int size = 26);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int frameWidth() const;
    void showFrame(FrameState state);
    void notifyGroup();
    void groupButtonPressed(const TKvxDynaButon* sender);
    void syncWithAction();
    void press();
    // Released over the button: the click counts.
    void release(bool overButton);
    // False when `down` is no change.
    bool storeDown(bool down);

    QPixmap m_bitmap;
    int m_frameCount = 3;
    FrameState m_state = Normal;
    bool m_down = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = true;
    bool m_soundEnable = true;
    QPointer<QAction> m_action;
    // The action's hint the button last took.
    QString m_actionToolTip;
};

} // namespace controls
