#pragma once

#include <QString>

namespace platform {

// Why the file at `path` cannot be written, in Chinese, as the system answers
// an attempt to open it for writing (a file not there yet: to make it in its
// folder); empty when it can be written. Nothing is created or changed.
QString whyNotWritable(const QString& path);

} // namespace platform
