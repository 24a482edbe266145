#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

namespace platform::ui {

// The size and date columns of the toolkit's own file dialog in the
// program's Chinese locale: its file model formats them with the desktop's
// locale ("13 Dec 2026", "2.86 MiB") and cannot be told otherwise. Folders'
// type is Chinese too.
class FileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;

    // Shows `dialog`'s files through FileColumns, each column but the name as
    // wide as its texts, so no type is cut off, and the name taking the rest.
    // Nothing changes where the desktop shows a dialog of its own.
    static void install(QFileDialog& dialog);
};

} // namespace platform::ui
