/*
 * Draws a titled pie chart with a legend on the right. SetData parses text lines into items and
 * passes them to SetItems. SetItems sums the positive values into m_total for the angles and their
 * money amounts into m_money, then writes the legend into the accessible description. Items of
 * zero or less get no slice, colour or legend text, but each still takes a legend row; the total
 * row follows the items.
 */
#include "controls/pie_chart.h"

#include "controls/accessible_role.h"
#include "platform/ui/dialogs.h"

#include <QPainter>
#include <QRegularExpression>
#include <QtMath>

namespace controls {

namespace {

// The label of the legend's last row and of the description's last line.
const QString kTotalLabel = QStringLiteral("合计");

// Qt measures pie angles in sixteenths of a degree.
int sixteenths(double radians) {
    // Example: π/2 is 90 degrees, which is 1440 sixteenths.
    return qRound(qRadiansToDegrees(radians) * 16);
}

// Sign, digits with a point as the decimal sign, optional exponent; no
// grouping, whatever the locale.
bool readNumber(const QString& text, double* value) {
    // Accepts "12.5", ".5", "12." and "1e3"; rejects "1,000", hex and words.
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    bool ok = plain.match(text).hasMatch();
    if (ok)
        *value = text.toDouble(&ok);
    // Rejects values too large to hold, such as 1e400, which become infinite.
    return ok && qIsFinite(*value);
}

} // namespace

TPieChart::TPieChart(QWidget* parent) : QWidget(parent) {
    registerAccessibleRole(staticMetaObject, QAccessible::Chart);
    // Starting size of 65 by 65.
    resize(65, 65);
}

QString TPieChart::valueText(const std::optional<platform::Money>& value) {
    // Padded on the left to at least 10 characters; the description trims it back off.
    return platform::figureText(value).rightJustified(10);
}

void TPieChart::SetData(const QStringList& lines) {
    QVector<TLabelAndValue> items;
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        // The first space splits the number from the label. "12.5 Rent" gives 12.5 and "Rent", and
        // a bare number gets an empty label.
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        const QString number = blank < 0 ? text : text.left(blank);
        double value = 0;
        // Each bad line, blank lines included, shows its own message and is dropped; the good
        // lines are still used.
        if (!readNumber(number, &value)) {
            platform::ui::Dialogs::message(this, QStringLiteral("原始数据错误。"),
                                           platform::ui::Icon::None);
            continue;
        }
        // The money amount is parsed from the same number text as the value.
        items.append({blank < 0 ? QString() : text.mid(blank).trimmed(), value,
                      platform::moneyOf(QStringView(number))});
    }
    SetItems(items);
}

void TPieChart::SetItems(const QVector<TLabelAndValue>& items) {
    m_items = items;
    m_total = 0;
    m_money = 0;
    for (const TLabelAndValue& item : m_items) {
        // Values of zero or less add nothing to either total.
        if (item.value <= 0)
            continue;
        m_total += item.value;
        platform::Money sum;
        // Once one positive item has no money amount or the sum overflows, m_money stays empty for
        // the rest, so the total shows as unknown.
        if (!m_money || !item.money || __builtin_add_overflow(*m_money, *item.money, &sum))
            m_money = std::nullopt;
        else
            m_money = sum;
    }
    describe();
    update();
}

void TPieChart::SetTitle(const QString& title) {
    // The title also serves as the chart's accessible name.
    setAccessibleName(title);
    setAndRepaint(*this, m_title, title);
}

void TPieChart::describe() {
    QStringList rows;
    const auto row = [&rows](const QString& label, const std::optional<platform::Money>& value) {
        const QString number = valueText(value).trimmed();
        rows << (label.isEmpty() ? number : label + QLatin1Char(' ') + number);
    };
    for (const TLabelAndValue& item : m_items)
        if (item.value > 0)
            row(item.label, item.money);
    // The total line appears only when some item is positive.
    if (m_total > 0)
        row(kTotalLabel, m_money);
    setAccessibleDescription(rows.join(QLatin1Char('\n')));
}

void TPieChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(palette().color(QPalette::WindowText));
    // The title ends where the legend ends, in the middle of the top margin.
    painter.drawText(QPoint(width() - metrics.horizontalAdvance(m_title) - m_marginH,
                            m_marginT / 2 - metrics.height() / 2 + metrics.ascent()),
                     m_title);
    if (m_total <= 0)
        return;

    // The label column is at least as wide as the total label, and the value column is as wide as
    // the widest amount.
    int labelWidth = metrics.horizontalAdvance(kTotalLabel);
    int valueWidth = metrics.horizontalAdvance(valueText(m_money));
    for (const TLabelAndValue& item : m_items) {
        if (item.value > 0) {
            labelWidth = qMax(labelWidth, metrics.horizontalAdvance(item.label));
            valueWidth = qMax(valueWidth, metrics.horizontalAdvance(valueText(item.money)));
        }
    }
    // Rows are 5 pixels taller than the font's line height.
    const int rowHeight = metrics.height() + 5;
    const int valueLeft = width() - m_marginH - valueWidth;
    const auto legendRow = [&](int row, const QString& label,
                               const std::optional<platform::Money>& value, const QColor& colour) {
        const int top = rowHeight * row + m_marginT;
        painter.setPen(colour);
        painter.drawText(QRect(valueLeft, top, valueWidth, rowHeight),
                         Qt::AlignRight | Qt::AlignTop, valueText(value));
        // Labels end 5 pixels left of the values, right-aligned in their column.
        painter.drawText(QRect(valueLeft - 5 - labelWidth, top, labelWidth, rowHeight),
                         Qt::AlignRight | Qt::AlignTop, label);
    };

    // The pie gets the width left after both legend columns and three horizontal margins. When
    // that is too narrow the rectangle is invalid, so no slices are drawn but the legend still is.
    const QRect pie(m_marginH, m_marginT, width() - labelWidth - valueWidth - 3 * m_marginH,
                    height() - m_marginB - m_marginT);
    double angle = 0;
    int colour = 0;
    int row = 0;
    for (const TLabelAndValue& item : m_items) {
        if (item.value > 0) {
            const int from = sixteenths(angle);
            // Each span runs from the rounded end of the previous slice, so rounding never opens
            // gaps and the last slice ends at the full 5760.
            angle += item.value * 2 * M_PI / m_total;
            const QColor fill = m_colours[colour];
            // Colours repeat after kColourCount slices.
            colour = (colour + 1) % kColourCount;
            if (pie.isValid()) {
                painter.setPen(Qt::black);
                painter.setBrush(fill);
                painter.drawPie(pie, from, sixteenths(angle) - from);
            }
            legendRow(row, item.label, item.money, fill);
        }
        // Counting every item leaves an empty legend row for each item of zero or less.
        ++row;
    }
    // The total row comes after the item rows, in black.
    legendRow(row, kTotalLabel, m_money, Qt::black);
}

} // namespace controls
