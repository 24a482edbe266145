/*
 * Makes flat push buttons, tinted by a style sheet when a face colour is given.
 */
#include "records/dialog_controls.h"

#include "platform/db/query.h"

#include <QPushButton>
#include <QWidget>

namespace records {

QPushButton* flatButton(QWidget* parent, const QString& caption, const QColor& face) {
    auto* button = new QPushButton(caption, parent);
    button->setFlat(true);
    // The accessible name drops the caption's spaces, so "保 存" becomes "保存".
    button->setAccessibleName(QString(caption).remove(QLatin1Char(' ')));
    // An invalid default colour means no style sheet. Otherwise hover shows the face 15% lighter,
    // with white text throughout.
    if (face.isValid())
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }"
                                             "QPushButton:hover { background: %2; }")
                                  .arg(face.name(), face.lighter(115).name()));
    return button;
}

} // namespace records
