#include "DemoScene.h"
#include "shared/modGlobal.h"
#include <cstdio>

DemoScene::DemoScene(const QString &product) : m_workspace(m_tmp.filePath(QStringLiteral("ws")))
{
    QStringList report;
    QString error;
    if (!m_workspace.Make(product, &report, &error)) {
        std::fprintf(stderr, "orba-gallery: demo workspace: %s\n", qPrintable(error));
        return;
    }
    m_made = true;
    m_workspace.ApplyEnvironment();
    m_oldTemp = qgetenv("TEMP");
    qputenv("TEMP", m_tmp.path().toLocal8Bit());
}

DemoScene::~DemoScene()
{
    if (!m_made)
        return;
    ResetAppState();
    qputenv("TEMP", m_oldTemp);
}

DemoHostWindow::DemoHostWindow(const DemoScene &scene, QSize size)
{
    m_window.resize(size);
    m_frame = scene.workspace().OpenHost();
    m_frame->setWindow(&m_window);
    m_window.show();
}
