#pragma once

#include <QString>
#include <QStringList>

// The paths, by node text, to the areas of the information-management tree
// that the node commands act in.
namespace tree_paths {

inline const QStringList kProjects = {"计划安排－计划日历", "项目管理"};
inline const QStringList kStaff = {"人力资源－生日日历"};
inline const QStringList kFinance = {"迷你财务－财务日历"};
inline const QStringList kStock = {"物料管理－采购日历", "当前库存"};
inline const QStringList kFolders = {"资料管理－上传日历", "资料管理"};
inline const QStringList kSupport = {"保障条件－保障日历"};

} // namespace tree_paths

// A path one step longer.
inline QStringList operator+(const QStringList& path, const char* step) {
    QStringList longer = path;
    longer << QString::fromUtf8(step);
    return longer;
}
