#pragma once

#include "core/login_state.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/widgets/tree_node.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace core {

// What the main window's behaviours share: the login state, the one
// connection to the data file with the command and queries on it, the node
// whose view is shown and the pending cut or copy of nodes and grid rows.
class Workspace {
public:
    using NodeRef = platform::widgets::NodeRef;

    explicit Workspace(const TLoginState& state) : LoginState(state) {}
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    TLoginState LoginState;
    platform::db::Connection ADOConnection;
    platform::db::Command ADOCommand{ADOConnection};
    platform::db::Query rsCorvel{ADOConnection};
    platform::db::Query rsContent{ADOConnection};
    platform::db::Query rsTemp{ADOConnection};
    platform::db::Query rsReader{ADOConnection};

    // The node whose view is shown; null until the first view and again
    // once that node is removed.
    NodeRef FCurrentNode;

    // While a chart stands in place of the record grid (the chart button's
    // state); every view change ends it.
    bool ChartMode = false;

    // The node clipboard: the node a pending cut or copy started from, and
    // the nodes cut. The row clipboard: the ids of the grid rows cut or
    // copied. The two lists exist from the window's first show to its close.
    NodeRef FCutNode;
    NodeRef FCopyNode;
    std::unique_ptr<QList<NodeRef>> FCutNodes;
    std::unique_ptr<QStringList> FRowIds;
};

} // namespace core
