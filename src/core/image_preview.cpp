/*
 * Shows the stored file of the current tree node in the picture panel when the node's text names a
 * picture format. A double click on the picture switches stretching on or off. ShowImagePreview
 * reads the node from the workspace, picks the format with pictureKindOf, and loads the file's
 * bytes through openStoredFile.
 */
#include "core/image_preview.h"

#include "controls/picture_box.h"
#include "core/main_controls.h"
#include "core/stored_files.h"
#include "core/workspace.h"

#include <QImage>

#include <utility>

namespace core {

ImagePreview::ImagePreview(Workspace& workspace, QWidget& window, const RecordGridControls& grids)
    : m_workspace(workspace), m_grids(grids) {
    // The window is the connection's context, so the connection ends when the window does.
    QObject::connect(grids.ImageFile, &controls::PictureBox::doubleClicked, &window,
                     [this] { ImageFileDblClick(); });
}

QByteArray ImagePreview::pictureKindOf(const QString& nodeText) {
    // Metafiles have no reader here; their preview stays empty.
    static const std::pair<const char*, const char*> kinds[] = {
        {".bmp", "BMP"}, {".ico", "ICO"}, {".wmf", "WMF"}, {".emf", "EMF"},
        {".jpg", "JPG"}, {".png", "PNG"}, {".gif", "GIF"}};
    // Lower-casing lets "A.JPG" match. Because the test is contains, "x.bmp.png" gives BMP, the
    // earlier entry in the list.
    const QString text = nodeText.toLower();
    for (const auto& [extension, kind] : kinds)
        if (text.contains(QLatin1String(extension)))
            return kind;
    return {};
}

void ImagePreview::ShowImagePreview() {
    platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    if (!node)
        return;
    const QByteArray kind = pictureKindOf(node->text());
    // A node that names no picture format leaves the panel unchanged.
    if (kind.isEmpty())
        return;
    platform::db::Query file(m_workspace.ADOConnection);
    const bool found = openStoredFile(file, node->dataText());
    // The old picture is cleared first. A missing file or bytes that fail to load leave a null
    // image, which is shown as an empty picture.
    m_grids.ImageFile->clearPicture();
    QImage picture;
    if (found)
        picture.loadFromData(file.field(QStringLiteral("filed")).asBytes(), kind.constData());
    m_grids.ImageFile->setPicture(picture);
    BringToFront(m_grids.PanelImage);
}

void ImagePreview::ImageFileDblClick() {
    m_grids.ImageFile->setStretch(!m_grids.ImageFile->stretch());
}

} // namespace core
