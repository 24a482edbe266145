/*
 * Adapts a db::Query to a Qt table model. Columns are matched to query fields by name in m_fields,
 * which is rebuilt whenever the query resets its rows or the column list changes, and every cell
 * read goes through that mapping to the query's values. Signals from the query drive model resets
 * and row repaints, while edits go back to the query through moveTo, edit, setting the field and
 * post. followCurrentRow ties the current row of one or more views to the query's current row in
 * both directions, with an event filter so that hidden views catch up once they are shown.
 */
#include "platform/widgets/query_table_model.h"

#include "platform/db/query.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QRegularExpression>

namespace platform::widgets {

QueryTableModel::QueryTableModel(db::Query* query, QObject* parent)
    : QAbstractTableModel(parent), m_query(query) {
    connect(m_query, &db::Query::rowsReset, this, &QueryTableModel::resetFromQuery);
    connect(m_query, &db::Query::rowChanged, this, [this](int row) {
        // Skips a row the model does not hold, or a model with no columns, where index() would
        // give invalid ends.
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // Resets the model when the query goes, so views stop asking for its rows.
    connect(m_query, &QObject::destroyed, this, &QueryTableModel::resetFromQuery);
    // m_allFields starts true, so at construction every field of the query becomes a column.
    mapFields();
}

db::Query* QueryTableModel::query() const {
    return m_query;
}

void QueryTableModel::setColumns(const QVector<QueryColumn>& columns) {
    beginResetModel();
    // Given columns end all-field mode for good: an empty list afterwards means no columns, not
    // all fields.
    m_allFields = false;
    m_columns = columns;
    mapFields();
    endResetModel();
}

void QueryTableModel::setColumnTitle(int column, const QString& title) {
    // No signal is sent for a column out of range or a title that is unchanged.
    if (column < 0 || column >= m_columns.size() || m_columns[column].title == title)
        return;
    m_columns[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueryTableModel::resetFromQuery() {
    beginResetModel();
    mapFields();
    endResetModel();
}

void QueryTableModel::mapFields() {
    if (m_allFields) {
        m_columns.clear();
        // All-field mode rebuilds the columns from the query's current fields, so a statement
        // returning other fields gets new columns.
        for (int field = 0; m_query && field < m_query->fieldCount(); ++field)
            m_columns.append({m_query->fieldName(field), m_query->displayLabel(field),
                              m_query->isNumericField(field) ? Qt::AlignRight : Qt::AlignLeft});
    }
    m_fields.clear();
    for (const QueryColumn& column : std::as_const(m_columns))
        m_fields.append(
            column.fieldName.isEmpty() || !m_query ? -1 : m_query->fieldIndex(column.fieldName));
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    // An inactive query shows no rows while the columns stay, so the headers still show.
    return parent.isValid() || !m_query || !m_query->isActive() ? 0 : m_query->recordCount();
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_query)
        return {};
    const int field = fieldOf(index.column());
    switch (role) {
    case Qt::TextAlignmentRole:
        // Alignment is given even for a column without a field.
        return QVariant::fromValue(m_columns[index.column()].alignment | Qt::AlignVCenter);
    case Qt::DisplayRole: {
        if (field < 0)
            return {};
        // A BLOB cell shows empty text; its bytes come only through BytesRole.
        if (m_query->holdsBytes(index.row(), field))
            return QString();
        return oneLine(m_query->displayText(index.row(), field));
    }
    case Qt::EditRole:
        // EditRole gives the typed value rather than the display text, so an editor starts from
        // the value itself.
        return field < 0 ? QVariant() : m_query->value(index.row(), field);
    case BytesRole:
        if (field < 0 || !m_query->holdsBytes(index.row(), field))
            return {};
        return m_query->value(index.row(), field);
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[section].alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    return m_editable && index.isValid() && fieldOf(index.column()) >= 0 ? base | Qt::ItemIsEditable
                                                                         : base;
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int field = index.isValid() ? fieldOf(index.column()) : -1;
    if (!m_editable || role != Qt::EditRole || field < 0 || !m_query || !m_query->isActive())
        return false;
    // Leaving a cell as it was is no change to hold or write.
    if (value.toString() == m_query->value(index.row(), field).toString())
        return true;
    // field() takes no row, so the query is moved to the edited row before the row is put in edit
    // mode.
    m_query->moveTo(index.row());
    m_query->edit();
    m_query->field(field).setValue(value);
    m_query->post();
    return true;
}

QString QueryTableModel::oneLine(const QString& text) {
    // Compiled once; a run of breaks becomes one blank, so "a\r\nb" reads "a b".
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    // Text without breaks is returned without a copy being changed.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QString(text).replace(breaks, QStringLiteral(" "));
}

void QueryTableModel::followCurrentRow(QAbstractItemView* view) {
    // Ends with the model, which a view outlives when its grid is bound to
    // a query again, and does nothing once the view is gone.
    connect(m_query, &db::Query::afterScroll, this, [this, shown = QPointer(view)] {
        if (shown)
            showQueryRow(shown);
    });
    // After a reset the view has lost its current index, so the query's row is set again.
    connect(this, &QAbstractItemModel::modelReset, view, [this, view] { showQueryRow(view); });
    // A hidden view catches up when it is shown: many views may follow one
    // query, and only the shown one need move with every row.
    view->installEventFilter(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The comparison ends the loop: when showQueryRow moves the view to the query's
                // row, this handler finds both rows equal and leaves the query alone.
                if (m_query && current.isValid() && current.row() != m_query->currentRow())
                    m_query->moveTo(current.row());
            });
    showQueryRow(view);
}

bool QueryTableModel::eventFilter(QObject* watched, QEvent* event) {
    // Only views that still show this model react, and returning false lets the Show event go on
    // as usual.
    if (event->type() == QEvent::Show)
        if (auto* view = qobject_cast<QAbstractItemView*>(watched); view && view->model() == this)
            showQueryRow(view);
    return false;
}

void QueryTableModel::showQueryRow(QAbstractItemView* view) {
    // A hidden view is left alone; the Show event filter brings it up to date later.
    if (!view->isVisible())
        return;
    // Also while the query's controls are off: the query does not tell the
    // views again when they come back on unless its rows changed meanwhile.
    const int row = m_query ? m_query->currentRow() : -1;
    if (row < 0 || row >= rowCount())
        return;
    const QModelIndex current = view->currentIndex();
    // A view already on the row is left as it is, keeping its selection.
    if (current.isValid() && current.row() == row)
        return;
    // Keeps the view's current column, so following the query moves only up or down.
    const QModelIndex target = index(row, current.isValid() ? current.column() : 0);
    // A single-selection view gets the whole row selected; other modes move only the current
    // index, leaving a multiple selection the user made.
    const auto command = view->selectionMode() == QAbstractItemView::SingleSelection
                             ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                             : QItemSelectionModel::NoUpdate;
    view->selectionModel()->setCurrentIndex(target, command);
    view->scrollTo(target);
}

} // namespace platform::widgets
