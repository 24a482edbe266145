#pragma once

#include <QImage>
#include <QWidget>

namespace controls {

// A picture centred in the control with its proportions kept: at its own
// size, or shrunk to fit when it is larger than the control; stretched, it
// is scaled to fill the control either way. The control paints no
// background of its own, so its parent shows around the picture.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void clearPicture() { setPicture(QImage()); }
    const QImage& picture() const { return m_picture; }

    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

    // Where the picture is drawn; empty without a picture.
    QRect pictureRect() const;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace controls
