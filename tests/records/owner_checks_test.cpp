/*
 * Checks whether the owner checks in the editors count a row as the logged-in user's own when the
 * row's writer name matches the user's name apart from letter case. A parameterised fixture pairs
 * each check with each spelling. Every test opens a file whose rows were written under one
 * spelling and logs in under another. It then runs one action, such as deleting, replacing,
 * editing or scoring, and expects the action to go through exactly when the spelling case says the
 * rows belong to the user. A second suite logs the built-in administrator in under three letter
 * cases. It expects him to see sections granted to him by name and to delete a document written
 * under a different case of his name.
 */
#include "controls/db_grid_ten.h"
#include "controls/define_edit.h"
#include "controls/qel_tab_bar.h"
#include "core/command_states.h"
#include "core/main_controls.h"
#include "core/workspace.h"
#include "platform/db/connection.h"
#include "platform/widgets/dc_tree.h"
#include "records/file_review_editor.h"
#include "records/record_behaviours.h"
#include "support/context_menu.h"
#include "support/editor_fixture.h"
#include "support/sample_data.h"
#include "support/temp_folder.h"
#include "support/tree_paths.h"

#include <QFile>
#include <QMenu>
#include <QTest>

using core::MenuOrigin;
using core::MenuSurface;
using core::PopupItem;
using core::RecordGrid;
using platform::widgets::DCTree;
using platform::widgets::TreeNode;
using namespace tree_paths;

namespace {

// A name made of quotes and SQL words. It is stored as an account name and as a login, so any
// check that builds SQL from names must treat it as plain text.
const QString kHostile = QStringLiteral("O'Neil' or '1'='1;");
const QStringList kIssued = {"物料管理－采购日历", "本月出库"};
// The refusal expected when the user tries to delete an issue that is recorded as his own.
const QString kOwnIssue = QStringLiteral("删除失败！禁止删除本人出库的项目。");

// Who logs in, and under which spelling the rows of the test were written.
struct Spelling {
    const char* name;
    // After login the workspace must report this spelling, whatever case was typed.
    const char* account; // as the account list holds it
    const char* typed;   // at the login
    const char* writer;  // as the rows hold it
    // The expected result of every check for this spelling.
    bool his;            // whether the rows are the account's
};

// Lets Google Test print the spelling by name when a combined parameter fails.
void PrintTo(const Spelling& s, std::ostream* os) {
    *os << s.name;
}

// Four accounts of the materials keeper's letter, so that no right of the
// manager or the administrator lets a check pass: zhao, a name of quote
// tricks, and two apart only in full-width letters. Each takes part in
// 岚舟项目. The rows the checks act on are written by `writer`.
void fillOwnedRows(platform::db::Connection& c, const QString& writer) {
    fillSampleData(c);
    // All four accounts get class D, as the comment above explains. The quote name is bound as a
    // parameter, so it is stored exactly as written.
    c.execute("insert into my_friend (id,name,class) values ('FZ','zhao','D'),('FH',?,'D'),"
              "('FA','Ａｂ','D'),('FB','ＡＢ','D')",
              {kHostile});
    // Each of the four takes part in plan P1, so rows of that project are within reach of every
    // login.
    c.execute("insert into my_project (id,projectid,friendid,departmentid) values "
              "('JZ','P1','FZ','D1'),('JH','P1','FH','D1'),('JA','P1','FA','D1'),"
              "('JB','P1','FB','D1')");
    // Every row below uses writer as its author, reader or issuer field, and always through a
    // bound parameter. A quote spelling therefore reaches the checks unchanged.
    c.execute("insert into my_article (id,parentid,title,username) values "
              "('ZD1','0','赵的文档',?)",
              {writer});
    c.execute("insert into my_doct (id,bb,mc,ur) values ('FDZ','06','赵的资料',?)", {writer});
    c.execute("insert into my_docx (id,bb,filen,fileu,filet,sdate) values "
              "('XZ','FD1','赵的文件.doc',?,'TreeCorvel','2024-05-15')",
              {writer});
    c.execute("insert into my_work (id,projectid,atdate,person,note) values "
              "('WZ','P1','2024-05-15',?,'赵的工作')",
              {writer});
    c.execute("insert into my_reader (id,bb,reader,score,remark,atdate) values "
              "('RZ','X1',?,3.0,'赵的评语','2024-05-15')",
              {writer});
    // The issue row on material L2 has writer in its ck field. This is the field the own-issue
    // refusal is expected to compare with the login.
    c.execute("insert into my_application (id,bb,sl,sq,rqsq,sh,rqsh,ck,rqck) values "
              "('AZ','L2',1,'张三','2024-05-01','张三','2024-05-02',?,'2024-05-16')",
              {writer});
}

// Declared early because Check's function pointer needs the fixture type before the class is
// defined.
class OwnerChecks;

// One owner check: acts as the logged-in user on what `writer` wrote and
// answers whether it was taken as the user's own.
struct Check {
    const char* name;
    // Returns true only when the action took effect, for example when the row is gone or the value
    // changed. A refusal, or a path or row that cannot be found, gives false.
    bool (*treatedAsHis)(OwnerChecks& t, const QString& writer);
};

void PrintTo(const Check& c, std::ostream* os) {
    *os << c.name;
}

// The using declarations make protected fixture members public, because the check lambdas in
// kChecks are free functions and call them through a reference.
class OwnerChecks : public EditorFixture,
                    public ::testing::WithParamInterface<std::tuple<Check, Spelling>> {
public:
    using EditorFixture::controls;
    using EditorFixture::dialogs;
    using EditorFixture::form;
    using EditorFixture::messages;
    using EditorFixture::nodeWithKey;
    using EditorFixture::records;
    using EditorFixture::save;
    using EditorFixture::scalar;
    using EditorFixture::select;
    using EditorFixture::stored;

    void open(const Spelling& s) {
        openFilled([&](platform::db::Connection& c) { fillOwnedRows(c, s.writer); },
                   QString::fromUtf8(s.typed));
        // For example, typing ZHAO must log in as zhao. This ASSERT returns only from open, so the
        // test body still runs after a failed login.
        ASSERT_EQ(workspace().LoginState.CurrentUser, QString::fromUtf8(s.account));
    }

    DCTree* corvel() { return controls().TreeCorvel; }
    bool gone(const QString& table, const QString& id) {
        // The id is placed inside the condition text, so it must contain no quote; the ids used
        // here never do.
        return count(table, QStringLiteral("id='%1'").arg(id)) == 0;
    }

    // Deletes the node at `path` of the information tree from its menu.
    bool deleteNode(const QStringList& path) {
        // A node that cannot be found ends the check as false, which counts as not treated as his.
        TreeNode* node = select(corvel(), path);
        if (!node)
            return false;
        // The right click opens the tree's popup menu for this node, and the delete item acts on
        // that node.
        rightClickNode(corvel(), node);
        if (!clickMenuItem(controls().PopupMenu, controls().item(PopupItem::DeleteNode)))
            return false;
        // The menu is hidden after the choice, so it is not left open for later steps in the same
        // test.
        controls().PopupMenu->hide();
        return true;
    }

    // Makes the row whose `field` is `value` current with a click; false when
    // the view does not list it.
    bool clickRow(RecordGrid which, const QString& value, const QString& field) {
        // Looks up the row in the current view's records; a negative result means the value is not
        // listed.
        const int row = recordRow(value, field);
        if (row < 0)
            return false;
        controls::DBGridTen* g = controls().grid(which);
        // The click is sent to the viewport, where Qt item views receive mouse events, at the
        // centre of the row.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(g, row));
        return true;
    }

    // Chooses 删除记录 on the row whose `field` is `value`.
    bool deleteRow(RecordGrid which, const QString& value, const QString& field) {
        // The row is made current first, so the context menu's delete item acts on this row.
        if (!clickRow(which, value, field))
            return false;
        controls::DBGridTen* g = controls().grid(which);
        // The row is looked up again instead of being passed in from clickRow, which does not
        // return it.
        chooseFromContextMenu(g, rowCentre(g, recordRow(value, field)), controls().PopupMenu,
                              controls().item(PopupItem::DeleteRow));
        return true;
    }
};

TEST_P(OwnerChecks, TakesTheRowsOfTheAccountUnderAnySpellingAndNoOneElses) {
    const auto& [check, spelling] = GetParam();
    open(spelling);
    // The messages the window raised are printed with a failure, so a refused action shows its
    // reason.
    EXPECT_EQ(check.treatedAsHis(*this, QString::fromUtf8(spelling.writer)), spelling.his)
        << messages().join('\n').toStdString();
}

const Check kChecks[] = {
    {"DeletingTheDocument",
     [](OwnerChecks& f, const QString&) {
         // Switching the tab bar to the article section shows the article tree, so it can take the
         // Delete key.
         f.controls().TabBar->SetActiveSection(f.controls().TabBarArticle);
         DCTree* articles = f.controls().TreeArticle;
         TreeNode* document = f.nodeWithKey(articles, QStringLiteral("ZD1"));
         if (!document || !articles->setSelectedNode(document))
             return false;
         // Each delete check answers yes in advance, so only an owner check can stop the row from
         // going.
         f.dialogs.answer(true);
         QTest::keyClick(articles, Qt::Key_Delete);
         return f.gone(QStringLiteral("my_article"), QStringLiteral("ZD1"));
     }},
    {"DeletingTheFolder",
     [](OwnerChecks& f, const QString&) {
         f.dialogs.answer(true);
         return f.deleteNode(kFolders + "赵的资料") &&
                f.gone(QStringLiteral("my_doct"), QStringLiteral("FDZ"));
     }},
    {"DeletingTheStoredFile",
     [](OwnerChecks& f, const QString&) {
         f.dialogs.answer(true);
         return f.deleteNode(kFolders + "设计文档" + "赵的文件.doc") &&
                f.gone(QStringLiteral("my_docx"), QStringLiteral("XZ"));
     }},
    {"ReplacingTheStoredFile",
     [](OwnerChecks& f, const QString&) {
         // The stored file is selected first; the replace item acts on the selected node.
         if (!f.select(f.corvel(), kFolders + "设计文档" + "赵的文件.doc"))
             return false;
         TempFolder disk;
         // The replacement file's name also has a quote and a semicolon, so the new name must be
         // stored as plain text.
         const QString replacement = disk.path() + QStringLiteral("/新版'; 文件.txt");
         QFile out(replacement);
         out.open(QIODevice::WriteOnly);
         out.write("新版");
         out.close();
         // The file dialog is answered with this path, so the replace command picks the file
         // without user input.
         f.dialogs.answer(replacement);
         // The popup is prepared with the tree as its origin before the update item is triggered
         // directly, without showing the menu.
         f.form().commandStates().PopupMenuPopup(MenuOrigin{MenuSurface::TreeCorvel});
         f.controls().item(PopupItem::UpdateFile)->trigger();
         // Success means the stored name is no longer the old one. TempFolder removes the file
         // when the lambda returns.
         return f.scalar(QStringLiteral("select filen from my_docx where id='XZ'")).toString() !=
                QStringLiteral("赵的文件.doc");
     }},
    {"DeletingTheWorkRow",
     [](OwnerChecks& f, const QString&) {
         return f.select(f.corvel(), kProjects + "岚舟项目") &&
                f.deleteRow(RecordGrid::Work, QStringLiteral("WZ"), QStringLiteral("id")) &&
                f.gone(QStringLiteral("my_work"), QStringLiteral("WZ"));
     }},
    {"EditingTheWorkRow",
     [](OwnerChecks& f, const QString&) {
         // A row the user does not own is expected not to open the editing panel, so whether the
         // panel is visible is the answer.
         if (!f.select(f.corvel(), kProjects + "岚舟项目") ||
             !f.clickRow(RecordGrid::Work, QStringLiteral("WZ"), QStringLiteral("id")))
             return false;
         return f.controls().PanelEdit->isVisible();
     }},
    {"DeletingTheReview",
     [](OwnerChecks& f, const QString& writer) {
         f.dialogs.answer(true);
         // The review row is found by its reader field, so the writer spelling itself is the key
         // being looked for.
         return f.select(f.corvel(), kFolders + "设计文档" + "需求.doc") &&
                f.deleteRow(RecordGrid::File, writer, QStringLiteral("reader")) &&
                f.gone(QStringLiteral("my_reader"), QStringLiteral("RZ"));
     }},
    {"ScoringTheReview",
     [](OwnerChecks& f, const QString& writer) {
         // Scoring needs the editing panel; a row that cannot be edited ends the check early as
         // false.
         if (!f.select(f.corvel(), kFolders + "设计文档" + "需求.doc") ||
             !f.clickRow(RecordGrid::File, writer, QStringLiteral("reader")) ||
             !f.controls().PanelEdit->isVisible())
             return false;
         auto* score = f.records().fileReviewEditor().EditFileScore;
         score->selectAll();
         QTest::keyClicks(score, QStringLiteral("5"));
         f.save();
         // Success means the stored score went from 3.0 to 5.0.
         return f.stored(QStringLiteral("my_reader"), QStringLiteral("RZ"), QStringLiteral("score"))
                    .toDouble() == 5.0;
     }},
    {"DeletingAnIssueOfHisOwn",
     [](OwnerChecks& f, const QString&) {
         // Anyone else's issue is asked about; this answer keeps it.
         f.dialogs.answer(false);
         // Only the user's own issue gets the fixed refusal. Another person's issue gets a
         // question, answered no here, so no message appears and the check gives false.
         return f.select(f.corvel(), kIssued) &&
                f.deleteRow(RecordGrid::Application, QStringLiteral("AZ"), QStringLiteral("bb")) &&
                f.messages() == QStringList{kOwnIssue};
     }},
};

// The first four differ from their account only in letter case, so the rows are expected to be the
// user's. Rows written by Ａｂ must not count for ＡＢ, although the two differ only in the case of
// one full-width letter. A writer made of quotes must not count as zhao.
const Spelling kSpellings[] = {
    {"TypedInCapitals", "zhao", "ZHAO", "zhao", true},
    {"WrittenInCapitals", "zhao", "zhao", "ZHAO", true},
    {"TypedAndWrittenApart", "zhao", "Zhao", "ZHAO", true},
    {"NameOfQuoteTricks", "O'Neil' or '1'='1;", "o'neil' OR '1'='1;", "O'NEIL' OR '1'='1;", true},
    {"FullWidthNeighbour", "ＡＢ", "ＡＢ", "Ａｂ", false},
    {"QuoteTrickWriter", "zhao", "ZHAO", "' or '1'='1", false},
};

// Combine makes every check meet every spelling, 9 times 6 = 54 tests. Each test is named after
// its check and its spelling, joined by an underscore.
INSTANTIATE_TEST_SUITE_P(Spellings, OwnerChecks,
                         ::testing::Combine(::testing::ValuesIn(kChecks),
                                            ::testing::ValuesIn(kSpellings)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace

namespace {

class AdministratorSpellings : public EditorFixture,
                               public ::testing::WithParamInterface<const char*> {};

// The built-in administrator passes the gates by his name whatever letter
// case he typed, and what was written under another spelling of it is his.
TEST_P(AdministratorSpellings, PassTheGatesByNameAndOwnTheAdministratorsRows) {
    // The only extra row is a document written as 'Tesmora', a case that differs from the stored
    // login.
    openFilled(
        [](platform::db::Connection& c) {
            fillSampleData(c);
            c.execute("insert into my_article (id,parentid,title,username) values "
                      "('TD1','0','管理员的文档','Tesmora')");
        },
        QString::fromUtf8(GetParam()));
    // Whatever case was typed, the login is reported in lower case.
    EXPECT_EQ(workspace().LoginState.CurrentUser, QStringLiteral("tesmora"));
    // Shown only to the letters C and E, and to the administrator by name.
    EXPECT_NE(nodeAt(controls().TreeCorvel, kFinance), nullptr);
    EXPECT_NE(nodeAt(controls().TreeCorvel, kSupport), nullptr);

    controls().TabBar->SetActiveSection(controls().TabBarArticle);
    DCTree* articles = controls().TreeArticle;
    // The document is found by its key rather than its title, so the lookup does not depend on how
    // the tree shows titles.
    TreeNode* document = nodeWithKey(articles, QStringLiteral("TD1"));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(articles->setSelectedNode(document));
    dialogs.answer(true);
    QTest::keyClick(articles, Qt::Key_Delete);
    // The document must be gone, which shows that it was counted as the administrator's own under
    // a different case.
    EXPECT_EQ(count(QStringLiteral("my_article"), QStringLiteral("id='TD1'")), 0)
        << messages().join('\n').toStdString();
}

// One lower-case, one upper-case and one capitalised login.
INSTANTIATE_TEST_SUITE_P(Typed, AdministratorSpellings,
                         ::testing::Values("tesmora", "TESMORA", "Tesmora"));

} // namespace
