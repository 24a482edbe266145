#pragma once

#include <QPair>
#include <QString>
#include <QVector>

namespace records {

// Who searches, and where: what the user's role lets the search show.
struct SearchScope {
    int kind = -1;
    QString user;
    QString role;
    // The node lies in the document tree rather than the information tree.
    bool documents = false;
};

// The statement that searches the whole table or view of a kind's records
// for `conditions` (kept in parentheses after the limits of the user's
// role), with the display formats set after it opens.
struct FilterSearch {
    QString sql; // empty for a kind that runs no search
    QVector<QPair<QString, QString>> formats;
};

FilterSearch filterSearch(const SearchScope& scope, const QString& conditions);

} // namespace records
