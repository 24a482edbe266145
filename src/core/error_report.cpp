/*
 * Shows a failure's text in an error message box titled with the application title.
 */
#include "core/error_report.h"

#include "core/product_texts.h"
#include "platform/ui/dialogs.h"

namespace core {

void showError(QWidget* parent, const QString& text) {
    platform::ui::Dialogs::message(parent, text, platform::ui::Icon::Error, kApplicationTitle);
}

} // namespace core
