/*
 * Builds a one-row bar with find and replace fields, three option boxes, three action buttons, a
 * status label and a close button, and runs searches and replacements on the QTextEdit it was
 * given. flags() turns the three boxes into QTextDocument find flags, which findNext and
 * replaceAll both use. replace() depends on findNext having left the match selected, since it only
 * swaps a selection that equals the find text. The status label is cleared on a hit and set on a
 * miss or after replace-all.
 */
#include "platform/richtext/find_replace_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QToolButton>

namespace platform::richtext {

FindReplaceBar::FindReplaceBar(QTextEdit* editor, QWidget* parent)
    : QWidget(parent), m_editor(editor) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    m_find = new QLineEdit(this);
    m_find->setPlaceholderText(QStringLiteral("查找内容"));
    m_replace = new QLineEdit(this);
    m_replace->setPlaceholderText(QStringLiteral("替换为"));
    m_case = new QCheckBox(QStringLiteral("区分大小写"), this);
    m_wholeWord = new QCheckBox(QStringLiteral("全字匹配"), this);
    m_backward = new QCheckBox(QStringLiteral("向上查找"), this);
    auto* next = new QPushButton(QStringLiteral("查找下一个"), this);
    auto* one = new QPushButton(QStringLiteral("替换"), this);
    auto* all = new QPushButton(QStringLiteral("全部替换"), this);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("关闭"));
    m_status = new QLabel(this);
    for (QWidget* w : std::initializer_list<QWidget*>{m_find, m_replace, m_case, m_wholeWord,
                                                      m_backward, next, one, all, m_status, close})
        row->addWidget(w);
    // Index 8 is the status label in the order the widgets were added, so it takes the spare width
    // and pushes the close button to the right end.
    row->setStretch(8, 1);
    connect(m_find, &QLineEdit::returnPressed, this, &FindReplaceBar::findNext);
    connect(next, &QPushButton::clicked, this, &FindReplaceBar::findNext);
    connect(one, &QPushButton::clicked, this, &FindReplaceBar::replace);
    connect(all, &QPushButton::clicked, this, &FindReplaceBar::replaceAll);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
}

void FindReplaceBar::start(const QString& text) {
    const QString first =
        text.section(QRegularExpression(QStringLiteral("[\\n\\r\\x{2029}\\x{2028}]")), 0, 0);
    if (!first.isEmpty())
        m_find->setText(first);
    m_status->clear();
    show();
    m_find->setFocus();
    m_find->selectAll();
}

QTextDocument::FindFlags FindReplaceBar::flags() const {
    QTextDocument::FindFlags f;
    if (m_case->isChecked())
        f |= QTextDocument::FindCaseSensitively;
    if (m_wholeWord->isChecked())
        f |= QTextDocument::FindWholeWords;
    if (m_backward->isChecked())
        f |= QTextDocument::FindBackward;
    return f;
}

bool FindReplaceBar::findNext() {
    const QString text = m_find->text();
    if (text.isEmpty())
        return false;
    // QTextEdit::find searches from the current cursor and moves the selection onto the match,
    // which is what replace() later checks.
    if (m_editor->find(text, flags())) {
        m_status->clear();
        return true;
    }
    m_status->setText(QStringLiteral("未找到“%1”").arg(text));
    emit notFound(text);
    return false;
}

bool FindReplaceBar::selectionMatches() const {
    // Whole-word and direction are not checked here because a selection left by findNext already
    // passed them, so only case decides whether it is still the match.
    const Qt::CaseSensitivity cs = m_case->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return m_editor->textCursor().hasSelection() &&
           m_editor->textCursor().selectedText().compare(m_find->text(), cs) == 0;
}

bool FindReplaceBar::replace() {
    // Without a matching selection nothing is replaced, and the call only moves on to the next
    // match.
    if (selectionMatches())
        m_editor->textCursor().insertText(m_replace->text());
    return findNext();
}

int FindReplaceBar::replaceAll() {
    const QString text = m_find->text();
    if (text.isEmpty())
        return 0;
    QTextDocument* doc = m_editor->document();
    // Backward is dropped because the loop walks forward from position 0. Each search starts after
    // the previous replacement, so inserted text is never searched again.
    QTextDocument::FindFlags f = flags() & ~QTextDocument::FindBackward;
    QTextCursor edit(doc);
    // The separate cursor's edit block groups every insertion into one undo step.
    edit.beginEditBlock();
    int count = 0;
    for (QTextCursor found = doc->find(text, 0, f); !found.isNull();
         found = doc->find(text, found, f)) {
        found.insertText(m_replace->text());
        ++count;
    }
    edit.endEditBlock();
    m_status->setText(QStringLiteral("已替换 %1 处").arg(count));
    return count;
}

} // namespace platform::richtext
