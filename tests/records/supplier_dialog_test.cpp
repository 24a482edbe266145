/*
 * Tests the supplier management dialog, which is opened from the material editor and edits the
 * supplier list in a grid, against a database seeded with one material and, in most tests, two
 * suppliers. Each test opens the filled window, queues answers for the dialog's questions and then
 * starts the dialog through manage. The handler drives the grid and buttons while the dialog is
 * modal. Afterwards the test checks three things: the questions asked, the supplier rows and the
 * material's supplier fields, both as stored and as shown in the three edits.
 */
#include "controls/db_grid_ten.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "records/form_supplier.h"
#include "support/filled_window_fixture.h"
#include "support/modal_window.h"
#include "support/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using records::TFormSupplier;

namespace {

const QString kSaveQuestion = QStringLiteral("是否保存所作修改？");
const QString kCopyQuestion = QStringLiteral("当前物料的供应商信息已修改，是否更新供应商信息？");
const QString kDeleteQuestion = QStringLiteral("是否删除当前记录，请确认？");
// The material's supplier in dw, lx, dh order, the same order as the edits and as
// storedMaterialSupplier returns.
const QStringList kMaterialSupplier = {"岚舟供应", "周八", "010-1234"};
// Typed values with apostrophes and SQL-like text, so a row only matches if every character was
// stored exactly as typed.
const QStringList kTyped = {"星光' or '1'='1 材料", "赵 O'Neil", "0755-8888"};

// A material bought from the first of two suppliers.
void fillMaterial(platform::db::Connection& c) {
    c.execute("insert into my_library (id,c1,c2,c3,mc,sl,jg,dw,lx,dh) values "
              "(?,?,?,?,?,?,?,?,?,?)",
              {"L1", "机械", "轴承", "深沟", "轴承 6204", 4, 12.5, kMaterialSupplier[0],
               kMaterialSupplier[1], kMaterialSupplier[2]});
}

void fillSuppliers(platform::db::Connection& c) {
    fillMaterial(c);
    // SP1 repeats the material's own supplier, so it is the row a match is expected to find. SP2
    // carries quoted text like kTyped.
    c.execute("insert into my_supplier (id,dw,lx,dh,nt) values (?,?,?,?,?),(?,?,?,?,?)",
              {"SP1", kMaterialSupplier[0], kMaterialSupplier[1], kMaterialSupplier[2], "老客户",
               "SP2", "星河' or '1'='1 公司", "O'Neil", "021-5555", ""});
}

class SupplierDialogTest : public FilledWindowFixture {
protected:
    void open(const Fill& fill) {
        ASSERT_NO_FATAL_FAILURE(openFilled(fill));
        ASSERT_TRUE(select(controls().TreeCorvel, {"物料管理－采购日历", "当前库存"}));
        // Edit 0 gets dw, edit 1 gets lx and edit 2 gets dh from the record current after the tree
        // selection. This is the state the dialog reads and may overwrite.
        for (int i = 0; i < 3; ++i)
            edits[i].setText(workspace()
                                 .rsCorvel.field(i == 0   ? "dw"
                                                 : i == 1 ? "lx"
                                                          : "dh")
                                 .asString());
    }

    // The dialog as a click on one of the editor's supplier labels opens it.
    void manage(std::function<void(TFormSupplier&)> act) {
        // The handler is registered before the call because SupplierManagement blocks on the modal
        // dialog until the handler closes it.
        whenModal<TFormSupplier>(std::move(act));
        records::SupplierManagement(workspace(), form(), {&edits[0], &edits[1], &edits[2]});
    }

    // A row added with the button and typed into cell by cell.
    static void addTyped(TFormSupplier& dialog, const QStringList& texts) {
        QTest::mouseClick(dialog.BtnAdd, Qt::LeftButton);
        controls::DBGridTen* grid = dialog.DBGridSupplier;
        for (const QString& text : texts) {
            // After BtnAdd, and after each Tab, the grid is expected to have an editor open on the
            // current cell. Typing fails fast if it has none.
            QWidget* editor = grid->indexWidget(grid->currentIndex());
            ASSERT_TRUE(editor) << "no cell editor";
            typeText(editor, text);
            // Tab commits a cell and moves to the next one. Return commits the last cell.
            QTest::keyClick(editor, text == texts.last() ? Qt::Key_Return : Qt::Key_Tab);
        }
        // Return closes its editor once the key has been handled.
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid->indexWidget(grid->currentIndex()));
    }

    QStringList storedMaterialSupplier() {
        platform::db::Query q(workspace().ADOConnection);
        q.setSql("select dw,lx,dh from my_library where id='L1'");
        q.open();
        return {q.field(0).asString(), q.field(1).asString(), q.field(2).asString()};
    }

    QStringList storedSuppliers() {
        platform::db::Query q(workspace().ADOConnection);
        // Appending length(id) separates seeded rows, whose ids have three characters, from rows
        // given an id by the dialog. The rows come back sorted by dw.
        q.setSql("select dw,lx,dh,length(id) as n from my_supplier order by dw");
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.field(0).asString() + "|" + q.field(1).asString() + "|" +
                        q.field(2).asString() + "|" + q.field(3).asString();
        return rows;
    }

    QStringList questions() const {
        QStringList texts;
        // dialogs.asked records the questions in the order they were asked, so the list can be
        // compared with the answers queued beforehand.
        for (const auto& a : dialogs.asked)
            texts << a.text;
        return texts;
    }

    void expectEveryQuestionWarns() const {
        for (const auto& a : dialogs.asked)
            EXPECT_EQ(a.icon, platform::ui::Icon::Warning) << a.text.toStdString();
    }

    QStringList editTexts() const { return {edits[0].text(), edits[1].text(), edits[2].text()}; }

    QLineEdit edits[3];
};

// The expected rows for the untouched seed, in dw order, each with an id of length 3.
const QStringList kStoredSuppliers = {"岚舟供应|周八|010-1234|3",
                                      "星河' or '1'='1 公司|O'Neil|021-5555|3"};

} // namespace

TEST_F(SupplierDialogTest, NoChangeAndTheSameSupplierAskNothing) {
    ASSERT_NO_FATAL_FAILURE(open(&fillSuppliers));
    manage([this](TFormSupplier& dialog) {
        EXPECT_EQ(dialog.LabelCaption->text(), QStringLiteral("供应商管理"));
        controls::DBGridTen* grid = dialog.DBGridSupplier;
        ASSERT_EQ(grid->model()->rowCount(), 2);
        QStringList titles;
        for (int i = 0; i < grid->columnCount(); ++i)
            titles << grid->column(i).title;
        EXPECT_EQ(titles, (QStringList{"供应商", "联系人", "电话", "备注"}));
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), kMaterialSupplier[0]);
        // Saves a picture of the dialog in the test's folder. It checks only that the save
        // succeeded.
        EXPECT_TRUE(dialog.grab().save(file.folder() + "/供应商管理.png"));
        QTest::mouseClick(dialog.BtnBack, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(storedSuppliers(), kStoredSuppliers);
}

TEST_F(SupplierDialogTest, ANewSupplierIsSavedInOneBatchAndTakenIntoTheMaterial) {
    ASSERT_NO_FATAL_FAILURE(open(&fillSuppliers));
    // The first yes answers the save question and the second answers the question about taking the
    // supplier into the material.
    dialogs.answer(true).answer(true);
    manage([this](TFormSupplier& dialog) {
        ASSERT_NO_FATAL_FAILURE(addTyped(dialog, kTyped));
        EXPECT_EQ(storedSuppliers(), kStoredSuppliers) << "held back until closing";
        QTest::mouseClick(dialog.BtnBack, Qt::LeftButton);
    });
    EXPECT_EQ(questions(), (QStringList{kSaveQuestion, kCopyQuestion}));
    expectEveryQuestionWarns();
    // The new row's id is expected to be 38 characters long. Sorting by dw puts it between the two
    // seeded rows.
    EXPECT_EQ(storedSuppliers(),
              (QStringList{kStoredSuppliers[0], kTyped.join("|") + "|38", kStoredSuppliers[1]}));
    EXPECT_EQ(storedMaterialSupplier(), kTyped);
    EXPECT_EQ(editTexts(), kTyped);
    EXPECT_EQ(workspace().rsCorvel.field("dw").asString(), kTyped[0]);
}

TEST_F(SupplierDialogTest, ASupplierNotSavedToTheListMayStillBeTakenIntoTheMaterial) {
    ASSERT_NO_FATAL_FAILURE(open(&fillSuppliers));
    // Saving the list is refused but taking the supplier over is accepted, so the material changes
    // while my_supplier does not.
    dialogs.answer(false).answer(true);
    manage([](TFormSupplier& dialog) {
        ASSERT_NO_FATAL_FAILURE(addTyped(dialog, kTyped.mid(0, 2)));
        controls::DBGridTen* grid = dialog.DBGridSupplier;
        // Moves to the telephone cell and opens its editor with F2. The text is typed but never
        // committed by a key.
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_F2);
        typeText(grid->indexWidget(grid->currentIndex()), kTyped[2]);
        // Closed by the skin's button while the telephone is still being typed.
        QTest::mouseClick(dialog.ImageClose, Qt::LeftButton);
    });
    EXPECT_EQ(questions(), (QStringList{kSaveQuestion, kCopyQuestion}));
    EXPECT_EQ(storedSuppliers(), kStoredSuppliers);
    // The telephone still reaches the material, so text left in an open cell editor is taken when
    // the dialog closes.
    EXPECT_EQ(storedMaterialSupplier(), kTyped);
}

TEST_F(SupplierDialogTest, AnotherSupplierChosenButNotTakenLeavesTheMaterial) {
    ASSERT_NO_FATAL_FAILURE(open(&fillSuppliers));
    dialogs.answer(false);
    manage([](TFormSupplier& dialog) {
        controls::DBGridTen* grid = dialog.DBGridSupplier;
        // Clicking row 1 makes SP2 current. It differs from the material's supplier, so Back asks
        // the copy question even though the list is unchanged.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 1)).center());
        QTest::mouseClick(dialog.BtnBack, Qt::LeftButton);
    });
    EXPECT_EQ(questions(), QStringList{kCopyQuestion});
    // Refusing the copy leaves both the stored fields and the edits as they were.
    EXPECT_EQ(storedMaterialSupplier(), kMaterialSupplier);
    EXPECT_EQ(editTexts(), kMaterialSupplier);
}

TEST_F(SupplierDialogTest, ADeletionIsConfirmedAndHeldBackUntilSaved) {
    ASSERT_NO_FATAL_FAILURE(open(&fillSuppliers));
    // The answers are: no to the first delete question, yes to the second, and yes to saving.
    dialogs.answer(false).answer(true).answer(true);
    manage([this](TFormSupplier& dialog) {
        controls::DBGridTen* grid = dialog.DBGridSupplier;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
        // Each Delete click asks once. A refusal leaves both grid rows in place.
        QTest::mouseClick(dialog.BtnDelete, Qt::LeftButton); // No
        EXPECT_EQ(grid->model()->rowCount(), 2);
        QTest::mouseClick(dialog.BtnDelete, Qt::LeftButton); // Yes
        EXPECT_EQ(grid->model()->rowCount(), 1);
        // The deletion stays in the grid only until the batch is saved on Back.
        EXPECT_EQ(storedSuppliers(), kStoredSuppliers);
        QTest::mouseClick(dialog.BtnBack, Qt::LeftButton);
    });
    // The supplier left current is the material's own: nothing to take over.
    EXPECT_EQ(questions(), (QStringList{kDeleteQuestion, kDeleteQuestion, kSaveQuestion}));
    expectEveryQuestionWarns();
    EXPECT_EQ(dialogs.asked.first().caption, QStringLiteral("系统提示"));
    // Only SP1 remains after the save, which matches the material's supplier.
    EXPECT_EQ(storedSuppliers(), QStringList{kStoredSuppliers.first()});
}

TEST_F(SupplierDialogTest, AnEmptyListOffersToEmptyTheMaterialsSupplier) {
    ASSERT_NO_FATAL_FAILURE(open(&fillMaterial));
    dialogs.answer(true);
    manage([](TFormSupplier& dialog) {
        // With no rows, Delete asks nothing. The only question is the copy question.
        QTest::mouseClick(dialog.BtnDelete, Qt::LeftButton); // nothing to delete
        QTest::mouseClick(dialog.BtnBack, Qt::LeftButton);
    });
    EXPECT_EQ(questions(), QStringList{kCopyQuestion});
    // Accepting the copy with no current supplier blanks all three stored fields and all three
    // edits.
    EXPECT_EQ(storedMaterialSupplier(), (QStringList{"", "", ""}));
    EXPECT_EQ(editTexts(), (QStringList{"", "", ""}));
}

TEST_F(SupplierDialogTest, ARefusedBatchKeepsTheDialogAndItsChanges) {
    ASSERT_NO_FATAL_FAILURE(open([](platform::db::Connection& c) {
        fillSuppliers(c);
        // The trigger aborts any update that sets dw to the given value. Saving the new row
        // therefore fails inside the batch.
        c.execute("create trigger refuse_supplier before update on my_supplier "
                  "when new.dw='拒收' begin select raise(abort, '不收此供应商'); end");
    }));
    // Yes lets the save run and fail. The two refusals answer what the second Back asks, so
    // nothing is saved or taken over.
    dialogs.answer(true).answer(false).answer(false);
    manage([this](TFormSupplier& dialog) {
        ASSERT_NO_FATAL_FAILURE(addTyped(dialog, {"拒收"}));
        QTest::mouseClick(dialog.BtnBack, Qt::LeftButton);
        // A failed save keeps the dialog open with its edits.
        EXPECT_TRUE(dialog.isVisible());
        // The database error text is shown exactly once, as a message.
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().contains("不收此供应商"))
            << messages().first().toStdString();
        EXPECT_EQ(storedSuppliers(), kStoredSuppliers);
        QTest::mouseClick(dialog.BtnBack, Qt::LeftButton);
    });
    EXPECT_EQ(storedSuppliers(), kStoredSuppliers);
    EXPECT_EQ(storedMaterialSupplier(), kMaterialSupplier);
}
