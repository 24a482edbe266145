#pragma once

#include <QByteArray>

namespace records {

enum class Portrait { Man, Woman };

// The built-in head-and-shoulders picture of a contact without a photo of
// his own, as the JPEG data a contact's photo holds.
QByteArray builtInPortrait(Portrait which);

} // namespace records
