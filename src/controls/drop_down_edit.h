#pragma once

#include "controls/define_edit.h"

#include <QPixmap>

namespace controls {

// A flat edit with a picture button at its right end that opens a borderless
// popup under the edit, or above it when the screen's work area ends too
// soon. The text never runs under the button.
class DropDownEdit : public TDefineEdit {
    Q_OBJECT
public:
    explicit DropDownEdit(QWidget* parent = nullptr);

    QPixmap BtnBoxGraph() const { return m_btnBoxGraph; }
    void setBtnBoxGraph(const QPixmap& picture);
    int BtnBoxWidth() const { return m_btnBoxWidth; }
    void setBtnBoxWidth(int width);

    QLabel* buttonImage() const { return m_button; }
    QWidget* popupWindow() const { return m_popup; }
    bool isDroppedDown() const;

    virtual void DropDown() = 0;
    void CloseUp();

protected:
    // The popup window; the content fills it.
    void setPopupContent(QWidget* content);
    void showPopup(int popupWidth, int popupHeight);
    void resizePopup(int popupWidth, int popupHeight);
    // After the popup has closed, by CloseUp or by a click outside it.
    virtual void PopupClosed() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetEditRect();

    QPixmap m_btnBoxGraph;
    int m_btnBoxWidth = 15;
    QLabel* m_button;
    QWidget* m_popup;
};

} // namespace controls
