#pragma once

#include "platform/neo_form.h"

namespace records {

// The skinned dialog the record commands open: a fixed frame around a
// client panel of `panelSize`, in the dialogs' shared look. FormShow runs
// each time the dialog is shown from code.
class RecordDialog : public platform::TwkmNeoForm {
    Q_OBJECT
public:
    RecordDialog(const QString& caption, const QSize& panelSize, QWidget* owner);

protected:
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;
};

} // namespace records
