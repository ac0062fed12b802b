#pragma once
#include <QString>
#include <optional>

// The port of the demo workspace's local store. It is chosen once, when the workspace is made, and
// written into the catalogue's addresses then (the desk items copy them); every later start listens
// on that port and nowhere else, so no row is ever rewritten to follow the store.
namespace StorePort {

// The environment variable that picks a new workspace's port.
inline constexpr char kVariable[] = "ORBA_DEMO_STORE_PORT";

// The port a new workspace takes: ORBA_DEMO_STORE_PORT when it is set (0: a port free now),
// else the demo's own. Nothing, with the reason in *error, when the variable names no port.
std::optional<quint16> ForNewWorkspace(QString *error);

// The error a listening socket on 127.0.0.1:port gets now (an errno value; 0 when it can listen).
int TrialListen(quint16 port);

// What a start tells the user when the store cannot listen on its port: the first line says what
// happened, the others what to do. trialError is the TrialListen() value.
QString CannotListenText(quint16 port, int trialError);

} // namespace StorePort
