#pragma once

#include "platform/db/connection.h"
#include "support/data_file.h"

#include <QByteArray>

// A few rows of every table, with Chinese texts and a quote in a name, for
// views and trees around the calendar date 2024-05-15 (a Wednesday).
// Accounts: tesmora (A), 张三 (A), 李四 (B), 王五 (C), O'Neil 赵 (F),
// 钱六 (E), 孙七 (D), all with the initial password.
void fillSampleData(platform::db::Connection& c);

// A small red picture as PNG bytes, for the stored files that show one.
QByteArray redPng();

// A fresh data file given its tables by the first login's bootstrap and the
// sample rows above, with a connection open on it.
struct SampleDataFile {
    SampleDataFile();

    DataFile file;
    platform::db::Connection connection;
};
