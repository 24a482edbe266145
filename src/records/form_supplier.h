#pragma once

#include "platform/db/query.h"
#include "records/record_dialog.h"

class QLineEdit;
class QPushButton;

namespace controls {
class DBGridTen;
}
namespace core {
class Workspace;
}

namespace records {

// The material editor's supplier fields, which the chosen supplier fills.
struct SupplierFields {
    QLineEdit* EditBookDW;
    QLineEdit* EditBookLX;
    QLineEdit* EditBookDH;
};

// The shared list of suppliers, edited in place; the changes are held back
// and written together when the dialog closes and the user agrees. The
// supplier current at closing may be copied into the material the record
// query's current row shows.
class TFormSupplier : public RecordDialog {
    Q_OBJECT
public:
    TFormSupplier(core::Workspace& workspace, const SupplierFields& fields, QWidget* owner);

    platform::db::Query rsSupplier;
    controls::DBGridTen* DBGridSupplier;
    QPushButton* BtnAdd;
    QPushButton* BtnDelete;
    QPushButton* BtnBack;

    void BtnAddClick();
    void BtnDeleteClick();
    void BtnBackClick();

protected:
    // Every way of closing ends here; a failure to write keeps the dialog open.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    // Whether the list holds changes not yet written.
    bool Modified() const { return rsSupplier.hasPendingUpdates(); }
    // Copies the current supplier into the material, when the user wants it.
    void OfferSupplierToMaterial();

    core::Workspace& m_workspace;
    SupplierFields m_fields;
};

// The click on one of the material editor's supplier labels: the supplier
// dialog for the material the record query's current row shows, modal over
// `owner`, writing into `fields`.
void SupplierManagement(core::Workspace& workspace, QWidget& owner, const SupplierFields& fields);

} // namespace records
