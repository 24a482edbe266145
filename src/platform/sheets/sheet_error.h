#pragma once

#include <QString>
#include <stdexcept>

namespace platform::sheets {

// The kinds of .xls workbook as refusals name them: by the format of the
// workbook stream once it is known, before that by the container alone,
// which both kinds share.
enum class XlsKind { Container, Excel97, Excel5 };

inline QString xlsKindName(XlsKind kind) {
    switch (kind) {
    case XlsKind::Excel97:
        return QStringLiteral("Excel 97-2003 工作簿");
    case XlsKind::Excel5:
        return QStringLiteral("Excel 5.0/95 工作簿");
    case XlsKind::Container:
        break;
    }
    return QStringLiteral("Excel 工作簿（.xls）");
}

// A workbook that cannot be read or written; message() is for the user.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

    static SheetError notWorkbook() { return SheetError(QStringLiteral("不是 Excel 工作簿。")); }
    static SheetError noWorksheet() { return SheetError(QStringLiteral("工作簿中没有工作表。")); }
    static SheetError damagedXls(XlsKind kind, const QString& why) {
        return SheetError(QStringLiteral("%1已损坏：%2").arg(xlsKindName(kind), why));
    }

private:
    QString m_message;
};

} // namespace platform::sheets
