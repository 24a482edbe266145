/*
 * Checks that UseChineseToolkit switches the toolkit's own dialog texts to Simplified Chinese and
 * makes zh_CN the default locale, whatever the desktop's locale. Message, input, file and colour
 * dialogs are then built and their standard buttons and labels compared with Chinese texts. The
 * program's own message text must stay as given.
 */
#include "core/application.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Finds a label by object name; gives an empty string when the dialog has none, so the comparison
// fails rather than crashing.
QString labelText(const QWidget& dialog, const char* name) {
    const QLabel* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// Puts back the desktop's locale as the default for the tests that follow.
struct DesktopLocaleAfterwards {
    // Runs when the test ends, even after a failed ASSERT, so the tests that follow see the system
    // default again.
    ~DesktopLocaleAfterwards() { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST(ToolkitTranslations, StandardButtonsAndDialogsSpeakChineseAfterStartUp) {
    // On a Chinese desktop the toolkit would already speak Chinese, and the test would prove
    // nothing.
    ASSERT_NE(QLocale::system().language(), QLocale::Chinese) << "tests run in the C locale";
    DesktopLocaleAfterwards restore;
    // The translator is owned here; a null result fails the test.
    std::unique_ptr<QTranslator> chinese(core::UseChineseToolkit(*qApp));
    ASSERT_TRUE(chinese) << "qtbase_zh_CN.qm of the toolkit's translations";
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN")) << "whatever the desktop's locale";

    QMessageBox question(QMessageBox::Question, QStringLiteral("岚舟随记"),
                         QStringLiteral("确实要删除“O'Neil 的日记”吗？"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
    EXPECT_EQ(question.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(question.text(), QStringLiteral("确实要删除“O'Neil 的日记”吗？"))
        << "the program's own text stays";
    TempFolder shots;
    question.show();
    // Saves a picture of the translated question for a visual check.
    EXPECT_TRUE(question.grab().save(shots.file(QStringLiteral("提问.png"))));

    QInputDialog password;
    password.setLabelText(QStringLiteral("请输入解锁密码："));
    password.setTextEchoMode(QLineEdit::Password);
    password.show();
    const QDialogButtonBox* buttons = password.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

    QFileDialog files(nullptr, QStringLiteral("选择随记文件"));
    // The non-native dialog uses the toolkit's own widgets, whose object names the lookups below
    // rely on.
    files.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(labelText(files, "lookInLabel"), QStringLiteral("查找范围："));
    EXPECT_EQ(labelText(files, "fileNameLabel"), QStringLiteral("文件名称(&N)："));
    const QDialogButtonBox* fileButtons = files.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(fileButtons);
    EXPECT_EQ(fileButtons->button(QDialogButtonBox::Open)->text(), QStringLiteral("打开(&O)"));

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(colours.windowTitle(), QStringLiteral("选择颜色"));
    QStringList colourLabels;
    for (const QLabel* label : colours.findChildren<QLabel*>())
        colourLabels << label->text();
    EXPECT_TRUE(colourLabels.contains(QStringLiteral("基本颜色(&B)")));
    // The first spin box found; its locale shows that the new default reaches numbers inside the
    // toolkit's dialogs.
    const QSpinBox* red = colours.findChild<QSpinBox*>();
    ASSERT_TRUE(red);
    EXPECT_EQ(red->locale().name(), QStringLiteral("zh_CN")) << "numbers in the toolkit's dialogs";
}
