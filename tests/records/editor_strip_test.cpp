/*
 * Lays out each editor strip at two window sizes and checks that its directly owned visible
 * widgets fit inside it, are no smaller than their minimum size hints, and do not overlap. It also
 * checks that every caption label is wide enough for its full text. A second test checks that the
 * edit strip keeps one height across four views. The parameterised fixture selects a tree path,
 * optionally moves the shared recordset to a given row, and processes events so the layout settles
 * before anything is measured.
 */
#include "core/main_controls.h"
#include "platform/widgets/dc_tree.h"
#include "support/filled_window_fixture.h"
#include "support/sample_data.h"

#include <QApplication>
#include <QLabel>

using namespace core;

namespace {

// One case: which sub-panel to measure, the tree path that shows it, the user to open as, and an
// optional row.
struct StripCase {
    friend void PrintTo(const StripCase& c, std::ostream* out) { *out << c.name; }

    const char* name;
    EditPanel panel;
    QStringList path;
    const char* user;
    const char* rowId; // the row to stand on, or null for the first
};

class EditorStripTest : public FilledWindowFixture,
                        public ::testing::WithParamInterface<StripCase> {
protected:
    // Selects the view, then walks rsCorvel from the first row and stops on the row whose ID
    // column matches. Processing events afterwards lets the editor refresh and lay out before it
    // is measured.
    void showEditor() {
        const StripCase& c = GetParam();
        select(controls().TreeCorvel, c.path);
        if (c.rowId) {
            platform::db::Query& rows = workspace().rsCorvel;
            for (rows.first(); !rows.eof(); rows.next())
                if (rows.field(QStringLiteral("ID")).asString() == QLatin1String(c.rowId))
                    break;
        }
        QApplication::processEvents();
    }
};

// Labels failures with the widget's object name, or with its class name when it has none.
QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Every field and caption of the editor shown lies inside its sub-panel at
// no less than its smallest size, none covers another, and every caption
// shows its whole text.
TEST_P(EditorStripTest, FieldsAreWholeAndApart) {
    const StripCase& c = GetParam();
    openFilled(fillSampleData, QString::fromUtf8(c.user));
    QWidget* panel = controls().panel(c.panel);
    // A small and a large window; SCOPED_TRACE tags every failure with the width it occurred at.
    for (QSize size : {QSize(1024, 748), QSize(1400, 900)}) {
        SCOPED_TRACE(size.width());
        form().resize(size);
        // The editor is shown again after each resize, so its layout runs for the new size.
        showEditor();
        ASSERT_TRUE(controls().PanelEdit->isVisible());
        ASSERT_TRUE(panel->isVisible());
        EXPECT_GE(panel->height(), panel->sizeHint().height());
        EXPECT_TRUE(controls().PanelEdit->rect().contains(panel->geometry()));
        QList<QWidget*> shown;
        // Only direct children that are visible are measured; widgets nested inside them are left
        // out.
        for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown << w;
        // At least four shown widgets keeps an empty or half-built panel from passing the
        // remaining checks by default.
        ASSERT_GE(shown.size(), 4);
        for (int i = 0; i < shown.size(); ++i) {
            const QWidget* w = shown[i];
            EXPECT_TRUE(panel->rect().contains(w->geometry())) << nameOf(w).toStdString();
            // A picture stretches to its place; everything else keeps its size.
            const auto* label = qobject_cast<const QLabel*>(w);
            if (label && label->hasScaledContents())
                continue;
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << nameOf(w).toStdString();
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << nameOf(w).toStdString();
            // A caption must be as wide as its size hint, not just its minimum hint, so none of
            // its text is cut.
            if (label)
                EXPECT_GE(label->width(), label->sizeHint().width()) << nameOf(w).toStdString();
        }
        // Every pair is checked once; for example, six shown widgets give fifteen comparisons.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << nameOf(shown[i]).toStdString() << " covers "
                    << nameOf(shown[j]).toStdString();
    }
}

// Only the work case stands on a given row and opens as another user; the other cases use the
// first row.
INSTANTIATE_TEST_SUITE_P(
    EveryEditor, EditorStripTest,
    ::testing::Values(
        StripCase{"plan", EditPanel::Plan, {"计划安排－计划日历", "项目管理"}, "tesmora", nullptr},
        StripCase{
            "work", EditPanel::Work, {"计划安排－计划日历", "项目管理", "岚舟项目"}, "李四", "W2"},
        StripCase{
            "friend", EditPanel::Friend, {"人力资源－生日日历", "研发部"}, "tesmora", nullptr},
        StripCase{
            "money", EditPanel::Money, {"迷你财务－财务日历", "本年账目"}, "tesmora", nullptr},
        StripCase{"bank", EditPanel::Bank, {"迷你财务－财务日历", "银行帐号"}, "tesmora", nullptr},
        StripCase{"book", EditPanel::Book, {"物料管理－采购日历", "当前库存"}, "tesmora", nullptr},
        StripCase{"file",
                  EditPanel::File,
                  {"资料管理－上传日历", "资料管理", "设计文档"},
                  "tesmora",
                  nullptr},
        StripCase{"support", EditPanel::Support, {"保障条件－保障日历"}, "tesmora", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

using EditorStripHeightTest = FilledWindowFixture;

// The height in the plan view is the reference, and three other views must show the strip at that
// same height.
TEST_F(EditorStripHeightTest, TheStripKeepsOneHeightForEveryEditor) {
    openFilled(fillSampleData);
    select(controls().TreeCorvel, {"计划安排－计划日历", "项目管理"});
    const int height = controls().PanelEdit->height();
    for (const QStringList& path : {QStringList{"人力资源－生日日历", "研发部"},
                                    QStringList{"物料管理－采购日历", "当前库存"},
                                    QStringList{"迷你财务－财务日历", "银行帐号"}}) {
        select(controls().TreeCorvel, path);
        QApplication::processEvents();
        EXPECT_TRUE(controls().PanelEdit->isVisible());
        EXPECT_EQ(controls().PanelEdit->height(), height) << path.last().toStdString();
    }
}

} // namespace
