#include "catalogue/AppInfoParts.h"
#include "platform/picture/CMemoryDC.h"
#include "platform/picture/ImageList.h"
#include "resources/Resources.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

const QColor ActiveText(3, 112, 218);
const QColor InactiveText(156, 154, 156);

QImage Bitmap(const char *name) { return Resources::Picture(QString::fromLatin1(name), QStringLiteral("BITMAP")); }

void Place(QWidget *w, double x, double y, double width, double height)
{
    w->setGeometry(Units::RoundPixels(x), Units::RoundPixels(y), Units::RoundPixels(width), Units::RoundPixels(height));
}

double Right(const QWidget *w) { return w->x() + w->width(); }
double Bottom(const QWidget *w) { return w->y() + w->height(); }

} // namespace

void FitToText(QLabel *label)
{
    const QFontMetrics fm(label->font());
    // The face's em at the screen's resolution, as the platform's labels are sized.
    const int height = Units::RoundPixels(label->font().pointSizeF() * label->logicalDpiY() / 72.0);
    label->resize(fm.horizontalAdvance(label->text()), height);
}

void SetTextColour(QLabel *label, const QColor &colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

void AppInfo::Frame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(107, 134, 214));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

PanelModel PanelModel::Compute(double sw, double sh, double frameHeight, double percentWidth, QSizeF rate,
                               QSizeF down, double cancelWidth, double pauseWidth)
{
    PanelModel m;
    m.frame = QRectF(5, (sh - frameHeight) / 2, sw - 10, FrameHeightTwips);
    m.percent = QRectF(m.frame.left(), m.frame.top(), percentWidth, m.frame.height());
    m.rate = QRectF(QPointF(m.frame.left(), m.frame.bottom() + 60), rate);
    m.down = QRectF(QPointF(m.rate.right() + 10, m.rate.top()), down);
    const double icon = 13 * TwipsPerPixel;
    m.cancel = QRectF(m.frame.right() - cancelWidth, m.down.top() - 20, icon, icon);
    m.pause = QRectF(m.cancel.left() - pauseWidth - 20, m.cancel.top(), icon, icon);
    return m;
}

void AppInfo::Layout()
{
    if (height() < 65 || width() < 600)
        resize(qMax(width(), 600), qMax(height(), 65));
    const double sw = width();
    const double sh = height();
    Place(picApp, 20, 12, 56, 56);
    lblTitle->move(int(Right(picApp)) + 20, 12);
    lblDescription->move(lblTitle->x(), int(Bottom(lblTitle)) + 6);
    lblDate->move(lblDescription->x(), int(Bottom(lblDescription)) + 6);
    lblSaleCount->move(int(Right(lblDate)) + 2, lblDate->y());
    Place(picComment, Right(lblDescription) + 8, lblDescription->y(), 65, 13);
    lblGrade->setGeometry(picComment->x(), int(Bottom(picComment)) + 4, lblGrade->width(), 12);
    Place(picDownLoad, Right(picComment) + 20, 5, sw - Right(picComment) - 30, sh - 12);
    // A hidden panel hears of its new size only when shown: lay it out now.
    LayoutPanel();
    Place(picBtnAdd, sw - 120, (sh - picBtnAdd->height()) / 2.0, 100, 21);
    lblPrice->move(picBtnAdd->x(), int(Bottom(picBtnAdd)) + 2);
    lineSep->setGeometry(20, int(sh) - 2, int(sw) - 40, 1);
}

void AppInfo::LayoutPanel()
{
    const double t = PanelModel::TwipsPerPixel;
    auto size = [t](const QWidget *w) { return QSizeF(w->width() * t, w->height() * t); };
    const PanelModel m = PanelModel::Compute(picDownLoad->width() * t, picDownLoad->height() * t,
                                             m_frameTwips.height(), lblPercent->width() * t, size(lblRate),
                                             size(lblDownLoad), picCancel->width() * t,
                                             picContinueOrPause->width() * t);
    m_frameTwips = m.frame;
    auto place = [t](QWidget *w, const QRectF &r) { Place(w, r.x() / t, r.y() / t, r.width() / t, r.height() / t); };
    place(shpRectangle, m.frame);
    place(lblPercent, m.percent);
    place(lblRate, m.rate);
    place(lblDownLoad, m.down);
    place(picCancel, m.cancel);
    place(picContinueOrPause, m.pause);
}

void AppInfo::RefreshUI(bool)
{
    Layout();
    lblTitle->setText(m_AppCaption);
    FitToText(lblTitle);
    if (m_Description.isEmpty())
        lblDescription->setText(QString());
    else if (m_Description.size() >= 24)
        lblDescription->setText(m_Description.left(24) + QStringLiteral("..."));
    else
        lblDescription->setText(m_Description);
    lblDate->setText(m_UpdateDate.isEmpty() ? QStringLiteral("更新日期:无") : QStringLiteral("更新日期：") + m_UpdateDate);
    if (m_Free) {
        lblPrice->setText(QStringLiteral("价格：免费"));
        lblPrice->hide();
    } else {
        lblPrice->setText(m_Price.isEmpty() ? QStringLiteral("价格：无") : QStringLiteral("价格：") + m_Price);
        lblPrice->show();
    }
    FitToText(lblPrice);
    lblSaleCount->setText((m_Free ? QStringLiteral("下载量：") : QStringLiteral("提交次数：")) + m_SaleCount);
    lblGrade->setText(m_Grade + QStringLiteral("分"));
    DrawGradeStars();
    RefreshAddButton(QString());
    for (QWidget *w : std::initializer_list<QWidget *>{lblTitle, lblDescription, lblDate, lblSaleCount, lblGrade,
                                                       picComment, picBtnAdd})
        w->show();
}

void AppInfo::RefreshAddButton(const QString &sCaption)
{
    if (!btnAdd)
        return;
    if (!sCaption.isEmpty()) {
        btnAdd->Caption = sCaption;
        btnAdd->Refresh();
        return;
    }
    QString caption;
    if (m_IsUpdateItem)
        caption = QStringLiteral("更新");
    else if (m_Free)
        caption = m_IsAdded ? QStringLiteral("已添加") : QStringLiteral("添加");
    else
        caption = m_IsAdded ? QStringLiteral("已提交") : QStringLiteral("提交购买意向");
    btnAdd->Init(picBtnAdd, Bitmap("add_btn"), caption);
    const bool active = !m_IsAdded || m_IsUpdateItem;
    btnAdd->SetPicItem(0, 0, 21, 73, 41, 5, 5);
    if (active)
        btnAdd->SetPicItem(1, 0, 42, 73, 62, 5, 5);
    else
        btnAdd->SetPicItem(1, 0, 21, 73, 41, 5, 5); // hovering changes nothing
    picBtnAdd->SetForeColor(active ? ActiveText : InactiveText);
    btnAdd->Refresh();
}

void AppInfo::DrawGradeStars()
{
    bool numeric = false;
    const double grade = m_Grade.trimmed().toDouble(&numeric);
    // The parser also takes "nan" and "inf", which are no grade.
    if (!numeric || !std::isfinite(grade))
        return;
    CMemoryDC dc;
    dc.CreateFromPicture(Bitmap("star"));
    const double s = grade / 2;
    // Below zero is no grade of the catalogue: it shows as empty stars.
    const int full = qBound(0, int(std::floor(s)), 5);
    auto star = [&](int row, int index) {
        Picture::TransparentBlt(picComment->hdc(), QRect(index * 13, 0, 13, 13), dc.hdc(), QRect(0, row, 13, 13),
                                MagentaKey);
    };
    for (int i = 0; i < full; ++i)
        star(0, i);
    if (full < 5) {
        const int half = (s > 0 && s - std::floor(s) >= 0.5) ? 1 : 0;
        if (half)
            star(13, full);
        for (int j = full + half; j < 5; ++j)
            star(26, j);
    }
    picComment->update();
    dc.Cls();
}

void AppInfo::ShowAppImage(const QVariant &field)
{
    ImageList images;
    images.Setup(48, 48);
    // Decoded from the field's bytes: no file is named after the app's ID.
    if (!field.isNull() && !images.HasKey(m_ProductID))
        images.AddPicture(Picture::Decode(field.toByteArray()), m_ProductID);
    if (!btnApp)
        return;
    btnApp->Init(picApp, QImage(), QString());
    picApp->SetPicture(QImage());

    CMemoryDC dc;
    dc.CreateFromPicture(Bitmap("APP_BG"));
    Picture::TransparentBlt(picApp->hdc(), QRect(0, 0, 56, 56), dc.hdc(), QRect(0, 0, 56, 56), MagentaKey);
    images.Draw(m_ProductID, picApp->hdc(), 4, 4, 48, 48);
    btnApp->SetPicItemEx(1, picApp->Image());
    dc.Cls();

    picApp->SetPicture(QImage());
    picApp->SetBackColor(palette().color(QPalette::Window));
    images.Draw(m_ProductID, picApp->hdc(), 4, 4, 48, 48);
    picApp->update();
    btnApp->SetPicItemEx(0, picApp->Image());
}
