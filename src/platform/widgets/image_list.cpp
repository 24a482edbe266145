#include "platform/widgets/image_list.h"

namespace platform::widgets {

ImageList::ImageList(QVector<QPixmap> pixmaps) : m_pixmaps(std::move(pixmaps)) {
    m_icons.reserve(m_pixmaps.size());
    for (const QPixmap& pixmap : m_pixmaps) {
        // A selected node shows its picture as it is, not tinted by the style.
        QIcon icon(pixmap);
        icon.addPixmap(pixmap, QIcon::Selected);
        m_icons.append(icon);
    }
}

} // namespace platform::widgets
