/*
 * Checks the pure rules that decide which popup items are visible and which view commands are on
 * for a given CommandContext. A context holds a node kind, a user, a role letter, the menu's
 * origin, and counts of selected nodes, grid rows and marked rows. Small builders make contexts
 * for the tree, for finished plans, for plan grids and for file grids. Parameterised suites pair
 * each context with one item or command and the expected answer, and a few plain tests check a
 * whole menu and the plan's check mark and assignment state. Each case's name becomes its gtest
 * name, so names must be unique identifiers made of letters and digits.
 */
#include "core/command_rules.h"
#include "core/node_kind.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core;

namespace {

// Builds a context for one node kind, converting user and role from UTF-8. One node is selected
// unless the caller passes another count. Every other field keeps the value a default-constructed
// CommandContext has, so rows, marks and the finished flag start unset.
CommandContext context(int kind, const char* user, const char* role, MenuOrigin origin,
                       int selectedNodes = 1) {
    CommandContext c;
    c.kind = kind;
    c.user = QString::fromUtf8(user);
    c.role = QString::fromUtf8(role);
    c.origin = origin;
    c.selectedNodes = selectedNodes;
    return c;
}

// Origin shared by most cases: a menu raised on the TreeCorvel tree, with only the surface given.
const MenuOrigin kTree{MenuSurface::TreeCorvel};

// Asks popupItemVisible about every index from 0 below kPopupItemCount and keeps the visible items
// in index order. Comparing the result with an expected list therefore checks both which items
// show and their order.
std::vector<PopupItem> visibleItems(const CommandContext& c) {
    std::vector<PopupItem> items;
    for (int i = 0; i < kPopupItemCount; ++i)
        if (popupItemVisible(PopupItem(i), c))
            items.push_back(PopupItem(i));
    return items;
}

// One table row: name doubles as the generated test's name, and visible is the answer expected for
// item under context.
struct ItemCase {
    const char* name;
    CommandContext context;
    PopupItem item;
    bool visible;
};

class PopupRules : public ::testing::TestWithParam<ItemCase> {};

TEST_P(PopupRules, ShowTheItemExactlyWhenARowHolds) {
    EXPECT_EQ(popupItemVisible(GetParam().item, GetParam().context), GetParam().visible);
}

// A plan node in the tree whose finished flag is set; several cases check what such a node still
// offers.
CommandContext finishedPlan() {
    CommandContext c = context(nkPlan, "王五", "A", kTree);
    c.finished = true;
    return c;
}

// A plan row shown in the Plan record grid instead of the tree. The grid cases vary the row count,
// the marked-row count and the row's status letter, which is stored as Latin-1.
CommandContext planGrid(int rows, int marks, const char* status) {
    CommandContext c = context(nkPlan, "王五", "A", {MenuSurface::Grid, RecordGrid::Plan});
    c.rows = rows;
    c.markedRows = marks;
    c.rowStatus = QString::fromLatin1(status);
    return c;
}

// A folder node in the File record grid with the given number of rows and no marked rows.
CommandContext fileGrid(int rows) {
    CommandContext c = context(nkFolder, "李四", "F", {MenuSurface::Grid, RecordGrid::File});
    c.rows = rows;
    return c;
}

// In the first four rows the same user differs only by role letter: with one letter the user gets
// finish, with the other only add, and neither finish nor assign.
INSTANTIATE_TEST_SUITE_P(
    Menu, PopupRules,
    ::testing::Values(
        ItemCase{"AdministratorFinishesPlans", context(nkPlan, "tesmora", "A", kTree),
                 PopupItem::PlanFinished, true},
        ItemCase{"AdministratorNamedWithLetterFAddsPlans", context(nkPlan, "tesmora", "F", kTree),
                 PopupItem::AddNode, true},
        ItemCase{"ButFinishesNone", context(nkPlan, "tesmora", "F", kTree),
                 PopupItem::PlanFinished, false},
        ItemCase{"NorAssigns", context(nkPlan, "tesmora", "F", kTree), PopupItem::PlanAssigned,
                 false},
        ItemCase{"AManagerAddsUnderAnOpenPlan", context(nkPlan, "王五", "A", kTree),
                 PopupItem::AddNode, true},
        ItemCase{"NothingAddedUnderAFinishedPlan", finishedPlan(), PopupItem::AddNode, false},
        ItemCase{"NorCut", finishedPlan(), PopupItem::CutNode, false},
        ItemCase{"NorPasted", finishedPlan(), PopupItem::PasteNode, false},
        ItemCase{"NorDeleted", finishedPlan(), PopupItem::DeleteNode, false},
        ItemCase{"TheFinishedItemStays", finishedPlan(), PopupItem::PlanFinished, true},
        ItemCase{"TwoSelectedNodesHideTheFileItems", context(nkFile, "李四", "F", kTree, 2),
                 PopupItem::ViewFile, false},
        ItemCase{"AndThePlanStatus", context(nkPlan, "王五", "A", kTree, 2),
                 PopupItem::PlanFinished, false},
        ItemCase{"DeleteStaysForTwoNodes", context(nkPlan, "王五", "A", kTree, 2),
                 PopupItem::DeleteNode, true},
        ItemCase{"CutStaysForTwoNodes", context(nkPlan, "王五", "A", kTree, 2),
                 PopupItem::CutNode, true},
        ItemCase{"NoAddOnABankAccountInTheTree", context(nkBankAccount, "赵六", "C", kTree),
                 PopupItem::AddNode, false},
        ItemCase{"AnotherLetterAddsNoMoney", context(nkMoneySubject, "王五", "A", kTree),
                 PopupItem::AddNode, false},
        ItemCase{"AnEmptyFileGridOffersNoFile", fileGrid(0), PopupItem::ViewFile, false},
        ItemCase{"AFileGridWithRowsDoes", fileGrid(2), PopupItem::ViewFile, true},
        ItemCase{"MarkedRowsHideIt",
                 [] {
                     // Both rows are marked, so rows exist but the file item must still be hidden.
                     CommandContext c = fileGrid(2);
                     c.markedRows = 2;
                     return c;
                 }(),
                 PopupItem::ViewFile, false},
        ItemCase{"ThePlanGridFinishesItsRow", planGrid(1, 0, "F"), PopupItem::PlanFinished, true},
        ItemCase{"NotWithMarkedRows", planGrid(3, 2, "F"), PopupItem::PlanFinished, false},
        ItemCase{"NotWithoutRows", planGrid(0, 0, ""), PopupItem::PlanFinished, false},
        ItemCase{"TheEditorRunsItsActionsAnywhere",
                 context(nkPlanCalendar, "李四", "F", {MenuSurface::Editor}), PopupItem::Undo,
                 true},
        ItemCase{"TheTitleOnlyForNotesAndDocuments",
                 context(nkDiarySunny, "李四", "F", {MenuSurface::Editor}), PopupItem::SetTitle,
                 false},
        ItemCase{"ApprovalIsTheManagers",
                 [] {
                     // One row is present, so the answer turns on the node kind and role letter,
                     // not on an empty grid.
                     CommandContext c = context(nkIssueApproval, "赵六", "D",
                                                {MenuSurface::Grid, RecordGrid::Application});
                     c.rows = 1;
                     return c;
                 }(),
                 PopupItem::Approve, false},
        ItemCase{"TheIssuerRejectsWhatAwaitsDelivery",
                 [] {
                     // Same role and one row as the approval case, but on a delivery node, where
                     // rejecting is offered.
                     CommandContext c = context(nkIssueDelivery, "赵六", "D",
                                                {MenuSurface::Grid, RecordGrid::Application});
                     c.rows = 1;
                     return c;
                 }(),
                 PopupItem::Reject, true}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// On an ImageFile menu, exactly these three items may show, in index order, out of all
// kPopupItemCount.
TEST(PopupRules, APictureOffersDownloadReplaceAndDeleteOnly) {
    const CommandContext c = context(nkFile, "李四", "F", {MenuSurface::ImageFile});
    EXPECT_EQ(visibleItems(c), (std::vector<PopupItem>{PopupItem::Download, PopupItem::UpdateFile,
                                                       PopupItem::DeleteRow}));
}

// In the tree, the finished flag checks the mark and disables assignment. On the plan grid the
// row's status letter decides instead: "T" checks the mark and disables assignment, "F" enables
// assignment.
TEST(PopupRules, TheFinishedMarkAndTheAssignment) {
    EXPECT_TRUE(planFinishedChecked(finishedPlan()));
    EXPECT_FALSE(planAssignedEnabled(finishedPlan()));
    EXPECT_TRUE(planFinishedChecked(planGrid(1, 0, "T")));
    EXPECT_FALSE(planAssignedEnabled(planGrid(1, 0, "T")));
    EXPECT_TRUE(planAssignedEnabled(planGrid(1, 0, "F")));
    // The grid's row decides there, not the node.
    CommandContext onGrid = planGrid(1, 0, "F");
    onGrid.finished = true;
    EXPECT_FALSE(planFinishedChecked(onGrid));
}

// One table row for viewCommandOn: on is the expected enabled state of command under context.
struct ViewCase {
    const char* name;
    CommandContext context;
    ViewCommand command;
    bool on;
};

class ViewRules : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewRules, FollowTheNodeAndTheUser) {
    EXPECT_EQ(viewCommandOn(GetParam().command, GetParam().context), GetParam().on);
}

// The cases cover adding under finished plans and projects, the chart and pie buttons by role
// letter, import and export by node kind, and search by node kind.
INSTANTIATE_TEST_SUITE_P(
    Commands, ViewRules,
    ::testing::Values(
        ViewCase{"AddOnABankAccountForFinance", context(nkBankAccount, "赵六", "C", kTree),
                 ViewCommand::AddNode, true},
        ViewCase{"NoAddUnderAFinishedPlan", finishedPlan(), ViewCommand::AddNode, false},
        ViewCase{"AddUnderAFinishedProjectsWorkIsRefused",
                 [] {
                     CommandContext c = context(nkMyProject, "李四", "F", kTree);
                     c.finished = true;
                     return c;
                 }(),
                 ViewCommand::AddNode, false},
        ViewCase{"AddADiaryEntryAnywhereInTheDiary", context(nkDiaryMonth, "李四", "G", kTree),
                 ViewCommand::AddNode, true},
        ViewCase{"AddTheFirstNodeOfAnEmptiedTree", context(kNoNode, "李四", "G", {}),
                 ViewCommand::AddNode, true},
        ViewCase{"NoChartButtonOnADepartmentForLetterF",
                 context(nkDepartment, "tesmora", "F", kTree), ViewCommand::GanttPie, false},
        ViewCase{"ButThePersonPies", context(nkDepartment, "tesmora", "F", kTree),
                 ViewCommand::PersonPies, true},
        ViewCase{"TheChartButtonForStaff", context(nkDepartment, "李四", "B", kTree),
                 ViewCommand::GanttPie, true},
        ViewCase{"MoneyPiesOnTheMoneyRoot", context(nkMoneyRoot, "李四", "F", kTree),
                 ViewCommand::MoneyPies, true},
        ViewCase{"ImportOfContactsForStaff", context(nkDepartment, "李四", "B", kTree),
                 ViewCommand::BatchInputCorvel, true},
        ViewCase{"NoImportOfContactsForOthers", context(nkDepartment, "李四", "C", kTree),
                 ViewCommand::BatchInputCorvel, false},
        ViewCase{"ExportOfAFolder", context(nkFolder, "李四", "F", kTree),
                 ViewCommand::BatchOutputCorvel, true},
        ViewCase{"NoExportOfTheFolderRoot", context(nkFolderRoot, "李四", "F", kTree),
                 ViewCommand::BatchOutputCorvel, false},
        ViewCase{"NoDiaryExportOfANote", context(nkDiaryNote, "李四", "F", kTree),
                 ViewCommand::BatchOutputDiary, false},
        ViewCase{"SearchInADocument", context(nkArticle, "李四", "F", kTree), ViewCommand::Search,
                 true},
        ViewCase{"NoSearchInAGrid", context(nkStock, "李四", "F", kTree), ViewCommand::Search,
                 false}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

} // namespace
