/*
 * Checks that TGradBtn paints its six gradient patterns, frame, focus rectangle and caption styles
 * pixel by pixel, and that mouse, keyboard and accelerator input press and release it correctly.
 * Most tests set pure colours that appear nowhere else, render the button with grab(), then test
 * single pixels or the bounding box of one exact colour. The window tests put two buttons in a
 * shown window and move focus to the second one first, so taking focus can be observed. They also
 * record the starting begin and end colours, so they can check that a press swaps them and every
 * way out of a press restores them.
 */
#include "controls/cjk_font.h"
#include "controls/grad_btn.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <functional>

using namespace controls;

namespace {

// Gradients run from black to pure blue, so a pixel's blue is how far along it is.
const QColor kBegin(0, 0, 0);
const QColor kEnd(0, 0, 255);
const QColor kFrameLight(0, 255, 0);
const QColor kFrameDark(255, 0, 0);
const QColor kTextLight(255, 255, 0);
const QColor kTextDark(255, 0, 255);
const QColor kFace(255, 255, 255);

// Where the gradient is sampled on a 120 x 100 button, inside its frame.
enum Spot { LeftMiddle, RightMiddle, TopMiddle, BottomMiddle, Centre, Corner, SpotCount };
// Points on the 120 x 100 button one pixel inside the default one-pixel frame, indexed by Spot.
const QPoint kSpots[SpotCount] = {{1, 50}, {118, 50}, {60, 1}, {60, 98}, {60, 50}, {1, 1}};

// One gradient style with the expected position along the gradient at each spot, which the test
// turns into an expected blue value.
struct GradientCase {
    TGradientStyle style;
    const char* name;
    // How far along the gradient each spot lies, 0 the begin colour, 1 the end.
    double along[SpotCount];
};

class GradientPatternTest : public ::testing::TestWithParam<GradientCase> {};

// Converting to RGB32 makes every pixel opaque, so pixelColor can be compared exactly with the
// test colours.
QImage faceOf(TGradBtn& button) {
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Colours that appear exactly, with the bounding box of their pixels.
QRect pixelsOf(const QImage& image, const QColor& colour) {
    // Starts as an empty rectangle, so a colour that never appears gives an empty box, which the
    // tests use as "absent"; each match is united into the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_P(GradientPatternTest, FillsTheFaceInItsPattern) {
    const GradientCase& c = GetParam();
    TGradBtn button;
    button.resize(120, 100);
    button.SetGradientStyle(c.style);
    button.SetBeginColor(kBegin);
    button.SetEndColor(kEnd);
    const QImage face = faceOf(button);
    // Red and green must stay zero because both gradient ends have none; blue is allowed 16 levels
    // either way around along * 255, e.g. 0.4 gives 102 and any blue from 86 to 118 passes.
    for (int spot = 0; spot < SpotCount; ++spot) {
        const QColor pixel = face.pixelColor(kSpots[spot]);
        EXPECT_EQ(pixel.red(), 0);
        EXPECT_EQ(pixel.green(), 0);
        EXPECT_NEAR(pixel.blue(), c.along[spot] * 255, 16)
            << c.name << " at (" << kSpots[spot].x() << ", " << kSpots[spot].y() << ")";
    }
}

// Elliptic is brightest in the centre, falls to 0.4 at the middle of each edge and to 0.16 in the
// corner; rectangle is at the begin colour all round the border.
INSTANTIATE_TEST_SUITE_P(
    SixPatterns, GradientPatternTest,
    ::testing::Values(
        GradientCase{TGradientStyle::gsHorizontal, "horizontal", {0, 1, 0.5, 0.5, 0.5, 0}},
        GradientCase{TGradientStyle::gsVertical, "vertical", {0.5, 0.5, 0, 1, 0.5, 0}},
        GradientCase{TGradientStyle::gsVertCenter, "vertical centre", {1, 1, 0, 0, 1, 0}},
        GradientCase{TGradientStyle::gsHorizCenter, "horizontal centre", {0, 0, 1, 1, 1, 0}},
        GradientCase{TGradientStyle::gsElliptic, "elliptic", {0.4, 0.4, 0.4, 0.4, 1, 0.16}},
        GradientCase{TGradientStyle::gsRectangle, "rectangle", {0, 0, 0, 0, 1, 0}}));

TEST(GradBtn, CentreGradientsAreMirroredAndEndInTheMiddle) {
    TGradBtn button;
    button.resize(120, 100);
    button.SetBeginColor(kBegin);
    button.SetEndColor(kEnd);
    QImage face = faceOf(button);
    // Vertical centre is the default style, so this first image uses it without setting it.
    EXPECT_EQ(button.GradientStyle(), TGradientStyle::gsVertCenter);
    // Row y and row 99 - y must match, so the 100 rows mirror around 49.5, and both middle rows,
    // 49 and 50, must be exactly the end colour.
    for (int y = 1; y < 50; ++y)
        EXPECT_EQ(face.pixelColor(60, y), face.pixelColor(60, 99 - y)) << y;
    EXPECT_EQ(face.pixelColor(60, 49), kEnd);
    EXPECT_EQ(face.pixelColor(60, 50), kEnd);

    button.SetGradientStyle(TGradientStyle::gsHorizCenter);
    face = faceOf(button);
    // Column x mirrors column 119 - x on the 120-pixel width, and column 60 in the middle is the
    // end colour.
    for (int x = 1; x < 60; ++x)
        EXPECT_EQ(face.pixelColor(x, 50), face.pixelColor(119 - x, 50)) << x;
    EXPECT_EQ(face.pixelColor(60, 50), kEnd);
}

// With the frame set to zero, a button one pixel wide or high in either centre style must still
// paint its single pixel in the begin colour.
TEST(GradBtn, ButtonsUnderTwoPixelsPaintTheirBeginColour) {
    for (TGradientStyle style : {TGradientStyle::gsVertCenter, TGradientStyle::gsHorizCenter}) {
        for (QSize size : {QSize(1, 1), QSize(1, 30), QSize(30, 1)}) {
            TGradBtn button;
            button.SetBtnFrameSize(0);
            button.resize(size);
            button.SetGradientStyle(style);
            button.SetBeginColor(kBegin);
            button.SetEndColor(kEnd);
            const QImage face = faceOf(button);
            ASSERT_EQ(face.size(), size);
            EXPECT_EQ(face.pixelColor(0, 0), kBegin) << size.width() << "x" << size.height();
        }
    }
}

// A freshly constructed button's size, colours, styles, frame, flags, font colour and focus
// policy.
TEST(GradBtn, NewButtonHasItsDefaults) {
    TGradBtn button;
    EXPECT_EQ(button.size(), QSize(75, 25));
    EXPECT_EQ(button.BeginColor(), QColor(0, 0, 128));
    EXPECT_EQ(button.EndColor(), QColor(0, 255, 255));
    EXPECT_EQ(button.GradientStyle(), TGradientStyle::gsVertCenter);
    EXPECT_EQ(button.TextStyle(), TTextStyle::tsRaised);
    EXPECT_EQ(button.TextShadeType(), TShadeType::stLight);
    EXPECT_EQ(button.Justification(), TJustification::jCenter);
    EXPECT_EQ(button.BtnFrameSize(), 1);
    EXPECT_TRUE(button.SwapColors());
    EXPECT_TRUE(button.ShowFocus());
    EXPECT_EQ(button.FontColor(), QColor(Qt::black));
    EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);
}

// On the default 75 x 25 button a frame of 8 is refused and the previous value 1 stays, while 7 is
// accepted.
TEST(GradBtn, FrameSizeMustLeaveFivePixelsOfFace) {
    TGradBtn button;
    button.SetBtnFrameSize(8);
    EXPECT_EQ(button.BtnFrameSize(), 1);
    button.SetBtnFrameSize(7);
    EXPECT_EQ(button.BtnFrameSize(), 7);
}

// strippedCaption turns a doubled ampersand into one, drops an ampersand before a letter and drops
// a trailing one; the accessible name is the stripped caption.
TEST(GradBtn, CaptionIsMeasuredWithoutAcceleratorMarks) {
    EXPECT_EQ(TGradBtn::strippedCaption(QStringLiteral("保存&&退出")), QStringLiteral("保存&退出"));
    EXPECT_EQ(TGradBtn::strippedCaption(QStringLiteral("确定(&O)")), QStringLiteral("确定(O)"));
    EXPECT_EQ(TGradBtn::strippedCaption(QStringLiteral("取消&")), QStringLiteral("取消"));

    TGradBtn button;
    button.SetCaption(QStringLiteral("确定(&O)"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("确定(O)"));
    EXPECT_EQ(accessible->role(), QAccessible::Button);
}

// Two captioned buttons in a 300 x 120 window; the caption of the first carries an accelerator
// mark on O.
class GradBtnWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 120);
        button = new TGradBtn(&window);
        button->move(20, 20);
        button->SetCaption(QStringLiteral("确定(&O)"));
        other = new TGradBtn(&window);
        other->move(120, 20);
        other->SetCaption(QStringLiteral("取消"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Focus starts on the other button so that tests can see the first one take it.
        other->setFocus();
        begin = button->BeginColor();
        end = button->EndColor();
    }

    // True when the first button shows the colours recorded in SetUp, i.e. no press has left them
    // swapped.
    bool coloursInPlace() const {
        return button->BeginColor() == begin && button->EndColor() == end;
    }

    QWidget window;
    TGradBtn* button = nullptr;
    TGradBtn* other = nullptr;
    QColor begin;
    QColor end;
};

TEST_F(GradBtnWindowTest, LeftClickPressesWithExchangedColoursAndReleasesBeforeTheClick) {
    QSignalSpy clicks(button, &TGradBtn::clicked);
    bool releasedAtClick = false;
    QColor topAtClick;
    // Runs while clicked is emitted, so it records whether the button was already up with its
    // colours restored at that moment, and what the top row then looks like.
    QObject::connect(button, &TGradBtn::clicked, [&] {
        releasedAtClick = button->isUp() && coloursInPlace();
        topAtClick = faceOf(*button).pixelColor(37, 1);
    });
    QTest::mousePress(button, Qt::LeftButton, {}, {30, 12});
    EXPECT_FALSE(button->isUp());
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(button->BeginColor(), end);
    EXPECT_EQ(button->EndColor(), begin);
    QTest::mouseRelease(button, Qt::LeftButton, {}, {30, 12});
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(releasedAtClick);
    // Pixel (37, 1) is in the middle column, on the first row inside the frame of the default 75 x
    // 25 button; from navy (0, 0, 128) to aqua (0, 255, 255) step 1 of 12 gives green 255 / 12 =
    // 21.25 and blue 128 + 127 / 12 = 138.58, expected as 21 and 138.
    EXPECT_EQ(topAtClick.rgb(), QColor(0, 21, 138).rgb()) << "step 1 of 12 from navy to aqua";
    EXPECT_TRUE(button->isUp());
    EXPECT_TRUE(coloursInPlace());
}

TEST_F(GradBtnWindowTest, ReleasingOutsideGivesTheReleasedLookAndNoClick) {
    QSignalSpy clicks(button, &TGradBtn::clicked);
    QSignalSpy left(button, &TGradBtn::mouseLeft);
    QTest::mousePress(button, Qt::LeftButton, {}, {30, 12});
    // Dragging out while held must raise the button and put its colours back, and must emit
    // mouseLeft at least once.
    QTest::mouseMove(button, {-30, 12});
    EXPECT_TRUE(button->isUp()) << "leaving with the button held releases it";
    EXPECT_TRUE(coloursInPlace());
    EXPECT_GE(left.count(), 1);
    QTest::mouseMove(button, {30, 12});
    EXPECT_FALSE(button->isUp()) << "coming back presses it again";
    QTest::mouseMove(button, {-30, 12});
    // Releasing outside after dragging in and out again must emit no click and leave the released
    // look.
    QTest::mouseRelease(button, Qt::LeftButton, {}, {-30, 12});
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(button->isUp());
    EXPECT_TRUE(coloursInPlace());
}

TEST_F(GradBtnWindowTest, RightClickTakesTheFocusOnly) {
    QSignalSpy clicks(button, &TGradBtn::clicked);
    QTest::mousePress(button, Qt::RightButton, {}, {30, 12});
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(button->isUp());
    EXPECT_TRUE(coloursInPlace());
    QTest::mouseRelease(button, Qt::RightButton, {}, {30, 12});
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(coloursInPlace());
}

// Return on the focused button and Alt+O from the window both click; neither swaps the colours,
// and once disabled the button no longer answers Alt+O.
TEST_F(GradBtnWindowTest, EnterAndAcceleratorClickWithoutChangingColours) {
    QSignalSpy clicks(button, &TGradBtn::clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(coloursInPlace());
    other->setFocus();
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_TRUE(coloursInPlace());
    button->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 2) << "a disabled button ignores its accelerator";
}

// A click by Enter followed by a mouse press that is dragged out and released outside must still
// end up, with the recorded colours back.
TEST_F(GradBtnWindowTest, KeyboardClickLeavesNoPressedLookBehindALaterDragOut) {
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Enter);
    QTest::mousePress(button, Qt::LeftButton, {}, {30, 12});
    QTest::mouseMove(button, {-30, 12});
    QTest::mouseRelease(button, Qt::LeftButton, {}, {-30, 12});
    EXPECT_TRUE(button->isUp());
    EXPECT_TRUE(coloursInPlace());
}

// With swapping off the button still goes down but keeps its begin and end colours.
TEST_F(GradBtnWindowTest, SwapColorsOffKeepsTheColoursWhilePressed) {
    button->SetSwapColors(false);
    QTest::mousePress(button, Qt::LeftButton, {}, {30, 12});
    EXPECT_FALSE(button->isUp());
    EXPECT_TRUE(coloursInPlace());
    QTest::mouseRelease(button, Qt::LeftButton, {}, {30, 12});
}

// With a two-pixel frame on the 75 x 25 button, columns 0 and 1 and rows 0 and 1 are the highlight
// and columns 73 and 74 and rows 23 and 24 the shadow; column 2 is already face. Pressing swaps
// the two colours.
TEST_F(GradBtnWindowTest, FrameIsRaisedWhenUpAndSunkenWhenPressed) {
    button->SetBtnHiliteClr(kFrameLight);
    button->SetBtnShadowClr(kFrameDark);
    button->SetBtnFrameSize(2);
    other->setFocus();
    QImage face = faceOf(*button);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(face.pixelColor(i, 12), kFrameLight);
        EXPECT_EQ(face.pixelColor(37, i), kFrameLight);
        EXPECT_EQ(face.pixelColor(74 - i, 12), kFrameDark);
        EXPECT_EQ(face.pixelColor(37, 24 - i), kFrameDark);
    }
    EXPECT_NE(face.pixelColor(2, 12), kFrameLight);

    QTest::mousePress(button, Qt::LeftButton, {}, {30, 12});
    face = faceOf(*button);
    EXPECT_EQ(face.pixelColor(0, 12), kFrameDark);
    EXPECT_EQ(face.pixelColor(37, 0), kFrameDark);
    EXPECT_EQ(face.pixelColor(74, 12), kFrameLight);
    EXPECT_EQ(face.pixelColor(37, 24), kFrameLight);
    QTest::mouseRelease(button, Qt::LeftButton, {}, {30, 12});
}

// Whether the face shows the focus rectangle from (2, 2) to (W - 2, H - 2):
// every pixel of its outline black or white in turn, the face inside it not.
bool showsFocusRect(const QImage& face) {
    // The outline runs from (2, 2) to (W - 3, H - 3) inclusive; pixels where x + y is even must be
    // black and the rest white.
    const QRect box(QPoint(2, 2), QPoint(face.width() - 3, face.height() - 3));
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (y != box.top() && y != box.bottom() && x != box.left() && x != box.right())
                continue;
            if (face.pixelColor(x, y) != ((x + y) % 2 ? QColor(Qt::white) : QColor(Qt::black)))
                return false;
        }
    // (3, 4) would be white and (3, 3) black if the pattern carried on inside, so these two checks
    // tell a hollow outline from a filled checkerboard.
    return face.pixelColor(3, 4) != Qt::white && face.pixelColor(3, 3) != Qt::black;
}

TEST_F(GradBtnWindowTest, FocusRectangleShowsWhicheverWayTheFocusCame) {
    const auto byMouse = [this] { QTest::mouseClick(button, Qt::LeftButton, {}, {30, 12}); };
    // How focus reaches the button, whether ShowFocus is on, and whether the button should end up
    // focused; the rectangle must show only when both of those hold.
    struct Case {
        const char* how;
        std::function<void()> focus;
        bool showFocus;
        bool focused;
    };
    const Case cases[] = {
        {"by mouse", byMouse, true, true},
        {"by keyboard", [this] { QTest::keyClick(other, Qt::Key_Tab); }, true, true},
        {"on the other button", [this] { other->setFocus(Qt::TabFocusReason); }, true, false},
        {"ShowFocus off", byMouse, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts with focus on the other button so that the previous case's focus does
        // not carry over.
        other->setFocus();
        button->SetShowFocus(c.showFocus);
        c.focus();
        EXPECT_EQ(button->hasFocus(), c.focused);
        EXPECT_EQ(showsFocusRect(faceOf(*button)), c.focused && c.showFocus);
    }
}

class CaptionStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        button.resize(160, 60);
        QFont font = cjkFont(QStringLiteral("宋体"), 20);
        // Without antialiasing each glyph pixel is exactly the font colour, so pixelsOf can find
        // the caption and its highlight and shadow layers.
        font.setStyleStrategy(QFont::NoAntialias);
        button.setFont(font);
        button.SetCaption(QStringLiteral("确定"));
        button.SetBeginColor(kBegin);
        button.SetEndColor(kEnd);
        // kFace is the caption colour here; the text and frame shade colours are all different, so
        // each layer can be told apart.
        button.SetFontColor(kFace);
        button.SetTxtHiliteClr(kTextLight);
        button.SetTxtShadowClr(kTextDark);
        button.SetBtnHiliteClr(kFrameLight);
        button.SetBtnShadowClr(kFrameDark);
    }
    TGradBtn button;
};

TEST_F(CaptionStyleTest, NormalDrawsTheFaceAlone) {
    button.SetTextStyle(TTextStyle::tsNormal);
    const QImage face = faceOf(button);
    EXPECT_FALSE(pixelsOf(face, kFace).isEmpty());
    EXPECT_TRUE(pixelsOf(face, kTextLight).isEmpty());
    EXPECT_TRUE(pixelsOf(face, kTextDark).isEmpty());
}

// Raised is the default text style; a heavy shade puts the highlight one pixel up and left of the
// caption and the shadow one pixel down and right.
TEST_F(CaptionStyleTest, RaisedPutsTheHighlightUpAndLeft) {
    button.SetTextShadeType(TShadeType::stHeavy);
    const QImage face = faceOf(button);
    const QRect text = pixelsOf(face, kFace);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(pixelsOf(face, kTextLight).topLeft(), text.topLeft() - QPoint(1, 1));
    EXPECT_EQ(pixelsOf(face, kTextDark).bottomRight(), text.bottomRight() + QPoint(1, 1));
    // Centred in the button.
    EXPECT_LE(std::abs(text.center().x() - 80), 3);
    EXPECT_LE(std::abs(text.center().y() - 30), 5);
}

TEST_F(CaptionStyleTest, InsetPutsTheHighlightDownAndRight) {
    button.SetTextStyle(TTextStyle::tsInset);
    QImage face = faceOf(button);
    const QRect text = pixelsOf(face, kFace);
    EXPECT_EQ(pixelsOf(face, kTextLight).bottomRight(), text.bottomRight() + QPoint(1, 1));
    // A light shade draws only the highlight layer, which inset puts down and right; a heavy shade
    // adds the shadow up and left.
    EXPECT_TRUE(pixelsOf(face, kTextDark).isEmpty()) << "a light shade has one layer";

    button.SetTextShadeType(TShadeType::stHeavy);
    face = faceOf(button);
    EXPECT_EQ(pixelsOf(face, kTextDark).topLeft(), text.topLeft() - QPoint(1, 1));
}

// Even with the text style set to normal, a disabled caption is drawn in the disabled colour with
// the highlight one pixel down and right, and the normal font colour does not appear.
TEST_F(CaptionStyleTest, DisabledCaptionIsInsetInTheDisabledColour) {
    button.SetTextStyle(TTextStyle::tsNormal);
    const QColor disabled(10, 200, 30);
    button.SetDisabledColor(disabled);
    button.setEnabled(false);
    const QImage face = faceOf(button);
    const QRect text = pixelsOf(face, disabled);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(pixelsOf(face, kFace).isEmpty());
    EXPECT_EQ(pixelsOf(face, kTextLight).bottomRight(), text.bottomRight() + QPoint(1, 1));
}

TEST_F(CaptionStyleTest, JustificationPlacesTheCaption) {
    button.SetTextStyle(TTextStyle::tsNormal);
    button.SetJustification(TJustification::jLeft);
    const QRect left = pixelsOf(faceOf(button), kFace);
    button.SetJustification(TJustification::jRight);
    const QRect right = pixelsOf(faceOf(button), kFace);
    // Left-justified text must start within 5 pixels of the left edge and right-justified text
    // must reach column 154 of the 160, with both widths equal to within a pixel.
    EXPECT_LE(left.left(), 5);
    EXPECT_GE(right.right(), 154);
    EXPECT_NEAR(left.width(), right.width(), 1);
}

TEST(GradBtn, PresetsSetColoursAndStyles) {
    TGradBtn button;
    // A preset sets the colours, gradient, shade, font and swap flag together; the second preset
    // replaces what the first set, including turning swapping off.
    button.SetPresets(TPreset::GoldCoast);
    EXPECT_EQ(button.BeginColor(), QColor(255, 255, 0));
    EXPECT_EQ(button.EndColor(), QColor(128, 128, 0));
    EXPECT_EQ(button.GradientStyle(), TGradientStyle::gsVertical);
    EXPECT_EQ(button.TextShadeType(), TShadeType::stHeavy);
    EXPECT_EQ(button.TxtHiliteClr(), QColor(255, 255, 191));
    EXPECT_EQ(button.BtnShadowClr(), QColor(97, 97, 97));
    EXPECT_TRUE(button.font().bold());
    EXPECT_EQ(button.font().pointSize(), 10);
    EXPECT_TRUE(button.SwapColors());

    button.SetPresets(TPreset::BrassedOff);
    EXPECT_EQ(button.GradientStyle(), TGradientStyle::gsElliptic);
    EXPECT_EQ(button.TextStyle(), TTextStyle::tsNormal);
    EXPECT_EQ(button.FontColor(), QColor(128, 0, 0));
    EXPECT_FALSE(button.SwapColors());
    EXPECT_EQ(button.Presets(), TPreset::BrassedOff);
}

TEST(GradBtn, ButtonsAsTheAboutBoxShowsThem) {
    TempFolder folder;
    QWidget window;
    window.resize(200, 45);
    QFont font = cjkFont(QStringLiteral("宋体"), 9);
    TGradBtn ok(&window);
    ok.setFont(font);
    ok.SetCaption(QStringLiteral("确定(&O)"));
    ok.move(10, 10);
    TGradBtn cancel(&window);
    cancel.setFont(font);
    cancel.SetCaption(QStringLiteral("取消"));
    cancel.SetGradientStyle(TGradientStyle::gsElliptic);
    cancel.move(110, 10);
    // Saves a picture of two buttons in a temporary folder; the only check is that the default
    // black caption of the first button shows up.
    const QString path = folder.file(QStringLiteral("渐变按钮.png"));
    ASSERT_TRUE(window.grab().save(path));
    EXPECT_FALSE(
        pixelsOf(ok.grab().toImage().convertToFormat(QImage::Format_RGB32), Qt::black).isEmpty());
}

} // namespace
