/*
 * Opens the about box and its change-password form modally through the main window fixture and
 * checks texts, layout, links, button shading and results. Each test hands whenModal a callback
 * that inspects and operates the dialog and closes it. The test then triggers the dialog through
 * the menu or through ShowAboutDialog or ShowChangePasswordDialog with the form's shell commands.
 * expectDrawnWhole saves a picture into the fixture's folder and checks that visible controls fit
 * the client panel and that unwrapped labels fit their text.
 */
#include "controls/grad_btn.h"
#include "core/form_abot.h"
#include "core/product_texts.h"
#include "core/shell_commands.h"
#include "support/main_window_fixture.h"
#include "support/modal_window.h"
#include "support/opened_urls.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using core::TFormAbot;

namespace {

class AboutBoxTest : public MainWindowFixture {
protected:
    // The window is drawn whole: every control shown lies inside the client
    // panel and has room for its text; the picture is kept as `name`.
    void expectDrawnWhole(TFormAbot& box, const QString& name) {
        // The saved picture allows a visual check of the layout after the run; a failed save fails
        // the test.
        const QImage shot = box.grab().toImage();
        EXPECT_TRUE(shot.save(file.folder() + QLatin1Char('/') + name));
        const QRect panel = box.PanelBkGnd->rect();
        for (QWidget* child : box.PanelBkGnd->findChildren<QWidget*>()) {
            if (!child->isVisibleTo(&box))
                continue;
            // Maps each child's origin into panel coordinates, so nested controls are measured
            // against the panel rect.
            const QRect placed(child->mapTo(box.PanelBkGnd, QPoint(0, 0)), child->size());
            EXPECT_TRUE(panel.contains(placed)) << child->metaObject()->className();
            // Wrapped labels may be narrower than their one-line size hint, so only unwrapped
            // labels are held to it.
            if (auto* label = qobject_cast<QLabel*>(child); label && !label->wordWrap())
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        for (controls::TGradBtn* button : {box.BtnOk, box.BtnCancel}) {
            EXPECT_TRUE(button->isVisible());
            // The vertical-centre gradient: navy at the edges, aqua in the middle.
            const QImage face = button->grab().toImage();
            // (4, 2) lies near the top edge and the second pixel at mid-height. A green below 80
            // against one above 200 tells navy from aqua without fixing exact colours.
            const QColor edge = face.pixelColor(4, 2);
            const QColor middle = face.pixelColor(4, face.height() / 2);
            EXPECT_LT(edge.green(), 80) << button->Caption().toStdString();
            EXPECT_GT(middle.green(), 200) << button->Caption().toStdString();
        }
    }

    // Holds the URLs opened during the test, which are read after the dialog closes.
    OpenedUrls opened;
};

// The build line is the product name and version followed by the executable's modification time to
// the minute. The regex also pins that format, so a wrongly formatted time fails even where both
// sides agree.
TEST_F(AboutBoxTest, TheBannerShowsProductVersionAndBuildTime) {
    whenModal<TFormAbot>([this](TFormAbot& box) {
        EXPECT_EQ(box.LabelCaption->text(), QStringLiteral("关于岚舟随记"));
        const QString built = QFileInfo(QCoreApplication::applicationFilePath())
                                  .lastModified()
                                  .toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        EXPECT_EQ(box.LblBuild->text(), QStringLiteral("岚舟随记 V6.52 ") + built);
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("^岚舟随记 V6\\.52 \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                        .match(box.LblBuild->text())
                        .hasMatch());
        EXPECT_TRUE(box.PanelShowAbout->isVisible());
        EXPECT_FALSE(box.PanelChangePwd->isVisible());
        EXPECT_EQ(box.LblNotice->text(), core::kMakerNotice);
        EXPECT_EQ(box.LblHomepage->text(), core::kMakerHomePage);
        EXPECT_EQ(box.LblEmail->text(), core::kMakerEmail);
        expectDrawnWhole(box, QStringLiteral("关于.png"));
        QTest::mouseClick(box.BtnOk, Qt::LeftButton);
    });
    // Triggering the menu item shows the dialog that the callback above closes; the item stays
    // enabled afterwards and dialogs.asked stays empty.
    controls().MenuHelpAbout->trigger();
    EXPECT_TRUE(controls().MenuHelpAbout->isEnabled());
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// Both links show a pointing hand, blue text and a tooltip. The left clicks open the home page and
// a mailto URL, while the right click opens nothing, since exactly two URLs are recorded.
TEST_F(AboutBoxTest, TheLinksRunTheHomePageAndMailCommands) {
    whenModal<TFormAbot>([](TFormAbot& box) {
        for (QLabel* link : {box.LblHomepage, box.LblEmail}) {
            link->ensurePolished();
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
            EXPECT_FALSE(link->toolTip().isEmpty());
        }
        QTest::mouseClick(box.LblHomepage, Qt::LeftButton);
        QTest::mouseClick(box.LblEmail, Qt::LeftButton);
        QTest::mouseClick(box.LblEmail, Qt::RightButton);
        EXPECT_TRUE(box.isVisible()) << "the links leave the box open";
        QTest::mouseClick(box.BtnCancel, Qt::LeftButton);
    });
    controls().MenuHelpAbout->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(core::kMakerHomePage));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("mailto:") + core::kMakerEmail));
}

TEST_F(AboutBoxTest, OkAnswersTrueAndEveryOtherWayOutFalse) {
    // Registers the closing callback, then shows the about box, returning its result.
    const auto closeWith = [this](std::function<void(TFormAbot&)> close) {
        whenModal<TFormAbot>(close);
        return core::ShowAboutDialog(form().shellCommands());
    };
    // OK by mouse or by Return on the focused button gives true; Cancel and the close image give
    // false.
    EXPECT_TRUE(closeWith([](TFormAbot& box) { QTest::mouseClick(box.BtnOk, Qt::LeftButton); }));
    EXPECT_FALSE(
        closeWith([](TFormAbot& box) { QTest::mouseClick(box.BtnCancel, Qt::LeftButton); }));
    EXPECT_FALSE(
        closeWith([](TFormAbot& box) { QTest::mouseClick(box.ImageClose, Qt::LeftButton); }));
    EXPECT_TRUE(closeWith([](TFormAbot& box) {
        box.BtnOk->setFocus();
        QTest::keyClick(box.BtnOk, Qt::Key_Return);
    }));
}

TEST_F(AboutBoxTest, ThePasswordDialogGivesItsEntriesOnlyOnOk) {
    // The preset values show whether the dialog wrote into the out parameters.
    QString first = QStringLiteral("原样");
    QString second = QStringLiteral("原样");
    whenModal<TFormAbot>([this](TFormAbot& box) {
        EXPECT_EQ(box.LabelCaption->text(), QStringLiteral("岚舟随记→更改密码"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("岚舟随记→更改密码"));
        // The first new-password field has focus when the dialog opens.
        EXPECT_EQ(box.focusWidget(), box.EditNewPassword1);
        QTest::keyClicks(box.EditNewPassword1, QStringLiteral("abc'1"));
        QTest::keyClicks(box.EditNewPassword2, QStringLiteral("abc'2"));
        expectDrawnWhole(box, QStringLiteral("更改密码.png"));
        QTest::mouseClick(box.BtnCancel, Qt::LeftButton);
    });
    // Cancel returns false and leaves both out parameters unchanged, even with text typed.
    EXPECT_FALSE(core::ShowChangePasswordDialog(form().shellCommands(), first, second));
    EXPECT_EQ(first, QStringLiteral("原样"));
    EXPECT_EQ(second, QStringLiteral("原样"));

    whenModal<TFormAbot>([](TFormAbot& box) {
        QTest::keyClicks(box.EditNewPassword1, QStringLiteral("abc'1"));
        QTest::keyClicks(box.EditNewPassword2, QStringLiteral("abc'2"));
        QTest::mouseClick(box.BtnOk, Qt::LeftButton);
    });
    // OK returns true and hands back both entries exactly as typed, quote included.
    EXPECT_TRUE(core::ShowChangePasswordDialog(form().shellCommands(), first, second));
    EXPECT_EQ(first, QStringLiteral("abc'1"));
    EXPECT_EQ(second, QStringLiteral("abc'2"));
}

TEST_F(AboutBoxTest, EveryControlCarriesAnAccessibleName) {
    // The box is built directly, without being shown; accessible names need no display.
    core::TFormAbot box(form().shellCommands());
    for (QWidget* control : std::initializer_list<QWidget*>{
             box.EditNewPassword1, box.EditNewPassword2, box.BtnOk, box.BtnCancel, box.LblHomepage,
             box.LblEmail, box.LblBuild, box.LblNotice, box.ImageLogo}) {
        // A control counts as named by its accessible name, its tooltip, or, for a label,
        // non-empty text.
        const bool named =
            !control->accessibleName().isEmpty() || !control->toolTip().isEmpty() ||
            (qobject_cast<QLabel*>(control) && !qobject_cast<QLabel*>(control)->text().isEmpty());
        EXPECT_TRUE(named) << control->metaObject()->className();
    }
}

} // namespace
