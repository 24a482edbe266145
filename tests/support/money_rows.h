#pragma once

#include <QString>
#include <QVector>

namespace platform::db {
class Connection;
}

// A row of my_money as the tests write it.
struct MoneyRow {
    const char* id;
    QString subject;
    const char* date;
    double amount;
    const char* out; // the expense category
    const char* in;  // the income category
    QString account;
};

void insertMoneyRows(platform::db::Connection& c, const QVector<MoneyRow>& rows);
