// Item actions by real clicks on the panes: open, the desk shortcut on and off, delete with and
// without the confirmation, the context menu, the keep-mode rule and a drag onto the host's desktop.
#include "PanesFixture.h"
#include "platform/db/Connection.h"
#include "platform/error/OrbaError.h"
#include "shared/CDB.h"
#include <QDir>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

namespace {

// Opens the page with known apps in both app panes. Pane 1 holds HX_Contract (1004), pane 2 holds
// HX_SmsNotice (1009) and HX_TaxCal (1007), and the tests below name the apps by key on screen and
// by ID in the database.
class Actions : public PanesTest {
protected:
    void SetUp() override
    {
        // Must come first, because it provides the database that the insert below writes to.
        PanesTest::SetUp();
        // The demo user has 1004 (type 1) and 1009 (type 3); 1007 joins the service pane (type 3).
        ASSERT_TRUE(db().exec("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, '1007', 3)"));
        // Comes after the insert, so that the panes already contain 1007 when they are first read.
        open();
        ASSERT_EQ(keys(1), QStringList({"HX_Contract"}));
        ASSERT_EQ(keys(2).size(), 2);
    }

    // Chooses entry (0-based) of the pane's context menu from inside its loop; -1 closes it.
    QStringList menuOn(int pane, const QString &key, int entry)
    {
        QStringList shown;
        // The context menu runs its own event loop inside the click below, so the choice has to be
        // queued beforehand. Capturing the local list by reference works because the click returns
        // only after the menu has closed.
        QTimer::singleShot(0, [&shown, entry] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // Without a menu the list stays empty, and a test that compares the entries fails on
            // that.
            if (!popup)
                return;
            for (QAction *a : popup->actions())
                shown << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
            if (entry < 0) {
                popup->close();
                return;
            }
            popup->setActiveAction(popup->actions().at(entry));
            QTest::keyClick(popup, Qt::Key_Return);
        });
        // An empty key means a click on bare pane, 30 pixels from the right edge and 5 from the
        // top, so that the menu opens with no item selected.
        click(app->fv[pane], key.isEmpty() ? QPoint(app->fv[pane]->width() - 30, 5) : iconCentre(pane, key),
              Qt::RightButton);
        return shown;
    }

    // The user's apps of the two app panes' groups (the seed's product app 1013 stays out).
    QString userApps() const
    {
        // The IDs come back sorted and joined by commas, for example "1004,1007,1009" after SetUp.
        QStringList ids;
        for (const QVariantMap &r : db().rows("select FAppID from t_AP_UserApp where FUserID = 1 and FGroupID in (1, 3) order by FAppID"))
            ids << r.value("FAppID").toString();
        return ids.join(',');
    }
    // The refreshed pages in the order of the calls, so comparisons check the sequence as well as
    // the set.
    QStringList refreshes() const
    {
        QStringList out;
        for (const FakeCall &c : host().callsOf(QStringLiteral("FireRefresh")))
            out << c.object;
        return out;
    }
    // The refreshes expected after a completed delete. Putting an item on the desktop or taking it
    // off refreshes the first page alone.
    const QStringList AllPages{"Page:Desktop", "Page:BaseInfo", "Page:SeqBook", "Page:Report"};
};

} // namespace

TEST_F(Actions, AClickOpensTheItemThroughTheHostAndClosesThePage)
{
    click(app->fv[1], iconCentre(1, "HX_Contract"));
    // Closing only schedules the page's deletion, so it is delivered here to let the check on app
    // see the panes gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto opened = host().callsOf(QStringLiteral("OpenItem"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].object, QStringLiteral("Page:Desktop"));
    EXPECT_EQ(opened[0].args, QVariantList({QStringLiteral("HX_Contract"), 0}));
    EXPECT_EQ(frmMyApp::Loaded(), nullptr) << "the page closed";
    EXPECT_FALSE(app) << "and is gone with its panes";
    EXPECT_TRUE(reports().empty());
}

TEST_F(Actions, OpeningWithoutADesktopPageIsReported)
{
    host().knownPages.removeAll(QStringLiteral("Desktop"));
    // Calls the action directly, without a click. Action 0 opens, 1 switches the desk shortcut and
    // 2 deletes.
    MyAppProbe::DoItemAction(*app, app->fv[1], items(1).Item("HX_Contract"), 0, false);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].args.at(0).toInt(), int(ErrorNumber::ObjectNotSet));
    // The arguments of a report are number, source and description, so this one says that the
    // source is left empty.
    EXPECT_EQ(reports()[0].args.at(1).toString(), QString());
    ASSERT_TRUE(app);
    EXPECT_EQ(keys(1), QStringList({"HX_Contract"})) << "the page stays";
}

TEST_F(Actions, ShortcutModeClicksPutTheItemOnTheDeskAndTakeItOff)
{
    click(app->picShortCut, QPoint(40, 17));
    ASSERT_TRUE(app->EditMode(3));
    host().clearCalls();
    // The pointer stays usable through all three clicks because none of them refills the pane.
    FvItem *contract = item(1, "HX_Contract");
    click(app->fv[1], iconCentre(1, "HX_Contract"));
    EXPECT_EQ(host().callsOf("AddDeskItem").size(), 1u);
    EXPECT_EQ(refreshes(), QStringList({"Page:Desktop"}));
    EXPECT_EQ(contract->Info("ExistsDesk").toInt(), 1);

    host().clearCalls();
    // The same click takes the item off this time, because the direction follows the ExistsDesk
    // mark that the first click set to 1.
    click(app->fv[1], iconCentre(1, "HX_Contract"));
    EXPECT_EQ(host().callsOf("RemoveDeskItem").size(), 1u);
    EXPECT_EQ(refreshes(), QStringList({"Page:Desktop"}));
    EXPECT_EQ(contract->Info("ExistsDesk").toInt(), 0);

    // A refusal refreshes nothing, but the mark follows the click.
    host().data->addDeskItemAnswer = false;
    // The mark goes 0, 1, 0, 1 over the three clicks. The last change happens although the host
    // said no, and only the refresh depends on the host's answer.
    host().clearCalls();
    click(app->fv[1], iconCentre(1, "HX_Contract"));
    EXPECT_EQ(host().callsOf("AddDeskItem").size(), 1u);
    EXPECT_TRUE(refreshes().isEmpty());
    EXPECT_EQ(contract->Info("ExistsDesk").toInt(), 1);
    EXPECT_TRUE(host().callsOf("OpenItem").empty()) << "no click opened anything";
    EXPECT_TRUE(reports().empty());
}

TEST_F(Actions, DeleteModeCornerClickDeletesWithoutAsking)
{
    click(app->picDel[1], QPoint(8, 8));
    ASSERT_TRUE(app->EditMode(1));
    ASSERT_EQ(items(1).Mode(), 2);
    host().clearCalls();
    // In delete mode it is the item's corner that deletes.
    click(app->fv[1], cornerCentre(1, "HX_Contract"));
    EXPECT_TRUE(MsgBoxRecorder::Global()->Boxes().isEmpty());
    // The log entry is written before the host is asked to remove the item. Pane 1 asks once,
    // whereas pane 2 asks twice.
    EXPECT_EQ(callsTo("Data"), QStringList({"Data.WriteAppLog(HX_Contract,删除合同管理,0)", "Data.RemoveDeskItem(HX_Contract)"}));
    EXPECT_EQ(refreshes(), AllPages);
    EXPECT_TRUE(keys(1).isEmpty());
    EXPECT_EQ(userApps(), QStringLiteral("1007,1009"));
    // Every queued ID is followed by a bar, the last one included.
    EXPECT_EQ(App().DeletedAppIDs, QStringLiteral("1004|"));
    EXPECT_TRUE(reports().empty());
}

TEST_F(Actions, ADeleteTheDatabaseRefusesKeepsTheItemAndSaysWhy)
{
    // Another writer holds the company database for the whole delete.
    Connection::SetBusyTimeoutOverride(50);
    QString err;
    // Reopened after the override is set, so that the connection used by the delete was opened
    // under the short timeout and the test does not wait long.
    ASSERT_TRUE(App().oDB->ReOpenCn(err)) << err.toStdString();
    Connection other;
    other.SetConnectionString(db().connectString());
    other.Open();
    other.Execute(QStringLiteral("begin"));
    // This statement makes the open transaction a writer, and it stays one until the rollback
    // below.
    other.Execute(QStringLiteral("delete from t_AP_PreferApp where FUserID=-1"));

    click(app->picDel[1], QPoint(8, 8));
    ASSERT_EQ(items(1).Mode(), 2);
    host().clearCalls();
    click(app->fv[1], cornerCentre(1, "HX_Contract"));
    other.Execute(QStringLiteral("rollback"));
    // Undone before the checks that follow, since a failing ASSERT leaves the test at once and
    // would carry the override into later tests.
    Connection::SetBusyTimeoutOverride(0);

    EXPECT_EQ(keys(1), QStringList({"HX_Contract"}));
    EXPECT_EQ(userApps(), QStringLiteral("1004,1007,1009"));
    EXPECT_EQ(App().DeletedAppIDs, QString()) << "the catalogue must not offer the app again";
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports().front().args.value(2).toString(), QStringLiteral("公司数据库正被其他程序使用，请稍后再试！"));
    // Only the desktop page is refreshed, not all four as after a delete that went through.
    EXPECT_EQ(refreshes(), QStringList({"Page:Desktop"}));
    const QString dir = qEnvironmentVariable("ORBA_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    frmMyApp::Loaded()->grab().save(dir + QStringLiteral("/desktop-delete-refused.png"), "PNG");

    // Once the other writer is done, the same click deletes.
    host().clearCalls();
    // Delete mode is still on after the refusal, so the corner click works without pressing the
    // delete button again.
    click(app->fv[1], cornerCentre(1, "HX_Contract"));
    EXPECT_TRUE(keys(1).isEmpty());
    EXPECT_EQ(userApps(), QStringLiteral("1007,1009"));
    EXPECT_EQ(App().DeletedAppIDs, QStringLiteral("1004|"));
    EXPECT_TRUE(reports().empty());
}

TEST_F(Actions, MenuDeleteAsksFirstAndNoKeepsEverything)
{
    // The answer has to be set before the menu is used, because the box is asked and answered
    // inside that call.
    MsgBoxRecorder::Global()->Answer(MsgBox::No);
    menuOn(2, "HX_TaxCal", 2);
    ASSERT_EQ(MsgBoxRecorder::Global()->Boxes().size(), 1);
    const MsgBox::Request box = MsgBoxRecorder::Global()->Boxes().at(0);
    EXPECT_EQ(box.text, QStringLiteral("是否确认删除【税务日历】？"));
    EXPECT_EQ(box.buttons(), int(MsgBox::YesNo));
    EXPECT_EQ(box.icon(), int(MsgBox::Question));
    EXPECT_EQ(box.title, QStringLiteral("信息提示"));
    // The question comes before any call to the host: after No there is no log entry, no removal
    // and no queued ID.
    EXPECT_TRUE(callsTo("Data").isEmpty());
    EXPECT_EQ(keys(2).size(), 2);
    EXPECT_EQ(App().DeletedAppIDs, QString());

    MsgBoxRecorder::Global()->Answer(MsgBox::Yes);
    menuOn(2, "HX_TaxCal", 2);
    EXPECT_EQ(keys(2), QStringList({"HX_SmsNotice"}));
    EXPECT_EQ(userApps(), QStringLiteral("1004,1009"));
    // Pane 2 asks the host to remove the item twice for one delete. The next test relies on this
    // by letting the second request fail.
    EXPECT_EQ(callsTo("Data"), QStringList({"Data.WriteAppLog(HX_TaxCal,删除税务日历,0)", "Data.RemoveDeskItem(HX_TaxCal)",
                                            "Data.RemoveDeskItem(HX_TaxCal)"}));
    EXPECT_EQ(refreshes(), AllPages);
    EXPECT_EQ(App().DeletedAppIDs, QStringLiteral("1007|"));
}

TEST_F(Actions, PaneTwoKeepsTheItemWhenTheSecondRemovalFails)
{
    int removals = 0;
    // Agrees to the first request and refuses every later one.
    host().data->removeDeskItem = [&](FuncViewItem *) { return ++removals == 1; };
    click(app->picDel[2], QPoint(8, 8));
    host().clearCalls();
    click(app->fv[2], cornerCentre(2, "HX_SmsNotice"));
    EXPECT_EQ(removals, 2);
    EXPECT_EQ(userApps(), QStringLiteral("1004,1007")) << "the first removal was agreed: the row is gone";
    EXPECT_TRUE(keys(2).contains(QStringLiteral("HX_SmsNotice"))) << "the item stays";
    EXPECT_TRUE(refreshes().isEmpty());
    // The row and the queued ID follow the first answer, the item and the refreshes the second. A
    // refusal in between therefore leaves the item in the pane although its row has been deleted.
    EXPECT_EQ(App().DeletedAppIDs, QStringLiteral("1009|"));

    // Refused from the start: nothing is deleted, the ID is queued all the same.
    host().data->removeDeskItem = nullptr;
    // With the callback cleared, this fixed answer applies to both requests, so 1007 keeps its
    // row.
    host().data->removeDeskItemAnswer = false;
    click(app->fv[2], cornerCentre(2, "HX_TaxCal"));
    EXPECT_EQ(userApps(), QStringLiteral("1004,1007"));
    // The new ID is appended behind the one from the first half, even though this delete was
    // refused.
    EXPECT_EQ(App().DeletedAppIDs, QStringLiteral("1009|1007|"));
    EXPECT_TRUE(reports().empty());
}

TEST_F(Actions, AHostThatRefillsThePanesDuringItsRemovalStillGetsItsRefreshes)
{
    // The host answers the removal after the app panes were read again (a refill inside its call).
    host().data->removeDeskItem = [this](FuncViewItem *) {
        app->FillHXApp();
        return true;
    };
    // The mark is set by hand so that action 1 takes the shortcut off instead of putting it on,
    // which leads to the removal callback.
    item(1, "HX_Contract")->SetInfo(QStringLiteral("ExistsDesk"), 1);
    host().clearCalls();
    MyAppProbe::DoItemAction(*app, app->fv[1], item(1, "HX_Contract"), 1, false);
    EXPECT_EQ(refreshes(), QStringList({"Page:Desktop"})) << "the shortcut left the host's desktop";

    host().clearCalls();
    // The item is looked up again, since the refill during the previous action may have replaced
    // the one used there.
    MyAppProbe::DoItemAction(*app, app->fv[1], item(1, "HX_Contract"), 2, false);
    EXPECT_EQ(userApps(), QStringLiteral("1007,1009"));
    EXPECT_EQ(refreshes(), AllPages);
    // The refill runs inside the removal call, and the item must be missing from the pane once the
    // action has finished, whatever the refill had put there.
    EXPECT_TRUE(keys(1).isEmpty()) << "the deleted app's item leaves the pane";
    EXPECT_EQ(App().DeletedAppIDs, QStringLiteral("1004|"));
    EXPECT_TRUE(reports().empty());
}

TEST_F(Actions, MenuEntriesFollowTheSelectionAndTheTab)
{
    EXPECT_EQ(menuOn(1, "HX_Contract", -1), QStringList({"打开应用", "创建快捷方式", "删除"}));
    // All three entries stay in the menu without a selection, but each is disabled.
    EXPECT_EQ(menuOn(1, QString(), -1), QStringList({"打开应用 (off)", "创建快捷方式 (off)", "删除 (off)"}));
    ASSERT_GT(items(0).Count(), 0);
    const QString first = items(0).ItemAt(0)->Key();
    // The module tab is selected at this point. The delete entry for pane 0 becomes available on
    // the other-apps tab, which a later test selects.
    EXPECT_EQ(menuOn(0, first, -1), QStringList({"打开应用", "创建快捷方式", "删除 (off)"}))
        << "pane 0 deletes only on the other-apps tab";
}

namespace {
// The same fixture under a product whose navigation bar is hidden, so pane 0 shows a set of
// functions that no tab can change.
class ActionsWithoutTabs : public Actions {
protected:
    QString product() const override { return QStringLiteral("PXA-03"); }
};
} // namespace

TEST_F(ActionsWithoutTabs, PaneZeroNeverOffersDelete)
{
    // The hidden bar never selects the other-apps tab.
    ASSERT_EQ(keys(0), QStringList({"EnterVoucher", "LookLdg", "EditAcct", "Balance"}));
    EXPECT_EQ(menuOn(0, "EditAcct", -1), QStringList({"打开应用", "创建快捷方式", "删除 (off)"}));
    // Only pane 0 is restricted: pane 1 offers delete under this product too.
    EXPECT_EQ(menuOn(1, "HX_Contract", -1), QStringList({"打开应用", "创建快捷方式", "删除"}));
}

// Unlike a click in shortcut mode, which switches the shortcut on and off, the menu entry can only
// add it.
TEST_F(Actions, MenuLinkOnlyPutsOn)
{
    menuOn(1, "HX_Contract", 1);
    EXPECT_EQ(callsTo("Data"), QStringList({"Data.ReportAction(C001C005,LinkMenu_合同管理)", "Data.AddDeskItem(HX_Contract)"}));
    EXPECT_EQ(item(1, "HX_Contract")->Info("ExistsDesk").toInt(), 1);

    // Puts the item on the host's page itself, as AddDeskItem on the fake host only records the
    // call. The next use of the menu then finds it there.
    desktop->Items().Add(QStringLiteral("HX_Contract"));
    host().clearCalls();
    menuOn(1, "HX_Contract", 1);
    // The use of the menu is reported before the check for an existing shortcut, so the report
    // appears even when nothing is added.
    EXPECT_EQ(callsTo("Data"), QStringList({"Data.ReportAction(C001C005,LinkMenu_合同管理)"}))
        << "already on the desk: reported only, not taken off";
    EXPECT_EQ(item(1, "HX_Contract")->Info("ExistsDesk").toInt(), 1);

    menuOn(1, "HX_Contract", 0);
    EXPECT_EQ(host().callsOf("OpenItem").size(), 1u) << "the first entry opens";
}

TEST_F(Actions, KeepModeFollowsThePointer)
{
    // Enough items for pane 1 to scroll.
    for (int i = 0; i < 30; ++i)
        items(1).Add(QStringLiteral("x%1").arg(i))->SetCaption(QStringLiteral("x"));
    // The items were added behind the pane's back, and it takes a redraw to lay them out and bring
    // up the scroll bar.
    app->fv[1]->Redraw();
    ASSERT_TRUE(app->fv[1]->ScrollBar()->isVisible());

    // One pointer position with its outcome: keep is the answer the query must give, and modesOff
    // says whether the query must also end edit mode and clear the tip.
    struct Place {
        const char *name;
        std::function<QPoint()> at; // global
        int paneZeroMode;
        bool keep;
        bool modesOff;
    };
    // Returns a function, so the position is worked out in the loop, just before the pointer is
    // moved there.
    auto centre = [](QWidget *w) { return [w] { return w->mapToGlobal(w->rect().center()); }; };
    // The tab bar appears twice because its result depends on pane 0's mode: 1 keeps the mode, 2
    // ends it. Over the delete and shortcut buttons the answer is no, yet the mode is left on.
    // Over the bare background the answer is no and the query ends the mode itself.
    const std::vector<Place> places = {
        {"a pane", centre(app->fv[2]), 2, true, false},
        {"a pane's scroll bar", centre(app->fv[1]->ScrollBar()), 2, true, false},
        {"the tab bar in shortcut mode", centre(app->NaviBar1), 1, true, false},
        {"the tab bar in delete mode", centre(app->NaviBar1), 2, false, true},
        {"a delete button", centre(app->picDel[2]), 2, false, false},
        {"the shortcut button", centre(app->picShortCut), 2, false, false},
        {"the background", [this] { return app->mapToGlobal(QPoint(5, 5)); }, 2, false, true},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.name);
        // Switched on again for each place, because some of the places end it.
        MyAppProbe::SetEditMode(*app, 1, true);
        items(0).SetMode(p.paneZeroMode);
        // The query is given no position, so moving the real pointer is the way to choose a place.
        QCursor::setPos(p.at());
        // Starts as the opposite of the expected answer, so a query that never writes to it fails
        // in every row.
        bool keep = !p.keep;
        MyAppProbe::KeepModeQuery(*app, 1, keep);
        EXPECT_EQ(keep, p.keep);
        EXPECT_EQ(app->EditMode(1), !p.modesOff);
        EXPECT_EQ(app->lbTips->text().isEmpty(), p.modesOff);
    }
}

TEST_F(Actions, DragOntoTheHostsDesktopPage)
{
    FuncView::RegisterDropTarget(desktop, [this](FuncViewItem *dropped) {
        // Adding the key to the page is what lets the pane find the item there when it reads its
        // marks again. The host's answer, returned next, tells the pane whether the drop was
        // accepted.
        desktop->Items().Add(dropped->Key());
        return host().data->AddDeskItem(dropped);
    });
    FuncView *pane = app->fv[1];
    const QPoint from = iconCentre(1, "HX_Contract");
    // A state other than 0, so that the check at the end proves the drag resets it.
    item(1, "HX_Contract")->SetState(5);
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, from);
    // A move with the left button held, 30 pixels each way from the press, which is far enough to
    // count as a drag and not as a click.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(30, 30), pane->mapToGlobal(from + QPoint(30, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &move);
    // The release is sent to the pane where the press took place, so the target point on the
    // desktop page is converted to the pane's own coordinates and may lie outside it.
    const QPoint onDesk = pane->mapFromGlobal(desktop->mapToGlobal(QPoint(40, 100)));
    QMouseEvent release(QEvent::MouseButtonRelease, onDesk, pane->mapToGlobal(onDesk), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pane, &release);

    // The drop handler calls AddDeskItem first, and the pane reports the drag only after the
    // handler has returned.
    EXPECT_EQ(callsTo("Data"), QStringList({"Data.AddDeskItem(HX_Contract)", "Data.ReportAction(C001C005,LinkDrag_合同管理)"}));
    EXPECT_EQ(refreshes(), QStringList({"Page:Desktop"}));
    EXPECT_EQ(item(1, "HX_Contract")->Info("ExistsDesk").toInt(), 1) << "marks read again from the desktop page";
    EXPECT_EQ(item(1, "HX_Contract")->State(), 0);
    // The release after a drag must not be taken for a click, which would open the item and close
    // the page.
    EXPECT_TRUE(host().callsOf("OpenItem").empty());
}

TEST_F(Actions, PaneZeroOpensFunctionsAndDeletesOnlyOnTheOtherAppsTab)
{
    // A module tab: a function opens through the host like an app.
    ASSERT_TRUE(keys(0).contains(QStringLiteral("Account")));
    EXPECT_EQ(menuOn(0, "Account", -1), QStringList({"打开应用", "创建快捷方式", "删除 (off)"}));

    // The other-apps tab, by a click on the tab itself.
    NaviBar *bar = app->NaviBar1;
    CNaviItemPtr other;
    // The bar's items are counted from 1, so the loop runs up to and including Count().
    for (qint16 i = 1; i <= bar->AllData().Count(); ++i)
        if (bar->AllData().Item(i)->Name() == QLatin1String("k_other"))
            other = bar->AllData().Item(i);
    ASSERT_TRUE(other);
    // Clicks the middle of the tab, worked out from its own position and size, so the test does
    // not depend on how many tabs stand before it.
    click(bar, QPoint(int(other->Left() + other->Width() / 2), int(other->Top() + other->Height() / 2)));
    ASSERT_EQ(bar->SelectItem(), other);
    ASSERT_EQ(keys(0), QStringList({"HX_Stock"})) << "the user's product apps";
    EXPECT_EQ(menuOn(0, "HX_Stock", -1), QStringList({"打开应用", "创建快捷方式", "删除"}));

    click(app->picDel[0], QPoint(8, 8));
    ASSERT_EQ(items(0).Mode(), 2);
    host().clearCalls();
    click(app->fv[0], cornerCentre(0, "HX_Stock"));
    EXPECT_EQ(callsTo("Data"), QStringList({"Data.WriteAppLog(HX_Stock,删除库存预警,0)", "Data.RemoveDeskItem(HX_Stock)"}));
    EXPECT_EQ(refreshes(), AllPages);
    EXPECT_TRUE(keys(0).isEmpty());
    // Counted directly, because userApps() covers groups 1 and 3 only and would not show this app.
    EXPECT_EQ(db().count("t_AP_UserApp", "FUserID = 1 and FAppID = '1013'"), 0);
    EXPECT_EQ(App().DeletedAppIDs, QStringLiteral("1013|"));
    EXPECT_TRUE(reports().empty());
}

TEST_F(Actions, TheYieldBeforeOpeningMayRefillOrCloseThePage)
{
    // A refill during the yield: the pane's item under that key now is the one opened.
    QTimer::singleShot(0, app, [this] { app->FillHXApp(); });
    click(app->fv[1], iconCentre(1, "HX_Contract"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(host().callsOf(QStringLiteral("OpenItem")).size(), 1u);
    EXPECT_EQ(host().callsOf(QStringLiteral("OpenItem"))[0].args.at(0).toString(), QStringLiteral("HX_Contract"));
    EXPECT_EQ(frmMyApp::Loaded(), nullptr);

    // The page closing during the yield: nothing is opened, and the item is not touched again.
    open();
    QPointer<frmMyApp> page = frmMyApp::Loaded();
    // The page is the timer's context object, so the call is dropped if the page is destroyed
    // first. Here it runs during the yield and closes the page before the host is asked to open
    // anything.
    QTimer::singleShot(0, page, [page] { page->Unload(); });
    click(app->fv[1], iconCentre(1, "HX_Contract"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host().callsOf(QStringLiteral("OpenItem")).empty());
    // Null here shows that the page was closed by the timer and deleted by the event delivered
    // above, without an error report from the interrupted opening.
    EXPECT_FALSE(page);
    EXPECT_TRUE(reports().empty());
}
