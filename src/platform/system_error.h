#pragma once

#include <QString>

namespace platform {

// The reason behind a failed file operation, in Chinese, from the system's
// error number: "磁盘已满", "文件过大", "没有写入权限"...
QString systemErrorText(int code);

} // namespace platform
