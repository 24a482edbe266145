/*
 * Shows one image with kept proportions. pictureRect decides the rectangle, painting only draws
 * the image into it, and a left double click emits doubleClicked.
 */
#include "controls/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace controls {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // Pixels the picture leaves uncovered stay transparent.
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureBox::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void PictureBox::setStretch(bool on) {
    if (m_stretch == on)
        return;
    m_stretch = on;
    update();
}

QRect PictureBox::pictureRect() const {
    if (m_picture.isNull())
        return {};
    QSize size = m_picture.size();
    // Example: a 400 by 200 image in a 100 by 100 control scales to 100 by 50; a smaller image
    // keeps its size unless stretch is on.
    if (m_stretch || size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    QRect shown(QPoint(0, 0), size);
    shown.moveCenter(rect().center());
    return shown;
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    // The base handler still gets every double click, including those of other buttons.
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace controls
