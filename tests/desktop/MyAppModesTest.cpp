// Edit modes: the state table of SetEditMode, the button clicks and double clicks through the panes'
// real keep-mode query, the corner click, the desk marks and the add buttons.
#include "PanesFixture.h"
#include "platform/error/OrbaError.h"
#include "catalogue/AppList.h"
#include "catalogue/frmAppList.h"
#include "platform/tick/Tick.h"
#include "widgets/CNaviItem.h"
#include <QDir>

namespace {

const QString DeleteTip = QStringLiteral("提示：请点击图标右上角的小圆圈，可删除应用及其桌面快捷方式 !");
const QString ShortcutTip = QStringLiteral("提示：请点击图标，可添加/删除应用的桌面快捷方式 !");

class Modes : public PanesTest {
protected:
    void SetUp() override
    {
        PanesTest::SetUp();
        ASSERT_TRUE(db().exec("insert into t_AP_UserApp (FUserID, FAppID, FGroupID) values (1, '1007', 3)"));
        open();
    }

    // Flags, pane modes, pressed buttons (delete 0-2, then shortcut) and the tip, in one line.
    QString state() const
    {
        QString flags, modes, pressed;
        for (int i = 0; i < 4; ++i)
            flags += app->EditMode(i) ? '1' : '0';
        for (int i = 0; i < 3; ++i)
            modes += QString::number(items(i).Mode());
        for (int i = 0; i < 3; ++i)
            pressed += app->DeleteButtons(i).IsPressed() ? '1' : '0';
        pressed += app->ShortcutButton().IsPressed() ? '1' : '0';
        const QString tip = app->lbTips->text() == DeleteTip     ? QStringLiteral("delete")
                            : app->lbTips->text() == ShortcutTip ? QStringLiteral("shortcut")
                            : app->lbTips->text().isEmpty()      ? QStringLiteral("none")
                                                                 : app->lbTips->text();
        return QStringLiteral("flags %1 modes %2 pressed %3 tip %4").arg(flags, modes, pressed, tip);
    }
    int linkReports() const { return int(host().callsOf(QStringLiteral("ReportAction")).size()); }
};

// Counts the presses that reach the control at its top-left corner.
struct CornerPresses : QObject {
    explicit CornerPresses(QWidget *w) : widget(w) { w->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == widget && e->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(e)->position().toPoint() == QPoint(2, 2))
            ++count;
        return false;
    }
    QWidget *widget;
    int count = 0;
};

} // namespace

TEST_F(Modes, SetEditModeStateTable)
{
    struct Step {
        const char *name;
        int index;
        bool on; // -1 in onFlag: the flag's current value
        bool currentFlag;
        const char *state;
        int linkReports;
    } steps[] = {
        {"start", -1, false, false, "flags 0000 modes 000 pressed 0000 tip none", 0},
        {"delete mode of pane 1", 1, true, false, "flags 0100 modes 020 pressed 0100 tip delete", 0},
        {"shortcut mode on", 3, true, false, "flags 0001 modes 111 pressed 0001 tip shortcut", 1},
        {"delete mode of pane 1 over the shortcut mode", 1, true, false, "flags 0100 modes 121 pressed 0100 tip delete", 1},
        {"delete mode of pane 0", 0, true, false, "flags 1000 modes 221 pressed 1000 tip delete", 1},
        {"pane 0 again with its own flag", 0, false, true, "flags 1000 modes 221 pressed 1000 tip delete", 1},
        {"pane 0 off", 0, false, false, "flags 0000 modes 221 pressed 0000 tip none", 1},
        {"shortcut on again", 3, true, false, "flags 0001 modes 111 pressed 0001 tip shortcut", 2},
        {"shortcut off reports nothing", 3, false, false, "flags 0000 modes 111 pressed 0000 tip none", 2},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        if (s.index >= 0)
            MyAppProbe::SetEditMode(*app, s.index, s.currentFlag ? app->EditMode(s.index) : s.on);
        EXPECT_EQ(state(), QLatin1String(s.state));
        EXPECT_EQ(linkReports(), s.linkReports);
    }
    const auto reportsSeen = host().callsOf(QStringLiteral("ReportAction"));
    ASSERT_FALSE(reportsSeen.empty());
    EXPECT_EQ(reportsSeen[0].args, QVariantList({QStringLiteral("C001C005"), QStringLiteral("LinkButton")}));
}

TEST_F(Modes, ShortcutModeMarksTheItemsBeforeThePanesEnterIt)
{
    desktop->Items().Add(QStringLiteral("HX_Contract"));
    desktop->Items().Add(QStringLiteral("SeqBook"));
    item(2, "HX_TaxCal")->SetInfo(QStringLiteral("ExistsDesk"), 1);
    host().clearCalls();
    MyAppProbe::SetEditMode(*app, 3, true);
    EXPECT_EQ(item(1, "HX_Contract")->Info("ExistsDesk").toInt(), 1);
    EXPECT_EQ(item(2, "HX_TaxCal")->Info("ExistsDesk").toInt(), 0) << "a mark of 1 that is no longer true";
    if (item(0, "SeqBook")) {
        EXPECT_EQ(item(0, "SeqBook")->Info("ExistsDesk").toInt(), 1);
    }
    const int asked = int(host().callsOf(QStringLiteral("ItemView")).size());
    EXPECT_EQ(asked, items(0).Count() + items(1).Count() + items(2).Count()) << "the page is looked up anew per item";
}

TEST_F(Modes, AnEmptyPaneAsksTheHostNothing)
{
    items(1).Clear();
    host().clearCalls();
    MyAppProbe::RefreshDeskMarks(*app, 1);
    EXPECT_TRUE(host().calls().empty());
}

TEST_F(Modes, WithoutADesktopPageTheShortcutSwitchStopsAfterTheReport)
{
    host().knownPages.removeAll(QStringLiteral("Desktop"));
    click(app->picShortCut, QPoint(40, 17));
    EXPECT_EQ(linkReports(), 1);
    EXPECT_EQ(state(), QStringLiteral("flags 0000 modes 000 pressed 0000 tip none"));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].args.at(0).toInt(), int(ErrorNumber::ObjectNotSet));
    EXPECT_EQ(reports()[0].args.at(1).toString(), QStringLiteral("MyApp.picShortCut_Click"));
}

TEST_F(Modes, ClicksToggleAndTheKeepModeQueryEndsThePanesMode)
{
    click(app->picDel[1], QPoint(8, 8));
    EXPECT_EQ(state(), QStringLiteral("flags 0100 modes 020 pressed 0100 tip delete"));
    // A second click: the pane, asked on the press, leaves its mode (the pointer is on a mode button,
    // so the flags stay), then the click turns the mode off.
    click(app->picDel[1], QPoint(8, 8));
    EXPECT_EQ(state(), QStringLiteral("flags 0000 modes 000 pressed 0000 tip none"));

    click(app->picDel[2], QPoint(8, 8));
    click(app->fv[2], QPoint(app->fv[2]->width() - 5, app->fv[2]->height() - 5));
    EXPECT_EQ(state(), QStringLiteral("flags 0010 modes 002 pressed 0010 tip delete")) << "a click inside keeps it";
    click(app, QPoint(3, 3));
    EXPECT_EQ(state(), QStringLiteral("flags 0000 modes 000 pressed 0000 tip none")) << "a click on the background ends it";

    click(app->picShortCut, QPoint(40, 17));
    EXPECT_EQ(state(), QStringLiteral("flags 0001 modes 111 pressed 0001 tip shortcut"));
    click(app->NaviBar1, QPoint(app->NaviBar1->width() - 3, 3));
    EXPECT_EQ(items(0).Mode(), 1) << "the tab bar keeps the shortcut mode";
    click(app->picShortCut, QPoint(40, 17));
    EXPECT_EQ(state(), QStringLiteral("flags 0000 modes 000 pressed 0000 tip none"));
}

TEST_F(Modes, DoubleClickWhileOffRunsTheCornerClickAndEndsOff)
{
    CornerPresses corner(app);
    doubleClick(app->picDel[1], QPoint(8, 8));
    EXPECT_EQ(corner.count, 1);
    EXPECT_EQ(state(), QStringLiteral("flags 0000 modes 000 pressed 0000 tip none"));
    EXPECT_EQ(app->picDel[1]->Tag, QString()) << "the release after the double click cleared the mark";
}

TEST_F(Modes, DoubleClickWhileOnEndsOnAndPressed)
{
    click(app->picDel[2], QPoint(8, 8));
    ASSERT_TRUE(app->EditMode(2));
    CornerPresses corner(app);
    doubleClick(app->picDel[2], QPoint(8, 8));
    EXPECT_EQ(corner.count, 0) << "no corner click while the mode was off";
    EXPECT_EQ(state(), QStringLiteral("flags 0010 modes 002 pressed 0010 tip delete"));
    EXPECT_EQ(app->picDel[2]->Tag, QString());

    doubleClick(app->picShortCut, QPoint(40, 17));
    EXPECT_EQ(state(), QStringLiteral("flags 0000 modes 000 pressed 0000 tip none"));
}

TEST_F(Modes, TheMouseUpAfterADoubleClickOnlyClearsTheMark)
{
    MyAppProbe::SetEditMode(*app, 0, true);
    app->picDel[0]->Tag = QStringLiteral("dbl");
    QTest::mouseRelease(app->picDel[0], Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(app->picDel[0]->Tag, QString());
    EXPECT_TRUE(app->DeleteButtons(0).IsPressed()) << "the look stays";
    QTest::mouseRelease(app->picDel[0], Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_FALSE(app->DeleteButtons(0).IsPressed()) << "a plain release shows the normal look";
}

TEST_F(Modes, CornerClickLandsOutsideThePanesAfterThePointerIsBack)
{
    Tick::ManualTicks ticks; // a clock that never moves may not hold the wait
    MyAppProbe::SetEditMode(*app, 2, true);
    const QPoint back = app->picDel[2]->mapToGlobal(QPoint(8, 8));
    QCursor::setPos(back);
    QPoint seen;
    QObject::connect(app->fv[2], &FuncView::KeepModeQuery, app, [&](int, qint32, bool &) { seen = QCursor::pos(); });
    MyAppProbe::SimulateCornerClick(*app);
    EXPECT_EQ(seen, back) << "the pane asked after the pointer came back";
    EXPECT_EQ(QCursor::pos(), back);
    EXPECT_EQ(items(2).Mode(), 0) << "the pane met a click outside itself";
    EXPECT_TRUE(app->EditMode(2)) << "the pointer is on a mode button: the flags stay";
}

TEST_F(Modes, ShortcutButtonShowsNoHoverWhileThePanesAreInShortcutMode)
{
    auto move = [](QWidget *w, QPoint pos) {
        QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    items(0).SetMode(1);
    move(app->picShortCut, QPoint(10, 10));
    EXPECT_FALSE(app->ShortcutButton().IsHover());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "no capture either";
    items(0).SetMode(0);
    move(app->picShortCut, QPoint(12, 10));
    EXPECT_TRUE(app->ShortcutButton().IsHover());
    app->ShortcutButton().OnMouseUp();
}

TEST_F(Modes, AddButtonsOpenTheCatalogueAtTheirGroup)
{
    auto selectedGroup = [] {
        frmAppList *page = frmAppList::Instance();
        if (!page || !page->appList()->tabBar()->SelectItem())
            return QString();
        return page->appList()->tabBar()->SelectItem()->Tag();
    };
    auto closeCatalogue = [] {
        if (frmAppList *page = frmAppList::Instance())
            page->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (auto [pane, group] : {std::pair{2, 3}, std::pair{0, 2}, std::pair{1, 1}}) {
        SCOPED_TRACE(pane);
        click(app->picAdd[pane], QPoint(8, 8));
        EXPECT_EQ(App().CatalogStartType, group);
        ASSERT_NE(frmAppList::Instance(), nullptr);
        EXPECT_EQ(frmAppList::Instance()->parentWidget(), frame.get()) << "opened in the host's frame";
        EXPECT_EQ(selectedGroup(), QString::number(group));
        // With the catalogue open, another pane's button only shows it again.
        const int other = pane == 1 ? 2 : 1;
        click(app->picAdd[other], QPoint(8, 8));
        EXPECT_EQ(selectedGroup(), QString::number(group));
        closeCatalogue();
        ASSERT_EQ(frmAppList::Instance(), nullptr);
    }
}

TEST_F(Modes, ScreenshotsOfTheShortcutAndDeleteModes)
{
    desktop->Items().Add(QStringLiteral("HX_Contract"));
    const QString dir = qEnvironmentVariable("ORBA_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    frmMyApp *page = frmMyApp::Loaded();
    auto shoot = [&](const QString &name) {
        QCoreApplication::processEvents();
        const QImage shot = page->grab().toImage();
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/desktop-PXD-01-%1.png").arg(name), "PNG"));
        return shot;
    };
    // The mark's centre, in the page's pixels.
    auto markAt = [&](int pane, const QString &key) {
        return app->fv[pane]->mapTo(page, cornerCentre(pane, key));
    };

    click(app->picShortCut, QPoint(40, 17));
    const QImage shortcut = shoot(QStringLiteral("shortcut-mode"));
    // Inside each circle, off its tick, plus or bar.
    const QPoint inside(4, 4);
    const QColor onDesk = shortcut.pixelColor(markAt(1, "HX_Contract") + inside);
    EXPECT_GT(onDesk.green(), onDesk.red() + 50) << "the item on the desk shows the green mark";
    EXPECT_EQ(shortcut.pixelColor(markAt(2, "HX_TaxCal") + inside), QColor(Qt::white)) << "the others the white one";

    click(app->picDel[2], QPoint(8, 8));
    const QImage remove = shoot(QStringLiteral("delete-mode"));
    const QColor circle = remove.pixelColor(markAt(2, "HX_TaxCal") + inside);
    EXPECT_GT(circle.red(), 150);
    EXPECT_LT(circle.green(), 100) << "a red circle on every item of the pane";
}
