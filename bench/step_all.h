#pragma once

// A statement stepped bare through sqlite3, every column of every row read
// as the type it holds: the floor of what our queries do with the same rows.

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

// Every value of the statement's current row, read as the type it holds.
inline void readRow(sqlite3_stmt* stmt) {
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, i));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, i));
            break;
        case SQLITE_TEXT:
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
            break;
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(sqlite3_column_blob(stmt, i));
            break;
        default:
            break;
        }
    }
}

// The number of rows stepped.
inline int stepAll(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        readRow(stmt);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

inline int stepAll(sqlite3* db, const QString& sql) {
    return stepAll(db, sql.toUtf8());
}

inline int stepAll(sqlite3* db, const char* sql) {
    return stepAll(db, QByteArray(sql));
}
