#include "controls/node_images.h"

#include <QString>

// Resources of a static library are linked only when something names them.
static void initNodeImageResources() {
    Q_INIT_RESOURCE(node_images);
}

namespace controls {

platform::widgets::SharedImageList nodeImages() {
    // Held by the trees, not by a static, so the pictures go before the application does.
    static std::weak_ptr<const platform::widgets::ImageList> shared;
    if (auto images = shared.lock())
        return images;
    initNodeImageResources();
    QVector<QPixmap> pictures;
    for (int kind = 0; kind < kNodeImageCount; ++kind)
        pictures << QPixmap(QStringLiteral(":/nodes/node_%1.png").arg(kind, 2, 10, QChar('0')));
    auto images = std::make_shared<const platform::widgets::ImageList>(pictures);
    shared = images;
    return images;
}

} // namespace controls
