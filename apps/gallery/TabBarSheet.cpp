// The tab bar with hidden tabs in its two looks, and with its Others menu open.
#include "Sheet.h"
#include "platform/picture/Picture.h"
#include "widgets/NaviBar.h"
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <memory>

namespace {
const QStringList Captions{QStringLiteral("总账"),     QStringLiteral("报表"),     QStringLiteral("出纳管理"),
                           QStringLiteral("工资"),     QStringLiteral("固定资产"), QStringLiteral("存货核算"),
                           QStringLiteral("应收款"),   QStringLiteral("应付款"),   QStringLiteral("成本"),
                           QStringLiteral("其它")};

std::unique_ptr<NaviBar> makeBar(int style, int width)
{
    auto bar = std::make_unique<NaviBar>();
    bar->resize(width, 31);
    // Emptied first so that the bar holds these ten tabs alone, under the keys k_1 to k_10.
    bar->AllData().Clear();
    for (int i = 0; i < Captions.size(); ++i)
        bar->AllData().Add(QStringLiteral("k_%1").arg(i + 1), Captions[i]);
    bar->New_MarginLeft(4);
    bar->New_ShowStyle(style);
    bar->RefreshUI(2);
    bar->show();
    Sheet::Settle();
    return bar;
}

// Sends a move to the centre of a tab; sendEvent returns after the bar has handled it, so the
// caller can take the picture at once.
void hover(NaviBar &bar, int tab)
{
    const CNaviItemPtr t = bar.AllData().Item(qint16(tab));
    const QPointF at(t->Left() + t->Width() / 2, t->Top() + t->Height() / 2);
    QMouseEvent e(QEvent::MouseMove, at, bar.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &e);
}

// Presses the Others button and pictures the bar and its menu while the menu is open.
QImage withMenuOpen(NaviBar &bar)
{
    QImage sheet;
    // The Others button is found as the item at the first hidden index, so the bar must be too
    // narrow for its tabs.
    const CNaviItemPtr button = bar.AllData().Item(bar.FirstHiddenIndex());
    const QPointF at(button->Left() + 8, button->Top() + 8);
    // Queued before the press because the press is expected not to return while the menu is open:
    // the timer fires in the menu's own event loop, takes the picture and closes the menu, which
    // lets sendEvent below come back. The locals are captured by reference, so this must run
    // before the function ends.
    QTimer::singleShot(0, [&] {
        QMenu *menu = bar.OthersMenu();
        Sheet::Settle();
        // value(1) is the second action, or null when there are fewer, and then none is
        // highlighted.
        if (QAction *first = menu->actions().value(1))
            menu->setActiveAction(first);
        const QImage menuPic = menu->grab().toImage();
        const QPoint offset = menu->pos() - bar.mapToGlobal(QPoint(0, 0));
        // The sheet grows to hold the menu: at offset 300 a menu 120 wide needs 420 pixels, more
        // than a bar of 340.
        sheet = Picture::Blank(qMax(bar.width(), offset.x() + menuPic.width()),
                               qMax(bar.height(), offset.y() + menuPic.height()), Qt::white);
        QPainter p(&sheet);
        p.drawImage(0, 0, bar.Picture());
        p.drawImage(offset, menuPic);
        menu->close();
    });
    QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    return sheet;
}
} // namespace

QImage TabBarSheet()
{
    auto flat = makeBar(0, 340);
    hover(*flat, 3);
    const QImage style0 = flat->Picture();
    auto tinted = makeBar(3, 340);
    hover(*tinted, 4);
    const QImage style3 = tinted->Picture();
    auto open = makeBar(0, 340);
    const QImage menu = withMenuOpen(*open);
    return Sheet::Column({
        Sheet::Titled(QStringLiteral("ShowStyle 0: tab 2 selected, tab 3 hovered, hidden tabs behind »"), style0),
        Sheet::Titled(QStringLiteral("ShowStyle 3: tab 2 selected, tab 4 hovered"), style3),
        Sheet::Titled(QStringLiteral("Others menu open (button pressed)"), menu),
    });
}
