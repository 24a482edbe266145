/*
 * Writes test rows into my_money, one parameterised insert for each row, in the order given.
 */
#include "support/money_rows.h"

#include "platform/db/connection.h"

void insertMoneyRows(platform::db::Connection& c, const QVector<MoneyRow>& rows) {
    for (const MoneyRow& r : rows)
        c.execute("insert into my_money (id,projectid,atdate,amount,categoryout,categoryin,"
                  "accountid) values (?,?,?,?,?,?,?)",
                  {r.id, r.subject, r.date, r.amount, r.out, r.in, r.account});
}
