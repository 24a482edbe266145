#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

namespace controls {

class TQelTabSection;

// A vertical bar of stacked sections. The tabs of the active section and of
// every section before it stack at the top, the tabs after it at the bottom,
// and the active section fills the space between; a change of section moves
// the tabs at once. Up and Down step through the sections, wrapping round.
class TQelTabBar : public QWidget {
    Q_OBJECT
public:
    explicit TQelTabBar(QWidget* parent = nullptr);

    int FrameWidth() const { return m_frameWidth; }
    void SetFrameWidth(int width); // 0..10, other values ignored

    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int height); // 0..50, other values ignored

    // Tab images, all of one size.
    const QList<QPixmap>& Images() const { return m_images; }
    void SetImages(const QList<QPixmap>& images);

    // Caption alignment: Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);

    TQelTabSection* ActiveSection() const;
    void SetActiveSection(TQelTabSection* section) { SelectSection(section); }

    // The one way the active section changes. Asks OnChanging first, also
    // when the section is already active, and ends with OnChange.
    void SelectSection(TQelTabSection* section);
    TQelTabSection* NextSection(TQelTabSection* section) const;
    TQelTabSection* PrevSection(TQelTabSection* section) const;
    TQelTabSection* SectionAt(const QPoint& point) const;

    QRect TabRect(int tabIndex) const;
    QRect SectionRect() const;
    void LayoutSections();
    void ClickTab(const QPoint& point);

    // The sections in tab order.
    const QList<TQelTabSection*>& sections() const { return m_tabOrder; }
    TQelTabSection* hotSection() const { return m_hotSection; }
    int pressedTab() const { return m_pressedTab; }

signals:
    void OnChanging(bool& AllowChange);
    void OnChange();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TQelTabSection;
    void insertSection(TQelTabSection* section);
    void sectionRemoved(QObject* child);
    void leaveTabs();
    void moveTab(TQelTabSection* section, int index);
    int tabIndexOf(const TQelTabSection* section) const;
    QList<TQelTabSection*> childSections() const;
    void AdjustClientRect();
    void paintTab(QPainter& painter, const TQelTabSection* section);

    int m_frameWidth = 1;
    int m_tabHeight = 20;
    QList<QPixmap> m_images;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_pressedTab = -1;
    TQelTabSection* m_hotSection = nullptr;
    QList<TQelTabSection*> m_tabOrder;
};

} // namespace controls
