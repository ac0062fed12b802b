#include "catalogue/AppInfo.h"
#include "catalogue/AppInfoParts.h"
#include "install/clsAddApp.h"
#include "platform/picture/CMemoryDC.h"
#include "platform/picture/Picture.h"
#include "platform/error/OrbaError.h"
#include "resources/Resources.h"
#include "shared/Boundary.h"
#include "widgets/PictureBox.h"
#include "widgets/clsPicButton.h"
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace {

const QColor White(255, 255, 255);
const QColor Grey(156, 154, 156);
const QColor GradeBlue(0, 77, 156);

QLabel *MakeLabel(QWidget *parent, const char *name, const QColor &colour, int w = 0, int h = 0)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(SongFont(9));
    label->setTextFormat(Qt::PlainText);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    if (w > 0)
        label->resize(w, h);
    return label;
}

PictureBox *MakeBox(QWidget *parent, const char *name, int w, int h)
{
    auto *box = new PictureBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->resize(w, h);
    return box;
}

} // namespace

AppInfo::AppInfo(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, White);
    setPalette(pal);
    setFont(SongFont(9));
    resize(600, 82);

    picApp = MakeBox(this, "picApp", 56, 56);
    lblTitle = MakeLabel(this, "lblTitle", TitleColour);
    lblTitle->setFont(SongFont(10.5, true));
    lblDescription = MakeLabel(this, "lblDescription", QColor(0, 0, 0), 323, 12);
    lblDate = MakeLabel(this, "lblDate", Grey, 121, 12);
    lblSaleCount = MakeLabel(this, "lblSaleCount", Grey, 89, 12);
    picComment = MakeBox(this, "picComment", 65, 13);
    lblGrade = MakeLabel(this, "lblGrade", GradeBlue, 86, 12);
    lblComment = MakeLabel(this, "lblComment", GradeBlue);
    lblComment->setText(QStringLiteral("我要评论"));
    FitToText(lblComment);
    lblPrice = MakeLabel(this, "lblPrice", Grey);
    picBtnAdd = MakeBox(this, "picBtnAdd", 100, 21);
    lineSep = new QWidget(this);
    lineSep->setObjectName(QStringLiteral("lineSep"));
    lineSep->setAutoFillBackground(true);
    QPalette linePal = lineSep->palette();
    linePal.setColor(QPalette::Window, QColor(209, 227, 239));
    lineSep->setPalette(linePal);

    picDownLoad = new PictureBox(this);
    picDownLoad->setObjectName(QStringLiteral("picDownLoad"));
    picDownLoad->setFont(SongFont(9));
    picDownLoad->hide();
    shpRectangle = new Frame(picDownLoad);
    shpRectangle->lower();
    shpRectangle->setObjectName(QStringLiteral("shpRectangle"));
    shpRectangle->resize(shpRectangle->width(), PanelModel::FrameHeightTwips / 15);
    lblPercent = MakeLabel(picDownLoad, "lblPercent", QColor(0, 0, 0));
    lblPercent->setAutoFillBackground(true);
    QPalette fill = lblPercent->palette();
    fill.setColor(QPalette::Window, QColor(107, 134, 214));
    lblPercent->setPalette(fill);
    // Fixed widths, so that the status text keeps its place whatever the percent.
    lblRate = MakeLabel(picDownLoad, "lblRate", QColor(0, 0, 0), 36, 12);
    lblDownLoad = MakeLabel(picDownLoad, "lblDownLoad", QColor(0, 0, 0), 160, 12);
    lblDownLoad->setText(QStringLiteral("正在创建连接"));
    picContinueOrPause = MakeBox(picDownLoad, "picContinueOrPause", 13, 13);
    picCancel = MakeBox(picDownLoad, "picCancel", 13, 13);
    picCancel->setToolTip(QStringLiteral("取消"));

    trCheckPos = new QTimer(this);
    trCheckPos->setObjectName(QStringLiteral("trCheckPos"));
    trCheckPos->setInterval(10);

    // The tile's back colour on its boxes, the panel's on the panel's icons.
    for (PictureBox *box : {picApp, picComment, picBtnAdd})
        box->SetBackColor(White);
    picDownLoad->SetBackColor(White);
    picCancel->SetBackColor(picDownLoad->BackColor());
    picContinueOrPause->SetBackColor(picDownLoad->BackColor());
    btnAdd = std::make_unique<clsPicButton>();
    btnApp = std::make_unique<clsPicButton>();

    lblTitle->setMouseTracking(true);
    for (QLabel *label : findChildren<QLabel *>())
        label->installEventFilter(this);
    setMouseTracking(true);
    connect(trCheckPos, &QTimer::timeout, this, [this] { AtBoundary(QStringLiteral("trCheckPos_Timer"), [this] { CheckTitle(); }); });
    connect(picBtnAdd, &PictureBox::MouseMove, this, [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
        if (btnAdd)
            btnAdd->OnMouseMove(float(x), float(y));
    });
    connect(picApp, &PictureBox::MouseMove, this, [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
        if (btnApp)
            btnApp->OnMouseMove(float(x), float(y));
    });
    connect(picApp, &PictureBox::MouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, double, double) {
        if (button == Qt::LeftButton)
            AtBoundary(QStringLiteral("picApp_MouseDown"), [this] { ShowDetail(); });
    });
    connect(picBtnAdd, &PictureBox::Click, this, [this] { picBtnAdd_Click(); });
    connect(picContinueOrPause, &PictureBox::Click, this, [this] { StartOrPauseDownload(); });
    connect(picCancel, &PictureBox::Click, this,
            [this] { AtBoundary(QStringLiteral("picCancel_Click"), [this] { CancelDownload(); }); });
    picDownLoad->installEventFilter(this);
}

AppInfo::~AppInfo()
{
    Trap([this] { Terminate(); });
}

void AppInfo::Initialize()
{
    const QCursor hand = Picture::CursorFromPicture(Resources::Picture(QStringLiteral("101"), QStringLiteral("ICON")));
    for (QWidget *w : std::initializer_list<QWidget *>{lblTitle, picApp, picContinueOrPause, picCancel, picBtnAdd})
        w->setCursor(hand);
    picDownLoad->hide();
    lblPrice->hide();
    lblComment->hide();
    lblPercent->resize(0, lblPercent->height());
    lblRate->setText(QStringLiteral("0%"));
    CMemoryDC dc;
    dc.CreateFromPicture(Resources::Picture(QStringLiteral("DOWNCLOSE"), QStringLiteral("BITMAP")));
    Picture::TransparentBlt(picCancel->hdc(), QRect(0, 0, 13, 13), dc.hdc(), QRect(0, 0, 13, 13), MagentaKey);
    picCancel->update();
    dc.Cls();
}

void AppInfo::SetLocalImageFile(const QVariant &field) { ShowAppImage(field); }

void AppInfo::Terminate()
{
    if (m_oAddApp) {
        m_oAddApp->ReleaseAddApp();
        // The queue may still be reporting on the stack: let the instance go once it is back.
        m_oAddApp.release()->deleteLater();
    }
    ReleasePages();
    btnAdd.reset();
    btnApp.reset();
    trCheckPos->stop();
}

void AppInfo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void AppInfo::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    Q_EMIT MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void AppInfo::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    Q_EMIT MouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void AppInfo::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    QPointer<AppInfo> self(this);
    const bool inside = rect().contains(p.toPoint());
    Q_EMIT MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    if (self && inside && event->button() == Qt::LeftButton)
        Q_EMIT Click();
}

bool AppInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picDownLoad && event->type() == QEvent::Resize) {
        LayoutPanel();
        return QWidget::eventFilter(watched, event);
    }
    if (!qobject_cast<QLabel *>(watched))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (watched == lblTitle)
            trCheckPos->start();
        return event->type() == QEvent::MouseMove;
    case QEvent::MouseButtonPress:
        if (watched == lblTitle && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            AtBoundary(QStringLiteral("lblTitle_MouseDown"), [this] { ShowDetail(); });
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true; // a label's mouse is its own, not the tile's
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void AppInfo::CheckTitle()
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    const QRect r = lblTitle->geometry();
    // Edges included on both sides.
    const bool over = p.x() >= r.left() && p.x() <= r.left() + r.width() && p.y() >= r.top()
                      && p.y() <= r.top() + r.height();
    if (over && !m_titleHot) {
        SetTextColour(lblTitle, TitleHotColour);
        m_titleHot = true;
    } else if (!over && m_titleHot) {
        SetTextColour(lblTitle, TitleColour);
        m_titleHot = false;
        trCheckPos->stop();
    }
}
