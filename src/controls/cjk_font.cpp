/*
 * Builds a font whose family list holds the requested name, then other names for two known CJK
 * families, then two general CJK fallbacks; Qt uses the first one that is installed.
 */
#include "controls/cjk_font.h"

#include <QStringList>

namespace controls {

QFont cjkFont(const QString& family, int pointSize) {
    QStringList families{family};
    if (family == QStringLiteral("宋体"))
        families << QStringLiteral("SimSun") << QStringLiteral("Noto Serif CJK SC");
    else if (family == QStringLiteral("微软雅黑"))
        families << QStringLiteral("Microsoft YaHei");
    families << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("Droid Sans Fallback");
    QFont font;
    font.setFamilies(families);
    font.setPointSize(pointSize);
    return font;
}

} // namespace controls
