/*
 * Runs the login window. It keeps a list of data-file paths in one section of the settings file
 * and lets the user pick, browse for or drop a path. On OK it opens the chosen file with the typed
 * user name and password. buildControls lays out the widgets and wires their signals, then
 * FormCreate fills the path list from the settings and the command line. BtnOkClick records the
 * chosen path in the settings and tries the login through OpenDatabaseAndLogin. On a match it
 * builds the main window and keeps it in m_mainForm until the caller takes it with TakeMainForm.
 * Enter in either text field acts as OK.
 */
#include "core/form_login.h"

#include "core/bootstrap.h"
#include "core/database_settings.h"
#include "core/error_report.h"
#include "core/open_main_form.h"
#include "core/product_banner.h"
#include "core/product_texts.h"
#include "platform/app_paths.h"
#include "platform/db/connection_string.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Resources of a static library are linked only when something names them.
static void initLoginIconResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this file-level function
    // that shippedIcon calls.
    Q_INIT_RESOURCE(login_icons);
}

namespace core {

namespace {

// Shipped with the program: the style's own icons are looked up in the
// desktop's icon themes first, a search of folders on every start.
QIcon shippedIcon(const QString& name) {
    initLoginIconResources();
    QIcon icon;
    // Adds a 16 and a 32 pixel file for the name, so "open" yields :/login/open-16.png and
    // :/login/open-32.png and the icon has an image at both sizes.
    for (const int size : {16, 32})
        icon.addFile(QStringLiteral(":/login/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

// The keys of this settings section are the remembered data-file paths: FormCreate lists them and
// BtnOkClick adds to them.
const QString kFileSection = QStringLiteral("TesmoraFile");

platform::NeoFormDesign loginDesign() {
    platform::NeoFormDesign design;
    design.caption = QStringLiteral("用户登录");
    design.borderStyle = platform::bsDialog;
    design.windowState = platform::wsNormal;
    design.panelSize = QSize(380, 252);
    return design;
}

} // namespace

TFormLogin::TFormLogin(const QStringList& arguments, RecordHooksFactory records, QWidget* parent)
    : TwkmNeoForm(loginDesign(), parent), m_settings(platform::AppPaths::settingsFile()),
      m_records(records) {
    // buildControls must come first, because FormCreate fills CmbBoxFileName, which buildControls
    // creates.
    buildControls();
    FormCreate(arguments);
}

TFormLogin::~TFormLogin() = default;

void TFormLogin::buildControls() {
    PanelBkGnd->setStyleSheet(QStringLiteral(
        "QComboBox, QLineEdit { border: 1px solid #8aa6c4; padding: 2px 4px; background: white; }"
        "QComboBox::item:selected { background: palette(highlight); "
        "color: palette(highlighted-text); }"
        "QLineEdit:disabled { background: #eef1f5; }"
        "QLineEdit { lineedit-password-character: 42; }"
        "QPushButton { border: 1px solid #6f8fb3; background: #f3f7fb; padding: 4px 16px; }"
        "QPushButton:hover { background: #dceaf7; }"));
    LblBuild = new QLabel(kApplicationTitle + QLatin1Char(' ') + programBuildTime(), PanelBkGnd);

    CmbBoxFileName = new QComboBox(PanelBkGnd);
    // Not editable, so currentText is always one of the listed paths, or empty when nothing is
    // selected.
    CmbBoxFileName->setEditable(false);
    CmbBoxFileName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbBoxFileName->setMinimumContentsLength(10);
    BtnOpen = new QToolButton(PanelBkGnd);
    BtnOpen->setToolTip(QStringLiteral("选择随记文件"));
    BtnOpen->setIcon(shippedIcon(QStringLiteral("open")));
    BtnDele = new QToolButton(PanelBkGnd);
    BtnDele->setToolTip(QStringLiteral("从列表框中删除"));
    BtnDele->setIcon(shippedIcon(QStringLiteral("remove")));
    for (QToolButton* button : {BtnOpen, BtnDele}) {
        button->setAccessibleName(button->toolTip());
        button->setAutoRaise(true);
        // The tool buttons take no focus, so tabbing moves only over the edits, the two push
        // buttons and the file list, in the order set below.
        button->setFocusPolicy(Qt::NoFocus);
    }
    EditUserName = new QLineEdit(PanelBkGnd);
    EditUserName->setAccessibleName(QStringLiteral("用户名"));
    EditUserName->setMaxLength(24);
    EditPassword = new QLineEdit(PanelBkGnd);
    EditPassword->setAccessibleName(QStringLiteral("密码"));
    EditPassword->setMaxLength(12);
    EditPassword->setEchoMode(QLineEdit::Password);
    BtnOk = new QPushButton(QStringLiteral("确定"), PanelBkGnd);
    BtnCancel = new QPushButton(QStringLiteral("取消"), PanelBkGnd);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(10);
    fields->addWidget(new QLabel(QStringLiteral("文件名"), PanelBkGnd), 0, 0);
    fields->addWidget(CmbBoxFileName, 0, 1);
    fields->addWidget(BtnOpen, 0, 2);
    fields->addWidget(BtnDele, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("用户名"), PanelBkGnd), 1, 0);
    fields->addWidget(EditUserName, 1, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("密　码"), PanelBkGnd), 2, 0);
    fields->addWidget(EditPassword, 2, 1, 1, 3);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(PanelBkGnd);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(productBanner(PanelBkGnd, LblBuild));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 14, 20, 12);
    body->addLayout(fields);
    body->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body);

    // Tab order runs user name, password, OK, Cancel, then the file list, and the form starts with
    // focus in the user-name field.
    setTabOrder(EditUserName, EditPassword);
    setTabOrder(EditPassword, BtnOk);
    setTabOrder(BtnOk, BtnCancel);
    setTabOrder(BtnCancel, CmbBoxFileName);
    EditUserName->setFocus();

    connect(BtnOk, &QPushButton::clicked, this, &TFormLogin::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFormLogin::BtnCancelClick);
    connect(BtnOpen, &QToolButton::clicked, this, &TFormLogin::BtnOpenClick);
    connect(BtnDele, &QToolButton::clicked, this, &TFormLogin::BtnDeleClick);
    // Only a pick by the user fills the password; selecting from code does not.
    connect(CmbBoxFileName, &QComboBox::activated, this, &TFormLogin::CmbBoxFileNameChange);
    // Both edits pass their key presses through eventFilter so that Enter starts the login from
    // either field.
    EditUserName->installEventFilter(this);
    EditPassword->installEventFilter(this);
}

void TFormLogin::FormCreate(const QStringList& arguments) {
    CmbBoxFileName->addItems(m_settings.keys(kFileSection));
    // A non-empty first argument takes priority: it is made absolute and selected, and the default
    // entry below is skipped.
    if (arguments.size() > 1 && !arguments.at(1).isEmpty()) {
        // Listed with its full path, as the settings file keeps paths.
        selectPath(QFileInfo(arguments.at(1)).absoluteFilePath());
        return;
    }
    // With no remembered files and no argument, the default data file next to the program is
    // offered, so the list is never empty at this point.
    if (CmbBoxFileName->count() == 0)
        CmbBoxFileName->addItem(platform::AppPaths::programFile(QStringLiteral("Tesmora.qvz")));
    CmbBoxFileName->setCurrentIndex(0);
}

std::unique_ptr<QWidget> TFormLogin::TakeMainForm() {
    return std::move(m_mainForm);
}

void TFormLogin::selectPath(const QString& path) {
    // Linear search with exact string comparison, so the same file spelt with different case or
    // separators is listed twice.
    for (int i = 0; i < CmbBoxFileName->count(); ++i)
        if (CmbBoxFileName->itemText(i) == path) {
            CmbBoxFileName->setCurrentIndex(i);
            return;
        }
    CmbBoxFileName->addItem(path);
    CmbBoxFileName->setCurrentIndex(CmbBoxFileName->count() - 1);
}

void TFormLogin::dropSelected() {
    const int index = CmbBoxFileName->currentIndex();
    // An index of -1 means nothing is selected, for example after the last entry was dropped.
    if (index < 0)
        return;
    const QString path = CmbBoxFileName->itemText(index);
    // The list entry is removed only when deleting the settings key succeeded, which keeps the
    // list and the settings file in step; on a reported failure the entry stays.
    if (!reportErrors(this,
                      [&] { m_settings.deleteKey(kFileSection, platform::IniName::path(path)); }))
        return;
    CmbBoxFileName->removeItem(index);
    // After a removal the selection falls back to the first entry, or to none when the list is now
    // empty.
    CmbBoxFileName->setCurrentIndex(CmbBoxFileName->count() > 0 ? 0 : -1);
}

void TFormLogin::CmbBoxFileNameChange() {
    const QString path = CmbBoxFileName->currentText();
    // With nothing selected, the password field keeps what it holds.
    if (path.isEmpty())
        return;
    // The lookup uses a section named after the path. If a password is stored there, it is filled
    // in and the field is locked. If none is stored, the field is cleared, enabled and focused for
    // typing.
    const QString password =
        m_settings.readString(platform::IniName::path(path), QStringLiteral("NeedLoginPswd"));
    EditPassword->setText(password);
    EditPassword->setEnabled(password.isEmpty());
    if (password.isEmpty())
        EditPassword->setFocus();
}

bool TFormLogin::eventFilter(QObject* watched, QEvent* event) {
    // Returns EditPasswordKeyPress's result, so only Return and Enter are swallowed and every
    // other key reaches the edit as usual.
    if ((watched == EditUserName || watched == EditPassword) && event->type() == QEvent::KeyPress)
        return EditPasswordKeyPress(static_cast<QKeyEvent*>(event)->key());
    return TwkmNeoForm::eventFilter(watched, event);
}

bool TFormLogin::EditPasswordKeyPress(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BtnOkClick();
        return true;
    default:
        return false;
    }
}

void TFormLogin::BtnOpenClick() {
    const QString chosen = platform::ui::Dialogs::openFile(this, QStringLiteral("选择岚舟随记文件"),
                                                           QStringLiteral("岚舟随记文件(*.qvz)"));
    // An empty result means the dialog was cancelled, and the list is left untouched.
    if (!chosen.isEmpty())
        selectPath(chosen);
}

void TFormLogin::BtnDeleClick() {
    dropSelected();
}

void TFormLogin::BtnCancelClick() {
    close();
}

void TFormLogin::BtnOkClick() {
    m_path = CmbBoxFileName->currentText();
    m_user = EditUserName->text();
    m_password = EditPassword->text();
    // An empty user name or password is ignored without any message.
    if (m_user.isEmpty() || m_password.isEmpty())
        return;
    // A path that is not an existing regular file is dropped from both the list and the settings
    // before the user is asked to pick again.
    if (!QFileInfo(m_path).isFile()) {
        platform::ui::Dialogs::message(
            this, QStringLiteral("指定的随记文件不存在。请重新选择岚舟随记文件！"));
        dropSelected();
        return;
    }
    const QString connStr = platform::db::ConnectionString::build(m_path, core::databasePassword());
    QString role;
    QString account;
    bool matched = false;
    // Listed before its content is checked: a file that then fails to open is
    // still offered at the next start. A settings file that cannot be written
    // is reported and does not keep the user out.
    reportErrors(this, [&] {
        m_settings.writeString(kFileSection, platform::IniName::path(m_path), QStringLiteral("0"));
    });
    // A failure while opening the file or checking the login is reported and returns focus to the
    // password field; matched stays false in that case.
    if (!reportErrors(this, [&] {
            matched = OpenDatabaseAndLogin(connStr, m_user, m_password, role, &account);
        })) {
        EditPassword->setFocus();
        return;
    }
    // On a match, the main window gets the account name returned by OpenDatabaseAndLogin rather
    // than m_user. It is stored for TakeMainForm, and this form closes.
    if (matched) {
        // Whoever logs in to an account is that account, however he spelt its name.
        m_mainForm = OpenMainWindow(connStr, role, m_path, account, m_password, m_records);
        close();
    } else {
        platform::ui::Dialogs::message(this, QStringLiteral("用户名和密码不匹配，请重新输入！"));
    }
    // Runs on both branches; after a successful close it has no visible effect.
    EditPassword->setFocus();
}

} // namespace core
