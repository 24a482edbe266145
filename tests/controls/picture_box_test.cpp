/*
 * Tests how PictureBox places a picture in a 200 x 100 box. A smaller picture is centred at its
 * own size, a larger one is shrunk to fit with its proportions kept, and stretch scales it to
 * fill. With no picture the rect is empty, and a double click emits doubleClicked.
 */
#include "controls/picture_box.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using controls::PictureBox;

namespace {

QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

class PictureBoxTest : public ::testing::Test {
protected:
    PictureBoxTest() { box.resize(200, 100); }
    PictureBox box;
};

TEST_F(PictureBoxTest, ASmallPictureIsCentredAtItsOwnSize) {
    box.setPicture(picture(40, 20));
    // Centred: (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40.
    EXPECT_EQ(box.pictureRect(), QRect(80, 40, 40, 20));
}

TEST_F(PictureBoxTest, ALargePictureIsShrunkKeepingItsProportions) {
    box.setPicture(picture(400, 400));
    // 400 x 400 is limited by the 100 px height, giving 100 x 100.
    EXPECT_EQ(box.pictureRect().size(), QSize(100, 100));
    EXPECT_EQ(box.pictureRect().center(), box.rect().center());
}

TEST_F(PictureBoxTest, StretchedItFillsTheControlKeepingItsProportions) {
    box.setPicture(picture(40, 10));
    box.setStretch(true);
    // 40 x 10 is 4:1, so width 200 gives height 50, which fits in 100. Stretch off restores 40 x
    // 10.
    EXPECT_EQ(box.pictureRect().size(), QSize(200, 50));
    box.setStretch(false);
    EXPECT_EQ(box.pictureRect().size(), QSize(40, 10));
}

TEST_F(PictureBoxTest, NoPictureDrawsNothing) {
    EXPECT_TRUE(box.pictureRect().isEmpty());
    box.setPicture(picture(10, 10));
    box.clearPicture();
    EXPECT_TRUE(box.picture().isNull());
}

TEST_F(PictureBoxTest, ADoubleClickIsReported) {
    box.show();
    QSignalSpy clicks(&box, &PictureBox::doubleClicked);
    QTest::mouseDClick(&box, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
