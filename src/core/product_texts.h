#pragma once

#include <QString>

namespace core {

// The application's title, also the product name.
inline const QString kApplicationTitle = QStringLiteral("岚舟随记");
inline const QString kVersionText = QStringLiteral("V6.52");
inline const QString kMakerNotice = QStringLiteral("© 2026 岚舟随记的作者，按 MIT 许可协议提供。");
// The maker's addresses, for the Help menu's mail and home-page commands.
inline const QString kMakerEmail = QStringLiteral("tesmora@tesmora.example");
inline const QString kMakerHomePage = QStringLiteral("https://tesmora.example/");

} // namespace core
