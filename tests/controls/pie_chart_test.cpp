/*
 * Tests TPieChart, which parses "number label" lines into items, reports bad lines through
 * Dialogs, and draws a pie, a legend of labels and values, and a total. The fixture installs a
 * ScriptedResponder that records messages instead of showing them. It fixes an unantialiased font,
 * a white background, six slice colours and 50 px margins. Under these settings the helpers
 * compute where the legend starts, sample the pie at an angle and collect the colours in a legend
 * row. The accessible description lists the items and total, so each test also checks the text.
 */
#include "controls/cjk_font.h"
#include "controls/pie_chart.h"
#include "platform/ui/dialogs.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QtMath>

using controls::TPieChart;
using platform::ui::Dialogs;
using platform::ui::ScriptedResponder;

namespace {

// The main window's slice colours.
const QColor kColours[TPieChart::kColourCount] = {QColor(128, 0, 0),   QColor(0, 128, 0),
                                                  QColor(128, 128, 0), QColor(0, 0, 128),
                                                  QColor(128, 0, 128), QColor(0, 128, 128)};

class PieChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The responder must be in place before SetData parses, so bad-line messages are recorded.
        // TearDown removes it.
        Dialogs::setResponder(&responder);
        chart.resize(560, 320);
        QFont font = controls::cjkFont(QStringLiteral("宋体"), 12);
        // Without antialiasing, legend text pixels are exactly the row's colour, so rowColours
        // finds one colour per row.
        font.setStyleStrategy(QFont::NoAntialias);
        chart.setFont(font);
        QPalette white = chart.palette();
        white.setColor(QPalette::Window, Qt::white);
        chart.setPalette(white);
        chart.setAutoFillBackground(true);
        for (int i = 0; i < TPieChart::kColourCount; ++i)
            chart.SetColour(i + 1, kColours[i]);
        chart.SetMarginH(50);
        chart.SetMarginT(50);
        chart.SetMarginB(50);
        chart.SetTitle(QStringLiteral("本月各类支出"));
    }

    void TearDown() override { Dialogs::setResponder(nullptr); }

    QImage picture() { return chart.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Where the legend and the pie lie, for labels and values as given.
    int legendLeft(const QStringList& labels, const QList<double>& values) const {
        const QFontMetrics metrics(chart.font());
        int labelWidth = 0, valueWidth = 0;
        for (const QString& label : labels)
            labelWidth = qMax(labelWidth, metrics.horizontalAdvance(label));
        for (double value : values)
            valueWidth =
                qMax(valueWidth,
                     metrics.horizontalAdvance(TPieChart::valueText(platform::moneyOf(value))));
        // Legend left = width - 50 right margin - widest value - 5 gap - widest label. The total's
        // label and value take part in the widths.
        return chart.width() - 50 - valueWidth - 5 - labelWidth;
    }

    // The colour halfway out from the pie's centre at `degrees` counter-clockwise from three
    // o'clock.
    QColor sliceAt(const QImage& image, int legend, double degrees) const {
        // The pie starts at the 50 px margins and ends 45 px left of the legend, since its width
        // is legend + 5 - 100. A quarter of the width or height from the centre is halfway to the
        // edge. y is subtracted because image rows grow downward.
        const QRect pie(50, 50, legend + 5 - 100, chart.height() - 100);
        const QPointF centre = QRectF(pie).center();
        const double radians = qDegreesToRadians(degrees);
        return image.pixelColor(QPointF(centre.x() + pie.width() / 4.0 * std::cos(radians),
                                        centre.y() - pie.height() / 4.0 * std::sin(radians))
                                    .toPoint());
    }

    // The colours of the text in legend row `row`.
    QSet<QRgb> rowColours(const QImage& image, int legend, int row) const {
        // Legend rows are font height + 5 tall and start at the 50 px top margin.
        const int height = QFontMetrics(chart.font()).height() + 5;
        QSet<QRgb> colours;
        for (int y = 50 + height * row; y < 50 + height * (row + 1); ++y)
            for (int x = legend; x < chart.width() - 50; ++x)
                if (image.pixelColor(x, y) != Qt::white)
                    colours.insert(image.pixel(x, y));
        return colours;
    }

    QString description() {
        return QAccessible::queryAccessibleInterface(&chart)->text(QAccessible::Description);
    }

    ScriptedResponder responder;
    TPieChart chart;
};

// For a rejected line, value and label are not checked.
struct ParseCase {
    const char* line;
    bool accepted;
    double value;
    const char* label;
};

class PieChartParseTest : public ::testing::TestWithParam<ParseCase> {};

} // namespace

// Each line is parsed alone. A rejected line leaves no items and exactly one message with no icon.
TEST_P(PieChartParseTest, ReadsANumberAndALabel) {
    const ParseCase& c = GetParam();
    ScriptedResponder responder;
    Dialogs::setResponder(&responder);
    TPieChart chart;
    chart.SetData({QString::fromUtf8(c.line)});
    Dialogs::setResponder(nullptr);
    if (!c.accepted) {
        EXPECT_TRUE(chart.Items().isEmpty());
        ASSERT_EQ(responder.asked.size(), 1);
        EXPECT_EQ(responder.asked[0].text, QStringLiteral("原始数据错误。"));
        EXPECT_EQ(responder.asked[0].icon, platform::ui::Icon::None);
        return;
    }
    EXPECT_TRUE(responder.asked.isEmpty());
    ASSERT_EQ(chart.Items().size(), 1);
    EXPECT_DOUBLE_EQ(chart.Items()[0].value, c.value);
    EXPECT_EQ(chart.Items()[0].label, QString::fromUtf8(c.label));
}

// Spaces around the fields are dropped but kept inside the label, and a number alone gives an
// empty label. Quotes stay in the label verbatim. Thousands separators, suffixes, hex, inf, an
// overflowing 1e999 and an empty line are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Lines, PieChartParseTest,
    ::testing::Values(ParseCase{"30 甲", true, 30, "甲"},
                      ParseCase{"  -2.5   乙 丙  ", true, -2.5, "乙 丙"},
                      ParseCase{"5", true, 5, ""}, ParseCase{".5 半", true, 0.5, "半"},
                      ParseCase{"+1e3 千", true, 1000, "千"},
                      ParseCase{"7 O'Brien ' or '1'='1", true, 7, "O'Brien ' or '1'='1"},
                      ParseCase{"abc 丁", false, 0, ""}, ParseCase{"1,000 戊", false, 0, ""},
                      ParseCase{"12元 己", false, 0, ""}, ParseCase{"0x10 庚", false, 0, ""},
                      ParseCase{"inf 辛", false, 0, ""}, ParseCase{"1e999 壬", false, 0, ""},
                      ParseCase{"", false, 0, ""}));

// Ten characters with two decimals: "1234.50" is 7 characters, padded by 3 leading spaces.
TEST(PieChart, ValuesShowTwoDecimalsInTenCharacters) {
    EXPECT_EQ(TPieChart::valueText(platform::moneyOf(1234.5)), QStringLiteral("   1234.50"));
    EXPECT_EQ(TPieChart::valueText(platform::moneyOf(100051.0)), QStringLiteral(" 100051.00"));
}

TEST(PieChart, NewChartHasItsDefaults) {
    TPieChart chart;
    EXPECT_EQ(chart.size(), QSize(65, 65));
    EXPECT_EQ(chart.MarginH(), 20);
    EXPECT_EQ(chart.MarginT(), 20);
    EXPECT_EQ(chart.MarginB(), 20);
    EXPECT_EQ(chart.Colour(1), QColor(255, 224, 224));
    EXPECT_EQ(chart.Colour(6), QColor(255, 224, 255));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&chart)->role(), QAccessible::Chart);
}

// The two bad lines give two messages, and the good ones total 30 + 10 = 40.
TEST_F(PieChartTest, BadLinesAreReportedAndTheOthersDrawn) {
    chart.SetData({QStringLiteral("abc 丁"), QStringLiteral("30 甲"), QStringLiteral("x 戊"),
                   QStringLiteral("10 乙")});
    ASSERT_EQ(responder.asked.size(), 2);
    EXPECT_EQ(responder.asked[1].text, QStringLiteral("原始数据错误。"));
    EXPECT_EQ(chart.Items().size(), 2);
    EXPECT_DOUBLE_EQ(chart.Total(), 40);
    EXPECT_EQ(description(), QStringLiteral("甲 30.00\n乙 10.00\n合计 40.00"));
}

// 30, 20 and 10 of 60 give 180°, 120° and 60°, so the slices cover 0–180°, 180–300° and 300–360°.
// Each slice is sampled near both of its ends. Legend rows 0–2 use the slice colours, row 3 is the
// black total and row 4 is empty.
TEST_F(PieChartTest, ThreeSlicesTurnCounterClockwiseFromThreeOClock) {
    chart.SetData({QStringLiteral("30 甲"), QStringLiteral("20 乙"), QStringLiteral("10 丙")});
    const QImage image = picture();
    const int legend = legendLeft({"甲", "乙", "丙", "合计"}, {30, 20, 10, 60});
    EXPECT_EQ(sliceAt(image, legend, 90), kColours[0]) << "180° from three o'clock";
    EXPECT_EQ(sliceAt(image, legend, 170), kColours[0]);
    EXPECT_EQ(sliceAt(image, legend, 190), kColours[1]) << "the next 120°";
    EXPECT_EQ(sliceAt(image, legend, 290), kColours[1]);
    EXPECT_EQ(sliceAt(image, legend, 310), kColours[2]) << "the last 60°";
    EXPECT_EQ(sliceAt(image, legend, 350), kColours[2]);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rowColours(image, legend, row), QSet<QRgb>{kColours[row].rgb()}) << row;
    EXPECT_EQ(rowColours(image, legend, 3), QSet<QRgb>{QColor(Qt::black).rgb()});
    EXPECT_TRUE(rowColours(image, legend, 4).isEmpty());

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&chart);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("本月各类支出"));
    EXPECT_EQ(description(), QStringLiteral("甲 30.00\n乙 20.00\n丙 10.00\n合计 60.00"));
}

// The zero item gets no slice and an empty legend row, and the next item takes the second colour.
// 10 of 20 gives 0–180° for the first slice and 180–360° for the second.
TEST_F(PieChartTest, ZeroGetsNoSliceAndLeavesItsRowEmpty) {
    chart.SetData({QStringLiteral("10 甲"), QStringLiteral("0 乙"), QStringLiteral("10 丙")});
    const QImage image = picture();
    const int legend = legendLeft({"甲", "丙", "合计"}, {10, 10, 20});
    EXPECT_EQ(sliceAt(image, legend, 90), kColours[0]);
    EXPECT_EQ(sliceAt(image, legend, 270), kColours[1]);
    EXPECT_EQ(rowColours(image, legend, 0), QSet<QRgb>{kColours[0].rgb()});
    EXPECT_TRUE(rowColours(image, legend, 1).isEmpty());
    EXPECT_EQ(rowColours(image, legend, 2), QSet<QRgb>{kColours[1].rgb()});
    EXPECT_EQ(rowColours(image, legend, 3), QSet<QRgb>{QColor(Qt::black).rgb()});
    EXPECT_EQ(description(), QStringLiteral("甲 10.00\n丙 10.00\n合计 20.00"));
}

// 1 of 100051 is about 0.0036°, yet it still gets its coloured legend row.
TEST_F(PieChartTest, TinySlicesAreStillDrawnAndListed) {
    chart.SetData({QStringLiteral("100000 甲"), QStringLiteral("1 乙"), QStringLiteral("50 丙")});
    const QImage image = picture();
    const int legend = legendLeft({"甲", "乙", "丙", "合计"}, {100000, 1, 50, 100051});
    EXPECT_EQ(rowColours(image, legend, 1), QSet<QRgb>{kColours[1].rgb()});
    EXPECT_EQ(rowColours(image, legend, 2), QSet<QRgb>{kColours[2].rgb()});
    EXPECT_EQ(rowColours(image, legend, 3), QSet<QRgb>{QColor(Qt::black).rgb()});
    EXPECT_EQ(description(), QStringLiteral("甲 100000.00\n乙 1.00\n丙 50.00\n合计 100051.00"));
}

// The negative item is dropped from the total (30 + 10 = 40) and leaves an empty row. 30 / 40
// gives 0–270°, so 200° is the first colour and 315° the second.
TEST_F(PieChartTest, NegativeValuesAreLeftOutOfSlicesLegendAndTotal) {
    chart.SetData({QStringLiteral("30 甲"), QStringLiteral("-10 乙"), QStringLiteral("10 丙")});
    EXPECT_DOUBLE_EQ(chart.Total(), 40);
    const QImage image = picture();
    const int legend = legendLeft({"甲", "丙", "合计"}, {30, 10, 40});
    EXPECT_EQ(sliceAt(image, legend, 200), kColours[0]);
    EXPECT_EQ(sliceAt(image, legend, 315), kColours[1]);
    EXPECT_TRUE(rowColours(image, legend, 1).isEmpty());
    EXPECT_EQ(rowColours(image, legend, 2), QSet<QRgb>{kColours[1].rgb()});
    EXPECT_EQ(description(), QStringLiteral("甲 30.00\n丙 10.00\n合计 40.00"));
}

// Seven slices of 360 / 7 each: the sixth, centred at 5.5 / 7 of a turn, uses the sixth colour,
// and the seventh wraps back to the first. So does its legend row 6.
TEST_F(PieChartTest, SeventhSliceTakesTheFirstColourAgain) {
    QStringList lines;
    for (int i = 1; i <= 7; ++i)
        lines << QStringLiteral("1 第%1项").arg(i);
    chart.SetData(lines);
    const QImage image = picture();
    const int legend = legendLeft({"第1项", "合计"}, {1, 7});
    EXPECT_EQ(sliceAt(image, legend, 360.0 * 5.5 / 7), kColours[5]);
    EXPECT_EQ(sliceAt(image, legend, 360.0 * 6.5 / 7), kColours[0]);
    EXPECT_EQ(rowColours(image, legend, 6), QSet<QRgb>{kColours[0].rgb()});
}

// With no data, only the title is drawn. It stays above the 50 px top margin and ends within 3 px
// of where the legend would end.
TEST_F(PieChartTest, WithoutDataOnlyTheTitleShows) {
    chart.SetData({});
    const QImage image = picture();
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Qt::white)
                drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_LT(drawn.bottom(), 50) << "within the top margin";
    EXPECT_NEAR(drawn.right(), chart.width() - 50, 3) << "ending where the legend ends";
    EXPECT_TRUE(description().isEmpty());
}

// Writes a picture of a larger set at a smaller font to a temporary folder; only the save is
// checked.
TEST_F(PieChartTest, ChartAsTheMainWindowShowsIt) {
    TempFolder folder;
    QFont font = controls::cjkFont(QStringLiteral("宋体"), 9);
    chart.setFont(font);
    chart.SetData({QStringLiteral("1280.5 餐饮"), QStringLiteral("2500 房租"),
                   QStringLiteral("320 交通"), QStringLiteral("88.125 书籍"),
                   QStringLiteral("0 旅游"), QStringLiteral("460 水电燃气"),
                   QStringLiteral("45 其他"), QStringLiteral("3 话费")});
    EXPECT_TRUE(chart.grab().save(folder.file(QStringLiteral("饼图.png"))));
}
