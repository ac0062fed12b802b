#include "NaviBar.h"
#include "platform/picture/Picture.h"
#include "resources/Resources.h"
#include "shared/Boundary.h"
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

NaviBar::NaviBar(QWidget *parent) : QWidget(parent), m_AllData(std::make_shared<CNaviItems>())
{
    setFont(Picture::SongFont(9));
    // Without tracking, Qt sends moves only while a button is down, and hovering would show
    // nothing.
    setMouseTracking(true);
    // Qt then skips erasing the background, so paintEvent has to cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    const QString bmp = QStringLiteral("BITMAP");
    m_imgBackTitle[0] = Resources::Picture(QStringLiteral("imgBackTitle0"), bmp);
    m_imgBackTitle[1] = Resources::Picture(QStringLiteral("imgBackTitle1"), bmp);
    m_imgSelected[0] = Resources::Picture(QStringLiteral("imgSelected0"), bmp);
    m_imgSelected[1] = Resources::Picture(QStringLiteral("imgSelected1"), bmp);
    m_imgSplit = Resources::Picture(QStringLiteral("imgSplit"), bmp);
    m_imgOther = Resources::Picture(QStringLiteral("imgOther"), bmp);
    const QImage hand = Resources::Picture(QStringLiteral("CUR_HAND"), QStringLiteral("CUSTOM"));
    m_hand = hand.isNull() ? QCursor(Qt::PointingHandCursor) : Picture::CursorFromPicture(hand);

    m_abMenu = new QMenu(this);
    m_abMenu->setObjectName(QStringLiteral("Others"));
    m_abMenu->setFont(font());
    connect(m_abMenu, &QMenu::triggered, this, [this](QAction *tool) {
        AtBoundary(QStringLiteral("NaviBar.abMenu_ToolClick"), [&] { OnToolClick(tool); });
    });

    for (int i = 1; i <= 10; ++i)
        m_AllData->Add(QStringLiteral("key%1").arg(i), QStringLiteral("Item%1").arg(i));
    // Nobody can be connected yet, so the ItemClick raised here reaches no listener.
    RefreshUI(1);
}

NaviBar::~NaviBar() = default;

QSize NaviBar::sizeHint() const
{
    // The fallback 31 is the 19-pixel separator height assumed when drawing, plus the same 12.
    return QSize(400, m_imgSplit.isNull() ? 31 : m_imgSplit.height() + 12);
}

void NaviBar::SetAllData(std::shared_ptr<CNaviItems> data)
{
    // Null becomes an empty list because the other methods use m_AllData without a test. Nothing
    // is redrawn here: the selection and m_firstHidden still describe the old list until RefreshUI
    // runs.
    m_AllData = data ? std::move(data) : std::make_shared<CNaviItems>();
}

// Like the other two property setters, this redraws through RefreshUI(1), so it also selects the
// first tab and raises ItemClick.
void NaviBar::New_MarginLeft(qint32 v)
{
    m_MarginLeft = v;
    RefreshUI(1);
}

void NaviBar::New_ShowStyle(qint32 v)
{
    m_ShowStyle = v;
    RefreshUI(1);
}

void NaviBar::New_MarginRight(qint32 v)
{
    m_MarginRight = v;
    RefreshUI(1);
}

void NaviBar::ReadProperties(const QVariantMap &bag)
{
    m_ShowStyle = bag.value(QStringLiteral("ShowStyle"), 0).toInt();
    m_MarginLeft = bag.value(QStringLiteral("MarginLeft"), 0).toInt();
    m_MarginRight = bag.value(QStringLiteral("MarginRight"), 0).toInt();
    RefreshUI(1);
}

QVariantMap NaviBar::WriteProperties() const
{
    return {{QStringLiteral("ShowStyle"), m_ShowStyle},
            {QStringLiteral("MarginLeft"), m_MarginLeft},
            {QStringLiteral("MarginRight"), m_MarginRight}};
}

int NaviBar::TextWidth(const QString &text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

void NaviBar::RefreshUI(qint16 SelIndex)
{
    m_othersState = 0;
    // An index outside 1..Count, such as 0, redraws with the selection untouched and raises no
    // ItemClick.
    if (SelIndex < 1 || SelIndex > m_AllData->Count()) {
        DrawBar();
        return;
    }
    // If the position holds a null tab, SetSelectedItem returns at once; this 0 then leaves
    // SelectItem with no object.
    m_SelIndex = 0;
    const CNaviItemPtr tab = m_AllData->Item(SelIndex);
    SetSelectedItem(tab);
    raiseItemClick(tab);
}

void NaviBar::SetSelectedItem(const CNaviItemPtr &tab)
{
    if (m_AllData->Count() == 0 || !tab)
        return;
    for (const CNaviItemPtr &t : *m_AllData)
        if (t && t->Status() == CNaviItem::Selected)
            t->SetStatus(CNaviItem::Normal);
    tab->SetStatus(CNaviItem::Selected);
    DrawBar();
    // Takes the tab's own Index, so it must match the list position, which AddObj leaves to its
    // caller.
    m_SelIndex = tab->Index();
}

void NaviBar::raiseItemClick(const CNaviItemPtr &tab)
{
    // The tab stays alive through the handler even if the handler empties the list.
    CNaviItemPtr keep = tab;
    Q_EMIT ItemClick(keep.get());
}

qint16 NaviBar::TabAt(float X, float Y) const
{
    const qint16 n = m_AllData->Count();
    for (qint16 i = 1; i <= n; ++i) {
        // The first hidden tab's box is that of the Others button, and the boxes behind it are
        // left from earlier layouts, so neither may count as a tab.
        if (m_firstHidden != 0 && i >= m_firstHidden)
            break;
        const CNaviItemPtr t = m_AllData->Item(i);
        // The area starts at 4, above the caption's top, and both edges count: Left 20 and Width
        // 30 accept X from 20 to 50.
        if (t && t->Left() <= X && X <= t->Left() + t->Width() && 4 <= Y && Y <= t->Top() + t->Height())
            return i;
    }
    return 0;
}

bool NaviBar::OthersAt(float X, float Y) const
{
    if (m_firstHidden == 0)
        return false;
    const CNaviItemPtr t = m_AllData->Item(m_firstHidden);
    return t && t->Left() <= X && X <= t->Left() + t->Width() && t->Top() <= Y && Y <= t->Top() + t->Height();
}

void NaviBar::mouseMoveEvent(QMouseEvent *event)
{
    AtBoundary(QStringLiteral("NaviBar.UserControl_MouseMove"), [&] {
        const float X = float(event->position().x()), Y = float(event->position().y());
        const qint16 hit = TabAt(X, Y);
        const bool onOthers = OthersAt(X, Y);
        if (hit > 0 || onOthers)
            setCursor(m_hand);
        else
            unsetCursor();
        // A draw rebuilds the canvas and the menu, so it runs only when a status has really
        // changed.
        bool redraw = false;
        if (hit > 0) {
            const CNaviItemPtr tab = m_AllData->Item(hit);
            // A selected tab keeps its status under the pointer; turning it to Hover would lose
            // the selection mark.
            if (tab->Status() == CNaviItem::Normal) {
                for (const CNaviItemPtr &t : *m_AllData)
                    if (t && t->Status() == CNaviItem::Hover)
                        t->SetStatus(CNaviItem::Normal);
                tab->SetStatus(CNaviItem::Hover);
                redraw = true;
            }
        } else {
            for (const CNaviItemPtr &t : *m_AllData) {
                if (t && t->Status() == CNaviItem::Hover) {
                    t->SetStatus(CNaviItem::Normal);
                    redraw = true;
                }
            }
        }
        const qint32 others = onOthers ? 1 : 0;
        if (m_othersState != others) {
            m_othersState = others;
            redraw = true;
        }
        if (redraw)
            DrawBar();
    });
}

void NaviBar::mousePressEvent(QMouseEvent *event)
{
    AtBoundary(QStringLiteral("NaviBar.UserControl_MouseDown"), [&] {
        if (event->button() != Qt::LeftButton
            || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return;
        const float X = float(event->position().x()), Y = float(event->position().y());
        if (const qint16 hit = TabAt(X, Y)) {
            const CNaviItemPtr tab = m_AllData->Item(hit);
            SetSelectedItem(tab);
            raiseItemClick(tab);
            return;
        }
        if (!OthersAt(X, Y))
            return;
        m_othersState = 2;
        DrawBar();
        const QPoint window = mapToGlobal(QPoint(0, 0));
        // The chosen tool raises ItemClick inside the loop, and a handler may delete the bar; the
        // guard then keeps the lines below from touching its members.
        QPointer<NaviBar> self(this);
        // Runs a nested loop; a chosen tool is handled inside it (OnToolClick).
        m_abMenu->exec(QPoint(window.x() + qRound(X), window.y() + qRound(Y)));
        if (!self)
            return;
        m_othersState = 0;
        DrawBar();
    });
}

void NaviBar::mouseDoubleClickEvent(QMouseEvent *)
{
    // The press just before it has selected the tab; the double click itself is no second press.
}

void NaviBar::OnToolClick(QAction *tool)
{
    // DrawBar stored the tab's Name as the action's object name. Among equal names the first tab
    // is taken.
    const qint16 chosenIndex = m_AllData->Find(tool->objectName());
    if (chosenIndex < 0)
        return;
    const CNaviItemPtr chosen = m_AllData->Item(chosenIndex);
    const float SW = float(width());
    const int splitW = m_imgSplit.isNull() ? 1 : m_imgSplit.width();
    const int othersW = m_imgOther.isNull() ? 16 : m_imgOther.width();
    // The last shown position, whose tab gives up its place to the chosen one.
    qint16 t = qint16(m_firstHidden - 1);
    if (t > 1) {
        const CNaviItemPtr p = m_AllData->Item(qint16(t - 1));
        const float start = p->Left() + p->Width() + 3 + float(splitW);
        const float slot = float(TextWidth(chosen->Caption()) + 6 + splitW);
        // start is where slot t begins. With start 200, separator 2, Others 16 and width 300, a
        // 60-pixel caption ends at 200+68+3+16 = 287 and stays at t; an 80-pixel one needs 307 and
        // moves one place left.
        if (!(start + slot + 3 + float(othersW) <= SW))
            t = qint16(qMax(1, t - 1));
    } else {
        t = 1;
    }
    const CNaviItemPtr atT = m_AllData->Item(t);
    // Contents are swapped, not references: with t 4 and choice 7, object 4 now carries the chosen
    // tab's name, caption and tag, and object 7 the displaced one's. A page holding either object
    // sees the new contents.
    CNaviItem spare;
    CNaviItems::CopyItem(spare, *chosen);
    CNaviItems::CopyItem(*chosen, *atT);
    CNaviItems::CopyItem(*atT, spare);
    // CopyItem moved the indexes too; they must match the positions again before SetSelectedItem
    // reads one.
    chosen->SetIndex(chosenIndex);
    atT->SetIndex(t);
    SetSelectedItem(atT);
    raiseItemClick(atT);
}

void NaviBar::resizeEvent(QResizeEvent *)
{
    AtBoundary(QStringLiteral("NaviBar.UserControl_Resize"), [&] {
        DrawBar();
        Q_EMIT Resize();
    });
}

void NaviBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The picture may be null or smaller than the widget, and the fill covers what it leaves.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, m_picture);
}
