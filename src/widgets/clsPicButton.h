#pragma once
#include "widgets/PictureBox.h"
#include <QImage>
#include <QPointer>
#include <QString>
#include <memory>

// Turns an owner's picture box into a button with three looks (0 normal, 1 hover, 2 pressed),
// each cut out of one sprite and fitted to the box, with an optional centred caption. The
// owner keeps the box and its clicks and forwards the box's mouse events here.
class clsPicButton {
public:
    clsPicButton();
    ~clsPicButton();
    clsPicButton(const clsPicButton &) = delete;
    clsPicButton &operator=(const clsPicButton &) = delete;

    // Written text is drawn at the next look change.
    QString Caption;
    // True: every look is a plain stretch of its rectangle.
    bool Use9Pic = false;

    // Keeps the box, the sprite and the caption; draws nothing. The looks already cut stay.
    void Init(PictureBox *objPic, const QImage &srcPicture, const QString &sCaption = QString());
    // Cuts look iMouseStatus from the sprite rectangle (X1, Y1)-(X2, Y2) and fits it to the box.
    // Raises OrbaError 9 for an index other than 0, 1 or 2.
    void SetPicItem(qint32 iMouseStatus, qint32 X1, qint32 Y1, qint32 X2, qint32 Y2, qint32 dx = 5, qint32 dy = 5);
    // Takes srcImage as look iMouseStatus unchanged.
    void SetPicItemEx(qint32 iMouseStatus, const QImage &srcImage);
    // Shows the normal look.
    void Refresh();

    void OnMouseMove(float ptX, float ptY);
    void OnMouseDown();
    void OnMouseUp();

    // State, for the owner and for tests.
    QImage Look(int index) const { return (index >= 0 && index < 3) ? m_looks[index] : QImage(); }
    bool IsHover() const { return m_hover; }
    bool IsPressed() const { return m_pressed; }
    PictureBox *Box() const { return m_box; }

private:
    class CaptureWatch;
    static void CheckIndex(qint32 index);
    void LeaveHover();
    void ShowLook(int index);
    void TakeCapture();
    void ReleaseCapture();

    QPointer<PictureBox> m_box;
    std::unique_ptr<CaptureWatch> m_watch;
    QImage m_sprite;
    QImage m_looks[3];
    bool m_hover = false;
    bool m_pressed = false;
};
