/*
 * Declares RecordBehaviours, which holds every record part of one main window and implements
 * core::RecordHooks by forwarding each hook to one part. Parts without a full type here are kept
 * in unique_ptr behind forward declarations. The accessors hand out references so that other code
 * can reach the parts.
 */
#pragma once

#include "core/main_window_parts.h"
#include "core/record_hooks.h"
#include "records/record_grid_drawing.h"
#include "records/record_sheet_export.h"
#include "records/record_sheet_import.h"
#include "records/record_summaries.h"
#include "records/support_totals.h"

#include <memory>

namespace records {

// Forward declarations are enough for the unique_ptr members, because the destructor is defined in
// the source file, where the full types are known.
class BankEditor;
class ChartButton;
class EditingPanel;
class FileReviewEditor;
class FilterBar;
class FriendEditor;
class MaterialEditor;
class MoneyEditor;
class MaterialRequests;
class PlanAssignment;
class PlanCompletion;
class PlanEditor;
class PlanGantt;
class PlanGanttChart;
class PieStatistics;
class RowClipboard;
class RowDeletion;
class SupportEditor;
class WorkEditor;

// The record subsystem of one main window: what the window's views, cursor
// moves and status line ask of the record kinds.
class RecordBehaviours final : public core::RecordHooks {
public:
    explicit RecordBehaviours(const core::MainWindowParts& parts);
    ~RecordBehaviours() override;

    // Each accessor dereferences a pointer that the constructor always sets, so it is valid for
    // the object's whole lifetime.
    EditingPanel& editingPanel() { return *m_editingPanel; }
    PlanEditor& planEditor() { return *m_planEditor; }
    PlanGantt& planGantt() { return *m_planGantt; }
    PlanGanttChart& ganttChart() { return *m_ganttChart; }
    PieStatistics& pieStatistics() { return *m_pieStatistics; }
    ChartButton& chartButton() { return *m_chartButton; }
    WorkEditor& workEditor() { return *m_workEditor; }
    FriendEditor& friendEditor() { return *m_friendEditor; }
    MoneyEditor& moneyEditor() { return *m_moneyEditor; }
    BankEditor& bankEditor() { return *m_bankEditor; }
    MaterialEditor& materialEditor() { return *m_materialEditor; }
    FileReviewEditor& fileReviewEditor() { return *m_fileReviewEditor; }
    SupportEditor& supportEditor() { return *m_supportEditor; }
    RowClipboard& rowClipboard() { return *m_rowClipboard; }
    RowDeletion& rowDeletion() { return *m_rowDeletion; }

    // Editing panel
    void rsCorvelAfterScroll() override;
    // Filter bar
    void ComboBoxFieldNameChange(QObject* sender) override;
    // Money editor
    void LoadMoneyPickLists(TreeNode* node) override;
    // Pie statistics
    void ShowMoneyPie() override;
    void ShowPersonPie() override;
    void FillPieCategories() override;
    // Finance and material summaries
    void ShowFinanceSummary() override;
    void ShowMaterialSummary(TreeNode* node) override;
    // Support editor
    void SumSupportTree(const QString& key) override;
    void RollUpSupportTotals(TreeNode* node) override;
    // Grid row clipboard
    void PopupMenuPasteRowClick() override;

private:
    // Declared first and so built first. m_summaries and m_supportTotals therefore exist when the
    // constructor body passes them to MaterialRequests and RowClipboard, and they are destroyed
    // last.
    RecordSummaries m_summaries;
    RecordGridDrawing m_gridDrawing;
    SupportTotals m_supportTotals;
    // Owned by its panel of the window.
    PlanGanttChart* m_ganttChart;
    // PlanGantt, declared after PlanEditor, is destroyed before it, and so never outlives the
    // editor it was given. ChartButton is likewise destroyed before PlanGantt and PieStatistics.
    std::unique_ptr<PlanEditor> m_planEditor;
    std::unique_ptr<PlanGantt> m_planGantt;
    std::unique_ptr<PieStatistics> m_pieStatistics;
    std::unique_ptr<ChartButton> m_chartButton;
    std::unique_ptr<WorkEditor> m_workEditor;
    std::unique_ptr<FriendEditor> m_friendEditor;
    std::unique_ptr<MoneyEditor> m_moneyEditor;
    std::unique_ptr<BankEditor> m_bankEditor;
    std::unique_ptr<MaterialEditor> m_materialEditor;
    std::unique_ptr<FileReviewEditor> m_fileReviewEditor;
    std::unique_ptr<SupportEditor> m_supportEditor;
    std::unique_ptr<PlanCompletion> m_planCompletion;
    std::unique_ptr<PlanAssignment> m_planAssignment;
    std::unique_ptr<MaterialRequests> m_materialRequests;
    // Declared after all eight editors, so it is destroyed before any of the editors whose
    // pointers it holds.
    std::unique_ptr<EditingPanel> m_editingPanel;
    std::unique_ptr<FilterBar> m_filterBar;
    std::unique_ptr<RowClipboard> m_rowClipboard;
    std::unique_ptr<RowDeletion> m_rowDeletion;
    // Initialized before the constructor body runs, but destroyed before every other member,
    // because destruction runs in reverse declaration order.
    SheetExport m_sheetExport;
    SheetImport m_sheetImport;
};

// Builds the record subsystem of the window `parts` come from.
std::unique_ptr<core::RecordHooks> CreateRecordHooks(const core::MainWindowParts& parts);

} // namespace records
