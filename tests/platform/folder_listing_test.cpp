/*
 * Checks platform::listFolder, which returns a FolderListing whose names hold a folder's entries
 * and whose refusal text is empty on success. A readable folder must list every entry except "."
 * and "..", dot names included, in QStringList::sort order. A folder without full rights, a
 * missing path and a plain file must each give no names and a refusal built by the refusal helper.
 */
#include "platform/folder_listing.h"
#include "support/file_bytes.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

using platform::listFolder;

namespace {

// Builds the expected refusal from the reason, a full-width full stop, and the system's text for
// `code` in full-width parentheses, so the wording follows the platform for each errno.
QString refusal(const QString& reason, int code) {
    return QStringLiteral("%1。（%2）").arg(reason, qt_error_string(code));
}

} // namespace

TEST(FolderListing, EveryNameButTheDotsInNameOrder) {
    TempFolder disk;
    const QString folder = disk.file(QStringLiteral("资料"));
    const QStringList names = {QStringLiteral(".隐藏"), QStringLiteral("O'Neil ' or '1'='1; --"),
                               QStringLiteral("合同.txt"), QStringLiteral("子目录"),
                               QStringLiteral("年度报告")};
    // Each name becomes a folder holding one file, so the listing must name folders, not only
    // files.
    for (const QString& name : names)
        writeFile(folder + QLatin1Char('/') + name + QStringLiteral("/说明.txt"), "说明");
    writeFile(disk.file(QStringLiteral("空的/.keep")), "");
    // QStringList::sort compares UTF-16 code units with case, so ".隐藏" and the quoted name come
    // before the CJK names.
    QStringList sorted = names;
    sorted.sort();

    const platform::FolderListing listing = listFolder(folder);
    EXPECT_EQ(listing.names, sorted);
    EXPECT_EQ(listing.refusal, QString());
    EXPECT_EQ(listFolder(disk.file(QStringLiteral("空的"))).names,
              QStringList{QStringLiteral(".keep")});
}

// Root reads every folder whatever its mode: the listing runs without the
// rights that pass over modes, as anyone else would.
TEST(FolderListing, AFolderThatCannotBeReadWholeIsRefusedWithWhy) {
    TempFolder disk;
    const QString noRight = refusal(QStringLiteral("没有读取此文件夹的权限"), EACCES);
    struct Case {
        const char* name;
        mode_t mode;
    };
    // As folder modes, 0444 gives read without search and 0111 gives search without read; either
    // alone, like 0, must still give the EACCES refusal.
    for (const Case& closed :
         {Case{"无权 ' or '1'='1;", 0}, Case{"只能列出", 0444}, Case{"只能进入", 0111}}) {
        const QString folder = disk.file(QString::fromUtf8(closed.name));
        writeFile(folder + QStringLiteral("/内含.txt"), "内含");
        const ReadsRefused refused(folder, closed.mode);
        const platform::FolderListing listing = listFolder(folder);
        EXPECT_EQ(listing.refusal, noRight) << closed.name;
        EXPECT_TRUE(listing.names.isEmpty()) << closed.name;
    }
    EXPECT_EQ(listFolder(disk.file(QStringLiteral("不存在"))).refusal,
              refusal(QStringLiteral("文件夹不存在"), ENOENT));
    writeFile(disk.file(QStringLiteral("文件.txt")), "文件");
    EXPECT_EQ(listFolder(disk.file(QStringLiteral("文件.txt"))).refusal,
              refusal(QStringLiteral("这不是文件夹"), ENOTDIR));
}
