#include "controls/printer_choice.h"

#include "platform/ui/dialogs.h"
#include "platform/write_reason.h"

#include <QDir>

#include <QPrinter>
#include <QPrinterInfo>

namespace controls {

namespace {

std::function<bool()>& defaultPrinterProbe() {
    static std::function<bool()> probe;
    return probe;
}

bool hasDefaultPrinter() {
    const std::function<bool()>& probe = defaultPrinterProbe();
    return probe ? probe() : !QPrinterInfo::defaultPrinter().isNull();
}

} // namespace

bool choosePrinter(QPrinter& printer, PrinterChoice choice, const QString& caption, QWidget* parent,
                   int lastPage) {
    if (choice == PrinterChoice::DefaultFirst && hasDefaultPrinter())
        return true;
    return platform::ui::Dialogs::print(parent, &printer, caption, lastPage);
}

void setDefaultPrinterProbe(std::function<bool()> probe) {
    defaultPrinterProbe() = std::move(probe);
}

QString printFailure(const QPrinter& printer) {
    const QString file = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty())
        return QStringLiteral("没有可用的打印机，无法打印。");
    QString reason = platform::whyNotWritable(file);
    if (reason.isEmpty())
        reason = QStringLiteral("系统未能写入它");
    return QStringLiteral("无法写入文件“%1”：%2。").arg(QDir::toNativeSeparators(file), reason);
}

} // namespace controls
