#pragma once

#include <memory>

class QWidget;

namespace core {

struct MainControls;
class CommandStates;
class DocumentStore;
class RecordHooks;
class StatusLine;
class TreeLoading;
class ViewDispatch;
class Workspace;

// What the main window hands the record subsystem when it builds it: the
// shared state, the controls, and the window's behaviours that the records
// call back.
struct MainWindowParts {
    QWidget& window;
    Workspace& workspace;
    MainControls& controls;
    TreeLoading& treeLoading;
    ViewDispatch& viewDispatch;
    CommandStates& commandStates;
    StatusLine& statusLine;
    DocumentStore& documentStore;
};

// Builds the record subsystem for one main window.
using RecordHooksFactory = std::unique_ptr<RecordHooks> (*)(const MainWindowParts& parts);

} // namespace core
