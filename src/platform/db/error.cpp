/*
 * Turns a failure of the data engine into an Error whose message gives a Chinese sentence about
 * the cause, followed by the engine's own text in brackets. engineError reads the connection's
 * extended result code, and faultOf maps it to a Fault unless the caller passes one. causeText
 * then builds the sentence around the file name that subjectOf prepares, and the Error constructor
 * joins the parts and keeps the code, the fault and the engine text for callers to inspect.
 */
#include "platform/db/error.h"

#include <QDir>

#include <sqlcipher/sqlite3.h>

namespace platform::db {

namespace {

// `subject` names the data file; the sentence says what happened and what to do.
QString causeText(Fault fault, const QString& subject) {
    // Constraint, TooBig and NoMemory do not name the file. None, Other and any value not listed
    // fall through to the general sentence after the switch.
    switch (fault) {
    case Fault::Full:
        return QStringLiteral("磁盘空间已满，%1无法写入。请腾出磁盘空间后再试。").arg(subject);
    case Fault::ReadOnly:
        return QStringLiteral(
                   "%1是只读的，无法写入。请检查它的权限，以及它所在的文件夹和磁盘能否写入。")
            .arg(subject);
    case Fault::Damaged:
        return QStringLiteral("%1已损坏：内容不完整或者被改动过。请用它的备份替换。").arg(subject);
    case Fault::Locked:
        return QStringLiteral("%1已被另一个程序打开，请关闭那个程序后再试。").arg(subject);
    case Fault::InputOutput:
        return QStringLiteral("读写%1时发生输入输出错误，请检查磁盘。").arg(subject);
    case Fault::CannotOpen:
        return QStringLiteral("无法打开%1或它旁边的临时文件，请检查文件和它所在文件夹的权限。")
            .arg(subject);
    case Fault::NoPermission:
        return QStringLiteral("系统不允许访问%1。").arg(subject);
    case Fault::WrongKey:
        return QStringLiteral("%1的数据库密码不对，或者这个文件不是数据文件。").arg(subject);
    case Fault::Constraint:
        return QStringLiteral(
            "数据不符合数据文件的规则（例如编号重复或必填的内容为空），没有保存。");
    case Fault::TooBig:
        return QStringLiteral("数据太大，无法存入数据文件。");
    case Fault::NoMemory:
        return QStringLiteral("内存不足，数据库操作没有完成。");
    case Fault::None:
    case Fault::Other:
        break;
    }
    return QStringLiteral("数据库操作失败。");
}

// An empty name, as when the connection has no file, gives the words for the data file in general.
// Otherwise the path is quoted with the platform's own separators.
QString subjectOf(const QString& file) {
    if (file.isEmpty())
        return QStringLiteral("数据文件");
    return QStringLiteral("数据文件“%1”").arg(QDir::toNativeSeparators(file));
}

Fault faultOf(int extendedCode) {
    // This check must come before the mask: SQLITE_IOERR_NOMEM has SQLITE_IOERR as its primary
    // code, so masking first would report it as an input/output fault.
    if (extendedCode == SQLITE_IOERR_NOMEM)
        return Fault::NoMemory;
    // The low 8 bits of an extended code are its primary code, so every variant of a primary code
    // maps the same way. For example, each SQLITE_READONLY_* variant becomes ReadOnly.
    switch (extendedCode & 0xff) {
    case SQLITE_FULL:
        return Fault::Full;
    case SQLITE_READONLY:
        return Fault::ReadOnly;
    case SQLITE_CORRUPT:
    // Past the first page, which proved the key at open, "not a database"
    // means a page that fails its check.
    case SQLITE_NOTADB:
        return Fault::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Fault::Locked;
    case SQLITE_IOERR:
        return Fault::InputOutput;
    case SQLITE_CANTOPEN:
        return Fault::CannotOpen;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Fault::NoPermission;
    case SQLITE_CONSTRAINT:
        return Fault::Constraint;
    case SQLITE_TOOBIG:
        return Fault::TooBig;
    case SQLITE_NOMEM:
        return Fault::NoMemory;
    default:
        return Fault::Other;
    }
}

} // namespace

// The constructor delegates to the message-only constructor so that runtime_error gets the full
// text. The message is the cause sentence, a newline, then the engine text inside full-width
// brackets. The remaining members are assigned afterwards, because a delegating constructor cannot
// also initialise members.
Error::Error(int code, Fault fault, const QString& file, const QString& engineText)
    : Error(causeText(fault, subjectOf(file)) + QStringLiteral("\n（") + engineText +
            QStringLiteral("）")) {
    m_code = code;
    m_fault = fault;
    m_engineText = engineText;
}

Error engineError(sqlite3* db) {
    return engineError(db, faultOf(sqlite3_extended_errcode(db)));
}

Error engineError(sqlite3* db, Fault fault) {
    const char* text = sqlite3_errmsg(db);
    // A null db has no file name, so the message falls back to the general subject.
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return Error(sqlite3_extended_errcode(db), fault, file ? QString::fromUtf8(file) : QString(),
                 text ? QString::fromUtf8(text) : QString());
}

} // namespace platform::db
