/*
 * Edits one support item, the current row of rsCorvel, through a grid of text fields and number
 * calculators built on the given panel. ShowSupportRecord copies the row into the fields.
 * SaveSupportRecord checks the name and the numbers, writes the fields back, derives prices and
 * amounts from quantity, rate and price, then posts. It then renames the current node's child that
 * has the row's id, and refreshes the row. The price field holds the foreign price when the rate
 * is non-zero, and the home price otherwise.
 */
#include "records/support_editor.h"

#include "controls/combo_calculator.h"
#include "core/workspace.h"
#include "records/editor_fields.h"
#include "records/editor_layout.h"
#include "records/editor_messages.h"
#include "records/number_ranges.h"

namespace records {

namespace {

const QString kNoName = QStringLiteral("输入或修改失败！必须输入保障条件名称！");

} // namespace

SupportEditor::SupportEditor(core::Workspace& workspace, QWidget& window, QWidget* panel)
    : m_workspace(workspace), m_window(window) {
    EditorLayout layout(panel);
    // Quantity, rate and price are shown with four decimal places.
    const QString format = QStringLiteral("0.0000");
    EditSupportBH = layout.addEdit("EditSupportBH", "编号", 0, 0);
    EditSupportMC = layout.addEdit("EditSupportMC", "名称", 0, 1);
    EditSupportPH = layout.addEdit("EditSupportPH", "规格", 0, 2);
    EditSupportTaitao = layout.addEdit("EditSupportTaitao", "单位", 0, 3);
    ComboCalculatorQuantity = layout.addNumber("ComboCalculatorQuantity", "数量", 1, 0, format);
    ComboCalculatorExchange = layout.addNumber("ComboCalculatorExchange", "汇率", 1, 1, format);
    ComboCalculatorPrice = layout.addNumber("ComboCalculatorPrice", "单价", 1, 2, format);
    EditSupportPriority = layout.addEdit("EditSupportPriority", "优先", 1, 3);
    EditSupportPerformance = layout.addEdit("EditSupportPerformance", "指标", 2, 0);
    EditSupportTender = layout.addEdit("EditSupportTender", "招标", 2, 1);
    EditSupportMemo = layout.addEdit("EditSupportMemo", "备注", 2, 2);
    EditSupportResponsible = layout.addEdit("EditSupportResponsible", "制表", 2, 3);
    // The supplier field is a TDefineEdit, not made by addEdit, and is placed at row 0, column 4.
    EditSupportSupplier = new controls::TDefineEdit;
    EditSupportSupplier->setTicketPosition(controls::TicketPosition::Right);
    layout.add(EditSupportSupplier, QStringLiteral("EditSupportSupplier"), QStringLiteral("供应商"),
               0, 4);
}

// Only the text fields are listed; the three calculators are not.
QList<QWidget*> SupportEditor::SavingFields() const {
    return {EditSupportBH,     EditSupportMC,       EditSupportPH,          EditSupportSupplier,
            EditSupportTaitao, EditSupportPriority, EditSupportResponsible, EditSupportPerformance,
            EditSupportTender, EditSupportMemo};
}

void SupportEditor::ShowSupportRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    // With no open row there is nothing to show, and the fields keep what they held.
    if (!row.isActive() || row.isEmpty())
        return;
    EditSupportMC->setText(row.field(QStringLiteral("mc")).asString());
    EditSupportPH->setText(row.field(QStringLiteral("ph")).asString());
    EditSupportBH->setText(row.field(QStringLiteral("bh")).asString());
    EditSupportTaitao->setText(row.field(QStringLiteral("taitao")).asString());
    EditSupportResponsible->setText(row.field(QStringLiteral("responsible")).asString());
    EditSupportPriority->setText(row.field(QStringLiteral("priority")).asString());
    const double rate = row.field(QStringLiteral("exchange")).asFloat();
    ComboCalculatorQuantity->setValue(row.field(QStringLiteral("quantity")).asFloat());
    ComboCalculatorExchange->setValue(rate);
    // This mirrors saving: a non-zero rate shows price_dollar, and a zero rate shows price_rmb.
    ComboCalculatorPrice->setValue(
        row.field(rate != 0 ? QStringLiteral("price_dollar") : QStringLiteral("price_rmb"))
            .asFloat());
    EditSupportPerformance->setText(row.field(QStringLiteral("performance")).asString());
    EditSupportTender->setText(row.field(QStringLiteral("tender")).asString());
    EditSupportMemo->setText(row.field(QStringLiteral("memo")).asString());
    EditSupportSupplier->setText(row.field(QStringLiteral("supplier")).asString());
}

void SupportEditor::SaveSupportRecord() {
    // An empty name stops the whole save before anything is written.
    if (EditSupportMC->text().isEmpty()) {
        showRefusal(&m_window, kNoName);
        return;
    }
    // When calculatorValues gives no values, the save ends before the row is edited.
    const std::optional<QList<double>> values =
        calculatorValues(&m_window, {{ComboCalculatorQuantity, &kSupportQuantity},
                                     {ComboCalculatorExchange, &kExchangeRate}});
    if (!values)
        return;
    // Quantity and rate come back in the order they were given. The rate must be known before the
    // price is checked, because it chooses the price's range.
    const double quantity = values->at(0);
    const double rate = values->at(1);
    // With a rate the price is the foreign one.
    const std::optional<QList<double>> prices = calculatorValues(
        &m_window, {{ComboCalculatorPrice, rate != 0 ? &kForeignPrice : &kSupportPrice}});
    if (!prices)
        return;
    const double price = prices->at(0);
    platform::db::Query& row = m_workspace.rsCorvel;
    row.edit();
    saveTexts(row, {{"mc", EditSupportMC},
                    {"ph", EditSupportPH},
                    {"bh", EditSupportBH},
                    {"taitao", EditSupportTaitao},
                    {"responsible", EditSupportResponsible},
                    {"priority", EditSupportPriority}});
    saveChanged(row.field(QStringLiteral("quantity")), {ComboCalculatorQuantity}, quantity);
    saveChanged(row.field(QStringLiteral("exchange")), {ComboCalculatorExchange}, rate);
    // A rate means the price is foreign; the home values follow from it,
    // where quantity, rate or price changed.
    if (changedSinceLoad(
            {ComboCalculatorQuantity, ComboCalculatorExchange, ComboCalculatorPrice})) {
        // Example: quantity 10, rate 7 and price 2 give price_dollar 2, amount_dollar 20,
        // price_rmb 14 and amount_rmb 140. Rate 0 with price 5 gives 0, 0, 5 and 50.
        const double foreignPrice = rate != 0 ? price : 0;
        const double homePrice = rate != 0 ? rate * price : price;
        row.field(QStringLiteral("price_dollar")).setFloat(foreignPrice);
        row.field(QStringLiteral("amount_dollar")).setFloat(quantity * foreignPrice);
        row.field(QStringLiteral("price_rmb")).setFloat(homePrice);
        row.field(QStringLiteral("amount_rmb")).setFloat(quantity * homePrice);
    }
    saveTexts(row, {{"performance", EditSupportPerformance},
                    {"tender", EditSupportTender},
                    {"memo", EditSupportMemo},
                    {"supplier", EditSupportSupplier}});
    row.post();
    // The node under the current node keyed by the row's id takes the saved name.
    renameChildNode(m_workspace.FCurrentNode, row.field(QStringLiteral("id")).asString(),
                    row.field(QStringLiteral("mc")).asString());
    // The row is read again after the post.
    row.refresh();
}

} // namespace records
