#pragma once

#include <QString>

// A file of the source tree, by its path from the tree's top. The build gives
// the top as an absolute path, so the answer holds whatever the working folder
// and however the compiler spells __FILE__ (ccache may make it relative).
inline QString sourceFile(const QString& pathFromTop) {
    return QStringLiteral(TESMORA_SOURCE_DIR "/") + pathFromTop;
}
