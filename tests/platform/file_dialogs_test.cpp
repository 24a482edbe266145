/*
 * Checks the platform file and folder dialogs inside a private home folder. With a
 * ScriptedResponder installed, Dialogs records each request's kind and start folder and shows no
 * window. This lets tests check that a dialog starts in Documents when it exists, else in home,
 * and that each caption reopens where it was last answered. Without the responder the toolkit's
 * own QFileDialog appears, and whenModal or a zero-time timer inspects and closes it from inside
 * its modal loop.
 */
#include "platform/locale.h"
#include "platform/ui/dialogs.h"
#include "support/modal_window.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using platform::ui::Dialogs;
using platform::ui::ScriptedResponder;

namespace {

// A home folder of the test's own, without the desktop's folder settings.
class FileDialogs : public ::testing::Test {
protected:
    QString home() const { return m_home.path(); }
    // Only a path; the folder exists once makeFolder creates it.
    QString documents() const { return m_home.file(QStringLiteral("Documents")); }
    // Creates the folder with any missing parents and returns its path; a folder that already
    // exists is fine.
    QString makeFolder(const QString& name) const {
        QDir().mkpath(m_home.file(name));
        return m_home.file(name);
    }

private:
    TempFolder m_home;
    // Declared after m_home because members are built in declaration order and these read its
    // path. HOME and XDG_CONFIG_HOME point into it, so the desktop's own settings are not read.
    ScopedEnvironment m_homeVariable{"HOME", m_home.path()};
    ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_home.file(QStringLiteral(".config"))};
};

class ScriptedFileDialogs : public FileDialogs {
protected:
    void SetUp() override { Dialogs::setResponder(&dialogs); }
    // The responder member is destroyed with the fixture, so the static pointer is cleared before
    // that happens.
    void TearDown() override { Dialogs::setResponder(nullptr); }
    ScriptedResponder dialogs;
};

// One kind of file or folder dialog, asked under `caption`.
struct DialogKind {
    // Compared with the kind the responder records for each request.
    const char* kind;
    std::function<void(const QString& caption)> ask;
    // The answer's folder for a file answer, the answer itself for a folder.
    bool answersFolder;
};

const QString kFilter = QStringLiteral("岚舟随记文件(*.qvz)");

const std::vector<DialogKind>& dialogKinds() {
    // Built once on first call and shared by every test; the lambdas capture nothing.
    static const std::vector<DialogKind> kinds = {
        {"openfile", [](const QString& c) { Dialogs::openFile(nullptr, c, kFilter); }, false},
        {"openfiles", [](const QString& c) { Dialogs::openFiles(nullptr, c, kFilter); }, false},
        {"savefile",
         [](const QString& c) { Dialogs::saveFile(nullptr, c, QStringLiteral("本年账目.xlsx")); },
         false},
        {"folder", [](const QString& c) { Dialogs::folder(nullptr, c); }, true},
    };
    return kinds;
}

} // namespace

TEST_F(ScriptedFileDialogs, OpenInTheDocumentsFolderOrElseInTheHomeFolder) {
    const QString caption = QStringLiteral("导出到 O'Neil ' or '1'='1");
    for (const DialogKind& kind : dialogKinds()) {
        // Documents is removed at the start of each kind, so every kind is asked once without it
        // and once after it is created.
        QDir(documents()).removeRecursively();
        kind.ask(caption);
        ASSERT_FALSE(dialogs.asked.isEmpty());
        EXPECT_EQ(dialogs.asked.last().kind, QLatin1String(kind.kind));
        EXPECT_EQ(dialogs.asked.last().folder, home()) << kind.kind << " without Documents";

        makeFolder(QStringLiteral("Documents"));
        kind.ask(caption);
        EXPECT_EQ(dialogs.asked.last().folder, documents()) << kind.kind;
    }
}

TEST_F(ScriptedFileDialogs, EachCaptionOpensWhereItWasLastAnswered) {
    makeFolder(QStringLiteral("Documents"));
    const QString chosenFolder = makeFolder(QStringLiteral("导出 O'Neil/二〇二六"));
    for (const DialogKind& kind : dialogKinds()) {
        const QString caption = QStringLiteral("选择文件：") + QLatin1String(kind.kind);
        const QString other = caption + QStringLiteral("（另一个）");
        const QString answer =
            kind.answersFolder ? chosenFolder : chosenFolder + QStringLiteral("/随记's.qvz");
        // A queued answer serves one request only; the next ask for the same caption finds none
        // and counts as cancelled.
        dialogs.answer(answer);
        kind.ask(caption);
        // The first request still starts in Documents; the answered folder applies only to later
        // requests with this caption.
        EXPECT_EQ(dialogs.asked.last().folder, documents()) << kind.kind;

        kind.ask(caption); // cancelled: the folder stays
        EXPECT_EQ(dialogs.asked.last().folder, chosenFolder) << kind.kind;
        kind.ask(caption);
        EXPECT_EQ(dialogs.asked.last().folder, chosenFolder) << kind.kind;
        // Folders are remembered per caption, so another caption still starts in Documents.
        kind.ask(other);
        EXPECT_EQ(dialogs.asked.last().folder, documents()) << kind.kind << " another dialog";
    }
    // Renaming the parent removes the remembered folder, so the request falls back to Documents.
    QDir(home()).rename(QStringLiteral("导出 O'Neil"), QStringLiteral("改名"));
    Dialogs::openFile(nullptr, QStringLiteral("选择文件：openfile"));
    EXPECT_EQ(dialogs.asked.last().folder, documents()) << "the remembered folder is gone";
}

// The toolkit's save dialog shows the caller's name in its name box, in the
// start folder, and accepting it gives that file there.
TEST_F(FileDialogs, SaveDialogProposesTheCallersName) {
    const QString name = QStringLiteral("年度报告 O'Neil.xlsx");
    makeFolder(QStringLiteral("Documents"));
    QString shownName = QStringLiteral("<no name box>");
    QString shownFolder;
    // The name box is found by the toolkit's object name; the placeholder text makes a missing box
    // fail the name check rather than pass with an empty string.
    whenModal<QFileDialog>([&](QFileDialog& dialog) {
        if (auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            shownName = nameBox->text();
        shownFolder = dialog.directory().absolutePath();
        static_cast<QDialog&>(dialog).accept();
    });
    const QString chosen = Dialogs::saveFile(nullptr, QStringLiteral("另存为..."), name,
                                             QStringLiteral("Excel 工作簿(*.xlsx)"));
    EXPECT_EQ(shownName, name);
    EXPECT_EQ(shownFolder, documents());
    // Accepting returns the proposed name joined to the start folder.
    EXPECT_EQ(chosen, QDir(documents()).filePath(name));
}

// The toolkit's own file dialog, on a desktop whose locale is not Chinese
// (the tests run in the C locale), after the start-up made Chinese the
// default locale.
TEST_F(FileDialogs, ToolkitFileDialogShowsChineseSizesAndDatesAndWholeTypes) {
    // The column texts below need a desktop locale that differs from the program's; the current
    // default is saved and restored once the dialog closes.
    ASSERT_NE(QLocale::system().language(), QLocale::Chinese) << "tests run in the C locale";
    const QLocale desktop = QLocale();
    QLocale::setDefault(platform::programLocale());
    const QDir folder(makeFolder(QStringLiteral("Documents")));
    // A fixed modification time keeps the date column predictable: it shows as 2026/3/8 14:05.
    const QDateTime modified(QDate(2026, 3, 8), QTime(14, 5));
    const std::vector<std::pair<QString, qint64>> files = {
        {QStringLiteral("日记 O'Neil.txt"), 300},
        {QStringLiteral("年度报告.pdf"), 3000000},
        {QStringLiteral("本年账目.xlsx"), 2048}};
    for (const auto& [name, size] : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        file.flush();
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    ASSERT_TRUE(folder.mkdir(QStringLiteral("旧资料")));
    QHash<QString, QStringList> rows;
    int typeWidth = 0;
    int typeNeeds = 0;
    // A zero-time timer fires once openFile has entered the dialog's modal loop, so the dialog is
    // then the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no toolkit file dialog";
            return;
        }
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!details) {
            ADD_FAILURE() << "no detail view";
            dialog->reject();
            return;
        }
        dialog->setViewMode(QFileDialog::Detail);
        dialog->resize(640, 420);
        // Three files plus one subfolder. The file-system model fills in asynchronously, so the
        // test waits up to five seconds for the rows, then a further 200 ms before reading them.
        const auto loaded = [&] {
            return details->model()->rowCount(details->rootIndex()) == int(files.size()) + 1;
        };
        EXPECT_TRUE(QTest::qWaitFor(loaded, 5000));
        QTest::qWait(200);
        const QAbstractItemModel& model = *details->model();
        // Columns 0 to 3 hold name, size, type and date; each row is keyed by its name.
        for (int row = 0; row < model.rowCount(details->rootIndex()); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << model.index(row, column, details->rootIndex()).data().toString();
            rows.insert(cells.first(), cells);
        }
        typeWidth = details->header()->sectionSize(2);
        // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView, so the call
        // goes through the base class; virtual dispatch still reaches the tree view's version.
        typeNeeds = static_cast<QAbstractItemView*>(details)->sizeHintForColumn(2);
        // A picture of the dialog is saved into the temporary home before the dialog is rejected.
        dialog->grab().save(QDir(home()).filePath(QStringLiteral("文件对话框.png")));
        dialog->reject();
    });
    const QString chosen = Dialogs::openFile(nullptr, QStringLiteral("选择岚舟随记文件"));
    QLocale::setDefault(desktop);

    EXPECT_TRUE(chosen.isEmpty());
    ASSERT_EQ(rows.size(), int(files.size()) + 1);
    // 300 bytes show as bytes; 3000000 bytes show as 3000000 / 1048576 ≈ 2.86 MB, and 2048 bytes
    // as 2.00 kB.
    EXPECT_EQ(rows[QStringLiteral("日记 O'Neil.txt")].mid(1),
              QStringList({"300 字节", "纯文本文档", "2026/3/8 14:05"}));
    EXPECT_EQ(rows[QStringLiteral("年度报告.pdf")].mid(1),
              QStringList({"2.86 MB", "PDF 文档", "2026/3/8 14:05"}));
    EXPECT_EQ(rows[QStringLiteral("本年账目.xlsx")].value(1), QStringLiteral("2.00 kB"));
    EXPECT_EQ(rows[QStringLiteral("旧资料")].mid(1, 2), QStringList({"", "文件夹"}));
    EXPECT_GT(typeNeeds, 0);
    // The type column must be at least as wide as its widest text needs.
    EXPECT_GE(typeWidth, typeNeeds) << "the type column shows its texts whole";
}
