#pragma once

#include "platform/db/query.h"
#include "records/record_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class Workspace;
}

namespace records {

// The request for a material in stock: a quantity for one of the projects
// the user works on today, refused in the hint line while the stock is
// short or an entry is missing.
class TFormApplication : public RecordDialog {
    Q_OBJECT
public:
    TFormApplication(core::Workspace& workspace, QWidget* owner);

    QString MaterialId;
    QString MaterialName;
    QString MaterialSpec;
    QString DepartmentName;

    QLabel* LblMC;
    QLabel* LblPH;
    QLineEdit* FlatInteger;
    QComboBox* ComboBoxXM;
    QLabel* LblHint;
    QPushButton* BtnApplication;
    QPushButton* BtnCancel;

    void FormShow() override;
    void BtnApplicationClick();
    void BtnCancelClick();

private:
    void FormCreate();
    // The stock of the material, read now.
    int stock();

    core::Workspace& m_workspace;
    platform::db::Query ADOQuery;
};

} // namespace records
