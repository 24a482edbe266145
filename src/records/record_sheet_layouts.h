#pragma once

#include "platform/sheets/sheet.h"
#include "platform/sheets/workbook_writer.h"

#include <QString>

#include <optional>
#include <vector>

namespace records {

// What a sheet column holds: the record's position, or a value of the data
// file written as a typed cell and read back into a column of that type.
enum class ValueType { RowNumber, Text, Date, Integer, Float };

struct SheetColumn {
    QString header;
    QString source; // the field of the data file; empty for the row number
    ValueType type = ValueType::Text;
    QString numberFormat; // empty keeps the workbook's default
    platform::sheets::Alignment alignment = platform::sheets::Alignment::General;
    bool imported = false; // the import reads it back into `source`
};

// The nine record sheets.
enum class RecordSheet {
    Plans,
    WorkLog,
    Contacts,
    BankAccounts,
    Money,
    Stock,
    IssuedThisMonth,
    StoredFiles,
    Support,
};

struct SheetLayout {
    RecordSheet sheet;
    QString sheetName;
    QString table; // where imported rows go; empty for sheets that are not imported
    std::vector<SheetColumn> columns;
};

const SheetLayout& sheetLayout(RecordSheet sheet);

// The sheet the export writes for a node kind of the information tree.
std::optional<RecordSheet> exportSheetOf(int kind);

// A column of an imported row that takes its value from the selected node
// instead of the sheet.
struct NodeValue {
    enum class From { Key, Text };
    QString field;
    From from;
    std::vector<int> kinds; // empty: at every kind of the rule
};

// One recognition rule of the import: a header cell of row 1 and the kinds
// of the selected node at which a workbook is taken for the layout.
struct ImportRule {
    int headerColumn;
    QString header;
    std::vector<int> kinds;
    RecordSheet sheet;
    std::vector<NodeValue> nodeValues;
};

// The six rules, in the order they are tested.
const std::vector<ImportRule>& importRules();

// The first rule that holds for the sheet at a node of `kind`; none when the
// workbook does not match the node.
const ImportRule* recogniseSheet(const platform::sheets::Sheet& sheet, int kind);

} // namespace records
