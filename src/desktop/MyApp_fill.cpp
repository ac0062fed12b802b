#include "MyApp.h"
#include "platform/funcview/FuncView.h"

// Pane filling: placeholders until the pane filler lands.
bool MyApp::FillFuncView(FuncView *, bool, const QString &, const QVariantList &) { return false; }
bool MyApp::FillFuncItems(FuncView *, bool, const QString &, const QVariantList &) { return false; }
bool MyApp::FillFuncItemsAlt(FuncView *, bool, const QString &, const QVariantList &) { return false; }
FuncViewItem *MyApp::AddFixedItem(FuncViewPanel &, const QString &, const QString &, const QString &) { return nullptr; }
void MyApp::FillAccountingItems() {}
void MyApp::AddHostPageItems() {}
void MyApp::AddBasicPageItems() {}
void MyApp::AddBasicPageItemsAlt() {}
void MyApp::FillHXApp() {}
