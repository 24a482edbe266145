/*
 * A dialog that requests a quantity of one material for one of the user's projects. The
 * constructor builds the widgets once through FormCreate; FormShow runs on each showing, filling
 * the labels from MaterialName and MaterialSpec and listing the user's open projects of today, so
 * the caller sets MaterialId, MaterialName and MaterialSpec before showing it. Submitting rereads
 * the stock, checks quantity and project, inserts a request row into my_application and closes;
 * any failed check leaves the dialog open with a message in the hint line.
 */
#include "records/form_application.h"

#include "core/account_name.h"
#include "core/record_ids.h"
#include "core/workspace.h"
#include "platform/db/sql_text.h"
#include "records/dialog_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace records {

using platform::db::sqlDate;
using platform::db::sqlNumber;
using platform::db::sqlText;

namespace {

// %1 is used twice, both times with today's date, so only projects running today are listed; %2 is
// the account comparison after a.person.
const QString kSelectOpenProjects = QStringLiteral(
    "Select department, project From qs_project as a left join my_department as b on "
    "a.departmentid = b.id Where a.DateEnd>=%1 and a.DateBegin<=%1 And a.person%2 And "
    "a.status='F' Order By a.Project");
// The stock column of the one material whose id fills %1.
const QString kSelectStock = QStringLiteral("Select sy From qs_library Where id=%1");
// The seven placeholders follow the column list, filled in the same order in BtnApplicationClick.
const QString kInsertRequest = QStringLiteral(
    "Insert Into my_application (ID,BM,BB,SL,XM,SQ,RQSQ) Values(%1,%2,%3,%4,%5,%6,%7)");

const QString kStockShort = QStringLiteral("申领数量大于库存数量，申领失败！");
const QString kQuantityTooSmall = QStringLiteral("申领数量必须大于1，申领失败！");
const QString kNoProject = QStringLiteral("必须输入所属项目！");

// The range of the quantity edit, which starts at the minimum.
constexpr int kMinimumQuantity = 1;
constexpr int kMaximumQuantity = 512;

// Nothing above the range can be typed; below it 0 or nothing may stand,
// which submitting refuses.
class QuantityValidator : public QIntValidator {
public:
    using QIntValidator::QIntValidator;
    // Any Intermediate input whose number lies above top is turned into Invalid, so with top 512 a
    // text such as "600" is refused as typed, while "0" or an empty text stays Intermediate.
    State validate(QString& input, int& pos) const override {
        const State state = QIntValidator::validate(input, pos);
        return state == Intermediate && input.toInt() > top() ? Invalid : state;
    }
};

} // namespace

TFormApplication::TFormApplication(core::Workspace& workspace, QWidget* owner)
    : RecordDialog(QStringLiteral("物料申领"), QSize(340, 200), owner), m_workspace(workspace),
      ADOQuery(workspace.ADOConnection) {
    FormCreate();
}

void TFormApplication::FormCreate() {
    LblMC = new QLabel(PanelBkGnd);
    LblPH = new QLabel(PanelBkGnd);
    FlatInteger = new QLineEdit(QString::number(kMinimumQuantity), PanelBkGnd);
    FlatInteger->setValidator(
        new QuantityValidator(kMinimumQuantity, kMaximumQuantity, FlatInteger));
    FlatInteger->setAlignment(Qt::AlignRight);
    FlatInteger->setAccessibleName(QStringLiteral("报领数量"));
    ComboBoxXM = new QComboBox(PanelBkGnd);
    // Not editable, so only a listed project can be chosen.
    ComboBoxXM->setEditable(false);
    ComboBoxXM->setAccessibleName(QStringLiteral("应用项目"));
    LblHint = new QLabel(QStringLiteral("操作提示"), PanelBkGnd);
    LblHint->setStyleSheet(QStringLiteral("color: #b03020;"));
    BtnApplication = flatButton(PanelBkGnd, QStringLiteral("提交"));
    BtnApplication->hide(); // the opener shows it
    BtnCancel = flatButton(PanelBkGnd, QStringLiteral("取消"));

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(10);
    fields->addWidget(LblMC, 0, 0, 1, 2);
    fields->addWidget(LblPH, 1, 0, 1, 2);
    int row = 2;
    // Each caption gets its field as buddy, on rows 2 and 3; the hint line takes the row after
    // them.
    for (const auto& [caption, field] :
         {std::pair<QString, QWidget*>{QStringLiteral("报领数量："), FlatInteger},
          std::pair<QString, QWidget*>{QStringLiteral("应用项目："), ComboBoxXM}}) {
        auto* label = new QLabel(caption, PanelBkGnd);
        label->setBuddy(field);
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    }
    fields->addWidget(LblHint, row, 0, 1, 2);
    // Column 1 stretches so the fields take the spare width.
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnApplication);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(PanelBkGnd);
    layout->setContentsMargins(20, 14, 20, 12);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    bindEvent(BtnApplication, &QPushButton::clicked, this, &TFormApplication::BtnApplicationClick);
    bindEvent(BtnCancel, &QPushButton::clicked, this, &TFormApplication::BtnCancelClick);
}

void TFormApplication::FormShow() {
    LblMC->setText(QStringLiteral("物料名称：") + MaterialName);
    LblPH->setText(QStringLiteral("物料牌号：") + MaterialSpec);
    // Closed before the statement changes and reopened on each showing, so the list follows the
    // current date.
    ADOQuery.close();
    ADOQuery.setSql(kSelectOpenProjects.arg(
        sqlDate(QDate::currentDate()), core::sqlIsAccount(m_workspace.LoginState.CurrentUser)));
    ADOQuery.open();
    // Each project keeps the department of its membership row.
    ComboBoxXM->clear();
    // The project name is the item text and its department is kept as item data, read back when
    // submitting.
    for (ADOQuery.first(); !ADOQuery.eof(); ADOQuery.next())
        ComboBoxXM->addItem(ADOQuery.field(QStringLiteral("project")).asString(),
                            ADOQuery.field(QStringLiteral("department")).asString());
    // With no item chosen the current text is empty, so submitting is refused until a project is
    // picked.
    ComboBoxXM->setCurrentIndex(-1);
}

// Runs a fresh query on each call so the check uses the stock as it is now.
int TFormApplication::stock() {
    ADOQuery.close();
    ADOQuery.setSql(kSelectStock.arg(sqlText(MaterialId)));
    ADOQuery.open();
    return int(ADOQuery.field(QStringLiteral("sy")).asInteger());
}

void TFormApplication::BtnApplicationClick() {
    // toInt gives 0 for an empty text.
    const int quantity = FlatInteger->text().toInt();
    // Checks run in order stock, quantity, project, and the first that fails sets the hint and
    // returns without writing; with a stock of 3 and a quantity of 5 the stock message shows.
    if (stock() < quantity) {
        LblHint->setText(kStockShort);
        return;
    }
    // An empty quantity edit arrives here as 0.
    if (quantity < kMinimumQuantity) {
        LblHint->setText(kQuantityTooSmall);
        return;
    }
    if (ComboBoxXM->currentText().isEmpty()) {
        LblHint->setText(kNoProject);
        return;
    }
    // Stored in the public member, so the opener can read the department after the dialog closes.
    DepartmentName = ComboBoxXM->currentData().toString();
    // The request gets a new id, the department, the material, the quantity as a number, the
    // project name, the user and today's date.
    m_workspace.ADOCommand.execute(kInsertRequest.arg(
        sqlText(core::newRecordId()), sqlText(DepartmentName), sqlText(MaterialId),
        sqlNumber(qlonglong(quantity)), sqlText(ComboBoxXM->currentText()),
        sqlText(m_workspace.LoginState.CurrentUser), sqlDate(QDate::currentDate())));
    close();
}

void TFormApplication::BtnCancelClick() {
    close();
}

} // namespace records
