/*
 * Runs the supplier-list dialog: a batch-updating query over my_Supplier, shown in an editable
 * grid, whose Add and Delete buttons change rows that stay pending. Every way of closing passes
 * through closeEvent to FormClose, which asks before applying the pending updates and then offers
 * to copy the current supplier's DW, LX and DH into the workspace's record query row and into the
 * material editor's three fields. An error thrown while closing is reported and keeps the dialog
 * open. SupplierManagement builds the dialog and runs it modally, reporting any error over the
 * owner.
 */
#include "records/form_supplier.h"
#include "records/editor_fields.h"

#include "controls/db_grid_ten.h"
#include "core/record_ids.h"
#include "core/workspace.h"
#include "platform/ui/dialogs.h"
#include "records/dialog_controls.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace records {

using platform::ui::Dialogs;

namespace {

const QString kSelectSuppliers = QStringLiteral("Select * From my_Supplier Order By DW");
const QString kDeleteQuestion = QStringLiteral("是否删除当前记录，请确认？");
const QString kSaveQuestion = QStringLiteral("是否保存所作修改？");
const QString kCopyQuestion = QStringLiteral("当前物料的供应商信息已修改，是否更新供应商信息？");
// The order is relied on: OfferSupplierToMaterial writes the chosen values by index into
// EditBookDW, EditBookLX and EditBookDH, so DW, LX and DH must stay in this order. The first entry
// also tests whether the record query has supplier columns at all.
const QStringList kCopiedFields = {QStringLiteral("DW"), QStringLiteral("LX"),
                                   QStringLiteral("DH")};

controls::GridColumn column(const QString& field, const QString& title, int width) {
    controls::GridColumn c;
    c.fieldName = field;
    c.title = title;
    c.width = width;
    return c;
}

// Every question of the list warns, with Yes the default.
bool confirm(QWidget* parent, const QString& question) {
    return Dialogs::askYesNo(parent, question, true, Dialogs::kCaption,
                             platform::ui::Icon::Warning);
}

} // namespace

TFormSupplier::TFormSupplier(core::Workspace& workspace, const SupplierFields& fields,
                             QWidget* owner)
    : RecordDialog(QStringLiteral("供应商管理"), QSize(820, 360), owner),
      rsSupplier(workspace.ADOConnection), m_workspace(workspace), m_fields(fields) {
    FormCreate();
}

void TFormSupplier::FormCreate() {
    // With batch updates, inserts, edits and removes stay pending in the query until FormClose
    // applies them, and Modified reads exactly that pending state.
    rsSupplier.setBatchUpdates(true);
    rsSupplier.setSql(kSelectSuppliers);
    rsSupplier.open();

    DBGridSupplier = new controls::DBGridTen(PanelBkGnd);
    DBGridSupplier->setAccessibleName(QStringLiteral("供应商"));
    DBGridSupplier->setFlatStyle(controls::FlatStyle::fsFlat);
    DBGridSupplier->setColumns({column(QStringLiteral("DW"), QStringLiteral("供应商"), 212),
                                column(QStringLiteral("LX"), QStringLiteral("联系人"), 113),
                                column(QStringLiteral("DH"), QStringLiteral("电话"), 113),
                                column(QStringLiteral("NT"), QStringLiteral("备注"), 328)});
    DBGridSupplier->setQuery(&rsSupplier);
    DBGridSupplier->setTitleHeight(22);
    DBGridSupplier->setShowIndicator(true);
    DBGridSupplier->setScrollBarShow(controls::ShowScrollBar::sbVert);
    DBGridSupplier->setEditable(true);
    BtnAdd = flatButton(PanelBkGnd, QStringLiteral("添加"), QColor(0x2e, 0x8b, 0x3e));
    BtnDelete = flatButton(PanelBkGnd, QStringLiteral("删除"), QColor(0xc0, 0x39, 0x2b));
    BtnBack = flatButton(PanelBkGnd, QStringLiteral("返回"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {BtnAdd, BtnDelete, BtnBack})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(PanelBkGnd);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(DBGridSupplier, 1);
    layout->addLayout(buttons);

    bindEvent(BtnAdd, &QPushButton::clicked, this, &TFormSupplier::BtnAddClick);
    bindEvent(BtnDelete, &QPushButton::clicked, this, &TFormSupplier::BtnDeleteClick);
    bindEvent(BtnBack, &QPushButton::clicked, this, &TFormSupplier::BtnBackClick);
}

void TFormSupplier::BtnAddClick() {
    // An open cell editor is committed first, so its text lands on the row it was typed into
    // before insert moves the current row.
    DBGridSupplier->commitEditor();
    rsSupplier.insert();
    // Each new row gets its id here. The post only ends the insert, and like every change in this
    // list it is written when the user agrees to save at closing.
    rsSupplier.field(QStringLiteral("id")).setString(core::newRecordId());
    rsSupplier.post();
    // The new row waits for its name.
    DBGridSupplier->setFocus();
    // Column 0 is DW, the supplier name.
    DBGridSupplier->edit(DBGridSupplier->model()->index(rsSupplier.currentRow(), 0));
}

void TFormSupplier::BtnDeleteClick() {
    DBGridSupplier->commitEditor();
    // With an empty list there is nothing to remove, so no question is asked.
    if (rsSupplier.isEmpty())
        return;
    if (!confirm(this, kDeleteQuestion))
        return;
    rsSupplier.remove();
}

void TFormSupplier::BtnBackClick() {
    close();
}

void TFormSupplier::closeEvent(QCloseEvent* event) {
    // When FormClose throws, reportErrors shows the error and returns false. Ignoring the event
    // keeps the dialog, and its pending changes, in place.
    if (!core::reportErrors(this, [this] { FormClose(); })) {
        event->ignore();
        return;
    }
    RecordDialog::closeEvent(event);
}

void TFormSupplier::FormClose() {
    DBGridSupplier->commitEditor();
    // On No the changes stay in the list only, yet its current row may still
    // be taken into the material.
    if (Modified() && confirm(this, kSaveQuestion))
        rsSupplier.applyUpdates();
    // The offer is made even when nothing was saved or the user answered No.
    OfferSupplierToMaterial();
}

void TFormSupplier::OfferSupplierToMaterial() {
    platform::db::Query& material = m_workspace.rsCorvel;
    // Without a material row, or when the record query has no DW column, there is nothing to copy
    // into.
    if (material.isEmpty() || !material.hasField(kCopiedFields.first()))
        return;
    QStringList chosen;
    bool same = true;
    for (const QString& name : kCopiedFields) {
        chosen << rsSupplier.field(name).asString();
        // Example: a supplier with A, Li, 123 against a material holding A, Li, 456 leaves same
        // false after DH, so the question is asked.
        same = same && chosen.last() == material.field(name).asString();
    }
    if (same || !confirm(this, kCopyQuestion))
        return;
    material.edit();
    for (int i = 0; i < kCopiedFields.size(); ++i)
        material.field(kCopiedFields[i]).setString(chosen[i]);
    // The material row is posted at once, apart from the supplier batch.
    postOrCancel(material);
    // The editor shows what the file now holds, without its own save.
    m_fields.EditBookDW->setText(chosen[0]);
    m_fields.EditBookLX->setText(chosen[1]);
    m_fields.EditBookDH->setText(chosen[2]);
}

// The dialog lives only for the modal run, and an error while building it or running it is
// reported over the owner.
void SupplierManagement(core::Workspace& workspace, QWidget& owner, const SupplierFields& fields) {
    core::reportErrors(&owner, [&] {
        TFormSupplier dialog(workspace, fields, &owner);
        dialog.ShowModal();
    });
}

} // namespace records
