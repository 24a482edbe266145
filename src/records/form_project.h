#pragma once

#include "platform/db/query.h"
#include "records/record_dialog.h"

class QPushButton;
class QToolButton;

namespace controls {
class DBGridTen;
}
namespace core {
class Workspace;
}

namespace records {

// The participants of one plan, picked department by department: the
// members of the chosen department who do not take part yet, and the plan's
// participants, with buttons and double clicks moving persons between the
// two. Every move is written at once.
class TFormProject : public RecordDialog {
    Q_OBJECT
public:
    TFormProject(core::Workspace& workspace, QWidget* owner);

    // The plan's id, set by the opener before the dialog is shown.
    QString PlanId;

    platform::db::Query rsAuthorized;
    platform::db::Query rsDepartment;
    platform::db::Query rsUnAuthorized;
    controls::DBGridTen* DBGridDepartment;
    controls::DBGridTen* DBGridUnAuthorized;
    controls::DBGridTen* DBGridAuthorized;
    QToolButton* BtnAuthorized;
    QToolButton* BtnUnAuthorized;
    QPushButton* BtnClose;

    void FormShow() override;
    void rsDepartmentAfterScroll();
    void BtnAuthorizedClick();
    void BtnUnAuthorizedClick();
    void BtnCloseClick();

private:
    void FormCreate();
    // A participation row for the current candidate through the current department.
    void AddCandidate();

    core::Workspace& m_workspace;
};

} // namespace records
