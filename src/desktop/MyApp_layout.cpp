/*
 * Places the page's titles, panes, separator lines and buttons, and looks after the refill timer
 * and the shutdown. Resize sets the first title, the navigation bar and the first pane, then
 * ArrangePanes works downwards, taking each place from the one before, so the order of the steps
 * matters. m_places keeps the fractional places beside the rounded widget geometry. The timer
 * handler works off App().PendingAppChanges by refills, and Terminate sets m_terminated so that
 * the timer is not started again.
 */
#include "DeskLine.h"
#include "MyApp.h"
#include "ProductFamily.h"
#include "platform/funcview/FuncView.h"
#include "platform/error/OrbaError.h"
#include "platform/units/Units.h"
#include "shared/modGlobal.h"
#include "shared/Boundary.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

// Used both to set a geometry and to compare with it. The two must round alike, or the kept
// fractions would look out of date.
int RoundPx(float v)
{
    return Units::RoundPixels(double(v));
}

} // namespace

bool MyApp::IsProductWithoutTabs(const QString &productId)
{
    return ProductFamilyOf(productId) == ProductFamily::Accounting;
}

// Gives the exact place if it still matches the widget. A left edge kept as 20.4 and shown at 20
// returns 20.4; once something else moves the widget to 30, the result is 30.
DeskRect MyApp::rectOf(const QWidget *child) const
{
    const QRect g = child->geometry();
    const auto it = m_places.constFind(child);
    // The kept fractions hold while nobody else moved the widget since.
    if (it != m_places.constEnd()) {
        const DeskRect &r = *it;
        if (RoundPx(r.Left) == g.x() && RoundPx(r.Top) == g.y() && RoundPx(r.Width) == g.width()
            && RoundPx(r.Height) == g.height())
            return r;
    }
    return {float(g.x()), float(g.y()), float(g.width()), float(g.height())};
}

DeskRect MyApp::PlaceOf(const QWidget *child) const
{
    return rectOf(child);
}

// Moves the widget and remembers the unrounded values. A negative size throws before anything is
// changed.
void MyApp::place(QWidget *child, float left, float top, float width, float height)
{
    // The toolkit refuses a negative size, like the host's own controls.
    if (width < 0 || height < 0)
        throw OrbaError(ErrorNumber::InvalidPropertyValue, QStringLiteral("MyApp"), QStringLiteral("无效的属性值"));
    child->setGeometry(RoundPx(left), RoundPx(top), RoundPx(width), RoundPx(height));
    m_places.insert(child, {left, top, width, height});
}

// Moves without resizing; the size comes from rectOf, so its fractions survive.
void MyApp::placeAt(QWidget *child, float left, float top)
{
    const DeskRect r = rectOf(child);
    place(child, left, top, r.Width, r.Height);
}

void MyApp::resizeEvent(QResizeEvent *)
{
    Resize();
}

void MyApp::Resize()
{
    const float W = float(width());
    const bool noTabs = IsProductWithoutTabs(App().ProductID);
    RunSteps({
        [&] { placeAt(lblTitle[0], 20, 20); },
        [&] {
            // With the title at 20 and 16 high, the bar starts at 40. Its width leaves the title's
            // left margin free on both sides.
            const DeskRect t = rectOf(lblTitle[0]);
            const DeskRect n = rectOf(NaviBar1);
            place(NaviBar1, t.Left, t.Top + t.Height + 4, W - 2 * t.Left, n.Height);
        },
        [&] {
            // Without tabs the first pane sits right below the title with a fixed height of 90;
            // otherwise it follows the bar and keeps its own height.
            if (noTabs) {
                const DeskRect t = rectOf(lblTitle[0]);
                place(fv[0], 20, t.Top + t.Height + 4, W - 40, 90);
            } else {
                const DeskRect n = rectOf(NaviBar1);
                place(fv[0], 20, n.Top + n.Height, W - 40, rectOf(fv[0]).Height);
            }
        },
        [&] { ArrangePanes(); },
    });
}

// Stacks everything below the first pane from the pane heights as they are now, so it has to run
// again whenever one of them changes.
void MyApp::ArrangePanes()
{
    const float W = float(width());
    const float H = float(height());
    const bool noTabs = IsProductWithoutTabs(App().ProductID);
    for (int i = 0; i < 3; ++i) {
        const DeskRect pane = rectOf(fv[i]);
        const DeskRect bar = rectOf(picBar[i]);
        const DeskRect title = rectOf(lblTitle[i]);
        // Right edges of bar and pane meet, and the bar is centred on the title: a title at 100,
        // 20 high, puts a bar 16 high at 102.
        place(picBar[i], pane.Left + pane.Width - bar.Width, title.Top + (title.Height - bar.Height) / 2, bar.Width,
              bar.Height);

        // A pane at 60 with height 90 puts the line at 158 and the next title at 168.
        const float y1 = pane.Top + pane.Height + 8;
        lineSep[i]->SetLine(20, y1, W - 20, y1);

        if (i < 2) {
            placeAt(lblTitle[i + 1], 20, lineSep[i]->Y1() + 10);
            const DeskRect next = rectOf(lblTitle[i + 1]);
            // Without tabs the second pane has a fixed height of 180; the other heights are kept.
            const float height = (noTabs && i == 0) ? 180.f : rectOf(fv[i + 1]).Height;
            place(fv[i + 1], 20, next.Top + next.Height + 5, W - 40, height);
        }
    }
    const float y = lineSep[2]->Y1();
    const DeskRect sc = rectOf(picShortCut);
    // Centres the button between the last line and the page's lower edge: a line at 500, a page of
    // 600 and a button 40 high give 530.
    placeAt(picShortCut, 20, y + (H - y - sc.Height) / 2);
    // Read again after the move, as the tip is placed from the button's new position.
    const DeskRect button = rectOf(picShortCut);
    const DeskRect tips = rectOf(lbTips);
    placeAt(lbTips, button.Left + button.Width + 24, button.Top + button.Height - tips.Height - 1);
}

// Runs one refill for each pending change, with the timer stopped so that no second round begins
// meanwhile.
void MyApp::tmrCheckChanged_Timer()
{
    QPointer<MyApp> self(this);
    tmrCheckChanged->stop();
    // Every unit is one refill; a refill that fails is reported and still counts, so the
    // counter always runs down and the timer always comes back.
    while (App().PendingAppChanges > 0) {
        AtBoundary(QStringLiteral("MyApp.tmrCheckChanged_Timer"), [this] { FillHXApp(); });
        if (!self)
            return;
        // Tested again because the count may have changed during the refill; it must not drop
        // below zero.
        if (App().PendingAppChanges > 0)
            --App().PendingAppChanges;
    }
    if (!m_terminated)
        tmrCheckChanged->start();
}

void MyApp::Terminate()
{
    // Set first, so that a timer handler still at work does not restart the timer.
    m_terminated = true;
    RunSteps({
        [&] { tmrCheckChanged->stop(); },
        [&] {
            // The default icon is a file on disk that goes when the page ends.
            if (!DefaultIconFile.isEmpty() && QFile::exists(DefaultIconFile))
                QFile::remove(DefaultIconFile);
        },
    });
    for (int i = 0; i < 3; ++i) {
        RunSteps({
            [&] { fv[i]->Panel().Items().Clear(); },
            [&] { m_AddButtons[i].reset(); },
            [&] { m_DeleteButtons[i].reset(); },
        });
    }
    m_ShortcutButton.reset();
    LeftBackPicture = QImage();
}
