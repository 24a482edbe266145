#pragma once

#include "core/record_grid.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVector>

namespace core {

// What the view dispatch knows of the selected node and its surroundings.
struct ViewContext {
    int kind = -1;
    QString key;        // K
    QString text;       // N
    QString parentText; // P
    QString grandText;  // G
    QString parentKey;  // PK
    int parentKind = -1;
    QString user; // U
    QString role;
    QDate date;      // D, the calendar date
    QDate today;     // T
    QDate firstCell; // first visible day cell of the month calendar
    QDate lastCell;  // last visible day cell
    // Looked up by the dispatch for the folder and file views.
    bool ownsFolder = false;       // kinds 50, 51: the user created the folder
    bool isUploader = false;       // kind 52
    bool ownsParentFolder = false; // kind 52
};

// A column of the view's grid that the dispatch shows, hides or captions.
struct ColumnSetting {
    QString field;
    int visible = -1; // -1 leaves it as it is
    QString caption;  // empty leaves it as it is
};

// The record view of one node of the information-management tree.
struct RecordView {
    enum class Surface { None, Calendar, Grid };

    QString sql; // for rsCorvel; empty for the money pie root
    bool dateParameter = false;
    QVector<QPair<QString, QString>> formats; // field, display format
    QVector<ColumnSetting> columns;
    bool readOnly = true;
    bool multiSelect = false;
    Surface surface = Surface::None;
    RecordGrid grid = RecordGrid::Plan;
    QColor calendarColour;
};

// The first and last day of the week, month and year ranges around D.
QDate weekFirst(const QDate& d);
QDate weekLast(const QDate& d);

// The money rows a node of kinds 20 to 24 or 26 stands for, as a condition:
// its day, week, month or year around D, or its subject or account up to D.
QString moneyRowsOf(const ViewContext& context);

// The ids of the plans with a participant whose name passes `nameTest` (what
// follows the column in a comparison, such as sqlIsAccount(user)), as a
// sub-select in parentheses.
QString plansWithParticipant(const QString& nameTest);

// The start of a statement over every stored file with `user`'s own review
// beside it, up to and including its "Where ".
QString storedFilesWithOwnReview(const QString& user);

// The statement and settings of a kind of the information-management tree;
// an empty statement and no surface for kinds without a record view.
RecordView recordView(const ViewContext& context);

} // namespace core
