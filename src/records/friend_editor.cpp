/*
 * Builds and drives the contact editor over the workspace's record query. The constructor lays out
 * the photo, name, date, contact and role fields on the panel and wires the photo's context menu
 * and double click. ShowFriendRecord copies the current row into the fields. SaveFriendRecord
 * checks the name, then in one transaction carries a rename into other tables and writes the row,
 * and finally updates the login state when users renamed their own account. Photo changes bypass
 * Save: each is checked as JPEG, shown, and posted to the row at once, with failures in the menu
 * and double-click handlers reported over the window.
 */
#include "records/friend_editor.h"

#include "controls/combo_calendar.h"
#include "core/account_name.h"
#include "core/error_report.h"
#include "core/schema.h"
#include "core/workspace.h"
#include "platform/regular_file.h"
#include "platform/ui/dialogs.h"
#include "records/contact_names.h"
#include "records/contact_pictures.h"
#include "records/contact_rename.h"
#include "records/editor_fields.h"
#include "records/editor_layout.h"
#include "records/editor_messages.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>

namespace records {

namespace {

const QString kNoName = QStringLiteral("保存失败！姓名不能为空。");
const QString kNameTaken = QStringLiteral("保存失败！姓名已经存在。");
const QString kNotJpeg = QStringLiteral("图片不是JPEG格式，无法显示。");
const QString kPhotoHint = QStringLiteral("右键或双击选择性别头像");
const QString kEmptyDateHint = QStringLiteral("生日在1899-12-30时相当于生日为空");
const QString kChoosePhoto = QStringLiteral("选择头像文件（建议正方形图片）");
const QString kJpegFilter = QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)");

} // namespace

FriendEditor::FriendEditor(core::Workspace& workspace, QWidget& window, QWidget* panel)
    : ImgMan(builtInPortrait(Portrait::Man)), ImgWoman(builtInPortrait(Portrait::Woman)),
      m_workspace(workspace), m_window(window), m_panel(panel) {
    EditorLayout layout(panel);
    ImgPhoto = new QLabel;
    ImgPhoto->setScaledContents(true);
    ImgPhoto->setFixedSize(66, 78);
    ImgPhoto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ImgPhoto->setFrameShape(QFrame::Box);
    ImgPhoto->setToolTip(kPhotoHint);
    ImgPhoto->setAccessibleName(kPhotoHint);
    // The photo spans every layout row of the first column.
    layout.addCaptioned(ImgPhoto, QStringLiteral("ImgPhoto"), QString(), 0, 0, 1,
                        EditorLayout::kRows);

    EditFriendName = layout.addEdit("EditFriendName", "姓名", 0, 1);
    ComboCalendarBirthday = layout.addDate("ComboCalendarBirthday", "生日", 1, 1);
    ComboCalendarEmployeeDate = layout.addDate("ComboCalendarEmployeeDate", "工作", 2, 1);
    for (controls::TFlatComboCalendar* date : {ComboCalendarBirthday, ComboCalendarEmployeeDate})
        date->setToolTip(kEmptyDateHint);
    EditFriendMobile = layout.addEdit("EditFriendMobile", "手机", 0, 2);
    EditFriendTelephone = layout.addEdit("EditFriendTelephone", "固话", 1, 2);
    EditFriendEmail = layout.addEdit("EditFriendEmail", "信箱", 2, 2);
    EditFriendPost = layout.addEdit("EditFriendPost", "职务", 0, 3);
    EditFriendEmployeeID = layout.addEdit("EditFriendEmployeeID", "工号", 1, 3);
    EditFriendCollege = layout.addEdit("EditFriendCollege", "来自", 2, 3);
    ComboBoxFriendClass = newPickList(false);
    // The stored Class value is matched against these entries when a row is shown.
    ComboBoxFriendClass->addItems({"A", "B", "C", "D", "E", "F", "G"});
    layout.addCaptioned(ComboBoxFriendClass, QStringLiteral("ComboBoxFriendClass"),
                        QStringLiteral("角色"), 0, 4);

    PopupMenuSexual = new QMenu(ImgPhoto);
    PopupMenuSexual->setObjectName(QStringLiteral("PopupMenuSexual"));
    PopupMenuMan = PopupMenuSexual->addAction(QStringLiteral("男&"));
    PopupMenuMan->setObjectName(QStringLiteral("PopupMenuMan"));
    PopupMenuWoman = PopupMenuSexual->addAction(QStringLiteral("女&"));
    PopupMenuWoman->setObjectName(QStringLiteral("PopupMenuWoman"));
    // Wraps a member handler so that an exception thrown inside it is reported over m_window
    // instead of leaving the Qt signal.
    auto guarded = [this](void (FriendEditor::*handler)()) {
        return [this, handler] { core::reportErrors(&m_window, [&] { (this->*handler)(); }); };
    };
    // With ImgPhoto as the context object, these connections end when the photo label is
    // destroyed.
    QObject::connect(PopupMenuMan, &QAction::triggered, ImgPhoto,
                     guarded(&FriendEditor::PopupMenuManClick));
    QObject::connect(PopupMenuWoman, &QAction::triggered, ImgPhoto,
                     guarded(&FriendEditor::PopupMenuWomanClick));
    // Only with CustomContextMenu does the label emit customContextMenuRequested. The point it
    // carries is in label coordinates, so it is mapped to global ones for popup.
    ImgPhoto->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        ImgPhoto, &QWidget::customContextMenuRequested, PopupMenuSexual,
        [this](const QPoint& at) { PopupMenuSexual->popup(ImgPhoto->mapToGlobal(at)); });
    whenDoubleClicked(ImgPhoto, guarded(&FriendEditor::ImgPhotoDblClick));
}

// The role box and the two dates are left out of this list.
QList<QWidget*> FriendEditor::SavingFields() const {
    return {EditFriendName,      EditFriendEmployeeID, EditFriendPost,   EditFriendMobile,
            EditFriendTelephone, EditFriendEmail,      EditFriendCollege};
}

// A closed or empty query has no current row to show or write.
bool FriendEditor::hasRows() const {
    const platform::db::Query& row = m_workspace.rsCorvel;
    return row.isActive() && !row.isEmpty();
}

// Compares the stored Name, not the edited text, so it tells whose account the row was before any
// rename.
bool FriendEditor::isOwnAccount() const {
    return core::isAccountName(m_workspace.rsCorvel.field(QStringLiteral("Name")).asString(),
                               m_workspace.LoginState.CurrentUser);
}

void FriendEditor::ShowFriendRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    QByteArray photo;
    // Without a row the fields keep their previous text, and the photo stays empty, so the man
    // picture is shown.
    if (hasRows()) {
        EditFriendName->setText(row.field(QStringLiteral("Name")).asString());
        loadStoredDate(ComboCalendarBirthday, row.field(QStringLiteral("Birthday")));
        loadStoredDate(ComboCalendarEmployeeDate, row.field(QStringLiteral("EmployeeDate")));
        EditFriendCollege->setText(row.field(QStringLiteral("College")).asString());
        EditFriendMobile->setText(row.field(QStringLiteral("Mobile")).asString());
        EditFriendTelephone->setText(row.field(QStringLiteral("Telephone")).asString());
        EditFriendEmail->setText(row.field(QStringLiteral("Email")).asString());
        EditFriendPost->setText(row.field(QStringLiteral("Post")).asString());
        EditFriendEmployeeID->setText(row.field(QStringLiteral("EmployeeID")).asString());
        selectStoredValue(ComboBoxFriendClass, row.field(QStringLiteral("Class")).asString());
        // Nobody grants himself another role.
        ComboBoxFriendClass->setEnabled(!isOwnAccount());
        photo = row.field(QStringLiteral("Photo")).asBytes();
    }
    // An empty Photo column falls back to the man picture. A stored photo that is not JPEG is
    // reported and the previous picture stays.
    showPhoto(photo.isEmpty() ? ImgMan : photo);
}

bool FriendEditor::showPhoto(const QByteArray& jpeg) {
    QImage picture;
    // Empty data fails here too, so showPhoto never shows a blank picture.
    if (!picture.loadFromData(jpeg, "JPEG")) {
        core::showError(&m_window, kNotJpeg);
        return false;
    }
    ImgPhoto->setPixmap(QPixmap::fromImage(picture));
    return true;
}

void FriendEditor::SaveFriendRecord() {
    platform::db::Query& row = m_workspace.rsCorvel;
    const QString name = EditFriendName->text();
    if (name.isEmpty()) {
        showRefusal(&m_window, kNoName);
        return;
    }
    // Both refusals come before the transaction opens, so nothing is written.
    if (contactNameTaken(m_workspace.ADOConnection, name,
                         row.field(QStringLiteral("id")).asString())) {
        showRefusal(&m_window, kNameTaken);
        return;
    }
    // Read before the row is edited, so that a rename can be detected by comparing with the edited
    // text.
    const QString oldName = row.field(QStringLiteral("Name")).asString();
    // Taken before writeFields. Once the row holds the new name, isOwnAccount would compare it
    // against the old CurrentUser and return false.
    const bool ownAccount = isOwnAccount();
    // The rename carried into other tables and the row's own write are committed together by the
    // commit below.
    platform::db::Transaction transaction(m_workspace.ADOConnection);
    if (oldName != name)
        carryContactRename(m_workspace.ADOConnection, oldName, name);
    row.edit();
    writeFields(ownAccount);
    postOrCancel(row);
    transaction.commit();
    // The login state follows only after the commit, so its diary tables are taken from a name
    // that is now stored.
    if (ownAccount && oldName != name)
        followOwnRename(name);
}

void FriendEditor::writeFields(bool ownAccount) {
    platform::db::Query& row = m_workspace.rsCorvel;
    saveText(row.field(QStringLiteral("Name")), EditFriendName);
    saveStoredDate(ComboCalendarBirthday, row.field(QStringLiteral("Birthday")));
    saveStoredDate(ComboCalendarEmployeeDate, row.field(QStringLiteral("EmployeeDate")));
    saveTexts(row, {{"College", EditFriendCollege},
                    {"Mobile", EditFriendMobile},
                    {"Telephone", EditFriendTelephone},
                    {"Email", EditFriendEmail},
                    {"Post", EditFriendPost},
                    {"EmployeeID", EditFriendEmployeeID}});
    // Users' own role is never written, matching the role box that ShowFriendRecord disables for
    // them.
    if (!ownAccount)
        saveText(row.field(QStringLiteral("Class")), ComboBoxFriendClass);
}

// Each diary table name is derived from the user name, so all three are rebuilt from the new one.
void FriendEditor::followOwnRename(const QString& newName) {
    core::TLoginState& state = m_workspace.LoginState;
    state.CurrentUser = newName;
    state.DiaryTable = core::schema::diaryTable(newName);
    state.DiaryNoteTable = core::schema::diaryNoteTable(newName);
    state.DiarySummaryTable = core::schema::diarySummaryTable(newName);
}

// A hidden or disabled panel means the editor is not in use, so the photo menu and double click do
// nothing then.
bool FriendEditor::photoMayChange() const {
    return hasRows() && m_panel->isVisible() && m_panel->isEnabled();
}

// The photo is posted at once, without waiting for Save.
void FriendEditor::storePhoto(const QByteArray& jpeg) {
    platform::db::Query& row = m_workspace.rsCorvel;
    row.edit();
    row.field(QStringLiteral("Photo")).setBytes(jpeg);
    postOrCancel(row);
}

void FriendEditor::ImgPhotoDblClick() {
    if (!photoMayChange())
        return;
    const QString path = platform::ui::Dialogs::openFile(&m_window, kChoosePhoto, kJpegFilter);
    if (path.isEmpty())
        return;
    QFile file;
    // An empty result means the file was opened. Otherwise it holds the reason, which goes into
    // the error text.
    const QString refused = platform::openRegularFile(file, path);
    if (!refused.isEmpty()) {
        core::showError(&m_window, platform::unreadableFileText(path, refused));
        return;
    }
    const QByteArray jpeg = file.readAll();
    // The file filter is only a hint: a file that does not decode as JPEG is reported by showPhoto
    // and not stored.
    if (showPhoto(jpeg))
        storePhoto(jpeg);
}

void FriendEditor::PopupMenuManClick() {
    if (!photoMayChange())
        return;
    // Built-in pictures are stored even though the result of showing them is not checked.
    showPhoto(ImgMan);
    storePhoto(ImgMan);
}

void FriendEditor::PopupMenuWomanClick() {
    if (!photoMayChange())
        return;
    showPhoto(ImgWoman);
    storePhoto(ImgWoman);
}

} // namespace records
