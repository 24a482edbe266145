/*
 * Checks which page range Dialogs::print offers in the toolkit's print dialog. A zero-delay timer
 * reads the dialog's range option and its minimum and maximum page while the dialog is open. It
 * then rejects the dialog, so print returns false.
 */
#include "platform/ui/dialogs.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

using platform::ui::Dialogs;

namespace {

struct OfferedPages {
    bool range = false;
    int first = 0;
    int last = 0;
};

// Opens the toolkit's own print dialog and reads what it offers.
OfferedPages offeredPages(int lastPage) {
    OfferedPages offered;
    // The timer fires only once the modal loop inside Dialogs::print is running, so the active
    // modal widget should be the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no print dialog";
            return;
        }
        offered = {dialog->testOption(QAbstractPrintDialog::PrintPageRange), dialog->minPage(),
                   dialog->maxPage()};
        dialog->reject();
    });
    TempFolder folder;
    QPrinter printer;
    printer.setOutputFileName(folder.file(QStringLiteral("表格 O'Neil.pdf")));
    // The dialog is rejected in the timer, so print reports false and nothing is printed.
    EXPECT_FALSE(Dialogs::print(nullptr, &printer, QStringLiteral("打印表格"), lastPage));
    return offered;
}

} // namespace

TEST(PrintDialog, OffersThePagesFromOneToTheLastPageAsked) {
    const OfferedPages offered = offeredPages(1000);
    EXPECT_TRUE(offered.range);
    EXPECT_EQ(offered.first, 1);
    EXPECT_EQ(offered.last, 1000);
}
