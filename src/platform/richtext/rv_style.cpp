/*
 * Keeps the style sheet that travels with a document: a built-in sheet of six 10-point Arial text
 * styles (the last two marked as hypertext) and two standard paragraph styles, stored on a
 * QTextDocument as a dynamic property and read back from it. A reader that finds no sheet on the
 * document gets the built-in one. paraStyleFor normalises a block format through FormatStream,
 * returns the matching entry, and appends a non-standard entry when none matches, so a sheet only
 * grows. Equality and both stream operators walk the two lists in order, so entries are identified
 * by position, and reading must mirror the order in which writing emits them.
 */
#include "platform/richtext/rv_style.h"

#include "platform/richtext/format_stream.h"

#include <QTextDocument>
#include <QVariant>

namespace platform::richtext {

namespace {

// The one key that of() and attach() share; a sheet stored under any other name would not be
// found.
const char* const kSheetProperty = "tesmoraStyleSheet";

// Flags that are false leave their property unset instead of setting it to off.
QTextCharFormat arial(const QColor& colour, bool bold, bool italic, bool underline) {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    f.setForeground(colour);
    if (bold)
        f.setFontWeight(QFont::Bold);
    if (italic)
        f.setFontItalic(true);
    if (underline)
        f.setFontUnderline(true);
    return f;
}

} // namespace

RVStyle RVStyle::designed() {
    RVStyle s;
    // The list order fixes each style's index, and operator== compares by position.
    s.m_text = {
        {QStringLiteral("Normal text"), arial(Qt::black, false, false, false), false},
        {QStringLiteral("Heading"), arial(Qt::blue, true, false, false), false},
        {QStringLiteral("Subheading"), arial(QColor(0, 0, 128), true, false, false), false},
        {QStringLiteral("Keywords"), arial(QColor(128, 0, 0), false, true, false), false},
        {QStringLiteral("Jump 1"), arial(QColor(0, 128, 0), false, false, true), true},
        {QStringLiteral("Jump 2"), arial(QColor(0, 128, 0), false, false, true), true},
    };
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Both built-in paragraph styles are standard; entries appended by paraStyleFor are marked
    // false.
    s.m_para = {{QStringLiteral("Paragraph Style"), QTextBlockFormat(), true},
                {QStringLiteral("Centered"), centred, true}};
    return s;
}

RVStyle RVStyle::of(const QTextDocument* doc) {
    const QVariant v = doc->property(kSheetProperty);
    // A document with no sheet gives an invalid QVariant, which cannot convert, so the built-in
    // sheet is used. The result is a value, so anything paraStyleFor appends reaches the document
    // only through attach().
    return v.canConvert<RVStyle>() ? v.value<RVStyle>() : designed();
}

void RVStyle::attach(QTextDocument* doc, const RVStyle& sheet) {
    doc->setProperty(kSheetProperty, QVariant::fromValue(sheet));
}

int RVStyle::paraStyleFor(const QTextBlockFormat& format) {
    // Lookups and stored entries both use the portable form, so a stored format and a new one
    // compare alike.
    const QTextBlockFormat wanted = FormatStream::portable(format).toBlockFormat();
    for (int i = 0; i < m_para.size(); ++i)
        if (FormatStream::same(m_para[i].format, wanted))
            return i;
    // The name uses the size before the append. With only the two built-in styles, the first new
    // entry is "Paragraph Style 2" at index 2.
    m_para.append({QStringLiteral("Paragraph Style %1").arg(m_para.size()), wanted, false});
    return int(m_para.size()) - 1;
}

bool RVStyle::operator==(const RVStyle& o) const {
    if (m_text.size() != o.m_text.size() || m_para.size() != o.m_para.size())
        return false;
    for (int i = 0; i < m_text.size(); ++i)
        if (m_text[i].name != o.m_text[i].name ||
            !FormatStream::same(m_text[i].format, o.m_text[i].format) ||
            m_text[i].jump != o.m_text[i].jump)
            return false;
    for (int i = 0; i < m_para.size(); ++i)
        if (m_para[i].name != o.m_para[i].name ||
            !FormatStream::same(m_para[i].format, o.m_para[i].format) ||
            m_para[i].standard != o.m_para[i].standard)
            return false;
    return true;
}

// Each list is written as a count, then the name, flag and format of each entry; operator>> reads
// the same fields in the same order.
QDataStream& operator<<(QDataStream& out, const RVStyle& s) {
    out << quint32(s.m_text.size());
    for (const TextStyle& t : s.m_text) {
        out << t.name << t.jump;
        FormatStream::write(out, t.format);
    }
    out << quint32(s.m_para.size());
    for (const ParaStyle& p : s.m_para) {
        out << p.name << p.standard;
        FormatStream::write(out, p.format);
    }
    return out;
}

QDataStream& operator>>(QDataStream& in, RVStyle& s) {
    // Clearing first makes reading replace the sheet rather than add to it.
    s.m_text.clear();
    s.m_para.clear();
    quint32 n = 0;
    in >> n;
    // A stream failure stops the loop, so a truncated stream leaves a partial sheet instead of
    // entries filled with garbage.
    for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        TextStyle t;
        in >> t.name >> t.jump;
        t.format = FormatStream::read(in).toCharFormat();
        s.m_text.append(t);
    }
    in >> n;
    for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        ParaStyle p;
        in >> p.name >> p.standard;
        p.format = FormatStream::read(in).toBlockFormat();
        s.m_para.append(p);
    }
    return in;
}

} // namespace platform::richtext
