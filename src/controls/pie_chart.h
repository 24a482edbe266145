#pragma once

#include "controls/repaint_on_change.h"
#include "platform/money.h"

#include <QColor>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <array>
#include <optional>

namespace controls {

struct TLabelAndValue {
    QString label;
    double value = 0;
    // The value exactly, as money; none where it is too large to be held.
    std::optional<platform::Money> money;
};

// A titled pie chart with a legend: one slice and one legend row, in the
// slice's colour, per item with a positive value, counter-clockwise from
// three o'clock, then a row with the total "合计". Items of zero or less get
// no slice, leave their legend row empty and add nothing to the total. The
// legend's figures, the total too, are exact, rounded as money is; one too
// large to be held reads "无法合计". The title and the legend reach screen
// readers as the chart's name and description.
class TPieChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColourCount = 6;

    explicit TPieChart(QWidget* parent = nullptr);

    // One item per line: a number, then after a blank the label. A line
    // whose number cannot be read is reported and left out.
    void SetData(const QStringList& lines);
    // The items themselves, with their exact values.
    void SetItems(const QVector<TLabelAndValue>& items);
    const QVector<TLabelAndValue>& Items() const { return m_items; }
    double Total() const { return m_total; }

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    int MarginH() const { return m_marginH; }
    void SetMarginH(int margin) { setAndRepaint(*this, m_marginH, margin); }
    int MarginT() const { return m_marginT; }
    void SetMarginT(int margin) { setAndRepaint(*this, m_marginT, margin); }
    int MarginB() const { return m_marginB; }
    void SetMarginB(int margin) { setAndRepaint(*this, m_marginB, margin); }
    // Colour1 to Colour6, the slice colours used in turn.
    QColor Colour(int number) const { return m_colours.at(number - 1); }
    void SetColour(int number, const QColor& colour) {
        setAndRepaint(*this, m_colours.at(number - 1), colour);
    }

    // A value as the legend shows it: money's two decimals (or "无法合计"),
    // right-aligned in ten characters.
    static QString valueText(const std::optional<platform::Money>& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    QVector<TLabelAndValue> m_items;
    double m_total = 0;
    std::optional<platform::Money> m_money = 0;
    QString m_title;
    int m_marginH = 20;
    int m_marginT = 20;
    int m_marginB = 20;
    std::array<QColor, kColourCount> m_colours{QColor(255, 224, 224), QColor(255, 255, 224),
                                               QColor(224, 255, 224), QColor(224, 255, 255),
                                               QColor(224, 224, 255), QColor(255, 224, 255)};
};

} // namespace controls
