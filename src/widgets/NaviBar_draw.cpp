// Layout and drawing of the tab bar, all on the canvas first.
#include "NaviBar.h"
#include "platform/picture/Picture.h"
#include "widgets/ResizePicture9.h"
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace {
// The transparent colour for drawTransparent: pure white pixels of a piece let the background show
// through.
const quint32 White = Picture::RGB(255, 255, 255);
const QColor TextColour(19, 57, 61);
} // namespace

bool NaviBar::DrawPictureTransparent(QImage &hDC, const QImage &Pic, int X, int Y, int W, int H, int SrcX, int SrcY,
                                     int SrcW, int SrcH, quint32 TransColor)
{
    if (Pic.isNull())
        return false;
    if (W == 0)
        W = Pic.width();
    if (H == 0)
        H = Pic.height();
    if (SrcW == 0)
        SrcW = Pic.width();
    if (SrcH == 0)
        SrcH = Pic.height();
    return Picture::TransparentBlt(hDC, QRect(X, Y, W, H), Pic, QRect(SrcX, SrcY, SrcW, SrcH), TransColor);
}

void NaviBar::drawTransparent(const QImage &pic, int x, int y, int w, int h, const QRect &src)
{
    // An empty QRect has width and height 0, which DrawPictureTransparent replaces by the
    // picture's full size.
    DrawPictureTransparent(m_canvas, pic, x, y, w, h, src.x(), src.y(), src.width(), src.height(), White);
}

void NaviBar::DrawBar()
{
    const std::vector<ShownTab> shown = layoutTabs();
    fillOthersMenu();
    paintBar(shown);
    m_picture = m_canvas;
    update();
}

std::vector<NaviBar::ShownTab> NaviBar::layoutTabs()
{
    const int SW = width();
    m_firstHidden = 0;
    const int H = QFontMetrics(font()).height();
    const int splitW = m_imgSplit.isNull() ? 1 : m_imgSplit.width();
    const int splitH = m_imgSplit.isNull() ? 19 : m_imgSplit.height();
    const int othersW = m_imgOther.isNull() ? 16 : m_imgOther.width();

    std::vector<ShownTab> shown;
    float x = float(splitW);
    const qint16 n = m_AllData->Count();
    for (qint16 i = 1; i <= n && m_firstHidden == 0; ++i) {
        const CNaviItemPtr tab = m_AllData->Item(i);
        if (!tab)
            continue;
        const int TW = TextWidth(tab->Caption());
        const float slot = float(TW + 6 + splitW);
        // A tab fits when it leaves room for the Others button, the last one when it fits itself.
        const float x1 = x + float(m_MarginLeft) + slot + float(m_MarginRight);
        const float x2 = x + float(m_MarginLeft) + slot + 3 + float(othersW) + float(m_MarginRight);
        if ((i < n && x2 <= float(SW)) || (i == n && x1 <= float(SW))) {
            tab->SetLeft(x + float(m_MarginLeft) + 3);
            tab->SetTop(float(splitH - H) / 2 + 9);
            tab->SetWidth(float(TW));
            tab->SetHeight(float(H));
            shown.push_back({tab, qRound(x + float(m_MarginLeft) + 6 + float(TW))});
            x += slot;
            continue;
        }
        // The first tab that does not fit holds the place of the Others button.
        m_firstHidden = i;
        tab->SetLeft(x + float(m_MarginLeft) + 3);
        tab->SetTop(float(splitH - 16) / 2 + 9);
        tab->SetWidth(float(othersW));
        tab->SetHeight(16);
    }
    return shown;
}

void NaviBar::fillOthersMenu()
{
    // The tools are released later: this may run while one of them is being delivered.
    for (QAction *tool : m_abMenu->actions()) {
        m_abMenu->removeAction(tool);
        tool->deleteLater();
    }
    if (m_firstHidden == 0)
        return;
    int toolCount = 0;
    for (qint16 i = m_firstHidden; i <= m_AllData->Count(); ++i) {
        const CNaviItemPtr tab = m_AllData->Item(i);
        if (!tab)
            continue;
        ++toolCount;
        QAction *tool = m_abMenu->addAction(tab->Caption());
        tool->setData(toolCount);
        tool->setObjectName(tab->Name());
    }
}

void NaviBar::paintBar(const std::vector<ShownTab> &shown)
{
    m_canvas = width() > 0 && height() > 0 ? Picture::Blank(width(), height(), Qt::white) : QImage();
    DrawBarBack();
    drawTransparent(m_imgSplit, m_MarginLeft, 9, 0, 0, QRect());
    for (const ShownTab &s : shown) {
        DrawTabItem(*s.tab);
        drawTransparent(m_imgSplit, s.splitX, 9, 0, 0, QRect());
    }
    DrawOthersButton();
}

void NaviBar::DrawBarBack()
{
    const QImage &piece = m_imgBackTitle[(m_ShowStyle == 0 || m_ShowStyle == 2) ? 0 : 1];
    const int splitH = m_imgSplit.isNull() ? 19 : m_imgSplit.height();
    const QImage back = ResizePicture9(piece, 0, 0, 4, 28, 1, 1, width(), splitH + 12);
    if (back.isNull() || m_canvas.isNull())
        return;
    Picture::StretchBlt(m_canvas, back.rect(), back, back.rect());
}

void NaviBar::DrawTabItem(const CNaviItem &tab)
{
    const int splitH = m_imgSplit.isNull() ? 19 : m_imgSplit.height();
    // ShowStyle joins two choices: 0 and 2 take the first background, 0 and 1 the tall highlight.
    // Style 2 is therefore the first background with the low highlight.
    const bool tall = m_ShowStyle == 0 || m_ShowStyle == 1;
    if (tab.Status() == CNaviItem::Hover || tab.Status() == CNaviItem::Selected) {
        const bool sel = tab.Status() == CNaviItem::Selected;
        const QImage &sprite = m_imgSelected[tall ? 0 : 1];
        const int w = qRound(tab.Width() + 4);
        const int h = tall ? splitH + 11 : qRound(tab.Height());
        // Each sprite stacks two states, hover above selected: the selected part starts at row 29
        // in the tall one and at row 15 in the low one.
        const QImage piece = tall ? ResizePicture9(sprite, 0, sel ? 29 : 0, 19, sel ? 57 : 28, 2, 2, w, h)
                                  : ResizePicture9(sprite, 0, sel ? 15 : 0, 19, sel ? 29 : 14, 2, 2, w, h);
        // The highlight reaches two pixels past the caption box on both sides.
        drawTransparent(piece, qRound(tab.Left() - 2), tall ? 1 : qRound(tab.Top()), w, h, QRect());
    }
    if (m_canvas.isNull())
        return;
    QFont f = font();
    f.setBold(tab.Status() == CNaviItem::Selected);
    // The box was measured in the plain font, but a selected caption is bold and usually wider.
    // Measuring again centres it: 54 pixels in a box of 50 start 2 pixels left of it.
    const int used = QFontMetrics(f).horizontalAdvance(tab.Caption());
    QPainter p(&m_canvas);
    p.setFont(f);
    p.setPen(TextColour);
    // Whole pixels keep the small Song face crisp.
    const int x = qRound(tab.Left() + (tab.Width() - float(used)) / 2);
    p.drawText(QRect(x, qRound(tab.Top()), used + 4, qRound(tab.Height()) + 4), Qt::AlignLeft | Qt::AlignTop,
               tab.Caption());
}

void NaviBar::DrawOthersButton()
{
    if (m_firstHidden == 0)
        return;
    // Not null here, since DrawBar sets m_firstHidden only for an existing tab and calls this
    // straight after the layout.
    const CNaviItemPtr at = m_AllData->Item(m_firstHidden);
    // The picture's rows are 16 apart, one for each of the states idle, hover and pressed; state 1
    // starts at row 16.
    const int row = 16 * qBound(0, m_othersState, 2);
    const QImage piece = ResizePicture9(m_imgOther, 0, row, 15, row + 15, 2, 2, 16, 16);
    drawTransparent(piece, qRound(at->Left()), qRound(at->Top()), 16, 16, QRect());
}
