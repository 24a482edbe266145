/*
 * Exercises the main window's content panel. It covers loading and saving diary days and documents
 * as selection moves through the trees, read-only handling of bodies that fail to load, year
 * summaries and templates, search across nodes, printing to PDF, and the format bar that mirrors
 * and changes the caret's formatting. ContentViewsTest writes diary rows straight into the diary
 * table, reloads the diary tree and activates its section. Tests then select nodes and read stored
 * Content back through NativeFormat, detecting writes with the connection's total_changes() count
 * and the editor's modified flag. pdfStreams and pdfText read text back out of printed PDFs.
 */
#include "controls/cjk_font.h"
#include "controls/cn_calendar.h"
#include "controls/kvx_dyna_buton.h"
#include "controls/qel_tab_bar.h"
#include "core/content_search.h"
#include "core/content_views.h"
#include "core/format_bar.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/print_command.h"
#include "core/tree_loading.h"
#include "platform/db/sql_text.h"
#include "platform/locale.h"
#include "platform/richtext/bullets_numbering_dialog.h"
#include "platform/richtext/find_replace_bar.h"
#include "platform/richtext/list_style.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/paragraph_conversion.h"
#include "platform/richtext/rich_edit_actions.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rv_ruler.h"
#include "platform/widgets/dc_tree.h"
#include "support/default_printer.h"
#include "support/list_dialog.h"
#include "support/main_window_fixture.h"
#include "support/modal_window.h"
#include "support/pdf_text.h"
#include "support/rich_text_input.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

using namespace core;
using platform::db::sqlName;
using platform::db::sqlText;
using platform::richtext::NativeFormat;
using platform::widgets::TreeNode;

namespace {

// Three consecutive days in one month, so all fall under the same year and month nodes; kDay2 is
// the Wednesday named in the template titles below.
const QDate kDay1(2024, 5, 14);
const QDate kDay2(2024, 5, 15);
const QDate kDay3(2024, 5, 16);

class ContentViewsTest : public MainWindowFixture {
protected:
    // The diary table's name comes from the login state, so it is read only after the base setup
    // has run.
    void SetUp() override {
        MainWindowFixture::SetUp();
        diaryTable = workspace().LoginState.DiaryTable;
    }

    ContentViews& views() { return form().contentViews(); }
    platform::richtext::RichViewEdit& editor() { return *controls().RichViewEdit; }

    // Diary days with their bodies; the tree is loaded from them and the
    // diary section made active.
    void addDays(const QList<QPair<QDate, QByteArray>>& days) {
        // The always-false filter opens the table with no rows, so the query serves only to append
        // new ones.
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(QStringLiteral("Select * From ") + sqlName(diaryTable) + " Where 1=0");
        q.open();
        for (const auto& [date, body] : days) {
            q.append();
            q.field("InputDate").setDate(date);
            q.field("UserName").setString("tesmora");
            // A null body leaves Content unset, which gives the empty day the template tests start
            // from.
            if (!body.isNull())
                q.field("Content").setBytes(body);
            q.post();
        }
        // The tree is reloaded after the inserts so the new days appear as nodes before the
        // section is shown.
        form().treeLoading().LoadDiaryTree(*controls().TreeDiary);
        controls().TabBar->SetActiveSection(controls().TabBarDiary);
    }

    QByteArray storedBody(const QString& table, const QString& where) {
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(QStringLiteral("Select Content From ") + sqlName(table) + " Where " + where);
        q.open();
        // Returns a marker text when no row matches. A row whose Content is null then yields a
        // null array, so a missing row and an empty body can be told apart.
        return q.isEmpty() ? QByteArray("<no row>") : q.field("Content").asBytes();
    }
    QByteArray storedDay(const QDate& date) {
        return storedBody(diaryTable, "InputDate=" + platform::db::sqlDate(date));
    }

    // SQLite's running count of rows changed on this connection; a test compares it before and
    // after to show that nothing was written.
    qlonglong totalChanges() {
        platform::db::Query q(workspace().ADOConnection);
        q.setSql(QStringLiteral("select total_changes() as n"));
        q.open();
        return q.field("n").asInteger();
    }

    TreeNode* diaryNode(const QString& key) { return nodeWithKey(controls().TreeDiary, key); }
    // Day nodes are keyed by the date in platform::shortDate form.
    TreeNode* dayNode(const QDate& date) { return diaryNode(platform::shortDate(date)); }

    // Passes on the tree's answer, which is false when the move is refused, as when saving the
    // previous body fails.
    bool select(TreeNode* node) { return controls().TreeDiary->setSelectedNode(node); }

    // Calls the global installStencil through :: because this member has the same name; it places
    // the template file in the test's folder.
    void installStencil() { ASSERT_TRUE(::installStencil(file.folder())); }

    QString diaryTable;
};

// Loading a day must leave the editor unmodified, so moving between days and an explicit save add
// nothing to total_changes, and the work panel stays on the document page.
TEST_F(ContentViewsTest, MovingBetweenDaysWithoutTypingWritesNothing) {
    addDays({{kDay1, nativeBody("五月十四日")}, {kDay2, nativeBody("五月十五日")}});
    const qlonglong before = totalChanges();
    ASSERT_TRUE(select(dayNode(kDay1)));
    EXPECT_EQ(editor().toPlainText(), "五月十四日");
    ASSERT_TRUE(select(dayNode(kDay2)));
    EXPECT_EQ(editor().toPlainText(), "五月十五日");
    ASSERT_TRUE(select(dayNode(kDay1)));
    EXPECT_TRUE(views().SaveContent());
    EXPECT_EQ(totalChanges(), before);
    EXPECT_EQ(controls().PanelWork->currentWidget(), controls().PanelDocument);
}

// The typed text ends in an apostrophe so quoting in the save is covered too. Reading the first
// day's row after the move shows it was saved before the second day replaced the editor's content.
TEST_F(ContentViewsTest, TypingThenMovingStoresTheFirstDayBeforeTheSecondLoads) {
    addDays({{kDay1, nativeBody("原文")}, {kDay2, nativeBody("第二天")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    editor().moveCursor(QTextCursor::End);
    commitText(&editor(), QStringLiteral("，今天下雨'"));
    ASSERT_TRUE(editor().isModified());
    ASSERT_TRUE(select(dayNode(kDay2)));
    EXPECT_EQ(editor().toPlainText(), "第二天");
    EXPECT_FALSE(editor().isModified());

    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(storedDay(kDay1), stored).ok());
    EXPECT_EQ(stored.toPlainText(), "原文，今天下雨'");
}

TEST_F(ContentViewsTest, RtfBodyShowsFormattedAndIsStoredNativeAfterTheNextChange) {
    // Sets bold on the first two characters only. A cursor at position 1 takes the format of the
    // first character, and position 5 that of the last, plain one.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                           "\\f0\\fs24 \\b \\u31895?\\u20307?\\b0  \\u26222?\\u36890?\\par}";
    addDays({{kDay1, rtf}, {kDay2, nativeBody("另一天")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    EXPECT_EQ(editor().toPlainText(), "粗体 普通");
    QTextCursor c(editor().document());
    c.setPosition(1);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(5);
    EXPECT_LT(c.charFormat().fontWeight(), QFont::Bold);

    ASSERT_TRUE(select(dayNode(kDay2)));
    EXPECT_EQ(storedDay(kDay1), rtf) << "unchanged RTF stays as it was";

    // One typed character makes the next move store the day again, now in the native format,
    // recognised by its header, while keeping the bold run.
    ASSERT_TRUE(select(dayNode(kDay1)));
    editor().moveCursor(QTextCursor::End);
    commitText(&editor(), QStringLiteral("！"));
    ASSERT_TRUE(select(dayNode(kDay2)));
    const QByteArray stored = storedDay(kDay1);
    ASSERT_TRUE(NativeFormat::hasHeader(stored));
    ASSERT_TRUE(select(dayNode(kDay1)));
    EXPECT_EQ(editor().toPlainText(), "粗体 普通！");
    c = QTextCursor(editor().document());
    c.setPosition(1);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(ContentViewsTest, DamagedNativeBodyIsReportedShownReadOnlyAndNeverOverwritten) {
    // Six bytes are cut off and quoted text appended, so the native body no longer loads.
    QByteArray damaged = nativeBody("一段很长的日记内容，用来损坏。");
    damaged.truncate(damaged.size() - 6);
    damaged.append("' or '1'='1");
    addDays({{kDay1, damaged}, {kDay2, nativeBody("好的一天")}});
    // Clears the dialogs raised during setup so messages() counts only what the damaged day
    // raises.
    dialogs.asked.clear();

    ASSERT_TRUE(select(dayNode(kDay1)));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("损坏"));
    EXPECT_TRUE(editor().isReadOnly());
    EXPECT_TRUE(views().bodyUnreadable());
    // Both typing and a code-side edit set the modified flag. Neither the move away nor closing
    // with a yes answer may write the damaged row.
    commitText(&editor(), QStringLiteral("不该写入"));
    // A command that edits the body in code (a weather change) must not
    // reach the stored bytes either.
    editor().setFirstItemText(QStringLiteral("2024年5月14日【天气：雨】"));
    ASSERT_TRUE(editor().isModified());

    ASSERT_TRUE(select(dayNode(kDay2)));
    EXPECT_FALSE(editor().isReadOnly());
    EXPECT_EQ(storedDay(kDay1), damaged);

    ASSERT_TRUE(select(dayNode(kDay1)));
    EXPECT_TRUE(editor().isReadOnly());
    editor().setFirstItemText(QStringLiteral("再次改写"));
    // Answers yes to whatever the close asks; the stored bytes must still equal the damaged ones.
    dialogs.answer(true);
    form().close();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(storedDay(kDay1), damaged);
}

TEST_F(ContentViewsTest, RtfTableWithAHugeCellEdgeOpensAsATable) {
    // The first cell edge is oversized and the second is zero; the table must still open editable
    // with both cell texts and no message.
    const QByteArray rtf = "{\\rtf1 \\trowd\\cellx2147483647\\cellx0\\intbl \\u30002?\\cell "
                           "\\u20057?\\cell\\row}";
    addDays({{kDay1, nativeBody("前一天")}, {kDay2, rtf}});
    dialogs.asked.clear();
    ASSERT_TRUE(select(dayNode(kDay2)));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(editor().isReadOnly());
    EXPECT_TRUE(editor().toPlainText().contains(QStringLiteral("甲")));
    EXPECT_TRUE(editor().toPlainText().contains(QStringLiteral("乙")));
}

TEST_F(ContentViewsTest, YearSummaryIsCreatedAndSeededOnFirstSelectionOnly) {
    installStencil();
    addDays({{kDay2, nativeBody("日记")}});
    const QString summaryTable = workspace().LoginState.DiarySummaryTable;
    // Before the year node is first selected, the summary table has no row for the year.
    EXPECT_EQ(storedBody(summaryTable, "ID='2024'"), "<no row>");

    TreeNode* year = diaryNode("2024");
    ASSERT_TRUE(year);
    ASSERT_TRUE(select(year));
    EXPECT_TRUE(storedBody(summaryTable, "ID='2024'").isNull()) << "row posted, text not yet";
    EXPECT_EQ(controls().CnCalendar->CalendarDate(), QDate(2024, 1, 1));
    EXPECT_EQ(editor().document()->begin().text(), "年度总结");
    EXPECT_TRUE(editor().isModified());
    // The family Qt actually resolves for the requested CJK font, so the check holds on machines
    // without that font.
    const QString standIn = QFontInfo(controls::cjkFont("微软雅黑", 10)).family();
    QTextCursor c(editor().document());
    c.movePosition(QTextCursor::End);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), standIn);
    EXPECT_TRUE(year->isReadOnly());

    ASSERT_TRUE(select(dayNode(kDay2)));
    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(storedBody(summaryTable, "ID='2024'"), stored).ok());
    EXPECT_EQ(stored.begin().text(), "年度总结");

    // The second selection loads the stored summary instead of seeding it again, so the editor
    // stays unmodified.
    ASSERT_TRUE(select(year));
    EXPECT_FALSE(editor().isModified()) << "loaded, not seeded again";
    EXPECT_EQ(editor().document()->begin().text(), "年度总结");
}

// A month node switches the work panel to the calendar at the month's first day and loads that
// month's single day into rsContent.
TEST_F(ContentViewsTest, MonthShowsTheCalendarAndNoteAllowsMultiSelection) {
    addDays({{kDay2, nativeBody("日记")}});
    TreeNode* month = diaryNode("5");
    ASSERT_TRUE(month);
    ASSERT_TRUE(select(month));
    EXPECT_EQ(controls().PanelWork->currentWidget(), controls().PanelCnCalendar);
    EXPECT_EQ(controls().CnCalendar->CalendarDate(), QDate(2024, 5, 1));
    EXPECT_EQ(workspace().rsContent.recordCount(), 1);

    // The note row is inserted with SQL and then added to the tree. Selecting it sets the calendar
    // to its parent day and turns on multi-selection, which selecting the day turns off again.
    workspace().ADOCommand.execute(
        "Insert Into " + sqlName(workspace().LoginState.DiaryNoteTable) +
        " (Id,ParentID,UserName,Content) Values ('tesmora-2024-05-15 10-00-00',#2024-05-15#,"
        "'tesmora',null)");
    TreeNode* note =
        form().treeLoading().AddDiaryNode(dayNode(kDay2), "日记备注", *controls().TreeDiary,
                                          nkDiaryNote, "tesmora-2024-05-15 10-00-00");
    ASSERT_TRUE(select(note));
    EXPECT_EQ(controls().CnCalendar->CalendarDate(), kDay2);
    EXPECT_TRUE(controls().TreeDiary->multiSelect());
    EXPECT_FALSE(note->isReadOnly());
    ASSERT_TRUE(select(dayNode(kDay2)));
    EXPECT_FALSE(controls().TreeDiary->multiSelect());
}

TEST_F(ContentViewsTest, DocumentWithAHostileIdLoadsAndLeavesTheCalendarAlone) {
    // The document key contains quotes. Loading must still find only its own row and leave the
    // calendar date as it was.
    const QString id = QStringLiteral("tesmora-' or '1'='1");
    platform::db::Query q(workspace().ADOConnection);
    q.setSql("Select * From my_article Where 1=0");
    q.open();
    for (const auto& [key, text] :
         {std::pair{QStringLiteral("tesmora-其他"), QStringLiteral("别的文档")},
          std::pair{id, QStringLiteral("文档正文")}}) {
        q.append();
        q.field("Id").setString(key);
        q.field("ParentID").setString("0");
        q.field("Title").setString("文档");
        q.field("UserName").setString("tesmora");
        q.field("Content").setBytes(nativeBody(text));
        q.post();
    }
    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    const QDate before = controls().CnCalendar->CalendarDate();
    // A parentless top-level node; its image index carries the node kind the views act on.
    TreeNode* doc = controls().TreeArticle->addChild(nullptr, "文档", id);
    doc->setImageIndex(nkArticle);
    ASSERT_TRUE(controls().TreeArticle->setSelectedNode(doc));
    EXPECT_EQ(editor().toPlainText(), "文档正文");
    EXPECT_EQ(workspace().rsContent.recordCount(), 1);
    EXPECT_FALSE(doc->isReadOnly());
    EXPECT_EQ(controls().CnCalendar->CalendarDate(), before);

    // After typing, moving to the other document stores the edit under the quoted key, looked up
    // with sqlText quoting, and loads that document's own text.
    commitText(&editor(), QStringLiteral("新的"));
    TreeNode* other = controls().TreeArticle->addChild(nullptr, "其他", "tesmora-其他");
    other->setImageIndex(nkArticle);
    ASSERT_TRUE(controls().TreeArticle->setSelectedNode(other));
    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(storedBody("my_article", "Id=" + sqlText(id)), stored).ok());
    EXPECT_EQ(stored.toPlainText(), "新的文档正文");
    EXPECT_EQ(editor().toPlainText(), "别的文档");
}

// withStencil installs the template file first; blocks is the paragraph count the seeded day must
// have.
struct TemplateCase {
    const char* name;
    bool withStencil;
    int blocks;
};

class TemplateInsertion : public ContentViewsTest,
                          public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateInsertion, FirstLineTakesTheTitleAndTheBodyTheTemplateFont) {
    if (GetParam().withStencil)
        installStencil();
    // A null body makes an empty day, so the template has nothing to merge with.
    addDays({{kDay2, QByteArray()}});
    ASSERT_TRUE(select(dayNode(kDay2)));
    const QString title = QStringLiteral("2024年5月15日 星期三【天气：晴】");
    views().SeedTemplate(title, nullptr);

    EXPECT_TRUE(editor().isModified());
    EXPECT_EQ(editor().document()->begin().text(), title);
    EXPECT_EQ(editor().document()->blockCount(), GetParam().blocks);
    const QString standIn = QFontInfo(controls::cjkFont("微软雅黑", 10)).family();
    EXPECT_EQ(form().contentViews().formatBar().ComboBoxFontName->currentText(), standIn);
    for (QTextBlock b = editor().document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList().value(0), standIn);
    // Only the stencil gives the title its bold, centred style; without it no style is checked.
    if (GetParam().withStencil) {
        QTextCursor c(editor().document());
        c.setPosition(1);
        EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold) << "the title keeps its style";
        EXPECT_EQ(editor().document()->begin().blockFormat().alignment() & Qt::AlignHCenter,
                  Qt::AlignHCenter);
    }

    ASSERT_TRUE(views().SaveContent());
    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(storedDay(kDay2), stored).ok());
    EXPECT_EQ(stored.begin().text(), title);
}

INSTANTIATE_TEST_SUITE_P(ContentViews, TemplateInsertion,
                         ::testing::Values(TemplateCase{"stencil", true, 2},
                                           TemplateCase{"missing", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Selecting the whole body and triggering Search fills the find box with the selection up to its
// first line break. fdFind then walks through later days, loading each, until the word turns up on
// the third day and is left selected. A second fdFind finds nothing more, hides the bar and shows
// one end-of-search message.
TEST_F(ContentViewsTest, SearchGoesFromNodeToNodeAndEndsWithAMessage) {
    addDays({{kDay1, nativeBody("甲日")},
             {kDay2, nativeBody("乙日")},
             {kDay3, nativeBody("丙日，目标在此")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    QStringList visited;
    // Logs each node the tree changes to, by its data text, so the order of visits can be checked.
    QObject::connect(controls().TreeDiary, &platform::widgets::DCTree::nodeChanged,
                     controls().TreeDiary, [&](TreeNode* n) { visited << n->dataText(); });

    ContentSearch& search = views().search();
    editor().selectAll();
    controls().MenuToolsSearch->trigger();
    auto* bar = views().actions().findBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->findEdit()->text(), "甲日") << "the selection up to its first line break";
    bar->findEdit()->setText(QStringLiteral("目标"));
    search.fdFind();
    EXPECT_EQ(visited, QStringList({"2024-05-15", "2024-05-16"}));
    EXPECT_EQ(editor().textCursor().selectedText(), "目标");
    EXPECT_TRUE(messages().isEmpty());

    search.fdFind();
    EXPECT_EQ(visited.size(), 2) << "the last day is the end of the tree";
    EXPECT_FALSE(bar->isVisible());
    ASSERT_EQ(messages(), QStringList({"搜索结束！"}));
    EXPECT_EQ(dialogs.asked.last().caption, "系统提示");
}

// A selection containing quotes is copied into the find box unchanged. An empty selection clears
// the box instead of keeping the earlier term.
TEST_F(ContentViewsTest, SearchStartsFromTheSelectionEvenAnEmptyOne) {
    addDays({{kDay1, nativeBody("甲日' or '1'='1")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    QLineEdit* findEdit = views().actions().findBar()->findEdit();
    editor().selectAll();
    controls().MenuToolsSearch->trigger();
    EXPECT_EQ(findEdit->text(), "甲日' or '1'='1");

    QTextCursor caret = editor().textCursor();
    caret.clearSelection();
    editor().setTextCursor(caret);
    controls().MenuToolsSearch->trigger();
    EXPECT_EQ(findEdit->text(), "") << "nothing selected: nothing to find yet";
}

// Return in the find box searches and selects the match on the next day. The second Return goes to
// whatever then has focus; it must search on and end, not put a line break into the body.
TEST_F(ContentViewsTest, EnterInTheFindBarSearchesOnAndNeverTypesIntoTheBody) {
    addDays({{kDay1, nativeBody("甲日")}, {kDay2, nativeBody("乙日，目标")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    QApplication::setActiveWindow(&form());
    controls().MenuToolsSearch->trigger();
    QLineEdit* findEdit = views().actions().findBar()->findEdit();
    findEdit->setText(QStringLiteral("目标"));
    findEdit->setFocus();
    QTest::keyClick(findEdit, Qt::Key_Return);
    EXPECT_EQ(controls().TreeDiary->selectedNode(), dayNode(kDay2));
    EXPECT_EQ(editor().textCursor().selectedText(), "目标");
    EXPECT_TRUE(views().actions().findBar()->status()->text().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(editor().toPlainText(), "乙日，目标");
    EXPECT_FALSE(editor().isModified());
    EXPECT_EQ(messages(), QStringList({"搜索结束！"}));
}

// Starting on the year node, a search that finds nothing visits every later node in tree order:
// the month, then each day. It ends with the message.
TEST_F(ContentViewsTest, SearchThatFindsNothingWalksEveryLaterNode) {
    addDays({{kDay1, nativeBody("甲")}, {kDay3, nativeBody("丙")}});
    ASSERT_TRUE(select(diaryNode("2024")));
    QStringList visited;
    QObject::connect(controls().TreeDiary, &platform::widgets::DCTree::nodeChanged,
                     controls().TreeDiary, [&](TreeNode* n) { visited << n->dataText(); });
    views().search().MenuToolsSearchClick();
    views().actions().findBar()->findEdit()->setText(QStringLiteral("没有的词"));
    views().search().fdFind();
    EXPECT_EQ(visited, QStringList({"5", "2024-05-14", "2024-05-16"}));
    EXPECT_EQ(messages(), QStringList({"搜索结束！"}));
}

// The streams of a PDF, inflated where they are compressed.
QList<QByteArray> pdfStreams(const QByteArray& pdf) {
    // Walks each "stream" keyword followed by a newline and skips those that are the tail of
    // "endstream". Data starts seven bytes later, after the keyword and its newline, and runs to
    // the next "endstream".
    QList<QByteArray> streams;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end")
            continue;
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        // The stream's dictionary is taken as the text from the last " obj" before the keyword,
        // which is where its filter is named.
        const QByteArray dictionary =
            pdf.mid(pdf.lastIndexOf(" obj", at), at - pdf.lastIndexOf(" obj", at));
        QByteArray data = pdf.mid(start, end - start);
        if (dictionary.contains("/FlateDecode"))
            data = qUncompress(QByteArray("\0\0\1\0", 4) + data);
        streams << data;
    }
    return streams;
}

// The text a PDF shows, read back through its fonts' ToUnicode tables.
QString pdfText(const QByteArray& pdf) {
    // Builds a glyph-to-character map from the array form of each font's bfrange entries. Each
    // range assigns its listed characters to consecutive glyphs from its start code.
    const QList<QByteArray> streams = pdfStreams(pdf);
    QHash<uint, QChar> unicode;
    static const QRegularExpression range(
        "<([0-9A-Fa-f]{4})>\\s*<([0-9A-Fa-f]{4})>\\s*\\[([^\\]]*)\\]");
    static const QRegularExpression hex("<([0-9A-Fa-f]{4})>");
    for (const QByteArray& s : streams) {
        if (!s.contains("beginbfrange"))
            continue;
        for (auto it = range.globalMatch(QString::fromLatin1(s)); it.hasNext();) {
            const auto m = it.next();
            uint glyph = m.captured(1).toUInt(nullptr, 16);
            for (auto u = hex.globalMatch(m.captured(3)); u.hasNext();)
                unicode[glyph++] = QChar(u.next().captured(1).toUShort(nullptr, 16));
        }
    }
    QString text;
    // Each hex string drawn with Tj is read as four-digit glyph codes; for example, <00030004>
    // gives glyphs 3 and 4. A glyph with no mapping becomes '?', and any trailing digits short of
    // four are ignored.
    static const QRegularExpression shown("<([0-9A-Fa-f]+)>\\s*Tj");
    for (const QByteArray& s : streams)
        for (auto it = shown.globalMatch(QString::fromLatin1(s)); it.hasNext();) {
            const QString glyphs = it.next().captured(1);
            for (qsizetype i = 0; i + 4 <= glyphs.size(); i += 4)
                text += unicode.value(glyphs.mid(i, 4).toUInt(nullptr, 16), QChar('?'));
        }
    return text;
}

// PrintContent reports one page here. The printer takes its document name and 20 mm left and top
// margins from the print setup, and the PDF's text must equal the day's body.
TEST_F(ContentViewsTest, PrintingPutsTheBodyOnPdfPages) {
    addDays({{kDay2, nativeBody("打印测试内容")}});
    ASSERT_TRUE(select(dayNode(kDay2)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = file.folder() + QStringLiteral("/打印.pdf");
    printer.setOutputFileName(path);
    EXPECT_EQ(views().PrintContent(printer), 1);
    EXPECT_EQ(printer.docName(), "打印设置");
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(margins.left(), 20, 0.5);
    EXPECT_NEAR(margins.top(), 20, 0.5);

    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfText(pdf.readAll()), "打印测试内容");
}

// Dropping the diary table makes the next save fail. The move to the second day is refused with
// one message and the typed text stays. Switching sections is refused and adds a message, and
// closing with a yes answer keeps the window open with a third message and the edit still pending.
TEST_F(ContentViewsTest, FailingSaveKeepsTheSelectionAndTheWindowOpenWithAMessage) {
    addDays({{kDay1, nativeBody("第一天")}, {kDay2, nativeBody("第二天")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    commitText(&editor(), QStringLiteral("未保存的文字"));
    workspace().ADOCommand.execute("drop table " + sqlName(diaryTable));
    dialogs.asked.clear();

    EXPECT_FALSE(select(dayNode(kDay2)));
    EXPECT_EQ(controls().TreeDiary->selectedNode(), dayNode(kDay1));
    EXPECT_TRUE(editor().toPlainText().contains("未保存的文字"));
    EXPECT_EQ(messages().size(), 1);

    controls().TabBar->SetActiveSection(controls().TabBarCorvel);
    EXPECT_EQ(controls().TabBar->ActiveSection(), controls().TabBarDiary);
    EXPECT_EQ(messages().size(), 2);

    dialogs.answer(true);
    form().close();
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(messages().size(), 3);
    EXPECT_TRUE(editor().isModified());
}

// Leaving the diary section saves the pending edit.
TEST_F(ContentViewsTest, LeavingTheSectionSavesAndNothingIsSavedInInformationManagement) {
    addDays({{kDay1, nativeBody("第一天")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    commitText(&editor(), QStringLiteral("改动"));
    controls().TabBar->SetActiveSection(controls().TabBarCorvel);
    EXPECT_EQ(controls().TabBar->ActiveSection(), controls().TabBarCorvel);
    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(storedDay(kDay1), stored).ok());
    EXPECT_EQ(stored.toPlainText(), "改动第一天");

    // On the Corvel section, SaveContent succeeds without writing even when the editor reports a
    // change, and it leaves the modified flag set.
    editor().setModified(true);
    const qlonglong before = totalChanges();
    EXPECT_TRUE(views().SaveContent());
    EXPECT_EQ(totalChanges(), before);
    EXPECT_TRUE(editor().isModified());
}

} // namespace

namespace {

// Adds a click five pixels in from each button's corner and a way to place the caret without a
// selection.
class FormatBarTest : public ContentViewsTest {
protected:
    FormatBar& bar() { return views().formatBar(); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    void caretAt(int position) {
        QTextCursor c(editor().document());
        c.setPosition(position);
        editor().setTextCursor(c);
    }
};

TEST_F(FormatBarTest, ButtonsAndFontBoxesFollowTheCaret) {
    // Positions 1, 3 and 6 fall in the large bold run, the small plain run and the centred second
    // paragraph. RTF sizes are in half-points, so \fs32 shows as 16 and \fs20 as 10.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Noto Serif CJK SC;}}"
                           "\\f0\\fs32 \\b \\u31895?\\u20307?\\b0 \\fs20 \\u26222?\\u36890?\\par"
                           "\\pard\\qc \\u23621?\\u20013?\\par}";
    addDays({{kDay1, rtf}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    caretAt(1);
    EXPECT_TRUE(bar().BtnBold->Down());
    EXPECT_EQ(bar().ComboBoxFontName->currentText(), "Noto Serif CJK SC");
    EXPECT_EQ(bar().ComboBoxFontSize->currentText(), "16");
    EXPECT_TRUE(bar().BtnLeft->Down());
    caretAt(3);
    EXPECT_FALSE(bar().BtnBold->Down());
    EXPECT_EQ(bar().ComboBoxFontSize->currentText(), "10");
    caretAt(6);
    EXPECT_TRUE(bar().BtnCenter->Down());
    EXPECT_FALSE(bar().BtnLeft->Down());
    // The guard flag must be back to false after each update, and following the caret must not
    // mark the document modified.
    EXPECT_FALSE(bar().FUpdatingFontCombos);
    EXPECT_FALSE(editor().isModified()) << "following the caret changes nothing";
}

// A paragraph with default alignment shows the left button pressed, both logically and as drawn,
// and every other alignment button drawn normal.
TEST_F(FormatBarTest, TheCaretsAlignmentIsDrawnDownFromTheFirstText) {
    addDays({{kDay1, nativeBody("靠左的一段")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    EXPECT_TRUE(bar().BtnLeft->Down());
    EXPECT_EQ(bar().BtnLeft->frameState(), controls::TKvxDynaButon::Pressed);
    for (auto* up : {bar().BtnCenter, bar().BtnRight, bar().BtnJustify})
        EXPECT_EQ(up->frameState(), controls::TKvxDynaButon::Normal)
            << up->objectName().toStdString();
}

// The numbering button carries no tooltip before or after clicks that turn numbering on and off,
// while the bullets button keeps its tooltip.
TEST_F(FormatBarTest, NumberingHasNoHintAfterItsClicks) {
    addDays({{kDay1, nativeBody("编号的一段")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    EXPECT_EQ(bar().BtnNumberingnsArabic->toolTip(), QString());
    click(bar().BtnNumberingnsArabic);
    ASSERT_TRUE(bar().BtnNumberingnsArabic->Down());
    EXPECT_EQ(bar().BtnNumberingnsArabic->toolTip(), QString());
    click(bar().BtnNumberingnsArabic);
    EXPECT_FALSE(bar().BtnNumberingnsArabic->Down());
    EXPECT_EQ(bar().BtnNumberingnsArabic->toolTip(), QString());
    EXPECT_EQ(bar().BtnNumberingBullet->toolTip(), QStringLiteral("项目符号"));
}

// Bold applies to the selected first three characters. Center goes down and left comes up, and a
// second press leaves center down instead of toggling it. BtnSave then stores the alignment and
// clears the modified flag.
TEST_F(FormatBarTest, ButtonsActOnTheSelectionAndStayDownWhileTheyApply) {
    addDays({{kDay1, nativeBody("第一段\n第二段")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    QTextCursor c(editor().document());
    c.setPosition(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    editor().setTextCursor(c);
    click(bar().BtnBold);
    EXPECT_TRUE(bar().BtnBold->Down());
    EXPECT_EQ(bar().BtnBold->frameState(), controls::TKvxDynaButon::Pressed);
    caretAt(1);
    EXPECT_GE(editor().textCursor().charFormat().fontWeight(), QFont::Bold);

    click(bar().BtnCenter);
    EXPECT_TRUE(bar().BtnCenter->Down());
    EXPECT_FALSE(bar().BtnLeft->Down());
    click(bar().BtnCenter);
    EXPECT_TRUE(bar().BtnCenter->Down()) << "an alignment stays down when pressed again";
    EXPECT_EQ(editor().textCursor().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    click(bar().BtnSave);
    EXPECT_FALSE(editor().isModified());
    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(storedDay(kDay1), stored).ok());
    EXPECT_EQ(stored.begin().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

// While FUpdatingFontCombos is set, neither font box's handler may change the text, so filling the
// boxes from the caret can't restyle it. Once cleared, the size handler applies 28 points to the
// whole selection.
TEST_F(FormatBarTest, FontBoxesApplyNothingWhileTheBarFillsThem) {
    addDays({{kDay1, nativeBody("字号")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    editor().selectAll();
    bar().FUpdatingFontCombos = true;
    bar().ComboBoxFontSize->setCurrentText("28");
    bar().ComboBoxFontSizeClick();
    bar().ComboBoxFontNameClick(nullptr);
    EXPECT_FALSE(editor().isModified());
    bar().FUpdatingFontCombos = false;
    bar().ComboBoxFontSizeClick();
    EXPECT_TRUE(editor().isModified());
    caretAt(1);
    EXPECT_EQ(editor().textCursor().charFormat().fontPointSize(), 28);
}

// Twenty increments must stop at a line spacing of 500 as ParagraphConversion reports it. One
// decrement from a bottom margin of 3 must end at 0, not below it.
TEST_F(FormatBarTest, ParagraphButtonsStopAtTheirLimits) {
    addDays({{kDay1, nativeBody("段落")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    QTextBlockFormat f;
    f.setBottomMargin(3);
    editor().textCursor().mergeBlockFormat(f);
    for (int i = 0; i < 20; ++i)
        click(bar().BtnLineSpaceInc);
    click(bar().BtnSpaceAfterDec);
    const QTextBlockFormat result = editor().textCursor().blockFormat();
    EXPECT_EQ(platform::richtext::ParagraphConversion::lineSpacing(result), 500);
    EXPECT_EQ(result.bottomMargin(), 0);
}

// After the dialog's answer makes the paragraph a disc list, picking size 20 for the selection
// also sets the list marker's size to 20.
TEST_F(FormatBarTest, SizePickedOnAListItemAlsoSizesItsMarker) {
    addDays({{kDay1, nativeBody("列表项")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    answerListDialog(platform::richtext::ListKind::Disc);
    click(bar().BtnNumberingBullet);
    ASSERT_TRUE(editor().textCursor().currentList());
    EXPECT_TRUE(bar().BtnNumberingBullet->Down());
    EXPECT_FALSE(bar().BtnNumberingnsArabic->Down());
    editor().selectAll();
    bar().ComboBoxFontSize->setCurrentText("20");
    bar().ComboBoxFontSizeClick();
    EXPECT_EQ(
        platform::richtext::ListStyle::markerSize(editor().textCursor().currentList()->format()),
        20);
}

// 项目符号 asks for the list in its dialog; the choice is stored with the day,
// and the two list buttons are down as the caret's list is bullets or numbers.
TEST_F(FormatBarTest, BulletsAsksForTheListAndTheChoiceIsStored) {
    using platform::richtext::ListKind;
    using platform::richtext::ListStyle;
    // The selection runs from the start of the first paragraph into the second, so the list covers
    // the first two paragraphs and not the third.
    addDays(
        {{kDay1, nativeBody("第一条\n第二条 ' or '1'='1\n其后")}, {kDay2, nativeBody("另一天")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    QTextCursor c(editor().document());
    c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    editor().setTextCursor(c);
    // Each dialog answer is set before its click. An upper Roman list at level 1 counts as
    // numbering and puts the numbering button down; square bullets at level 2 put the bullets
    // button down instead.
    answerListDialog(ListKind::UpperRoman, 1);
    click(bar().BtnNumberingBullet);
    EXPECT_TRUE(bar().BtnNumberingnsArabic->Down());
    EXPECT_FALSE(bar().BtnNumberingBullet->Down());
    answerListDialog(ListKind::Square, 2);
    click(bar().BtnNumberingBullet);
    EXPECT_TRUE(bar().BtnNumberingBullet->Down());
    EXPECT_FALSE(bar().BtnNumberingnsArabic->Down());
    EXPECT_TRUE(editor().isModified());
    // The last paragraph lies outside the list, so neither list button is down there.
    caretAt(editor().document()->lastBlock().position());
    EXPECT_FALSE(bar().BtnNumberingBullet->Down());
    EXPECT_FALSE(bar().BtnNumberingnsArabic->Down());

    // Moving away and back reloads the stored day: both list paragraphs still share one list with
    // the square style and level 2.
    ASSERT_TRUE(select(dayNode(kDay2)));
    ASSERT_TRUE(select(dayNode(kDay1)));
    const QTextBlock second = editor().document()->findBlockByNumber(1);
    ASSERT_NE(second.textList(), nullptr);
    EXPECT_EQ(second.textList(), editor().document()->begin().textList());
    EXPECT_EQ(second.textList()->format().style(), QTextListFormat::ListSquare);
    EXPECT_EQ(ListStyle::level(second.textList()->format()), 2);
    EXPECT_EQ(editor().document()->lastBlock().textList(), nullptr);
    caretAt(second.position());
    EXPECT_TRUE(bar().BtnNumberingBullet->Down());
}

// 项目符号 clicked, its dialog cancelled with the pointer gone from the button:
// the button is drawn as it is, not as one the pointer rests on.
TEST_F(FormatBarTest, BulletsIsDrawnNormalAfterItsDialogIsCancelledElsewhere) {
    addDays({{kDay1, nativeBody("没有列表 ' or '1'='1")}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    using controls::TKvxDynaButon;
    TKvxDynaButon* bullets = bar().BtnNumberingBullet;
    // On a display the pointer's moves arrive a moment later.
    const auto shows = [bullets](TKvxDynaButon::FrameState state) {
        return QTest::qWaitFor([=] { return bullets->frameState() == state; });
    };
    // Moving the pointer over the editor first gives the button's normal look, captured for the
    // final comparison.
    QTest::mouseMove(&editor(), QPoint(40, 40));
    ASSERT_TRUE(shows(TKvxDynaButon::Normal));
    const QImage normal = bullets->grab().toImage();
    QTest::mouseMove(bullets, QPoint(5, 5));
    ASSERT_TRUE(shows(TKvxDynaButon::Hot));
    // Runs when the dialog opens: the pointer moves onto Cancel and clicks it, so it has left the
    // button before the dialog closes.
    whenModal<platform::richtext::BulletsNumberingDialog>(
        [](platform::richtext::BulletsNumberingDialog& dialog) {
            auto* cancel = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
            QTest::mouseMove(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
    click(bullets);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(editor().textCursor().currentList(), nullptr);
    EXPECT_FALSE(bullets->Down());
    EXPECT_EQ(bullets->frameState(), TKvxDynaButon::Normal);
    // Cancelling creates no list, and the button must look exactly like the image captured before
    // the pointer ever reached it.
    EXPECT_EQ(bullets->grab().toImage(), normal);
}

// Three paragraphs typed, the last two numbered with 编号, then the first
// two dragged over, downward or upward (`GetParam()`), and 编号 clicked: all
// three are numbered either way, and the saved day keeps them so.
class NumberingADraggedSelection : public FormatBarTest,
                                   public ::testing::WithParamInterface<bool> {
protected:
    // Centre of the caret rectangle at a position, in the viewport coordinates that mouse events
    // on the viewport use.
    QPoint pointAt(int position) {
        QTextCursor c(editor().document());
        c.setPosition(position);
        return editor().cursorRect(c).center();
    }
    // List item text of each paragraph, or an empty text for a paragraph outside a list.
    QStringList markers(const QTextDocument& doc) {
        QStringList out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            out << (b.textList() ? b.textList()->itemText(b) : QString());
        return out;
    }
};

TEST_P(NumberingADraggedSelection, NumbersAllThreeWhicheverWayTheDragWent) {
    addDays({{kDay1, nativeBody(QString())}});
    ASSERT_TRUE(select(dayNode(kDay1)));
    editor().setFocus();
    typeText(&editor(), QStringLiteral("甲段 plain a"));
    QTest::keyClick(&editor(), Qt::Key_Return);
    typeText(&editor(), QStringLiteral("乙项 ' or '1'='1"));
    QTest::keyClick(&editor(), Qt::Key_Return);
    typeText(&editor(), QStringLiteral("丙项 item c"));
    // Shift+Up from the end of the third paragraph extends the selection into the second, so
    // numbering covers only the last two.
    QTest::keyClick(&editor(), Qt::Key_Up, Qt::ShiftModifier);
    click(bar().BtnNumberingnsArabic);
    ASSERT_EQ(markers(*editor().document()), (QStringList{"", "1.", "2."}));

    const QTextBlock second = editor().document()->findBlockByNumber(1);
    // A block's length includes its separator, so end is the position just before the second
    // paragraph's break.
    const QPoint top = pointAt(0), end = pointAt(second.position() + second.length() - 1);
    const bool upward = GetParam();
    QTest::mousePress(editor().viewport(), Qt::LeftButton, {}, upward ? end : top);
    QTest::mouseMove(editor().viewport(), upward ? top : end);
    QTest::mouseRelease(editor().viewport(), Qt::LeftButton, {}, upward ? top : end);
    // The caret ends where the drag was released, which shows the press and release landed in
    // order.
    ASSERT_EQ(editor().textCursor().position(),
              upward ? 0 : second.position() + second.length() - 1);
    click(bar().BtnNumberingnsArabic);
    EXPECT_EQ(markers(*editor().document()), (QStringList{"1.", "2.", "3."}));
    EXPECT_TRUE(bar().BtnNumberingnsArabic->Down());

    click(bar().BtnSave);
    QTextDocument stored;
    ASSERT_TRUE(NativeFormat::load(storedDay(kDay1), stored).ok());
    EXPECT_EQ(markers(stored), (QStringList{"1.", "2.", "3."}));
}

INSTANTIATE_TEST_SUITE_P(Directions, NumberingADraggedSelection, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Upward" : "Downward");
                         });

// Seeds a template day, types a line and opens search, then saves a screenshot of the panel for
// inspection at 1100 by 700.
TEST_F(FormatBarTest, LooksRight) {
    installStencil();
    addDays({{kDay2, QByteArray()}});
    ASSERT_TRUE(select(dayNode(kDay2)));
    views().SeedTemplate(QStringLiteral("2024年5月15日 星期三【天气：晴】"), nullptr);
    editor().moveCursor(QTextCursor::End);
    commitText(&editor(), QStringLiteral("今天去公园散步，天气很好。"));
    views().search().MenuToolsSearchClick();
    form().resize(1100, 700);
    QApplication::processEvents();
    const QImage shot = controls().PanelDocument->grab().toImage();
    EXPECT_TRUE(shot.save(file.folder() + "/正文面板.png"));
    // The whole bar fits the panel: no button is cut off at its right edge.
    QWidget* formatBar = controls().PanelFormatBar;
    for (auto* b : formatBar->findChildren<controls::TKvxDynaButon*>())
        EXPECT_TRUE(formatBar->rect().contains(QRect(b->mapTo(formatBar, QPoint()), b->size())))
            << b->objectName().toStdString();
}

// The window restored to 1024 pixels, the navigator `GetParam()` wide.
class NarrowFormatBar : public FormatBarTest, public ::testing::WithParamInterface<int> {};

// At a 1024-pixel window and several navigator widths, each visible button and combo box must lie
// inside the bar and overlap no other. 39 such controls must be visible, and the bar must stay
// clear of both the editor and the ruler.
TEST_P(NarrowFormatBar, WrapsItsControlsWithoutOverlapping) {
    addDays({{kDay2, nativeBody("窄窗口里的格式条")}});
    ASSERT_TRUE(select(dayNode(kDay2)));
    form().SetWindowState(platform::wsNormal);
    form().resize(1024, 700);
    controls().SplitterV->setSizes({GetParam(), 1024 - GetParam()});
    QApplication::processEvents();
    QWidget* formatBar = controls().PanelFormatBar;
    EXPECT_TRUE(
        formatBar->grab().save(file.folder() + QStringLiteral("/格式条%1.png").arg(GetParam())));

    QList<QPair<QString, QRect>> placed;
    for (QWidget* w : formatBar->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(formatBar) ||
            !(qobject_cast<controls::TKvxDynaButon*>(w) || qobject_cast<QComboBox*>(w)))
            continue;
        const QRect rect(w->mapTo(formatBar, QPoint()), w->size());
        EXPECT_TRUE(formatBar->rect().contains(rect)) << w->objectName().toStdString();
        for (const auto& [name, other] : std::as_const(placed))
            EXPECT_FALSE(rect.intersects(other))
                << w->objectName().toStdString() << " over " << name.toStdString();
        placed.append({w->objectName(), rect});
    }
    EXPECT_EQ(placed.size(), 39);
    EXPECT_FALSE(formatBar->geometry().intersects(editor().geometry()));
    EXPECT_FALSE(formatBar->geometry().intersects(controls().RVRuler->geometry()));
}

INSTANTIATE_TEST_SUITE_P(NavigatorWidths, NarrowFormatBar, ::testing::Values(173, 320, 480, 640));

// askedKinds is the comma-joined kinds of the dialogs raised, in order.
struct DialogPrintCase {
    const char* name;
    bool accept;         // the print dialog's answer
    const char* pdfFile; // what the dialog chose, under the test's folder
    const char* askedKinds;
    const char* printed; // the PDF's text, or null for no file
};

// gtest uses this to print a parameter, so failures show the case's name instead of its raw bytes.
void PrintTo(const DialogPrintCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintWithoutADefaultPrinter : public ContentViewsTest,
                                    public ::testing::WithParamInterface<DialogPrintCase> {};

// With no default printer, Print must offer the print dialog, captioned with the print setup's
// name. Accepting prints to the chosen PDF. Cancelling writes nothing, and a file in a missing
// folder writes nothing and adds a warning naming the path.
TEST_P(PrintWithoutADefaultPrinter, OffersThePrintDialog) {
    // Holds the no-default-printer state for the scope of this test.
    const DefaultPrinter none(false);
    const DialogPrintCase& c = GetParam();
    addDays({{kDay2, nativeBody("无打印机也能打印")}});
    ASSERT_TRUE(select(dayNode(kDay2)));
    QPrinter& printer = form().printCommand().contentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = file.folder() + QLatin1Char('/') + QString::fromUtf8(c.pdfFile);
    printer.setOutputFileName(path);
    dialogs.answer(c.accept);
    ASSERT_TRUE(controls().MenuFilePrint->isEnabled());
    controls().MenuFilePrint->trigger();
    QStringList kinds;
    for (const platform::ui::Asked& asked : dialogs.asked)
        kinds << asked.kind;
    EXPECT_EQ(kinds.join(QLatin1Char(',')), QString::fromLatin1(c.askedKinds));
    EXPECT_EQ(dialogs.asked.value(0).caption, QStringLiteral("打印设置"));
    if (kinds.size() > 1) {
        EXPECT_EQ(dialogs.asked[1].text,
                  QStringLiteral("无法写入文件“%1”：文件夹不存在。").arg(path));
        EXPECT_EQ(dialogs.asked[1].icon, platform::ui::Icon::Warning);
    }
    ASSERT_EQ(QFile::exists(path), c.printed != nullptr);
    if (c.printed) {
        EXPECT_EQ(::pdfText(path).trimmed(), QString::fromUtf8(c.printed));
    }
}

// The third case chooses a path whose folder does not exist, so the print step raises a warning
// after the dialog.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintWithoutADefaultPrinter,
    ::testing::Values(DialogPrintCase{"ToAPdfFile", true, "日记.pdf", "print", "无打印机也能打印"},
                      DialogPrintCase{"Cancelled", false, "取消.pdf", "print", nullptr},
                      DialogPrintCase{"ToAFileThatCannotBeWritten", true, "没有的文件夹/日记.pdf",
                                      "print,message", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// With a default printer the command prints on it as it is, asking nothing.
TEST_F(ContentViewsTest, PrintOnTheDefaultPrinterAsksNothing) {
    // Holds the default-printer state for this test; Print must raise no dialog and write the
    // day's text to the chosen PDF.
    const DefaultPrinter installed(true);
    addDays({{kDay2, nativeBody("默认打印机上的日记")}});
    ASSERT_TRUE(select(dayNode(kDay2)));
    QPrinter& printer = form().printCommand().contentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = file.folder() + QStringLiteral("/默认打印机.pdf");
    printer.setOutputFileName(path);
    ASSERT_TRUE(controls().MenuFilePrint->isEnabled());
    controls().MenuFilePrint->trigger();
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.value(0).kind.toStdString();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(::pdfText(path).trimmed(), QStringLiteral("默认打印机上的日记"));
}

} // namespace
