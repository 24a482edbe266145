/*
 * Exercises RichViewEdit's file import and RTF export on real files in a temporary folder.
 * insertFile reads a text or RTF file and puts it in at the caret as one undoable step. Otherwise
 * it returns a LoadResult with an error and a message naming the file, and the editor and its
 * modified flag stay as they were. Limits on bytes, line and paragraph lengths and paragraph
 * counts are checked before anything goes in. saveRtfFile writes the body as RTF and reports
 * failure through an optional error string.
 */
#include "richtext_golden.h"

#include "platform/richtext/code_page.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rtf_reader.h"
#include "support/refusing_disk.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>

using namespace platform::richtext;

namespace {

const QString kText = QStringLiteral("岚舟随记\n第二行 ' or '1'='1");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray encoded(QStringConverter::Encoding encoding) {
    // WriteBom puts a byte order mark in front, so the loader sees the encoding from the mark.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(kText + '\n');
}

QTextCharFormat font(const QString& family, int points) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

// A paragraph of `length` characters in lines of 70 joined by line breaks.
QString shortLines(int length) {
    QString lines;
    // Each full line costs 71 characters with its separator. For length 150 the loop adds two
    // lines, 142 characters, and the remainder is 8 more, 150 in all. A length that is an exact
    // multiple of 71 ends on a separator.
    while (lines.size() + 71 <= length)
        lines += QString(70, QChar(0x6625)) + QChar::LineSeparator;
    return lines + QString(length - lines.size(), QChar(0x6625));
}

// `text` as RTF: each character as \uN, each line break as \line.
QByteArray rtfOf(const QString& text) {
    QByteArray rtf = "{\\rtf1 ";
    for (const QChar c : text)
        rtf += c == QChar::LineSeparator ? QByteArray("\\line ")
                                         : "\\u" + QByteArray::number(c.unicode()) + "?";
    return rtf + "}";
}

class RichTextEditorFiles : public ::testing::Test {
protected:
    // The editor holds "旧的日记" in 14 points, the caret at its start, as a
    // day's entry is shown when a file is imported into it.
    void SetUp() override {
        QTextCursor c(editor.document());
        c.insertText(QStringLiteral("旧的日记"), font(QStringLiteral("微软雅黑"), 14));
        editor.moveCursor(QTextCursor::Start);
        // With the modified flag cleared and the undo stacks empty, isModified and a single undo
        // reflect only the import.
        editor.setModified(false);
        editor.document()->clearUndoRedoStacks();
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = folder.file(name);
        writeFile(path, bytes);
        return path;
    }

    TempFolder folder;
    RichViewEdit editor;
};

struct Encoded {
    const char* name;
    QByteArray bytes;
};

// Joins the fixture to a parameter, so the same test runs once for each encoding below.
class RichTextEditorTextFiles : public RichTextEditorFiles,
                                public ::testing::WithParamInterface<Encoded> {};

} // namespace

TEST_P(RichTextEditorTextFiles, TextFileGoesInAtTheCaretInTheCaretsFont) {
    const QString path =
        file(QStringLiteral("日记 %1 ' or '1'='1.txt").arg(GetParam().name), GetParam().bytes);
    const LoadResult r = editor.insertFile(path);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.kind, BodyKind::Text);
    // Whatever ends the file (CRLF, LF, or nothing for GBK), the file's last line joins the old
    // paragraph. The text takes the caret's 14-point font, having none of its own.
    EXPECT_EQ(editor.toPlainText(), kText + QStringLiteral("旧的日记"));
    EXPECT_TRUE(editor.isModified());
    const QTextCharFormat f = editor.document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(f.fontPointSize(), 14);
    EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{QStringLiteral("微软雅黑")});
    // The caret is behind the file, where the importer puts its page break.
    EXPECT_EQ(editor.textCursor().block().text(), QStringLiteral("第二行 ' or '1'='1旧的日记"));
    // 15 is the length of 第二行 ' or '1'='1, that is 3 + 1 + 11, so the caret sits right after the
    // file's last character.
    EXPECT_EQ(editor.textCursor().positionInBlock(), 15);
    editor.undo();
    // One undo removes the whole import.
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("旧的日记"));
}

INSTANTIATE_TEST_SUITE_P(Encodings, RichTextEditorTextFiles,
                         ::testing::Values(Encoded{"Utf8", kText.toUtf8() + "\r\n"},
                                           Encoded{"Utf16LE", encoded(QStringConverter::Utf16LE)},
                                           Encoded{"Utf16BE", encoded(QStringConverter::Utf16BE)},
                                           Encoded{"Gbk", CodePage::encode(kText, 936)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextEditorFiles, RtfFromLibreOfficeGoesInFormatted) {
    // The body is cleared first, so the editor's document can be compared whole with the same
    // fixture read straight through RtfReader.
    editor.clearBody();
    const LoadResult r =
        editor.insertFile(richtext_test::fixturePath(QStringLiteral("libreoffice_转换.rtf")));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.kind, BodyKind::Rtf);
    EXPECT_TRUE(editor.isModified());
    QTextDocument direct;
    ASSERT_TRUE(
        RtfReader::load(richtext_test::fixture(QStringLiteral("libreoffice_转换.rtf")), direct)
            .ok());
    EXPECT_EQ(richtext_test::describe(*editor.document()), richtext_test::describe(direct));
}

TEST_F(RichTextEditorFiles, RtfGoesInBeforeTheOldText) {
    const QString path = file(
        QStringLiteral("格式 ' or '1'='1.rtf"),
        "{\\rtf1\\ansi\\ansicpg936 {\\b \\'b4\\'d6\\'cc\\'e5}\\par \\u31532?\\u20108?\\u27573?}");
    const QTextBlockFormat oldParagraph = editor.document()->begin().blockFormat();
    const QTextCharFormat oldText = editor.document()->begin().begin().fragment().charFormat();
    ASSERT_TRUE(editor.insertFile(path).ok());
    // The file's paragraphs come in front; the old one keeps its own formats.
    EXPECT_EQ(editor.toPlainText(), QString::fromUtf8("粗体\n第二段\n旧的日记"));
    EXPECT_EQ(editor.document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    const QTextBlock old = editor.document()->lastBlock();
    EXPECT_EQ(old.blockFormat(), oldParagraph);
    EXPECT_EQ(old.begin().fragment().charFormat(), oldText);
    EXPECT_EQ(editor.textCursor().block(), old);
    EXPECT_TRUE(editor.textCursor().atBlockStart());
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("旧的日记"));
}

TEST_F(RichTextEditorFiles, FileThatCannotBeUsedIsReportedAndInsertsNothing) {
    QByteArray deep = "{\\rtf1 ";
    // kMaxDepth + 10 open braces nest deeper than the reader allows, and none is closed.
    deep += QByteArray(RtfReader::kMaxDepth + 10, '{');
    const struct {
        QString path;
        BodyError error;
    } cases[] = {
        {folder.file(QStringLiteral("没有这个文件.txt")), BodyError::Unreadable},
        {folder.path(), BodyError::Unreadable},
        {file(QStringLiteral("嵌套 ' or '1'='1.rtf"), deep), BodyError::BadRtf},
        {file(QStringLiteral("图片.txt"), richtext_test::picturePng(4, 4)), BodyError::NotText},
        {file(QStringLiteral("空段落 ' or '1'='1.rtf"),
              "{\\rtf1 " + QByteArray("\\par ").repeated(RichViewEdit::kMaxParagraphs + 1) + "}"),
         BodyError::TooLarge},
        {file(QStringLiteral("长文本.txt"),
              QStringLiteral("春").toUtf8().repeated(RichViewEdit::kMaxTextFileBytes / 3 + 1)),
         BodyError::TooLarge},
    };
    for (const auto& c : cases) {
        const LoadResult r = editor.insertFile(c.path);
        EXPECT_EQ(r.error, c.error) << c.path.toStdString();
        EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(c.path)))
            << r.message.toStdString();
        EXPECT_EQ(editor.toPlainText(), QStringLiteral("旧的日记"));
        EXPECT_FALSE(editor.isModified());
    }
    // insertRtfFile also refuses a folder, answering with a bool alone.
    EXPECT_FALSE(editor.insertRtfFile(cases[1].path));
}

// Files whose import would hold the window are refused at once, each with
// the limit it is over and how far; sizes are taken from the file system,
// so the sparse files here are never read.
TEST_F(RichTextEditorFiles, FileOverALimitIsRefusedWithTheLimitAndItsMeasure) {
    constexpr int longest = RichViewEdit::kMaxLineLength;
    constexpr int paragraphs = RichViewEdit::kMaxParagraphs;
    // 100001 characters, one over the paragraph limit, in lines of 70, so that no single line is
    // too long.
    const QString lines = shortLines(RichViewEdit::kMaxParagraphLength + 1);
    // QFile::resize grows the file to size after its first bytes without writing the rest, so only
    // the file system's size can tell the loader how big it is.
    const auto sparse = [&](const QString& name, const QByteArray& start, qint64 size) {
        const QString path = file(name, start);
        EXPECT_TRUE(QFile::resize(path, size)) << path.toStdString();
        return path;
    };
    const struct {
        QString path;
        BodyError error;
        // The text the message must end with, after the part that names the file; an over-long
        // control word is reported as bad RTF, not as too large.
        QString says;
    } cases[] = {
        {file(QStringLiteral("一行 ' or '1'='1.txt"),
              "春\n" + QByteArray(longest + 1, 'a') + "\n" + QByteArray(longest, 'b')),
         BodyError::TooLarge,
         QStringLiteral("一行最多 20000 个字符，这个文件有一行 20001 个字符。")},
        {file(QStringLiteral("一段.rtf"),
              "{\\rtf1 {\\b \\u26149?}" + QByteArray(longest, 'a') + "\\par b}"),
         BodyError::TooLarge,
         QStringLiteral("一行最多 20000 个字符，这个文件有一行 20001 个字符。")},
        // A line break ends a line, not the paragraph, which is measured whole.
        {file(QStringLiteral("换行之间.rtf"),
              "{\\rtf1 a\\line " + QByteArray(longest + 1, 'b') + "\\line c\\par}"),
         BodyError::TooLarge,
         QStringLiteral("一行最多 20000 个字符，这个文件有一行 20001 个字符。")},
        {file(QStringLiteral("多行的一段.txt"), lines.toUtf8() + "\n春"), BodyError::TooLarge,
         QStringLiteral("一个段落最多 100000 个字符，这个文件有一段 100001 个字符。")},
        {file(QStringLiteral("多行的一段.rtf"), rtfOf(lines)), BodyError::TooLarge,
         QStringLiteral("一个段落最多 100000 个字符，这个文件有一段 100001 个字符。")},
        {file(QStringLiteral("空行.txt"), QByteArray(RichViewEdit::kMaxParagraphs, '\n') + "春"),
         BodyError::TooLarge, QStringLiteral("文本文件最多 200000 行，这个文件有 200001 行。")},
        // Characters the editor starts a paragraph at count as paragraph ends.
        {file(QStringLiteral("段落分隔符.txt"),
              QString(QChar::ParagraphSeparator).repeated(paragraphs).toUtf8() + "春"),
         BodyError::TooLarge, QStringLiteral("文本文件最多 200000 行，这个文件有 200001 行。")},
        {file(QStringLiteral("回车 ' or '1'='1.txt"),
              QByteArray("\r\n\r").repeated(paragraphs / 2) + "春"),
         BodyError::TooLarge, QStringLiteral("文本文件最多 200000 行，这个文件有 200001 行。")},
        {file(QStringLiteral("段落分隔符.rtf"),
              "{\\rtf1 " + QByteArray("\\u8233?").repeated(paragraphs) + "\\par 春}"),
         BodyError::TooLarge, QStringLiteral("RTF 文件最多 200000 个段落，这个文件有 200002 个。")},
        {file(QStringLiteral("回车.rtf"),
              "{\\rtf1 春" + QByteArray("\\'0d").repeated(paragraphs) + "}"),
         BodyError::TooLarge, QStringLiteral("RTF 文件最多 200000 个段落，这个文件有 200001 个。")},
        {file(QStringLiteral("换行.rtf"),
              "{\\rtf1 {\\b 春}" + QByteArray("{\\'0a}").repeated(paragraphs) + "}"),
         BodyError::TooLarge, QStringLiteral("RTF 文件最多 200000 个段落，这个文件有 200001 个。")},
        {file(QStringLiteral("表格.rtf"),
              "{\\rtf1 \\trowd\\cellx1000 " +
                  QByteArray("\\intbl \\u8233?\\u8233?\\cell\\row ").repeated(paragraphs / 3 + 1) +
                  "}"),
         BodyError::TooLarge, QStringLiteral("RTF 文件最多 200000 个段落，这个文件有 200003 个。")},
        // Each row of a table has every column of its widest row.
        {file(QStringLiteral("表格 ' or '1'='1.rtf"),
              "{\\rtf1 \\trowd\\cellx1000\\cellx2000 \\intbl a\\cell b\\cell\\row "
              "\\trowd\\cellx1000 " +
                  QByteArray("\\intbl a\\cell\\row ").repeated(paragraphs / 2) + "}"),
         BodyError::TooLarge, QStringLiteral("RTF 文件最多 200000 个段落，这个文件有 200004 个。")},
        {file(QStringLiteral("控制字.rtf"), "{\\rtf1 \\" + QByteArray(64 * 1024, 'a') + " 春}"),
         BodyError::BadRtf, QStringLiteral("RTF 控制字超过 32 个字母。")},
        {sparse(QStringLiteral("稀疏 ' or '1'='1.txt"), "春", qint64(1) << 40), BodyError::TooLarge,
         QStringLiteral("文本文件最大 32 MB（33554432 字节），这个文件有 1099511627776 字节。")},
        {sparse(QStringLiteral("稀疏.rtf"), "{\\rtf1 春", RichViewEdit::kMaxRtfFileBytes + 1),
         BodyError::TooLarge,
         QStringLiteral("RTF 文件最大 32 MB（33554432 字节），这个文件有 33554433 字节。")},
    };
    // Each case is a fresh attempt on the same untouched editor, so one refusal cannot hide a
    // change made by another.
    for (const auto& c : cases) {
        const LoadResult r = editor.insertFile(c.path);
        EXPECT_EQ(r.error, c.error) << c.path.toStdString();
        EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(c.path)))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.endsWith(c.says)) << r.message.toStdString();
        EXPECT_EQ(editor.toPlainText(), QStringLiteral("旧的日记"));
        EXPECT_FALSE(editor.isModified());
    }
}

// Up to the limits a file comes in whole: a paragraph of the longest
// length, and RTF of the most bytes.
TEST_F(RichTextEditorFiles, FileAtTheLimitsComesIn) {
    // kMaxLineLength copies of 春 in one line, exactly the line limit, come in whole.
    const QString line = QStringLiteral("春").repeated(RichViewEdit::kMaxLineLength);
    ASSERT_TRUE(editor.insertFile(file(QStringLiteral("最长的一段.txt"), line.toUtf8())).ok());
    EXPECT_EQ(editor.toPlainText(), line + QStringLiteral("旧的日记"));

    editor.clearBody();
    QByteArray rtf = "{\\rtf1 \\u22799?\\u22825?}";
    // Padded with spaces to exactly kMaxRtfFileBytes, the largest size accepted; the spaces after
    // the closing brace add no text.
    rtf += QByteArray(RichViewEdit::kMaxRtfFileBytes - rtf.size(), ' ');
    const LoadResult r = editor.insertFile(file(QStringLiteral("最大的.rtf"), rtf));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("夏天"));

    // A paragraph of the file that the editor splits is measured in its parts.
    editor.clearBody();
    // Each half is kMaxLineLength characters, and the U+2029 between them makes the editor split
    // them into two paragraphs. Each part is within the limits, even though the file's paragraph
    // is twice the line limit.
    const QByteArray half = QByteArray("\\u26149?").repeated(RichViewEdit::kMaxLineLength);
    const LoadResult split = editor.insertFile(
        file(QStringLiteral("两段.rtf"), "{\\rtf1 " + half + "\\u8233?" + half + "}"));
    ASSERT_TRUE(split.ok()) << split.message.toStdString();
    EXPECT_EQ(editor.toPlainText(), line + '\n' + line);
}

// A paragraph of short lines joined by line breaks is measured by its
// lines, and by its whole length against the longer bound of a paragraph.
TEST_F(RichTextEditorFiles, AParagraphOfManyShortLinesComesIn) {
    // The source text is 23 characters, so three copies give 69 and left(70) keeps all of them.
    // Three hundred such lines with 299 breaks come to 20999 characters, more than kMaxLineLength,
    // yet they come in because every line is short.
    const QString line = QStringLiteral("春眠不觉晓，处处闻啼鸟。' or '1'='1").repeated(3).left(70);
    const QString poem = QStringList(300, line).join(QChar::LineSeparator);
    // Exactly kMaxParagraphLength characters in short lines: the largest paragraph accepted.
    const QString longest = shortLines(RichViewEdit::kMaxParagraphLength);
    const struct {
        QString name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QStringLiteral("三百行.txt"), poem.toUtf8(), poem},
        {QStringLiteral("三百行.rtf"), rtfOf(poem), poem},
        {QStringLiteral("最长的一段.txt"), longest.toUtf8(), longest},
    };
    for (const auto& c : cases) {
        editor.clearBody();
        const LoadResult r = editor.insertFile(file(c.name, c.bytes));
        ASSERT_TRUE(r.ok()) << c.name.toStdString() << r.message.toStdString();
        // Line separators are not paragraph ends, so each case stays a single block.
        EXPECT_EQ(editor.document()->blockCount(), 1) << c.name.toStdString();
        EXPECT_EQ(editor.document()->begin().text(), c.text) << c.name.toStdString();
    }
}

TEST_F(RichTextEditorFiles, SavedRtfFileReadsBackTheSame) {
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    RichViewEdit source;
    // The editor and the reference document are built alike, so the file read back is compared
    // with a document that never went through the export.
    richtext_test::buildGolden(*source.document());
    const QString path = folder.file(QStringLiteral("2024年度总结 ' or '1'='1.rtf"));
    QString error;
    ASSERT_TRUE(source.saveRtfFile(path, &error)) << error.toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QTextDocument back;
    ASSERT_TRUE(RtfReader::load(saved.readAll(), back).ok());
    EXPECT_EQ(richtext_test::describe(back), richtext_test::describe(golden));

    // A second export replaces the file.
    source.clearBody();
    // After clearBody the second save must replace the file, not add to it; reopening after close
    // reads the new bytes, and back, loaded again, comes out empty.
    ASSERT_TRUE(source.saveRtfFile(path));
    saved.close();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    ASSERT_TRUE(RtfReader::load(saved.readAll(), back).ok());
    EXPECT_TRUE(back.toPlainText().isEmpty());
}

TEST_F(RichTextEditorFiles, FileThatCannotBeWrittenIsReported) {
    // The parent folder does not exist, so the save fails and creates nothing. A folder as the
    // target fails as well, here without an error string.
    const QString path = folder.file(QStringLiteral("没有的文件夹/日记.rtf"));
    QString error;
    EXPECT_FALSE(editor.saveRtfFile(path, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(editor.saveRtfFile(folder.path()));
}

// Written into a buffer first, the RTF used to be found too large only when
// flushed, after the old file had been replaced by a cut one.
TEST_F(RichTextEditorFiles, ADiskThatRefusesKeepsTheOldFileAndSaysWhy) {
    const QString path = folder.file(QStringLiteral("2024-05-12.rtf"));
    {
        // The old file is written and closed in its own scope before the save.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("{\\rtf1 old}");
    }
    editor.setPlainText(QStringLiteral("五月十二日的日记"));
    QString error;
    bool saved = true;
    {
        // The FileSizeLimit lives only in this block, so it covers the save but not the read-back
        // below.
        const FileSizeLimit limit(16);
        saved = editor.saveRtfFile(path, &error);
    }
    EXPECT_FALSE(saved);
    // The reason is the refusal of the disk, 文件过大, after the file name in native form.
    EXPECT_EQ(error,
              QStringLiteral("无法写入文件“%1”：文件过大").arg(QDir::toNativeSeparators(path)));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "{\\rtf1 old}");
}
