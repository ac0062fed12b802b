// A function-view pane in each mode, with a dozen items as the desktop sets them up.
#include "Sheet.h"
#include "platform/funcview/FuncView.h"
#include "resources/Resources.h"
#include <QApplication>
#include <QMouseEvent>
#include <memory>

namespace {
// Read in step with Captions by one index; both need the 12 entries that the loop in makePane
// counts to.
const char *const Icons[] = {"ENTERVOUCHER", "LOOKLDG", "EDITACCT", "BALANCE", "SEQBOOK", "BASEINFO",
                             "REPORT", "BOSSREPORT", "BILL", "ONLINEQUESTION", "REMOTEASSIST", "DEFAULT"};
const char *const Captions[] = {"凭证录入", "查看账簿", "科目设置", "科目余额表", "日记账", "基础资料",
                                "报表中心", "老板报表", "开具发票", "在线问答", "远程协助", "固定资产管理系统"};

std::unique_ptr<FuncView> makePane(qint32 mode, int height)
{
    auto pane = std::make_unique<FuncView>();
    // Four columns of 90 with a padding of 2 at each side, 364 pixels, so the 12 items fall into
    // three rows.
    pane->resize(2 * 2 + 4 * 90, height);
    pane->SetBackPicture(0, Resources::Picture(QStringLiteral("WHITE"), QStringLiteral("BITMAP")));
    pane->SetSidePicture(1, Resources::Picture(QStringLiteral("BG_LEFT"), QStringLiteral("BITMAP")));
    pane->SetItemIconSize(48);
    pane->SetItemArrange(0);
    pane->SetItemIconAlign(1);
    pane->SetIconCaptionGap(2);
    pane->SetForeColor(0);
    pane->SetFlag(18);
    pane->SetItemPaddings(2);
    pane->SetPaddings(2);
    pane->SetItemHSpacing(0);
    pane->SetItemWidth(90);
    pane->SetItemHeight(66);
    for (int i = 0; i < 12; ++i) {
        FuncViewItem *item = pane->Items().Add(QStringLiteral("k%1").arg(i));
        item->SetCaption(QString::fromUtf8(Captions[i]));
        QImage icon = Resources::Picture(QString::fromLatin1(Icons[i]), QStringLiteral("CUSTOM"));
        item->SetPicture(icon);
        // Items 0, 3, 6 and 9 get 1, so that mode 1 has both values to show.
        item->SetInfo(QStringLiteral("ExistsDesk"), i % 3 == 0 ? 1 : 0);
    }
    pane->Items().SetMode(mode);
    pane->Redraw();
    pane->show();
    Sheet::Settle();
    return pane;
}

QImage grabPane(FuncView &pane)
{
    // Lets repaints caused since makePane, such as by the selection or the hover, run before the
    // picture is taken.
    Sheet::Settle();
    return pane.grab().toImage();
}
} // namespace

QImage FuncViewSheet()
{
    // 2 + 198 + 24 + 2 = 226 pixels, room for the three rows of 66.
    const int full = 2 + 3 * 66 + 2 * 12 + 2;
    auto normal = makePane(0, full);
    // Indexes count from 0 and the titles from 1: index 1 is item 2, and index 5 below is item 6.
    normal->ItemList().SetSelectedIndex(1);
    const QPoint at = normal->ItemRect(5).center();
    QMouseEvent move(QEvent::MouseMove, at, normal->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move before it returns, so an event on the stack will do and no real
    // pointer is needed.
    QApplication::sendEvent(normal.get(), &move);
    const QImage mode0 = grabPane(*normal);
    auto shortcut = makePane(1, full);
    const QImage mode1 = grabPane(*shortcut);
    auto del = makePane(2, full);
    const QImage mode2 = grabPane(*del);
    // Three rows need 198 pixels even without spacing, so 158 cannot show them all.
    auto scrolled = makePane(0, 158);
    const QImage scroll = grabPane(*scrolled);
    return Sheet::Column({
        Sheet::Row({Sheet::Titled(QStringLiteral("Mode 0: item 2 selected, item 6 hovered"), mode0),
                    Sheet::Titled(QStringLiteral("Mode 1: shortcut marks (ExistsDesk 1: green)"), mode1)}),
        Sheet::Row({Sheet::Titled(QStringLiteral("Mode 2: delete circles"), mode2),
                    Sheet::Titled(QStringLiteral("158 pixels high: the pane scrolls"), scroll)}),
    });
}
