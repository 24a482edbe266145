#pragma once

#include "core/main_window_parts.h"
#include "platform/ini_file.h"
#include "platform/neo_form.h"

#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace core {

// The first window: pick a data file from the remembered list or browse for
// one, type a user name and password, and open the main window.
class TFormLogin : public platform::TwkmNeoForm {
    Q_OBJECT
public:
    // `arguments` is the command line; its first argument is a data file to
    // preselect. The main window it opens gets the record subsystem `records` builds.
    TFormLogin(const QStringList& arguments, RecordHooksFactory records, QWidget* parent = nullptr);
    ~TFormLogin() override;

    QComboBox* CmbBoxFileName;
    QToolButton* BtnOpen;
    QToolButton* BtnDele;
    QLineEdit* EditUserName;
    QLineEdit* EditPassword;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QLabel* LblBuild;

    // The main window a successful login opened, handed to the caller.
    std::unique_ptr<QWidget> TakeMainForm();

    void BtnOkClick();
    void BtnCancelClick();
    void BtnOpenClick();
    void BtnDeleClick();
    void CmbBoxFileNameChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QStringList& arguments);
    void buildControls();
    bool EditPasswordKeyPress(int key);
    // Lists `path` unless it is listed already, spelt exactly so, and selects it.
    void selectPath(const QString& path);
    // Drops the selected entry from the list and the settings file.
    void dropSelected();

    platform::IniFile m_settings;
    RecordHooksFactory m_records;
    std::unique_ptr<QWidget> m_mainForm;
    QString m_path;
    QString m_user;
    QString m_password;
};

} // namespace core
