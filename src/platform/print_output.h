#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QRect>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace platform {

// Where a print job's pages go. A printer takes them as they are drawn. A job
// printed to a file is drawn into memory by a PDF writer set up as the
// printer is, and the file is written at the end through the checked write:
// whole or not at all, never through a link, a read-only file kept.
class PrintOutput {
public:
    // Takes the printer's page layout, resolution and document name as they
    // are now.
    explicit PrintOutput(QPrinter& printer);
    ~PrintOutput();
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    QPagedPaintDevice& device();
    // The printable part of a page, in device pixels.
    QRect pageRect() const;

    // Starts the job; false when the printer cannot start it.
    bool begin(QPainter& painter);
    // Ends the job and writes the file; false when it could not be written.
    bool end(QPainter& painter);
    // Why the job failed, as the user is told; empty while all went well.
    QString error() const { return m_error; }

private:
    QPrinter& m_printer;
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_pdf;
    QString m_error;
};

} // namespace platform
