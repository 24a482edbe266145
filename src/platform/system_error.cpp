/*
 * Maps a system error number to a short Chinese reason for a failed file operation. Related codes
 * share one text (EACCES with EPERM, ETXTBSY with EBUSY, EMFILE with ENFILE). Any other code,
 * including zero, gets its number plus the C library's own description.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

QString systemErrorText(int code) {
    switch (code) {
    case ENOSPC:
        return QStringLiteral("磁盘已满");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额");
    case EFBIG:
        return QStringLiteral("文件过大");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一项不是文件夹");
    case EISDIR:
        return QStringLiteral("已有同名的文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case ELOOP:
        return QStringLiteral("这是一个链接，为安全起见没有写入");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("文件正被使用");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    // The C library's description is in the locale's encoding, so it is decoded with the local
    // 8-bit codec rather than as UTF-8.
    default:
        // Whoever supports the user still gets the system's own words.
        return QStringLiteral("系统错误 %1（%2）")
            .arg(QString::number(code), QString::fromLocal8Bit(std::strerror(code)));
    }
}

} // namespace platform
