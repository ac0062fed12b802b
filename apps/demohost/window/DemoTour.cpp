// The tour: the main job end to end on the real widgets. Every step acts with synthesized mouse and
// key events, waits for the state it expects to show, and saves a screenshot; the first state that
// does not show ends the tour with a failure naming the step.
#include "DemoTour.h"
#include "HostWindow.h"

#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "catalogue/frmAppList.h"
#include "catalogue/frmBrowser.h"
#include "desktop/MyApp.h"
#include "desktop/frmMyApp.h"
#include "host/FuncViewInterfaces.h"
#include "platform/funcview/FuncView.h"
#include "platform/webbrowser/WebBrowser.h"
#include "store/StoreServer.h"
#include "widgets/clsPicButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The limit for waits that name none of their own. A state that shows sooner ends its wait at
// once, so a high value costs time only in a failing run.
constexpr int kWaitMs = 60000;
// Slow enough that the progress and the pause show before a small package is in.
constexpr int kSlowBytesPerSecond = 800;

// Flushed line by line, so output sent to a file or pipe is complete up to the point where a tour
// hangs or dies, and stdout and stderr lines keep their order.
void say(FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// The steps hand results on through members, so their order is fixed: addFreeApp sets m_appId and
// m_caption, findAppInPane sets m_pane, and later steps read them. A step's body reports trouble
// by returning fail(reason), which step() then prints. Meanwhile m_boxWatch answers message boxes
// from inside whatever event loop is running.
class Tour {
public:
    Tour(HostWindow &host, const QString &outDir, int lastStep) : m_host(host), m_out(outDir), m_lastStep(lastStep) {}

    int Run();

private:
    bool step(const QString &key, const QString &name, const std::function<bool()> &body);
    // Returns false so that a body can end with "return fail(...)". A caller of command() returns
    // plain false instead, which keeps the reason command() has already stored.
    bool fail(const QString &why)
    {
        m_why = why;
        return false;
    }
    void shot(const QString &name);
    // Events are processed between the checks, so downloads, timers and the box watch go on while
    // a step waits.
    static bool waitFor(const std::function<bool()> &state, int ms = kWaitMs) { return QTest::qWaitFor(state, ms); }
    // A window that asks to be active becomes the application's active window. Xvfb has no window
    // manager, and the server may keep the input focus where it was; the window is then made
    // active here, as a window manager would on the person's click.
    static bool activate(QWidget *window)
    {
        window->activateWindow();
        if (waitFor([window] { return QApplication::activeWindow() == window; }, 5000))
            return true;
        QApplication::setActiveWindow(window);
        return waitFor([window] { return QApplication::activeWindow() == window; });
    }
    // The pointer is where the button goes down, as with a person's hand: a pane in an edit mode asks
    // what lies under the pointer when a press lands outside it.
    static void click(QWidget *widget, QPoint pos = QPoint())
    {
        // A null point stands for the centre. QPoint(0, 0) is null too, so the very corner of a
        // widget cannot be asked for.
        const QPoint at = pos.isNull() ? widget->rect().center() : pos;
        QCursor::setPos(widget->mapToGlobal(at));
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    }
    bool command(const QString &actionName);
    // A box the library shows is read and answered as a person would: Yes, else OK.
    void answerBoxes();

    // Null when the page does not exist and also when it is merely hidden, so closePages can take
    // a null result as "closed".
    AppList *catalogue() const
    {
        frmAppList *form = frmAppList::Instance();
        return form && form->isVisible() ? form->appList() : nullptr;
    }
    MyApp *desktop() const
    {
        frmMyApp *form = frmMyApp::Loaded();
        return form && form->isVisible() ? form->Desktop() : nullptr;
    }
    QList<AppInfo *> shownTiles() const;
    AppInfo *tileOf(const QString &appId) const;
    // No tile, or a tile without its button, gives an empty text. Comparisons with an expected
    // caption then just fail, and a wait goes on polling.
    static QString addCaption(const AppInfo *tile) { return tile && tile->AddButton() ? tile->AddButton()->Caption : QString(); }
    // The pane and item position of the app on the desktop; false when no pane holds it.
    bool findInPanes(int &pane, int &index) const;
    static int indexOfApp(FuncViewItems &items, const QString &appId);

    bool openCatalogue();
    bool addFreeApp();
    bool pauseAndContinue();
    bool seeAdded();
    bool openDesktop();
    bool findAppInPane();
    bool shortcutToHostDesktop();
    bool deleteInDeleteMode();
    bool tileBackToAdd();
    bool search();
    bool detailOperate();
    bool closePages();

    HostWindow &m_host;
    QDir m_out;
    // Stays 0 until the first step, so the picture of the freshly opened host is 00-host.png.
    int m_step = 0;
    int m_lastStep = 0; // 0: all
    QString m_why;
    QString m_appId, m_caption, m_keyword;
    int m_pane = -1;
    QStringList m_boxes;
    QPointer<QMessageBox> m_answered; // the box whose click is on its way
    QTimer m_boxWatch;
};

int Tour::Run()
{
    // Makes the folder itself with its missing parents; one that exists already is fine.
    if (!m_out.mkpath(QStringLiteral("."))) {
        say(stderr, QStringLiteral("tour: cannot make ") + m_out.path());
        return 1;
    }
    QObject::connect(&m_boxWatch, &QTimer::timeout, [this] { answerBoxes(); });
    // Started before the window shows, since a box may come up at any time from then on. A modal
    // box spins its own event loop, in which this timer still fires while the code that opened the
    // box is blocked.
    m_boxWatch.start(50);
    m_host.show();
    if (!QTest::qWaitForWindowExposed(&m_host)) {
        say(stderr, QStringLiteral("tour: the host window did not show"));
        return 1;
    }
    // Keys and focus go to the active window, as on a desktop.
    m_host.activateWindow();
    // Told but not fatal: later clicks are sent straight to their widgets, and the detail page is
    // made active by activate().
    if (!QTest::qWaitForWindowActive(&m_host))
        say(stdout, QStringLiteral("tour: the host window is not active; focus may not follow clicks"));
    shot(QStringLiteral("host"));
    // The window as it opened shows why the store is missing; every later step needs it.
    if (!m_host.store()) {
        // Called directly so that a box already up is printed and photographed before the watch
        // stops.
        answerBoxes();
        m_boxWatch.stop();
        say(stderr, QStringLiteral("tour: the local store did not start"));
        return 1;
    }

    // The && chain stops at the first step that fails. Steps beyond m_lastStep return true without
    // running, so a shortened tour goes through the whole chain, names each skipped step and still
    // exits with 0.
    const bool ok = step(QStringLiteral("catalogue"), QStringLiteral("open the catalogue"), [this] { return openCatalogue(); })
        && step(QStringLiteral("adding"), QStringLiteral("add a free app by clicking its tile"), [this] { return addFreeApp(); })
        && step(QStringLiteral("continued"), QStringLiteral("pause and continue"), [this] { return pauseAndContinue(); })
        && step(QStringLiteral("added"), QStringLiteral("see 已添加"), [this] { return seeAdded(); })
        && step(QStringLiteral("desktop"), QStringLiteral("open the desktop"), [this] { return openDesktop(); })
        && step(QStringLiteral("in-pane"), QStringLiteral("find the app in its pane"), [this] { return findAppInPane(); })
        && step(QStringLiteral("on-host-desktop"), QStringLiteral("shortcut mode: the app on the host's Desktop page"), [this] { return shortcutToHostDesktop(); })
        && step(QStringLiteral("deleted"), QStringLiteral("delete the app in delete mode"), [this] { return deleteInDeleteMode(); })
        && step(QStringLiteral("tile-back"), QStringLiteral("the catalogue tile back at 添加"), [this] { return tileBackToAdd(); })
        && step(QStringLiteral("search"), QStringLiteral("search for a keyword"), [this] { return search(); })
        && step(QStringLiteral("operate"), QStringLiteral("detail page and its OperateApp"), [this] { return detailOperate(); })
        && step(QStringLiteral("closed"), QStringLiteral("close the pages from the host"), [this] { return closePages(); });
    m_boxWatch.stop();
    say(stdout, QStringLiteral("tour: screenshots in ") + QDir::toNativeSeparators(m_out.absolutePath()));
    return ok ? 0 : 1;
}

bool Tour::step(const QString &key, const QString &name, const std::function<bool()> &body)
{
    // Counted for skipped steps too. With m_lastStep 4, the fifth call makes m_step 5, finds 5 >
    // 4, prints that step 5 was not run and returns true.
    ++m_step;
    m_why.clear();
    if (m_lastStep > 0 && m_step > m_lastStep) {
        say(stdout, QStringLiteral("tour: step %1 (%2) not run: asked to stop after step %3").arg(m_step).arg(name).arg(m_lastStep));
        return true;
    }
    const bool ok = body();
    // Taken before the result is judged, so a failed step leaves a picture of the state it failed
    // in.
    shot(key);
    if (!ok) {
        say(stderr, QStringLiteral("tour: step %1 (%2) failed: %3").arg(m_step).arg(name, m_why));
        return false;
    }
    say(stdout, QStringLiteral("tour: step %1 (%2) ok").arg(m_step).arg(name));
    return true;
}

void Tour::shot(const QString &name)
{
    // Pictures taken within a step carry that step's number: step 3 gives 03-paused.png on the way
    // and 03-continued.png at its end, so sorting by name follows the steps.
    const QString file = QStringLiteral("%1-%2.png").arg(m_step, 2, 10, QLatin1Char('0')).arg(name);
    // Lets pending layout and paint events run, so the picture shows the state just reached.
    QApplication::processEvents();
    m_host.grab().save(m_out.filePath(file));
    // The page windows on their own as first shown, for the README.
    const QString cataloguePng = m_out.filePath(QStringLiteral("catalogue.png"));
    // An existing picture is never replaced. Later steps therefore keep the first view, and so
    // does a new tour into the same folder; delete the picture there to get a fresh one.
    if (catalogue() && !QFileInfo::exists(cataloguePng))
        frmAppList::Instance()->grab().save(cataloguePng);
    const QString desktopPng = m_out.filePath(QStringLiteral("desktop.png"));
    if (desktop() && !QFileInfo::exists(desktopPng))
        frmMyApp::Loaded()->grab().save(desktopPng);
}

bool Tour::command(const QString &actionName)
{
    // The click goes to the button that the toolbar made for the action, not to
    // QAction::trigger(), so the real mouse path is exercised. True means only that the click was
    // sent; callers wait for its effect themselves.
    auto *bar = m_host.findChild<QToolBar *>(QStringLiteral("HostToolBar"));
    auto *action = m_host.findChild<QAction *>(actionName);
    QWidget *button = bar && action ? bar->widgetForAction(action) : nullptr;
    if (!button)
        return fail(QStringLiteral("no toolbar button ") + actionName);
    click(button);
    return true;
}

void Tour::answerBoxes()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // The box can still be up at the next tick, 50 ms later, with its click pending; m_answered
    // keeps it from being answered twice. As a QPointer it turns null when the box is deleted, so
    // a new box at the same address is not mistaken for the old one.
    if (!box || !box->isVisible() || box == m_answered)
        return;
    m_answered = box;
    m_boxes << box->text();
    say(stdout, QStringLiteral("tour: box [%1] %2").arg(box->windowTitle(), box->text()));
    // The text was appended first, so numbering starts at 1: the first box is saved as box-1.png.
    box->grab().save(m_out.filePath(QStringLiteral("box-%1.png").arg(m_boxes.size())));
    QAbstractButton *button = box->button(QMessageBox::Yes);
    if (!button)
        button = box->button(QMessageBox::Ok);
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    // Deferred so that answerBoxes returns before the click acts. The click may bring up another
    // box in a nested loop, and the watch timer has to be out of its own handler to fire for that
    // one. With the button as context, the click is dropped if the button is deleted first.
    if (button)
        QTimer::singleShot(0, button, [button] { click(button); });
}

// Tiles that are hidden or have no product ID are left out. Without a visible catalogue the loop
// never starts and the list is empty, which waits treat as "not there yet".
QList<AppInfo *> Tour::shownTiles() const
{
    QList<AppInfo *> tiles;
    AppList *list = catalogue();
    for (int i = 0; list && i < list->TileCount(); ++i) {
        AppInfo *tile = list->Tile(i);
        if (tile && tile->isVisible() && !tile->ProductID().isEmpty())
            tiles << tile;
    }
    return tiles;
}

// Null also when the app exists but is not among the tiles shown now, for example on another page
// or outside the search result.
AppInfo *Tour::tileOf(const QString &appId) const
{
    for (AppInfo *tile : shownTiles())
        if (tile->ProductID() == appId)
            return tile;
    return nullptr;
}

// Items are matched by their FID value, compared exactly. The position holds only until the items
// change, so callers look it up again before each click.
int Tour::indexOfApp(FuncViewItems &items, const QString &appId)
{
    for (int k = 0; k < items.Count(); ++k)
        if (items.ItemAt(k)->Info().Value(QStringLiteral("FID")).toString() == appId)
            return k;
    return -1;
}

// The first visible pane holding the app wins. Both outputs are left untouched when nothing is
// found, so callers preset them to -1.
bool Tour::findInPanes(int &pane, int &index) const
{
    MyApp *desk = desktop();
    for (int p = 0; desk && p < 3; ++p) {
        if (!desk->fv[p] || !desk->fv[p]->isVisible())
            continue;
        const int k = indexOfApp(desk->fv[p]->Items(), m_appId);
        if (k >= 0) {
            pane = p;
            index = k;
            return true;
        }
    }
    return false;
}

bool Tour::openCatalogue()
{
    if (!command(QStringLiteral("actAppStore")))
        return false;
    if (!waitFor([this] { return !shownTiles().isEmpty(); }))
        return fail(QStringLiteral("the catalogue shows no tile"));
    return true;
}

bool Tour::addFreeApp()
{
    AppInfo *tile = nullptr;
    // Three conditions must agree: the app is free, it is not marked as added, and its button
    // offers 添加. The first such tile in list order is taken, so the choice depends on the
    // workspace's state.
    for (AppInfo *t : shownTiles())
        if (t->Free() && !t->IsAdded() && addCaption(t) == QStringLiteral("添加")) {
            tile = t;
            break;
        }
    if (!tile)
        return fail(QStringLiteral("no free tile with 添加 on the first page"));
    // Kept as text because the tile itself may be replaced; the following steps find the app again
    // by this ID.
    m_appId = tile->ProductID();
    m_caption = tile->AppCaption();
    say(stdout, QStringLiteral("tour: adding %1 (%2)").arg(m_appId, m_caption));
    // Set before the click, so the download is slow from its first byte: at 800 bytes a second an
    // 8000-byte body takes about 10 seconds. It stays slow until pauseAndContinue lifts it.
    m_host.store()->SetSlowBody(kSlowBytesPerSecond);
    auto *button = tile->findChild<QWidget *>(QStringLiteral("picBtnAdd"));
    if (!button)
        return fail(QStringLiteral("the tile has no add button"));
    click(button);
    // The tile is looked up by ID on each poll rather than held, since the catalogue may rebuild
    // its tiles. The visible pause button is the sign that the download is running.
    if (!waitFor([this] {
            AppInfo *t = tileOf(m_appId);
            auto *pause = t ? t->findChild<QWidget *>(QStringLiteral("picContinueOrPause")) : nullptr;
            return pause && pause->isVisible();
        }))
        return fail(QStringLiteral("no download progress on the tile of ") + m_appId);
    return true;
}

bool Tour::pauseAndContinue()
{
    AppInfo *tile = tileOf(m_appId);
    auto *toggle = tile ? tile->findChild<QWidget *>(QStringLiteral("picContinueOrPause")) : nullptr;
    auto *state = tile ? tile->findChild<QLabel *>(QStringLiteral("lblDownLoad")) : nullptr;
    // Relies on the download still running when addFreeApp and its screenshot are done. A package
    // that is already in has no visible toggle, and the step fails here instead of clicking at
    // nothing.
    if (!toggle || !state || !toggle->isVisible())
        return fail(QStringLiteral("the download was over before it could be paused"));
    click(toggle);
    if (!waitFor([state] { return state->text() == QStringLiteral("暂停中"); }, 10000))
        return fail(QStringLiteral("the tile does not show 暂停中 but ") + state->text());
    shot(QStringLiteral("paused"));
    // Continued at full speed.
    m_host.store()->SetSlowBody(0);
    click(toggle);
    // Any other text counts as continued. At full speed the label may go straight past the
    // progress text, so waiting for one particular text could miss it.
    if (!waitFor([state] { return state->text() != QStringLiteral("暂停中"); }, 10000))
        return fail(QStringLiteral("the tile stays paused"));
    return true;
}

bool Tour::seeAdded()
{
    // Has the default limit because the rest of the download and the install both happen within
    // this wait.
    if (!waitFor([this] { return addCaption(tileOf(m_appId)) == QStringLiteral("已添加"); }))
        return fail(QStringLiteral("the tile of %1 shows %2, not 已添加").arg(m_appId, addCaption(tileOf(m_appId))));
    return true;
}

bool Tour::openDesktop()
{
    if (!command(QStringLiteral("actMyApps")))
        return false;
    if (!waitFor([this] { return desktop() != nullptr; }))
        return fail(QStringLiteral("the desktop page did not show"));
    // The catalogue is left open underneath: tileBackToAdd raises it again, and closePages needs
    // both pages.
    frmMyApp::Loaded()->raise();
    return true;
}

bool Tour::findAppInPane()
{
    int pane = -1, index = -1;
    if (!waitFor([&] { return findInPanes(pane, index); }))
        return fail(QStringLiteral("no pane of the desktop holds ") + m_appId);
    // Only the pane is kept. The item's position may shift as items come and go, so later steps
    // ask indexOfApp again.
    m_pane = pane;
    return true;
}

// Switches the desktop to shortcut mode, clicks the app to toggle its shortcut on the host's
// Desktop page, then leaves the mode. It needs m_pane from findAppInPane, as fv is indexed with
// it.
bool Tour::shortcutToHostDesktop()
{
    MyApp *desk = desktop();
    if (!desk || !desk->picShortCut)
        return fail(QStringLiteral("the desktop has no shortcut button"));
    click(desk->picShortCut);
    FuncView *pane = desk->fv[m_pane];
    // The modes seen by these steps are 0 for plain clicks, 1 for shortcut mode and 2 for delete
    // mode.
    if (!waitFor([pane] { return pane->Items().Mode() == 1; }, 10000))
        return fail(QStringLiteral("the pane is not in shortcut mode"));
    shot(QStringLiteral("shortcut-mode"));
    FuncView *hostDesk = m_host.desktopView();
    if (!hostDesk)
        return fail(QStringLiteral("the host has no Desktop page"));
    auto onHostDesk = [this, hostDesk] { return indexOfApp(hostDesk->Items(), m_appId) >= 0; };
    // The position is looked up for each click, and false tells the caller that the app is no
    // longer in the pane.
    auto clickApp = [this, pane] {
        const int k = indexOfApp(pane->Items(), m_appId);
        if (k >= 0)
            click(pane, pane->ItemRect(k).center());
        return k >= 0;
    };
    // The install put a shortcut there already: the first click takes it off, the second puts it back.
    if (onHostDesk()) {
        if (!clickApp())
            return fail(QStringLiteral("the app left its pane"));
        // The shortcut has to be seen gone before the next click. Otherwise the later check for
        // its presence could pass on the old item, without showing that a click can put one back.
        if (!waitFor([&] { return !onHostDesk(); }, 10000))
            return fail(QStringLiteral("a click in shortcut mode did not take the shortcut off"));
        shot(QStringLiteral("shortcut-off"));
    }
    if (!clickApp())
        return fail(QStringLiteral("the app left its pane"));
    if (!waitFor(onHostDesk, 10000))
        return fail(QStringLiteral("the host's Desktop page has no item of ") + m_appId);
    shot(QStringLiteral("on-desk"));
    // A second press of the button ends the mode: every pane back to plain clicks, the tip gone.
    click(desk->picShortCut);
    // Waits for the mode flag and the tip together; the loop below then checks each pane once,
    // without waiting further.
    if (!waitFor([desk] { return !desk->EditMode(3) && desk->lbTips->text().isEmpty(); }, 10000))
        return fail(QStringLiteral("a second press of the shortcut button left the shortcut mode on"));
    for (int p = 0; p < 3; ++p)
        if (desk->fv[p]->Items().Mode() != 0)
            return fail(QStringLiteral("pane %1 stays in mode %2 after the shortcut mode ended").arg(p).arg(desk->fv[p]->Items().Mode()));
    return true;
}

// Runs after shortcutToHostDesktop has left its mode: the check that the other panes are in mode 0
// would fail if shortcut mode were still on.
bool Tour::deleteInDeleteMode()
{
    MyApp *desk = desktop();
    if (!desk || !desk->picDel[m_pane] || !desk->picDel[m_pane]->isVisible())
        return fail(QStringLiteral("the pane has no delete button"));
    // The delete button turns on the delete mode of its pane only.
    FuncView *pane = desk->fv[m_pane];
    click(desk->picDel[m_pane]);
    if (!waitFor([pane] { return pane->Items().Mode() == 2; }, 10000))
        return fail(QStringLiteral("the pane is not in delete mode"));
    for (int p = 0; p < 3; ++p)
        if (p != m_pane && desk->fv[p]->Items().Mode() != 0)
            return fail(QStringLiteral("pane %1 is in mode %2 while pane %3 is in delete mode").arg(p).arg(desk->fv[p]->Items().Mode()).arg(m_pane));
    shot(QStringLiteral("delete-mode"));
    const int k = indexOfApp(pane->Items(), m_appId);
    if (k < 0)
        return fail(QStringLiteral("the app left its pane"));
    // In delete mode the click goes to the item's corner, not to its centre as in shortcut mode.
    // If a question box follows, answerBoxes says Yes to it during the wait below.
    click(pane, pane->CornerRect(k).center());
    // The pane may be destroyed while the removal is carried out. The guarded pointer then turns
    // null, which counts as the app being gone, and no dead pane is read.
    QPointer<FuncView> watched(pane);
    if (!waitFor([this, watched] { return !watched || indexOfApp(watched->Items(), m_appId) < 0; }, 20000))
        return fail(QStringLiteral("the app is still in its pane"));
    return true;
}

bool Tour::tileBackToAdd()
{
    if (!command(QStringLiteral("actAppStore")))
        return false;
    // The catalogue has been open behind the desktop page since openDesktop, so it is brought to
    // the front for the pictures and the clicks of the next steps.
    if (frmAppList *form = frmAppList::Instance())
        form->raise();
    if (!waitFor([this] { return addCaption(tileOf(m_appId)) == QStringLiteral("添加"); }))
        return fail(QStringLiteral("the tile of %1 shows %2, not 添加").arg(m_appId, addCaption(tileOf(m_appId))));
    return true;
}

bool Tour::search()
{
    AppList *list = catalogue();
    QLineEdit *box = list ? list->txtKeyWord() : nullptr;
    if (!box)
        return fail(QStringLiteral("the catalogue has no search box"));
    // The first two characters of the added app's caption, or the whole caption if it is shorter,
    // so at least that app should match.
    m_keyword = m_caption.left(2);
    click(box);
    // Shows that the click really landed in the box before text is sent to it.
    if (!waitFor([box] { return box->hasFocus(); }, 5000))
        return fail(QStringLiteral("the search box did not take the focus"));
    // Chinese text comes from an input method, as one committed string.
    QInputMethodEvent typed;
    typed.setCommitString(m_keyword);
    QApplication::sendEvent(box, &typed);
    QTest::keyClick(box, Qt::Key_Return);
    if (!waitFor([this] {
            const QList<AppInfo *> tiles = shownTiles();
            // An empty list means that the results are not in yet. Without this test the loop
            // below would find no mismatch and pass at once.
            if (tiles.isEmpty())
                return false;
            // Each tile shown must hold the keyword in its caption or its ID; one left over from
            // the earlier list keeps the wait going.
            for (AppInfo *t : tiles)
                if (!t->AppCaption().contains(m_keyword) && !t->ProductID().contains(m_keyword))
                    return false;
            return true;
        }))
        return fail(QStringLiteral("the search for %1 shows no matching tiles only").arg(m_keyword));
    return true;
}

// Opens a tile's detail page, finds the page's "operate" element by script, clicks it with the
// mouse and expects the page to close. The waiting part is queued before the title is clicked,
// because that click may not return until the page has gone.
bool Tour::detailOperate()
{
    AppInfo *tile = tileOf(m_appId);
    // The search result may lack the app added earlier, so the first tile shown stands in;
    // value(0) gives null on an empty list.
    if (!tile)
        tile = shownTiles().value(0);
    if (!tile)
        return fail(QStringLiteral("no tile to open"));
    // Copied now: the tile may be rebuilt while the page is open, and the last check needs the ID.
    const QString appId = tile->ProductID();
    auto *title = tile->findChild<QLabel *>(QStringLiteral("lblTitle"));
    if (!title)
        return fail(QStringLiteral("the tile has no title"));

    // The page browser may show modally: its part of the tour runs from the event loop it spins.
    bool done = false;
    bool operated = false;
    QString why;
    QTimer::singleShot(0, [&] {
        // Guarded: the page may close itself, and go, while the tour waits on it.
        QPointer<frmBrowser> browser;
        auto found = [&] {
            // The new page is not handed to the tour, so it is searched for among the
            // application's widgets. Pages that are hidden or already unloaded are passed over.
            for (QWidget *w : QApplication::allWidgets())
                if (auto *b = qobject_cast<frmBrowser *>(w); b && b->isVisible() && !b->IsUnloaded())
                    browser = b;
            return !browser.isNull();
        };
        // The page answers asynchronously; its answer is kept beyond this step's scope.
        auto answer = std::make_shared<std::optional<QPointF>>();
        if (!waitFor(found, 20000)) {
            why = QStringLiteral("no detail page opened");
        } else if (!activate(browser)) {
            why = QStringLiteral("the detail page did not become the active window");
        } else if (!waitFor(
                       [&] {
                           if (!browser || !browser->AppBrowser())
                               return false;
                           // Asked again on each poll, as the page may still be loading. The
                           // script gives the element's centre within the view: left 100, width
                           // 40, top 20 and height 10 give [120, 25]. Without the element it
                           // returns null, which becomes an empty list and leaves the answer
                           // unset.
                           browser->AppBrowser()->View()->page()->runJavaScript(
                               QStringLiteral("(function(){var a=document.getElementById('operate');if(!a)return null;"
                                              "var r=a.getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()"),
                               [answer](const QVariant &v) {
                                   const QVariantList xy = v.toList();
                                   if (xy.size() == 2)
                                       *answer = QPointF(xy[0].toDouble(), xy[1].toDouble());
                               });
                           // Gives the asynchronous callback time to run, so an answer can be seen
                           // in the same poll that asked for it.
                           QTest::qWait(200);
                           return answer->has_value();
                       },
                       30000)) {
            why = QStringLiteral("the detail page %1 shows no OperateApp link")
                      .arg(browser && browser->AppBrowser() ? browser->AppBrowser()->LocationURL() : QString());
            if (browser)
                browser->grab().save(m_out.filePath(QStringLiteral("detail.png")));
        } else {
            QApplication::processEvents();
            browser->grab().save(m_out.filePath(QStringLiteral("detail.png")));
            // A web view receives its input in an inner widget, exposed as its focus proxy; mouse
            // events sent to the view itself would not reach the page.
            QWidget *surface = browser->AppBrowser()->View()->focusProxy();
            if (!surface)
                surface = browser->AppBrowser()->View();
            QPointer<frmBrowser> watched(browser);
            // Page coordinates are used as widget coordinates, which holds at a zoom factor of 1.
            click(surface, answer->value().toPoint());
            // Deleted, unloaded and hidden all count as closed, tested in that order so that a
            // deleted page is never read.
            operated = waitFor([&] { return !watched || watched->IsUnloaded() || !watched->isVisible(); }, 20000);
            if (!operated)
                why = QStringLiteral("the detail page stayed open after OperateApp");
        }
        // A page left open would keep its modal loop, and the tour, waiting.
        if (!operated && browser && !browser->IsUnloaded())
            browser->Unload();
        // Reached on success and on each failure above, so the outer wait ends with the reason at
        // hand instead of running into its limit.
        done = true;
    });
    // With a modal page, the queued part runs inside this call; otherwise the call returns early
    // and the wait below runs it.
    click(title);
    if (!waitFor([&] { return done; }, 90000))
        return fail(QStringLiteral("the detail page's part did not end"));
    if (!operated)
        return fail(why);
    // OperateApp adds an app not added yet; an added one is opened by the host.
    if (!waitFor([&] {
            // Checks the app whose page was opened, which may be another than m_appId when the
            // first tile stood in for it.
            const QString caption = addCaption(tileOf(appId));
            return caption == QStringLiteral("已添加") || m_host.openedText().contains(appId);
        }))
        return fail(QStringLiteral("after OperateApp the tile of %1 shows %2").arg(appId, addCaption(tileOf(appId))));
    return true;
}

// Two presses of the same toolbar button must close two pages one after the other. The check
// between them catches a press that closes both.
bool Tour::closePages()
{
    // The catalogue lies on top of the desktop page: each close takes the top one only.
    if (!catalogue() || !desktop())
        return fail(QStringLiteral("the catalogue and the desktop page are not both open"));
    if (!command(QStringLiteral("actClosePage")))
        return false;
    if (!waitFor([this] { return !catalogue(); }, 10000))
        return fail(QStringLiteral("the catalogue stays open"));
    if (!desktop())
        return fail(QStringLiteral("the desktop page closed with the catalogue"));
    shot(QStringLiteral("catalogue-closed"));
    if (!command(QStringLiteral("actClosePage")))
        return false;
    if (!waitFor([this] { return !desktop(); }, 10000))
        return fail(QStringLiteral("the desktop page stays open"));
    return true;
}

} // namespace

// Gives the process exit code: 0 when each step that ran passed, 1 otherwise. The tour processes
// events within its own waits, so the caller does not start QApplication::exec() for it.
int RunDemoTour(HostWindow &host, const QString &outDir, int lastStep)
{
    Tour tour(host, outDir, lastStep);
    return tour.Run();
}
