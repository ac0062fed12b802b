// The catalogue control: placing its parts when a size changes, and the vertical scrolling of
// the tile panel by scroll bar and mouse wheel.
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "catalogue/OutlineShape.h"
#include "platform/error/OrbaError.h"
#include "widgets/NaviBar.h"
#include "widgets/Pagination.h"
#include "widgets/PictureBox.h"
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
constexpr double BarHeight = 470;
constexpr double TileHeight = 1230;
constexpr int WheelStep = 120; // one notch of a standard wheel
constexpr int TwipsPerUnit = 10; // one unit of the scroll bar moves the panel this far
} // namespace

void AppList::SetTwipsGeometry(double left, double top, double width, double height)
{
    if (m_self.Move(left, top, width, height))
        UserControl_Resize();
}

void AppList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Placed in pixels by someone else: take the pixels as the new twips.
    const int x = TwipsToPixel(m_self.Left), y = TwipsToPixel(m_self.Top);
    if (event->size() == QSize(TwipsToPixel(m_self.Right()) - x, TwipsToPixel(m_self.Bottom()) - y))
        return;
    m_self.Width = PixelsToTwip(event->size().width());
    m_self.Height = PixelsToTwip(event->size().height());
    UserControl_Resize();
}

void AppList::UserControl_Resize()
{
    const double W = m_self.Width, H = m_self.Height;
    double viewportTop = 0;
    RunSteps({
        [&] {
            if (m_barBox.Move(0, 0, W, BarHeight))
                tabBar_Resize();
        },
        [&] { viewportTop = m_barBox.Top + m_barBox.Height + 150; },
        [&] { MoveViewport(0, viewportTop, W, H - viewportTop - PixelsToTwip(60)); },
        [&] {
            // The pager keeps the size it gives itself.
            m_pagerBox.Width = PixelsToTwip(m_Pagination->width());
            m_pagerBox.Height = PixelsToTwip(m_Pagination->height());
            m_pagerBox.Move((W - m_pagerBox.Width) / 2, m_scrollBox.Top + m_scrollBox.Height + 200, m_pagerBox.Width,
                            m_pagerBox.Height);
        },
        [&] { DrawSearchButton(false); },
    });
}

void AppList::tabBar_Resize()
{
    m_panBox.Move(m_barBox.Width - m_panBox.Width - 50, (m_barBox.Height - m_panBox.Height) / 2, m_panBox.Width,
                  m_panBox.Height);
    m_searchBox.Move(m_panBox.Width - m_searchBox.Width, (m_panBox.Height - m_searchBox.Height) / 2,
                     m_searchBox.Width, m_searchBox.Height);
    m_shapeBox.Move(0, m_searchBox.Top, m_searchBox.Left, m_panBox.Height - 15);
    m_shpSearch->raise();
    const double textHeight = PixelsToTwip(QFontMetrics(m_PicPan->font()).height());
    m_keyBox.Move(m_shapeBox.Left + 100, m_shapeBox.Top + (m_shapeBox.Height - textHeight) / 2,
                  m_shapeBox.Width - 200, textHeight);
}

void AppList::MoveViewport(double left, double top, double width, double height)
{
    if (m_scrollBox.Move(left, top, width, height))
        picScroll_Resize();
}

void AppList::picScroll_Resize()
{
    m_tipsBox.Move((m_scrollBox.Width - m_tipsBox.Width) / 2, 1500, m_tipsBox.Width, m_tipsBox.Height);
    // The panel never gets lower than the tiles it holds, and stays where the scroll bar has it.
    const double height = std::max(m_scrollBox.Height - 200, m_tilesHeight);
    const double top = m_VScroll->isHidden() ? 0 : -double(m_VScroll->value()) * TwipsPerUnit;
    m_backBox.Move(80, top, m_scrollBox.Width - m_vscrollBox.Width - 150, height);
    // Also when the panel keeps its size: the scroll bar follows the viewport.
    picHXBack_Resize();
}

void AppList::picHXBack_Resize()
{
    const TwipsBox &tmpl = m_tileBox[0];
    for (size_t i = 1; i < m_tileBox.size(); ++i)
        Trap([&] { m_tileBox[i].Move(tmpl.Left, tmpl.Height * double(i - 1) + tmpl.Top, m_backBox.Width, TileHeight); });
    Trap([&] {
        // The panel's place with the scroll bar at 0; the bar stands at the viewport's top.
        const double restTop = m_VScroll->isHidden() ? m_backBox.Top : m_backBox.Top + m_VScroll->value() * TwipsPerUnit;
        if (m_scrollBox.Height - restTop < m_backBox.Height) {
            m_vscrollBox.Move(m_scrollBox.Width - m_vscrollBox.Width, 0, m_vscrollBox.Width, m_scrollBox.Height);
            m_VScroll->show();
            const double overflow = std::round(m_backBox.Height + restTop - m_scrollBox.Height);
            m_VScroll->setMaximum(int(overflow) / TwipsPerUnit);
        } else {
            m_VScroll->hide();
            m_VScroll->setValue(0);
        }
    });
}

void AppList::VScroll_Change()
{
    m_backBox.Move(m_backBox.Left, m_vscrollBox.Top - double(m_VScroll->value()) * TwipsPerUnit, m_backBox.Width,
                   m_backBox.Height);
}

void AppList::Before(bool &, QObject *, QEvent *)
{
}

void AppList::After(QObject *window, QEvent *event)
{
    Trap([&] {
        if (window != m_picScroll || event->type() != QEvent::Wheel || m_VScroll->isHidden())
            return;
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta == 0)
            return;
        // A fine wheel sends parts of a notch: a step is made of whole notches only.
        if ((m_wheelRest > 0) != (delta > 0))
            m_wheelRest = 0;
        m_wheelRest += delta;
        const int notches = m_wheelRest / WheelStep;
        m_wheelRest -= notches * WheelStep;
        if (notches == 0)
            return;
        const int value = m_VScroll->value() - notches * m_VScroll->pageStep();
        m_VScroll->setValue(std::clamp(value, 0, m_VScroll->maximum()));
    });
}
