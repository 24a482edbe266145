/*
 * Drives the batch import and export menu items of the main window end to end, against the
 * workspace database and a temporary folder whose names hold Chinese characters. The
 * BatchExchangeTest fixture seeds day, note and document rows, loads a tree and activates its tab,
 * and queues the answer the next dialog gets. It then triggers the menu action and reads back what
 * changed: stored bodies decoded from the native format, tree nodes, the editor, the status bar,
 * the messages shown and the files written. Free helpers build inputs in several encodings, RTF
 * spelled character by character, and bodies sized or shaped against the editor's bounds.
 * Parameterised suites repeat one check over the days, notes and documents imports, over new and
 * existing days, and over two kinds of refusing disk.
 */
#include "controls/qel_tab_bar.h"
#include "core/batch_exchange.h"
#include "core/content_views.h"
#include "core/node_kind.h"
#include "core/tree_loading.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/richtext/code_page.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/widgets/dc_tree.h"
#include "support/dialog_folder.h"
#include "support/file_bytes.h"
#include "support/libre_office.h"
#include "support/main_window_fixture.h"
#include "support/refusing_disk.h"
#include "support/rich_text_input.h"
#include "support/source_files.h"
#include "support/temp_folder.h"
#include "support/waiting_pipe.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace core;
using platform::db::sqlDate;
using platform::db::sqlName;
using platform::db::sqlText;
using platform::richtext::NativeFormat;
using platform::richtext::RtfReader;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;

namespace {

// How inText writes a file's text; each value is a decoding case the import has to get right from
// the bytes alone.
enum class Encoding { Utf8, Utf16WithBom, Gbk };

// Utf8 and Utf16WithBom return from their own cases; Gbk breaks out of the switch and so reaches
// the shared code page encoder, called with 936.
QByteArray encoded(const QString& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16WithBom:
        // With WriteBom the bytes begin with a byte order mark, which is all the import can tell
        // them from UTF-8 by, as the file name ends in .txt either way.
        return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
            .encode(text);
    case Encoding::Gbk:
        break;
    }
    return platform::richtext::CodePage::encode(text, 936);
}

// Bytes that are neither RTF nor text.
const QByteArray kNotText("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

QString rtfFixture(const QString& name) {
    // Sample RTF files are looked up through sourceFile in the platform tests' data folder; inRtf
    // copies one byte for byte into the import folder.
    return sourceFile(QStringLiteral("tests/platform/data_数据/") + name);
}

// A body with its first word bold.
QByteArray richBody(const QString& boldWord, const QString& rest) {
    // The bold format goes only with the first insertion and the rest is inserted with an empty
    // QTextCharFormat, so the bold run ends at the word. The result is saved with NativeFormat,
    // the form stored bodies take, so a round trip can check through startsBold that the bold
    // survives.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(boldWord, bold);
    c.insertText(rest, QTextCharFormat());
    return NativeFormat::save(doc);
}

bool startsBold(const QTextDocument& doc) {
    // QTextCursor reads the format of the character before its position, so position 1 gives the
    // first character's format. The const_cast only satisfies QTextCursor's constructor; nothing
    // is edited through the cursor.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(1);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

QString rtfText(const QString& path) {
    // Returns a marker instead of failing, so an EXPECT_EQ on the result shows whether the file
    // was missing, not RTF, or simply held other text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    QTextDocument doc;
    if (!RtfReader::load(file.readAll(), doc).ok())
        return QStringLiteral("<no RTF>");
    return doc.toPlainText();
}

// Each test gets a main window from MainWindowFixture and its own TempFolder. Diary, note and
// summary tables are reached through names read from the login state and quoted with sqlName,
// while my_article and my_docx are named directly in the SQL.
class BatchExchangeTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The table names are taken from the login state once here rather than written out in each
        // query.
        const TLoginState& state = workspace().LoginState;
        diaryTable = state.DiaryTable;
        noteTable = state.DiaryNoteTable;
        summaryTable = state.DiarySummaryTable;
        // Exports in these tests are pointed at outFolder, so it has to exist before the first
        // one; a folder that does not exist is exercised on its own in
        // AnExportThatFailsSaysWhatWasWrittenAndWhatWasNot.
        ASSERT_TRUE(QDir(folder.path()).mkpath(kIn));
        ASSERT_TRUE(QDir().mkpath(outFolder()));
    }

    // A file of the folder that imports read from.
    QString in(const QString& name, const QByteArray& bytes) {
        // Names may hold a subfolder, as in "甲/2024-05-03.txt", so the parent directory is made
        // first and two files of one name can sit in different folders. A failed open is recorded
        // with EXPECT, not ASSERT, and the path is still returned.
        const QString path = folder.file(kIn + QLatin1Char('/') + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
        return path;
    }
    QString inText(const QString& name, const QString& text, Encoding encoding = Encoding::Utf8) {
        return in(name, encoded(text, encoding));
    }
    QString inRtf(const QString& name, const QString& fixture) {
        // The fixture is read whole and written under the new name, so an RTF sample can carry any
        // date or title the import reads from a file's name.
        QFile f(rtfFixture(fixture));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture.toStdString();
        return in(name, f.readAll());
    }
    QString outFolder() const { return folder.file(QStringLiteral("导出的资料")); }
    QString out(const QString& name) const { return QDir(outFolder()).filePath(name); }
    // In code-point order.
    QStringList exported() const {
        // entryList is called without a sort flag, so sort() gives the order the expected lists
        // are written in: "2024-05-03.rtf" comes before "2024-05-03@旅行@tesmora-n1.rtf" because '.'
        // sorts below '@'.
        QStringList names = QDir(outFolder()).entryList(QDir::Files);
        names.sort();
        return names;
    }

    void addDay(const QDate& date, const QByteArray& body) {
        platform::db::Query q(workspace().ADOConnection);
        // 'Where 1=0' opens the table's columns with no rows, so append and post add exactly one
        // row; columns not set here, such as Weather, are left to the table.
        q.setSql(QStringLiteral("Select * From ") + sqlName(diaryTable) + " Where 1=0");
        q.open();
        q.append();
        q.field("InputDate").setDate(date);
        // Every seeded row belongs to the user 'tesmora', the name the counts and generated ids in
        // the tests look for.
        q.field("UserName").setString("tesmora");
        q.field("Content").setBytes(body);
        q.post();
    }
    void addNote(const QString& id, const QDate& day, const QString& title,
                 const QByteArray& body) {
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(QStringLiteral("Select * From ") + sqlName(noteTable) + " Where 1=0");
        q.open();
        q.append();
        q.field("Id").setString(id);
        // A note hangs under its day through ParentID holding the day's date; nothing here checks
        // that the day exists.
        q.field("ParentID").setDate(day);
        q.field("Title").setString(title);
        q.field("UserName").setString("tesmora");
        q.field("Content").setBytes(body);
        q.post();
    }
    void addArticle(const QString& id, const QString& parent, const QString& title,
                    const QByteArray& body) {
        // The values are bound to the '?' placeholders, so titles with quotes go in as written; a
        // ParentID of "0" is how the tests seed a root document.
        workspace().ADOConnection.execute(
            "Insert Into my_article (Id,ParentID,Title,UserName,Content) Values (?,?,?,?,?)",
            {id, parent, title, "tesmora", body});
    }
    void showDiary() {
        // The tree is loaded before its tab becomes the active section; which batch menu items are
        // enabled follows the active section and the selected node, as
        // TheMenuOffersEachExchangeForItsNodes checks.
        form().treeLoading().LoadDiaryTree(*controls().TreeDiary);
        controls().TabBar->SetActiveSection(controls().TabBarDiary);
    }
    void showArticles() {
        form().treeLoading().LoadArticleTree(*controls().TreeArticle);
        controls().TabBar->SetActiveSection(controls().TabBarArticle);
    }

    DCTree& diary() { return *controls().TreeDiary; }
    DCTree& articles() { return *controls().TreeArticle; }
    static TreeNode* node(DCTree& tree, const QString& key) {
        // Walks every loaded node in tree order and returns the first whose data text equals the
        // key. Lazily loaded children are absent until their parent is expanded, which is why some
        // tests expand a month first or only check that a node has no children yet.
        for (TreeNode* n = tree.firstRoot(); n; n = n->nextInTree())
            if (n->dataText() == key)
                return n;
        return nullptr;
    }
    static QStringList childTexts(TreeNode* parent) {
        QStringList texts;
        // A null parent yields an empty list, so a missing node fails the comparison instead of
        // crashing the test.
        for (int i = 0; parent && i < parent->childCount(); ++i)
            texts << parent->childNode(i)->text();
        return texts;
    }
    // Day nodes carry their date as short date text, the same text the exported day files are
    // named by, e.g. "2024-05-03".
    TreeNode* day(const QDate& date) { return node(diary(), platform::shortDate(date)); }

    // The plain text of a stored body; every body is stored natively.
    QString body(const QString& table, const QString& where) {
        // Bodies are read back through NativeFormat and compared as plain text; the two markers
        // let a failed comparison show whether the row is missing or holds something not in the
        // native format.
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(QStringLiteral("Select Content From ") + sqlName(table) + " Where " + where);
        q.open();
        if (q.isEmpty())
            return QStringLiteral("<no row>");
        const QByteArray bytes = q.field("Content").asBytes();
        if (!NativeFormat::hasHeader(bytes))
            return QStringLiteral("<not native>");
        QTextDocument doc;
        NativeFormat::load(bytes, doc);
        return doc.toPlainText();
    }
    QString dayBody(const QDate& date) { return body(diaryTable, "InputDate=" + sqlDate(date)); }
    qlonglong count(const QString& sql) {
        // Runs a single-value query such as a Count(*) and returns its value as a number.
        return workspace().ADOConnection.scalar(sql).toLongLong();
    }
    qlonglong dayRows(const QDate& date) {
        return count("Select Count(*) From " + sqlName(diaryTable) +
                     " Where InputDate=" + sqlDate(date));
    }

    void trigger(QAction* action) {
        // An ASSERT inside a void helper only returns from the helper, so a disabled action
        // records the failure, triggers nothing and lets the test go on.
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
    }
    // The menu item, its dialog answered with `choice`.
    void run(QAction* action, const QVariant& choice) {
        // The answer is queued before the trigger because the dialog is asked inside the action: a
        // list of paths for the open-files dialogs, a folder path for the export ones.
        dialogs.answer(choice);
        trigger(action);
    }
    void importDays(const QStringList& files) { run(controls().MenuFileBatchInputDiary, files); }
    void importNotes(const QStringList& files) {
        run(controls().MenuFileBatchInputDiaryNote, files);
    }
    void importArticles(const QStringList& files) {
        run(controls().MenuFileBatchInputArticle, files);
    }
    void exportDiary(const QString& to) { run(controls().MenuFileBatchOutputDiary, to); }
    void exportArticles(const QString& to) { run(controls().MenuFileBatchOutputArticle, to); }

    const platform::ui::Asked* asked(const QString& kind) const {
        // Returns the first dialog of that kind asked so far, or null; dialogs.asked is only
        // emptied where a test clears it itself.
        for (const auto& a : dialogs.asked)
            if (a.kind == kind)
                return &a;
        return nullptr;
    }
    QString status() { return controls().StatusBar->text(); }
    platform::richtext::RichViewEdit& editor() { return *controls().RichViewEdit; }

    // The import folder's name holds Chinese, so every imported path carries non-ASCII characters.
    static inline const QString kIn = QStringLiteral("导入文件夹");
    TempFolder folder;
    QString diaryTable, noteTable, summaryTable;
};

const QDate kJan10(2024, 1, 10);
const QDate kMay3(2024, 5, 3);
const QDate kMay4(2024, 5, 4);

TEST_F(BatchExchangeTest, RtfAndTextFilesOfAChineseFolderBecomeDiaryDays) {
    addDay(kJan10, nativeBody("一月十日"));
    showDiary();
    // Counts the editor's layout passes while the five days come in, since the import moves the
    // selection from day to day.
    int layouts = 0;
    QObject::connect(editor().document()->documentLayout(),
                     &QAbstractTextDocumentLayout::documentSizeChanged, &editor(),
                     [&layouts] { ++layouts; });
    // Two RTF samples from different writers, and three text files in UTF-8, UTF-16 with a byte
    // order mark, and GBK; the GBK text holds single quotes that must be stored exactly as
    // written.
    importDays({inRtf("2024-05-03.rtf", "wordpad_中文.rtf"),
                inRtf("2024-05-04.rtf", "libreoffice_转换.rtf"),
                inText("2024-05-05.txt", "五月五日 UTF-8 日记\n第二行"),
                inText("2024-05-06.txt", "五月六日 UTF-16 日记", Encoding::Utf16WithBom),
                inText("2024-05-07.txt", "五月七日 GBK 日记 ' or '1'='1", Encoding::Gbk)});

    // The open-files dialog is asked with the diary caption, a filter naming both extensions, and
    // the shared default folder.
    const platform::ui::Asked* dialog = asked("openfiles");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, "选择要导入的日记文件");
    EXPECT_TRUE(dialog->text.contains("*.rtf") && dialog->text.contains("*.txt"));
    EXPECT_EQ(dialog->folder, defaultDialogFolder());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    EXPECT_TRUE(dayBody(kMay3).contains("中文标题")) << dayBody(kMay3).toStdString();
    EXPECT_TRUE(dayBody(kMay4).contains("岚舟随记 LibreOffice 文档"));
    EXPECT_EQ(dayBody(QDate(2024, 5, 5)), "五月五日 UTF-8 日记\n第二行");
    EXPECT_EQ(dayBody(QDate(2024, 5, 6)), "五月六日 UTF-16 日记");
    EXPECT_EQ(dayBody(QDate(2024, 5, 7)), "五月七日 GBK 日记 ' or '1'='1");
    // The seeded day and the five imported ones make six rows, so every one of them, whether
    // written by addDay or by the import, carries weather '6' and the user 'tesmora'.
    EXPECT_EQ(count("Select Count(*) From " + sqlName(diaryTable) +
                    " Where Weather='6' And UserName='tesmora'"),
              6);

    // The last file of the list becomes the selected day with the sunny image, and its month lists
    // every imported day in date order.
    TreeNode* last = day(QDate(2024, 5, 7));
    ASSERT_TRUE(last);
    EXPECT_EQ(diary().selectedNode(), last);
    EXPECT_EQ(last->imageIndex(), nkDiarySunny);
    EXPECT_EQ(childTexts(last->parentNode()),
              QStringList({"03日 FRI", "04日 SAT", "05日 SUN", "06日 MON", "07日 TUR"}));
    // The editor holds the last day's text and is not marked modified, although the import wrote
    // into it.
    EXPECT_EQ(editor().toPlainText(), "五月七日 GBK 日记 ' or '1'='1");
    EXPECT_FALSE(editor().isModified());
    // Only the last entry is laid out, not every one on the way.
    EXPECT_LE(layouts, 1);
    EXPECT_GT(editor().document()->size().height(), 0);
    // Five imported and zero failed; with no failures nothing follows the count.
    EXPECT_EQ(status(), " 共有5篇日记导入到岚舟随记的电子日记。另有0篇日记导入失败");
}

// An imported day, with the year and month it brings, stands among the
// others in date order at once, where a new load of the tree puts it.
TEST_F(BatchExchangeTest, ImportedDaysTakeTheirPlaceAmongTheDays) {
    // The two existing days open 2026 with its months 10 and 12; the imports add days before,
    // between and after them, plus whole new years 2025 and 2027.
    addDay(QDate(2026, 12, 13), nativeBody("十三日"));
    addDay(QDate(2026, 10, 1), nativeBody("国庆"));
    showDiary();
    importDays({inText("2026-12-12.txt", "十二日 ' or '1'='1"), inText("2026-11-30.txt", "月末"),
                inText("2025-01-01.txt", "元旦"), inText("2026-12-31.txt", "除夕"),
                inText("2027-01-01.txt", "新年")});
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // December 2026 lists the imported 12th before the existing 13th and the imported 31st after
    // it.
    EXPECT_EQ(childTexts(day(QDate(2026, 12, 13))->parentNode()),
              QStringList({"12日 SAT", "13日 SUN", "31日 TUS"}));
    // The selection ends on 2027-01-01, the last file chosen.
    EXPECT_EQ(diary().selectedNode(), day(QDate(2027, 1, 1)));
    const auto inTreeOrder = [this] {
        QStringList texts;
        for (TreeNode* n = diary().firstRoot(); n; n = n->nextInTree())
            texts << n->text();
        return texts;
    };
    // The tree as the import left it is compared with a fresh load, so an imported node in the
    // wrong place or with a wrong label shows up as a difference.
    const QStringList imported = inTreeOrder();
    diary().removeAll();
    showDiary();
    EXPECT_EQ(imported, inTreeOrder());
    // The new year 2025 has to stand first, before 2026, although its file was chosen third.
    EXPECT_EQ(imported.first(), QStringLiteral("2025年"));
}

TEST_F(BatchExchangeTest, FilesOfOneDateGoInFrontOfTheDaysTextWithAPageBreak) {
    addDay(kMay3, nativeBody("原有的日记"));
    showDiary();
    // Two folders each hold a file for 2024-05-03 and one for 2024-06-01; files of one date must
    // join a single row rather than add a second.
    importDays({inText("甲/2024-05-03.txt", "第一篇"), inText("乙/2024-05-03.txt", "第二篇"),
                inText("甲/2024-06-01.txt", "六月一日"),
                inText("乙/2024-06-01.txt", "六月一日之二")});

    EXPECT_EQ(dayRows(kMay3), 1);
    EXPECT_EQ(dayRows(QDate(2024, 6, 1)), 1);
    // Each file goes in front of what the day holds when it arrives, so the later file of the list
    // ends up first: 第二篇, then 第一篇, then the old text.
    EXPECT_EQ(dayBody(kMay3), "第二篇\n第一篇\n原有的日记");
    EXPECT_EQ(dayBody(QDate(2024, 6, 1)), "六月一日之二\n六月一日");
    EXPECT_EQ(childTexts(day(QDate(2024, 6, 1))->parentNode()), QStringList({"01日 SAT"}));

    platform::db::Query q(workspace().ADOConnection);
    q.setSql("Select Content From " + sqlName(diaryTable) + " Where InputDate=" + sqlDate(kMay3));
    q.open();
    QTextDocument doc;
    ASSERT_TRUE(NativeFormat::load(q.field("Content").asBytes(), doc).ok());
    // Each piece after the first starts with a block that breaks the page before it, so the first
    // block has no break and the next two do.
    const auto breaksBefore = [](const QTextBlock& b) {
        return bool(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    };
    EXPECT_FALSE(breaksBefore(doc.begin()));
    EXPECT_TRUE(breaksBefore(doc.begin().next()));
    EXPECT_TRUE(breaksBefore(doc.begin().next().next()));
    EXPECT_EQ(status(), " 共有4篇日记导入到岚舟随记的电子日记。另有0篇日记导入失败");
}

// RTF that names every character by its code, so the bytes need no code page.
QByteArray unicodeRtf(const QStringList& paragraphs, const QByteArray& paragraphFormat) {
    QByteArray rtf = "{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}";
    for (const QString& text : paragraphs) {
        rtf += "\\pard" + paragraphFormat + "\\f0\\fs24 ";
        for (QChar c : text)
            rtf += "\\u" + QByteArray::number(c.unicode()) + "?";
        rtf += "\\par\n";
    }
    return rtf + "}";
}

// Clears only the page break policy, so the rest of two block formats can be compared with ==; the
// first old block gains a break once a file goes in front of it.
QTextBlockFormat withoutPageBreak(QTextBlockFormat format) {
    format.clearProperty(QTextFormat::PageBreakPolicy);
    return format;
}

TEST_F(BatchExchangeTest, AFileInFrontOfADaysEntryLeavesEveryOldParagraphAsItWas) {
    // The day as a new entry starts: the template's centred title, then text.
    QFile stencil(sourceFile("resources/stencil.kvx"));
    ASSERT_TRUE(stencil.open(QIODevice::ReadOnly));
    QTextDocument seeded;
    ASSERT_TRUE(RtfReader::load(stencil.readAll(), seeded).ok());
    QTextCursor c(&seeded);
    // Selecting to the end of the first block and inserting replaces the template's title text
    // while keeping the cursor's format; the next block then receives a body text in its own
    // format.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText("五月三日的标题", c.charFormat());
    c.movePosition(QTextCursor::NextBlock);
    c.insertText("原有的正文 ' or '1'='1", c.charFormat());
    // The seeded body is saved natively and loaded back into `old`, so the comparison below is
    // against the formats a stored day really has.
    const QByteArray oldBody = NativeFormat::save(seeded);
    QTextDocument old;
    ASSERT_TRUE(NativeFormat::load(oldBody, old).ok());
    ASSERT_EQ(old.begin().blockFormat().alignment(), Qt::AlignHCenter);

    addDay(kMay3, oldBody);
    showDiary();
    // The imported RTF has two paragraphs with \ql\li600, a left alignment and indent unlike the
    // centred title, so a format carried across in either direction shows up.
    importDays({in("2024-05-03.rtf", unicodeRtf({"导入的第一段", "导入的第二段"}, "\\ql\\li600"))});
    ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    platform::db::Query q(workspace().ADOConnection);
    q.setSql("Select Content From " + sqlName(diaryTable) + " Where InputDate=" + sqlDate(kMay3));
    q.open();
    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(q.field("Content").asBytes(), stored).ok());
    ASSERT_GT(stored.blockCount(), old.blockCount());
    QTextBlock imported = stored.begin();
    EXPECT_EQ(imported.text(), "导入的第一段");
    // \li600 is in twips and reads back as a left margin of 40, i.e. 15 twips to each unit of the
    // margin.
    EXPECT_EQ(imported.blockFormat().leftMargin(), 40);
    EXPECT_EQ(imported.next().text(), "导入的第二段");
    EXPECT_EQ(imported.next().blockFormat().leftMargin(), 40);

    // The old blocks form the tail of the stored document, so the first of them sits at index
    // stored.blockCount() - old.blockCount().
    QTextBlock now = stored.findBlockByNumber(stored.blockCount() - old.blockCount());
    EXPECT_EQ(now.text(), "五月三日的标题");
    EXPECT_TRUE(now.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // Every old block is walked together with its stored counterpart: text, alignment, block
    // format apart from the page break, block char format, and each fragment's text and char
    // format must match, with no extra fragment on either side.
    for (QTextBlock was = old.begin(); was.isValid(); was = was.next(), now = now.next()) {
        ASSERT_TRUE(now.isValid());
        EXPECT_EQ(now.text(), was.text());
        EXPECT_EQ(now.blockFormat().alignment(), was.blockFormat().alignment())
            << now.text().toStdString();
        EXPECT_EQ(withoutPageBreak(now.blockFormat()), withoutPageBreak(was.blockFormat()))
            << now.text().toStdString();
        EXPECT_EQ(now.charFormat(), was.charFormat()) << now.text().toStdString();
        auto nowRun = now.begin();
        for (auto wasRun = was.begin(); !wasRun.atEnd(); ++wasRun, ++nowRun) {
            ASSERT_FALSE(nowRun.atEnd());
            EXPECT_EQ(nowRun.fragment().text(), wasRun.fragment().text());
            EXPECT_EQ(nowRun.fragment().charFormat(), wasRun.fragment().charFormat())
                << nowRun.fragment().text().toStdString();
        }
        EXPECT_TRUE(nowRun.atEnd());
    }
}

TEST_F(BatchExchangeTest, NamesThatAreNoDateAreReportedAsSuchAndCounted) {
    addDay(kJan10, nativeBody("一月十日"));
    showDiary();
    // Month 13, day 32, a date followed by quoted text, no date at all, and a date with a doubled
    // dot before the extension; each has to be refused by its name alone.
    const QStringList bad = {"2024-13-01.txt", "2024-5-32.txt", "2024-05-03' or '1'='1.txt",
                             "日记.txt", "2024-05-03..txt"};
    QStringList files;
    for (const QString& name : bad)
        files << inText(name, "不会导入");
    files << inText("2024-05-08.txt", "五月八日");
    importDays(files);

    ASSERT_EQ(messages().size(), bad.size());
    // chopped(4) drops ".txt", since the message quotes the name without its extension.
    for (int i = 0; i < bad.size(); ++i)
        EXPECT_EQ(messages()[i],
                  "正在导入的文件名字【" + bad[i].chopped(4) + "】不符合日期格式yyyy-mm-dd！");
    // Every message dialog asked is an error under the system caption.
    for (const auto& a : dialogs.asked)
        if (a.kind == "message") {
            EXPECT_EQ(a.caption, "系统提示");
            EXPECT_EQ(a.icon, platform::ui::Icon::Error);
        }
    // Only the seeded day and 2024-05-08 are rows afterwards, two in all.
    EXPECT_EQ(count("Select Count(*) From " + sqlName(diaryTable)), 2);
    EXPECT_EQ(dayBody(QDate(2024, 5, 8)), "五月八日");
    // The status names the five refused files in the order chosen, joined by the Chinese
    // enumeration comma.
    EXPECT_EQ(status(),
              " 共有1篇日记导入到岚舟随记的电子日记。另有5篇日记导入失败：" + bad.join("、"));
}

// A month or day written without its leading zero names the same day as
// with it, for days and notes alike.
TEST_F(BatchExchangeTest, DatesWithoutLeadingZerosNameTheSameDay) {
    const QDate jan5(2026, 1, 5);
    addDay(jan5, nativeBody("原有的日记"));
    showDiary();
    // 2026-1-5 and 2026-01-05 both join the existing 5 January, the later of the two going first;
    // 2026-2-7 creates a new day whose label comes from the date.
    importDays({inText("2026-1-5.txt", "一月五日"), inText("2026-01-05.txt", "又一篇"),
                inText("2026-2-7.txt", "二月七日 ' or '1'='1")});
    // A note named with the short date lands under the same day as the padded form.
    importNotes({inText("2026-1-5@旅行.txt", "备注正文")});

    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(dayRows(jan5), 1);
    EXPECT_EQ(dayBody(jan5), "又一篇\n一月五日\n原有的日记");
    EXPECT_EQ(dayBody(QDate(2026, 2, 7)), "二月七日 ' or '1'='1");
    ASSERT_TRUE(day(QDate(2026, 2, 7)));
    EXPECT_EQ(day(QDate(2026, 2, 7))->text(), "07日 SAT");
    EXPECT_EQ(body(noteTable, "ParentID=" + sqlDate(jan5) + " And Title='旅行'"), "备注正文");
    EXPECT_EQ(childTexts(day(jan5)), QStringList({"旅行"}));
}

TEST_F(BatchExchangeTest, AFileThatCannotBeReadLeavesNoRowNoNodeAndIsReportedWithItsCause) {
    addDay(kJan10, nativeBody("一月十日"));
    showDiary();
    // Four files of non-text bytes aimed at a new day, a new year 2031, the existing 10 January,
    // and another new day; the readable 2024-07-02 sits among them.
    importDays({in("2024-07-01.rtf", kNotText), in("2031-01-01.txt", kNotText),
                in("2024-01-10.txt", kNotText), inText("2024-07-02.txt", "七月二日"),
                in("2024-09-09.txt", kNotText)});

    // One message per unreadable file, in order; none says the name is not a date, since every
    // name is one.
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].startsWith("文件【2024-07-01.rtf】导入失败：无法读取文件"))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[2].startsWith("文件【2024-01-10.txt】导入失败："));
    EXPECT_FALSE(shown.join("").contains("不符合日期格式"));

    // A failed file leaves no row and no node, not even the year or month it would have opened:
    // there is no 2031 node, and July 2024 exists only because of 07-02.
    EXPECT_EQ(dayRows(QDate(2024, 7, 1)), 0);
    EXPECT_EQ(dayRows(QDate(2031, 1, 1)), 0);
    EXPECT_EQ(dayBody(kJan10), "一月十日");
    EXPECT_FALSE(day(QDate(2024, 7, 1)));
    EXPECT_FALSE(node(diary(), "2031"));
    EXPECT_EQ(childTexts(node(diary(), "2024")), QStringList({"01月", "07月"}));
    // The selection is back on the last entry that came in.
    EXPECT_EQ(childTexts(day(QDate(2024, 7, 2))->parentNode()), QStringList({"02日 TUR"}));
    // Failures after the readable file do not move the selection away from it.
    EXPECT_EQ(diary().selectedNode(), day(QDate(2024, 7, 2)));
    EXPECT_EQ(editor().toPlainText(), "七月二日");
    EXPECT_EQ(status(), " 共有1篇日记导入到岚舟随记的电子日记。另有4篇日记导入失败："
                        "2024-07-01.rtf、2031-01-01.txt、2024-01-10.txt、2024-09-09.txt");
}

// An RTF file of `paragraphs` empty paragraphs.
QByteArray emptyParagraphs(int paragraphs) {
    // The count of "\par " marks is the count of empty paragraphs; e.g. 3 gives {\rtf1 \par \par
    // \par }.
    return "{\\rtf1 " + QByteArray("\\par ").repeated(paragraphs) + "}";
}

// UTF-8 lines of Chinese, `bytes` long.
QByteArray chineseLines(qint64 bytes) {
    // Whole lines are repeated as often as they fit and then padded with 'x' to the exact size;
    // for a size below one line the result is only 'x's. The lines also carry single quotes, which
    // must be stored unchanged.
    const QByteArray line = QStringLiteral("春眠不觉晓，处处闻啼鸟。' or '1'='1\n").toUtf8();
    // bytes / line.size() rounds down, so the repeated text is never longer than `bytes` and the
    // padding is never negative.
    QByteArray text = line.repeated(bytes / line.size());
    return text + QByteArray(bytes - text.size(), 'x');
}

using platform::richtext::RichViewEdit;

// Files the editor would need long for are refused whole, each named with
// the limit it is over, in front of an old day and into a new one.
TEST_F(BatchExchangeTest, AFileOverTheSizeLimitIsRefusedAndLeavesNothing) {
    addDay(kMay3, nativeBody("原有的日记"));
    showDiary();
    // Each file is one over its bound, kMaxParagraphs + 1 paragraphs and kMaxTextFileBytes + 1
    // bytes; the first is aimed at an existing day, the second at a new one.
    importDays({in("2024-05-03.rtf", emptyParagraphs(RichViewEdit::kMaxParagraphs + 1)),
                in("2024-05-05.txt", chineseLines(RichViewEdit::kMaxTextFileBytes + 1))});

    QStringList shown;
    for (const auto& a : dialogs.asked)
        if (a.kind == "message") {
            EXPECT_EQ(a.caption, "系统提示");
            shown << a.text;
        }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith("文件【2024-05-03.rtf】导入失败："));
    // The messages name the bounds, 200000 paragraphs and 33554432 bytes (32 × 1024 × 1024), each
    // with the file's own count one above.
    EXPECT_TRUE(shown[0].contains("最多 200000 个段落，这个文件有 200001 个"))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("最大 32 MB（33554432 字节），这个文件有 33554433 字节"))
        << shown[1].toStdString();
    // Refused files change nothing: the old body stays, no row or node is added, and the editor
    // keeps the old text unmodified.
    EXPECT_EQ(dayBody(kMay3), "原有的日记");
    EXPECT_EQ(dayRows(QDate(2024, 5, 5)), 0);
    EXPECT_FALSE(day(QDate(2024, 5, 5)));
    EXPECT_EQ(childTexts(day(kMay3)->parentNode()), QStringList({"03日 FRI"}));
    EXPECT_EQ(editor().toPlainText(), "原有的日记");
    EXPECT_FALSE(editor().isModified());
    EXPECT_EQ(status(), " 共有0篇日记导入到岚舟随记的电子日记。另有2篇日记导入失败："
                        "2024-05-03.rtf、2024-05-05.txt");
}

// A line no layout can break, a control word that would become one, and a
// file the file system says is too large are refused before any of them
// is laid out or read.
TEST_F(BatchExchangeTest, AFileThatWouldHoldTheWindowIsRefusedAtOnce) {
    addDay(kMay3, nativeBody("原有的日记"));
    showDiary();
    // A one-character file resized to 1 << 30 = 1073741824 bytes; the message expects that size as
    // the file system reports it.
    const QString sparse = in("2024-05-06.txt", "春");
    ASSERT_TRUE(QFile::resize(sparse, qint64(1) << 30));
    // A line of kMaxLineLength + 1 letters, reported as 20001 against 20000, and an RTF control
    // word of 65536 letters, far past the 32 allowed.
    importDays(
        {in("2024-05-03.txt", QByteArray(RichViewEdit::kMaxLineLength + 1, 'a') + "\n' or '1'='1"),
         in("2024-05-05.rtf", "{\\rtf1 \\" + QByteArray(64 * 1024, 'a') + " 春}"), sparse});

    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith("文件【2024-05-03.txt】导入失败："));
    EXPECT_TRUE(shown[0].endsWith("一行最多 20000 个字符，这个文件有一行 20001 个字符。"))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].endsWith("RTF 控制字超过 32 个字母。")) << shown[1].toStdString();
    EXPECT_TRUE(
        shown[2].endsWith("文本文件最大 32 MB（33554432 字节），这个文件有 1073741824 字节。"))
        << shown[2].toStdString();
    EXPECT_EQ(dayBody(kMay3), "原有的日记");
    EXPECT_EQ(dayRows(QDate(2024, 5, 5)), 0);
    EXPECT_EQ(dayRows(QDate(2024, 5, 6)), 0);
    EXPECT_EQ(childTexts(day(kMay3)->parentNode()), QStringList({"03日 FRI"}));
    EXPECT_EQ(editor().toPlainText(), "原有的日记");
    EXPECT_FALSE(editor().isModified());
}

// Files that once held the window for minutes come in whole, in front of
// an old day's text too.
TEST_F(BatchExchangeTest, FilesFarLargerThanADayComeInWhole) {
    addDay(kMay3, nativeBody("原有的日记"));
    showDiary();
    // Exactly kMaxParagraphs paragraphs and 8 MiB of text are within the bounds, so a file at a
    // bound is accepted and only one past it is refused.
    constexpr int paragraphs = RichViewEdit::kMaxParagraphs;
    const QByteArray text = chineseLines(8 * 1024 * 1024);
    importDays({in("2024-05-03.rtf", emptyParagraphs(paragraphs)), in("2024-05-04.txt", text)});

    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    const QString may3 = dayBody(kMay3);
    // The paragraphs go in front of the old text: the newline count equals the paragraph count,
    // with the old text after the last newline.
    EXPECT_EQ(may3.count('\n'), paragraphs);
    EXPECT_TRUE(may3.endsWith("\n原有的日记"));
    EXPECT_EQ(dayBody(kMay4), QString::fromUtf8(text));
    EXPECT_EQ(diary().selectedNode(), day(kMay4));
    // The editor shows the last file, 2024-05-04, with one block per line, i.e. its newlines + 1.
    EXPECT_EQ(editor().document()->blockCount(), text.count('\n') + 1);
    EXPECT_FALSE(editor().isModified());
    EXPECT_EQ(status(), " 共有2篇日记导入到岚舟随记的电子日记。另有0篇日记导入失败");
}

// A poem of 300 lines of 70 characters in one paragraph, its lines joined
// by line breaks as Shift+Enter or RTF's \line make them, comes in as that
// paragraph: each of its lines is far within the bound of a line.
TEST_F(BatchExchangeTest, AParagraphOfManyShortLinesComesInWhole) {
    addDay(kMay3, nativeBody("原有的日记"));
    showDiary();
    // Two copies of the poem line cut to 70 characters; 300 of them make 300 × 70 = 21000
    // characters plus 299 separators, more than a 20000-character line, though no single line
    // passes 70.
    const QString line =
        QStringLiteral("春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。' or '1'='1")
            .repeated(2)
            .left(70);
    // QChar::LineSeparator breaks a line inside a paragraph; the stored plain text shows each as
    // '\n', while the editor keeps a single block.
    const QString poem = QStringList(300, line).join(QChar::LineSeparator);
    importDays({in("2024-05-05.txt", poem.toUtf8())});

    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(dayBody(QDate(2024, 5, 5)), QStringList(300, line).join('\n'));
    EXPECT_EQ(editor().document()->blockCount(), 1);
    EXPECT_EQ(status(), " 共有1篇日记导入到岚舟随记的电子日记。另有0篇日记导入失败");
}

// Which import a parameterised case runs; each value is matched in the tests by the same three-way
// choice.
enum class ImportPath { Days, Notes, Documents };

// name becomes the suffix of the generated test name through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct ImportCase {
    const char* name;
    ImportPath path;
};

class ParagraphBreaksOfAFile : public BatchExchangeTest,
                               public ::testing::WithParamInterface<ImportCase> {};

// 100 lines or \par paragraphs, each of 2,000 paragraphs as the editor
// builds them: within the bounds of lines and of their length, far over
// the bound of paragraphs.
QByteArray splitLines(const QByteArray& characterAndBreak, const QByteArray& lineEnd) {
    // 2000 copies of the character and its break, then one line end, all repeated 100 times: 100 ×
    // 2000 = 200000 paragraph breaks plus 100 line ends make 200100, one hundred over the 200000
    // bound, while each line stays far below the bound of a line's length.
    return (characterAndBreak.repeated(2000) + lineEnd).repeated(100);
}

// Every character the editor starts a paragraph at counts against the
// bound, on every path a file takes into it.
TEST_P(ParagraphBreaksOfAFile, CountAgainstTheBoundOnEveryImport) {
    const ImportPath path = GetParam().path;
    addDay(kMay3, nativeBody("原有的日记"));
    // A root document is seeded for the documents import and a day for the diary imports, so every
    // path has something to import under.
    addArticle("tesmora-根", "0", "项目资料", nativeBody("项目资料正文"));
    const QByteArray gbk = "{\\rtf1\\ansi\\ansicpg936 ";
    const QList<std::pair<QByteArray, const char*>> contents = {
        {splitLines(QString::fromUtf16(u"春\u2029").toUtf8(), "\n"), ".txt"},
        {gbk + splitLines("\\u26149?\\u8233?", "\\par ") + "}", ".rtf"},
        {gbk + splitLines("\\'b4\\'ba\\'0d", "\\par ") + "}", ".rtf"},
        {gbk + splitLines("\\'b4\\'ba\\'0a", "\\par ") + "}", ".rtf"},
    };
    QStringList files;
    for (int i = 0; i < contents.size(); ++i) {
        // Names fit the path: a date for days, a date and title joined by @ for notes, and a plain
        // title with quotes for documents.
        const QString stem = path == ImportPath::Days ? QStringLiteral("2024-05-0%1").arg(i + 3)
                             : path == ImportPath::Notes
                                 ? QStringLiteral("2024-05-03@备注%1").arg(i)
                                 : QStringLiteral("文档' or '1'='1 %1").arg(i);
        files << in(stem + contents[i].second, contents[i].first);
    }
    if (path == ImportPath::Documents) {
        showArticles();
        importArticles(files);
    } else {
        showDiary();
        // The existing day is selected before either diary import, so both diary paths start from
        // the same selection.
        ASSERT_TRUE(diary().setSelectedNode(day(kMay3)));
        if (path == ImportPath::Days)
            importDays(files);
        else
            importNotes(files);
    }

    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(shown[i].startsWith("文件【" + QFileInfo(files[i]).fileName() + "】导入失败："))
            << shown[i].toStdString();
        // The text file's bound is counted in lines and each RTF's in paragraphs; every message
        // reports 200100.
        EXPECT_TRUE(shown[i].endsWith(i == 0
                                          ? "文本文件最多 200000 行，这个文件有 200100 行。"
                                          : "RTF 文件最多 200000 个段落，这个文件有 200100 个。"))
            << shown[i].toStdString();
    }
    // Nothing of any file is stored: the seeded day and document remain the only rows and no note
    // exists.
    EXPECT_EQ(count("Select Count(*) From " + sqlName(diaryTable)), 1);
    EXPECT_EQ(dayBody(kMay3), "原有的日记");
    EXPECT_EQ(count("Select Count(*) From " + sqlName(noteTable)), 0);
    EXPECT_EQ(count("Select Count(*) From my_article"), 1);
    EXPECT_FALSE(editor().isModified());
    EXPECT_FALSE(editor().toPlainText().contains(QStringLiteral("春")));
}

INSTANTIATE_TEST_SUITE_P(Imports, ParagraphBreaksOfAFile,
                         ::testing::Values(ImportCase{"Days", ImportPath::Days},
                                           ImportCase{"Notes", ImportPath::Notes},
                                           ImportCase{"Documents", ImportPath::Documents}),
                         [](const auto& info) { return std::string(info.param.name); });

class NoRegularFile : public BatchExchangeTest, public ::testing::WithParamInterface<ImportCase> {};

// Only regular files are read: a named pipe among the chosen files would
// hold the window until something wrote into it, and a device may never
// end. Each is listed as not imported, with what it is, and left unread;
// the files around them come in, on every import.
TEST_P(NoRegularFile, IsListedAsNotImportedUnreadAndTheOthersComeIn) {
    const ImportPath path = GetParam().path;
    addDay(kMay3, nativeBody("原有的日记"));
    addArticle("tesmora-根", "0", "项目资料", nativeBody("项目资料正文"));
    // In the notes stem %1 appears twice and QString::arg replaces both with the day, e.g. 5 gives
    // "2027-5-5@随记5".
    const auto stem = [path](int day) {
        return path == ImportPath::Days    ? QStringLiteral("2027-5-%1").arg(day)
               : path == ImportPath::Notes ? QStringLiteral("2027-5-%1@随记%1").arg(day)
                                           : QStringLiteral("文档 ' or '1'='1 %1").arg(day);
    };
    // A named pipe with text waiting for a reader, and a link to /dev/zero named as an RTF file,
    // sit between two ordinary files.
    const WaitingPipe pipe(folder.file(kIn + "/" + stem(5) + ".txt"), "管道里的字");
    const QString device = folder.file(kIn + "/" + stem(6) + ".rtf");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QStringList files{inText(stem(4) + ".txt", "四日的字"), pipe.path(), device,
                            inText(stem(7) + ".txt", "七日的字")};
    if (path == ImportPath::Documents) {
        showArticles();
        importArticles(files);
    } else {
        showDiary();
        if (path == ImportPath::Days)
            importDays(files);
        else
            importNotes(files);
    }

    EXPECT_FALSE(pipe.opened());
    const auto bodyOf = [&](int day) {
        return path == ImportPath::Days ? dayBody(QDate(2027, 5, day))
               : path == ImportPath::Notes
                   ? body(noteTable, "Title=" + sqlText(QStringLiteral("随记%1").arg(day)))
                   : body("my_article", "Title=" + sqlText(stem(day)));
    };
    EXPECT_EQ(bodyOf(4), "四日的字");
    EXPECT_EQ(bodyOf(7), "七日的字");
    EXPECT_EQ(bodyOf(5), "<no row>");
    EXPECT_EQ(bodyOf(6), "<no row>");
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    // Each message holds the file name, the native path in quotes and the kind of file found
    // there.
    const auto refusal = [](const QString& file, const QString& why) {
        return "文件【" + QFileInfo(file).fileName() + "】导入失败：无法读取文件“" +
               QDir::toNativeSeparators(file) + "”：" + why;
    };
    EXPECT_EQ(shown[0], refusal(pipe.path(), "这是命名管道，不是普通文件。"));
    EXPECT_EQ(shown[1], refusal(device, "这是设备，不是普通文件。"));
    // Two files are stored, and the status lists the pipe and the device in the order chosen.
    EXPECT_TRUE(status().startsWith(" 共有2篇")) << status().toStdString();
    EXPECT_TRUE(status().endsWith("：" + stem(5) + ".txt、" + stem(6) + ".rtf"))
        << status().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Imports, NoRegularFile,
                         ::testing::Values(ImportCase{"Days", ImportPath::Days},
                                           ImportCase{"Notes", ImportPath::Notes},
                                           ImportCase{"Documents", ImportPath::Documents}),
                         [](const auto& info) { return std::string(info.param.name); });

// name gives the test suffix; existingDay decides whether 2024-08-01 already has a row before the
// import.
struct StoreFailureCase {
    const char* name;
    bool existingDay;
};

class StoreFailure : public BatchExchangeTest,
                     public ::testing::WithParamInterface<StoreFailureCase> {};

// The engine refusing to store the entry undoes the whole file: its row,
// its nodes and the text inserted into the editor.
TEST_P(StoreFailure, LeavesNothingOfTheFileAndReportsTheEnginesText) {
    const QDate date(2024, 8, 1);
    addDay(kJan10, nativeBody("一月十日"));
    if (GetParam().existingDay)
        addDay(date, nativeBody("八月一日原文"));
    // The trigger aborts any update of Content for this date with the engine's text; since the
    // NewDay case fails as well, storing a new day's body goes through such an update too.
    workspace().ADOConnection.execute(
        "Create Trigger refuse_content Before Update Of Content On " + sqlName(diaryTable) +
        " When new.InputDate='2024-08-01' Begin Select Raise(Abort, '磁盘已满'); End");
    showDiary();
    // Another day is selected first, so the refused day's text can only be in the editor if the
    // import left it there.
    ASSERT_TRUE(diary().setSelectedNode(day(kJan10)));
    importDays({inText("2024-08-01.txt", "不会留下"), inText("2024-08-02.txt", "八月二日")});

    ASSERT_EQ(messages().size(), 1);
    // The message joins a general explanation and, on a new line in parentheses, the engine's own
    // text.
    EXPECT_EQ(messages()[0],
              "文件【2024-08-01.txt】导入失败：数据不符合数据文件的规则（例如编号重复"
              "或必填的内容为空），没有保存。\n（磁盘已满）");
    // An existing day keeps its row and old body; a new day leaves neither a row nor a node.
    EXPECT_EQ(dayRows(date), GetParam().existingDay ? 1 : 0);
    EXPECT_EQ(dayBody(date), GetParam().existingDay ? "八月一日原文" : "<no row>");
    EXPECT_EQ(day(date) != nullptr, GetParam().existingDay);
    EXPECT_EQ(dayBody(QDate(2024, 8, 2)), "八月二日");
    EXPECT_FALSE(editor().isModified());
    EXPECT_EQ(status(),
              " 共有1篇日记导入到岚舟随记的电子日记。另有1篇日记导入失败：2024-08-01.txt");
    // Selecting the existing day again shows its stored text and nothing of the refused file.
    if (GetParam().existingDay) {
        ASSERT_TRUE(diary().setSelectedNode(day(date)));
        EXPECT_EQ(editor().toPlainText(), "八月一日原文");
    }
}

INSTANTIATE_TEST_SUITE_P(Days, StoreFailure,
                         ::testing::Values(StoreFailureCase{"NewDay", false},
                                           StoreFailureCase{"ExistingDay", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Text that does not pack small, so each day takes its size in the file; in
// lines of a thousand characters, well within a paragraph's limit.
QString scatteredChinese(int length, quint32 seed) {
    // Each step of a linear congruential generator picks one of 0x5000 characters from 0x4E00 by
    // the upper bits of its state, so each seed gives a different, repeatable text. A newline goes
    // in every 1000 characters: 60000 characters get 59, which the reserve of length + length /
    // 1000 = 60060 covers.
    QString text;
    text.reserve(length + length / 1000);
    for (int i = 0; i < length; ++i) {
        if (i > 0 && i % 1000 == 0)
            text += QLatin1Char('\n');
        seed = seed * 1664525u + 1013904223u;
        text += QChar(char16_t(0x4E00 + (seed >> 16) % 0x5000));
    }
    return text;
}

// A disk that fills up during an import stops it at the first day that no
// longer fits: the days before it stay imported and the data file whole.
TEST_F(BatchExchangeTest, AnImportOntoAFullDiskKeepsEveryEarlierDayAndAWholeDataFile) {
    showDiary();
    QStringList files;
    for (int d = 1; d <= 4; ++d)
        files << inText(QStringLiteral("2024-03-0%1.txt").arg(d), scatteredChinese(60000, d));
    // `empty` is the data file's size before any day; importing one file and measuring the growth
    // gives one day's share, which must be over 100000 bytes for the limit below to tell days
    // apart.
    const qint64 empty = QFileInfo(file.path()).size();
    importDays(files.mid(0, 1));
    const qint64 oneDay = QFileInfo(file.path()).size() - empty;
    ASSERT_GT(oneDay, 100000);
    {
        // The limit allows the current size plus one and a half days: the second file fits, the
        // third does not, and the fourth fails too; the limit lasts only for this scope.
        const FileSizeLimit limit(QFileInfo(file.path()).size() + oneDay * 3 / 2);
        importDays(files.mid(1));
    }

    EXPECT_EQ(dayRows(QDate(2024, 3, 1)), 1);
    EXPECT_EQ(dayRows(QDate(2024, 3, 2)), 1);
    EXPECT_EQ(dayRows(QDate(2024, 3, 3)), 0);
    EXPECT_EQ(dayRows(QDate(2024, 3, 4)), 0);
    EXPECT_EQ(dayBody(QDate(2024, 3, 2)), scatteredChinese(60000, 2));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[0].startsWith("文件【2024-03-03.txt】导入失败："))
        << messages()[0].toStdString();
    EXPECT_TRUE(messages()[1].startsWith("文件【2024-03-04.txt】导入失败："))
        << messages()[1].toStdString();
    // SQLite's integrity_check answers 'ok' when it finds no damage in the data file after the
    // refused writes.
    EXPECT_EQ(workspace().ADOConnection.scalar("Pragma integrity_check").toString(), "ok");
    EXPECT_EQ(day(QDate(2024, 3, 3)), nullptr);

    // Once there is room again, the same file goes in.
    importDays(files.mid(2, 1));
    EXPECT_EQ(dayBody(QDate(2024, 3, 3)), scatteredChinese(60000, 3));
    EXPECT_EQ(workspace().ADOConnection.scalar("Pragma integrity_check").toString(), "ok");
}

TEST_F(BatchExchangeTest, NotesComeInByTheirNamesAsTextDecodedFromTheirEncoding) {
    addDay(kMay3, nativeBody("五月三日"));
    addDay(kMay4, nativeBody("五月四日"));
    addNote("tesmora-旧", kMay3, "旧备注", nativeBody("旧备注正文"));
    showDiary();
    ASSERT_TRUE(diary().setSelectedNode(day(kMay4)));
    // Six files: a note with an extra @ part after its title, a GBK note with quotes, a title
    // alone, an impossible date, a day with no row yet, and unreadable bytes.
    importNotes({inRtf("2024-05-03@旅行@tesmora-2024-05-03 10-00-00.rtf", "libreoffice_转换.rtf"),
                 inText("2024-05-03@购物 ' or '1'='1.txt", "牛奶，面包", Encoding::Gbk),
                 inText("随笔.txt", "今天的随笔", Encoding::Utf16WithBom),
                 inText("2024-02-30@坏日期.txt", "不会导入"),
                 inText("2030-01-01@未来.txt", "还没有这一天"),
                 in("2024-05-03@坏文件.rtf", kNotText)});

    EXPECT_EQ(asked("openfiles")->caption, "选择要导入的日记备注文件");
    // Each generated id ends with a four-digit number that is the file's position in the chosen
    // list: 0000, 0001, 0002 and 0004 come in, while 0003 and 0005 belong to the two refused
    // files.
    const QRegularExpression id("^\\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}-(\\d{4})$");
    platform::db::Query q(workspace().ADOConnection);
    q.setSql("Select Id,ParentID,Title,UserName From " + sqlName(noteTable) +
             " Where Id<>'tesmora-旧' Order By Id");
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        const auto match = id.match(q.field("Id").asString());
        ASSERT_TRUE(match.hasMatch()) << q.field("Id").asString().toStdString();
        rows << match.captured(1) + " " + platform::shortDate(q.field("ParentID").asDate()) + " " +
                    q.field("Title").asString() + " " + q.field("UserName").asString();
    }
    // The title-only note goes under the selected day, 2024-05-04, and 2030-01-01 gets a note
    // although it has no day row.
    EXPECT_EQ(rows, QStringList({"0000 2024-05-03 旅行 tesmora",
                                 "0001 2024-05-03 购物 ' or '1'='1 tesmora",
                                 "0002 2024-05-04 随笔 tesmora", "0004 2030-01-01 未来 tesmora"}));
    EXPECT_EQ(body(noteTable, "Title='随笔'"), "今天的随笔");
    EXPECT_EQ(body(noteTable, "Title=" + sqlText("购物 ' or '1'='1")), "牛奶，面包");
    EXPECT_TRUE(body(noteTable, "Title='旅行'").contains("岚舟随记 LibreOffice 文档"));
    EXPECT_EQ(body(noteTable, "Title='未来'"), "还没有这一天");

    // The selection stays; each note shows once under its day.
    EXPECT_EQ(diary().selectedNode(), day(kMay4));
    EXPECT_EQ(childTexts(day(kMay4)), QStringList({"随笔"}));
    // Each new note appears once, after the existing one, and expanding the month does not load
    // them a second time.
    EXPECT_EQ(childTexts(day(kMay3)), QStringList({"旧备注", "旅行", "购物 ' or '1'='1"}));
    diary().expandNode(day(kMay3)->parentNode());
    EXPECT_EQ(childTexts(day(kMay3)), QStringList({"旧备注", "旅行", "购物 ' or '1'='1"}));
    EXPECT_EQ(day(kMay4)->firstChild()->imageIndex(), nkDiaryNote);

    // Only the unreadable file shows a message; the impossible date is counted in the status
    // without a dialog.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("文件【2024-05-03@坏文件.rtf】导入失败："));
    EXPECT_EQ(status(), " 共有4篇日记备注导入。另有2个文件未导入："
                        "2024-02-30@坏日期.txt、2024-05-03@坏文件.rtf");
}

TEST_F(BatchExchangeTest, ANoteTitleAloneNeedsASelectedDay) {
    addDay(kMay3, nativeBody("五月三日"));
    showDiary();
    // A year node is selected rather than a day, so a note named only by its title has nowhere to
    // go and is counted as not imported, without a message.
    ASSERT_TRUE(diary().setSelectedNode(node(diary(), "2024")));
    importNotes({inText("随笔.txt", "今天的随笔")});
    EXPECT_EQ(count("Select Count(*) From " + sqlName(noteTable)), 0);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(status(), " 共有0篇日记备注导入。另有1个文件未导入：随笔.txt");
}

TEST_F(BatchExchangeTest, DocumentsComeInUnderTheSelectedOneWithTheirTitles) {
    addArticle("tesmora-根", "0", "项目资料", nativeBody("项目资料正文"));
    addArticle("tesmora-子", "tesmora-根", "已有子文档", nativeBody("子文档正文"));
    showArticles();
    TreeNode* parent = node(articles(), "tesmora-根");
    ASSERT_EQ(articles().selectedNode(), parent);
    // An unsaved edit of the selected document; it must be stored into that document before the
    // import and must not reach any imported body.
    commitText(&editor(), QStringLiteral("未保存的修改"));
    ASSERT_TRUE(editor().isModified());

    const QString longTitle(70, QChar(0x957F)); // 长
    // "3@Budget@2024" loses its leading number and first @ and keeps the rest; the 70-character
    // title is cut to 64; the GBK title holds quotes.
    importArticles({inText("3@Budget@2024.txt", "预算表"), in("坏.rtf", kNotText),
                    inRtf("会议纪要.rtf", "word_表格.rtf"),
                    inText("1@" + longTitle + ".txt", "很长的标题"),
                    inText("O'Brien ' or '1'='1.txt", "引号 ' or '1'='1", Encoding::Gbk)});

    EXPECT_EQ(asked("openfiles")->caption, "选择要导入的文档资料文件");
    EXPECT_EQ(body("my_article", "Id='tesmora-根'"), "未保存的修改项目资料正文");

    platform::db::Query q(workspace().ADOConnection);
    q.setSql("Select Id,Title,UserName From my_article Where ParentID='tesmora-根' And "
             "Id<>'tesmora-子' Order By Id");
    q.open();
    const QRegularExpression id("^tesmora-\\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}-(\\d{4})$");
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        const auto match = id.match(q.field("Id").asString());
        ASSERT_TRUE(match.hasMatch()) << q.field("Id").asString().toStdString();
        rows << match.captured(1) + " " + q.field("Title").asString();
        const QString text = body("my_article", "Id=" + sqlText(q.field("Id").asString()));
        EXPECT_FALSE(text.contains("未保存的修改")) << text.toStdString();
    }
    // Ids number the files by their position, so 0001, the unreadable 坏.rtf, is missing.
    EXPECT_EQ(rows, QStringList({"0000 Budget@2024", "0002 会议纪要", "0003 " + longTitle.left(64),
                                 "0004 O'Brien ' or '1'='1"}));
    EXPECT_EQ(body("my_article", "Title='Budget@2024'"), "预算表");
    EXPECT_TRUE(body("my_article", "Title='会议纪要'").contains("岚舟随记 Word"));
    EXPECT_EQ(body("my_article", "Title=" + sqlText("O'Brien ' or '1'='1")), "引号 ' or '1'='1");

    // Imported documents follow the existing child in the order chosen, and the last one becomes
    // selected with its text in the editor.
    EXPECT_EQ(childTexts(parent), QStringList({"已有子文档", "Budget@2024", "会议纪要",
                                               longTitle.left(64), "O'Brien ' or '1'='1"}));
    EXPECT_EQ(articles().selectedNode()->text(), "O'Brien ' or '1'='1");
    EXPECT_EQ(editor().toPlainText(), "引号 ' or '1'='1");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("文件【坏.rtf】导入失败：无法读取文件"));
    EXPECT_EQ(status(), " 共有4篇文档导入到【项目资料】标题下。另有1个文件导入失败：坏.rtf");
}

TEST_F(BatchExchangeTest, AYearGoesOutWithItsSummaryDaysAndEveryNoteLoadedOrNot) {
    addDay(kMay3, nativeBody("五月三日"));
    addDay(kMay4, nativeBody("五月四日"));
    addDay(QDate(2024, 6, 1), nativeBody("六月一日"));
    addDay(QDate(2025, 1, 1), nativeBody("新年"));
    // richBody gives this note a bold first word; its exported text still reads as plain 旅行正文.
    addNote("tesmora-n1", kMay3, "旅行", richBody("旅行", "正文"));
    // The slash in 购物/清单 is dropped from the exported file's name.
    addNote("tesmora-n2", QDate(2024, 6, 1), "购物/清单", nativeBody("购物正文"));
    addNote("tesmora-n3", QDate(2025, 1, 1), "新年备注", nativeBody("新年备注正文"));
    showDiary();
    // The notes are not loaded when the year is exported, yet both 2024 notes are written, and
    // nothing of 2025 is.
    ASSERT_FALSE(day(kMay3)->hasChildren()) << "notes are loaded lazily";
    ASSERT_TRUE(diary().setSelectedNode(node(diary(), "2024")));
    exportDiary(outFolder());

    const platform::ui::Asked* dialog = asked("folder");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, "当前节点及其子节点的电子日记以及日记附件将全部导出到...");
    EXPECT_EQ(dialog->folder, defaultDialogFolder());
    // One file per day, one per note named day@title@id, and a year summary file; the summary row
    // for 2024 did not exist before the export and exists after it.
    EXPECT_EQ(exported(), QStringList({"2024-05-03.rtf", "2024-05-03@旅行@tesmora-n1.rtf",
                                       "2024-05-04.rtf", "2024-06-01.rtf",
                                       "2024-06-01@购物清单@tesmora-n2.rtf", "2024年度总结.rtf"}));
    EXPECT_EQ(rtfText(out("2024-05-03.rtf")), "五月三日");
    EXPECT_EQ(rtfText(out("2024-05-03@旅行@tesmora-n1.rtf")), "旅行正文");
    EXPECT_EQ(rtfText(out("2024-06-01@购物清单@tesmora-n2.rtf")), "购物正文");
    EXPECT_EQ(rtfText(out("2024年度总结.rtf")), "年度总结");
    EXPECT_EQ(count("Select Count(*) From " + sqlName(summaryTable) + " Where ID='2024'"), 1);
    EXPECT_EQ(status(),
              " 电子日记成功导出到 " + QDir::toNativeSeparators(outFolder()) + " 目录中。");
    // The walk ends on the last node of the year, the note n2, which stays selected.
    EXPECT_EQ(diary().selectedNode(), node(diary(), "tesmora-n2"));
    EXPECT_TRUE(messages().isEmpty());
}

struct DiaryExportCase {
    const char* name;
    const char* start;
    std::vector<const char*> files;
};

class DiaryExportStart : public BatchExchangeTest,
                         public ::testing::WithParamInterface<DiaryExportCase> {};

TEST_P(DiaryExportStart, WritesTheStartAndWhatLiesBelowIt) {
    addDay(kMay3, nativeBody("五月三日"));
    addDay(kMay4, nativeBody("五月四日"));
    addDay(QDate(2024, 6, 1), nativeBody("六月一日"));
    addNote("tesmora-n1", kMay3, "旅行", nativeBody("旅行正文"));
    addNote("tesmora-n2", kMay4, "散步", nativeBody("散步正文"));
    showDiary();
    // start holds a day's key, or "5" for the May month node, which is reached as the parent of 3
    // May.
    TreeNode* start = GetParam().start == std::string("5")
                          ? day(kMay3)->parentNode()
                          : node(diary(), QString::fromUtf8(GetParam().start));
    ASSERT_TRUE(diary().setSelectedNode(start));
    exportDiary(outFolder());
    QStringList expected;
    for (const char* name : GetParam().files)
        expected << QString::fromUtf8(name);
    EXPECT_EQ(exported(), expected);
    // An export that starts below a year writes no summary, so the summary table stays empty.
    EXPECT_EQ(count("Select Count(*) From " + sqlName(summaryTable)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DiaryExportStart,
    ::testing::Values(
        DiaryExportCase{"Day", "2024-05-03", {"2024-05-03.rtf", "2024-05-03@旅行@tesmora-n1.rtf"}},
        DiaryExportCase{"Month",
                        "5",
                        {"2024-05-03.rtf", "2024-05-03@旅行@tesmora-n1.rtf", "2024-05-04.rtf",
                         "2024-05-04@散步@tesmora-n2.rtf"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk selects every node in tree order and loads its text, but the
// editor is laid out and shown again only for the last one.
TEST_F(BatchExchangeTest, TheDiaryWalkSelectsEveryNodeAndLaysOutOnlyTheLast) {
    // Three days with one, four and two paragraphs, so each exported file can be checked against
    // its own text.
    const QStringList texts = {"五月三日", "五月四日\n' or '1'='1\n第三段\n第四段",
                               "五月五日\n第二段"};
    for (int i = 0; i < texts.size(); ++i)
        addDay(kMay3.addDays(i), nativeBody(texts[i]));
    addNote("tesmora-n1", kMay4, "旅行", nativeBody("旅行正文"));
    showDiary();
    TreeNode* month = day(kMay3)->parentNode();
    ASSERT_TRUE(diary().setSelectedNode(month));
    QStringList selected;
    // Records the data text of every node the walk selects, in order.
    QObject::connect(&diary(), &DCTree::nodeChanged, &diary(),
                     [&selected](TreeNode* n) { selected << n->dataText(); });
    int layouts = 0;
    QObject::connect(editor().document()->documentLayout(),
                     &QAbstractTextDocumentLayout::documentSizeChanged, &editor(),
                     [&layouts] { ++layouts; });
    exportDiary(outFolder());

    // Tree order: the days, with the note of 4 May right after its day.
    EXPECT_EQ(selected, QStringList({"2024-05-03", "2024-05-04", "tesmora-n1", "2024-05-05"}));
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(rtfText(out(platform::shortDate(kMay3.addDays(i)) + ".rtf")), texts[i]);
    EXPECT_EQ(rtfText(out("2024-05-04@旅行@tesmora-n1.rtf")), "旅行正文");
    EXPECT_EQ(diary().selectedNode(), day(QDate(2024, 5, 5)));
    EXPECT_EQ(editor().toPlainText(), texts.last());
    // The document panel gets its updates back once the walk ends, and the editor has a real size,
    // so the last node was laid out.
    EXPECT_LE(layouts, 1) << "laid out once per node";
    EXPECT_TRUE(controls().PanelDocument->updatesEnabled());
    EXPECT_GT(editor().document()->size().height(), 0);
}

TEST_F(BatchExchangeTest, ADocumentGoesOutWithItsDescendantsUnderSafeUniqueNames) {
    addArticle("r", "0", "项目", nativeBody("项目正文"));
    addArticle("c1", "r", "预算", nativeBody("预算一"));
    addArticle("c2", "r", "预算", nativeBody("预算二"));
    addArticle("g1", "c1", "细节", nativeBody("细节正文"));
    addArticle("gg1", "g1", "更细", nativeBody("更细正文"));
    addArticle("c3", "r", "../../逃逸", nativeBody("逃逸正文"));
    addArticle("c4", "r", "a/b", nativeBody("斜线正文"));
    addArticle("c5", "r", "O'Brien ' or '1'='1", nativeBody("引号正文"));
    addArticle("other", "0", "其他", nativeBody("其他正文"));
    // A row in my_docx pointing at the root document; it adds no file to the export, whose list
    // holds only RTF bodies.
    workspace().ADOConnection.execute("insert into my_docx (id,bb,filen) values (?,?,?)",
                                      {"F1", "r", "报告.doc"});
    showArticles();
    TreeNode* root = node(articles(), "r");
    ASSERT_TRUE(articles().setSelectedNode(root));
    // Deeper levels are not loaded yet, so the export has to reach g1's child itself.
    ASSERT_FALSE(node(articles(), "g1") && node(articles(), "g1")->hasChildren())
        << "deeper levels are loaded lazily";
    // Lists the temporary folder itself, so a file written outside outFolder, e.g. by a title with
    // ../, would appear here.
    const auto entries = [this] {
        const QStringList names =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        return QSet<QString>(names.begin(), names.end());
    };
    const QSet<QString> around = entries();
    exportArticles(outFolder());

    EXPECT_EQ(asked("folder")->caption, "当前节点及其子节点的文档资料全部导出到...");
    // Each name is the node's depth, @ and the cleaned title: separators are dropped, "../../逃逸"
    // becomes ".逃逸", and the second 预算 is numbered (2).
    EXPECT_EQ(exported(),
              QStringList({"0@项目.rtf", "1@.逃逸.rtf", "1@O'Brien ' or '1'='1.rtf", "1@ab.rtf",
                           "1@预算 (2).rtf", "1@预算.rtf", "2@细节.rtf", "3@更细.rtf"}));
    EXPECT_EQ(entries(), around + QSet<QString>{"导出的资料"});
    EXPECT_EQ(rtfText(out("0@项目.rtf")), "项目正文");
    EXPECT_EQ(rtfText(out("2@细节.rtf")), "细节正文");
    EXPECT_EQ(rtfText(out("1@.逃逸.rtf")), "逃逸正文");
    // Which 预算 gets the plain name is not fixed, so only the pair of texts is compared.
    EXPECT_EQ(QSet<QString>({rtfText(out("1@预算.rtf")), rtfText(out("1@预算 (2).rtf"))}),
              QSet<QString>({"预算一", "预算二"}));
    EXPECT_EQ(status(),
              " 文档资料成功导出到 " + QDir::toNativeSeparators(outFolder()) + " 目录中。");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BatchExchangeTest, AnExportThatFailsSaysWhatWasWrittenAndWhatWasNot) {
    QByteArray damaged = nativeBody("一段会损坏的日记内容，用来测试导出。");
    // Dropping the last six bytes leaves a body the export cannot read.
    damaged.truncate(damaged.size() - 6);
    addDay(kMay3, nativeBody("五月三日"));
    addDay(kMay4, damaged);
    showDiary();
    ASSERT_TRUE(diary().setSelectedNode(day(kMay3)->parentNode()));
    exportDiary(outFolder());
    // Only the readable day is written; the damaged one is listed with its cause.
    EXPECT_EQ(exported(), QStringList({"2024-05-03.rtf"}));
    EXPECT_EQ(status(), " 共有1个文件导出到 " + QDir::toNativeSeparators(outFolder()) +
                            " 目录中。另有1个文件导出失败：2024-05-04.rtf");
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains("2024-05-04.rtf：内容无法读取"))
        << messages().last().toStdString();

    // Cleared so that messages() holds only the second run's output.
    dialogs.asked.clear();
    ASSERT_TRUE(diary().setSelectedNode(day(kMay3)->parentNode()));
    const QString missing = folder.file("没有这个目录");
    // A folder that does not exist: both days fail and the folder is not created.
    exportDiary(missing);
    EXPECT_TRUE(status().startsWith(" 共有0个文件导出到 " + QDir::toNativeSeparators(missing) +
                                    " 目录中。另有2个文件导出失败："))
        << status().toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// PrintTo prints the name when gtest shows a parameter, and reason is the cause each message has
// to end with.
struct RefusingDiskCase {
    const char* name;
    // Mounted, filled up; otherwise files of this process are held small.
    bool full;
    QString reason;
    friend void PrintTo(const RefusingDiskCase& c, std::ostream* os) { *os << c.name; }
};

class ExportOntoARefusingDisk : public BatchExchangeTest,
                                public ::testing::WithParamInterface<RefusingDiskCase> {};

// The diary written onto a disk that refuses it: no file counts as
// exported, the day exported before keeps its file, and no cut file or
// partial one is left in the folder.
TEST_P(ExportOntoARefusingDisk, ReportsEveryFileAndKeepsTheOldOnes) {
    // A 64 KiB disk; mounting it needs root, so the full case is skipped without it.
    SmallDisk disk(64 * 1024);
    if (GetParam().full && !disk.isMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString to = GetParam().full ? disk.path() : outFolder();
    const auto target = [&](const QString& name) { return QDir(to).filePath(name); };
    addDay(QDate(2024, 5, 12), nativeBody("五月十二日"));
    addDay(QDate(2024, 5, 13), nativeBody("五月十三日"));
    const QByteArray old = "{\\rtf1 2024-05-12 exported before}";
    // A file from an earlier export, which a failed write must leave unchanged.
    writeFile(target("2024-05-12.rtf"), old);
    showDiary();
    ASSERT_TRUE(diary().setSelectedNode(day(QDate(2024, 5, 12))->parentNode()));
    if (GetParam().full) {
        disk.fill();
        exportDiary(to);
    } else {
        // Files of this process are held to the old file's size while the export runs.
        const FileSizeLimit limit(old.size());
        exportDiary(to);
    }

    EXPECT_EQ(readFile(target("2024-05-12.rtf")), old);
    // Hidden entries are listed too, so a dot-named partial file would show; 填满.bin is taken out
    // of the listing as it is not written by the export.
    QStringList left = QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll("填满.bin");
    EXPECT_EQ(left, QStringList({"2024-05-12.rtf"}));
    EXPECT_EQ(status(), " 共有0个文件导出到 " + QDir::toNativeSeparators(to) +
                            " 目录中。另有2个文件导出失败：2024-05-12.rtf、2024-05-13.rtf");
    ASSERT_EQ(messages().size(), 1);
    const QString cause = QStringLiteral("：无法写入文件“%1”：") + GetParam().reason;
    EXPECT_EQ(messages()[0], "以下文件未能导出：\n2024-05-12.rtf" +
                                 cause.arg(QDir::toNativeSeparators(target("2024-05-12.rtf"))) +
                                 "\n2024-05-13.rtf" +
                                 cause.arg(QDir::toNativeSeparators(target("2024-05-13.rtf"))));
}

INSTANTIATE_TEST_SUITE_P(
    Disks, ExportOntoARefusingDisk,
    ::testing::Values(RefusingDiskCase{"FileTooLarge", false, QStringLiteral("文件过大")},
                      RefusingDiskCase{"DiskFull", true, QStringLiteral("磁盘已满")}),
    [](const auto& info) { return std::string(info.param.name); });

// A link in the chosen folder named like an export file is not written
// through: the file it points to, outside the folder, stays as it was.
TEST_F(BatchExchangeTest, AnExportWritesNothingThroughALinkAndListsItAsNotExported) {
    addArticle("v", "0", "victim", nativeBody("受害者"));
    addArticle("v1", "v", "子文档", nativeBody("子文档正文"));
    const QString outside = folder.file("别处的重要文件.txt");
    {
        QFile target(outside);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("must stay");
    }
    // The link stands where the root document's export file goes and points at a file outside the
    // folder.
    ASSERT_TRUE(QFile::link(outside, out("0@victim.rtf")));
    showArticles();
    ASSERT_TRUE(articles().setSelectedNode(node(articles(), "v")));
    exportArticles(outFolder());

    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "must stay");
    // The link itself stays a link, and the child is exported as usual.
    EXPECT_TRUE(QFileInfo(out("0@victim.rtf")).isSymLink());
    EXPECT_EQ(rtfText(out("1@子文档.rtf")), "子文档正文");
    EXPECT_EQ(status(), " 共有1个文件导出到 " + QDir::toNativeSeparators(outFolder()) +
                            " 目录中。另有1个文件导出失败：0@victim.rtf");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], "以下文件未能导出：\n0@victim.rtf：无法写入文件“" +
                                 QDir::toNativeSeparators(out("0@victim.rtf")) +
                                 "”：这是一个链接，为安全起见没有写入");
}

// A day file the user made read-only is not replaced, though the folder would
// let a rename do it: it is listed as not exported, with the reason, and the
// rest of the export goes on. Root is held to the file's permissions too.
TEST_F(BatchExchangeTest, AReadOnlyFileIsKeptAndListedAsNotExported) {
    addDay(QDate(2015, 1, 1), nativeBody("元旦 ' or '1'='1"));
    addDay(QDate(2015, 1, 2), nativeBody("一月二日"));
    const QByteArray old = "{\\rtf1 2015-01-01 kept read-only}";
    writeFile(out("2015-01-01.rtf"), old);
    // Read-only for owner and group, while the folder itself stays writable.
    ASSERT_TRUE(QFile::setPermissions(out("2015-01-01.rtf"),
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    showDiary();
    ASSERT_TRUE(diary().setSelectedNode(day(QDate(2015, 1, 1))->parentNode()));
    exportDiary(outFolder());

    EXPECT_EQ(readFile(out("2015-01-01.rtf")), old);
    EXPECT_EQ(rtfText(out("2015-01-02.rtf")), "一月二日");
    EXPECT_EQ(status(), " 共有1个文件导出到 " + QDir::toNativeSeparators(outFolder()) +
                            " 目录中。另有1个文件导出失败：2015-01-01.rtf");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], "以下文件未能导出：\n2015-01-01.rtf：无法写入文件“" +
                                 QDir::toNativeSeparators(out("2015-01-01.rtf")) +
                                 "”：没有写入权限");
}

// Titles that clean to one name are numbered, whatever node of the export
// they belong to; a file that was there before the export is replaced.
TEST_F(BatchExchangeTest, TitlesThatCleanToOneNameAreNumberedNotLost) {
    addArticle("r", "0", "ab", nativeBody("根"));
    // Titles that all clean to the same or to an empty name; with the root "ab" and the grandchild
    // "a/b", eight nodes compete for names.
    const char* titles[] = {"a/b", "a\\b", "ab", ".", "..", "..."};
    for (int i = 0; i < 6; ++i)
        addArticle(QString("c%1").arg(i), "r", QString::fromUtf8(titles[i]),
                   nativeBody(QString("第%1篇").arg(i)));
    addArticle("g", "c0", "a/b", nativeBody("孙"));
    // A file from an earlier export sits where the root's file goes and is replaced by the root's
    // body.
    writeFile(out("0@ab.rtf"), "older export");
    showArticles();
    ASSERT_TRUE(articles().setSelectedNode(node(articles(), "r")));
    exportArticles(outFolder());

    QSet<QString> texts;
    for (const QString& name : exported())
        texts << rtfText(out(name));
    // Every body appears once among the files, so no name was written twice.
    EXPECT_EQ(texts,
              QSet<QString>({"根", "第0篇", "第1篇", "第2篇", "第3篇", "第4篇", "第5篇", "孙"}));
    EXPECT_EQ(exported().size(), 8);
    EXPECT_EQ(rtfText(out("0@ab.rtf")), "根");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// Names past the file system's 255 bytes are cut to fit, at a character,
// keeping the level or day in front, a note's id and the number behind.
TEST_F(BatchExchangeTest, LongTitlesAreShortenedToFitKeepingPrefixIdAndNumber) {
    // 100 characters of three UTF-8 bytes each plus a two-character tail make a title of 306
    // bytes, over 255 before any prefix.
    const QString longTitle = QString(100, QChar(0x6587)) + "尾巴";
    addArticle("r", "0", longTitle, nativeBody("第一篇"));
    addArticle("c", "r", longTitle + "一", nativeBody("第二篇"));
    addArticle("d", "r", longTitle + "二", nativeBody("第三篇"));
    showArticles();
    ASSERT_TRUE(articles().setSelectedNode(node(articles(), "r")));
    exportArticles(outFolder());

    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    const QStringList names = exported();
    ASSERT_EQ(names.size(), 3);
    QSet<QString> texts;
    for (const QString& name : names) {
        EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
        // Cut at a character boundary, each name stays within 10 bytes of the 255 limit.
        EXPECT_GE(name.toUtf8().size(), 245) << name.toStdString();
        EXPECT_TRUE(name.endsWith(".rtf"));
        texts << rtfText(out(name));
    }
    EXPECT_TRUE(names[0].startsWith("0@文文"));
    EXPECT_TRUE(names[1].startsWith("1@文文"));
    EXPECT_TRUE(names[2].startsWith("1@文文"));
    // The two children cut to the same name, so one is numbered (2), with its number kept after
    // the cut.
    EXPECT_TRUE(names[1].endsWith(" (2).rtf") || names[2].endsWith(" (2).rtf"));
    EXPECT_EQ(texts, QSet<QString>({"第一篇", "第二篇", "第三篇"}));

    addDay(kMay3, nativeBody("五月三日"));
    addNote("tesmora-n1", kMay3, longTitle, nativeBody("长标题的备注"));
    showDiary();
    ASSERT_TRUE(diary().setSelectedNode(day(kMay3)));
    exportDiary(outFolder());
    const QStringList notes = exported().filter("@tesmora-n1.rtf");
    ASSERT_EQ(notes.size(), 1);
    // A note's name keeps its day in front and its id behind.
    EXPECT_TRUE(notes[0].startsWith("2024-05-03@文文"));
    EXPECT_LE(notes[0].toUtf8().size(), 255);
    EXPECT_EQ(rtfText(out(notes[0])), "长标题的备注");
}

TEST_F(BatchExchangeTest, ExportedFilesImportBackToTheSameBodies) {
    addDay(QDate(2020, 1, 1), nativeBody("留下的一天"));
    // A bold first word and quoted text, both of which must come back as stored.
    addDay(kMay3, richBody("粗体", "五月三日 ' or '1'='1"));
    addDay(kMay4, nativeBody("五月四日\n第二段"));
    addNote("tesmora-n1", kMay3, "旅行", richBody("旅行", "正文"));
    addArticle("r", "0", "项目", richBody("项目", "正文"));
    addArticle("c1", "r", "Budget@2024", nativeBody("预算正文"));
    addArticle("dest", "0", "导入到这里", nativeBody("目标"));
    showDiary();
    ASSERT_TRUE(diary().setSelectedNode(node(diary(), "2024")));
    exportDiary(outFolder());
    ASSERT_TRUE(messages().isEmpty());

    // The diary of 2024 is emptied, then read back from the files.
    for (const QString& table : {diaryTable, noteTable})
        workspace().ADOConnection.execute(
            "Delete From " + sqlName(table) +
            (table == diaryTable ? " Where InputDate>#2023-01-01#" : QString()));
    // The tree is cleared and loaded again so no node of the deleted days is left.
    diary().removeAll();
    showDiary();
    QStringList days, notes;
    for (const QString& name : exported())
        (name.contains('@') ? notes : days) << out(name);
    // Names with @ are notes; the year summary file, whose name holds 年, is not a day and is left
    // out.
    days.removeIf([](const QString& path) { return path.contains(u'年'); });
    importDays(days);
    ASSERT_TRUE(diary().setSelectedNode(day(kMay3)));
    importNotes(notes);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    // The bold word's text and the quotes come back, and startsBold below confirms the bold run
    // survives the round trip.
    EXPECT_EQ(dayBody(kMay3), "粗体五月三日 ' or '1'='1");
    EXPECT_EQ(dayBody(kMay4), "五月四日\n第二段");
    EXPECT_EQ(body(noteTable, "Title='旅行' And ParentID=" + sqlDate(kMay3)), "旅行正文");
    ASSERT_TRUE(diary().setSelectedNode(day(kMay3)));
    EXPECT_TRUE(startsBold(*editor().document()));

    showArticles();
    ASSERT_TRUE(articles().setSelectedNode(node(articles(), "r")));
    const QString documents = folder.file("文档导出");
    ASSERT_TRUE(QDir().mkpath(documents));
    // Exported into a separate folder, so only the two document files are imported back under
    // dest.
    exportArticles(documents);
    ASSERT_TRUE(articles().setSelectedNode(node(articles(), "dest")));
    QStringList files;
    for (const QString& name : QDir(documents).entryList(QDir::Files, QDir::Name))
        files << QDir(documents).filePath(name);
    ASSERT_EQ(files.size(), 2);
    importArticles(files);
    EXPECT_EQ(body("my_article", "ParentID='dest' And Title='项目'"), "项目正文");
    EXPECT_EQ(body("my_article", "ParentID='dest' And Title='Budget@2024'"), "预算正文");
    TreeNode* project = node(articles(), "dest")->firstChild();
    ASSERT_EQ(project->text(), "项目");
    ASSERT_TRUE(articles().setSelectedNode(project));
    EXPECT_TRUE(startsBold(*editor().document()));
}

TEST_F(BatchExchangeTest, CancelledDialogsChangeNothing) {
    addDay(kMay3, nativeBody("五月三日"));
    showDiary();
    const QString before = status();
    const qlonglong rows = count("Select Count(*) From " + sqlName(diaryTable));
    // No answer is queued, so each of the three dialogs is dismissed and its action must change
    // nothing.
    for (QAction* action :
         {controls().MenuFileBatchInputDiary, controls().MenuFileBatchInputDiaryNote,
          controls().MenuFileBatchOutputDiary})
        trigger(action);
    EXPECT_EQ(dialogs.asked.size(), 3);
    EXPECT_EQ(status(), before);
    EXPECT_EQ(count("Select Count(*) From " + sqlName(diaryTable)), rows);
    EXPECT_EQ(count("Select Count(*) From " + sqlName(noteTable)), 0);
}

TEST_F(BatchExchangeTest, TheMenuOffersEachExchangeForItsNodes) {
    addDay(kMay3, nativeBody("五月三日"));
    addNote("tesmora-n1", kMay3, "旅行", nativeBody("旅行正文"));
    addArticle("r", "0", "项目", nativeBody("项目正文"));
    // The article tree is loaded but its tab is not shown, so its items stay off while the diary
    // is active.
    form().treeLoading().LoadArticleTree(articles());
    showDiary();
    const MainMenuControls& m = controls();
    const auto states = [&m] {
        return QList<bool>{
            m.MenuFileBatchInputDiary->isEnabled(), m.MenuFileBatchInputDiaryNote->isEnabled(),
            m.MenuFileBatchOutputDiary->isEnabled(), m.MenuFileBatchInputArticle->isEnabled(),
            m.MenuFileBatchOutputArticle->isEnabled()};
    };
    EXPECT_EQ(states(), QList<bool>({true, true, true, false, false}));
    diary().expandNode(day(kMay3)->parentNode());
    ASSERT_TRUE(diary().setSelectedNode(node(diary(), "tesmora-n1")));
    // On a note, the diary export is off while both diary imports stay on.
    EXPECT_EQ(states(), QList<bool>({true, true, false, false, false}));
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    EXPECT_EQ(states(), QList<bool>({false, false, false, true, true}));
    // A third section offers none of the five items.
    controls().TabBar->SetActiveSection(controls().TabBarCorvel);
    EXPECT_EQ(states(), QList<bool>({false, false, false, false, false}));
}

// The exported RTF as LibreOffice Writer and pandoc read it.
class ExportedRtfElsewhere : public BatchExchangeTest {
protected:
    // Exports one root document with a bold first word, quotes and mixed Chinese and English over
    // two paragraphs, and returns the path its file must have.
    QString exportedDocument() {
        addArticle("r", "0", "岚舟文档",
                   richBody("岚舟随记", "导出测试 ' or '1'='1\n第二段：中文与 English"));
        showArticles();
        EXPECT_TRUE(articles().setSelectedNode(node(articles(), "r")));
        exportArticles(outFolder());
        return out("0@岚舟文档.rtf");
    }
    static QStringList lines(const QString& text) {
        // Lines are trimmed and blank ones dropped, so only the text is compared, not how each
        // reader spaces paragraphs.
        QStringList result;
        for (const QString& line : text.split('\n'))
            if (!line.trimmed().isEmpty())
                result << line.trimmed();
        return result;
    }
    const QStringList expected = {"岚舟随记导出测试 ' or '1'='1", "第二段：中文与 English"};
};

TEST_F(ExportedRtfElsewhere, LibreOfficeWriterReadsTheSameText) {
    ASSERT_FALSE(LibreOffice::executable().isEmpty()) << "LibreOffice is part of the CI packages";
    const QString rtf = exportedDocument();
    QString error;
    const QString txt = LibreOffice::convert(rtf, QStringLiteral("txt:Text (encoded):UTF8"),
                                             folder.file("libreoffice"), &error);
    ASSERT_FALSE(txt.isEmpty()) << error.toStdString();
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    // Any byte order mark in the converted text is removed before comparing.
    text.remove(QChar(0xFEFF));
    EXPECT_EQ(lines(text), expected);
}

TEST_F(ExportedRtfElsewhere, PandocReadsTheSameText) {
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    ASSERT_FALSE(pandoc.isEmpty()) << "pandoc is part of the CI packages";
    const QString rtf = exportedDocument();
    QProcess p;
    // --wrap=none keeps each paragraph on one output line, so it matches one entry of the expected
    // list.
    p.start(pandoc, {"-f", "rtf", "-t", "plain", "--wrap=none", rtf});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(lines(QString::fromUtf8(p.readAllStandardOutput())), expected);
}

} // namespace
