/*
 * Sends mouse, keyboard and context menu events to a FuncView and checks which signals come back.
 * The mode set on its items decides what a click means: in mode 0 it opens, in mode 1 it toggles
 * the desktop mark, and in mode 2 it deletes, but only on the corner circle. ModesTest records
 * every ItemAction, and the tests add handlers for the other signals. Those handlers often act on
 * the pane while it is still emitting, by removing items, disabling entries or closing a blocking
 * menu.
 */
#include "PaneFixture.h"
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

namespace {
// One recorded ItemAction. The key is stored instead of the item pointer, because a handler may
// remove the item afterwards.
struct Action { int pane; QString key; qint32 action; };
} // namespace

class ModesTest : public PaneTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since it provides the pane that is filled and connected here.
        PaneTest::SetUp();
        addMany(5);
        QObject::connect(pane, &FuncView::ItemAction, pane, [this](int index, FuncViewItem *item, qint32 action) {
            actions.push_back({index, item->Key(), action});
        });
    }
    // A point below the middle of the cell. It has to miss the corner circle, because in mode 2 a
    // click there deletes.
    QPoint body(int i) const { return pane->ItemRect(i).center() + QPoint(0, 12); }
    std::vector<Action> actions;
};

TEST_F(ModesTest, NormalModeOpensOnAClick)
{
    click(pane, body(2));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].pane, 1) << "the pane's index comes first";
    EXPECT_EQ(actions[0].key, "k2");
    EXPECT_EQ(actions[0].action, 0);
    EXPECT_EQ(pane->Items().SelectedItem()->Key(), "k2");

    click(pane, QPoint(390, 150)); // empty space
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_EQ(pane->Items().SelectedItem(), nullptr) << "a click on empty space selects nothing";

    // Pressed on one item, released on another: no click.
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, body(0));
    // The press and the release fall on different items, so neither of them may act.
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, body(1));
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(ModesTest, ADoubleClickActsOnce)
{
    struct Case { const char *name; qint32 mode; bool corner; } cases[] = {
        {"open", 0, false}, {"shortcut", 1, false}, {"delete", 2, true},
    };
    for (const auto &c : cases) {
        // The cases share one pane and one record, so earlier entries must go before the next
        // count.
        actions.clear();
        pane->Items().SetMode(c.mode);
        const QPoint at = c.corner ? pane->CornerRect(1).center() : body(1);
        // The platform's order: press, release, press, double click, release.
        click(pane, at);
        // A pane that treated this second press and release as a click of its own would act twice;
        // exactly one action is allowed. Its number equals the mode in all three cases.
        QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(pane, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(actions.size(), 1u) << c.name;
        EXPECT_EQ(actions[0].action, c.mode) << c.name;
        EXPECT_EQ(actions[0].key, "k1") << c.name;
    }
}

TEST_F(ModesTest, ShortcutModeTogglesOnAClickAndShowsDeskMarks)
{
    pane->Items().ItemAt(0)->SetInfo("ExistsDesk", 1);
    pane->Items().ItemAt(1)->SetInfo("ExistsDesk", 0);
    pane->Items().SetMode(1);
    click(pane, body(1));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].action, 1);
    EXPECT_EQ(actions[0].key, "k1");

    // The click above selected item 1; without this its highlight would colour the corner that is
    // sampled next.
    pane->ItemList().SetSelectedIndex(-1);
    const QImage img = grab();
    const QColor onDesk = img.pixel(pane->CornerRect(0).center() + QPoint(-4, -4));
    const QColor offDesk = img.pixel(pane->CornerRect(1).center() + QPoint(-4, -4));
    // White has equal green and red, so the margin of 50 tells a green mark from an unmarked one.
    EXPECT_GT(onDesk.green(), onDesk.red() + 50) << "an item on the desktop shows a green mark";
    EXPECT_EQ(offDesk, QColor(Qt::white)) << "an item off the desktop shows a white mark";
    EXPECT_EQ(QColor(img.pixel(pane->CornerRect(2).center() + QPoint(-4, -4))), QColor(Qt::white))
        << "a missing value counts as off the desktop";
}

TEST_F(ModesTest, DeleteModeActsOnlyOnTheCornerCircle)
{
    pane->Items().SetMode(2);
    click(pane, body(3));
    EXPECT_TRUE(actions.empty()) << "the item body does nothing in delete mode";
    const QRect corner = pane->CornerRect(3);
    EXPECT_EQ(pane->CornerAt(corner.center()), 3);
    click(pane, corner.center());
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].action, 2);
    EXPECT_EQ(actions[0].key, "k3");

    const QImage img = grab();
    const QColor circle = img.pixel(corner.center() + QPoint(-4, -4));
    // White passes the test on red as well; only the low green value proves the circle's colour.
    EXPECT_GT(circle.red(), 200);
    EXPECT_LT(circle.green(), 100);
    pane->Items().SetMode(0);
    EXPECT_EQ(pane->CornerAt(corner.center()), -1) << "no circles outside delete mode";
}

TEST_F(ModesTest, AHandlerMayRemoveTheItemOrDestroyThePane)
{
    pane->Items().SetMode(2);
    // This handler joins the recording one from SetUp, which was connected earlier and so reads
    // the key before the item is gone. After emitting, the pane must not use the item again.
    QObject::connect(pane, &FuncView::ItemAction, pane, [this](int, FuncViewItem *item, qint32) {
        pane->Items().Remove(item->Key());
    });
    click(pane, pane->CornerRect(0).center());
    EXPECT_EQ(pane->Items().Count(), 4);
    EXPECT_FALSE(pane->Items().Exists("k0"));

    pane->Items().SetMode(0);
    QPointer<FuncView> guard(pane);
    // The removing handler is still connected, so this one click first removes the item and then
    // destroys the pane that is emitting. The pane must not touch its own members after such a
    // signal.
    QObject::connect(pane, &FuncView::ItemAction, pane, [this](int, FuncViewItem *, qint32) { delete pane; });
    // The QPointer turns null by itself when the pane is deleted, so it can be checked without
    // using the dead pointer.
    click(pane, body(0));
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ModesTest, ClickElsewhereAsksOnceWhetherToKeepTheMode)
{
    struct Case { const char *name; bool answer; qint32 modeAfter; } cases[] = {
        {"keep", true, 2}, {"leave", false, 0},
    };
    for (const auto &c : cases) {
        int asked = 0;
        // The handler refers to the loop's own counter, so it is disconnected before the iteration
        // ends.
        auto conn = QObject::connect(pane, &FuncView::KeepModeQuery, pane, [&](int index, qint32, bool &keep) {
            ++asked;
            EXPECT_EQ(index, 1);
            EXPECT_FALSE(keep) << "keep starts False";
            keep = c.answer;
        });
        pane->Items().SetMode(2);
        click(pane, QPoint(390, 150));
        EXPECT_EQ(asked, 0) << c.name << ": a click inside the pane asks nothing";
        click(otherChild, QPoint(5, 5)); // travels up to its parent too
        // The click reaches the child and then its parent, yet it must be counted as one click
        // with one question.
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(pane->Items().Mode(), c.modeAfter) << c.name;
        QObject::disconnect(conn);
    }
    int asked = 0;
    // The last case answered no and so left the pane in mode 0; this part relies on that order.
    QObject::connect(pane, &FuncView::KeepModeQuery, pane, [&](int, qint32, bool &) { ++asked; });
    click(other, QPoint(5, 5));
    EXPECT_EQ(asked, 0) << "normal mode asks nothing";
}

TEST_F(ModesTest, ContextMenuRaisesPopupThenCommand)
{
    FuncViewMenu &menu = pane->Menu();
    menu.Add("Open")->SetCaption("打开应用");
    menu.Add("Link")->SetCaption("创建快捷方式");
    menu.Add("Delete")->SetCaption("删除");
    QStringList events;
    QObject::connect(pane, &FuncView::MenuPopup, pane, [&](int index) {
        events << QStringLiteral("popup %1 %2").arg(index).arg(pane->Items().SelectedItem()->Key());
        // Changed while the signal is being handled, before the menu opens, so the entry must
        // already be shown as off.
        pane->Menu().At(2)->SetEnabled(false);
    });
    QObject::connect(pane, &FuncView::MenuCommand, pane, [&](int index, FuncViewMenuItem *entry) {
        events << QStringLiteral("command %1 %2").arg(index).arg(entry->Key());
    });
    QStringList shown;
    // exec blocks: pick the entry from inside its loop.
    auto pick = [&](int entry) {
        // The timer is set before the click and fires once the menu's own loop runs. The entry
        // number is copied because pick has returned by then.
        QTimer::singleShot(0, [&, entry] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            for (QAction *a : popup->actions())
                shown << a->text() + (a->isEnabled() ? "" : " (off)");
            if (entry < 0)
                popup->close();
            else {
                popup->setActiveAction(popup->actions().at(entry));
                QTest::keyClick(popup, Qt::Key_Return);
            }
        });
    };
    pick(1);
    click(pane, body(4), Qt::RightButton);
    // The right click also selects the item under the pointer before MenuPopup is raised: the
    // popup handler already reads k4.
    EXPECT_EQ(events, QStringList({"popup 1 k4", "command 1 Link"}));
    EXPECT_EQ(shown, QStringList({"打开应用", "创建快捷方式", "删除 (off)"}));

    events.clear();
    pick(-1);
    click(pane, body(0), Qt::RightButton);
    EXPECT_EQ(events, QStringList({"popup 1 k0"})) << "a closed menu raises no command";
}

TEST_F(ModesTest, RightClickOnEmptySpaceClearsTheSelection)
{
    pane->Menu().Add("Open");
    pane->ItemList().SetSelectedIndex(0);
    // Starts true, so the test also fails if MenuPopup is never raised.
    bool hadSelection = true;
    QObject::connect(pane, &FuncView::MenuPopup, pane, [&](int) {
        hadSelection = pane->Items().SelectedItem() != nullptr;
        // The menu blocks inside the click until it is closed, so the closing has to be queued
        // from here.
        QTimer::singleShot(0, [] { QApplication::activePopupWidget()->close(); });
    });
    click(pane, QPoint(390, 150), Qt::RightButton);
    EXPECT_FALSE(hadSelection);
}

TEST_F(ModesTest, DraggingOntoATargetRaisesDragToDesktop)
{
    struct Drop { QString key; bool done; };
    std::vector<Drop> drops;
    QObject::connect(pane, &FuncView::DragToDesktop, pane, [&](int index, FuncViewItem *item, bool &done) {
        EXPECT_EQ(index, 1);
        drops.push_back({item->Key(), done});
    });
    // Presses on an item, moves 20 pixels each way to begin a drag and releases over the given
    // widget. The release goes to the pane, where the press began, so the target point is
    // converted through screen coordinates into the pane's own.
    auto dragTo = [&](int item, QWidget *onto, QPoint at) {
        QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, body(item));
        dragMove(pane, body(item) + QPoint(20, 20));
        release(pane, pane->mapFromGlobal(onto->mapToGlobal(at)));
    };

    dragTo(1, target, QPoint(50, 50));
    EXPECT_TRUE(drops.empty()) << "an unregistered widget is no target";

    // Registered without a callback, the target accepts every item, and done arrives as true.
    FuncView::RegisterDropTarget(target);
    dragTo(1, target, QPoint(50, 50));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].key, "k1");
    EXPECT_TRUE(drops[0].done);
    EXPECT_TRUE(actions.empty()) << "a drag is no click";

    QStringList offered;
    // Registering the same widget again puts the callback in force. Its return value becomes the
    // done flag, and a refused drop still raises the signal.
    FuncView::RegisterDropTarget(target, [&](FuncViewItem *item) {
        offered << item->Key();
        return false;
    });
    dragTo(2, target, QPoint(10, 10));
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_FALSE(drops[1].done) << "the target refused the item";
    EXPECT_EQ(offered, QStringList({"k2"}));

    dragTo(3, other, QPoint(10, 10));
    dragTo(3, pane, QPoint(390, 150));
    EXPECT_EQ(drops.size(), 2u) << "dropping elsewhere raises nothing";

    pane->Items().SetMode(1);
    dragTo(3, target, QPoint(10, 10));
    EXPECT_EQ(drops.size(), 2u) << "items are not dragged in a mode";
}

TEST_F(ModesTest, KeyboardMenuShowsAndAnEmptyMenuShowsNothing)
{
    int popups = 0;
    QObject::connect(pane, &FuncView::MenuPopup, pane, [&](int) {
        ++popups;
        // Queued from the popup handler because the menu opens only after it returns; without it
        // the blocking menu would hold up the test.
        QTimer::singleShot(0, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
    });
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(10, 10), pane->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(pane, &keyboard);
    EXPECT_EQ(popups, 0) << "a pane without entries has no menu";
    pane->Menu().Add("Open")->SetCaption("打开应用");
    QApplication::sendEvent(pane, &keyboard);
    EXPECT_EQ(popups, 1);
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(10, 10), pane->mapToGlobal(QPoint(10, 10)));
    // A right click can bring both a release and a mouse context menu event; answering both would
    // open the menu twice.
    QApplication::sendEvent(pane, &mouse);
    EXPECT_EQ(popups, 1) << "mouse menus come from the right-button release only";
}

TEST_F(ModesTest, ADropTargetMayBeAnotherWindow)
{
    QWidget desktopPage;
    desktopPage.setGeometry(100, 430, 200, 150); // below the pane's window, on the screen
    desktopPage.show();
    // The drop is located by screen position, so the other window has to be really on the screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktopPage));
    FuncView::RegisterDropTarget(&desktopPage);
    int dropped = 0;
    QObject::connect(pane, &FuncView::DragToDesktop, pane, [&](int, FuncViewItem *, bool &done) {
        // Adds one only when the target accepted the item, so the final count checks the signal
        // and the flag together.
        dropped += done;
    });
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, body(0));
    dragMove(pane, body(0) + QPoint(30, 0));
    release(pane, pane->mapFromGlobal(desktopPage.mapToGlobal(QPoint(20, 20))));
    // Targets are registered through static functions and not on one pane, so this one is taken
    // out before the local window is destroyed.
    FuncView::UnregisterDropTarget(&desktopPage);
    EXPECT_EQ(dropped, 1);
}
