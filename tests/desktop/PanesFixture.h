#pragma once
// The desktop opened the host's way (clsMyApp::CreateTab) in a shown frame window of the desktop
// test world, with the host's "Desktop" page shown beside it as the drop target. Everything lies on
// the offscreen screen (800 x 600), or the pointer would find no window there.
#include "DesktopEnv.h"
#include "MyAppProbe.h"
#include "desktop/MyApp.h"
#include "desktop/clsMyApp.h"
#include "desktop/frmMyApp.h"
#include "platform/funcview/FuncView.h"
#include "shared/LoadResFile.h"
#include "shared/modGlobal.h"
#include "support/MsgBoxRecorder.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include "support/QtPrinters.h" // readable failures
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class PanesTest : public ::testing::Test {
protected:
    // The product code, version and database dialect of a test.
    virtual QString product() const { return QStringLiteral("PXD-01"); }
    virtual QString version() const { return QStringLiteral("11.0"); }
    virtual int dialect() const { return 0; }

    void SetUp() override
    {
        env = std::make_unique<DesktopEnv>(product(), version(), dialect());
        ASSERT_TRUE(env->db.isValid());
        writeIcon(QStringLiteral("Account"), Qt::darkGreen);
        writeIcon(QStringLiteral("Voucher"), Qt::darkBlue);

        frame = std::make_unique<QWidget>();
        frame->setGeometry(0, 0, 700, 600);
        host().frame->window = frame.get();
        desktop = host().desktopView();
        desktop->setGeometry(710, 0, 90, 300);
        frame->show();
        desktop->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(desktop));
    }

    void TearDown() override
    {
        if (frmMyApp *page = frmMyApp::Loaded())
            page->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.reset();
        env.reset();
    }

    // Opens the desktop page; the control under test is the page's MyApp.
    void open()
    {
        clsMyApp entry;
        entry.CreateTab(host().tab);
        ASSERT_NE(frmMyApp::Loaded(), nullptr) << host().callTexts().join('\n').toStdString();
        app = frmMyApp::Loaded()->Desktop();
        ASSERT_TRUE(app);
        QTest::qWait(0);
        host().clearCalls();
    }

    FakeHost &host() const { return env->host; }
    TempCompanyDb &db() const { return env->db; }

    void writeIcon(const QString &name, QColor c) const
    {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(c);
        img.save(env->iconDir() + name + QStringLiteral(".ico"), "ICO");
    }

    FuncViewItems &items(int pane) const { return app->fv[pane]->Items(); }
    QStringList keys(int pane) const
    {
        QStringList out;
        for (int i = 0; i < items(pane).Count(); ++i)
            out << items(pane).ItemAt(i)->Key();
        return out;
    }
    FvItem *item(int pane, const QString &key) const { return static_cast<FvItem *>(items(pane).Item(key)); }
    // Centre of an item's icon, and of its corner circle, in the pane's coordinates.
    QPoint iconCentre(int pane, const QString &key) const
    {
        FuncView *fv = app->fv[pane];
        return fv->IconRect(fv->ItemList().IndexOf(items(pane).Item(key))).center();
    }
    QPoint cornerCentre(int pane, const QString &key) const
    {
        FuncView *fv = app->fv[pane];
        return fv->CornerRect(fv->ItemList().IndexOf(items(pane).Item(key))).center();
    }
    // A click as the user makes it: the pointer is where the button goes down.
    static void click(QWidget *w, QPoint pos, Qt::MouseButton b = Qt::LeftButton)
    {
        QCursor::setPos(w->mapToGlobal(pos));
        QTest::mouseClick(w, b, Qt::NoModifier, pos);
    }
    // A double click as the platform sends it: press, release, then press, double click, release.
    static void doubleClick(QWidget *w, QPoint pos)
    {
        QCursor::setPos(w->mapToGlobal(pos));
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
    }
    std::vector<FakeCall> reports() const { return host().callsOf(QStringLiteral("FireRaiseError")); }
    QStringList callsTo(const QString &object) const
    {
        QStringList out;
        for (const FakeCall &c : host().calls())
            if (c.object == object)
                out << c.text();
        return out;
    }

    std::unique_ptr<DesktopEnv> env;
    std::unique_ptr<QWidget> frame;
    FuncView *desktop = nullptr;
    QPointer<MyApp> app;
};
