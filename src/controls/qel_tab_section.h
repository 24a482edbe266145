#pragma once

#include <QColor>
#include <QPixmap>
#include <QScrollArea>

namespace controls {

class TQelTabBar;

// One section of the section bar: a page (set with setWidget) under a tab
// that carries an image and a caption. Sections are never hidden; the active
// one is brought to the front of its bar.
class TQelTabSection : public QScrollArea {
    Q_OBJECT
public:
    explicit TQelTabSection(TQelTabBar* bar, const QString& caption = {});

    TQelTabBar* bar() const;

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    const QPixmap& BackBitmap() const { return m_backBitmap; }
    void SetBackBitmap(const QPixmap& bitmap);

    const QColor& TabColor() const { return m_tabColor; }
    void SetTabColor(const QColor& color);

    const QColor& HighLightColor() const { return m_highLightColor; }
    void SetHighLightColor(const QColor& color) { m_highLightColor = color; }

    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);

    // Position of the tab in the bar; -1 outside a bar.
    int TabIndex() const;
    void SetTabIndex(int index);

    // Whether this is the bar's active section.
    bool Shown() const { return m_shown; }

signals:
    void OnShow();
    void OnHide();

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    friend class TQelTabBar;
    void SetShown(bool shown);
    void repaintBar();

    QString m_caption;
    QPixmap m_backBitmap;
    QColor m_tabColor{192, 192, 192};
    QColor m_highLightColor{0, 0, 255};
    int m_imageIndex = -1;
    bool m_shown = false;
};

} // namespace controls
