// Layout and drawing of the pager.
#include "platform/picture/Picture.h"
#include "platform/error/OrbaError.h"
#include "widgets/Pagination.h"
#include "widgets/PictureBox.h"
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

// Works in two passes: first the cells in their order from left to right, then their positions,
// once all captions are known. DrawPager calls it before anything that reads m_cells.
void Pagination::BuildCells(int textHeight)
{
    m_cells.clear();
    // the window of page numbers around the selected page
    qint32 first = m_SelPage - m_PageButtons / 2;
    // With 5 buttons, page 7 of 20 gives 5 to 9. Page 1 would start at -1 and is moved to 1; page
    // 20 would start at 18 and is pulled back to 16, so the window stays full at both ends.
    if (first < 1)
        first = 1;
    else if (qint64(first) + m_PageButtons - 1 > m_PageCount)
        first = m_PageCount - m_PageButtons + 1;
    // Pulling back can pass the start when there are fewer pages than buttons: 3 pages, 5 buttons
    // and page 3 give -1 here.
    if (first < 1)
        first = 1;
    const qint32 last = qint32(qMin<qint64>(qint64(first) + m_PageButtons - 1, m_PageCount));
    // No pages leave m_cells empty, which GoToPage takes as nothing to select.
    if (m_PageCount <= 0)
        return;

    auto add = [this](qint32 kind, qint32 page, bool enabled, const QString &caption) {
        PageItem c;
        c.Kind = kind;
        c.Page = page;
        c.Enabled = enabled;
        c.Caption = caption;
        m_cells.append(c);
    };
    // The selected page is added as disabled, so it takes no clicks.
    auto addPage = [&](qint32 page) { add(PageItem::PageNumber, page, page != m_SelPage, QString::number(page)); };
    add(PageItem::Previous, 0, m_SelPage != 1, QStringLiteral("前一页"));
    if (first > 1) {
        addPage(1);
        add(PageItem::LeadingEllipsis, 0, true, QStringLiteral("..."));
    }
    for (qint32 p = first; p <= last; ++p)
        addPage(p);
    if (last < m_PageCount) {
        add(PageItem::TrailingEllipsis, 0, true, QStringLiteral("..."));
        addPage(m_PageCount);
    }
    add(PageItem::Next, 0, m_SelPage != m_PageCount, QStringLiteral("下一页"));

    // every page cell is as wide as the highest page number
    const QFontMetrics fm(m_picShow->font());
    // One width for all numbers means it depends on the page count, not on which pages are in the
    // window.
    const int pageTextW = fm.horizontalAdvance(QString::number(m_PageCount));
    float x = float(m_MarginH);
    for (PageItem &c : m_cells) {
        const int textW = c.Kind == PageItem::PageNumber ? pageTextW : fm.horizontalAdvance(c.Caption);
        c.Left = x;
        c.Top = float(m_MarginV);
        c.Width = float(textW + 2 * m_PageEnnerHSpace);
        c.Height = float(textHeight + 2 * m_PageEnnerVSpace);
        // With the default spacing a text 20 wide gives a cell of 28 at 4, and the next cell
        // starts at 4 + 28 + 8 = 40. The gap belongs to no cell.
        x = c.Left + c.Width + m_PagesSpace;
    }
}

void Pagination::PaintBackground()
{
    // Behind the control: the container's own image, or the back colour.
    m_image = Picture::Blank(qMax(width(), 1), qMax(height(), 1), Picture::FromBGR(m_BackColor));
    if (!m_Transparence || !parentWidget())
        return;
    QImage behind(m_image.size(), QImage::Format_ARGB32);
    behind.fill(Picture::FromBGR(m_BackColor));
    QPainter p(&behind);
    // Only the parent's background is rendered, without its children, so neither siblings nor this
    // control are drawn into the image.
    parentWidget()->render(&p, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    p.end();
    m_image = behind;
}

void Pagination::DrawCells(QImage &canvas, int textHeight)
{
    QPainter p(&canvas);
    QFont font = m_picShow->font();
    const QFontMetrics fm(font);
    for (const PageItem &c : m_cells) {
        const bool selected = c.Kind == PageItem::PageNumber && c.Page == m_SelPage;
        const bool ellipsis = c.Kind == PageItem::LeadingEllipsis || c.Kind == PageItem::TrailingEllipsis;
        quint32 colour = 0;
        if (c.Kind == PageItem::PageNumber)
            colour = selected ? m_SelectedPageForeColor : m_PageForeColor;
        else if (!ellipsis)
            colour = c.Enabled ? m_EnabledButtonForeColor : m_DisenabledButtonForeColor;
        const QRect cell(qRound(c.Left), qRound(c.Top), qRound(c.Width), qRound(c.Height));
        if (selected) {
            // AlphaBlend works on the canvas itself, so the painter is closed around it. begin()
            // resets pen, brush and font, which is why they are set again for each cell.
            p.end();
            Picture::AlphaBlend(canvas, cell, m_blend, QRect(0, 0, 1, 1), m_TransparenceAlpha);
            p.begin(&canvas);
        } else if (!ellipsis) {
            p.setPen(Picture::FromBGR(m_PageBorderColor));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
        }
        // The underline marks page numbers that can be clicked.
        font.setUnderline(c.Kind == PageItem::PageNumber && !selected);
        p.setFont(font);
        p.setPen(Picture::FromBGR(colour));
        const double x = c.Left + (c.Width - fm.horizontalAdvance(c.Caption)) / 2.0;
        const double y = c.Top + (c.Height - textHeight) / 2.0;
        // drawText takes the baseline, so the ascent is added to the top of the centred text.
        p.drawText(QPointF(x, y + fm.ascent()), c.Caption);
    }
}

void Pagination::DrawPager()
{
    // Setting the height below resizes the control, which lays it out again: once is enough.
    if (m_drawing)
        return;
    // Clears m_drawing on every way out, exceptions included; left set, it would block all later
    // draws.
    struct Flag {
        bool &on;
        explicit Flag(bool &f) : on(f) { on = true; }
        ~Flag() { on = false; }
    } flag(m_drawing);
    const int th = QFontMetrics(m_picShow->font()).height();
    BuildCells(th);

    // Two cells of 28 give 9 + 36 + 36 - 8 = 73, the last gap being taken off again below. The
    // extra 1 makes room for the right border line, which drawRect puts one pixel beyond the
    // cell's width.
    int width = 2 * m_MarginH + 1;
    for (const PageItem &c : m_cells)
        width = qRound(double(width) + c.Width + m_PagesSpace);
    width -= m_PagesSpace;
    const int height = th + 2 * (m_MarginV + m_PageEnnerVSpace) + 1;
    m_picShow->resize(qMax(width, 1), qMax(height, 1));
    // Other values leave the page area where it is.
    if (m_Alignment == 0)
        m_picShow->move(0, 0);
    else if (m_Alignment == 1)
        m_picShow->move((this->width() - m_picShow->width()) / 2, 0);
    else if (m_Alignment == 2)
        m_picShow->move(this->width() - m_picShow->width(), 0);

    // the control's background and height; errors of these steps are ignored
    RunSteps({[&] { resize(this->width(), height); }, [this] { PaintBackground(); }});
    QImage canvas = Picture::Blank(m_picShow->width(), m_picShow->height(), Picture::FromBGR(m_BackColor));
    // m_image is in the control's coordinates, so the part under the page area is its geometry.
    // This needs the area moved and PaintBackground done before.
    RunSteps({[&] {
        if (!m_Transparence)
            return;
        QPainter p(&canvas);
        p.drawImage(QPoint(0, 0), m_image, m_picShow->geometry());
    }});
    DrawCells(canvas, th);
    // SetPicture rebuilds the box's canvas at its current size, so the resize above has to come
    // first.
    m_picShow->SetPicture(canvas);
    update();
}
