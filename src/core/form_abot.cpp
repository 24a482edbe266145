/*
 * Builds one dialog window that serves both as the about box and as the form for typing a new
 * password, plus the two free functions that open it in one mode or the other. The constructor
 * lays out a shared banner, both panels and an OK/Cancel row. SetMode then hides one panel and
 * sets the caption, and Execute runs the window modally and reports which button closed it. Clicks
 * on the two link labels are caught by the event filter and passed to the ShellCommands given at
 * construction, which the form holds only by reference.
 */
#include "core/form_abot.h"

#include "controls/grad_btn.h"
#include "core/product_banner.h"
#include "core/product_texts.h"
#include "core/shell_commands.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace core {

namespace {

const QString kAboutCaption = QStringLiteral("关于岚舟随记");
const QString kChangePasswordCaption = QStringLiteral("岚舟随记→更改密码");
// Caps both new-password fields through setMaxLength, so neither entry that
// ShowChangePasswordDialog returns is longer than 12 characters.
const int kPasswordLength = 12;

// Fixed dialog border, normal window state and a 380 by 220 panel; the caption set here is
// overwritten by the SetMode call at the end of FormCreate.
platform::NeoFormDesign abotDesign() {
    platform::NeoFormDesign design;
    design.caption = kAboutCaption;
    design.borderStyle = platform::bsDialog;
    design.windowState = platform::wsNormal;
    design.panelSize = QSize(380, 220);
    return design;
}

// Scales the pixmap to fit a size-by-size square, keeping its aspect ratio, then fixes the label
// to that square, so a non-square image leaves blank space rather than resizing the layout.
QLabel* picture(QWidget* parent, const QPixmap& pixmap, int size) {
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(size, size);
    return label;
}

// Fixes the button to its own size hint so the layout neither stretches nor squeezes it.
controls::TGradBtn* gradientButton(QWidget* parent, const QString& caption) {
    auto* button = new controls::TGradBtn(parent);
    button->SetCaption(caption);
    button->setFixedSize(button->sizeHint());
    return button;
}

} // namespace

TFormAbot::TFormAbot(ShellCommands& shell, QWidget* parent)
    : TwkmNeoForm(abotDesign(), parent), m_shell(shell) {
    // Runs after the base constructor, so PanelBkGnd, ImageIcon and LabelCaption already exist
    // when FormCreate uses them.
    FormCreate();
}

void TFormAbot::FormCreate() {
    PanelBkGnd->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #8aa6c4; padding: 2px 4px; "
                       "background: white; lineedit-password-character: 42; }"));
    ImageLogo = picture(PanelBkGnd, ImageIcon->pixmap(), 48);
    ImageLogo->setToolTip(kApplicationTitle);
    LblBuild = new QLabel(kApplicationTitle + QLatin1Char(' ') + kVersionText + QLatin1Char(' ') +
                              programBuildTime(),
                          PanelBkGnd);
    PanelOwland = productBanner(PanelBkGnd, LblBuild, ImageLogo);
    // Both panels are built and added to the body layout; SetMode later shows exactly one of them.
    PanelChangePwd = CreatePasswordPanel();
    PanelShowAbout = CreateAboutPanel();
    BtnOk = gradientButton(PanelBkGnd, QStringLiteral("确定"));
    BtnCancel = gradientButton(PanelBkGnd, QStringLiteral("取消"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addSpacing(8);
    buttons->addWidget(BtnCancel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 14, 20, 12);
    body->addWidget(PanelChangePwd);
    body->addWidget(PanelShowAbout);
    body->addStretch();
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(PanelBkGnd);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelOwland);
    layout->addLayout(body);

    connect(BtnOk, &controls::TGradBtn::clicked, this, &TFormAbot::BtnOKClick);
    connect(BtnCancel, &controls::TGradBtn::clicked, this, &TFormAbot::BtnCancelClick);
    // Leaves the form in about mode by default; the free functions below call SetMode again with
    // the mode they need.
    SetMode(false, kAboutCaption);
}

QWidget* TFormAbot::CreatePasswordPanel() {
    auto* panel = new QWidget(PanelBkGnd);
    EditNewPassword1 = new QLineEdit(panel);
    EditNewPassword2 = new QLineEdit(panel);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(10);
    int row = 0;
    // Each pair ties a caption to its edit so the label, its buddy and the accessible name stay in
    // step; the first pair goes to grid row 0, the second to row 1.
    for (const auto& [caption, edit] :
         {std::pair{QStringLiteral("密码更改为"), EditNewPassword1},
          std::pair{QStringLiteral("请确认一遍"), EditNewPassword2}}) {
        edit->setMaxLength(kPasswordLength);
        edit->setEchoMode(QLineEdit::Password);
        edit->setAccessibleName(caption);
        auto* label = new QLabel(caption, panel);
        label->setBuddy(edit);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        ++row;
    }
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    QLabel* key = picture(panel, ImageIcon->pixmap(), 40);
    key->setToolTip(kChangePasswordCaption);
    layout->addWidget(key, 0, Qt::AlignTop);
    layout->addLayout(fields, 1);
    return panel;
}

QWidget* TFormAbot::CreateAboutPanel() {
    auto* panel = new QWidget(PanelBkGnd);
    LblNotice = new QLabel(kMakerNotice, panel);
    LblNotice->setWordWrap(true);
    LblHomepage = link(panel, kMakerHomePage, QStringLiteral("访问作者的技术主页"));
    LblEmail = link(panel, kMakerEmail, QStringLiteral("给作者发送电子邮件"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(LblNotice);
    layout->addWidget(LblHomepage, 0, Qt::AlignLeft);
    layout->addWidget(LblEmail, 0, Qt::AlignLeft);
    return panel;
}

QLabel* TFormAbot::link(QWidget* parent, const QString& text, const QString& hint) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(hint);
    label->setAccessibleDescription(hint);
    // A label has no click signal, so its mouse events are routed to eventFilter, which turns a
    // release into the matching shell command.
    label->installEventFilter(this);
    return label;
}

void TFormAbot::SetMode(bool changePassword, const QString& caption) {
    LabelCaption->setText(caption);
    setWindowTitle(caption);
    PanelChangePwd->setVisible(changePassword);
    PanelShowAbout->setVisible(!changePassword);
    // Focus goes to the first password field only in password mode; the about panel has no field
    // to focus.
    if (changePassword)
        EditNewPassword1->setFocus();
}

bool TFormAbot::Execute() {
    // Reset before showing, so a form run twice does not report the previous run's OK; closing the
    // window by its frame leaves it false.
    m_accepted = false;
    ShowModal();
    return m_accepted;
}

void TFormAbot::BtnOKClick() {
    m_accepted = true;
    close();
}

void TFormAbot::BtnCancelClick() {
    m_accepted = false;
    close();
}

void TFormAbot::LblHomepageClick() {
    m_shell.MenuHelpHomePageClick();
}

void TFormAbot::LblEmailClick() {
    m_shell.MenuHelpEmailtoClick();
}

bool TFormAbot::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on one of the two link labels counts as a click; other buttons
    // and other watched objects fall through to the base filter.
    if ((watched == LblHomepage || watched == LblEmail) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == LblHomepage)
            LblHomepageClick();
        else
            LblEmailClick();
        // Consumed, so the label does not also handle the release.
        return true;
    }
    return TwkmNeoForm::eventFilter(watched, event);
}

bool ShowChangePasswordDialog(ShellCommands& shell, QString& password1, QString& password2) {
    TFormAbot form(shell);
    // The mode must be set before Execute, because Execute blocks until the form closes.
    form.SetMode(true, kChangePasswordCaption);
    if (!form.Execute())
        return false;
    // Read after the modal run returns, from the form object on this stack frame; both texts are
    // returned as typed, without comparing them, so any match check is the caller's job.
    password1 = form.EditNewPassword1->text();
    password2 = form.EditNewPassword2->text();
    return true;
}

bool ShowAboutDialog(ShellCommands& shell) {
    TFormAbot form(shell);
    form.SetMode(false, kAboutCaption);
    // Returns whether OK closed the box, although the about box gathers no input.
    return form.Execute();
}

} // namespace core
