#include "support/rich_text_input.h"
#include "support/typing.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Counts the keys and input-method commits that reach a line edit.
class CountingEdit : public QLineEdit {
public:
    int keys = 0;
    int commits = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++keys;
        if (event->type() == QEvent::InputMethod)
            ++commits;
        return QLineEdit::event(event);
    }
};

// The two ways tests type text stay two: one linked in place of the other
// would test a path the test does not name.
TEST(TestTyping, KeysComeKeyByKeyAndCommitsAsOneCommit) {
    CountingEdit keyed;
    typeText(&keyed, QStringLiteral("张三' or '1'='1"));
    EXPECT_EQ(keyed.keys, 13);
    EXPECT_EQ(keyed.commits, 0);
    EXPECT_EQ(keyed.text(), QStringLiteral("张三' or '1'='1"));

    CountingEdit committed;
    commitText(&committed, QStringLiteral("李四"));
    EXPECT_EQ(committed.keys, 0);
    EXPECT_EQ(committed.commits, 1);
    EXPECT_EQ(committed.text(), QStringLiteral("李四"));
}

} // namespace
