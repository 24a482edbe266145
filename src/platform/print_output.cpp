#include "platform/print_output.h"

#include "platform/safe_file.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace platform {

PrintOutput::PrintOutput(QPrinter& printer) : m_printer(printer), m_buffer(&m_bytes) {
    // A file named on a printer of any format is written as a PDF.
    if (printer.outputFileName().isEmpty())
        return;
    m_buffer.open(QIODevice::WriteOnly);
    m_pdf = std::make_unique<QPdfWriter>(&m_buffer);
    m_pdf->setPdfVersion(printer.pdfVersion());
    m_pdf->setResolution(printer.resolution());
    m_pdf->setPageLayout(printer.pageLayout());
    m_pdf->setTitle(printer.docName());
    m_pdf->setCreator(printer.creator());
}

PrintOutput::~PrintOutput() = default;

QPagedPaintDevice& PrintOutput::device() {
    if (m_pdf)
        return *m_pdf;
    return m_printer;
}

QRect PrintOutput::pageRect() const {
    if (m_pdf)
        return m_pdf->pageLayout().paintRectPixels(m_pdf->resolution());
    return m_printer.pageLayout().paintRectPixels(m_printer.resolution());
}

bool PrintOutput::begin(QPainter& painter) {
    if (painter.begin(&device()))
        return true;
    m_error = QStringLiteral("没有可用的打印机，无法打印。");
    return false;
}

bool PrintOutput::end(QPainter& painter) {
    painter.end();
    if (!m_pdf)
        return true;
    const QString failure = SafeFile::writeAll(m_printer.outputFileName(), m_bytes);
    if (failure.isEmpty())
        return true;
    m_error = failure + QStringLiteral("。");
    return false;
}

} // namespace platform
