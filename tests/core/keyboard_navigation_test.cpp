/*
 * Checks keyboard access in the main window filled with sample data. Shift+F10 must open the
 * shared popup menu over each of several controls, and plain F10 must not. Tab and Shift+Tab must
 * move between each section's tree and the section bar, and every stop must have an accessible
 * name. SetUp fills the database, stores the bytes of redPng() in my_docx row X3 and sets the user
 * of article AR1, then waits for the window to become active, since every check goes through
 * QApplication::focusWidget. describe and accessibleName only turn widgets into text for
 * assertions and failure messages.
 */
#include "controls/db_grid_ten.h"
#include "controls/picture_box.h"
#include "controls/qel_tab_bar.h"
#include "controls/qel_tab_section.h"
#include "core/main_controls.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"
#include "support/tree_paths.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace core;
using platform::widgets::DCTree;
using namespace tree_paths;

namespace {

// Empty when Qt offers no accessible interface for the widget, so a missing interface and a
// missing name both fail the non-empty checks.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// "nothing" for null keeps the failure message readable when no widget has focus at all.
std::string describe(QWidget* widget) {
    if (!widget)
        return "nothing";
    // Object name first, else the class name from the meta-object; either is followed by the
    // accessible name in curly quotes.
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromLatin1(widget->metaObject()->className())
                             : widget->objectName();
    return QStringLiteral("%1 “%2”").arg(name, accessibleName(widget)).toStdString();
}

class KeyboardNavigation : public FilledWindowFixture {
protected:
    void SetUp() override {
        const QByteArray png = redPng();
        openFilled([&](platform::db::Connection& c) {
            fillSampleData(c);
            c.execute(QStringLiteral("update my_docx set filed=? where id='X3'"), {png});
            c.execute("update my_article set username='tesmora' where id='AR1'");
        });
        // The ASSERT stops the test when the window never becomes active, since every focus check
        // below would then fail for that reason alone.
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

    void TearDown() override {
        // The popup menu is shared by all controls, so it is hidden before the base teardown even
        // when an expectation failed while it was open.
        controls().PopupMenu->hide();
        FilledWindowFixture::TearDown();
    }
};

// Shift+F10 and the Menu key are the desktop's two keys for a context menu.
TEST_F(KeyboardNavigation, ShiftF10OpensTheContextMenuOfTheFocusedControl) {
    // Each focus lambda sets up its own section and selection, so no case relies on the state left
    // by the one before.
    struct Case {
        const char* name;
        std::function<QWidget*()> focus; // shows the control, gives it the focus
    };
    const Case cases[] = {
        {"TreeCorvel",
         [&]() -> QWidget* {
             select(controls().TreeCorvel, kProjects);
             return controls().TreeCorvel;
         }},
        {"DBGridPlan",
         [&]() -> QWidget* {
             select(controls().TreeCorvel, kProjects);
             return controls().grid(RecordGrid::Plan);
         }},
        {"TreeDiary",
         [&]() -> QWidget* {
             controls().TabBar->SetActiveSection(controls().TabBarDiary);
             return controls().TreeDiary;
         }},
        {"RichViewEdit",
         [&]() -> QWidget* {
             controls().TabBar->SetActiveSection(controls().TabBarDiary);
             return controls().RichViewEdit;
         }},
        {"ImageFile",
         [&]() -> QWidget* {
             controls().TabBar->SetActiveSection(controls().TabBarArticle);
             select(controls().TreeArticle, {QStringLiteral("周报"), QStringLiteral("附件.png")});
             return controls().ImageFile;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* control = c.focus();
        // A hidden widget cannot take focus, so visibility is asserted before setFocus.
        ASSERT_TRUE(control->isVisible());
        control->setFocus();
        // The ASSERT ends this test at the first case whose control refuses focus, and the message
        // names whatever has focus instead.
        ASSERT_EQ(QApplication::focusWidget(), control) << describe(QApplication::focusWidget());
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(controls().PopupMenu->isVisible());
        // Hidden between the two keys so the next expectation sees only what F10 alone did.
        controls().PopupMenu->hide();
        QTest::keyClick(control, Qt::Key_F10);
        EXPECT_FALSE(controls().PopupMenu->isVisible()) << "F10 alone";
    }
}

// From the tree Shift+Tab goes to the section bar and Tab comes back: the
// tree's page between them is no stop, and every stop is named.
TEST_F(KeyboardNavigation, TheTreeAndTheSectionBarAreNextStops) {
    for (controls::TQelTabSection* section :
         {controls().TabBarDiary, controls().TabBarArticle, controls().TabBarCorvel}) {
        controls().TabBar->SetActiveSection(section);
        // The section's page must be the tree itself, not a container holding it; otherwise the
        // ASSERT stops this section.
        auto* tree = qobject_cast<DCTree*>(section->widget());
        ASSERT_NE(tree, nullptr);
        SCOPED_TRACE(tree->objectName().toStdString());
        tree->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), tree);
        EXPECT_FALSE(accessibleName(tree).isEmpty());
        QTest::keyClick(tree, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), controls().TabBar)
            << describe(QApplication::focusWidget());
        EXPECT_FALSE(accessibleName(controls().TabBar).isEmpty());
        // The key goes to the widget that now has focus, the section bar, not to the tree.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), tree) << describe(QApplication::focusWidget());
        // One more Tab must leave the tree for some named widget that is not a TQelTabSection.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* after = QApplication::focusWidget();
        EXPECT_NE(after, tree);
        EXPECT_FALSE(qobject_cast<controls::TQelTabSection*>(after)) << describe(after);
        EXPECT_FALSE(accessibleName(after).isEmpty()) << describe(after);
    }
}

} // namespace
