#include "platform/richtext/format_stream.h"

#include <QBrush>
#include <QDataStream>
#include <QIODevice>
#include <QTextLength>
#include <QTextOption>
#include <QtEndian>

#include <algorithm>

namespace platform::richtext {

namespace {

// How a property's value is stored after its key.
enum Tag : quint8 { Plain = 0, Length = 1, Lengths = 2, Tabs = 3 };

void writeLength(QDataStream& out, const QTextLength& l) {
    out << qint32(l.type()) << l.rawValue();
}

// A stored number becomes an enum only when it names one of its values.
bool inRange(QDataStream& in, qint32 value, qint32 last) {
    if (value >= 0 && value <= last)
        return true;
    in.setStatus(QDataStream::ReadCorruptData);
    return false;
}

QTextLength readLength(QDataStream& in) {
    qint32 type = 0;
    qreal value = 0;
    in >> type >> value;
    if (!inRange(in, type, QTextLength::PercentageLength))
        return {};
    return QTextLength(QTextLength::Type(type), value);
}

// Qt's own reader of a stored length keeps any number as the length's type,
// as a table's column widths arrive. Its writer gives that number back, so
// the type is checked before anything reads it as the enum.
bool lengthsInRange(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QTextLength>()) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << v.value<QTextLength>();
        QDataStream in(bytes);
        qint32 type = -1;
        in >> type;
        return type >= 0 && type <= QTextLength::PercentageLength;
    }
    if (v.metaType() == QMetaType::fromType<QVariantList>()) {
        const QVariantList items = v.toList();
        return std::all_of(items.cbegin(), items.cend(), lengthsInRange);
    }
    return true;
}

// A QBrush as Qt stores it opens with its style: a plain colour or pattern
// is all a format holds, while gradients and textures carry counts and
// pictures of their own.
bool simpleBrushAt(QIODevice* device, qint64 at) {
    const QByteArray head = device->peek(at + 1);
    return head.size() <= at || quint8(head[at]) <= Qt::DiagCrossPattern;
}

// Qt's reader of a stored value takes the counts it meets as they come and
// reserves room for them at once, so a forged count asks for gigabytes. A
// value is read only when it is of a kind a format holds and its counts fit
// in the bytes that are left. A stored QVariant: type (4), null flag (1).
bool plainValueFits(QIODevice* device) {
    constexpr qint64 kHeader = 5;
    const qint64 left = device->bytesAvailable();
    const QByteArray head = device->peek(kHeader + 4);
    if (head.size() < kHeader)
        return true; // too short to hold a value: the read fails by itself
    const auto word = [](const QByteArray& bytes, qint64 at) {
        return qFromBigEndian<quint32>(bytes.constData() + at);
    };
    const bool hasCount = head.size() == kHeader + 4;
    switch (word(head, 0)) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QColor:
    case QMetaType::QTextLength:
        return true;
    case QMetaType::QBrush:
        return simpleBrushAt(device, kHeader);
    case QMetaType::QStringList: // each string takes four bytes at least
        return !hasCount || word(head, kHeader) <= (left - kHeader - 4) / 4;
    case QMetaType::QVariantList: {
        // A table's column widths: stored lengths, 4 + 1 + 4 + 8 bytes each.
        constexpr qint64 kItem = 17;
        if (!hasCount)
            return true;
        const quint32 count = word(head, kHeader);
        if (count > (left - kHeader - 4) / kItem)
            return false;
        const QByteArray items = device->peek(kHeader + 4 + count * kItem);
        for (quint32 i = 0; i < count; ++i)
            if (word(items, kHeader + 4 + i * kItem) != QMetaType::QTextLength)
                return false;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

QBrush FormatStream::readBrush(QDataStream& in) {
    QBrush brush;
    if (!simpleBrushAt(in.device(), 0))
        in.setStatus(QDataStream::ReadCorruptData);
    else
        in >> brush;
    return brush;
}

bool FormatStream::same(const QTextFormat& a, const QTextFormat& b) {
    return a.type() == b.type() && a.properties() == b.properties();
}

QTextFormat FormatStream::portable(const QTextFormat& format) {
    QTextFormat f = format;
    f.clearProperty(QTextFormat::ObjectIndex);
    f.clearProperty(QTextFormat::TableCellRowSpan);
    f.clearProperty(QTextFormat::TableCellColumnSpan);
    return f;
}

void FormatStream::write(QDataStream& out, const QTextFormat& format) {
    const QTextFormat f = portable(format);
    const QMap<int, QVariant> props = f.properties();
    out << qint32(f.type()) << quint32(props.size());
    for (auto it = props.cbegin(); it != props.cend(); ++it) {
        out << qint32(it.key());
        const QVariant& v = it.value();
        if (it.key() == QTextFormat::TabPositions) {
            const QList<QTextOption::Tab> tabs = f.toBlockFormat().tabPositions();
            out << quint8(Tabs) << quint32(tabs.size());
            for (const QTextOption::Tab& t : tabs)
                out << t.position << qint32(t.type) << t.delimiter;
        } else if (v.metaType() == QMetaType::fromType<QTextLength>()) {
            out << quint8(Length);
            writeLength(out, v.value<QTextLength>());
        } else if (v.metaType() == QMetaType::fromType<QList<QTextLength>>()) {
            const auto lengths = v.value<QList<QTextLength>>();
            out << quint8(Lengths) << quint32(lengths.size());
            for (const QTextLength& l : lengths)
                writeLength(out, l);
        } else {
            out << quint8(Plain) << v;
        }
    }
}

QTextFormat FormatStream::read(QDataStream& in) {
    qint32 type = 0;
    quint32 count = 0;
    in >> type >> count;
    QTextFormat f(type);
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 key = 0;
        quint8 tag = 0;
        in >> key >> tag;
        switch (tag) {
        case Tabs: {
            // Tab stops belong to one property only; under any other key
            // they could not be written again.
            if (key != QTextFormat::TabPositions) {
                in.setStatus(QDataStream::ReadCorruptData);
                break;
            }
            quint32 n = 0;
            in >> n;
            QList<QTextOption::Tab> tabs;
            for (quint32 t = 0; t < n && in.status() == QDataStream::Ok; ++t) {
                QTextOption::Tab tab;
                qint32 tabType = 0;
                in >> tab.position >> tabType >> tab.delimiter;
                if (!inRange(in, tabType, QTextOption::DelimiterTab))
                    break;
                tab.type = QTextOption::TabType(tabType);
                tabs.append(tab);
            }
            QTextBlockFormat b;
            b.setTabPositions(tabs);
            f.setProperty(key, b.property(QTextFormat::TabPositions));
            break;
        }
        case Length:
            f.setProperty(key, readLength(in));
            break;
        case Lengths: {
            quint32 n = 0;
            in >> n;
            QList<QTextLength> lengths;
            for (quint32 t = 0; t < n && in.status() == QDataStream::Ok; ++t)
                lengths.append(readLength(in));
            f.setProperty(key, QVariant::fromValue(lengths));
            break;
        }
        case Plain: {
            if (!plainValueFits(in.device())) {
                in.setStatus(QDataStream::ReadCorruptData);
                break;
            }
            QVariant v;
            in >> v;
            if (!lengthsInRange(v))
                in.setStatus(QDataStream::ReadCorruptData);
            f.setProperty(key, v);
            break;
        }
        default:
            in.setStatus(QDataStream::ReadCorruptData);
        }
    }
    // Object indices belong to the document that wrote them, never to ours.
    return portable(f);
}

} // namespace platform::richtext
