#include "records/record_sheet_import.h"

#include "core/action_binding.h"
#include "core/command_states.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/record_ids.h"
#include "core/workspace.h"
#include "platform/db/connection.h"
#include "platform/db/prepared_command.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/sheets/cell_reference.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/workbook_reader.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/dc_tree.h"
#include "records/contact_names.h"
#include "records/node_reload.h"
#include "records/number_ranges.h"
#include "records/record_sheet_layouts.h"
#include "records/record_sheet_values.h"
#include "records/status_progress.h"

#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace records {

using platform::sheets::Sheet;
using platform::sheets::SheetError;
using platform::ui::Dialogs;

namespace {

const QString kOpenCaption = QStringLiteral("选择要导入的信息管理文件");
const QString kOpenFilter = QStringLiteral("Microsoft Excel 工作薄(*.xls *.xlsx)");
const QString kImporting = QStringLiteral(" 数据导入正在执行，请稍候……");
const QString kImported = QStringLiteral(" 数据导入成功，共有%1条数据导入数据库。");
const QString kImportFailed =
    QStringLiteral(" 数据导入过程中出现未知错误，请对照模板建立导入文件。");
const QString kNotRecognised = QStringLiteral("文件格式不匹配，请对照模板建立导入文件。");
const QString kNameTaken = QStringLiteral("第 %1 行：保存失败！姓名“%2”已经存在。");
const QString kTooManyRows = QStringLiteral("工作表的数据多于 %1 行。");
const QString kTooMuchText = QStringLiteral("：导入的文字合计超过 %1 MB（%2 字节）。");

const QString kInsertMembership =
    QStringLiteral("Insert Into my_department_menber (id,friendid,departmentid) Values (?,?,?)");

// A refusal of a row or a cell names them; the sheet is named here.
template <class Action> void inSheet(const Sheet& sheet, Action action) {
    try {
        action();
    } catch (const SheetError& e) {
        throw SheetError(platform::sheets::sheetPlace(sheet.name()) + e.message());
    }
}

// The number of data rows: from row 2 down to the first whose column 2 is
// empty. A column 2 that cannot be read is no empty one.
int dataRows(const Sheet& sheet) {
    for (int rows = 0;; ++rows) {
        const int row = rows + 2;
        const platform::sheets::Cell stop = sheet.cell(row, 2);
        inSheet(sheet, [&] { checkReadable(stop, row, 2); });
        if (cellText(stop).trimmed().isEmpty())
            return rows;
        if (rows == SheetImport::kMaxRows)
            throw SheetError(kTooManyRows.arg(SheetImport::kMaxRows));
    }
}

// The declared length of each text column of `table` that has one, as the
// data file's schema gives it ("nvarchar(128)"); memo columns have none.
QHash<QString, int> declaredLengths(platform::db::Connection& connection, const QString& table) {
    static const QRegularExpression sized(QStringLiteral(R"(char\s*\(\s*(\d+)\s*\))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QHash<QString, int> lengths;
    platform::db::Statement columns(
        connection.handle(),
        QStringLiteral("PRAGMA table_info(%1)").arg(platform::db::sqlName(table)));
    while (columns.step()) {
        const QRegularExpressionMatch m = sized.match(columns.value(2).toString());
        if (m.hasMatch())
            lengths.insert(columns.value(1).toString().toLower(), m.captured(1).toInt());
    }
    return lengths;
}

// The records that the rows of one workbook become: each row's values from
// its sheet columns, the values the selected node gives, and the columns
// computed from them; one new record id a row.
class ImportedRecords {
public:
    ImportedRecords(platform::db::Connection& connection, const ImportRule& rule,
                    platform::widgets::TreeNode& node)
        : m_connection(connection), m_sheet(rule.sheet) {
        const SheetLayout& layout = sheetLayout(rule.sheet);
        const QHash<QString, int> lengths = declaredLengths(connection, layout.table);
        slot(QStringLiteral("id"));
        for (size_t i = 0; i < layout.columns.size(); ++i) {
            const SheetColumn& column = layout.columns[i];
            if (!column.imported)
                continue;
            const auto length = lengths.constFind(column.source.toLower());
            m_fromSheet.push_back(
                {int(i) + 1, slot(column.source), &column,
                 length == lengths.cend() ? std::nullopt : std::optional<int>(*length),
                 numberRangeOf(layout.table, column.source)});
        }
        for (const NodeValue& value : rule.nodeValues) {
            if (!value.kinds.empty() && !core::isKindOf(node.imageIndex(), value.kinds))
                continue;
            const int at = slot(value.field);
            // The node's value stands for the sheet's column.
            std::erase_if(m_fromSheet, [at](const FromSheet& f) { return f.slot == at; });
            m_fromNode.push_back(
                {at, value.from == NodeValue::From::Key ? node.dataText() : node.text()});
        }
        if (m_sheet == RecordSheet::Stock)
            slot(QStringLiteral("zj"));
        if (m_sheet == RecordSheet::Contacts)
            m_departmentId = node.dataText();
        m_insert = std::make_unique<platform::db::PreparedCommand>(
            connection,
            QStringLiteral("Insert Into %1 (%2) Values (%3)")
                .arg(layout.table, m_fields.join(QLatin1Char(',')),
                     QStringList(m_fields.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    }

    // Refuses the sheet when a cell the rows 2 to `last` give a record holds
    // no value that can be read, before any is added.
    void checkReadable(const Sheet& sheet, int last) const {
        for (const Sheet::Entry& e : sheet.entries())
            if (e.row >= 2 && e.row <= last &&
                std::any_of(m_fromSheet.begin(), m_fromSheet.end(),
                            [&](const FromSheet& f) { return f.column == e.column; }))
                records::checkReadable(e.cell, e.row, e.column);
    }

    // Refuses the sheet, before any row is added, when the texts that rows 2
    // to `last` give their records pass what one import stores, each cell's
    // text counted as it will be stored however many cells share it; names
    // the cell that passes it. Counting stops at a text its column refuses:
    // the import stops there anyway.
    void checkTextBound(const Sheet& sheet, int last) const {
        qint64 bytes = 0;
        for (const Sheet::Entry& e : sheet.entries()) {
            if (e.row > last)
                break;
            const auto f =
                std::find_if(m_fromSheet.begin(), m_fromSheet.end(),
                             [&](const FromSheet& from) { return from.column == e.column; });
            if (e.row < 2 || f == m_fromSheet.end() || f->into->type != ValueType::Text)
                continue;
            QString text;
            try {
                text = importValue(e.cell, *f->into, f->maxLength, f->range, e.row, e.column)
                           .toString();
            } catch (const SheetError&) {
                return;
            }
            bytes += text.toUtf8().size();
            if (bytes > SheetImport::kMaxTextBytes)
                throw SheetError(platform::sheets::cellPlace(e.row, e.column) +
                                 kTooMuchText.arg(SheetImport::kMaxTextBytes / (1024 * 1024))
                                     .arg(SheetImport::kMaxTextBytes));
        }
    }

    // Adds the record of sheet row `row`. Throws SheetError for a cell its
    // column cannot take or a contact name that is taken, or the engine's
    // error; a row that fails adds nothing.
    void add(const Sheet& sheet, int row) {
        QVariantList values(m_fields.size());
        const QString id = core::newRecordId();
        values[0] = id;
        for (const FromSheet& f : m_fromSheet) {
            values[f.slot] = importValue(sheet.cell(row, f.column), *f.into, f.maxLength, f.range,
                                         row, f.column);
        }
        for (const auto& [at, value] : m_fromNode)
            values[at] = value;
        compute(values);
        if (m_sheet != RecordSheet::Contacts) {
            m_insert->execute(values);
            return;
        }
        const QString name = values[slotOf("name")].toString();
        if (contactNameTaken(m_connection, name))
            throw SheetError(kNameTaken.arg(row).arg(name));
        platform::db::Transaction contact(m_connection);
        m_insert->execute(values);
        m_connection.execute(kInsertMembership, {id, id, m_departmentId});
        contact.commit();
    }

private:
    struct FromSheet {
        int column;
        int slot;
        const SheetColumn* into;
        std::optional<int> maxLength; // none for a memo
        const NumberRange* range;     // none for a text or a date
    };

    int slot(const QString& field) {
        if (!m_slots.contains(field)) {
            m_slots.insert(field, int(m_fields.size()));
            m_fields.append(field);
        }
        return m_slots.value(field);
    }
    int slotOf(const char* field) const { return m_slots.value(QLatin1String(field)); }
    double number(const QVariantList& values, const char* field) const {
        return values[slotOf(field)].toDouble(); // an empty one counts as 0
    }
    void set(QVariantList& values, const char* field, double value) const {
        values[slotOf(field)] = value;
    }

    void compute(QVariantList& values) const {
        if (m_sheet == RecordSheet::Stock) {
            const double total = number(values, "jg") * number(values, "sl") + number(values, "yf");
            set(values, "zj", QString::number(total, 'f', 3).toDouble());
        } else if (m_sheet == RecordSheet::Support) {
            const double quantity = number(values, "quantity");
            const double exchange = number(values, "exchange");
            if (exchange == 0) {
                set(values, "amount_rmb", quantity * number(values, "price_rmb"));
                set(values, "price_dollar", 0);
                set(values, "amount_dollar", 0);
            } else {
                const double dollars = quantity * number(values, "price_dollar");
                set(values, "amount_dollar", dollars);
                set(values, "price_rmb", exchange * number(values, "price_dollar"));
                set(values, "amount_rmb", exchange * dollars);
            }
        }
    }

    platform::db::Connection& m_connection;
    RecordSheet m_sheet;
    QStringList m_fields;
    QHash<QString, int> m_slots;
    std::vector<FromSheet> m_fromSheet;
    std::vector<std::pair<int, QVariant>> m_fromNode;
    QString m_departmentId;
    std::unique_ptr<platform::db::PreparedCommand> m_insert;
};

} // namespace

SheetImport::SheetImport(QWidget& window, core::Workspace& workspace,
                         const core::MainMenuControls& menu,
                         const core::NavigatorControls& navigator,
                         const core::StatusControls& status, core::CommandStates& commandStates,
                         core::TreeLoading& treeLoading, core::ViewDispatch& viewDispatch)
    : m_window(window), m_workspace(workspace), m_navigator(navigator), m_status(status),
      m_commandStates(commandStates), m_treeLoading(treeLoading), m_viewDispatch(viewDispatch) {
    core::bindAction(menu.MenuFileBatchInputCorvel, &window, this,
                     &SheetImport::MenuFileBatchInputCorvelClick);
}

void SheetImport::MenuFileBatchInputCorvelClick() {
    const platform::widgets::NodeRef node = m_workspace.FCurrentNode;
    if (!node || node->tree() != m_navigator.TreeCorvel ||
        !core::viewCommandOn(core::ViewCommand::BatchInputCorvel, m_commandStates.contextOf({})))
        return;
    const QString path = Dialogs::openFile(&m_window, kOpenCaption, kOpenFilter);
    if (path.isEmpty())
        return;
    const std::optional<QString> outcome = BatchInputCorvelExcel(path, node);
    core::reportErrors(&m_window, [&] { reloadNode(m_treeLoading, m_viewDispatch, node); });
    // Written after the node's view, which may write the line itself.
    if (outcome)
        m_status.StatusBar->setText(*outcome);
}

std::optional<QString> SheetImport::BatchInputCorvelExcel(const QString& path, TreeNode* node) {
    platform::db::Connection& connection = m_workspace.ADOConnection;
    try {
        StatusProgress progress(*m_status.StatusBar, kImporting);
        const Sheet sheet = platform::sheets::readWorkbook(path);
        const ImportRule* rule = recogniseSheet(sheet, node->imageIndex());
        if (!rule) {
            Dialogs::message(&m_window, kNotRecognised, platform::ui::Icon::Error);
            return std::nullopt;
        }
        const int rows = dataRows(sheet);
        ImportedRecords records(connection, *rule, *node);
        inSheet(sheet, [&] {
            records.checkReadable(sheet, rows + 1);
            records.checkTextBound(sheet, rows + 1);
        });
        platform::db::Transaction transaction(connection);
        int posted = 0;
        try {
            for (int row = 2; row < rows + 2; ++row) {
                inSheet(sheet, [&] { records.add(sheet, row); });
                progress.step(++posted, rows);
            }
        } catch (...) {
            // The rows before the one that failed stay; its own error is the
            // one to report.
            try {
                transaction.commit();
            } catch (const platform::db::Error&) {
            }
            throw;
        }
        transaction.commit();
        return kImported.arg(posted);
    } catch (const SheetError& e) {
        Dialogs::message(&m_window, e.message(), platform::ui::Icon::Error);
    } catch (const platform::db::Error& e) {
        Dialogs::message(&m_window, e.message(), platform::ui::Icon::Error);
    }
    return kImportFailed;
}

} // namespace records
