#include "records/editing_panel.h"

#include "controls/combo_calendar.h"
#include "core/account_name.h"
#include "core/error_report.h"
#include "core/main_controls.h"
#include "core/node_kind.h"
#include "core/status_line.h"
#include "core/user_role.h"
#include "core/workspace.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/tree_node.h"
#include "records/editor_fields.h"
#include "records/editor_messages.h"
#include "records/record_editor.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

namespace records {

using namespace core;

namespace {

// Who may edit the current row of a kind's view.
enum class Right {
    Never,         // a list to read only
    Letter,        // the built-in administrator or the letter, with rows
    OwnOpenWork,   // one's own work row, under an open plan
    Rows,          // every user, with rows
    Department,    // every user with rows; the contact fields for staff only
    OwnFileReview, // the administrator or the reviewer of the row
};

struct KindRule {
    std::vector<TNodeKind> kinds;
    std::optional<EditPanel> editor; // the loader; none for kinds without one
    Right right;
    char letter = 0;
};

const std::vector<KindRule>& kindRules() {
    static const std::vector<KindRule> rules = {
        {{nkPlanOverdue, nkPlanToday, nkPlanWeek, nkPlanMonth, nkPlanYear},
         EditPanel::Plan,
         Right::Never},
        {{nkProjectRoot, nkPlan}, EditPanel::Plan, Right::Letter, 'A'},
        {{nkWorkToday, nkWorkWeek, nkWorkMonth, nkWorkYear}, EditPanel::Work, Right::Never},
        {{nkMyProject}, EditPanel::Work, Right::OwnOpenWork},
        {{nkBirthdayCalendar, nkMoneyRoot, nkPurchaseCalendar, nkIssuedThisMonth, nkIssueApproval,
          nkIssueDelivery},
         std::nullopt,
         Right::Never},
        {{nkAnniversary}, EditPanel::Friend, Right::Never},
        {{nkDepartment}, EditPanel::Friend, Right::Department, 'B'},
        {{nkMoneyToday, nkMoneyWeek, nkMoneyMonth, nkMoneyYear, nkMoneySubject, nkBankAccount},
         EditPanel::Money,
         Right::Letter,
         'C'},
        {{nkBankRoot}, EditPanel::Bank, Right::Letter, 'C'},
        {{nkStock, nkCategory1, nkCategory2, nkCategory3}, EditPanel::Book, Right::Letter, 'D'},
        {{nkUploadToday, nkUploadWeek, nkUploadMonth, nkUploadYear, nkFolderRoot, nkFolder},
         EditPanel::File,
         Right::Rows},
        {{nkFile}, EditPanel::File, Right::OwnFileReview},
        {{nkSupportRoot, nkSupportItem}, EditPanel::Support, Right::Letter, 'E'},
    };
    return rules;
}

const KindRule* ruleOf(int kind) {
    for (const KindRule& rule : kindRules())
        if (isKindOf(kind, rule.kinds))
            return &rule;
    return nullptr;
}

// The kinds whose rows "保存修改" stores; the lists of plans, work and
// anniversaries only show theirs.
const std::vector<TNodeKind> kReadOnlyLists = {nkPlanOverdue, nkPlanToday,  nkPlanWeek, nkPlanMonth,
                                               nkPlanYear,    nkWorkToday,  nkWorkWeek, nkWorkMonth,
                                               nkWorkYear,    nkAnniversary};

bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

EditingPanel::EditingPanel(core::Workspace& workspace, QWidget& window,
                           const core::EditPanelControls& panels, core::StatusLine& statusLine,
                           const Editors& editors)
    : m_workspace(workspace), m_window(window), m_panels(panels), m_statusLine(statusLine),
      m_editors(editors) {
    BtnCorvelModify = new QPushButton(QStringLiteral("保存修改"), panels.PanelEdit);
    BtnCorvelModify->setObjectName(QStringLiteral("BtnCorvelModify"));
    BtnCorvelModify->setAccessibleName(QStringLiteral("保存修改"));
    static_cast<QBoxLayout*>(panels.PanelEdit->layout())
        ->addWidget(BtnCorvelModify, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(BtnCorvelModify, &QPushButton::clicked, this,
            [this] { reportErrors(&m_window, [this] { BtnCorvelModifyClick(); }); });

    // One height for the strip, whichever editor it shows.
    int height = 0;
    for (QWidget* panel : panels.PanelEdits)
        height = std::max(height, panel->sizeHint().height());
    panels.PanelEdit->setFixedHeight(height);

    window.installEventFilter(this);
    for (RecordEditor* editor : editors) {
        if (!editor)
            continue;
        for (QWidget* field : editor->SavingFields()) {
            field->installEventFilter(this);
            m_savingFields << field;
        }
        for (const auto& [label, date] : editor->DateLabels())
            whenClicked(label, [date] { date->setCalendarDate(QDate::currentDate()); });
    }
}

bool EditingPanel::eventFilter(QObject* watched, QEvent* event) {
    const bool fromWindow = watched == &m_window && m_window.hasFocus();
    if (!isEnter(event) || !(fromWindow || m_savingFields.contains(static_cast<QWidget*>(watched))))
        return false;
    reportErrors(&m_window, [this] { BtnCorvelModifyClick(); });
    // The Enter that saves puts nothing into the field: a memo's line break
    // would land wherever the reload left the caret, and the next save keep it.
    return true;
}

std::optional<EditPanel> EditingPanel::editorOfCurrentKind() const {
    const platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    const KindRule* rule = node ? ruleOf(node->imageIndex()) : nullptr;
    return rule ? rule->editor : std::nullopt;
}

RecordEditor* EditingPanel::loaderOfCurrentKind() const {
    const std::optional<EditPanel> editor = editorOfCurrentKind();
    return editor ? m_editors[size_t(*editor)] : nullptr;
}

RecordEditor* EditingPanel::saverOfCurrentKind() const {
    const platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    if (!node || isKindOf(node->imageIndex(), kReadOnlyLists))
        return nullptr;
    return loaderOfCurrentKind();
}

std::optional<bool> EditingPanel::editRight() const {
    const platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    const KindRule* rule = node ? ruleOf(node->imageIndex()) : nullptr;
    if (!rule)
        return std::nullopt;
    platform::db::Query& rows = m_workspace.rsCorvel;
    const bool hasRows = rows.isActive() && !rows.isEmpty();
    const QString& user = m_workspace.LoginState.CurrentUser;
    const bool administrator = core::isAdministrator(user);
    auto rowField = [&rows](const char* field) {
        return rows.hasField(QLatin1String(field)) ? rows.field(QLatin1String(field)).asString()
                                                   : QString();
    };
    switch (rule->right) {
    case Right::Never:
        return false;
    case Right::Letter:
        return hasRows && (administrator ||
                           m_workspace.LoginState.CurrentRole == QString(QChar(rule->letter)));
    case Right::OwnOpenWork:
        return hasRows && core::isAccountName(rowField("person"), user) &&
               node->overlayIndex() != nkFinishedOverlay;
    case Right::Rows:
    case Right::Department:
        return hasRows;
    case Right::OwnFileReview:
        return hasRows && (administrator || core::isAccountName(rowField("reader"), user));
    }
    return false;
}

void EditingPanel::rsCorvelAfterScroll() {
    if (RecordEditor* loader = loaderOfCurrentKind()) {
        loader->Show();
        // The fields now show the row as loaded: a save writes only what the
        // user changes after this.
        markLoaded(m_panels.panel(*editorOfCurrentKind()));
    }
    const std::optional<bool> right = editRight();
    if (!right)
        return;
    m_panels.PanelEdit->setVisible(*right);
    const platform::widgets::TreeNode* node = m_workspace.FCurrentNode;
    if (node->imageIndex() == nkDepartment) {
        const TLoginState& state = m_workspace.LoginState;
        m_panels.panel(EditPanel::Friend)->setEnabled(core::isAdminOr(state, core::urStaff));
    }
}

void EditingPanel::BtnCorvelModifyClick() {
    platform::db::Query& rows = m_workspace.rsCorvel;
    if (!rows.isActive() || rows.isEmpty())
        return;
    if (!platform::ui::Dialogs::askYesNo(&m_window, QStringLiteral("当前记录已被修改，是否保存？")))
        return;
    // The strip is the edit right: a key must not save where it is hidden.
    RecordEditor* saver = saverOfCurrentKind();
    if (saver && m_panels.PanelEdit->isVisible() && editRight().value_or(false)) {
        // A row the saver stored holds what the fields show: a later save
        // writes only what changes after this one.
        bool stored = false;
        const QMetaObject::Connection watch =
            connect(&rows, &platform::db::Query::rowChanged, this, [&stored] { stored = true; });
        const auto unwatch = qScopeGuard([&watch] { disconnect(watch); });
        saver->Save();
        if (stored)
            markLoaded(m_panels.panel(*editorOfCurrentKind()));
    }
    m_statusLine.UpdateStatusLine(m_workspace.FCurrentNode);
}

} // namespace records
