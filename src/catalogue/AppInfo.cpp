#include "catalogue/AppInfo.h"
#include "install/clsAddApp.h"
#include "widgets/clsPicButton.h"

AppInfo::AppInfo(QWidget *parent) : QWidget(parent) {}

AppInfo::~AppInfo() { Terminate(); }

void AppInfo::SetLocalImageFile(const QVariant &field) { ShowAppImage(field); }
void AppInfo::Initialize() {}
void AppInfo::RefreshUI(bool) {}
void AppInfo::CancelDownload() {}
void AppInfo::PauseDownload() {}
void AppInfo::Terminate()
{
    m_oAddApp.reset();
    btnAdd.reset();
    btnApp.reset();
}
void AppInfo::RefreshAddButton(const QString &) {}
qint32 AppInfo::GetAddState() const { return m_Free ? (m_IsAdded ? 3 : 2) : (m_IsAdded ? 5 : 4); }
QString AppInfo::DetailAddress() const { return m_URL; }
void AppInfo::ShowProgress(qint32, qint32) {}
void AppInfo::resizeEvent(QResizeEvent *) {}
void AppInfo::mousePressEvent(QMouseEvent *) {}
void AppInfo::mouseMoveEvent(QMouseEvent *) {}
void AppInfo::mouseReleaseEvent(QMouseEvent *) {}
bool AppInfo::eventFilter(QObject *watched, QEvent *event) { return QWidget::eventFilter(watched, event); }
void AppInfo::ShowAppImage(const QVariant &) {}
