// Edit modes and the buttons that switch them: the delete modes of the three panes, the shortcut
// mode of all of them, the add buttons that open the catalogue, and the desk marks.
#include "desktop/MyApp.h"
#include "catalogue/clsAppList.h"
#include "desktop/DesktopHost.h"
#include "host/HostData.h"
#include "platform/error/OrbaError.h"
#include "platform/funcview/FuncView.h"
#include "platform/tick/Tick.h"
#include "shared/Boundary.h"
#include "shared/modGlobal.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>

Q_LOGGING_CATEGORY(lcDesktopModes, "orba.desktop.modes")

namespace {

// Shown during a delete mode: click the small circle at an icon's corner to delete the app and its
// desktop shortcut.
const QString DeleteTip = QStringLiteral("提示：请点击图标右上角的小圆圈，可删除应用及其桌面快捷方式 !");
const QString ShortcutTip = QStringLiteral("提示：请点击图标，可添加/删除应用的桌面快捷方式 !");
// Left in a button's Tag by a double click and taken away by the next release; see modeButtonUp.
const QString DoubleClickMark = QStringLiteral("dbl");
// Index of the shortcut mode, directly after the delete modes 0 to 2 of the panes.
constexpr int ShortcutMode = 3;
// Longest wait for a posted corner click to be handled.
constexpr quint32 CornerClickWaitMs = 100;

// Synthetic clicks are told apart from real ones by their own time stamps.
quint64 syntheticStamp()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    static quint64 last = 0;
    // Each call returns a larger value than the one before, even within a millisecond: two calls
    // while the clock reads 0 give 1 and 2.
    last = qMax(last + 1, quint64(clock.elapsed()));
    return last;
}

// Posts a left press and release to the widget. They are handled when events are next processed,
// not during this call.
void postClick(QWidget *target, const QPoint &local, const QPoint &global)
{
    const quint64 stamp = syntheticStamp();
    // Posted events must live on the heap, because Qt takes them over and deletes them after
    // delivery.
    auto *press = new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press->setTimestamp(stamp);
    // A release reports the buttons still down afterwards, hence NoButton in the state.
    auto *release = new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release->setTimestamp(stamp + 1);
    QCoreApplication::postEvent(target, press);
    QCoreApplication::postEvent(target, release);
}

} // namespace

// Switches one mode on or off and brings button looks, pane modes, tip and flags into line. Index
// 0 to 2 is the delete mode of that pane, 3 the shortcut mode of all panes; other values are
// ignored. Turning a mode on releases the buttons of the others.
void MyApp::SetEditMode(int Index, bool bOn)
{
    if (Index < 0 || Index > ShortcutMode)
        return;
    if (Index == ShortcutMode && bOn) {
        QPointer<MyApp> self(this);
        // The report goes out to the host, so the page is checked to be still alive before its
        // members are used again.
        ReportLinkAction(QStringLiteral("C001C005"), QStringLiteral("LinkButton"));
        if (!self)
            return;
        // The marks are brought up to date before the panes enter the mode in which a click adds
        // or removes a shortcut.
        for (int i = 0; i < 3; ++i)
            RefreshDeskMarks(i);
        for (int i = 0; i < 3; ++i)
            DeleteButtons(i).OnMouseUp();
        // Pane mode 1 belongs to shortcuts, 2 to deleting.
        for (int i = 0; i < 3; ++i)
            fv[i]->Items().SetMode(1);
        ShortcutButton().OnMouseDown();
        lbTips->setText(ShortcutTip);
    } else if (Index == ShortcutMode) {
        ShortcutButton().OnMouseUp();
        lbTips->setText(QString());
    } else if (bOn) {
        // Modes exclude each other, so the shortcut button and the delete buttons of the other
        // panes are released first.
        ShortcutButton().OnMouseUp();
        for (int i = 0; i < 3; ++i)
            if (i != Index)
                DeleteButtons(i).OnMouseUp();
        fv[Index]->Items().SetMode(2);
        DeleteButtons(Index).OnMouseDown();
        lbTips->setText(DeleteTip);
    } else {
        DeleteButtons(Index).OnMouseUp();
        lbTips->setText(QString());
    }
    for (bool &flag : m_EditMode)
        flag = false;
    // With all flags cleared just before, at most one is on: going from delete mode 1 to shortcut
    // mode leaves only flag 3 set.
    m_EditMode[Index] = bOn;
}

// Matches the "ExistsDesk" info of a pane's items with the host's desktop, looked up by item key.
void MyApp::RefreshDeskMarks(int Index)
{
    QPointer<FuncView> pane(fv[Index]);
    for (int i = 0; pane && i < pane->Items().Count(); ++i) {
        // The host page is asked anew for every item: its items may change under a refresh.
        const bool onDesk = DesktopHost::DesktopItems().Exists(pane->Items().ItemAt(i)->Key());
        // The pane may be gone or its list shorter after the question to the host, so the index is
        // checked again before it is used.
        if (!pane || i >= pane->Items().Count())
            return;
        pane->Items().ItemAt(i)->SetInfo(QStringLiteral("ExistsDesk"), onDesk ? 1 : 0);
    }
}

void MyApp::ReportLinkAction(const QString &sCode, const QString &sText)
{
    // A report that fails is only logged, so that switching the mode does not depend on the host.
    const StepResult r = Trap([&] { DesktopHost::Data()->ReportAction(sCode, sText); });
    if (r.failed())
        qCDebug(lcDesktopModes) << "link report not taken:" << r.number << r.description;
}

// Clicks the page near its top left corner and handles events for up to about 100 ms, so the click
// takes effect before the caller goes on. Events run in here, so the page may be gone on return
// and callers must check.
void MyApp::SimulateCornerClick()
{
    const QPoint saved = QCursor::pos();
    const QPoint corner = mapToGlobal(QPoint(2, 2));
    QCursor::setPos(corner);
    // The deepest child at that point gets the click, as with a real one; where there is no child,
    // the page itself does.
    QWidget *target = childAt(2, 2);
    if (!target)
        target = this;
    // The press needs the target's own coordinates, which differ from the page's when a child was
    // found.
    postClick(target, target->mapFromGlobal(corner), corner);
    // The pointer is back before the click is handled, so the pane asking about it sees the button.
    QCursor::setPos(saved);

    QPointer<MyApp> self(this);
    // The unsigned difference survives the tick's wrap: from 0xFFFFFFF0 to 0x10 it is 32.
    const quint32 start = Tick::GetTickCount();
    QElapsedTimer real;
    real.start();
    // A tick that does not move (a test's clock) must not hold the loop: real time bounds it as well.
    while (Tick::GetTickCount() - start < CornerClickWaitMs && quint64(real.elapsed()) < CornerClickWaitMs) {
        Tick::DoEvents();
        if (!self)
            return;
    }
}

// Opens the catalogue for a pane. Waiting events are handled first and may close the page, hence
// the check before going on.
void MyApp::picAdd_Click(int Index)
{
    QPointer<MyApp> self(this);
    Tick::DoEvents();
    if (!self)
        return;
    // The catalogue opens at the group of the pane: product apps, the general apps, the services.
    clsAppList catalogue;
    // Panes 1 and 2 get 1 and 3, the group types FillHXApp shows in them; pane 0 gets 2. The value
    // is set before the tab is created.
    App().CatalogStartType = Index == 0 ? 2 : Index == 2 ? 3 : 1;
    catalogue.CreateTab(App().objTab);
}

// Toggles the mode given by flag, a pane index or ShortcutMode. If the mode is on, a corner click
// comes first and the mode is then switched off; if it is off, it is switched on directly.
void MyApp::modeButtonDblClick(int flag, PictureBox *box)
{
    QPointer<MyApp> self(this);
    QPointer<PictureBox> liveBox(box);
    if (EditMode(flag)) {
        SimulateCornerClick();
        if (!self)
            return;
    }
    // The flag is read afresh, since the wait above may have handled a click that changed it.
    SetEditMode(flag, !EditMode(flag));
    // The mark is set last and only on a box that still exists.
    if (self && liveBox)
        liveBox->Tag = DoubleClickMark;
}

// Ends a press. After a double click the Tag holds "dbl": the first release clears it and leaves
// the button alone, and the one after that restores the normal look again.
void MyApp::modeButtonUp(PictureBox *box, clsPicButton &button)
{
    // The release that ends a double click keeps the look the double click gave.
    if (box->Tag == DoubleClickMark) {
        box->Tag.clear();
        return;
    }
    button.OnMouseUp();
}

void MyApp::picAdd_MouseDown(int Index)
{
    AddButtons(Index).OnMouseDown();
}

void MyApp::picAdd_MouseMove(int Index, float X, float Y)
{
    AddButtons(Index).OnMouseMove(X, Y);
}

void MyApp::picAdd_MouseUp(int Index)
{
    AddButtons(Index).OnMouseUp();
}

// Toggles the pane's delete mode; SetEditMode takes care of leaving any other mode.
void MyApp::picDel_Click(int Index)
{
    SetEditMode(Index, !EditMode(Index));
}

void MyApp::picDel_DblClick(int Index)
{
    modeButtonDblClick(Index, picDel[Index]);
}

void MyApp::picDel_MouseDown(int Index)
{
    DeleteButtons(Index).OnMouseDown();
}

void MyApp::picDel_MouseMove(int Index, float X, float Y)
{
    DeleteButtons(Index).OnMouseMove(X, Y);
}

// Goes through modeButtonUp and not straight to the button, unlike the add buttons, because a
// double click here changes a mode.
void MyApp::picDel_MouseUp(int Index)
{
    modeButtonUp(picDel[Index], DeleteButtons(Index));
}

// Toggles the shortcut mode, which covers the three panes at once.
void MyApp::picShortCut_Click()
{
    SetEditMode(ShortcutMode, !EditMode(ShortcutMode));
}

void MyApp::picShortCut_DblClick()
{
    modeButtonDblClick(ShortcutMode, picShortCut);
}

void MyApp::picShortCut_MouseDown()
{
    ShortcutButton().OnMouseDown();
}

// The first pane can stand for all three, as SetEditMode puts them into mode 1 together.
void MyApp::picShortCut_MouseMove(float X, float Y)
{
    // While the panes are in shortcut mode the button shows no hover.
    if (fv[0]->Items().Mode() != 1)
        ShortcutButton().OnMouseMove(X, Y);
}

void MyApp::picShortCut_MouseUp()
{
    modeButtonUp(picShortCut, ShortcutButton());
}

// Every handler ignores the mouse button and the shift keys.
void MyApp::connectButtons()
{
    using Button = Qt::MouseButton;
    using Buttons = Qt::MouseButtons;
    using Shift = Qt::KeyboardModifiers;
    // The outer lambdas copy i because they outlive the loop. With the page as context object, Qt
    // drops the connections when the page is destroyed.
    for (int i = 0; i < 3; ++i) {
        // Each handler runs inside AtBoundary under its own name, so that an error is dealt with
        // there and does not travel through Qt's signal delivery.
        connect(picAdd[i], &PictureBox::Click, this,
                [this, i] { AtBoundary(QStringLiteral("MyApp.picAdd_Click"), [&] { picAdd_Click(i); }); });
        connect(picAdd[i], &PictureBox::MouseDown, this, [this, i](Button, Shift, double, double) {
            AtBoundary(QStringLiteral("MyApp.picAdd_MouseDown"), [&] { picAdd_MouseDown(i); });
        });
        connect(picAdd[i], &PictureBox::MouseMove, this, [this, i](Buttons, Shift, double x, double y) {
            AtBoundary(QStringLiteral("MyApp.picAdd_MouseMove"), [&] { picAdd_MouseMove(i, float(x), float(y)); });
        });
        connect(picAdd[i], &PictureBox::MouseUp, this, [this, i](Button, Shift, double, double) {
            AtBoundary(QStringLiteral("MyApp.picAdd_MouseUp"), [&] { picAdd_MouseUp(i); });
        });
        connect(picDel[i], &PictureBox::Click, this,
                [this, i] { AtBoundary(QStringLiteral("MyApp.picDel_Click"), [&] { picDel_Click(i); }); });
        connect(picDel[i], &PictureBox::DblClick, this,
                [this, i] { AtBoundary(QStringLiteral("MyApp.picDel_DblClick"), [&] { picDel_DblClick(i); }); });
        connect(picDel[i], &PictureBox::MouseDown, this, [this, i](Button, Shift, double, double) {
            AtBoundary(QStringLiteral("MyApp.picDel_MouseDown"), [&] { picDel_MouseDown(i); });
        });
        connect(picDel[i], &PictureBox::MouseMove, this, [this, i](Buttons, Shift, double x, double y) {
            AtBoundary(QStringLiteral("MyApp.picDel_MouseMove"), [&] { picDel_MouseMove(i, float(x), float(y)); });
        });
        connect(picDel[i], &PictureBox::MouseUp, this, [this, i](Button, Shift, double, double) {
            AtBoundary(QStringLiteral("MyApp.picDel_MouseUp"), [&] { picDel_MouseUp(i); });
        });
    }
    // The shortcut button exists once for the whole page, so its handlers need no index.
    connect(picShortCut, &PictureBox::Click, this,
            [this] { AtBoundary(QStringLiteral("MyApp.picShortCut_Click"), [&] { picShortCut_Click(); }); });
    connect(picShortCut, &PictureBox::DblClick, this,
            [this] { AtBoundary(QStringLiteral("MyApp.picShortCut_DblClick"), [&] { picShortCut_DblClick(); }); });
    connect(picShortCut, &PictureBox::MouseDown, this, [this](Button, Shift, double, double) {
        AtBoundary(QStringLiteral("MyApp.picShortCut_MouseDown"), [&] { picShortCut_MouseDown(); });
    });
    connect(picShortCut, &PictureBox::MouseMove, this, [this](Buttons, Shift, double x, double y) {
        AtBoundary(QStringLiteral("MyApp.picShortCut_MouseMove"), [&] { picShortCut_MouseMove(float(x), float(y)); });
    });
    connect(picShortCut, &PictureBox::MouseUp, this, [this](Button, Shift, double, double) {
        AtBoundary(QStringLiteral("MyApp.picShortCut_MouseUp"), [&] { picShortCut_MouseUp(); });
    });
}
