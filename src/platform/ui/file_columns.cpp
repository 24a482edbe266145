/*
 * Sits between Qt's file dialog and its QFileSystemModel, reformatting the display text of the
 * size and modified columns in the program's locale and naming folders' type. Every other role,
 * column, and any source that is not a QFileSystemModel passes straight through. The Column values
 * must match the file model's column order.
 */
#include "platform/ui/file_columns.h"

#include "platform/locale.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace platform::ui {

namespace {

// The file model's columns.
enum Column { Name, Size, Type, Modified };

} // namespace

QVariant FileColumns::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case Size:
        // A folder keeps the source model's text in the size column.
        if (files->isDir(source))
            break;
        // Two decimals in the traditional format, counting in powers of 1024.
        return programLocale().formattedDataSize(files->size(source), 2,
                                                 QLocale::DataSizeTraditionalFormat);
    case Type:
        // The toolkit's Chinese texts lack this one.
        if (files->isDir(source))
            return QStringLiteral("文件夹");
        break;
    case Modified:
        return programLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

void FileColumns::install(QFileDialog& dialog) {
    // The dialog parents the proxy and so deletes it with itself.
    dialog.setProxyModel(new FileColumns(&dialog));
    // Only Qt's widget dialog has this child; when the desktop shows a native dialog, nothing is
    // found and nothing is resized.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        // Turned off so that the name column, not the last one, takes the spare width.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(Name, QHeaderView::Stretch);
        for (const int column : {Size, Type, Modified})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

} // namespace platform::ui
