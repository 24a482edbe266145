/*
 * Tests the image list shared by tree nodes. nodeImages returns one list of kNodeImageCount 16 x
 * 16 pictures. The kinds in a fixed set are fully transparent and every other kind looks unlike
 * all the rest. A second test builds a DCTree using the list with image, selected and overlay
 * indexes. It checks only that a screenshot of the tree saves to a temporary folder.
 */
#include "controls/node_images.h"
#include "platform/widgets/dc_tree.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTest>

using platform::widgets::DCTree;
using platform::widgets::TreeNode;

namespace {

// Any pixel with non-zero alpha makes the image not blank.
bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

TEST(NodeImagesTest, OneDistinctPicturePerKind) {
    const auto images = controls::nodeImages();
    ASSERT_EQ(images->count(), controls::kNodeImageCount);
    EXPECT_EQ(controls::nodeImages(), images) << "one list shared by every tree";
    // Kinds that must be fully transparent; every other kind must draw something.
    const QSet<int> unused{15, 35, 36};
    QSet<QByteArray> seen;
    for (int kind = 0; kind < images->count(); ++kind) {
        SCOPED_TRACE(kind);
        // Converting to ARGB32 gives every picture the same byte layout, so raw bytes can be
        // compared.
        const QImage picture =
            images->pixmap(kind).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(picture.size(), QSize(16, 16));
        EXPECT_EQ(isBlank(picture), unused.contains(kind));
        if (unused.contains(kind))
            continue;
        // Equal raw bytes mean equal pictures, so a repeated key means two kinds look alike.
        const QByteArray bits(reinterpret_cast<const char*>(picture.constBits()),
                              picture.sizeInBytes());
        EXPECT_FALSE(seen.contains(bits)) << "looks like another kind";
        seen.insert(bits);
    }
}

TEST(NodeImagesTest, TreeShowsKindsWithTheFinishedMark) {
    DCTree tree;
    tree.setImages(controls::nodeImages());
    auto add = [&tree](TreeNode* parent, const QString& text, int kind) {
        TreeNode* node = tree.addChild(parent, text, QStringLiteral("01"));
        node->setImageIndex(kind);
        node->setSelectedIndex(kind);
        return node;
    };
    TreeNode* plans = add(nullptr, QStringLiteral("计划安排－计划日历"), 0);
    add(plans, QStringLiteral("超期未完"), 1);
    add(plans, QStringLiteral("今日任务"), 2);
    TreeNode* projects = add(plans, QStringLiteral("项目管理"), 6);
    add(projects, QStringLiteral("进行中的计划"), 7);
    TreeNode* finished = add(projects, QStringLiteral("已完成的计划"), 7);
    finished->setOverlayIndex(55);
    TreeNode* diary = add(nullptr, QStringLiteral("2024年"), 37);
    TreeNode* march = add(diary, QStringLiteral("03月"), 38);
    add(march, QStringLiteral("05日 FRI"), 39);
    add(march, QStringLiteral("06日 SAT"), 41);
    TreeNode* folders = add(nullptr, QStringLiteral("资料管理"), 50);
    add(add(folders, QStringLiteral("合同"), 51), QStringLiteral("报价单.xlsx"), 52);
    tree.resize(240, 300);
    tree.show();
    tree.expandAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.setSelectedNode(finished);
    // Grabbed after selecting, so the shot shows the selected image of the finished node.
    const QImage shot = tree.grab().toImage();
    TempFolder shots;
    EXPECT_TRUE(shot.save(shots.file(QStringLiteral("node_tree.png"))));
}

} // namespace
