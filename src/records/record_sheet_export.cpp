/*
 * Exports the records behind the selected node of the record tree to a new .xlsx workbook. The
 * menu handler checks the node and the command state, maps the node's kind to a record sheet and
 * asks for a path. BatchOutputCorvelExcel then creates a SheetRows, which writes the header and
 * column formats and keeps progress and cut cells. It picks one writer: plan and support subtrees
 * read the whole table and walk it from the node, stored files are written with their reviews, and
 * anything else copies the shown record query. Sheet and data errors end in an error status and
 * message.
 */
#include "records/record_sheet_export.h"

#include "core/account_name.h"
#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_writer.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"
#include "records/record_sheet_values.h"
#include "records/status_progress.h"

#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QStringList>

namespace records {

using platform::db::Query;
using platform::db::sqlText;
using platform::ui::Dialogs;

namespace {

const QString kSaveCaption = QStringLiteral("文件导出为...");
const QString kSaveFilter = QStringLiteral("Microsoft Excel 工作薄(*.xlsx)");
const QString kWorkbookSuffix = QStringLiteral("xlsx");
const QString kExporting = QStringLiteral(" 数据导出正在执行，请稍候……");
// The cut-cells note from SheetRows::cutCells is appended to this text, or nothing when no cell
// was cut.
const QString kExported = QStringLiteral(" 数据成功导出到 %1 文件中。");
// With five cut cells, the first three places are joined and followed by the count, giving "…、…、…等
// 5 个单元格".
const QString kCutCells = QStringLiteral("%1的文字超过 %2 字，已截断。");
const QString kCellPlace = QStringLiteral("第 %1 行第 %2 列");
const QString kMoreCells = QStringLiteral("等 %1 个单元格");
constexpr qsizetype kCutCellsNamed = 3; // more would not fit the status line
const QString kExportFailed =
    QStringLiteral(" 数据导出过程中发生错误。请确认已经安装Microsoft Excel。");

// The whole table is read in one statement; the subtree is found in memory by writeTree.
const QString kSelectAllPlans = QStringLiteral("Select * From my_plan Order By project");
const QString kSelectAllSupport = QStringLiteral("Select * From my_support Order By bh");
// %1 takes the name condition that core::sqlIsAccount builds for the current user.
const QString kSelectParticipantPlans = QStringLiteral(
    "Select projectid From my_project Where friendid in (Select id From my_friend Where name%1)");
const QString kSelectFolderOwner = QStringLiteral("Select ur From my_doct Where id=%1");
// %1 is the file's id as SQL text; kOwnReviewOnly and then kByReader are appended in that order.
const QString kSelectReviews =
    QStringLiteral("Select reader,score,remark From my_reader Where bb=%1");
const QString kOwnReviewOnly = QStringLiteral(" And reader%1");
const QString kByReader = QStringLiteral(" Order By reader");

// The stored-files sheet: the file in columns 1 to 6, its review count and
// score total the last two of them; a review in the columns after.
constexpr int kFileColumns = 6;
// The file fields without totals are those of columns 1 to kFirstTotalColumn - 1, which is 4 of
// the 6.
constexpr int kFirstTotalColumn = 5;

// Record ids compare as the data file compares text: without regard to case.
QString idKey(const QVariant& id) {
    // Used for every id and parent id in hashes and sets, so "AbC" and "abc" meet as one record.
    return id.toString().toCaseFolded();
}

// The name the workbook is saved under: the export writes .xlsx only.
QString workbookPath(const QString& chosen) {
    // "report.XLSX" is kept as it is, "report" becomes "report.xlsx", and "report.xls" becomes
    // "report.xls.xlsx".
    return QFileInfo(chosen).suffix().compare(kWorkbookSuffix, Qt::CaseInsensitive) == 0
               ? chosen
               : chosen + QLatin1Char('.') + kWorkbookSuffix;
}

bool hasManagerRole(const core::Workspace& workspace) {
    return workspace.LoginState.CurrentRole == QLatin1String("A");
}

} // namespace

// The sheet being written: its header and column formats, then one record
// after another, with the progress in the status line.
class SheetExport::SheetRows {
public:
    // The header goes in sheet row 1, with columns numbered from 1; a column format is set only
    // when it differs from the default.
    SheetRows(const SheetLayout& layout, QLabel& statusLine)
        : m_layout(layout), m_writer(layout.sheetName), m_progress(statusLine, kExporting) {
        for (size_t i = 0; i < layout.columns.size(); ++i) {
            const SheetColumn& column = layout.columns[i];
            const int c = int(i) + 1;
            m_writer.writeText(1, c, column.header);
            if (!column.numberFormat.isEmpty() ||
                column.alignment != platform::sheets::Alignment::General)
                m_writer.setColumnFormat(c, column.numberFormat, column.alignment);
        }
    }

    const SheetLayout& layout() const { return m_layout; }
    StatusProgress& progress() { return m_progress; }

    // The fields of `query` behind the sheet columns first..last (from 1);
    // -1 for the row number. Throws when the query lacks one.
    std::vector<int> fieldsOf(const Query& query, int first, int last) const {
        std::vector<int> fields;
        for (int c = first; c <= last; ++c) {
            const SheetColumn& column = m_layout.columns[size_t(c - 1)];
            if (column.type == ValueType::RowNumber) {
                fields.push_back(-1);
                continue;
            }
            const int field = query.fieldIndex(column.source);
            if (field < 0)
                throw platform::db::Error(QStringLiteral("找不到字段“%1”。").arg(column.source));
            fields.push_back(field);
        }
        return fields;
    }

    // Writes the record of `queryRow` into the sheet columns from `first` on,
    // one per entry of `fields`.
    void write(int sheetRow, const Query& query, int queryRow, const std::vector<int>& fields,
               int rowNumber, int first = 1) {
        // Column c is taken from `first`, so review fields starting at column 7 line up with their
        // layout columns; -1 entries write `rowNumber`.
        for (size_t i = 0; i < fields.size(); ++i) {
            const int c = first + int(i);
            const SheetColumn& column = m_layout.columns[size_t(c - 1)];
            if (writeValue(m_writer, sheetRow, c, column.type,
                           fields[i] < 0 ? QVariant(rowNumber) : query.value(queryRow, fields[i])))
                m_cutCells.append(kCellPlace.arg(sheetRow).arg(c));
        }
    }

    // Which cells were written cut; empty when none.
    QString cutCells() const {
        if (m_cutCells.isEmpty())
            return {};
        // Only the first kCutCellsNamed places are named; the count covers all of them.
        QString named = m_cutCells.mid(0, kCutCellsNamed).join(QStringLiteral("、"));
        if (m_cutCells.size() > kCutCellsNamed)
            named += kMoreCells.arg(m_cutCells.size());
        return kCutCells.arg(named).arg(platform::sheets::maxCellTextLength);
    }

    // Every row of the query in its current order, numbered from 1.
    void writeAll(const Query& query) {
        // Data rows start at sheet row 2, under the header.
        const std::vector<int> fields = fieldsOf(query, 1, int(m_layout.columns.size()));
        for (int row = 0; row < query.recordCount(); ++row) {
            write(row + 2, query, row, fields, row + 1);
            m_progress.step(row + 1, query.recordCount());
        }
    }

    void save(const QString& path) { m_writer.save(path); }

private:
    const SheetLayout& m_layout;
    platform::sheets::WorkbookWriter m_writer;
    StatusProgress m_progress;
    QStringList m_cutCells;
};

SheetExport::SheetExport(QWidget& window, core::Workspace& workspace,
                         const core::MainMenuControls& menu,
                         const core::NavigatorControls& navigator,
                         const core::StatusControls& status, core::CommandStates& commandStates)
    : m_window(window), m_workspace(workspace), m_navigator(navigator), m_status(status),
      m_commandStates(commandStates) {
    core::bindAction(menu.MenuFileBatchOutputCorvel, &window, this,
                     &SheetExport::MenuFileBatchOutputCorvelClick);
}

void SheetExport::MenuFileBatchOutputCorvelClick() {
    TreeNode* node = m_workspace.FCurrentNode;
    // Each guard returns silently, with no message.
    if (!node || node->tree() != m_navigator.TreeCorvel ||
        !core::viewCommandOn(core::ViewCommand::BatchOutputCorvel, m_commandStates.contextOf({})))
        return;
    // A node kind without a record sheet exports nothing.
    const std::optional<RecordSheet> sheet = exportSheetOf(node->imageIndex());
    if (!sheet)
        return;
    // The node's text plus .xlsx is offered as the file name.
    const QString chosen = Dialogs::saveFile(
        &m_window, kSaveCaption, node->text() + QLatin1Char('.') + kWorkbookSuffix, kSaveFilter);
    if (chosen.isEmpty())
        return;
    BatchOutputCorvelExcel(node, *sheet, workbookPath(chosen));
}

void SheetExport::BatchOutputCorvelExcel(TreeNode* node, RecordSheet sheet, const QString& path) {
    QString failure;
    try {
        // Built inside the try, so failures while writing the header are reported like any other
        // failure.
        SheetRows out(sheetLayout(sheet), *m_status.StatusBar);
        const int kind = node->imageIndex();
        // Only project-root and plan nodes export the plan subtree; a Plans sheet on any other
        // kind copies the shown query.
        if (sheet == RecordSheet::Plans &&
            core::isKindOf(kind, {core::nkProjectRoot, core::nkPlan}))
            WritePlanTree(out, node->dataText());
        else if (sheet == RecordSheet::Support)
            WriteSupportTree(out, node->dataText());
        else if (sheet == RecordSheet::StoredFiles)
            WriteStoredFiles(out, node->dataText());
        else
            out.writeAll(m_workspace.rsCorvel);
        // Saved only after every row is written; the status line names the final path, including
        // any added suffix.
        out.save(path);
        m_status.StatusBar->setText(kExported.arg(path) + out.cutCells());
        return;
    } catch (const platform::sheets::SheetError& e) {
        failure = e.message();
    } catch (const platform::db::Error& e) {
        failure = e.message();
    }
    // The failure status replaces the progress text before the message is shown.
    m_status.StatusBar->setText(kExportFailed);
    core::showError(&m_window, failure);
}

// The plan and its sub-plans; a user without the manager's role gets only
// the plans he takes part in, as his plan views show them.
void SheetExport::WritePlanTree(SheetRows& out, const QString& planId) {
    // No set means no filter, while an empty set hides every plan.
    std::optional<QSet<QString>> shown;
    if (!hasManagerRole(m_workspace)) {
        Query participant(m_workspace.ADOConnection);
        participant.setSql(
            kSelectParticipantPlans.arg(core::sqlIsAccount(m_workspace.LoginState.CurrentUser)));
        participant.open();
        shown.emplace();
        for (int row = 0; row < participant.recordCount(); ++row)
            shown->insert(idKey(participant.value(row, 0)));
    }
    writeTree(out, kSelectAllPlans, planId, shown);
}

void SheetExport::WriteSupportTree(SheetRows& out, const QString& itemId) {
    writeTree(out, kSelectAllSupport, itemId, std::nullopt);
}

// Depth first from the root: each record, then its children in the
// statement's order. A record met again (a parent chain that loops) ends
// that branch.
void SheetExport::writeTree(SheetRows& out, const QString& selectAll, const QString& rootId,
                            const std::optional<QSet<QString>>& shown) {
    // Opening can throw a db error, which BatchOutputCorvelExcel catches.
    Query records(m_workspace.ADOConnection);
    records.setSql(selectAll);
    records.open();
    const int id = records.fieldIndex(QStringLiteral("id"));
    const int parent = records.fieldIndex(QStringLiteral("parentid"));
    // A duplicated id keeps the last row read, since insert replaces the earlier one.
    QHash<QString, int> rowOf;
    QHash<QString, QList<int>> childrenOf;
    for (int row = 0; row < records.recordCount(); ++row) {
        rowOf.insert(idKey(records.value(row, id)), row);
        childrenOf[idKey(records.value(row, parent))].append(row);
    }

    std::vector<int> order;
    QSet<QString> seen;
    // A stack of ids; the root's own row may be missing, and its children are still walked.
    std::vector<QString> pending{idKey(rootId)};
    while (!pending.empty()) {
        const QString key = pending.back();
        pending.pop_back();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // A hidden record is still descended, so a shown sub-plan under a hidden parent is still
        // written.
        if (rowOf.contains(key) && (!shown || shown->contains(key)))
            order.push_back(rowOf.value(key));
        const QList<int> children = childrenOf.value(key);
        // Children are pushed in reverse, so with child rows 3 and 7, row 7 is pushed first and
        // row 3 is popped first, keeping the statement's order.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(idKey(records.value(*child, id)));
    }

    const std::vector<int> fields = out.fieldsOf(records, 1, int(out.layout().columns.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        // Rows are numbered by their place in the walk, not by their place in the table.
        out.write(int(i) + 2, records, order[i], fields, int(i) + 1);
        out.progress().step(int(i) + 1, int(order.size()));
    }
}

// The folder's files as its view lists them, each with its reviews below:
// every review for a manager, the file's uploader and the folder's keeper,
// who see them all in the file's view; otherwise the user's own review, and
// no totals.
void SheetExport::WriteStoredFiles(SheetRows& out, const QString& folderId) {
    const QString user = m_workspace.LoginState.CurrentUser;
    Query lookUp(m_workspace.ADOConnection);
    lookUp.setSql(kSelectFolderOwner.arg(sqlText(folderId)));
    lookUp.open();
    // A folder with no owner row is kept by nobody.
    const bool keepsFolder =
        !lookUp.isEmpty() && core::isAccountName(lookUp.value(0, 0).toString(), user);

    const Query& files = m_workspace.rsCorvel;
    const std::vector<int> fileFields = out.fieldsOf(files, 1, kFileColumns);
    const std::vector<int> withoutTotals(fileFields.begin(),
                                         fileFields.begin() + kFirstTotalColumn - 1);
    const int id = files.fieldIndex(QStringLiteral("id"));
    const int uploader = files.fieldIndex(QStringLiteral("fileu"));
    const int columns = int(out.layout().columns.size());
    // Points at the last sheet row used; row 1 is the header.
    int sheetRow = 1;
    for (int row = 0; row < files.recordCount(); ++row) {
        ++sheetRow;
        // Decided per file, because the uploader differs from row to row.
        const bool seesAll = hasManagerRole(m_workspace) || keepsFolder ||
                             core::isAccountName(files.value(row, uploader).toString(), user);
        out.write(sheetRow, files, row, seesAll ? fileFields : withoutTotals, row + 1);
        QString sql = kSelectReviews.arg(sqlText(files.value(row, id).toString()));
        if (!seesAll)
            sql += kOwnReviewOnly.arg(core::sqlIsAccount(user));
        // The one query is reused, first for the owner lookup and then for each file's reviews, so
        // it is closed before its statement changes.
        lookUp.close();
        lookUp.setSql(sql + kByReader);
        lookUp.open();
        // Review fields fill columns 7 to the end of the layout.
        const std::vector<int> reviewFields = out.fieldsOf(lookUp, kFileColumns + 1, columns);
        for (int review = 0; review < lookUp.recordCount(); ++review)
            out.write(sheetRow + review, lookUp, review, reviewFields, 0, kFileColumns + 1);
        // With three reviews on row r, the reviews fill rows r to r+2 and sheetRow advances by 2.
        // With none, it advances by 0, so the next file takes row r+1.
        sheetRow += std::max(lookUp.recordCount(), 1) - 1;
        out.progress().step(row + 1, files.recordCount());
    }
}

} // namespace records
