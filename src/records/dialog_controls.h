#pragma once

#include "core/error_report.h"

#include <QColor>
#include <QObject>
#include <QString>

class QPushButton;
class QWidget;


namespace records {

// A flat button captioned `caption`, its face tinted `face` when given.
QPushButton* flatButton(QWidget* parent, const QString& caption, const QColor& face = {});

// Runs `handler` of `form` on every `signal` of `sender`; an engine failure
// is reported over the form, which stays as it was.
template <class Sender, class Signal, class Form>
void bindEvent(Sender* sender, Signal signal, Form* form, void (Form::*handler)()) {
    QObject::connect(sender, signal, form,
                     [form, handler] { core::reportErrors(form, [&] { (form->*handler)(); }); });
}

} // namespace records
