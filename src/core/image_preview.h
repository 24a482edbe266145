#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace core {

class Workspace;
struct RecordGridControls;

// The preview of a stored picture in the picture panel, and its stretch
// toggle.
class ImagePreview {
public:
    ImagePreview(Workspace& workspace, QWidget& window, const RecordGridControls& grids);

    // Shows the current file node's picture when its name says it is one.
    void ShowImagePreview();
    // A double click on the picture stretches it to the panel or back.
    void ImageFileDblClick();

    // The picture format a node's text names: of ".bmp", ".ico", ".wmf",
    // ".emf", ".jpg", ".png", ".gif" in this order the first that occurs
    // anywhere in the text, letter case aside; empty when none does.
    static QByteArray pictureKindOf(const QString& nodeText);

private:
    Workspace& m_workspace;
    const RecordGridControls& m_grids;
};

} // namespace core
