#include "widgets/Pagination.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/picture/Picture.h"
#include "shared/Boundary.h"
#include "widgets/PictureBox.h"
#include <QPainter>
#include <QPointer>

namespace {
const QString BoxTitle = QStringLiteral("提示");
}

Pagination::Pagination(QWidget *parent) : QWidget(parent)
{
    ResetLook();
    setFont(Picture::SongFont(9));
    m_blend = Picture::Blank(1, 1, Picture::FromBGR(m_SelectedPageBackColor));
    m_picShow = new PictureBox(this);
    m_picShow->setFont(font());
    m_picShow->SetBackColor(Picture::FromBGR(m_BackColor));
    connect(m_picShow, &PictureBox::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { OnAreaMove(x, y); });
    connect(m_picShow, &PictureBox::MouseUp, this, &Pagination::OnAreaUp);
    SetPagination(53, 10, 5);
    DrawPager();
}

Pagination::~Pagination()
{
    m_cells.clear();
}

// Stores the value and redraws at once, even when it equals the old one. Setting many properties
// this way costs one full layout each.
template <typename T> void Pagination::SetLook(T &field, T value)
{
    field = value;
    DrawPager();
}

void Pagination::SetAlignment(qint32 v) { SetLook(m_Alignment, v); }
void Pagination::SetTransparence(bool v) { SetLook(m_Transparence, v); }
void Pagination::SetTransparenceAlpha(qint32 v) { SetLook(m_TransparenceAlpha, v); }
void Pagination::SetMarginH(qint32 v) { SetLook(m_MarginH, v); }
void Pagination::SetMarginV(qint32 v) { SetLook(m_MarginV, v); }
void Pagination::SetPageEnnerHSpace(qint32 v) { SetLook(m_PageEnnerHSpace, v); }
void Pagination::SetPageEnnerVSpace(qint32 v) { SetLook(m_PageEnnerVSpace, v); }
void Pagination::SetPagesSpace(qint32 v) { SetLook(m_PagesSpace, v); }
void Pagination::SetPageBorderColor(quint32 v) { SetLook(m_PageBorderColor, v); }
void Pagination::SetPageForeColor(quint32 v) { SetLook(m_PageForeColor, v); }
void Pagination::SetSelectedPageForeColor(quint32 v) { SetLook(m_SelectedPageForeColor, v); }
void Pagination::SetEnabledButtonForeColor(quint32 v) { SetLook(m_EnabledButtonForeColor, v); }
void Pagination::SetDisenabledButtonForeColor(quint32 v) { SetLook(m_DisenabledButtonForeColor, v); }
void Pagination::SetBackColor(quint32 v) { SetLook(m_BackColor, v); }

void Pagination::SetSelectedPageBackColor(quint32 v)
{
    // DrawCells paints the selected cell from m_blend, so it is rebuilt before SetLook redraws.
    m_blend = Picture::Blank(1, 1, Picture::FromBGR(v));
    SetLook(m_SelectedPageBackColor, v);
}

void Pagination::SetSelPage(qint32 v)
{
    // With no pages (m_PageCount 0) every value is refused here.
    if (v < 1 || v > m_PageCount) {
        MsgBox::Show(QStringLiteral("SelPage:参数超出范围!"), MsgBox::OKOnly, BoxTitle);
        return;
    }
    GoToPage(v);
}

void Pagination::SetPagination(qint32 iRecordCount, qint32 iPageSize, qint32 iPageCountForShow)
{
    if (iPageCountForShow < 1 || iPageSize < 1 || iRecordCount < 0) {
        MsgBox::Show(QStringLiteral("Set:参数超出范围!"), MsgBox::OKOnly, BoxTitle);
        return;
    }
    m_RecordCount = iRecordCount;
    m_PageSize = iPageSize;
    m_PageButtons = iPageCountForShow;
    // Division rounding up: (53 + 9) / 10 = 6, and 0 records give 0 pages. The sum is 64-bit so
    // that a large record count cannot overflow.
    m_PageCount = qint32((qint64(iRecordCount) + iPageSize - 1) / iPageSize);
}

void Pagination::RefreshUI(qint32 iSelPage)
{
    // 0 keeps the current page.
    if (iSelPage != 0) {
        if (iSelPage < 1 || iSelPage > m_PageCount) {
            MsgBox::Show(QStringLiteral("RefreshUI:参数超出范围!"), MsgBox::OKOnly, BoxTitle);
            return;
        }
        m_SelPage = iSelPage;
    }
    // GoToPage gives up when m_cells is empty, so the cells are rebuilt first. Without this, going
    // from no records to some would emit no PageChanged.
    DrawPager();
    GoToPage(m_SelPage);
}

void Pagination::GoToPage(qint32 page)
{
    if (m_cells.isEmpty())
        return;
    m_SelPage = page;
    DrawPager();
    qint32 iPage = m_SelPage;
    // Records count from 1: page 6 of 53 records at 10 a page runs from 51 to min(60, 53) = 53.
    // The product can exceed 32 bits.
    const qint64 from = qint64(iPage - 1) * m_PageSize + 1;
    qint32 iRecordFrom = qint32(qMin<qint64>(from, INT32_MAX));
    qint32 iRecordTo = qint32(qMin<qint64>(from + m_PageSize - 1, m_RecordCount));
    // a handler may close the page that holds the pager
    QPointer<Pagination> self(this);
    Q_EMIT PageChanged(iPage, iRecordFrom, iRecordTo);
    // The second draw shows what the handler changed, such as a new SetPagination.
    if (self)
        DrawPager();
}

int Pagination::HitTest(double X, double Y) const
{
    for (int i = 0; i < m_cells.size(); ++i) {
        const PageItem &c = m_cells[i];
        // Coordinates are those of m_picShow, and a cell's edges count as inside. The selected
        // page and a disabled previous or next cell drop out here.
        if (!c.Enabled || X < c.Left || X > c.Left + c.Width || Y < c.Top || Y > c.Top + c.Height)
            continue;
        if (c.Kind == PageItem::Previous || c.Kind == PageItem::Next
            || (c.Kind == PageItem::PageNumber && c.Page != m_SelPage))
            return i;
    }
    return -1;
}

void Pagination::OnAreaMove(double x, double y)
{
    AtBoundary(QStringLiteral("Pagination.picShow_MouseMove"), [&] {
        const bool hand = HitTest(x, y) >= 0;
        // The cursor is touched only when the hand state changes, not on each move.
        if (hand == m_handCursor)
            return;
        m_handCursor = hand;
        if (hand)
            m_picShow->setCursor(Qt::PointingHandCursor);
        else
            m_picShow->unsetCursor();
    });
}

void Pagination::OnAreaUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y)
{
    AtBoundary(QStringLiteral("Pagination.picShow_MouseUp"), [&] {
        if (button != Qt::LeftButton || (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return;
        const int hit = HitTest(x, y);
        if (hit < 0)
            return;
        const PageItem &c = m_cells[hit];
        // The target is worked out before GoToPage, because the redraw there clears m_cells and
        // leaves c dangling.
        const qint32 target = c.Kind == PageItem::Previous ? m_SelPage - 1
                              : c.Kind == PageItem::Next   ? m_SelPage + 1
                                                           : c.Page;
        if (target >= 1 && target <= m_PageCount)
            GoToPage(target);
    });
}

void Pagination::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Picture::FromBGR(m_BackColor));
    p.drawImage(0, 0, m_image);
}

void Pagination::resizeEvent(QResizeEvent *)
{
    // DrawPager sets the control's height itself; the resize event that follows from inside it
    // returns at the m_drawing check.
    AtBoundary(QStringLiteral("Pagination.UserControl_Resize"), [this] { DrawPager(); });
}
