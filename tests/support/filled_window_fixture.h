#pragma once

#include "support/main_window_fixture.h"

#include <QDate>
#include <QPoint>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace controls {
class DBGridTen;
}
namespace platform::db {
class Connection;
}
namespace platform::widgets {
class DCTree;
class TreeNode;
} // namespace platform::widgets

// The main window over a data file the test fills first: the file gets its
// tables, `fill` writes the rows, then `user` logs in with the initial
// password and the window opens with the calendar on `date`.
class FilledWindowFixture : public MainWindowFixture {
protected:
    using Fill = std::function<void(platform::db::Connection&)>;

    void SetUp() override {}
    void openFilled(const Fill& fill, const QString& user = QStringLiteral("tesmora"),
                    const QDate& date = QDate(2024, 5, 15));

    // The node reached from the roots of `tree` along the texts of `path`,
    // each step expanded so that the children below it are loaded.
    platform::widgets::TreeNode* nodeAt(platform::widgets::DCTree* tree, const QStringList& path);
    // The same node made the selected one, which shows its view.
    platform::widgets::TreeNode* select(platform::widgets::DCTree* tree, const QStringList& path);

    QString statusText();
    // The window closed and opened again on the same data file, as `user`.
    void reopen(const QString& user);
    // A close answered yes that stops halfway, the diary text typed in
    // unsaved; the window is left open on the information tree.
    void closeStoppedHalfway();

    // The row of the record query whose `field` is `value`; -1 when none.
    int recordRow(const QString& value, const QString& field = QStringLiteral("id"));
    // The centre of the first shown cell of `row` of `grid`, where a click chooses it.
    static QPoint rowCentre(controls::DBGridTen* grid, int row);

    // Ctrl-clicks `node`, adding it to the selection of `tree`.
    void addToSelection(platform::widgets::DCTree* tree, platform::widgets::TreeNode* node);

    QVariant scalar(const QString& sql);
    int count(const QString& table, const QString& where);
    // The ids of the rows of `table` that `where` picks, in order.
    QStringList ids(const QString& table, const QString& where = QStringLiteral("1=1"));
    // Every row of the tables a deletion or a move can reach, to compare
    // before and after.
    QStringList everyRow();
};
