#include "MyApp.h"
#include "platform/funcview/FuncView.h"

// Item actions and pane events: placeholders until they land.
void MyApp::connectPaneEvents() {}
void MyApp::fv_MenuPopup(int) {}
void MyApp::fv_ItemAction(int, FuncViewItem *, qint32) {}
void MyApp::fv_MenuCommand(int, FuncViewMenuItem *) {}
void MyApp::fv_KeepModeQuery(int, qint32, bool &) {}
void MyApp::fv_DragToDesktop(int, FuncViewItem *, bool &) {}
void MyApp::DoItemAction(FuncView *, FuncViewItem *, qint32, bool) {}
void MyApp::RefreshHostPages(FuncViewItem *, bool) {}
void MyApp::AddDeletedAppID(const QString &) {}
void MyApp::BeforeDeleteItem(FuncViewItem *) {}
