/*
 * Checks NativeFormat's stored body. A saved and loaded document must come back the same and,
 * saved again, give the same bytes. Any damaged or forged body must be refused as
 * BodyError::Damaged and leave an empty document. The body is a 10-byte header that begins with
 * TSMRBODY and holds the version at byte 9, followed by the document packed with qCompress.
 * Several tests unpack that part, change it and pack it again, so only the document reader meets
 * the damage.
 */
#include "richtext_golden.h"

#include "platform/richtext/body_loader.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/rv_style.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <functional>

using namespace platform::richtext;

namespace {

TEST(RichTextNativeFormat, GoldenDocumentReadsBackExactly) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    const QByteArray saved = NativeFormat::save(golden);
    ASSERT_TRUE(saved.startsWith("TSMRBODY"));

    QTextDocument loaded;
    const LoadResult r = NativeFormat::load(saved, loaded);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.kind, BodyKind::Native);
    // Saving the loaded document must give the same bytes, so the output depends on the document
    // alone.
    EXPECT_EQ(NativeFormat::save(loaded), saved);
    EXPECT_EQ(richtext_test::describe(loaded), richtext_test::describe(golden));
}

TEST(RichTextNativeFormat, EmptyDocumentReadsBackExactly) {
    QTextDocument empty;
    const QByteArray saved = NativeFormat::save(empty);
    QTextDocument loaded;
    ASSERT_TRUE(NativeFormat::load(saved, loaded).ok());
    EXPECT_EQ(NativeFormat::save(loaded), saved);
    // An empty document stays empty through the round trip.
    EXPECT_TRUE(loaded.isEmpty());
}

TEST(RichTextNativeFormat, StyleSheetTravelsWithTheBody) {
    QTextDocument doc;
    RVStyle sheet = RVStyle::designed();
    QTextBlockFormat wide;
    wide.setLineHeight(175, QTextBlockFormat::ProportionalHeight);
    // In the designed sheet a 175% proportional line height maps to paragraph style 2; the sheet
    // attached to the document must come back equal from the body.
    EXPECT_EQ(sheet.paraStyleFor(wide), 2);
    RVStyle::attach(&doc, sheet);
    QTextDocument loaded;
    ASSERT_TRUE(NativeFormat::load(NativeFormat::save(doc), loaded).ok());
    const RVStyle back = RVStyle::of(&loaded);
    EXPECT_TRUE(back == sheet);
    ASSERT_EQ(back.paraStyles().size(), 3);
    // Index 2 is the third paragraph style, which is not a standard one.
    EXPECT_FALSE(back.paraStyles()[2].standard);
    EXPECT_EQ(back.textStyles()[1].name, QStringLiteral("Heading"));
}

// Every kind of damage to a body that carries our header is reported as
// damage, never shown as text.
TEST(RichTextNativeFormat, DamagedBodyIsReportedNotShown) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    const QByteArray saved = NativeFormat::save(golden);
    QByteArray flipped = saved;
    // One byte in the middle is flipped by XOR with 0x5a.
    flipped[saved.size() / 2] = char(flipped[saved.size() / 2] ^ 0x5a);
    QByteArray hugeClaim = saved;
    // Byte 10 is the first byte of qCompress's four-byte big-endian length, so 0x7f claims nearly
    // two gigabytes unpacked.
    hugeClaim[10] = char(0x7f);
    // Seven bytes cut off the end, the first twelve bytes only, a flipped byte, a huge size claim,
    // the header with nothing after it, and the header followed by bytes that do not unpack.
    const QList<QByteArray> damaged = {saved.left(saved.size() - 7),
                                       saved.left(12),
                                       flipped,
                                       hugeClaim,
                                       QByteArray("TSMRBODY"),
                                       QByteArray("TSMRBODY\x00\x01garbage", 17)};
    for (const QByteArray& data : damaged) {
        QTextDocument doc;
        const LoadResult r = BodyLoader::load(data, doc);
        EXPECT_EQ(r.error, BodyError::Damaged);
        EXPECT_FALSE(r.message.isEmpty());
        // A refused body leaves nothing in the document.
        EXPECT_TRUE(doc.isEmpty());
    }
}

// Larger than any fixed limit on tables once had it: saved, it must read.
TEST(RichTextNativeFormat, LargeTableReadsBack) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextTable* table = c.insertTable(10001, 10);
    // 10001 rows of 10 cells, the first two rows merged into one cell across all columns; the text
    // goes into the very last cell, so reading must reach the end.
    table->mergeCells(0, 0, 2, 10);
    table->cellAt(10000, 9).firstCursorPosition().insertText(QStringLiteral("最后一格"));
    const QByteArray saved = NativeFormat::save(doc);
    QTextDocument back;
    ASSERT_TRUE(NativeFormat::load(saved, back).ok());
    EXPECT_EQ(NativeFormat::save(back), saved);
    EXPECT_TRUE(back.toPlainText().contains(QStringLiteral("最后一格")));
}

TEST(RichTextNativeFormat, NewerVersionIsReportedApart) {
    QTextDocument doc;
    QByteArray saved = NativeFormat::save(doc);
    // Byte 9 holds the format version; one above kVersion must be told apart from damage.
    saved[9] = char(NativeFormat::kVersion + 1);
    const LoadResult r = BodyLoader::load(saved, doc);
    EXPECT_EQ(r.error, BodyError::NewerVersion);
}

// Damage inside the packed document (so the packing itself still checks out)
// is caught by the reader: an error or a document, never a crash.
TEST(RichTextNativeFormat, MutatedContentNeverCrashes) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    const QByteArray saved = NativeFormat::save(golden);
    // The ten header bytes are kept as they are; the rest is unpacked so the changes fall inside
    // the document, then packed again so the packing still checks out.
    const QByteArray header = saved.left(10);
    const QByteArray payload = qUncompress(saved.mid(10));
    ASSERT_FALSE(payload.isEmpty());
    // A fixed seed makes every run change the same bytes, so a failure can be repeated.
    quint32 seed = 7;
    const auto next = [&seed] {
        // Multiply and add on 32 bits with wraparound; the shift drops the low 8 bits.
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    int damaged = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray mutated = payload;
        for (int k = 0; k < 1 + int(next() % 6); ++k)
            mutated[int(next() % quint32(mutated.size()))] = char(next());
        QTextDocument doc;
        const LoadResult r = NativeFormat::load(header + qCompress(mutated), doc);
        // A failed load must be reported as Damaged; a load that succeeds is allowed too.
        if (!r.ok()) {
            EXPECT_EQ(r.error, BodyError::Damaged);
            ++damaged;
        }
    }
    // At least one of the 300 rounds must be refused, or the changes never reached a check in the
    // reader.
    EXPECT_GT(damaged, 0);
}

QByteArray streamed(const std::function<void(QDataStream&)>& write) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A pinned stream version, so these bytes do not depend on the running Qt's default.
    out.setVersion(QDataStream::Qt_6_4);
    write(out);
    return bytes;
}

QByteArray tableBody(qreal columnWidth) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextTableFormat f;
    // A one-cell table whose single column has a fixed width; the 123.25 gives the length a byte
    // pattern to search for.
    f.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, columnWidth)});
    c.insertTable(1, 1, f);
    c.insertText(QStringLiteral("单元格"));
    return NativeFormat::save(doc);
}

QByteArray tabBody(qreal position) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat f;
    // One paragraph with a right tab at 77.5 and a tab in its text.
    f.setTabPositions({QTextOption::Tab(position, QTextOption::RightTab)});
    c.setBlockFormat(f);
    c.insertText(QStringLiteral("制表\t位"));
    return NativeFormat::save(doc);
}

QByteArray fontBody() {
    QTextDocument doc;
    QTextCharFormat f;
    // A font family list of one name and a red foreground, so the body holds a QStringList and a
    // QBrush.
    f.setFontFamilies({QStringLiteral("宋体")});
    f.setForeground(QColor(255, 0, 0));
    QTextCursor(&doc).insertText(QStringLiteral("红色宋体"), f);
    return NativeFormat::save(doc);
}

// A stored QVariant: its type, the null flag, then the value.
QByteArray variantHead(QMetaType::Type type) {
    return streamed([type](QDataStream& s) { s << quint32(type) << qint8(0); });
}

// find and replace must be the same length, so the rest of the unpacked document keeps its
// offsets.
struct ForgedCase {
    const char* name;
    QByteArray body;
    QByteArray find;    // inside the unpacked document
    QByteArray replace; // of the same length
    friend void PrintTo(const ForgedCase& c, std::ostream* os) { *os << c.name; }
};

class RichTextForgedNativeBody : public ::testing::TestWithParam<ForgedCase> {};

// Integers of the stored document become enum values, table spans and
// counts only within their range, and values only of the kinds a format
// holds; the rest is damage.
TEST_P(RichTextForgedNativeBody, IsDamage) {
    const ForgedCase& c = GetParam();
    QByteArray payload = qUncompress(c.body.mid(10));
    const qsizetype at = payload.indexOf(c.find);
    ASSERT_GE(at, 0) << "the pattern is where the writer puts it";
    ASSERT_EQ(c.find.size(), c.replace.size());
    QTextDocument doc;
    // The body must first load as it is, so the refusal below comes from the replaced bytes alone;
    // only the first match is changed.
    ASSERT_TRUE(NativeFormat::load(c.body, doc).ok());
    payload.replace(at, c.find.size(), c.replace);
    // The document that held the good load is reused, so a refused load must also empty it.
    const LoadResult r = NativeFormat::load(c.body.left(10) + qCompress(payload), doc);
    EXPECT_EQ(r.error, BodyError::Damaged);
    EXPECT_TRUE(doc.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextForgedNativeBody,
    ::testing::Values(
        ForgedCase{"lengthType", tableBody(123.25), streamed([](QDataStream& s) {
                       s << qint32(QTextLength::FixedLength) << 123.25;
                   }),
                   streamed([](QDataStream& s) { s << qint32(INT_MAX) << 123.25; })},
        ForgedCase{"negativeLengthType", tableBody(123.25), streamed([](QDataStream& s) {
                       s << qint32(QTextLength::FixedLength) << 123.25;
                   }),
                   streamed([](QDataStream& s) { s << qint32(-1) << 123.25; })},
        ForgedCase{"tabType", tabBody(77.5),
                   streamed([](QDataStream& s) { s << 77.5 << qint32(QTextOption::RightTab); }),
                   streamed([](QDataStream& s) { s << 77.5 << qint32(INT_MAX); })},
        // Tab stops kept under another property could not be saved again.
        ForgedCase{"tabStopsUnderAnotherKey", tabBody(77.5), streamed([](QDataStream& s) {
                       s << qint32(QTextFormat::TabPositions) << quint8(3) << quint32(1);
                   }),
                   streamed([](QDataStream& s) {
                       s << qint32(QTextFormat::BlockIndent) << quint8(3) << quint32(1);
                   })},
        // Row 1 plus a span of INT_MAX would wrap past the row count.
        ForgedCase{"cellSpanOverflow", tableBody(123.25), streamed([](QDataStream& s) {
                       s << qint32(1) << qint32(1) << quint32(1) << qint32(0) << qint32(0)
                         << qint32(1) << qint32(1);
                   }),
                   streamed([](QDataStream& s) {
                       s << qint32(1) << qint32(1) << quint32(1) << qint32(1) << qint32(0)
                         << qint32(INT_MAX) << qint32(1);
                   })},
        // A grid of a hundred million places for the one cell stored.
        ForgedCase{"gridBeyondItsCells", tableBody(123.25), streamed([](QDataStream& s) {
                       s << qint32(1) << qint32(1) << quint32(1) << qint32(0) << qint32(0)
                         << qint32(1) << qint32(1);
                   }),
                   streamed([](QDataStream& s) {
                       s << qint32(100000) << qint32(1000) << quint32(1) << qint32(0) << qint32(0)
                         << qint32(100000) << qint32(1000);
                   })},
        // Qt would reserve room for four billion names before reading one.
        ForgedCase{"countBeyondTheBytes", fontBody(),
                   variantHead(QMetaType::QStringList) + streamed([](QDataStream& s) { s << 1u; }),
                   variantHead(QMetaType::QStringList) +
                       streamed([](QDataStream& s) { s << 0xf0f0f0f0u; })},
        ForgedCase{"kindNoFormatHolds", fontBody(),
                   variantHead(QMetaType::QStringList) + streamed([](QDataStream& s) { s << 1u; }),
                   variantHead(QMetaType::QPolygon) + streamed([](QDataStream& s) { s << 1u; })},
        ForgedCase{"gradientBrush", fontBody(),
                   variantHead(QMetaType::QBrush) + QByteArray(1, char(Qt::SolidPattern)),
                   variantHead(QMetaType::QBrush) +
                       QByteArray(1, char(Qt::LinearGradientPattern))}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
