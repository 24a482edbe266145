#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

class QAbstractItemView;

namespace platform::db {
class Query;
}

namespace platform::widgets {

// A column of the model: the query's field by name (none for a column that
// shows no field, or whose field the current statement does not return),
// its title and the alignment of its cells.
struct QueryColumn {
    QString fieldName;
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Shows a query's rows to item views. Follows the query: reopened, sorted or
// requeried rows reset the model, a posted row repaints. Cells show the
// field's display text on one line.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw bytes of a BLOB field (its display text is empty).
    static constexpr int BytesRole = Qt::UserRole + 1;

    explicit QueryTableModel(db::Query* query, QObject* parent = nullptr);

    db::Query* query() const;

    // Without columns given, every field of the query is a column, titled by
    // its display label, numbers aligned right.
    void setColumns(const QVector<QueryColumn>& columns);
    const QVector<QueryColumn>& columns() const { return m_columns; }
    void setColumnTitle(int column, const QString& title);
    // The query's field index behind a column; -1 when there is none.
    int fieldOf(int column) const { return m_fields.value(column, -1); }

    // Keeps the view's current row and the query's current row the same,
    // whichever of them moves. The view must already show this model.
    void followCurrentRow(QAbstractItemView* view);

    // Cells of field columns take typed values: the query's row is edited
    // and posted at once (a query with batch updates holds the change back).
    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // A memo's line breaks become blanks so that it reads on one line.
    static QString oneLine(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetFromQuery();
    void mapFields();
    void showQueryRow(QAbstractItemView* view);

    // Dropped when the query goes first; the model is then empty.
    QPointer<db::Query> m_query;
    QVector<QueryColumn> m_columns;
    bool m_allFields = true;
    bool m_editable = false;
    QVector<int> m_fields;
};

} // namespace platform::widgets
