#pragma once

#include <QElapsedTimer>
#include <QString>

class QLabel;

namespace records {

// Reports a long command in the status line while it runs on the UI thread:
// its text, then now and again how far it is, repainted without taking user
// input, so nothing the user does can change the data under the command.
class StatusProgress {
public:
    StatusProgress(QLabel& statusLine, const QString& text);

    // Done `done` of `total`; shown at most a few times a second.
    void step(int done, int total);

private:
    void show(const QString& text);

    QLabel& m_statusLine;
    QString m_text;
    QElapsedTimer m_sinceShown;
};

} // namespace records
