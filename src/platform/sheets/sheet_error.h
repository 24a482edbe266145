#pragma once

#include <QString>
#include <stdexcept>

namespace platform::sheets {

// A workbook that cannot be read or written; message() is for the user.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

    static SheetError notWorkbook() { return SheetError(QStringLiteral("不是 Excel 工作簿。")); }
    static SheetError noWorksheet() { return SheetError(QStringLiteral("工作簿中没有工作表。")); }
    static SheetError damagedXls(const QString& why) {
        return SheetError(QStringLiteral("Excel 97-2003 工作簿已损坏：%1").arg(why));
    }

private:
    QString m_message;
};

} // namespace platform::sheets
