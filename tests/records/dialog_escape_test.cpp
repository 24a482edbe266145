/*
 * Checks, for each of six modal dialogs, that pressing Escape leaves the dialog exactly as its own
 * cancel, back or close button does. The fixture opens each dialog the way a user would: through a
 * menu action, through a tree selection followed by a popup item, or through a direct call. A
 * handler passed to whenModal types into the focused edit, leaves the dialog by button or by
 * Escape, and checks that it has closed. The questions the program asked on the way out are
 * collected for both runs and compared, and the test then checks that no row or request was
 * stored.
 */
#include "controls/grad_btn.h"
#include "core/command_states.h"
#include "core/form_abot.h"
#include "core/form_note.h"
#include "core/main_controls.h"
#include "platform/db/connection.h"
#include "platform/neo_form.h"
#include "records/form_application.h"
#include "records/form_project.h"
#include "records/form_supplier.h"
#include "support/filled_window_fixture.h"
#include "support/modal_window.h"
#include "support/sample_data.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using core::MenuSurface;
using core::PopupItem;
using core::RecordGrid;

namespace {

// One value per dialog under test; open maps each value to the steps that bring that dialog up.
enum class Dialog { About, Password, FolderNote, Request, Suppliers, Participants };

// name becomes the test suffix through the instantiation's name generator and through PrintTo;
// dialog picks the opening steps.
struct EscapeCase {
    const char* name;
    Dialog dialog;
};

class DialogEscape : public FilledWindowFixture, public ::testing::WithParamInterface<EscapeCase> {
protected:
    // Opens the dialog modally, as its command does, and returns once it has closed.
    void open(Dialog dialog) {
        // The purchase and stock path is shared by the Request and Suppliers cases, which both
        // need the stock view selected first.
        const QString purchase = QStringLiteral("物料管理－采购日历");
        const QString stock = QStringLiteral("当前库存");
        switch (dialog) {
        case Dialog::About:
            controls().MenuHelpAbout->trigger();
            return;
        case Dialog::Password:
            controls().MenuToolsChangePassword->trigger();
            return;
        case Dialog::FolderNote:
            // ASSERT_TRUE inside a void helper returns only from open, not from the test. If it
            // fails, the handler never runs, opened stays false, and EXPECT_TRUE(opened) reports
            // that the dialog never appeared.
            ASSERT_TRUE(
                select(controls().TreeCorvel, {"资料管理－上传日历", "资料管理", "设计文档"}));
            popup({MenuSurface::TreeCorvel}, PopupItem::FolderPropertise);
            return;
        case Dialog::Request:
            ASSERT_TRUE(select(controls().TreeCorvel, {purchase, stock}));
            popup({MenuSurface::Grid, RecordGrid::Library}, PopupItem::Application);
            return;
        // The three edits are locals handed over by address, so they must outlive the call. That
        // holds because the call runs the dialog modally and returns only after it has closed.
        case Dialog::Suppliers: {
            ASSERT_TRUE(select(controls().TreeCorvel, {purchase, stock}));
            QLineEdit fields[3];
            records::SupplierManagement(workspace(), form(), {&fields[0], &fields[1], &fields[2]});
            return;
        }
        case Dialog::Participants:
            ASSERT_TRUE(
                select(controls().TreeCorvel, {"计划安排－计划日历", "项目管理", "岚舟项目"}));
            popup({MenuSurface::TreeCorvel}, PopupItem::PlanAssigned);
            return;
        }
    }

    // Sets the command states for the given menu origin, as opening a popup there would, and only
    // then triggers the item.
    void popup(const core::MenuOrigin& origin, PopupItem item) {
        form().commandStates().PopupMenuPopup(origin);
        controls().item(item)->trigger();
    }
};

// The dialog's own way out: its cancel, back or close button.
QWidget* cancelButton(platform::TwkmNeoForm& dialog) {
    if (auto* about = qobject_cast<core::TFormAbot*>(&dialog))
        return about->BtnCancel;
    if (auto* note = qobject_cast<core::TFormNote*>(&dialog))
        return note->BtnBack;
    if (auto* request = qobject_cast<records::TFormApplication*>(&dialog))
        return request->BtnCancel;
    if (auto* suppliers = qobject_cast<records::TFormSupplier*>(&dialog))
        return suppliers->BtnBack;
    if (auto* participants = qobject_cast<records::TFormProject*>(&dialog))
        return participants->BtnClose;
    return nullptr;
}

// gtest prints a parameter through this overload, so failures show the case's name instead of raw
// bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(DialogEscape, DoesWhatTheDialogsCancelDoes) {
    // Stops the test if filling or opening the window failed fatally, so the later snapshots never
    // run on a half-opened window.
    ASSERT_NO_FATAL_FAILURE(openFilled(&fillSampleData, QStringLiteral("张三")));
    // Snapshots of every row and of the request count, taken before either round, so both ways of
    // leaving are checked against the same state.
    const QStringList before = everyRow();
    // The condition 1=1 matches every row, so this is the table's total row count.
    const int requests = count(QStringLiteral("my_application"), QStringLiteral("1=1"));
    // What the program asked while the dialog, a number typed into its
    // focused edit, was left by `leave`.
    const auto askedLeaving = [this](bool escape) {
        dialogs.asked.clear();
        bool opened = false;
        whenModal<platform::TwkmNeoForm>([escape, &opened](platform::TwkmNeoForm& dialog) {
            opened = true;
            // Falls back to the dialog itself when nothing inside has focus, so Escape still has a
            // target and the class name printed on failure is never taken from a null pointer.
            QWidget* focused = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
            // Only a line edit receives the digits; a dialog whose focus lies elsewhere is left as
            // it is before leaving.
            if (auto* edit = qobject_cast<QLineEdit*>(focused))
                QTest::keyClicks(edit, QStringLiteral("12"));
            if (escape) {
                // Escape goes to the control that has the focus, as the keyboard's would.
                QTest::keyClick(focused, Qt::Key_Escape);
            } else {
                QWidget* cancel = cancelButton(dialog);
                // An ASSERT inside the lambda returns only from the handler, skipping the click;
                // the dialog then stays open, and the visibility checks report the failure.
                ASSERT_TRUE(cancel) << dialog.metaObject()->className();
                QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
            }
            EXPECT_FALSE(dialog.isVisible()) << focused->metaObject()->className();
        });
        open(GetParam().dialog);
        EXPECT_TRUE(opened);
        // No modal widget may still be active once open has returned.
        EXPECT_FALSE(QApplication::activeModalWidget());
        QStringList asked;
        for (const platform::ui::Asked& a : dialogs.asked)
            asked << a.kind + QLatin1Char(':') + a.text;
        return asked;
    };
    // The button round runs first, so its questions are the reference the Escape round must match
    // in kind, text and order.
    const QStringList byButton = askedLeaving(false);
    EXPECT_EQ(askedLeaving(true), byButton);
    // Unanswered questions are No: nothing was stored either way.
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(count(QStringLiteral("my_application"), QStringLiteral("1=1")), requests);
}

// One test per dialog, each named after its case name rather than an index.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogEscape,
                         ::testing::Values(EscapeCase{"AboutBox", Dialog::About},
                                           EscapeCase{"PasswordChange", Dialog::Password},
                                           EscapeCase{"FolderNote", Dialog::FolderNote},
                                           EscapeCase{"MaterialRequest", Dialog::Request},
                                           EscapeCase{"Suppliers", Dialog::Suppliers},
                                           EscapeCase{"PlanParticipants", Dialog::Participants}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
