#pragma once

#include "records/record_editor.h"

#include <QByteArray>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QWidget;

namespace controls {
class TDefineEdit;
}

namespace core {
class Workspace;
}

namespace records {

// The contact editor of a department's members: names are unique and
// never the built-in account's; a rename follows the account into
// everything it owns. The photo is a JPEG picture, from a file or one of
// two built-in pictures, stored as soon as it is chosen.
class FriendEditor final : public RecordEditor {
public:
    FriendEditor(core::Workspace& workspace, QWidget& window, QWidget* panel);

    QLabel* ImgPhoto;
    QMenu* PopupMenuSexual;
    QAction* PopupMenuMan;
    QAction* PopupMenuWoman;
    controls::TDefineEdit* EditFriendName;
    controls::TFlatComboCalendar* ComboCalendarBirthday;
    controls::TFlatComboCalendar* ComboCalendarEmployeeDate;
    controls::TDefineEdit* EditFriendCollege;
    controls::TDefineEdit* EditFriendMobile;
    controls::TDefineEdit* EditFriendTelephone;
    controls::TDefineEdit* EditFriendEmail;
    controls::TDefineEdit* EditFriendPost;
    controls::TDefineEdit* EditFriendEmployeeID;
    QComboBox* ComboBoxFriendClass;
    // The built-in pictures' JPEG data.
    const QByteArray ImgMan;
    const QByteArray ImgWoman;

    void Show() override { ShowFriendRecord(); }
    void Save() override { SaveFriendRecord(); }
    QList<QWidget*> SavingFields() const override;

    void ShowFriendRecord();
    void SaveFriendRecord();
    void ImgPhotoDblClick();
    void PopupMenuManClick();
    void PopupMenuWomanClick();

private:
    bool hasRows() const;
    // Whether the current row is the logged-in user's own account.
    bool isOwnAccount() const;
    bool photoMayChange() const;
    // Shows `jpeg`; false, once reported, when it is no JPEG picture.
    bool showPhoto(const QByteArray& jpeg);
    void storePhoto(const QByteArray& jpeg);
    void writeFields(bool ownAccount);
    // The logged-in user renamed himself: his name and diary tables follow.
    void followOwnRename(const QString& newName);

    core::Workspace& m_workspace;
    QWidget& m_window;
    QWidget* m_panel;
};

} // namespace records
