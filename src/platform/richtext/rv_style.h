#pragma once

#include <QDataStream>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextDocument;

namespace platform::richtext {

struct TextStyle {
    QString name;
    QTextCharFormat format;
    bool jump = false; // hypertext style
};

struct ParaStyle {
    QString name;
    QTextBlockFormat format;
    bool standard = true;
};

// The style sheet a body carries with it: the designed text and paragraph
// styles, plus the paragraph styles that conversions append.
class RVStyle {
public:
    static constexpr int kCodePage = 936;

    static RVStyle designed();
    // The sheet travelling with `doc`; the designed one when it has none.
    static RVStyle of(const QTextDocument* doc);
    static void attach(QTextDocument* doc, const RVStyle& sheet);

    const QList<TextStyle>& textStyles() const { return m_text; }
    const QList<ParaStyle>& paraStyles() const { return m_para; }
    // The index of a paragraph style equal to `format`, appending a
    // non-standard one when the sheet holds none.
    int paraStyleFor(const QTextBlockFormat& format);

    friend QDataStream& operator<<(QDataStream& out, const RVStyle& sheet);
    friend QDataStream& operator>>(QDataStream& in, RVStyle& sheet);
    bool operator==(const RVStyle& other) const;

private:
    QList<TextStyle> m_text;
    QList<ParaStyle> m_para;
};

} // namespace platform::richtext

Q_DECLARE_METATYPE(platform::richtext::RVStyle)
