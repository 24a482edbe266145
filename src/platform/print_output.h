#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

class QPainter;
class QPrinter;

namespace platform {

// Where a print job's pages go. A printer takes them as they are drawn. A job
// printed to a file is drawn by the printer, with all its settings, into a
// file that lives in memory, and the chosen file is written from it at the
// end through the checked write: whole or not at all, never through a link,
// a read-only file kept.
class PrintOutput {
public:
    explicit PrintOutput(QPrinter& printer);
    // The printer names its chosen file again.
    ~PrintOutput();
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    QPrinter& device() { return m_printer; }
    // The printable part of a page, in device pixels.
    QRect pageRect() const;

    // Starts the job; false when the printer cannot start it.
    bool begin(QPainter& painter);
    // Ends the job and writes the file; false when it could not be written.
    bool end(QPainter& painter);
    // Why the job failed, as the user is told; empty while all went well.
    QString error() const { return m_error; }

private:
    bool failWriting(int code);

    QPrinter& m_printer;
    QString m_target;
    int m_memory = -1;
    QString m_error;
};

} // namespace platform
