#pragma once

#include "core/login_state.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace core {

// What the main window's behaviours share: the login state, the one
// connection to the data file and the command and queries on it.
class Workspace {
public:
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
};

} // namespace core
