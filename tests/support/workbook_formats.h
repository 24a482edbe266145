#pragma once

#include <QString>

#include <map>

// The number format and alignment each column of an .xlsx workbook's first
// sheet carries, read from the package itself (the workbook reader keeps
// only the cells).
struct ColumnStyle {
    QString numberFormat; // empty for the default
    QString alignment;    // "left", "right" or empty
    bool operator==(const ColumnStyle&) const = default;
};

// By column, from 1; columns without a style of their own are left out.
std::map<int, ColumnStyle> columnStyles(const QString& path);
