/*
 * Exercises the rich-text body editor as a user would: typing, loading and saving bodies, mouse
 * clicks, links, templates, and clipboard copy and paste. Each test gets a fresh shown and exposed
 * `RichViewEdit` from the fixture, and many load the shared golden document first. Results are
 * checked against `NativeFormat` bytes, or against `describe()` text, which turns a document into
 * lines that can be compared. `typeText` and the `QTest` mouse helpers go through the real event
 * path, so focus, key handling and the viewport's click handling are part of what is tested.
 */
#include "richtext_golden.h"

#include "platform/richtext/native_format.h"
#include "platform/richtext/rich_view_edit.h"
#include "support/typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

using namespace platform::richtext;

namespace {

// Fixture that owns one editor per test; the helpers below need it laid out on screen before they
// can map text to pixels.
class RichTextEditor : public ::testing::Test {
protected:
    void SetUp() override {
        editor.resize(500, 400);
        editor.show();
        // Key and mouse simulation and cursorRect need real geometry, so the test stops here if
        // the window never gets exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    // Builds the golden document, saves it to native bytes and loads those, so the editor starts
    // from a just-loaded state rather than from direct edits.
    void loadGolden() {
        QTextDocument golden;
        richtext_test::buildGolden(golden);
        ASSERT_TRUE(editor.loadBody(NativeFormat::save(golden)).ok());
    }
    // Finds the first match of text and sets a cursor one character into it, so the returned
    // centre lies inside the match and not on its edge. For "选择" in "右键取消选择" the match starts at
    // 4, so the point is taken at position 5.
    QPoint pointOf(const QString& text) {
        const int at = editor.document()->find(text).selectionStart();
        QTextCursor c(editor.document());
        c.setPosition(at + 1);
        return editor.cursorRect(c).center();
    }

    RichViewEdit editor;
};

} // namespace

// Tab must insert a tab character between the two typed characters rather than move focus away,
// which the final hasFocus check confirms.
TEST_F(RichTextEditor, SettingsOfTheBodyEditor) {
    EXPECT_EQ(editor.document()->documentMargin(), RichViewEdit::kMargin);
    editor.setFocus();
    typeText(&editor, QStringLiteral("甲"));
    QTest::keyClick(&editor, Qt::Key_Tab);
    typeText(&editor, QStringLiteral("乙"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("甲\t乙"));
    EXPECT_TRUE(editor.hasFocus());
}

// Loading must leave no modified flag and no undo history; one typed character and its undo must
// give back byte-identical saved output; clearBody must reset the modified flag as well.
TEST_F(RichTextEditor, LoadCountsAsUnchangedAndTypingAsAChange) {
    loadGolden();
    EXPECT_FALSE(editor.isModified());
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    const QByteArray saved = editor.saveBody();
    editor.setFocus();
    typeText(&editor, QStringLiteral("改"));
    EXPECT_TRUE(editor.isModified());
    EXPECT_NE(editor.saveBody(), saved);
    editor.undo();
    EXPECT_EQ(editor.saveBody(), saved);
    editor.clearBody();
    EXPECT_TRUE(editor.document()->isEmpty());
    EXPECT_FALSE(editor.isModified());
}

// Cutting 10 bytes off a valid native body must be reported as Damaged. The golden content loaded
// before it must be gone too, not kept alongside an error.
TEST_F(RichTextEditor, DamagedBodyLeavesTheEditorEmpty) {
    loadGolden();
    QByteArray damaged = editor.saveBody();
    damaged.chop(10);
    const LoadResult r = editor.loadBody(damaged);
    EXPECT_EQ(r.error, BodyError::Damaged);
    EXPECT_TRUE(editor.document()->isEmpty());
    EXPECT_FALSE(editor.isModified());
}

// Selects positions 0 to 2 ("右键"), then right-clicks inside "选择", which lies outside that range.
// The press and the release both go to the viewport, because that is where a text edit takes mouse
// input.
TEST_F(RichTextEditor, RightClickOutsideTheSelectionDropsIt) {
    editor.setPlainText(QStringLiteral("右键取消选择"));
    QTextCursor c = editor.textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    QTest::mousePress(editor.viewport(), Qt::RightButton, {}, pointOf(QStringLiteral("选择")));
    QTest::mouseRelease(editor.viewport(), Qt::RightButton, {}, pointOf(QStringLiteral("选择")));
    EXPECT_FALSE(editor.textCursor().hasSelection());
}

// The context menu's copy, cut and set-title act on the selection.
TEST_F(RichTextEditor, RightClickInsideTheSelectionKeepsIt) {
    editor.setPlainText(QStringLiteral("右键取消选择"));
    editor.selectAll();
    QTest::mousePress(editor.viewport(), Qt::RightButton, {}, pointOf(QStringLiteral("取消")));
    QTest::mouseRelease(editor.viewport(), Qt::RightButton, {}, pointOf(QStringLiteral("取消")));
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("右键取消选择"));
}

// A plain click on the link must emit nothing. A Ctrl-click must emit linkActivated once, carrying
// the href stored in the golden document.
TEST_F(RichTextEditor, LinksFollowOnlyWithCtrl) {
    loadGolden();
    QSignalSpy spy(&editor, &RichViewEdit::linkActivated);
    const QPoint link = pointOf(QStringLiteral("链接"));
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, link);
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier, link);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("https://example.com/岚舟"));
}

// Unlike loadBody, inserting an RTF template counts as a change. setFirstItemText must then put
// the title at the start of the first block, where the test checks bold weight and centred
// alignment.
TEST_F(RichTextEditor, TemplateIsInsertedAsAChangeAndTakesATitle) {
    editor.clearBody();
    ASSERT_TRUE(
        editor.insertRtfFile(richtext_test::fixturePath(QStringLiteral("wordpad_中文.rtf"))));
    EXPECT_TRUE(editor.isModified());
    editor.setFirstItemText(QStringLiteral("年度总结"));
    const QTextBlock first = editor.document()->begin();
    EXPECT_TRUE(first.text().startsWith(QStringLiteral("年度总结")));
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// A file that does not exist must make insertRtfFile return false and leave the document empty and
// unmodified. setFirstItemText on that empty body must then give exactly the title text.
TEST_F(RichTextEditor, MissingTemplateInsertsNothing) {
    editor.clearBody();
    EXPECT_FALSE(editor.insertRtfFile(richtext_test::fixturePath(QStringLiteral("没有.kvx"))));
    EXPECT_TRUE(editor.document()->isEmpty());
    EXPECT_FALSE(editor.isModified());
    editor.setFirstItemText(QStringLiteral("年度总结"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("年度总结"));
}

// Copying everything must offer native, RTF, HTML and plain text. Pasting into a second, empty
// editor must reproduce the golden structure line for line under describe().
TEST_F(RichTextEditor, CopyOffersEveryFormAndPasteKeepsTheFormats) {
    loadGolden();
    editor.selectAll();
    editor.copy();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    for (const QString& form : {RichViewEdit::kNativeMime, RichViewEdit::kRtfMime,
                                QStringLiteral("text/html"), QStringLiteral("text/plain")})
        EXPECT_TRUE(mime->hasFormat(form)) << form.toStdString();
    EXPECT_TRUE(mime->data(RichViewEdit::kRtfMime).startsWith("{\\rtf1"));

    RichViewEdit other;
    other.paste();
    QTextDocument golden;
    richtext_test::buildGolden(golden);
    EXPECT_EQ(richtext_test::describe(*other.document()), richtext_test::describe(golden));
}

// The clipboard takes ownership of each QMimeData set on it, so these objects are never deleted
// here.
TEST_F(RichTextEditor, PasteTakesRtfAndPictures) {
    auto* rtf = new QMimeData;
    // The clipboard holds only RTF, so paste has to parse it. The pasted text replaces the
    // selected "旧文字", and a single undo must bring that text back.
    rtf->setData(RichViewEdit::kRtfMime, "{\\rtf1 {\\b \\u31895?\\u20307?}}");
    QApplication::clipboard()->setMimeData(rtf);
    editor.setPlainText(QStringLiteral("旧文字"));
    editor.selectAll();
    editor.paste();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("粗体"));
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("旧文字"));
    editor.redo();
    EXPECT_EQ(editor.document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);

    // Pasting image data must insert a picture, which appears in the plain text as an object
    // replacement character.
    auto* picture = new QMimeData;
    picture->setImageData(QImage::fromData(richtext_test::picturePng(12, 8)));
    QApplication::clipboard()->setMimeData(picture);
    editor.paste();
    EXPECT_TRUE(editor.toPlainText().endsWith(QChar::ObjectReplacementCharacter));
}

// Selects only the picture character of the golden document. Copy must then offer an image at its
// stored pixel size, 40x30, not at its shown size of 80x60.
TEST_F(RichTextEditor, LonePictureIsCopiedAsAnImage) {
    loadGolden();
    QTextCursor c = editor.document()->find(QString(QChar::ObjectReplacementCharacter));
    ASSERT_FALSE(c.isNull());
    editor.setTextCursor(c);
    editor.copy();
    const QImage image = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
    EXPECT_EQ(image.size(), QSize(40, 30));
}

// An RTF body must be detected as Rtf and loaded as unmodified. Once edited, it is saved in the
// native format, and reading those bytes back must be detected as Native and give the same
// describe() output.
TEST_F(RichTextEditor, RtfBodyShowsFormattedAndIsSavedNative) {
    const LoadResult r =
        editor.loadBody(richtext_test::fixture(QStringLiteral("wordpad_中文.rtf")));
    EXPECT_EQ(r.kind, BodyKind::Rtf);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    editor.moveCursor(QTextCursor::End);
    typeText(&editor, QStringLiteral("新"));
    ASSERT_TRUE(editor.isModified());
    const QByteArray saved = editor.saveBody();
    EXPECT_TRUE(saved.startsWith("TSMRBODY"));
    RichViewEdit again;
    EXPECT_EQ(again.loadBody(saved).kind, BodyKind::Native);
    EXPECT_EQ(richtext_test::describe(*again.document()),
              richtext_test::describe(*editor.document()));
}
