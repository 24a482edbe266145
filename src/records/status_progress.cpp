/*
 * Shows a command's text in a status label, then the count passed to step at most every 200 ms.
 * Each show repaints through the event loop without taking user input, then restarts the timer.
 */
#include "records/status_progress.h"

#include <QCoreApplication>
#include <QLabel>

namespace records {

namespace {

constexpr qint64 kShowEveryMs = 200;

} // namespace

StatusProgress::StatusProgress(QLabel& statusLine, const QString& text)
    : m_statusLine(statusLine), m_text(text) {
    show(text);
}

void StatusProgress::step(int done, int total) {
    if (m_sinceShown.elapsed() < kShowEveryMs)
        return;
    show(QStringLiteral("%1 %2/%3").arg(m_text).arg(done).arg(total));
}

void StatusProgress::show(const QString& text) {
    m_statusLine.setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceShown.start();
}

} // namespace records
