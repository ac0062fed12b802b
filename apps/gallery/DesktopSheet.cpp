// The my apps desktop page as the demo host opens it, on a fresh demo workspace of the edition.
#include "Sheet.h"
#include "demohost/demo/DemoFrame.h"
#include "demohost/demo/DemoWorkspace.h"
#include "desktop/MyApp.h"
#include "desktop/clsMyApp.h"
#include "desktop/frmMyApp.h"
#include "shared/modGlobal.h"
#include "widgets/PictureBox.h"
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A left click on a button as the user gives it: press and release at its centre.
void ClickOn(QWidget *w)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

QImage DesktopSheet(const QString &product, DesktopLook look)
{
    QTemporaryDir tmp;
    DemoWorkspace workspace(tmp.filePath(QStringLiteral("ws")));
    QStringList report;
    QString error;
    if (!workspace.Make(product, &report, &error)) {
        std::fprintf(stderr, "orba-gallery: demo workspace: %s\n", qPrintable(error));
        return QImage();
    }
    workspace.ApplyEnvironment();
    const QByteArray oldTemp = qgetenv("TEMP");
    qputenv("TEMP", tmp.path().toLocal8Bit());

    QImage shot;
    {
        QWidget frameWindow;
        frameWindow.resize(760, 560);
        auto frame = workspace.OpenHost();
        frame->setWindow(&frameWindow);
        frameWindow.show();
        Sheet::Settle();

        clsMyApp entry;
        entry.CreateTab(frame->DemoPage(QStringLiteral("Desktop")));
        if (frmMyApp *page = entry.Page()) {
            Sheet::Settle();
            MyApp *desk = page->Desktop();
            if (look == DesktopLook::Shortcut)
                ClickOn(desk->picShortCut);
            else if (look == DesktopLook::DeletePane1)
                ClickOn(desk->picDel[1]);
            Sheet::Settle();
            shot = page->grab().toImage();
            page->Unload();
            Sheet::Settle();
        }
    }
    ResetAppState();
    qputenv("TEMP", oldTemp);
    return shot;
}
