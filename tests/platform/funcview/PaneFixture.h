/*
 * Builds its widgets afresh for a test and offers helpers that fill the pane, send it mouse events
 * and capture what it paints. SetUp must finish before the helpers are used, because they work on
 * the pane it creates. The window owns the other widgets through Qt's parent links, so the raw
 * pointers stay valid until the fixture is destroyed and must not be deleted by a test.
 */
#pragma once
// A shown window holding one pane with the desktop's look settings, a neighbour widget and a drop target.
#include "platform/funcview/FuncView.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

inline QImage SolidIcon(QColor c, int size = 48)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// The look the desktop gives its panes.
inline void DesktopLook(FuncView &fv)
{
    fv.SetItemIconSize(48);
    fv.SetItemArrange(0);
    fv.SetItemIconAlign(1);
    fv.SetIconCaptionGap(2);
    fv.SetForeColor(0);
    fv.SetFlag(18);
    fv.SetItemPaddings(2);
    fv.SetPaddings(2);
    fv.SetItemHSpacing(0);
    fv.SetItemWidth(90);
    fv.SetItemHeight(66);
}

class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(700, 400);
        pane = new FuncView(window.get());
        pane->setGeometry(0, 0, 400, 158);
        pane->SetIndex(1);
        DesktopLook(*pane);
        other = new QWidget(window.get());
        other->setGeometry(0, 200, 300, 100);
        otherChild = new QWidget(other);
        otherChild->setGeometry(10, 10, 50, 50);
        target = new QWidget(window.get());
        target->setGeometry(450, 0, 200, 200);
        window->show();
        // A failed assertion here makes gtest skip the test body, so no test paints or clicks in a
        // window that did not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Runs before the members are destroyed, so target is still a live widget when it is
    // unregistered.
    void TearDown() override { FuncView::UnregisterDropTarget(target); }

    FuncViewItem *add(const QString &key, const QString &caption, QColor c = Qt::blue)
    {
        FuncViewItem *item = pane->Items().Add(key);
        item->SetCaption(caption);
        item->SetPicture(SolidIcon(c));
        return item;
    }
    void addMany(int n)
    {
        // Keys run from k0 to k(n-1), so a second call on the same pane repeats keys.
        for (int i = 0; i < n; ++i)
            add(QStringLiteral("k%1").arg(i), QStringLiteral("应用%1").arg(i));
    }
    static void click(QWidget *w, QPoint pos, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(w, b, Qt::NoModifier, pos);
    }
    // A move with the left button held, sent as the platform would while the button is down.
    static void dragMove(QWidget *w, QPoint pos)
    {
        // A move has no button that caused it, hence NoButton, while the state after it still
        // lists the left one.
        QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void release(QWidget *w, QPoint pos)
    {
        // Here the left button is the cause and the remaining state is empty, the reverse of
        // dragMove.
        QMouseEvent e(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // RGB32 makes the pixels opaque, so they can be compared with plain qRgb values.
    QImage grab() { return pane->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<QWidget> window;
    FuncView *pane = nullptr;
    QWidget *other = nullptr, *otherChild = nullptr, *target = nullptr;
};
