/*
 * Builds and drives the material editor over the workspace's record query. The constructor lays
 * out text, number and date fields and makes the three supplier fields read-only, their labels
 * opening the supplier dialog that fills them. ShowMaterialRecord copies the current row into the
 * fields. SaveMaterialRecord checks the name, purchase date and numbers before it edits the row,
 * so a refusal leaves the row untouched. It then writes the texts, the numbers, a recomputed total
 * where a part of it changed, and the dates, and posts.
 */
#include "records/material_editor.h"

#include "controls/combo_calculator.h"
#include "controls/combo_calendar.h"
#include "core/error_report.h"
#include "core/workspace.h"
#include "records/editor_fields.h"
#include "records/editor_layout.h"
#include "records/editor_messages.h"
#include "records/form_supplier.h"
#include "records/number_ranges.h"

#include <QLabel>

namespace records {

namespace {

const QString kNoName = QStringLiteral("输入或修改失败！必须输入物料名称。");

} // namespace

MaterialEditor::MaterialEditor(core::Workspace& workspace, QWidget& window, QWidget* panel)
    : m_workspace(workspace), m_window(window) {
    EditorLayout layout(panel);
    EditBookMC = layout.addEdit("EditBookMC", "物料名称", 0, 0);
    EditBookPH = layout.addEdit("EditBookPH", "型号规格", 1, 0);
    EditBookTH = layout.addEdit("EditBookTH", "图纸编号", 2, 0);
    EditBookWL = layout.addEdit("EditBookWL", "物流编号", 0, 1);
    ComboCalculatorBookJS = layout.addNumber("ComboCalculatorBookJS", "单机件数", 1, 1, "0");
    ComboCalculatorBookSL = layout.addNumber("ComboCalculatorBookSL", "采购数量", 2, 1, "0");
    ComboCalculatorBookJG = layout.addNumber("ComboCalculatorBookJG", "单件价格", 0, 2, "0.00");
    ComboCalculatorBookYF = layout.addNumber("ComboCalculatorBookYF", "运输费用", 1, 2, "0.00");
    ComboCalendarCG = layout.addDate("ComboCalendarCG", "采购日期", 0, 3);
    ComboCalendarRK = layout.addDate("ComboCalendarRK", "入库日期", 1, 3);
    EditBookDW = layout.addEdit("EditBookDW", "供应商", 0, 4);
    EditBookLX = layout.addEdit("EditBookLX", "联系人", 1, 4);
    EditBookDH = layout.addEdit("EditBookDH", "联系电话", 2, 4);
    // Ticket gives each control's QLabel. The two date labels go to DateLabels, and the supplier
    // ones open the supplier list when clicked.
    LblBookCalendarCG = ComboCalendarCG->Ticket();
    LblBookCalendarRK = ComboCalendarRK->Ticket();
    LblBookDW = EditBookDW->Ticket();
    LblBookLX = EditBookLX->Ticket();
    LblBookDH = EditBookDH->Ticket();
    for (controls::TDefineEdit* supplierField : {EditBookDW, EditBookLX, EditBookDH}) {
        // Only the supplier list fills these.
        supplierField->setReadOnly(true);
        // All three labels open the same dialog, and each passes all three edits, so the chosen
        // supplier lands in every field.
        whenClicked(supplierField->Ticket(), [this] {
            core::reportErrors(&m_window, [this] {
                SupplierManagement(m_workspace, m_window, {EditBookDW, EditBookLX, EditBookDH});
            });
        });
    }
}

QList<QWidget*> MaterialEditor::SavingFields() const {
    return {EditBookMC, EditBookPH, EditBookTH, EditBookWL, EditBookDW, EditBookLX, EditBookDH};
}

QList<RecordEditor::DateLabel> MaterialEditor::DateLabels() const {
    return {{LblBookCalendarCG, ComboCalendarCG}, {LblBookCalendarRK, ComboCalendarRK}};
}

void MaterialEditor::ShowMaterialRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    // Without a current row the fields keep whatever they showed before.
    if (!row.isActive() || row.isEmpty())
        return;
    EditBookMC->setText(row.field(QStringLiteral("MC")).asString());
    EditBookPH->setText(row.field(QStringLiteral("PH")).asString());
    EditBookTH->setText(row.field(QStringLiteral("TH")).asString());
    EditBookWL->setText(row.field(QStringLiteral("WL")).asString());
    EditBookDW->setText(row.field(QStringLiteral("DW")).asString());
    EditBookLX->setText(row.field(QStringLiteral("LX")).asString());
    EditBookDH->setText(row.field(QStringLiteral("DH")).asString());
    // The counts are whole numbers, so they are loaded as integers.
    ComboCalculatorBookJS->setWholeValue(row.field(QStringLiteral("JS")).asInteger());
    ComboCalculatorBookSL->setWholeValue(row.field(QStringLiteral("SL")).asInteger());
    // As the file holds them: saving the row again stores them unchanged.
    ComboCalculatorBookJG->setValue(row.field(QStringLiteral("JG")).asFloat());
    ComboCalculatorBookYF->setValue(row.field(QStringLiteral("YF")).asFloat());
    loadStoredDate(ComboCalendarCG, row.field(QStringLiteral("RQCG")));
    loadStoredDate(ComboCalendarRK, row.field(QStringLiteral("RQRK")));
}

void MaterialEditor::SaveMaterialRecord() {
    if (EditBookMC->text().isEmpty()) {
        showRefusal(&m_window, kNoName);
        return;
    }
    // The purchase calendar lists a material on its purchase day.
    if (!dateGiven(&m_window, ComboCalendarCG))
        return;
    // The checks run in order (name, purchase date, pieces, quantity, prices). Each one reports
    // its own refusal and stops the save at the first failure.
    const std::optional<qlonglong> pieces =
        shownWholeNumber(&m_window, ComboCalculatorBookJS, kPieces);
    if (!pieces)
        return;
    const std::optional<qlonglong> bought =
        shownWholeNumber(&m_window, ComboCalculatorBookSL, kBought);
    if (!bought)
        return;
    // The values come back in the order given: price first, then freight.
    const std::optional<QList<double>> prices = calculatorValues(
        &m_window, {{ComboCalculatorBookJG, &kUnitPrice}, {ComboCalculatorBookYF, &kFreight}});
    if (!prices)
        return;
    platform::db::Query& row = m_workspace.rsCorvel;
    // The row is edited only after every check has passed.
    row.edit();
    saveTexts(row, {{"MC", EditBookMC},
                    {"PH", EditBookPH},
                    {"TH", EditBookTH},
                    {"WL", EditBookWL},
                    {"DW", EditBookDW},
                    {"LX", EditBookLX},
                    {"DH", EditBookDH}});
    saveChanged(row.field(QStringLiteral("JS")), {ComboCalculatorBookJS}, *pieces);
    saveChanged(row.field(QStringLiteral("SL")), {ComboCalculatorBookSL}, *bought);
    saveChanged(row.field(QStringLiteral("JG")), {ComboCalculatorBookJG}, prices->at(0));
    saveChanged(row.field(QStringLiteral("YF")), {ComboCalculatorBookYF}, prices->at(1));
    // The total follows from the values the row now holds, where one changed.
    if (changedSinceLoad({ComboCalculatorBookJG, ComboCalculatorBookSL, ComboCalculatorBookYF}))
        row.field(QStringLiteral("ZJ"))
            .setFloat(row.field(QStringLiteral("JG")).asFloat() *
                          row.field(QStringLiteral("SL")).asFloat() +
                      row.field(QStringLiteral("YF")).asFloat());
    // The dates are written last, and the post below stores everything in one step.
    saveStoredDate(ComboCalendarCG, row.field(QStringLiteral("RQCG")));
    saveStoredDate(ComboCalendarRK, row.field(QStringLiteral("RQRK")));
    row.post();
}

} // namespace records
