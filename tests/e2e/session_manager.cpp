// A session manager of the tests' own, speaking the X session management
// protocol as a desktop's does, for one client at a time. It prints the
// address to give the program in SESSION_MANAGER, then one line for each
// thing that happens. On "save" from standard input it asks every client to
// save for the end of the session (shutdown, interaction allowed), as a
// logout does, and lets each one that is done die.
//
// Lines printed: the address; "registered"; "interact" when a client asks
// to talk to the user; "done 1" or "done 0" after a save; "closed".

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<SmsConn> g_clients;

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Everyone on this machine is let in: the display is the test's own.
Bool letIn(char*) {
    return True;
}

Status registerClient(SmsConn conn, SmPointer, char*) {
    char* id = SmsGenerateClientID(conn);
    const Status status = SmsRegisterClientReply(conn, id ? id : const_cast<char*>("tesmora-1"));
    std::free(id);
    g_clients.push_back(conn);
    say("registered");
    return status;
}

void interactRequest(SmsConn conn, SmPointer, int) {
    say("interact");
    SmsInteract(conn);
}

void interactDone(SmsConn, SmPointer, Bool) {
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {
}

void saveYourselfPhase2Request(SmsConn conn, SmPointer) {
    SmsSaveYourselfPhase2(conn);
}

void saveYourselfDone(SmsConn conn, SmPointer, Bool success) {
    say(success ? "done 1" : "done 0");
    SmsDie(conn);
}

// Forgets the client on `ice` and closes the connection.
void drop(IceConn ice) {
    for (auto it = g_clients.begin(); it != g_clients.end(); ++it)
        if (SmsGetIceConnection(*it) == ice) {
            SmsCleanUp(*it);
            g_clients.erase(it);
            break;
        }
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

void closeConnection(SmsConn conn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    drop(SmsGetIceConnection(conn));
    say("closed");
}

void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn conn, SmPointer) {
    SmsReturnProperties(conn, 0, nullptr);
}

Status newClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

} // namespace

int main() {
    // A client gone meanwhile is seen as an error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    char error[256] = {};
    if (!SmsInitialize("tesmora-tests", "1.0", newClient, nullptr, letIn, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], letIn);
    char* address = IceComposeNetworkIdList(count, listeners);
    say(address);
    std::free(address);

    std::vector<IceConn> connections;
    for (;;) {
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < count; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn conn : connections)
            watched.push_back({IceConnectionNumber(conn), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            return 1;
        if (watched[0].revents != 0) {
            char line[64] = {};
            if (!std::fgets(line, sizeof line, stdin))
                return 0;
            if (std::string(line) == "save\n")
                for (SmsConn client : g_clients)
                    SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
        }
        for (int i = 0; i < count; ++i) {
            if (watched[1 + i].revents == 0)
                continue;
            IceAcceptStatus accepted;
            if (IceConn conn = IceAcceptConnection(listeners[i], &accepted))
                connections.push_back(conn);
        }
        const std::size_t first = 1 + std::size_t(count);
        std::vector<IceConn> still;
        for (std::size_t i = 0; i < connections.size(); ++i) {
            IceConn conn = connections[i];
            if (i + first < watched.size() && watched[i + first].revents != 0) {
                // A connection closed while its message was handled is gone.
                const IceProcessMessagesStatus status = IceProcessMessages(conn, nullptr, nullptr);
                if (status == IceProcessMessagesConnectionClosed)
                    continue;
                if (status == IceProcessMessagesIOError) {
                    drop(conn);
                    say("closed");
                    continue;
                }
            }
            if (IceConnectionStatus(conn) == IceConnectRejected ||
                IceConnectionStatus(conn) == IceConnectIOError)
                continue;
            still.push_back(conn);
        }
        connections = still;
    }
}
