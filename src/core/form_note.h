#pragma once

class QWidget;

namespace core {

class Workspace;

// The note dialog of the current folder. The dialog itself is not built
// yet: showing it returns at once.
class TFormNote {
public:
    TFormNote(QWidget& owner, Workspace& workspace);

    // Shows the dialog over its owner and returns when it closes.
    void ShowModal();
};

} // namespace core
