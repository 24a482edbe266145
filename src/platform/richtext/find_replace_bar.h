#pragma once

#include <QTextDocument>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace platform::richtext {

// The modeless find-and-replace bar under the editor: the text to find and
// its replacement, case, whole word and direction, find next, replace and
// replace all.
class FindReplaceBar : public QWidget {
    Q_OBJECT
public:
    explicit FindReplaceBar(QTextEdit* editor, QWidget* parent = nullptr);

    // Shows the bar with `text` (up to its first line break) to find.
    void start(const QString& text);
    QTextDocument::FindFlags flags() const;
    // Searches from the caret; false, with `notFound` emitted, on a miss.
    bool findNext();
    // Replaces the found text under the selection, then finds the next.
    bool replace();
    // Replaces every match in the document as one editing step.
    int replaceAll();

    QLineEdit* findEdit() const { return m_find; }
    QLineEdit* replaceEdit() const { return m_replace; }
    QCheckBox* caseBox() const { return m_case; }
    QCheckBox* wholeWordBox() const { return m_wholeWord; }
    QCheckBox* backwardBox() const { return m_backward; }
    QLabel* status() const { return m_status; }

signals:
    // Nothing more from the caret on: a caller may go on in the next body.
    void notFound(const QString& text);

private:
    bool selectionMatches() const;

    QTextEdit* m_editor;
    QLineEdit* m_find;
    QLineEdit* m_replace;
    QCheckBox* m_case;
    QCheckBox* m_wholeWord;
    QCheckBox* m_backward;
    QLabel* m_status;
};

} // namespace platform::richtext
