#pragma once

#include <QIcon>
#include <QPixmap>
#include <QVector>

#include <memory>

namespace platform::widgets {

// Pictures addressed by index, shared by the controls that draw them (the
// three trees draw every node's kind from one list).
class ImageList {
public:
    ImageList() = default;
    explicit ImageList(QVector<QPixmap> pixmaps);

    int count() const { return int(m_pixmaps.size()); }
    // A null pixmap or icon for an index outside the list.
    QPixmap pixmap(int index) const { return m_pixmaps.value(index); }
    QIcon icon(int index) const { return m_icons.value(index); }

private:
    QVector<QPixmap> m_pixmaps;
    QVector<QIcon> m_icons;
};

using SharedImageList = std::shared_ptr<const ImageList>;

} // namespace platform::widgets
