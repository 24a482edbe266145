#include "core/form_note.h"

namespace core {

TFormNote::TFormNote(QWidget&, Workspace&) {
}

void TFormNote::ShowModal() {
}

} // namespace core
