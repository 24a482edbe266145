/*
 * Decides which popup menu items and view commands are offered for a CommandContext: the surface
 * and grid the menu opened on, the node kind, the user's role, and counts of selected nodes,
 * marked rows and record rows. Each PopupItem maps to a list of Rule values, built once into a
 * table indexed by the item, and popupItemVisible shows the item when any one rule holds. A rule
 * holds when surface, grid, kind, right and every need flag all match. The plan status items add a
 * check and an enabled state, and viewCommandOn keeps its own per-command conditions in a switch.
 */
#include "core/command_rules.h"

#include "core/node_kind.h"
#include "core/user_role.h"

#include <vector>

namespace core {

namespace {

// What a rule needs besides the node's kind.
enum Need : unsigned {
    // Bit flags combined with |; holds rejects a rule when the condition of any set flag fails.
    None = 0,
    Open = 1u << 0,    // the plan is not finished
    OneNode = 1u << 1, // one selected node in the tree the menu opened on
    NoMarks = 1u << 2, // no marked rows in the grid the menu opened on
    Rows = 1u << 3,    // the record query has rows
    LetterA = 1u << 4, // the role letter A, whatever the user's name
};

// The right of a letter: the built-in administrator or that role letter.
enum class Right : char { None = 0, A = 'A', B = 'B', C = 'C', D = 'D', E = 'E' };

struct Rule {
    MenuSurface surface;
    // Read by holds only when surface is Grid; the rules made by on store RecordGrid::Plan here,
    // and every shown call of on passes a non-grid surface.
    RecordGrid grid;              // for grid rules
    std::vector<TNodeKind> kinds; // empty: any kind
    Right right = Right::None;
    unsigned needs = None;
};

// Builds a rule for a tree, the editor or the image view.
Rule on(MenuSurface surface, std::vector<TNodeKind> kinds, Right right = Right::None,
        unsigned needs = None) {
    return {surface, RecordGrid::Plan, std::move(kinds), right, needs};
}

Rule grid(RecordGrid which, std::vector<TNodeKind> kinds, Right right = Right::None,
          unsigned needs = None) {
    return {MenuSurface::Grid, which, std::move(kinds), right, needs};
}

// Short aliases that keep the rule tables below on few lines.
const MenuSurface C = MenuSurface::TreeCorvel;
const MenuSurface D = MenuSurface::TreeDiary;
const MenuSurface A = MenuSurface::TreeArticle;
const MenuSurface E = MenuSurface::Editor;
const MenuSurface Image = MenuSurface::ImageFile;

const std::vector<TNodeKind> kUploadsAndFiles = {
    nkUploadToday, nkUploadWeek, nkUploadMonth, nkUploadYear, nkFolderRoot, nkFolder, nkFile};
const std::vector<TNodeKind> kMoneyLists = {nkMoneyToday, nkMoneyWeek,    nkMoneyMonth,
                                            nkMoneyYear,  nkMoneySubject, nkBankAccount};
const std::vector<TNodeKind> kCategories = {nkCategory1, nkCategory2, nkCategory3};
const std::vector<TNodeKind> kDiaryDays = {nkDiarySunny, nkDiaryCloudy, nkDiaryRainy, nkDiarySnowy};
const std::vector<TNodeKind> kDiaryKinds = {nkDiaryYear,  nkDiaryMonth, nkDiarySunny, nkDiaryCloudy,
                                            nkDiaryRainy, nkDiarySnowy, nkDiaryNote};
const std::vector<TNodeKind> kDaysAndNotes = {nkDiarySunny, nkDiaryCloudy, nkDiaryRainy,
                                              nkDiarySnowy, nkDiaryNote};

// Takes a by value, so the caller's vector is not changed.
std::vector<TNodeKind> join(std::vector<TNodeKind> a, const std::vector<TNodeKind>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ViewFile is built with onPicture false and so is not offered on the image view, while Download
// and UpdateFile are.
std::vector<Rule> fileRules(bool onPicture) {
    std::vector<Rule> rules = {
        on(C, {nkFile}, Right::None, OneNode), on(A, {nkFile}, Right::None, OneNode),
        grid(RecordGrid::File, kUploadsAndFiles, Right::None, NoMarks | Rows)};
    if (onPicture)
        rules.push_back(on(Image, {nkFile}));
    return rules;
}

// Pasting a money row is offered only under a subject or bank account, while cutting is offered
// under the dated money lists too.
std::vector<Rule> rowRules(bool paste) {
    return {grid(RecordGrid::Plan, {nkProjectRoot, nkPlan}, Right::A, Open),
            grid(RecordGrid::Work, {nkMyProject}, Right::None, Open),
            grid(RecordGrid::Friend, {nkDepartment}, Right::B),
            grid(RecordGrid::Money,
                 paste ? std::vector<TNodeKind>{nkMoneySubject, nkBankAccount} : kMoneyLists,
                 Right::C),
            grid(RecordGrid::Library, kCategories, Right::D),
            grid(RecordGrid::File, {nkFolderRoot, nkFolder}),
            grid(RecordGrid::Support, {nkSupportRoot, nkSupportItem}, Right::E)};
}

// LetterA asks for the role letter A itself, so unlike Right::A the administrator's name alone
// does not pass.
std::vector<Rule> planStatusRules() {
    return {grid(RecordGrid::Plan, {nkPlan}, Right::None, LetterA | NoMarks | Rows),
            on(C, {nkPlan}, Right::None, LetterA | OneNode)};
}

std::vector<Rule> editorRules() {
    return {on(E, {})};
}

// The static table is filled on the first call only. Items never given rules keep an empty list
// and are never visible.
const std::vector<Rule>& rulesOf(PopupItem item) {
    static const std::vector<std::vector<Rule>> table = [] {
        std::vector<std::vector<Rule>> t(kPopupItemCount);
        auto set = [&t](PopupItem item, std::vector<Rule> rules) {
            t[size_t(item)] = std::move(rules);
        };
        set(PopupItem::ViewFile, fileRules(false));
        set(PopupItem::Download, fileRules(true));
        set(PopupItem::UpdateFile, fileRules(true));
        set(PopupItem::CopyRow, {grid(RecordGrid::Friend, {nkDepartment}, Right::B)});
        set(PopupItem::CutRow, rowRules(false));
        set(PopupItem::PasteRow, rowRules(true));
        set(PopupItem::DeleteRow,
            {grid(RecordGrid::Plan, {nkProjectRoot, nkPlan}, Right::A, Open),
             grid(RecordGrid::Work, {nkMyProject}, Right::None, Open),
             grid(RecordGrid::Friend, {nkDepartment}, Right::B),
             grid(RecordGrid::Money, kMoneyLists, Right::C),
             grid(RecordGrid::Bank, {nkBankRoot}, Right::C),
             grid(RecordGrid::Library, join({nkStock}, kCategories), Right::D),
             grid(RecordGrid::Application, {nkIssuedThisMonth}, Right::D),
             grid(RecordGrid::File, {nkFolderRoot, nkFolder, nkFile}),
             grid(RecordGrid::Support, {nkSupportRoot, nkSupportItem}, Right::E),
             on(Image, {nkFile})});
        set(PopupItem::AddDiary, {on(D, kDiaryKinds), on(E, kDiaryKinds)});
        set(PopupItem::AddDiaryNote, {on(D, kDaysAndNotes), on(E, kDaysAndNotes)});
        set(PopupItem::SetWeather, {on(D, kDiaryDays), on(E, kDiaryDays)});
        set(PopupItem::AddArticle, {on(A, {nkArticle}), on(E, {nkArticle})});
        set(PopupItem::AddArticleNeighbour, {on(A, {nkArticle}), on(E, {nkArticle})});
        set(PopupItem::AddNode,
            {on(C, {nkProjectRoot, nkPlan}, Right::A, Open),
             on(C, {nkMyProject}, Right::None, Open),
             on(C, {nkBirthdayCalendar, nkDepartment}, Right::B),
             on(C, {nkMoneyRoot, nkMoneySubject, nkBankRoot}, Right::C),
             on(C, join({nkStock}, kCategories), Right::D), on(C, {nkFolderRoot, nkFolder, nkFile}),
             on(C, {nkSupportRoot, nkSupportItem}, Right::E)});
        set(PopupItem::CutNode,
            {on(C, {nkPlan, nkMyProject}, Right::A, Open), on(C, {nkDepartment}, Right::B),
             on(C, {nkMoneySubject}, Right::C), on(C, kCategories, Right::D),
             on(C, {nkFolder, nkFile}), on(C, {nkSupportItem}, Right::E), on(D, {nkDiaryNote}),
             on(A, {nkArticle, nkFile})});
        set(PopupItem::PasteNode,
            {on(C, {nkProjectRoot, nkPlan, nkMyProject}, Right::A, Open),
             on(C, {nkDepartment}, Right::B), on(C, {nkMoneySubject, nkBankAccount}, Right::C),
             on(C, kCategories, Right::D), on(C, {nkFolderRoot, nkFolder}),
             on(C, {nkSupportRoot, nkSupportItem}, Right::E), on(D, kDiaryDays),
             on(A, {nkArticle})});
        set(PopupItem::DeleteNode,
            {on(C, {nkPlan, nkMyProject}, Right::A, Open), on(C, {nkDepartment}, Right::B),
             on(C, {nkMoneySubject, nkBankAccount}, Right::C), on(C, kCategories, Right::D),
             on(C, {nkFolder, nkFile}), on(C, {nkSupportItem}, Right::E), on(D, kDiaryKinds),
             on(A, {nkArticle, nkFile})});
        set(PopupItem::RefreshNode,
            {on(C, join({nkProjectRoot, nkPlan, nkMyProject, nkBirthdayCalendar, nkMoneyRoot,
                         nkBankRoot, nkStock, nkFolderRoot, nkFolder, nkSupportRoot, nkSupportItem},
                        kCategories)),
             on(A, {nkArticle})});
        set(PopupItem::PlanFinished, planStatusRules());
        set(PopupItem::PlanAssigned, planStatusRules());
        set(PopupItem::Application,
            {grid(RecordGrid::Library, join({nkStock}, kCategories), Right::None, NoMarks | Rows)});
        set(PopupItem::Approve, {grid(RecordGrid::Application, {nkIssueApproval}, Right::A, Rows)});
        set(PopupItem::Reject, {grid(RecordGrid::Application, {nkIssueApproval}, Right::A, Rows),
                                grid(RecordGrid::Application, {nkIssueDelivery}, Right::D, Rows)});
        set(PopupItem::Complete,
            {grid(RecordGrid::Application, {nkIssueDelivery}, Right::D, Rows)});
        // Every text-editing item shares the one editor rule, which accepts any node kind.
        for (PopupItem item :
             {PopupItem::Undo, PopupItem::Redo, PopupItem::Copy, PopupItem::Cut, PopupItem::Paste,
              PopupItem::SelectAll, PopupItem::Replace, PopupItem::Insert})
            set(item, editorRules());
        set(PopupItem::SetTitle, {on(E, {nkDiaryNote, nkArticle})});
        set(PopupItem::UploadDirectory, {on(C, {nkFolderRoot, nkFolder}, Right::None, OneNode)});
        set(PopupItem::UploadFiles,
            {on(C, {nkPlan, nkMyProject, nkFolderRoot, nkFolder}, Right::None, OneNode),
             on(A, {nkArticle}, Right::None, OneNode)});
        set(PopupItem::FolderPropertise, {on(C, {nkFolder})});
        return t;
    }();
    // item must be below kPopupItemCount; the index is not checked.
    return table[size_t(item)];
}

// Example: Right::C becomes the one-letter string C and is compared with the role; the
// administrator passes any right.
bool hasRight(const CommandContext& c, Right right) {
    if (right == Right::None)
        return true;
    return isAdministrator(c.user) || c.role == QString(QChar(char(right)));
}

bool holds(const Rule& rule, const CommandContext& c) {
    if (rule.surface != c.origin.surface)
        return false;
    if (rule.surface == MenuSurface::Grid && rule.grid != c.origin.grid)
        return false;
    if (!rule.kinds.empty() && !isKindOf(c.kind, rule.kinds))
        return false;
    if (!hasRight(c, rule.right))
        return false;
    const unsigned n = rule.needs;
    // Example: a rule needing Rows | NoMarks fails with zero rows, or with one row and two marked
    // rows.
    return !((n & Open) && c.finished) && !((n & OneNode) && c.selectedNodes != 1) &&
           !((n & NoMarks) && c.markedRows != 0) && !((n & Rows) && c.rows < 1) &&
           !((n & LetterA) && c.role != QLatin1String("A"));
}

bool onPlanGrid(const CommandContext& c) {
    return c.origin.surface == MenuSurface::Grid && c.origin.grid == RecordGrid::Plan;
}

} // namespace

bool popupItemVisible(PopupItem item, const CommandContext& context) {
    for (const Rule& rule : rulesOf(item))
        if (holds(rule, context))
            return true;
    return false;
}

// On the plan grid the row status T checks the item; on the corvel tree the finished flag does;
// anywhere else it is unchecked.
bool planFinishedChecked(const CommandContext& c) {
    if (onPlanGrid(c))
        return c.rowStatus == QLatin1String("T");
    return c.origin.surface == MenuSurface::TreeCorvel && c.finished;
}

// The mirror of planFinishedChecked: status F on the plan grid, an unfinished plan on the corvel
// tree.
bool planAssignedEnabled(const CommandContext& c) {
    if (onPlanGrid(c))
        return c.rowStatus == QLatin1String("F");
    return c.origin.surface == MenuSurface::TreeCorvel && !c.finished;
}

// Unlike popupItemVisible, these conditions ignore the surface and node counts and look only at
// the kind, the rights and the finished flag.
bool viewCommandOn(ViewCommand command, const CommandContext& c) {
    const int k = c.kind;
    auto right = [&c](Right r) { return hasRight(c, r); };
    switch (command) {
    case ViewCommand::BatchInputCorvel:
        return (isKindOf(k, {nkProjectRoot, nkPlan}) && right(Right::A)) ||
               (k == nkDepartment && right(Right::B)) ||
               (isKindOf(k, {nkMoneyRoot, nkMoneySubject, nkBankAccount}) && right(Right::C)) ||
               (isKindOf(k, {nkStock, nkCategory1, nkCategory2, nkCategory3}) && right(Right::D)) ||
               (isKindOf(k, {nkSupportRoot, nkSupportItem}) && right(Right::E));
    case ViewCommand::BatchOutputCorvel:
        return isKindOf(k, {nkPlanOverdue,  nkPlanToday,       nkPlanWeek,
                            nkPlanMonth,    nkPlanYear,        nkProjectRoot,
                            nkPlan,         nkWorkToday,       nkWorkWeek,
                            nkWorkMonth,    nkWorkYear,        nkBirthdayCalendar,
                            nkAnniversary,  nkDepartment,      nkMoneyToday,
                            nkMoneyWeek,    nkMoneyMonth,      nkMoneyYear,
                            nkMoneySubject, nkBankRoot,        nkBankAccount,
                            nkStock,        nkIssuedThisMonth, nkCategory1,
                            nkCategory2,    nkCategory3,       nkFolder,
                            nkSupportItem});
    case ViewCommand::BatchInputDiary:
    case ViewCommand::BatchInputDiaryNote:
        return isKindOf(k, {nkDiaryYear, nkDiaryMonth, nkDiarySunny, nkDiaryCloudy, nkDiaryRainy,
                            nkDiarySnowy, nkDiaryNote});
    case ViewCommand::BatchOutputDiary:
        return isKindOf(k, {nkDiaryYear, nkDiaryMonth, nkDiarySunny, nkDiaryCloudy, nkDiaryRainy,
                            nkDiarySnowy});
    case ViewCommand::BatchInputArticle:
    case ViewCommand::BatchOutputArticle:
        return k == nkArticle;
    case ViewCommand::Search:
        return isContentKind(k);
    case ViewCommand::AddNode:
        // An emptied diary or document tree takes its first node from the button.
        return k == kNoNode ||
               (isKindOf(k, {nkProjectRoot, nkPlan}) && right(Right::A) && !c.finished) ||
               (k == nkMyProject && !c.finished) ||
               (isKindOf(k, {nkBirthdayCalendar, nkDepartment}) && right(Right::B)) ||
               (isKindOf(k, {nkMoneyRoot, nkMoneySubject, nkBankRoot, nkBankAccount}) &&
                right(Right::C)) ||
               (isKindOf(k, {nkStock, nkCategory1, nkCategory2, nkCategory3}) && right(Right::D)) ||
               isContentKind(k) || isKindOf(k, {nkFolderRoot, nkFolder, nkFile}) ||
               (isKindOf(k, {nkSupportRoot, nkSupportItem}) && right(Right::E));
    // The department case compares the role letter directly, so the administrator's name alone
    // does not turn it on.
    case ViewCommand::GanttPie:
        return isKindOf(k, {nkPlanOverdue, nkPlanToday, nkPlanWeek, nkPlanMonth, nkPlanYear,
                            nkProjectRoot, nkPlan}) ||
               (k == nkDepartment &&
                (c.role == QLatin1String("A") || c.role == QLatin1String("B")));
    case ViewCommand::PersonPies:
        return k == nkDepartment;
    case ViewCommand::MoneyPies:
        return k == nkMoneyRoot;
    }
    // Reached only for a command value the switch does not list.
    return false;
}

} // namespace core
