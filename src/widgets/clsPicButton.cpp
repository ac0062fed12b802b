#include "widgets/clsPicButton.h"
#include "platform/picture/CMemoryDC.h"
#include "platform/picture/Picture.h"
#include "platform/error/OrbaError.h"
#include "widgets/ResizePicture9.h"
#include <QEvent>

// A box that is hidden, or whose window goes behind another (a message box opened by the owner's
// click), can no longer see the pointer leave; its capture would keep every mouse event.
class clsPicButton::CaptureWatch : public QObject {
public:
    explicit CaptureWatch(clsPicButton &button) : m_button(button) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate)
            m_button.LeaveHover();
        // The watch only observes; returning false lets the box handle the event as well.
        return false;
    }

private:
    clsPicButton &m_button;
};

clsPicButton::clsPicButton() : m_watch(std::make_unique<CaptureWatch>(*this)) {}

clsPicButton::~clsPicButton()
{
    // The owner's box may live on, and would keep the mouse if the grab were not given up here.
    ReleaseCapture();
    if (m_box)
        m_box->removeEventFilter(m_watch.get());
}

void clsPicButton::Init(PictureBox *objPic, const QImage &srcPicture, const QString &sCaption)
{
    // On a second Init the former box must lose the filter, or hiding it would still end the hover
    // on the new one.
    if (m_box)
        m_box->removeEventFilter(m_watch.get());
    m_box = objPic;
    if (m_box)
        m_box->installEventFilter(m_watch.get());
    m_sprite = srcPicture;
    Caption = sCaption;
}

void clsPicButton::CheckIndex(qint32 index)
{
    if (index < 0 || index > 2)
        throw OrbaError::SubscriptOutOfRange(QStringLiteral("clsPicButton"));
}

void clsPicButton::SetPicItem(qint32 iMouseStatus, qint32 X1, qint32 Y1, qint32 X2, qint32 Y2, qint32 dx, qint32 dy)
{
    if (m_sprite.isNull())
        return;
    CheckIndex(iMouseStatus);
    if (!m_box)
        throw OrbaError::ObjectNotSet(QStringLiteral("clsPicButton"));
    const int targetW = m_box->ScaleWidth();
    const int targetH = m_box->ScaleHeight();
    const int w = X2 - X1 + 1;
    const int h = Y2 - Y1 + 1;
    QImage look;
    if ((w == targetW && h == targetH) || Use9Pic) {
        CMemoryDC src;
        CMemoryDC dst;
        src.CreateFromPicture(m_sprite);
        dst.CreateMemDC(targetW, targetH);
        Picture::StretchBlt(dst.hdc(), QRect(0, 0, targetW, targetH), src.hdc(), QRect(X1, Y1, w, h));
        // a plain bitmap, as the saved and reloaded bitmap file would be
        if (!dst.image().isNull())
            look = dst.image().convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
        src.Cls();
        dst.Cls();
    } else {
        look = ResizePicture9(m_sprite, X1, Y1, X2, Y2, dx, dy, targetW, targetH);
    }
    m_looks[iMouseStatus] = look;
}

void clsPicButton::SetPicItemEx(qint32 iMouseStatus, const QImage &srcImage)
{
    CheckIndex(iMouseStatus);
    m_looks[iMouseStatus] = srcImage;
}

void clsPicButton::Refresh()
{
    ShowLook(0);
}

void clsPicButton::ShowLook(int index)
{
    if (m_looks[index].isNull() || !m_box)
        return;
    m_box->Cls();
    m_box->SetPicture(m_looks[index]);
    if (!Caption.isEmpty())
        Picture::DrawTextCentred(m_box->hdc(), QRect(0, 0, m_box->ScaleWidth(), m_box->ScaleHeight()), Caption,
                                 m_box->font(), m_box->ForeColor());
    m_box->update();
}

void clsPicButton::TakeCapture()
{
    if (m_box)
        m_box->grabMouse();
}

void clsPicButton::ReleaseCapture()
{
    // A grab held by another widget is left alone.
    if (m_box && QWidget::mouseGrabber() == m_box)
        m_box->releaseMouse();
}

void clsPicButton::OnMouseMove(float ptX, float ptY)
{
    // While the button is held down the pressed look stays, even if the pointer leaves the box.
    if (m_pressed)
        return;
    if (m_hover) {
        if (!m_box)
            return;
        // The far edge counts as inside: at a width of 75, x = 75 keeps the hover and 75.5 ends
        // it.
        if (ptX < 0 || ptY < 0 || ptX > m_box->ScaleWidth() || ptY > m_box->ScaleHeight()) {
            ReleaseCapture();
            m_hover = false;
            ShowLook(0);
        }
        return;
    }
    // The capture lets the box see the pointer leave.
    TakeCapture();
    ShowLook(1);
    m_hover = true;
}

void clsPicButton::LeaveHover()
{
    if (!m_hover)
        return;
    ReleaseCapture();
    m_hover = false;
    ShowLook(0);
}

void clsPicButton::OnMouseDown()
{
    m_pressed = true;
    ShowLook(2);
}

void clsPicButton::OnMouseUp()
{
    // A mouse up ends the hover even with the pointer still over the box; the next move takes it
    // again.
    ShowLook(0);
    m_pressed = false;
    m_hover = false;
    ReleaseCapture();
}
