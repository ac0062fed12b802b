// The catalogue control: the search panel at the right end of the tab bar and the search tab.
#include "catalogue/AppList.h"
#include "platform/picture/SongFont.h"
#include "catalogue/OutlineShape.h"
#include "platform/picture/Picture.h"
#include "resources/Resources.h"
#include "shared/Boundary.h"
#include "widgets/NaviBar.h"
#include "widgets/PictureBox.h"
#include <QEvent>
#include <QLineEdit>
#include <cmath>

namespace {
// This is real text in the line edit, not Qt's own placeholder, so each reader of the box has to
// compare with it: focus-in clears it, focus-out puts it back and DoSearch takes it for no input.
const QString Placeholder = QStringLiteral("请输入搜索关键字");
// DoSearch finds the search tab again by this name, so a second search reuses the tab instead of
// adding another.
const QString SearchTabName = QStringLiteral("keysearchresult");
const QColor PlaceholderColour(203, 206, 212);
const QColor TypingColour(51, 51, 51);
const QColor FrameColour(194, 199, 206);
const QColor FocusFrameColour(85, 180, 214);

// Works on a copy of the current palette, so the Base colour set in BuildSearchPanel survives each
// change of text colour.
void setTextColour(QLineEdit *box, const QColor &colour)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, colour);
    box->setPalette(pal);
}

void setItalic(QLineEdit *box, bool on)
{
    QFont f = box->font();
    f.setItalic(on);
    box->setFont(f);
}
} // namespace

// Needs m_tabBar to exist, as parent of the panel and for its right margin. The boxes hold
// starting places in twips; tabBar_Resize later keeps the size of the panel and the button but
// works out the frame and the text box anew. With a panel 2985 wide and a button 330 wide, the
// button lands at 2655, and the frame runs from 0 to there.
void AppList::BuildSearchPanel()
{
    m_PicPan = new PictureBox(m_tabBar);
    m_PicPan->setObjectName(QStringLiteral("PicPan"));
    m_PicPan->SetBackColor(Qt::white);
    m_panBox = TwipsBox(m_PicPan, 6255, 90, 2985, 330);

    m_txtKeyWord = new QLineEdit(m_PicPan);
    m_txtKeyWord->setObjectName(QStringLiteral("txtKeyWord"));
    m_txtKeyWord->setFrame(false);
    QPalette pal = m_txtKeyWord->palette();
    pal.setColor(QPalette::Base, QColor(248, 249, 250));
    m_txtKeyWord->setPalette(pal);
    setTextColour(m_txtKeyWord, PlaceholderColour);
    QFont keyFont = SongFont(9.75);
    keyFont.setItalic(true);
    m_txtKeyWord->setFont(keyFont);
    m_txtKeyWord->setTextMargins(0, 0, 0, 0);
    m_txtKeyWord->setText(Placeholder);
    m_keyBox = TwipsBox(m_txtKeyWord, 360, 45, 1020, 195);
    m_txtKeyWord->installEventFilter(this);
    connect(m_txtKeyWord, &QLineEdit::returnPressed, this,
            [this] { AtBoundary(QStringLiteral("AppList.txtKeyWord_KeyPress"), [this] { DoSearch(true); }); });

    m_shpSearch = new OutlineShape(m_PicPan);
    m_shpSearch->setObjectName(QStringLiteral("shpSearch"));
    m_shpSearch->SetBorderColor(FrameColour);
    m_shapeBox = TwipsBox(m_shpSearch, 180, 0, 1815, 330);

    m_picSearch = new PictureBox(m_PicPan);
    m_picSearch->setObjectName(QStringLiteral("picSearch"));
    m_picSearch->setCursor(Qt::PointingHandCursor);
    m_picSearch->setToolTip(QStringLiteral("搜索"));
    m_searchBox = TwipsBox(m_picSearch, 2610, 0, 330, 330);
    m_picSearch->installEventFilter(this);
    connect(m_picSearch, &PictureBox::MouseMove, this, [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
        AtBoundary(QStringLiteral("AppList.picSearch_MouseMove"), [&] { picSearch_MouseMove(x, y); });
    });
    connect(m_picSearch, &PictureBox::MouseUp, this, [this] {
        AtBoundary(QStringLiteral("AppList.picSearch_MouseUp"), [this] { picSearch_MouseUp(); });
    });
    connect(m_picSearch, &PictureBox::Click, this,
            [this] { AtBoundary(QStringLiteral("AppList.picSearch_Click"), [this] { DoSearch(true); }); });

    // The tabs stop short of the panel.
    m_tabBar->New_MarginRight(TwipsToPixel(m_panBox.Width + 50) + 1);
}

// Only listens: the base class result is passed on, so the text box and the button still handle
// these events themselves.
bool AppList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtKeyWord) {
        if (event->type() == QEvent::FocusIn)
            AtBoundary(QStringLiteral("AppList.txtKeyWord_GotFocus"), [this] { txtKeyWord_GotFocus(); });
        else if (event->type() == QEvent::FocusOut)
            AtBoundary(QStringLiteral("AppList.txtKeyWord_LostFocus"), [this] { txtKeyWord_LostFocus(); });
    } else if (watched == m_picSearch && (event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate)) {
        // A hidden or inactive button gives the capture back.
        ReleaseSearchCapture();
        // Cleared along with the capture, so that the next move over the button counts as a fresh
        // entry and grabs the mouse again.
        m_bSearchHover = false;
    }
    return QWidget::eventFilter(watched, event);
}

void AppList::txtKeyWord_GotFocus()
{
    if (m_txtKeyWord->text().trimmed() == Placeholder)
        m_txtKeyWord->setText(QString());
    m_shpSearch->SetBorderColor(FocusFrameColour);
    setTextColour(m_txtKeyWord, TypingColour);
    setItalic(m_txtKeyWord, false);
}

// Text of blanks alone counts as empty and gives way to the placeholder. Italics mark the
// placeholder only; a typed word stays upright.
void AppList::txtKeyWord_LostFocus()
{
    if (m_txtKeyWord->text().trimmed().isEmpty()) {
        m_txtKeyWord->setText(Placeholder);
        setItalic(m_txtKeyWord, true);
    }
    m_shpSearch->SetBorderColor(FrameColour);
    setTextColour(m_txtKeyWord, PlaceholderColour);
}

// Releases only a capture held by this button, so one taken by another widget is left alone and
// repeated calls do no harm.
void AppList::ReleaseSearchCapture()
{
    if (QWidget::mouseGrabber() == m_picSearch)
        m_picSearch->releaseMouse();
}

// The first move over the button takes the capture and draws the hover look; later moves only test
// whether the pointer has left. Because of the capture, moves outside arrive too, with negative or
// too large coordinates. A point exactly on the edge still counts as inside.
void AppList::picSearch_MouseMove(double x, double y)
{
    if (!m_bSearchHover) {
        // The capture lets the button see the pointer leave.
        if (m_picSearch->isVisible())
            m_picSearch->grabMouse();
        DrawSearchButton(true);
        m_bSearchHover = true;
    } else if (x < 0 || y < 0 || x > m_picSearch->ScaleWidth() || y > m_picSearch->ScaleHeight()) {
        ReleaseSearchCapture();
        m_bSearchHover = false;
        DrawSearchButton(false);
    }
}

void AppList::picSearch_MouseUp()
{
    // The click ends the capture; the next move takes it again and shows the hover look.
    m_bSearchHover = false;
    ReleaseSearchCapture();
}

void AppList::DrawSearchButton(bool bHover)
{
    const QImage bitmap = Resources::Picture(bHover ? QStringLiteral("SEARCH2") : QStringLiteral("SEARCH1"),
                                             QStringLiteral("BITMAP"));
    // The hover picture is drawn larger about the same centre: on a button 22 wide the normal one
    // starts at 1 and the hover one at 0.
    const int size = bHover ? 22 : 20;
    const int X = int(std::lround((m_picSearch->ScaleWidth() - size) / 2.0));
    const int Y = int(std::lround((m_picSearch->ScaleHeight() - size) / 2.0));
    m_picSearch->Cls();
    QImage &dc = m_picSearch->hdc();
    // The bar's own picture behind the button, so that the button sits on the bar's look.
    const QImage bar = m_tabBar->Picture();
    const int w = TwipsToPixel(m_searchBox.Width), h = TwipsToPixel(m_searchBox.Height);
    // The button's box is relative to the panel and the panel's to the bar, so both offsets are
    // added to find the part of the bar's picture that lies behind the button.
    if (!bar.isNull())
        Picture::StretchBlt(dc, QRect(0, 0, w, h), bar,
                            QRect(TwipsToPixel(m_panBox.Left + m_searchBox.Left),
                                  TwipsToPixel(m_panBox.Top + m_searchBox.Top), w, h));
    NaviBar::DrawPictureTransparent(dc, bitmap, X, Y, size, size, 0, 0, 0, 0, 0xFFFFFF);
    m_picSearch->update();
}

// With bFromBox the word is taken from the box, but an empty box or the placeholder leaves the
// last key word in force, so the search is repeated with that. Without it the stored key word is
// used as it is.
void AppList::DoSearch(bool bFromBox)
{
    if (bFromBox) {
        const QString word = m_txtKeyWord->text().trimmed();
        if (!word.isEmpty() && word != Placeholder)
            m_sKeyWord = word;
    }
    if (m_sKeyWord.isEmpty())
        return;
    CNaviItems &tabs = m_tabBar->AllData();
    const qint16 index = tabs.Find(SearchTabName);
    // Tab indexes count from 1 here, so anything not above 0 means that the search tab has yet to
    // be added.
    if (index > 0) {
        // When the search tab is already selected, page 1 is loaded directly with the new key
        // word.
        const CNaviItemPtr selected = m_tabBar->SelectItem();
        if (selected && selected->Index() == index)
            LoadAppList(1);
        else
            m_tabBar->RefreshUI(index); // its click searches
        return;
    }
    // The tag is set before the tab is selected, so that code run by the selection already finds
    // it. The new tab is the last one, hence its index is Count().
    tabs.Add(SearchTabName, QStringLiteral("搜索结果"))->SetTag(QStringLiteral("searchresult"));
    m_tabBar->RefreshUI(tabs.Count());
}
