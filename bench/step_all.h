#pragma once

// A statement stepped bare through sqlite3, every column of every row read
// as text: the floor of what our queries do with the same rows.

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

inline void stepAll(sqlite3* db, const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_prepare_v2(db, utf8.constData(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
    sqlite3_finalize(stmt);
}
