/*
 * Drives the document store through a filled main window. Most tests open the window on the sample
 * data as a given user, queue dialog answers, pick a context-menu item through choose, and then
 * read the rows back with bound-parameter queries: folders in my_doct, files and their bytes in
 * my_docx, and documents, failure reports among them, in my_article. The tests cover uploading
 * chosen files and whole directory trees, replacing, viewing, downloading and the picture panel,
 * along with what each leaves in the trees, the grid, the status line and the message boxes.
 * StatusTexts watches the status label's paints so a test can act while an upload is still
 * running, and OpenedFiles swaps the shell opener for a recorder. Failures met during an upload go
 * either into one report document per directory or, when the editor's pending text cannot be saved
 * first, into a single message box.
 */
#include "controls/db_grid_ten.h"
#include "controls/picture_box.h"
#include "controls/qel_tab_bar.h"
#include "core/command_states.h"
#include "core/document_store.h"
#include "core/file_details.h"
#include "core/node_kind.h"
#include "core/record_ids.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/shell.h"
#include "platform/widgets/dc_tree.h"
#include "support/bound_socket.h"
#include "support/dialog_folder.h"
#include "support/file_bytes.h"
#include "support/file_faults.h"
#include "support/filled_window_fixture.h"
#include "support/opened_urls.h"
#include "support/own_desktop.h"
#include "support/refusing_disk.h"
#include "support/refusing_target.h"
#include "support/sample_data.h"
#include "support/temp_folder.h"
#include "support/waiting_pipe.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <functional>
#include <vector>

using namespace core;
using platform::ui::Icon;
using platform::widgets::TreeNode;

namespace {

// The two top levels of the upload tree; folderNode and selectFolder put every path below them, so
// a test names only what lies under the root.
const QString kUploadCalendar = QStringLiteral("资料管理－上传日历");
const QString kFolderRoot = QStringLiteral("资料管理");
// In every test here this box is shown once per report document an upload writes, so tests count
// reports by counting the box.
const QString kSomeFailed =
    QStringLiteral("有部分文件上传失败，请转到“文档资料”面板中的“上传失败的文件”节点查看。");
// Why a chosen file that is not there was not uploaded.
const QString kNoSuchFile = QStringLiteral("文件不存在。（%1）").arg(qt_error_string(ENOENT));
// Where the menu is taken to have opened: the upload tree, the documents tree, or the file grid;
// choose hands one to PopupMenuPopup before it triggers an item.
const MenuOrigin kOnTreeCorvel{MenuSurface::TreeCorvel};
const MenuOrigin kOnTreeArticle{MenuSurface::TreeArticle};
const MenuOrigin kOnFileGrid{MenuSurface::Grid, RecordGrid::File};

// Every byte value, then Chinese text: what must come back unchanged.
QByteArray mixedBytes() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // The 256 raw byte values, NUL included, followed by UTF-8 text that holds single quotes, so a
    // stored blob must keep both binary bytes and quotes exactly.
    return bytes + QStringLiteral("岚舟随记 ' or '1'='1").toUtf8();
}

// The seed is fixed, so a file of a given size has the same content on every run; the buffer is
// filled as size/4 32-bit words.
QByteArray randomBytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20240515);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// The day of the file's last change in ISO form, which is the form the edate column is compared
// in.
QString modifiedDate(const QString& path) {
    return QFileInfo(path).lastModified().date().toString(Qt::ISODate);
}

// The texts the status line shows, each as it is painted; `onShow` may act
// on each, as something else happening while the upload runs.
class StatusTexts : public QObject {
public:
    // Paint events arrive only for an exposed window, so the wait comes before the filter goes in;
    // without it, texts would stay empty.
    explicit StatusTexts(QLabel* line) : m_line(line) {
        // Only a window on the screen paints as it goes.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(line->window()));
        line->installEventFilter(this);
    }
    // The filter is removed when the watcher goes, so no later paint reaches a destroyed object.
    ~StatusTexts() override { m_line->removeEventFilter(this); }

    // Texts in paint order, with a run of the same text kept once: paints of A, A, B record A, B.
    QStringList texts;
    // Called from inside the paint handler, and so while the upload that changed the text is still
    // running; tests use it to remove files, copy the data file or halt the process at exactly
    // that moment.
    std::function<void(const QString&)> onShow;

protected:
    // The label's current text is read at each paint, so a text that is set and replaced before
    // any paint is never seen; returning false lets the label paint as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != m_line->text())) {
            texts << m_line->text();
            if (onShow)
                onShow(texts.last());
        }
        return false;
    }

private:
    QLabel* m_line;
};

// What the desktop was asked to open, instead of opening it.
class OpenedFiles {
public:
    // The recorder reports success and records the local path, so nothing is launched; the lambda
    // holds this, so the object must live until every opening call is done.
    OpenedFiles() {
        platform::Shell::setOpener([this](const QUrl& url) {
            paths << url.toLocalFile();
            return true;
        });
    }
    // An empty opener goes back to the shell when the recorder is destroyed, so the shell no
    // longer keeps a lambda pointing at it.
    ~OpenedFiles() { platform::Shell::setOpener({}); }
    QStringList paths;
};

// The fixture for every test below; the base supplies form, controls, workspace, dialogs,
// messages, file, and the open, select and read/write helpers.
class DocumentStoreTest : public FilledWindowFixture {
protected:
    DocumentStore& store() { return form().documentStore(); }

    // The context menu opened on `origin`, then `item` chosen.
    void choose(PopupItem item, const MenuOrigin& origin) {
        // Sets the menu's state as if it had opened on origin, then triggers the action; an item
        // triggered for a surface that does not offer it does nothing, as
        // CommandsActOnlyWhereTheMenuOffersThem checks.
        form().commandStates().PopupMenuPopup(origin);
        controls().item(item)->trigger();
    }

    // One value read from the workspace connection with bound parameters, so names holding quotes
    // go in as data.
    QVariant value(const QString& sql, const QVariantList& params) {
        return workspace().ADOConnection.scalar(sql, params);
    }
    // The column name is pasted into the SQL text, so only the fixed names written in these tests
    // are passed.
    QVariant fileColumn(const QString& id, const QString& column) {
        return value(QStringLiteral("select %1 from my_docx where id=?").arg(column), {id});
    }
    QByteArray storedBytes(const QString& id) {
        return fileColumn(id, QStringLiteral("filed")).toByteArray();
    }
    // Finds a file row by its name and its parent bb, which may be a folder id or a document id
    // such as AR1; gives an empty string when there is no such row.
    QString fileId(const QString& name, const QString& parent) {
        return value(QStringLiteral("select id from my_docx where filen=? and bb=?"),
                     {name, parent})
            .toString();
    }
    // Finds a folder row by its name mc and its parent folder bb; gives an empty string when there
    // is none.
    QString folderId(const QString& name, const QString& parent) {
        return value(QStringLiteral("select id from my_doct where mc=? and bb=?"), {name, parent})
            .toString();
    }
    // Every query passed here returns a single count(*) value.
    int count(const QString& sql, const QVariantList& params = {}) {
        return value(sql, params).toInt();
    }

    // The plain text of a document's stored body.
    QString articleText(const QString& id) {
        QTextDocument body;
        const QByteArray bytes =
            value(QStringLiteral("select content from my_article where id=?"), {id}).toByteArray();
        // A body that does not load marks the test failed rather than quietly comparing against
        // empty text.
        EXPECT_TRUE(platform::richtext::NativeFormat::load(bytes, body).ok());
        return body.toPlainText();
    }

    // Finds failure reports by the suffix of their title. Ids are the user name, a dash and the
    // time to the second, as AReportTakesTheNextFreeSecondWhenItsIdIsTaken shows, so sorting by id
    // puts one user's reports in the order they were made.
    QStringList reportIds() {
        QStringList ids;
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(QStringLiteral("select id from my_article where title like '% 上传失败的文件' "
                                "order by id"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            ids << q.field(0).asString();
        return ids;
    }

    // The node at the given names below the upload root, or null; selectFolder also selects it,
    // and the selected folder is where an upload goes.
    TreeNode* folderNode(const QStringList& below = {}) {
        return nodeAt(controls().TreeCorvel, QStringList{kUploadCalendar, kFolderRoot} + below);
    }
    TreeNode* selectFolder(const QStringList& below = {}) {
        return select(controls().TreeCorvel, QStringList{kUploadCalendar, kFolderRoot} + below);
    }
    // Moves the file grid's dataset to the row, which is the row grid commands act on; the
    // assertion stops the test when the row is missing.
    void moveToRow(const QString& id) {
        platform::db::Query& rows = workspace().rsCorvel;
        ASSERT_TRUE(rows.locate(QStringLiteral("id"), id)) << id.toStdString();
    }
    // The document 周报 shown in the documents section, with text typed
    // into it and not yet saved; null when it is not there.
    TreeNode* typeIntoWeeklyReport() {
        // An input-method commit puts text into the editor as if it were typed, which marks the
        // editor modified without saving anything.
        controls().TabBar->SetActiveSection(controls().TabBarArticle);
        TreeNode* weekly = select(controls().TreeArticle, {QStringLiteral("周报")});
        QInputMethodEvent typing;
        typing.setCommitString(QStringLiteral("待存的文字"));
        QApplication::sendEvent(controls().RichViewEdit, &typing);
        return weekly && controls().RichViewEdit->isModified() ? weekly : nullptr;
    }
    // 张三's window on a file where 周报 cannot be saved: the engine refuses it.
    void openWithTheWeeklyReportLocked() {
        openFilled(
            [](platform::db::Connection& c) {
                fillSampleData(c);
                // The trigger aborts every update of AR1, the row of 周报, so saving the pending
                // text fails with the trigger's message while all other writes still go through.
                c.execute(
                    QStringLiteral("create trigger locked before update on my_article when "
                                   "old.id='AR1' begin select raise(abort,'文档已锁定'); end"));
            },
            QStringLiteral("张三"));
    }
    // Rewrites an existing row's name and bytes directly, so the name reaches the row exactly as
    // given, quotes and path separators included.
    void storeAs(const QString& id, const QString& name, const QByteArray& bytes) {
        workspace().ADOConnection.execute(
            QStringLiteral("update my_docx set filen=?, filed=? where id=?"), {name, bytes, id});
    }

    // A scratch folder on disk for the files these tests upload, view or download.
    TempFolder disk;
};

// Uploads three chosen files into 设计文档, which is FD1 in the sample data: one with every byte
// value, one with quotes in both its name and its content, and an empty one.
TEST_F(DocumentStoreTest, ChosenFilesAreStoredUnderTheFolderWithTheirDetails) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString report = disk.file(QStringLiteral("季度报告.txt"));
    const QString quoted = disk.file(QStringLiteral("O'Brien.txt"));
    const QString empty = disk.file(QStringLiteral("空文件.dat"));
    writeFile(report, mixedBytes());
    writeFile(quoted, QByteArray("O'Brien ' or '1'='1"));
    writeFile(empty, QByteArray());
    selectFolder({QStringLiteral("设计文档")});
    StatusTexts status(controls().StatusBar);
    dialogs.answer(QStringList{report, quoted, empty});
    choose(PopupItem::UploadFiles, kOnTreeCorvel);

    // One open-files dialog is asked for, and it starts in the default folder because nothing has
    // been uploaded yet.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("openfiles"));
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("选择要上传的文件（允许多选）"));
    EXPECT_EQ(dialogs.asked[0].folder, defaultDialogFolder());
    const QString id = fileId(QStringLiteral("季度报告.txt"), QStringLiteral("FD1"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(id.size(), 38);
    EXPECT_EQ(storedBytes(id), mixedBytes());
    // filet names the tree the upload came from, fileu the user who opened the window, sdate
    // today, and edate the day the file itself last changed.
    EXPECT_EQ(fileColumn(id, "filet").toString(), QStringLiteral("TreeCorvel"));
    EXPECT_EQ(fileColumn(id, "fileu").toString(), QStringLiteral("张三"));
    EXPECT_EQ(fileColumn(id, "fsize").toString(), sizeText(mixedBytes().size()));
    EXPECT_EQ(fileColumn(id, "sdate").toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(fileColumn(id, "edate").toString(), modifiedDate(report));
    EXPECT_EQ(fileColumn(id, "note").toString(), QStringLiteral("资料管理 \\ 设计文档 \\ "));

    // A single quote in a file name is stored as a space, so O'Brien.txt becomes O Brien.txt,
    // while the bytes keep their quotes.
    const QString quotedId = fileId(QStringLiteral("O Brien.txt"), QStringLiteral("FD1"));
    EXPECT_EQ(storedBytes(quotedId), QByteArray("O'Brien ' or '1'='1"));
    const QString emptyId = fileId(QStringLiteral("空文件.dat"), QStringLiteral("FD1"));
    // An empty file is stored with the size text 0 字节 rather than failing.
    EXPECT_EQ(fileColumn(emptyId, "fsize").toString(), QStringLiteral("0 字节"));

    // The path update and each file's upload show on the status line while they run; status.texts
    // holds only the texts that were actually painted.
    EXPECT_TRUE(
        status.texts.contains(QStringLiteral(" 正在更新文件路径... 资料管理 \\ 设计文档 \\ ")));
    EXPECT_TRUE(status.texts.contains(QStringLiteral(" 正在上传：") + quoted));
    EXPECT_EQ(statusText(), QStringLiteral(" 上传完毕。"));
    EXPECT_TRUE(messages().isEmpty());
    // The folder lists them, in its grid and as its nodes.
    EXPECT_TRUE(workspace().rsCorvel.locate(QStringLiteral("id"), quotedId));
    // After the upload, the folder node's children hold the new file and still hold the existing
    // sub-folder 草图.
    EXPECT_TRUE(folderNode({QStringLiteral("设计文档"), QStringLiteral("O Brien.txt")}));
    EXPECT_TRUE(folderNode({QStringLiteral("设计文档"), QStringLiteral("草图")}));

    // The next upload opens where these files were.
    choose(PopupItem::UploadFiles, kOnTreeCorvel);
    ASSERT_EQ(dialogs.asked.size(), 2);
    // The second dialog starts in the folder the last chosen files came from.
    EXPECT_EQ(dialogs.asked[1].folder, QFileInfo(report).absolutePath());
}

// Uploads a directory tree into the root folder: nested folders, a 3 MB file, quotes in file and
// folder names, dot-named entries, an empty folder, and a link back to an ancestor.
TEST_F(DocumentStoreTest, ADirectoryTreeBecomesFoldersWithEveryFilesBytes) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString top = disk.file(QStringLiteral("资料"));
    const QString contract = top + QStringLiteral("/年度报告/2023/合同.txt");
    const QString big = top + QStringLiteral("/大文件.bin");
    const QString quoted = top + QStringLiteral("/O'Brien.txt");
    const QString hostile = top + QStringLiteral("/O'Neil ' or '1'='1/说明.txt");
    writeFile(contract, QStringLiteral("合同正文").toUtf8());
    writeFile(big, randomBytes(3 * 1024 * 1024));
    writeFile(quoted, QByteArray("O'Brien"));
    writeFile(hostile, mixedBytes());
    // Names that start with a dot, files and folders alike, are left out of the upload.
    writeFile(top + QStringLiteral("/.隐藏.txt"), "skipped");
    writeFile(top + QStringLiteral("/.git/config"), "skipped");
    QDir().mkpath(top + QStringLiteral("/空目录"));
    // A link back up the tree.
    ASSERT_TRUE(QFile::link(top + QStringLiteral("/年度报告"),
                            top + QStringLiteral("/年度报告/2023/回环")));

    selectFolder();
    dialogs.answer(top);
    choose(PopupItem::UploadDirectory, kOnTreeCorvel);

    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("folder"));
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("选择上传目录"));
    EXPECT_EQ(dialogs.asked[0].folder, defaultDialogFolder());
    // 06 is the root's id here, since a folder chosen at the root is stored with bb 06.
    const QString data = folderId(QStringLiteral("资料"), QStringLiteral("06"));
    const QString reports = folderId(QStringLiteral("年度报告"), data);
    const QString year = folderId(QStringLiteral("2023"), reports);
    // Folder names keep their quotes, as this one shows, while file names have their quotes turned
    // into spaces.
    const QString odd = folderId(QStringLiteral("O'Neil ' or '1'='1"), data);
    ASSERT_FALSE(data.isEmpty());
    ASSERT_FALSE(year.isEmpty());
    ASSERT_FALSE(odd.isEmpty());
    EXPECT_FALSE(folderId(QStringLiteral("空目录"), data).isEmpty());
    // Five folders: 资料, 年度报告, 2023, the one with quotes in its name, and 空目录; nothing comes from
    // .git, and the link 回环 gets no folder.
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_doct where ur='张三' and id<>'FD1'")),
              5);

    EXPECT_EQ(storedBytes(fileId(QStringLiteral("合同.txt"), year)), readFile(contract));
    EXPECT_EQ(storedBytes(fileId(QStringLiteral("大文件.bin"), data)), readFile(big));
    EXPECT_EQ(storedBytes(fileId(QStringLiteral("O Brien.txt"), data)), QByteArray("O'Brien"));
    EXPECT_EQ(storedBytes(fileId(QStringLiteral("说明.txt"), odd)), mixedBytes());
    // id not like 'X%' leaves out the sample rows, whose ids begin with X, which leaves exactly
    // the four uploaded files.
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx where fileu='张三' and "
                                   "filet='TreeCorvel' and id not like 'X%'")),
              4);
    // Each file's note is the path of the folders made for it, from the root down.
    EXPECT_EQ(fileColumn(fileId(QStringLiteral("合同.txt"), year), "note").toString(),
              QStringLiteral("资料管理 \\ 资料 \\ 年度报告 \\ 2023 \\ "));
    EXPECT_EQ(fileColumn(fileId(QStringLiteral("说明.txt"), odd), "note").toString(),
              QStringLiteral("资料管理 \\ 资料 \\ O'Neil ' or '1'='1 \\ "));
    // 3 * 1024 * 1024 bytes shows as 3.00 MB, so sizes are counted in 1024s and shown with two
    // decimals.
    EXPECT_EQ(fileColumn(fileId(QStringLiteral("大文件.bin"), data), "fsize").toString(),
              QStringLiteral("3.00 MB"));

    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(statusText(), QStringLiteral(" 上传完毕。"));
    EXPECT_TRUE(folderNode({QStringLiteral("资料"), QStringLiteral("年度报告"),
                            QStringLiteral("2023"), QStringLiteral("合同.txt")}));
    // An empty directory still becomes a folder node, with the folder image and no children.
    TreeNode* emptyFolder = folderNode({QStringLiteral("资料"), QStringLiteral("空目录")});
    ASSERT_TRUE(emptyFolder);
    EXPECT_EQ(emptyFolder->imageIndex(), nkFolder);
    EXPECT_FALSE(emptyFolder->hasChildren());
    // The link back up to 年度报告 gets no node, so the walk does not enter it.
    EXPECT_FALSE(folderNode({QStringLiteral("资料"), QStringLiteral("年度报告"),
                             QStringLiteral("2023"), QStringLiteral("回环")}));
}

// Links inside a chosen directory are not uploaded, whether they point outside it or at a file
// within it; each one is named in a failure report.
TEST_F(DocumentStoreTest, LinksToFilesAreListedAsNotUploaded) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString top = disk.file(QStringLiteral("链接目录"));
    const QString secret = disk.file(QStringLiteral("外面/机密'资料.txt"));
    writeFile(top + QStringLiteral("/正文.txt"), "正文");
    writeFile(secret, "不该进来");
    const QStringList links = {top + QStringLiteral("/口令"),
                               top + QStringLiteral("/机密 链接.txt"),
                               top + QStringLiteral("/子目录/正文副本.txt")};
    QDir().mkpath(top + QStringLiteral("/子目录"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), links[0]));
    ASSERT_TRUE(QFile::link(secret, links[1]));
    ASSERT_TRUE(QFile::link(top + QStringLiteral("/正文.txt"), links[2]));
    const int filesBefore = count(QStringLiteral("select count(*) from my_docx"));

    selectFolder();
    dialogs.answer(top);
    choose(PopupItem::UploadDirectory, kOnTreeCorvel);

    const QString folder = folderId(QStringLiteral("链接目录"), QStringLiteral("06"));
    EXPECT_EQ(storedBytes(fileId(QStringLiteral("正文.txt"), folder)), QByteArray("正文"));
    // Only 正文.txt goes in, so there is exactly one row more than before.
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx")), filesBefore + 1);
    // Two reports, with one box each: one from 子目录 for its link, and one from the top folder for
    // its other two links.
    EXPECT_EQ(messages(), QStringList({kSomeFailed, kSomeFailed}));
    const QStringList ids = reportIds();
    ASSERT_EQ(ids.size(), 2);
    const QString listed = articleText(ids[0]) + articleText(ids[1]);
    for (const QString& link : links)
        EXPECT_TRUE(listed.contains(link)) << link.toStdString();
    // The stored file is not listed; 正文副本.txt is listed, but it does not end with 正文.txt followed
    // by a line break.
    EXPECT_FALSE(listed.contains(QStringLiteral("正文.txt\n")));
    EXPECT_EQ(statusText(), QStringLiteral(" 上传完毕。"));
}

// Whatever in the folder is no regular file is listed with what it is,
// unread: a named pipe would hold the window until something wrote into it.
// A link to a folder is left out.
TEST_F(DocumentStoreTest, SpecialFilesOfADirectoryAreListedWithWhatTheyAre) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString top = disk.file(QStringLiteral("特殊文件"));
    writeFile(top + QStringLiteral("/一.txt"), "' or '1'='1");
    writeFile(disk.file(QStringLiteral("别处/子目录/说明.txt")), "不该进来");
    // The name holds a quote and %2, both of which must come through the report unchanged, with no
    // argument filled into the %2.
    const WaitingPipe pipe(top + QStringLiteral("/管道'甲%2"), "管道里的字");
    const BoundSocket socket(top + QStringLiteral("/套接字"));
    // A link to a device and a link whose target is gone are both reported as links, each with its
    // target; the link to a folder is neither followed nor reported.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), top + QStringLiteral("/零")));
    ASSERT_TRUE(QFile::link(top + QStringLiteral("/已删除.txt"), top + QStringLiteral("/断链")));
    ASSERT_TRUE(
        QFile::link(disk.file(QStringLiteral("别处/子目录")), top + QStringLiteral("/目录链接")));
    QStringList expected = {
        top + QStringLiteral("/管道'甲%2：这是命名管道，不是普通文件。"),
        top + QStringLiteral("/套接字：这是套接字，不是普通文件。"),
        top + QStringLiteral("/零：这是指向“/dev/zero”的链接，不是普通文件。"),
        top + QStringLiteral("/断链：这是指向“%1/已删除.txt”的链接，不是普通文件。").arg(top)};
    // Only root may make a device node.
    if (::mknod(QFile::encodeName(top + QStringLiteral("/设备")).constData(), S_IFCHR | 0600,
                makedev(1, 3)) == 0)
        expected << top + QStringLiteral("/设备：这是设备，不是普通文件。");
    selectFolder();
    dialogs.answer(top);
    choose(PopupItem::UploadDirectory, kOnTreeCorvel);

    // The pipe was never opened, so the walk learned its type without reading it.
    EXPECT_FALSE(pipe.opened());
    const QString folder = folderId(QStringLiteral("特殊文件"), QStringLiteral("06"));
    EXPECT_EQ(storedBytes(fileId(QStringLiteral("一.txt"), folder)), QByteArray("' or '1'='1"));
    // Only 一.txt is stored, and no folder is made for 目录链接.
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx where bb=?"), {folder}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_doct where bb=?"), {folder}), 0);
    EXPECT_EQ(messages(), QStringList{kSomeFailed});
    const QStringList ids = reportIds();
    ASSERT_EQ(ids.size(), 1);
    // Both sides are sorted because the order in which a directory lists its entries is not fixed.
    QStringList listed = articleText(ids[0]).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    // The editor shows the report.
    EXPECT_TRUE(controls().RichViewEdit->toPlainText().contains(expected[0]));
    EXPECT_EQ(statusText(), QStringLiteral(" 上传完毕。"));
}

// A folder that cannot be read is no folder stored empty: it is listed as not
// uploaded with why, as is a file that cannot be opened. Root reads
// everything, so the upload runs without the rights that pass over modes.
TEST_F(DocumentStoreTest, FoldersAndFilesThatCannotBeReadAreListedWithWhy) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString top = disk.file(QStringLiteral("受限资料"));
    writeFile(top + QStringLiteral("/公开.txt"), "公开");
    // The name holds quotes and a semicolon, and it must come back in the report exactly as it is.
    const QString lockedFile = top + QStringLiteral("/锁住的' or '1'='1;文件.txt");
    writeFile(lockedFile, "机密");
    writeFile(top + QStringLiteral("/子目录/可读.txt"), "可读");
    // Closed each in one way, each with a file that must not be taken as stored.
    const QList<std::pair<QString, mode_t>> closed = {
        {top + QStringLiteral("/无权目录 ' or '1'='1; --"), 0},
        {top + QStringLiteral("/只能列出"), 0444},
        {top + QStringLiteral("/只能进入"), 0111},
        {top + QStringLiteral("/子目录/深处"), 0}};
    for (const auto& [folder, mode] : closed)
        writeFile(folder + QStringLiteral("/内含.txt"), "不该进来");
    const int foldersBefore = count(QStringLiteral("select count(*) from my_doct"));
    const int filesBefore = count(QStringLiteral("select count(*) from my_docx"));
    // Each ReadsRefused takes rights away for as long as it lives: reading on the file, and the
    // given mode on each folder; clearing the vector gives the rights back.
    std::vector<std::unique_ptr<ReadsRefused>> refused;
    refused.push_back(std::make_unique<ReadsRefused>(lockedFile));
    for (const auto& [folder, mode] : closed)
        refused.push_back(std::make_unique<ReadsRefused>(folder, mode));
    // If the test runs with rights that override every mode, the file still opens and the test
    // stops here.
    ASSERT_FALSE(QFile(lockedFile).open(QIODevice::ReadOnly)) << "the file can still be read";

    selectFolder();
    dialogs.answer(top);
    choose(PopupItem::UploadDirectory, kOnTreeCorvel);
    // Rights come back right after the upload, so the checks and the clean-up see ordinary
    // folders.
    refused.clear();

    const QString data = folderId(QStringLiteral("受限资料"), QStringLiteral("06"));
    const QString sub = folderId(QStringLiteral("子目录"), data);
    EXPECT_EQ(storedBytes(fileId(QStringLiteral("公开.txt"), data)), QByteArray("公开"));
    EXPECT_EQ(storedBytes(fileId(QStringLiteral("可读.txt"), sub)), QByteArray("可读"));
    // Only 受限资料 and 子目录 are made; no closed folder is made, not even 只能列出, whose entries could be
    // listed but not entered.
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_doct")), foldersBefore + 2);
    // The two files stored are 公开.txt and 可读.txt.
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx")), filesBefore + 2);
    EXPECT_EQ(messages(), QStringList({kSomeFailed, kSomeFailed}));
    const QString noRight =
        QStringLiteral("：没有读取此文件夹的权限。（%1）").arg(qt_error_string(EACCES));
    QStringList expected = {lockedFile +
                            QStringLiteral("：无法读取文件“%1”：没有读取此文件的权限。（%2）")
                                .arg(lockedFile, qt_error_string(EACCES))};
    // The first three closed folders lie directly in the top folder, so they go in its report,
    // while 深处 goes in the report of 子目录.
    for (const auto& [folder, mode] : closed.mid(0, 3))
        expected << folder + noRight;
    const QStringList ids = reportIds();
    ASSERT_EQ(ids.size(), 2);
    // Each level lists its own: the sub-folder's first, its parent's after
    // the whole walk.
    EXPECT_EQ(articleText(ids[0]).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList{closed[3].first + noRight});
    QStringList listed = articleText(ids[1]).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(statusText(), QStringLiteral(" 上传完毕。"));
}

// Each mode closes the chosen folder itself: nothing is made, and that pass's single report lists
// the folder with why.
TEST_F(DocumentStoreTest, AChosenFolderThatCannotBeReadIsListedAndNotMade) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const int foldersBefore = count(QStringLiteral("select count(*) from my_doct"));
    const int filesBefore = count(QStringLiteral("select count(*) from my_docx"));
    selectFolder();
    for (const mode_t mode : {0, 0444, 0111}) {
        // arg(mode, 0, 8) writes the mode in octal, giving 顶层0, 顶层444 and 顶层111, so each pass uses
        // a folder of its own.
        const QString top = disk.file(QStringLiteral("锁住的 ' or '1'='1; 顶层%1").arg(mode, 0, 8));
        writeFile(top + QStringLiteral("/文件.txt"), "不该进来");
        {
            // The scope gives the rights back before the next pass and before the report is read.
            const ReadsRefused refused(top, mode);
            dialogs.answer(top);
            choose(PopupItem::UploadDirectory, kOnTreeCorvel);
        }
        const QStringList ids = reportIds();
        ASSERT_FALSE(ids.isEmpty());
        EXPECT_EQ(articleText(ids.last()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  QStringList{top + QStringLiteral("：没有读取此文件夹的权限。（%1）")
                                        .arg(qt_error_string(EACCES))})
            << mode;
        EXPECT_EQ(statusText(), QStringLiteral(" 上传完毕。"));
    }
    // One report and one box per pass, and no folder or file rows added by any pass.
    EXPECT_EQ(reportIds().size(), 3);
    EXPECT_EQ(messages(), QStringList({kSomeFailed, kSomeFailed, kSomeFailed}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_doct")), foldersBefore);
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx")), filesBefore);
}

// Copies the data file as each file's upload begins, then checks that no copy holds a folder
// without all of its files.
TEST_F(DocumentStoreTest, AnUploadCutShortLeavesNoFolderWithoutItsFiles) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString top = disk.file(QStringLiteral("中断的上传"));
    writeFile(top + QStringLiteral("/说明.txt"), "说明");
    writeFile(top + QStringLiteral("/附录'一.bin"), randomBytes(512 * 1024));
    for (const char* name : {"/甲/一.txt", "/甲/二.txt", "/甲/三.txt", "/甲/丙/四.txt"})
        writeFile(top + QString::fromUtf8(name), "' or '1'='1");
    writeFile(top + QStringLiteral("/乙/五.bin"), randomBytes(256 * 1024));
    // The files each folder must hold whenever it is present at all: 2 in the top, 3 in 甲, 1 in 丙
    // and 1 in 乙, which is 7 in all.
    const QMap<QString, int> filesOf = {{QStringLiteral("中断的上传"), 2},
                                        {QStringLiteral("甲"), 3},
                                        {QStringLiteral("丙"), 1},
                                        {QStringLiteral("乙"), 1}};
    // The data file as a kill would leave it while each file is being
    // stored: the file and its journal, which the next open plays back.
    QStringList images;
    StatusTexts status(controls().StatusBar);
    status.onShow = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral(" 正在上传：")))
            return;
        // The copies are numbered by upload: 中断0.qvz at the first file's status, up to 中断6.qvz at
        // the seventh.
        images << disk.file(QStringLiteral("中断%1.qvz").arg(images.size()));
        ASSERT_TRUE(QFile::copy(file.path(), images.last()));
        // The journal is copied beside the image under the matching name, so opening the image
        // plays it back the way an open after a kill would.
        const QString journal = file.path() + QStringLiteral("-journal");
        if (QFileInfo::exists(journal))
            ASSERT_TRUE(QFile::copy(journal, images.last() + QStringLiteral("-journal")));
    };
    selectFolder();
    dialogs.answer(top);
    choose(PopupItem::UploadDirectory, kOnTreeCorvel);
    // One copy for each file uploaded, which is seven.
    ASSERT_EQ(images.size(), 7);
    EXPECT_TRUE(messages().isEmpty());

    QSet<QString> seen;
    for (const QString& image : images) {
        // Each image is opened with the fixture's password, as a fresh open after a kill would be.
        platform::db::Connection cut;
        cut.setConnectionString(platform::db::ConnectionString::build(
            image, platform::db::ConnectionString::parse(file.connectionString()).password));
        cut.open();
        platform::db::Query folders(cut);
        // Each new folder of 张三's with its file count; filesOf.value gives -1 for a name it does
        // not list, which fails the check.
        folders.setSql(QStringLiteral("select mc, (select count(*) from my_docx x where x.bb=d.id) "
                                      "from my_doct d where ur='张三' and id<>'FD1'"));
        folders.open();
        for (folders.first(); !folders.eof(); folders.next()) {
            const QString name = folders.field(0).asString();
            seen << name;
            EXPECT_EQ(folders.field(1).asInteger(), filesOf.value(name, -1))
                << name.toStdString() << " in " << image.toStdString();
        }
    }
    // Cut short at the last file, that of 丙, every other folder is there
    // with its files.
    EXPECT_EQ(seen, QSet<QString>({QStringLiteral("中断的上传"), QStringLiteral("甲"),
                                   QStringLiteral("乙")}));
}

TEST_F(DocumentStoreTest, AnUploadKilledPartWayLeavesNoFolderWithoutItsFiles) {
    // Run again as a process of its own, this test uploads the folder it is
    // given and stops while the first file of 甲 is being stored, telling
    // where its data file is, until it is killed.
    const char* const toKill = "TESMORA_UPLOAD_TO_KILL";
    const QString marker = QStringLiteral("待终止的数据文件：");
    // Only the process started further down has the variable set, and its value is the folder to
    // upload; that process runs this branch.
    if (qEnvironmentVariableIsSet(toKill)) {
        openFilled(fillSampleData, QStringLiteral("张三"));
        StatusTexts status(controls().StatusBar);
        int uploads = 0;
        status.onShow = [&](const QString& text) {
            // The second upload status is the first file of 甲, which comes after 说明.txt in the top
            // folder.
            if (text.startsWith(QStringLiteral(" 正在上传：")) && ++uploads == 2) {
                // The leading line break puts the marker on a line of its own whatever output came
                // before it, and the flush lets the parent read it while this process is paused.
                std::printf("\n%s\n", qPrintable(marker + file.path()));
                std::fflush(stdout);
                // Waits on signals forever, so the upload stays cut at this point until the parent
                // kills the process.
                for (;;)
                    ::pause();
            }
        };
        selectFolder();
        dialogs.answer(qEnvironmentVariable(toKill));
        choose(PopupItem::UploadDirectory, kOnTreeCorvel);
        return;
    }
    const QString top = disk.file(QStringLiteral("被终止的上传"));
    writeFile(top + QStringLiteral("/说明.txt"), "说明");
    writeFile(top + QStringLiteral("/甲/一.txt"), "' or '1'='1");
    writeFile(top + QStringLiteral("/甲/二.txt"), "二");
    QProcess upload;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(toKill), top);
    // Its scratch folders, left behind by the kill, go where this test's go.
    env.insert(QStringLiteral("TMPDIR"), disk.path());
    upload.setProcessEnvironment(env);
    // Starts this same binary filtered down to this one test, so the child takes the branch above.
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    upload.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2")
             .arg(QString::fromUtf8(self->test_suite_name()), QString::fromUtf8(self->name()))});
    QString dataFile;
    // Reads the child's output for up to two minutes and stops at the first marker line.
    QDeadlineTimer deadline(120000);
    while (dataFile.isEmpty() && upload.waitForReadyRead(int(deadline.remainingTime()))) {
        while (upload.canReadLine()) {
            const QString line = QString::fromUtf8(upload.readLine()).trimmed();
            if (line.startsWith(marker))
                dataFile = line.mid(marker.size());
        }
    }
    // The child is killed whether or not the marker came; if dataFile is still empty, the test
    // fails and shows the child's errors.
    upload.kill();
    upload.waitForFinished();
    ASSERT_FALSE(dataFile.isEmpty()) << upload.readAllStandardError().toStdString();

    platform::db::Connection after;
    after.setConnectionString(platform::db::ConnectionString::build(
        dataFile, platform::db::ConnectionString::parse(file.connectionString()).password));
    after.open();
    // The top folder is there with only 说明.txt, 甲 has no folder at all, and the database passes
    // its integrity check.
    const QString upper = after
                              .scalar(QStringLiteral("select id from my_doct where mc=?"),
                                      {QStringLiteral("被终止的上传")})
                              .toString();
    ASSERT_FALSE(upper.isEmpty());
    EXPECT_EQ(
        after.scalar(QStringLiteral("select filed from my_docx where bb=?"), {upper}).toByteArray(),
        QByteArray("说明"));
    EXPECT_EQ(
        after.scalar(QStringLiteral("select count(*) from my_docx where bb=?"), {upper}).toInt(),
        1);
    EXPECT_EQ(after.scalar(QStringLiteral("select count(*) from my_doct where mc='甲'")).toInt(),
              0);
    EXPECT_EQ(after.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
}

// 李四 uploads an empty directory into 草图, which is FD2: one folder row owned by 李四, three folders
// in all counting the sample's two, and no new file rows.
TEST_F(DocumentStoreTest, AnEmptyDirectoryMakesOneFolderAndNothingElse) {
    openFilled(fillSampleData, QStringLiteral("李四"));
    const QString dir = disk.file(QStringLiteral("空的"));
    QDir().mkpath(dir);
    const int files = count(QStringLiteral("select count(*) from my_docx"));
    selectFolder({QStringLiteral("设计文档"), QStringLiteral("草图")});
    dialogs.answer(dir);
    choose(PopupItem::UploadDirectory, kOnTreeCorvel);
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_doct where mc='空的' and bb='FD2' and "
                                   "ur='李四'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_doct")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx")), files);
}

// With no answers queued, both dialogs come back cancelled; the sample's 3 files and 2 folders
// stay as they were, and the status line does not change.
TEST_F(DocumentStoreTest, CancelledChoicesStoreNothing) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    selectFolder({QStringLiteral("设计文档")});
    const QString before = statusText();
    choose(PopupItem::UploadFiles, kOnTreeCorvel);
    choose(PopupItem::UploadDirectory, kOnTreeCorvel);
    EXPECT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_doct")), 2);
    EXPECT_EQ(statusText(), before);
}

TEST_F(DocumentStoreTest, EachDirectoryReportsItsOwnFailures) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString top = disk.file(QStringLiteral("批量"));
    const QStringList vanishing = {top + QStringLiteral("/甲/一.txt"),
                                   top + QStringLiteral("/甲/二.txt"),
                                   top + QStringLiteral("/乙/三.txt")};
    for (const QString& path : vanishing)
        writeFile(path, "gone before it is read");
    writeFile(top + QStringLiteral("/乙/四.txt"), "stays");
    // Each of these files disappears just as its upload starts.
    StatusTexts status(controls().StatusBar);
    status.onShow = [&](const QString& text) {
        for (const QString& path : vanishing)
            if (text == QStringLiteral(" 正在上传：") + path)
                QFile::remove(path);
    };
    TreeNode* folders = selectFolder();
    dialogs.answer(top);
    choose(PopupItem::UploadDirectory, kOnTreeCorvel);

    // Two reports: 甲 with its two missing files, and 乙 with its one.
    EXPECT_EQ(messages(), QStringList({kSomeFailed, kSomeFailed}));
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("系统提示"));
    EXPECT_EQ(dialogs.asked.last().icon, Icon::Error);
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx where filen in "
                                   "('一.txt','二.txt','三.txt')")),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx where filen='四.txt'")), 1);

    const QStringList ids = reportIds();
    ASSERT_EQ(ids.size(), 2);
    QStringList bodies;
    for (const QString& id : ids) {
        // A report is a top-level document, with parentid 0, whose title is its id followed by
        // 上传失败的文件; it shows in the documents tree without being selected.
        EXPECT_TRUE(id.startsWith(QStringLiteral("张三-")));
        EXPECT_EQ(value(QStringLiteral("select title from my_article where id=?"), {id}),
                  id + QStringLiteral(" 上传失败的文件"));
        EXPECT_EQ(value(QStringLiteral("select parentid from my_article where id=?"), {id}),
                  QStringLiteral("0"));
        bodies << articleText(id);
        TreeNode* node = nodeAt(controls().TreeArticle, {id + QStringLiteral(" 上传失败的文件")});
        ASSERT_TRUE(node);
        EXPECT_EQ(node->imageIndex(), nkArticle);
        EXPECT_NE(controls().TreeArticle->selectedNode(), node);
    }
    // The body that names 一.txt must hold both of 甲's files and none of 乙's, and 乙's file appears
    // in exactly one body.
    const QString both = bodies.filter(QStringLiteral("一.txt")).value(0);
    EXPECT_TRUE(both.contains(vanishing[0]));
    EXPECT_TRUE(both.contains(vanishing[1]));
    EXPECT_FALSE(both.contains(vanishing[2]));
    EXPECT_TRUE(bodies.filter(vanishing[2]).size() == 1);
    // The folder that was selected before the upload is still selected.
    EXPECT_EQ(controls().TreeCorvel->selectedNode(), folders);
}

// A trigger refuses any folder named 坏, so making that folder fails partway through the walk.
TEST_F(DocumentStoreTest, AFailingFolderEndsTheUploadKeepingWhatWasStored) {
    openFilled(
        [](platform::db::Connection& c) {
            fillSampleData(c);
            c.execute(QStringLiteral("create trigger bad_folder before insert on my_doct when "
                                     "new.mc='坏' begin select raise(abort,'目录写入失败'); end"));
        },
        QStringLiteral("张三"));
    const QString top = disk.file(QStringLiteral("上层"));
    writeFile(top + QStringLiteral("/a.txt"), "stays");
    writeFile(top + QStringLiteral("/坏/b.txt"), "never stored");
    selectFolder();
    const QString before = statusText();
    dialogs.answer(top);
    choose(PopupItem::UploadDirectory, kOnTreeCorvel);

    // The failure ends the upload with one box that carries the database message, and no
    // failed-files box is shown.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("目录写入失败")));
    const QString upper = folderId(QStringLiteral("上层"), QStringLiteral("06"));
    ASSERT_FALSE(upper.isEmpty());
    // a.txt, stored before the failure, stays in place; b.txt is never reached.
    EXPECT_EQ(storedBytes(fileId(QStringLiteral("a.txt"), upper)), QByteArray("stays"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx where filen='b.txt'")), 0);
    EXPECT_NE(statusText(), QStringLiteral(" 上传完毕。"));
    // The status line shows no finished text now and did not show one before, so the check above
    // cannot pass on stale text.
    EXPECT_NE(before, QStringLiteral(" 上传完毕。"));
}

// Report ids are the user plus the second the report is made; with the ids for the next five
// seconds already taken, the report must find a free one.
TEST_F(DocumentStoreTest, AReportTakesTheNextFreeSecondWhenItsIdIsTaken) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    // Documents already hold the ids of the next few seconds.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int s = 0; s < 5; ++s) {
        taken << userTimeId(QStringLiteral("张三"), now.addSecs(s));
        workspace().ADOConnection.execute(
            QStringLiteral("insert into my_article (id,parentid,title,username) values "
                           "(?,'0','旧文档','张三')"),
            {taken.last()});
    }
    selectFolder({QStringLiteral("设计文档")});
    // The one chosen file does not exist, so the upload fails on it and writes a report.
    dialogs.answer(QStringList{disk.file(QStringLiteral("不存在.txt"))});
    choose(PopupItem::UploadFiles, kOnTreeCorvel);

    EXPECT_EQ(messages(), QStringList{kSomeFailed});
    const QStringList ids = reportIds();
    ASSERT_EQ(ids.size(), 1);
    EXPECT_FALSE(taken.contains(ids[0]));
    // mid(3) drops the three characters 张三-, and what is left must parse in the yyyy-MM-dd
    // HH-mm-ss form.
    EXPECT_EQ(QDateTime::fromString(ids[0].mid(3), QStringLiteral("yyyy-MM-dd HH-mm-ss")).isValid(),
              true);
    // The report names the file by its name alone, not its full path, followed by why it failed.
    EXPECT_EQ(articleText(ids[0]).trimmed(), QStringLiteral("不存在.txt：") + kNoSuchFile);
}

// Uploading from the documents tree while 周报 holds typed text: the text is saved first, and then
// the files are stored under the document AR1.
TEST_F(DocumentStoreTest, AFailedUploadKeepsTheDocumentsPendingTextFirst) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    TreeNode* weekly = typeIntoWeeklyReport();
    ASSERT_TRUE(weekly);

    const QString kept = disk.file(QStringLiteral("附表'一.xls"));
    writeFile(kept, mixedBytes());
    dialogs.answer(QStringList{kept, disk.file(QStringLiteral("丢失'的.doc"))});
    choose(PopupItem::UploadFiles, kOnTreeArticle);

    EXPECT_TRUE(articleText(QStringLiteral("AR1")).contains(QStringLiteral("待存的文字")));
    const QString id = fileId(QStringLiteral("附表 一.xls"), QStringLiteral("AR1"));
    EXPECT_EQ(storedBytes(id), mixedBytes());
    EXPECT_EQ(fileColumn(id, "filet").toString(), QStringLiteral("TreeArticle"));
    // AR1 is no folder, so the note holds only the root path.
    EXPECT_EQ(fileColumn(id, "note").toString(), QStringLiteral("资料管理 \\ "));
    const QStringList ids = reportIds();
    ASSERT_EQ(ids.size(), 1);
    // The quote in the missing file's name shows as a space in the report.
    EXPECT_EQ(articleText(ids[0]).trimmed(), QStringLiteral("丢失 的.doc：") + kNoSuchFile);
    // The editor is left on the report, the tree on the document.
    EXPECT_TRUE(controls().RichViewEdit->toPlainText().contains(QStringLiteral("丢失 的.doc")));
    // The editor shows the report, unmodified, while the documents tree still selects 周报 and lists
    // the new file under it.
    EXPECT_FALSE(controls().RichViewEdit->isModified());
    EXPECT_EQ(controls().TreeArticle->selectedNode(), weekly);
    EXPECT_TRUE(
        nodeAt(controls().TreeArticle, {QStringLiteral("周报"), QStringLiteral("附表 一.xls")}));
}

// A named pipe chosen among the files would hold the window until something
// wrote into it: it is listed as not uploaded, unread, with what it is, as
// is every other chosen file that is no regular file; the others go in.
TEST_F(DocumentStoreTest, SpecialFilesAmongTheChosenAreListedUnreadWithWhatTheyAre) {
    // Chosen files that are not regular files are reported by name and kind, unread, from the
    // documents tree.
    openFilled(fillSampleData, QStringLiteral("张三"));
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    ASSERT_TRUE(select(controls().TreeArticle, {QStringLiteral("周报")}));
    const WaitingPipe pipe(disk.file(QStringLiteral("管道'资料.txt")), "管道里的字");
    const QString socketPath = disk.file(QStringLiteral("套接字"));
    const BoundSocket socket(socketPath);
    const QString zero = disk.file(QStringLiteral("零.bin"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString kept = disk.file(QStringLiteral("附表.xls"));
    writeFile(kept, mixedBytes());
    // Both the link zero.bin and /dev/zero itself are reported as devices, so among chosen files a
    // link is judged by what it points at, unlike in a directory walk.
    dialogs.answer(QStringList{pipe.path(), socketPath, kept, zero, QStringLiteral("/dev/zero")});
    choose(PopupItem::UploadFiles, kOnTreeArticle);

    EXPECT_FALSE(pipe.opened());
    EXPECT_EQ(storedBytes(fileId(QStringLiteral("附表.xls"), QStringLiteral("AR1"))), mixedBytes());
    // Two rows under AR1: the sample's own file and 附表.xls.
    EXPECT_EQ(count(QStringLiteral("select count(*) from my_docx where bb='AR1'")), 2);
    EXPECT_EQ(messages(), QStringList{kSomeFailed});
    const QStringList ids = reportIds();
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(articleText(ids[0]).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({QStringLiteral("管道 资料.txt：这是命名管道，不是普通文件。"),
                           QStringLiteral("套接字：这是套接字，不是普通文件。"),
                           QStringLiteral("零.bin：这是设备，不是普通文件。"),
                           QStringLiteral("zero：这是设备，不是普通文件。")}));
}

// 周报 cannot be saved, so the upload stores what it can but writes no report; the failures go into
// a second box after the save error.
TEST_F(DocumentStoreTest, AFailedUploadIsListedWhenThePendingTextCannotBeSaved) {
    openWithTheWeeklyReportLocked();
    TreeNode* weekly = typeIntoWeeklyReport();
    ASSERT_TRUE(weekly);

    const QString kept = disk.file(QStringLiteral("附表.xls"));
    writeFile(kept, mixedBytes());
    dialogs.answer(QStringList{kept, disk.file(QStringLiteral("丢失'的.doc")),
                               disk.file(QStringLiteral("' or '1'='1.txt"))});
    choose(PopupItem::UploadFiles, kOnTreeArticle);

    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("文档已锁定")));
    const QString listed = messages()[1];
    EXPECT_TRUE(listed.startsWith(QStringLiteral("有部分文件上传失败"))) << listed.toStdString();
    // Each failed file has a line of its own, with its quotes shown as spaces: ' or '1'='1.txt
    // appears as "  or  1 = 1.txt".
    EXPECT_TRUE(
        listed.contains(QStringLiteral("\n丢失 的.doc：") + kNoSuchFile + QLatin1Char('\n')));
    EXPECT_TRUE(listed.contains(QStringLiteral("  or  1 = 1.txt：") + kNoSuchFile));
    // Files that were stored are left out of the list.
    EXPECT_FALSE(listed.contains(QStringLiteral("附表.xls")));
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("系统提示"));
    EXPECT_EQ(dialogs.asked.last().icon, Icon::Error);
    // The pending text stays in the editor, unsaved, and nothing is written over it.
    EXPECT_TRUE(controls().RichViewEdit->toPlainText().contains(QStringLiteral("待存的文字")));
    // The editor is not switched to a report, so the typed text stays there, still modified.
    EXPECT_TRUE(controls().RichViewEdit->isModified());
    EXPECT_TRUE(reportIds().isEmpty());
    EXPECT_FALSE(fileId(QStringLiteral("附表.xls"), QStringLiteral("AR1")).isEmpty());
}

// Runs the same test for each count of failing files given below.
class ManyFailedUploads : public DocumentStoreTest, public ::testing::WithParamInterface<int> {};

// However many files fail, the box names the first twenty, one a line, and
// counts the rest.
TEST_P(ManyFailedUploads, NameTheFirstTwentyAndCountTheRest) {
    const int failing = GetParam();
    openWithTheWeeklyReportLocked();
    ASSERT_TRUE(typeIntoWeeklyReport());
    // Four-digit numbers keep the names in the order they were chosen, for example 丢失的文件0007.doc.
    QStringList missing;
    for (int i = 0; i < failing; ++i)
        missing << disk.file(QStringLiteral("丢失的文件%1.doc").arg(i, 4, 10, QLatin1Char('0')));
    dialogs.answer(missing);
    choose(PopupItem::UploadFiles, kOnTreeArticle);

    ASSERT_EQ(messages().size(), 2);
    const QStringList lines = messages()[1].split(QLatin1Char('\n'));
    const int named = std::min(failing, 20);
    // The box has a header line, up to twenty names, and one count line past twenty: 20 gives 21
    // lines, 21 gives 22 ending in 另有1个, and 2000 gives 22 ending in 另有1980个.
    ASSERT_EQ(lines.size(), 1 + named + (failing > 20 ? 1 : 0)) << messages()[1].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("有部分文件上传失败，以下文件未能上传："));
    for (int i = 0; i < named; ++i)
        EXPECT_EQ(lines[1 + i],
                  QStringLiteral("丢失的文件%1.doc：").arg(i, 4, 10, QLatin1Char('0')) +
                      kNoSuchFile);
    if (failing > 20)
        EXPECT_EQ(lines.last(), QStringLiteral("另有%1个文件未能上传。").arg(failing - 20));
}

INSTANTIATE_TEST_SUITE_P(Counts, ManyFailedUploads, ::testing::Values(20, 21, 2000));

// GetFolderPath follows the bb links from a folder up to the root and lists the names from the top
// down.
TEST_F(DocumentStoreTest, TheFolderPathNamesTheFoldersFromTheTop) {
    openFilled(
        [](platform::db::Connection& c) {
            fillSampleData(c);
            // Two folders that name each other as parent, one with a hostile name.
            c.execute(QStringLiteral("insert into my_doct (id,bb,mc,ur) values "
                                     "('C1','C2','O''Neil '' or ''1''=''1','张三'),"
                                     "('C2','C1','环','张三')"));
        },
        QStringLiteral("张三"));
    EXPECT_EQ(store().GetFolderPath(QStringLiteral("FD2")),
              QStringLiteral("资料管理 \\ 设计文档 \\ 草图 \\ "));
    // Getting a path also shows it on the status line.
    EXPECT_EQ(statusText(),
              QStringLiteral(" 正在更新文件路径... 资料管理 \\ 设计文档 \\ 草图 \\ "));
    // The root, a plain file, a document, and an id that matches nothing all give just the root
    // path.
    for (const char* notAFolder : {"06", "P1", "AR1", "' or '1'='1"})
        EXPECT_EQ(store().GetFolderPath(QString::fromUtf8(notAFolder)),
                  QStringLiteral("资料管理 \\ "));
    // From C1 the walk meets C2 and then C1 again, and it stops there, so 环 comes above C1's own
    // name.
    EXPECT_EQ(store().GetFolderPath(QStringLiteral("C1")),
              QStringLiteral("资料管理 \\ 环 \\ O'Neil ' or '1'='1 \\ "));
}

// UpdateFolderPaths rewrites the note of every file in the given folder and in every folder below
// it.
TEST_F(DocumentStoreTest, UpdatingFolderPathsRewritesEveryFileBelow) {
    openFilled(
        [](platform::db::Connection& c) {
            fillSampleData(c);
            c.execute(QStringLiteral("insert into my_docx (id,bb,filen,fileu,filet) values "
                                     "('X4','FD2','草图.png','李四','TreeCorvel'),"
                                     "('X5','06','总表.xls','张三','TreeCorvel')"));
            c.execute(QStringLiteral("update my_docx set note='旧路径'"));
        },
        QStringLiteral("张三"));
    // Starting at the root, X5 in the root, X1 in 设计文档 and X4 in 草图 get their paths, while X2
    // keeps its old text.
    store().UpdateFolderPaths(QStringLiteral("06"));
    EXPECT_EQ(fileColumn("X5", "note").toString(), QStringLiteral("资料管理 \\ "));
    EXPECT_EQ(fileColumn("X1", "note").toString(), QStringLiteral("资料管理 \\ 设计文档 \\ "));
    EXPECT_EQ(fileColumn("X4", "note").toString(),
              QStringLiteral("资料管理 \\ 设计文档 \\ 草图 \\ "));
    EXPECT_EQ(fileColumn("X2", "note").toString(), QStringLiteral("旧路径"));

    // Making FD1 a child of FD2 closes a loop between the two folders; the update from FD1 must
    // still end, and X4's note stays the same.
    workspace().ADOConnection.execute(QStringLiteral("update my_doct set bb='FD2' where id='FD1'"));
    store().UpdateFolderPaths(QStringLiteral("FD1"));
    // Folders that lead back into each other still end.
    EXPECT_EQ(fileColumn("X4", "note").toString(),
              QStringLiteral("资料管理 \\ 设计文档 \\ 草图 \\ "));
}

// StoreFileContent reads the file into the row's blob; a missing file throws platform::db::Error,
// and the bytes stored before stay as they were.
TEST_F(DocumentStoreTest, StoringContentPutsTheFilesBytesIntoTheRow) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString path = disk.file(QStringLiteral("内容.bin"));
    writeFile(path, mixedBytes());
    store().StoreFileContent(QStringLiteral("X1"), path);
    EXPECT_EQ(storedBytes("X1"), mixedBytes());
    EXPECT_THROW(
        store().StoreFileContent(QStringLiteral("X1"), disk.file(QStringLiteral("无.bin"))),
        platform::db::Error);
    EXPECT_EQ(storedBytes("X1"), mixedBytes());
}

// Replacing from the upload tree changes the file's name, bytes, size and dates, while its id,
// uploader, tree, parent and note stay.
TEST_F(DocumentStoreTest, ReplacingAFileKeepsItsIdUploaderTreeAndPath) {
    openFilled(
        [](platform::db::Connection& c) {
            fillSampleData(c);
            // The note, size and date set here differ from what the replacement gives, so each
            // check shows whether a value was kept or rewritten.
            c.execute(QStringLiteral("update my_docx set note='资料管理 \\ 设计文档 \\ ', "
                                     "fsize='1 KB', edate='2020-01-01' where id='X1'"));
        },
        QStringLiteral("张三"));
    const QString replacement = disk.file(QStringLiteral("新需求'第二版.txt"));
    writeFile(replacement, mixedBytes());
    TreeNode* node = selectFolder({QStringLiteral("设计文档"), QStringLiteral("需求.doc")});
    ASSERT_TRUE(node);
    dialogs.answer(replacement);
    choose(PopupItem::UpdateFile, kOnTreeCorvel);

    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("选择要替换当前文件的文件"));
    EXPECT_EQ(storedBytes("X1"), mixedBytes());
    // The replacement's quote is stored as a space in the name.
    EXPECT_EQ(fileColumn("X1", "filen").toString(), QStringLiteral("新需求 第二版.txt"));
    EXPECT_EQ(fileColumn("X1", "fsize").toString(), sizeText(mixedBytes().size()));
    EXPECT_EQ(fileColumn("X1", "sdate").toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(fileColumn("X1", "edate").toString(), modifiedDate(replacement));
    EXPECT_EQ(fileColumn("X1", "fileu").toString(), QStringLiteral("张三"));
    EXPECT_EQ(fileColumn("X1", "filet").toString(), QStringLiteral("TreeCorvel"));
    EXPECT_EQ(fileColumn("X1", "bb").toString(), QStringLiteral("FD1"));
    EXPECT_EQ(fileColumn("X1", "note").toString(), QStringLiteral("资料管理 \\ 设计文档 \\ "));
    // Both the tree node and the grid row show the new name without the file being selected again.
    EXPECT_EQ(node->text(), QStringLiteral("新需求 第二版.txt"));
    EXPECT_EQ(workspace().rsCorvel.field(QStringLiteral("filen")).asString(),
              QStringLiteral("新需求 第二版.txt"));
}

// From the file grid, the row under the cursor is replaced, and the folder node is reloaded so it
// lists the new name.
TEST_F(DocumentStoreTest, AFolderGridRowIsReplacedAndTheFolderReloaded) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString replacement = disk.file(QStringLiteral("需求终稿.doc"));
    writeFile(replacement, QByteArray("终稿"));
    selectFolder({QStringLiteral("设计文档")});
    moveToRow(QStringLiteral("X1"));
    dialogs.answer(replacement);
    choose(PopupItem::UpdateFile, kOnFileGrid);
    EXPECT_EQ(storedBytes("X1"), QByteArray("终稿"));
    EXPECT_TRUE(folderNode({QStringLiteral("设计文档"), QStringLiteral("需求终稿.doc")}));
    EXPECT_TRUE(
        workspace().rsCorvel.locate(QStringLiteral("filen"), QStringLiteral("需求终稿.doc")));
}

class ForeignReplaceTest : public DocumentStoreTest,
                           public ::testing::WithParamInterface<const char*> {};

// X1 was uploaded by 张三, so any other user gets only the refusal box: no file dialog opens, and
// the name stays.
TEST_P(ForeignReplaceTest, IsRefusedWhoeverAsks) {
    openFilled(fillSampleData, QString::fromUtf8(GetParam()));
    selectFolder({QStringLiteral("设计文档"), QStringLiteral("需求.doc")});
    choose(PopupItem::UpdateFile, kOnTreeCorvel);
    EXPECT_EQ(messages(), QStringList{"只允许更新本人上传的文件。"});
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("系统提示"));
    EXPECT_EQ(dialogs.asked[0].icon, Icon::Error);
    EXPECT_EQ(fileColumn("X1", "filen").toString(), QStringLiteral("需求.doc"));
}

INSTANTIATE_TEST_SUITE_P(AnotherUser, ForeignReplaceTest, ::testing::Values("李四", "tesmora"));

// A name as it is stored in the row, and the name the opened copy must get.
struct HostileName {
    const char* stored;
    const char* opened;
};

// Names each case in the test output by its stored name.
void PrintTo(const HostileName& c, std::ostream* os) {
    *os << c.stored;
}

class HostileNameTest : public DocumentStoreTest,
                        public ::testing::WithParamInterface<HostileName> {};

// Viewing writes the stored bytes into a new folder directly under the temp directory and hands
// the copy's path to the opener.
TEST_P(HostileNameTest, AStoredFileOpensFromAPrivateFolderUnderACleanedName) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    storeAs(QStringLiteral("X1"), QString::fromUtf8(GetParam().stored), mixedBytes());
    selectFolder({QStringLiteral("设计文档")});
    moveToRow(QStringLiteral("X1"));
    OpenedFiles desktop;
    choose(PopupItem::ViewFile, kOnFileGrid);

    ASSERT_EQ(desktop.paths.size(), 1);
    const QFileInfo opened(desktop.paths[0]);
    EXPECT_EQ(opened.fileName(), QString::fromUtf8(GetParam().opened));
    EXPECT_EQ(readFile(opened.filePath()), mixedBytes());
    const QFileInfo folder(opened.absolutePath());
    // The copy's folder sits directly in the temp directory.
    EXPECT_TRUE(folder.absolutePath() == QFileInfo(QDir::tempPath()).absoluteFilePath());
    // The folder grants rights to its owner only; the user bits are masked out because Qt reports
    // them apart from the owner bits.
    EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The copy cannot be run, and no one but its owner may read it.
    EXPECT_FALSE(opened.permissions() & (QFile::ExeOwner | QFile::ReadOther | QFile::ReadGroup));
    // None of these names makes the viewer ask the user anything.
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// Path parts are dropped ("../../x.txt" gives "x.txt", with backslashes treated the same way), a
// slash inside a name becomes "_", a name made only of ".." becomes 文件, and a space is kept.
INSTANTIATE_TEST_SUITE_P(Names, HostileNameTest,
                         ::testing::Values(HostileName{"../../x.txt", "x.txt"},
                                           HostileName{"a/b.txt", "a_b.txt"},
                                           HostileName{"..\\..\\设计.doc", "设计.doc"},
                                           HostileName{"..", "文件"},
                                           HostileName{"O Brien.txt", "O Brien.txt"}));

// Content that starts with #! makes the viewer ask first, naming the file; with no answer queued
// the dialog declines, and nothing opens.
TEST_F(DocumentStoreTest, AProgramOrScriptOpensOnlyWhenTheUserAgrees) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    storeAs(QStringLiteral("X1"), QStringLiteral("说明"), QByteArray("#!/bin/sh\nrm -rf ~\n"));
    selectFolder({QStringLiteral("设计文档")});
    moveToRow(QStringLiteral("X1"));
    OpenedFiles desktop;
    choose(PopupItem::ViewFile, kOnFileGrid);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("yesno"));
    EXPECT_TRUE(dialogs.asked[0].text.contains(QStringLiteral("“说明”")));
    EXPECT_TRUE(desktop.paths.isEmpty());

    // Once the user agrees, the file opens under its stored name.
    dialogs.answer(true);
    choose(PopupItem::ViewFile, kOnFileGrid);
    ASSERT_EQ(desktop.paths.size(), 1);
    EXPECT_EQ(QFileInfo(desktop.paths[0]).fileName(), QStringLiteral("说明"));
    // Refused, the copy does not stay behind.
    storeAs(QStringLiteral("X1"), QStringLiteral("安装.desktop"), QByteArray("[Desktop Entry]"));
    // A .desktop name also makes the viewer ask; when declined, no 安装.desktop is left beside the
    // earlier copy.
    choose(PopupItem::ViewFile, kOnFileGrid);
    EXPECT_EQ(dialogs.asked.size(), 3);
    EXPECT_EQ(desktop.paths.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(desktop.paths[0]).dir().filePath("安装.desktop")));
}

// A file under a document opens from the documents tree; OpenStoredFile opens by id as a double
// click does, and an id with no row opens nothing.
TEST_F(DocumentStoreTest, ADocumentsFileOpensFromItsNode) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    storeAs(QStringLiteral("X3"), QStringLiteral("附件.png"), mixedBytes());
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    ASSERT_TRUE(
        select(controls().TreeArticle, {QStringLiteral("周报"), QStringLiteral("附件.png")}));
    OpenedFiles desktop;
    choose(PopupItem::ViewFile, kOnTreeArticle);
    ASSERT_EQ(desktop.paths.size(), 1);
    EXPECT_EQ(readFile(desktop.paths[0]), mixedBytes());

    // As a double click on the node opens it, and a file gone meanwhile.
    store().OpenStoredFile(QStringLiteral("X3"));
    EXPECT_EQ(desktop.paths.size(), 2);
    store().OpenStoredFile(QStringLiteral("' or '1'='1"));
    EXPECT_EQ(desktop.paths.size(), 2);
}

// With opens set to false the desktop fails to open the file, and the box names the file with its
// quote kept.
TEST_F(DocumentStoreTest, AFileNoProgramOpensIsNamedInAMessage) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    storeAs(QStringLiteral("X1"), QStringLiteral("测绘'数据.xyz"), mixedBytes());
    TreeNode* node = selectFolder({QStringLiteral("设计文档"), QStringLiteral("测绘'数据.xyz")});
    ASSERT_TRUE(node);
    OpenedUrls desktop;
    desktop.opens = false;
    const QString noProgram = QStringLiteral("此桌面上没有能打开“测绘'数据.xyz”的程序。");

    choose(PopupItem::ViewFile, kOnTreeCorvel);
    ASSERT_EQ(desktop.size(), 1);
    EXPECT_EQ(readFile(desktop[0].toLocalFile()), mixedBytes());
    EXPECT_EQ(messages(), QStringList{noProgram});
    EXPECT_EQ(dialogs.asked.last().caption, QStringLiteral("系统提示"));

    // A double click on the node goes the same way and brings a second box.
    QTest::mouseDClick(controls().TreeCorvel->viewport(), Qt::LeftButton, {},
                       controls().TreeCorvel->visualItemRect(node).center());
    EXPECT_EQ(desktop.size(), 2);
    EXPECT_EQ(messages(), QStringList({noProgram, noProgram}));

    // Opened, nothing is said.
    desktop.opens = true;
    choose(PopupItem::ViewFile, kOnTreeCorvel);
    EXPECT_EQ(desktop.size(), 3);
    // The open succeeds, so no box is added.
    EXPECT_EQ(messages().size(), 2);
}

// The desktop found a program, which opened the file and later ended in
// failure: that program is named, not the want of one.
TEST_F(DocumentStoreTest, AProgramThatFailsToOpenTheFileIsNamed) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    storeAs(QStringLiteral("X1"), QStringLiteral("账目' or '1'='1.txt"),
            QStringLiteral("收支说明\n").toUtf8());
    ASSERT_TRUE(selectFolder({QStringLiteral("设计文档"), QStringLiteral("账目' or '1'='1.txt")}));
    OwnDesktop desktop;
    // The text/plain program registered here starts and then fails, so the opener reports success
    // and the box comes later.
    desktop.setDefaultProgram(QStringLiteral("text/plain"), QStringLiteral("岚舟 查看器"), true);

    choose(PopupItem::ViewFile, kOnTreeCorvel);
    EXPECT_TRUE(messages().isEmpty()) << "a program was found";
    // The failure is reported only after the program ends, so the test waits up to twenty seconds
    // for the box.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages().isEmpty(); }, 20000));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("程序“岚舟 查看器”未能打开“账目' or '1'='1.txt”。")});
}

// Each item, triggered with the menu origin on the diary tree, does nothing, even though a file is
// selected in the upload tree.
TEST_F(DocumentStoreTest, CommandsActOnlyWhereTheMenuOffersThem) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    selectFolder({QStringLiteral("设计文档"), QStringLiteral("需求.doc")});
    OpenedFiles desktop;
    // The last menu was opened on the diary tree, which offers none of them.
    for (PopupItem item :
         {PopupItem::ViewFile, PopupItem::Download, PopupItem::UpdateFile, PopupItem::UploadFiles,
          PopupItem::UploadDirectory, PopupItem::FolderPropertise})
        choose(item, MenuOrigin{MenuSurface::TreeDiary});
    EXPECT_TRUE(desktop.paths.isEmpty());
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// Uploads O'Brien.txt and then saves it back out through the save dialog, which suggests the
// stored name.
TEST_F(DocumentStoreTest, DownloadingSavesTheStoredBytesWhereChosen) {
    openFilled(fillSampleData, QStringLiteral("张三"));
    const QString quoted = disk.file(QStringLiteral("O'Brien.txt"));
    writeFile(quoted, mixedBytes());
    selectFolder({QStringLiteral("设计文档")});
    dialogs.answer(QStringList{quoted});
    choose(PopupItem::UploadFiles, kOnTreeCorvel);
    ASSERT_TRUE(selectFolder({QStringLiteral("设计文档"), QStringLiteral("O Brien.txt")}));

    dialogs.asked.clear();
    const QString target = disk.file(QStringLiteral("下载/O Brien.txt"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    dialogs.answer(target);
    choose(PopupItem::Download, kOnTreeCorvel);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("savefile"));
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("另存为..."));
    EXPECT_EQ(dialogs.asked[0].text, QStringLiteral("O Brien.txt"));
    EXPECT_EQ(dialogs.asked[0].folder, defaultDialogFolder());
    EXPECT_EQ(readFile(target), mixedBytes());

    // The second download finds no queued answer, so the dialog is cancelled and nothing is
    // written.
    QFile::remove(target);
    choose(PopupItem::Download, kOnTreeCorvel);
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Runs the download test once for each way a target can refuse the write.
class DownloadToARefusingFile : public DocumentStoreTest,
                                public ::testing::WithParamInterface<Refusal> {};

// A download the target refuses, be it a full disk, a link or a file the user
// may not write, leaves the file that was there as it was and names the file
// and the cause.
TEST_P(DownloadToARefusingFile, KeepsTheOldFileAndSaysWhy) {
    // Each refusal is set up on a target file that holds older text, which must still be there
    // afterwards.
    const RefusingTarget target(GetParam(), QStringLiteral("旧的报告 ' or '1'='1.txt"),
                                "older report, kept as it was");
    if (!target.available())
        GTEST_SKIP() << "mounting a small disk needs root";
    openFilled(fillSampleData, QStringLiteral("张三"));
    writeFile(disk.file(QStringLiteral("报告.txt")), mixedBytes());
    selectFolder({QStringLiteral("设计文档")});
    dialogs.answer(QStringList{disk.file(QStringLiteral("报告.txt"))});
    choose(PopupItem::UploadFiles, kOnTreeCorvel);
    ASSERT_TRUE(selectFolder({QStringLiteral("设计文档"), QStringLiteral("报告.txt")}));

    dialogs.asked.clear();
    dialogs.answer(target.path());
    target.write([&] { choose(PopupItem::Download, kOnTreeCorvel); });
    target.expectKept();
    // The box text must equal the cause the target gives, which names the file.
    EXPECT_EQ(messages(), QStringList{target.error()});
}

// PrintToStringParamName names each case after its refusal.
INSTANTIATE_TEST_SUITE_P(Refusals, DownloadToARefusingFile,
                         ::testing::Values(Refusal::FileTooLarge, Refusal::DiskFull, Refusal::Link,
                                           Refusal::ReadOnly),
                         ::testing::PrintToStringParamName());

// X3's bytes become a 40 by 30 red PNG, and X6 gets the same bytes under a .jpeg name.
TEST_F(DocumentStoreTest, ADocumentsPictureShowsInThePicturePanel) {
    const QByteArray png = redPng();
    openFilled(
        [&](platform::db::Connection& c) {
            fillSampleData(c);
            c.execute(QStringLiteral("update my_docx set filed=? where id='X3'"), {png});
            c.execute(QStringLiteral("insert into my_docx (id,bb,filen,fileu,filet,filed) values "
                                     "('X6','AR1','照片.jpeg','张三','TreeArticle',?)"),
                      {png});
        },
        QStringLiteral("张三"));
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    ASSERT_TRUE(
        select(controls().TreeArticle, {QStringLiteral("周报"), QStringLiteral("附件.png")}));

    // The picture panel and the file grid share one stacked widget, and selecting a picture file
    // brings the panel to the front at the picture's own size.
    auto* grids = controls().PanelImage->parentWidget();
    EXPECT_EQ(static_cast<QStackedWidget*>(grids)->currentWidget(), controls().PanelImage);
    EXPECT_EQ(controls().ImageFile->picture().size(), QSize(40, 30));
    EXPECT_EQ(controls().ImageFile->picture().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_FALSE(controls().ImageFile->stretch());
    EXPECT_EQ(controls().ImageFile->pictureRect().size(), QSize(40, 30));
    // A double click turns stretch on, drawing the picture wider than its 40 pixels; a second
    // double click turns it off again.
    QTest::mouseDClick(controls().ImageFile, Qt::LeftButton);
    EXPECT_TRUE(controls().ImageFile->stretch());
    EXPECT_GT(controls().ImageFile->pictureRect().width(), 40);
    QTest::mouseDClick(controls().ImageFile, Qt::LeftButton);
    EXPECT_FALSE(controls().ImageFile->stretch());

    // The picture's own menu.
    emit controls().ImageFile->customContextMenuRequested(QPoint(5, 5));
    // Collects the menu items that are visible while the picture's menu is open, then hides the
    // menu.
    std::vector<PopupItem> offered;
    for (int i = 0; i < kPopupItemCount; ++i)
        if (controls().item(PopupItem(i))->isVisible())
            offered.push_back(PopupItem(i));
    controls().PopupMenu->hide();
    // The picture's menu offers only download, replace and delete.
    EXPECT_EQ(offered, std::vector<PopupItem>(
                           {PopupItem::Download, PopupItem::UpdateFile, PopupItem::DeleteRow}));
    const QString saved = disk.file(QStringLiteral("附件副本.png"));
    dialogs.answer(saved);
    // Downloading from this menu saves X3's bytes exactly as stored.
    controls().item(PopupItem::Download)->trigger();
    EXPECT_EQ(readFile(saved), png);

    // A name that names no picture kind keeps the grid.
    ASSERT_TRUE(
        select(controls().TreeArticle, {QStringLiteral("周报"), QStringLiteral("照片.jpeg")}));
    // The .jpeg file stays in the grid even though its bytes are a PNG, so the panel goes by the
    // name and not the content.
    EXPECT_EQ(static_cast<QStackedWidget*>(grids)->currentWidget(),
              static_cast<QWidget*>(controls().grid(RecordGrid::File)));
}

} // namespace
