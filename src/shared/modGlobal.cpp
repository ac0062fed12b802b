#include "modGlobal.h"
#include "CDB.h"
#include "host/HostTab.h"

AppState &App()
{
    thread_local AppState state;
    return state;
}

void ResetAppState()
{
    App() = AppState();
}
