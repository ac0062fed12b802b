#include "MyApp.h"

// Edit modes and buttons: placeholders until they land.
void MyApp::connectButtons() {}
void MyApp::SetEditMode(int Index, bool bOn)
{
    for (bool &flag : m_EditMode)
        flag = false;
    m_EditMode[Index] = bOn;
}
void MyApp::RefreshDeskMarks(int) {}
void MyApp::ReportLinkAction(const QString &, const QString &) {}
void MyApp::SimulateCornerClick() {}
void MyApp::picAdd_Click(int) {}
void MyApp::picAdd_MouseDown(int) {}
void MyApp::picAdd_MouseMove(int, float, float) {}
void MyApp::picAdd_MouseUp(int) {}
void MyApp::picDel_Click(int) {}
void MyApp::picDel_DblClick(int) {}
void MyApp::picDel_MouseDown(int) {}
void MyApp::picDel_MouseMove(int, float, float) {}
void MyApp::picDel_MouseUp(int) {}
void MyApp::picShortCut_Click() {}
void MyApp::picShortCut_DblClick() {}
void MyApp::picShortCut_MouseDown() {}
void MyApp::picShortCut_MouseMove(float, float) {}
void MyApp::picShortCut_MouseUp() {}
