/*
 * Makes a fresh temporary folder whose name carries non-ASCII text.
 */
#include "temp_folder.h"

#include <QDir>

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/岚舟测试_数据-XXXXXX")) {}
