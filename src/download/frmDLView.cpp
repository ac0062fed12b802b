#include "frmDLView.h"
#include "CDLTasks.h"
#include "platform/picture/SongFont.h"
#include "platform/units/Units.h"
#include "shared/Boundary.h"
#include <QBitmap>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>
#include "resources/Resources.h"

namespace {

using Units::TwipsToPixels;

// Per thread, as the host context's application state: the window shown on this UI thread.
thread_local QPointer<frmDLView> g_instance;

struct ColumnSpec {
    const char *caption;
    int widthTwips; // 0: the list's default
    Qt::Alignment align;
};

const ColumnSpec kColumns[frmDLView::ColumnCount] = {
    {"下载文件", 2500, Qt::AlignLeft},  {"文件大小", 1000, Qt::AlignRight},
    {"速度", 1200, Qt::AlignRight},     {"进度", 700, Qt::AlignRight},
    {"已用时间", 1300, Qt::AlignRight}, {"剩余时间", 1300, Qt::AlignRight},
    {"出错信息", 0, Qt::AlignLeft},
};

const QString kUseTimeCaption = QStringLiteral("共用时:");

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace

frmDLView::frmDLView(QWidget *parent) : QWidget(parent)
{
    g_instance = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("下载任务"));
    // The pages' face: the figures fit the columns' widths in it.
    setFont(SongFont(9));
    resize(TwipsToPixels(10095), TwipsToPixels(4545));

    m_LV = new QTreeWidget(this);
    m_LV->setObjectName(QStringLiteral("LV"));
    m_LV->setGeometry(twipsRect(90, 405, 9915, 4020));

    m_lbUseTime = new QLabel(kUseTimeCaption + QStringLiteral("00:00:00.000"), this);
    m_lbUseTime->setObjectName(QStringLiteral("lbUseTime"));
    m_lbUseTime->setGeometry(twipsRect(8415, 135, 1530, 195));
    // The whole time text fits the label's width only a size smaller.
    m_lbUseTime->setFont(SongFont(7.5));
    loadImages();
}

frmDLView::~frmDLView()
{
    // Cuts the queue's signals while the list and label that the slots write to still exist.
    SetDLs(nullptr);
}

frmDLView *frmDLView::Instance()
{
    return g_instance;
}

void frmDLView::loadImages()
{
    static const char *const keys[] = {"w", "d", "s", "f", "r"};
    for (const char *key : keys) {
        const QString name = QStringLiteral("DLVIEW_") + QString::fromLatin1(key).toUpper();
        QImage image = QImage::fromData(Resources::Bytes(name, QStringLiteral("BITMAP")));
        if (image.isNull())
            continue;
        QPixmap pixmap = QPixmap::fromImage(image.scaled(16, 16));
        pixmap.setMask(pixmap.createMaskFromColor(QColor(0xC0, 0xC0, 0xC0)));
        m_ImageList1.insert(QString::fromLatin1(key), QIcon(pixmap));
    }
}

void frmDLView::SetDLs(CDLTasks *queue)
{
    if (m_DLs == queue)
        return;
    // Null when the old queue has already been destroyed; its connections went with it.
    if (m_DLs)
        m_DLs->disconnect(this);
    m_DLs = queue;
    if (!queue)
        return;
    connect(queue, &CDLTasks::OnCompleted, this, &frmDLView::onCompleted, Qt::DirectConnection);
    connect(queue, &CDLTasks::OnDownRate, this, &frmDLView::onDownRate, Qt::DirectConnection);
}

void frmDLView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    AtBoundary(QStringLiteral("frmDLView.Load"), [this] { Load(); });
}

void frmDLView::Load()
{
    m_LV->setRootIsDecorated(false);
    m_LV->setItemsExpandable(false);
    m_LV->setIconSize(QSize(16, 16));
    m_LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keep the selection visible when the list loses focus.
    QPalette palette = m_LV->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_LV->setPalette(palette);
    // Full-row selection and alternating row shades.
    m_LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_LV->setAllColumnsShowFocus(true);
    m_LV->setAlternatingRowColors(true);

    m_LV->setColumnCount(ColumnCount);
    auto *header = m_LV->headerItem();
    for (int c = 0; c < ColumnCount; ++c) {
        header->setText(c, QString::fromUtf8(kColumns[c].caption));
        header->setTextAlignment(c, kColumns[c].align | Qt::AlignVCenter);
        m_LV->setColumnWidth(c, kColumns[c].widthTwips ? TwipsToPixels(kColumns[c].widthTwips)
                                                       : m_LV->header()->defaultSectionSize());
    }
    // Otherwise the header would stretch the error column to fill the list and override the width
    // just set.
    m_LV->header()->setStretchLastSection(false);

    if (!m_DLs)
        return;
    for (const auto &task : m_DLs->NewEnum())
        refreshRow(appendRow(task.get()), task.get());
}

QString frmDLView::StatusKey(qint32 status)
{
    switch (status) {
    case CDLTask::Waiting: return QStringLiteral("w");
    case CDLTask::Downloading: return QStringLiteral("d");
    case CDLTask::Done: return QStringLiteral("s");
    case CDLTask::Failed: return QStringLiteral("f");
    case CDLTask::Trash: return QStringLiteral("r");
    default: return QString();
    }
}

QString frmDLView::Progress(qint32 downSize, qint32 fileSize)
{
    if (fileSize == 0)
        return QStringLiteral("0%");
    // The pattern "00%": a hundredfold, rounded half away from zero, at least two digits.
    const qint64 num = qint64(downSize) * 100 * 2;
    // Doubling both sides keeps half of the divisor exact for an odd file size. For 1 of 8 bytes
    // num is 200 and den is 16, and (200 + 8) / 16 gives 13, so 12.5 rounds up to "13%". The
    // 64-bit type holds products that would overflow 32 bits.
    const qint64 den = qint64(fileSize) * 2;
    const bool negative = (num < 0) != (den < 0);
    const qint64 percent = (std::llabs(num) + std::llabs(den) / 2) / std::llabs(den);
    const QString digits = QStringLiteral("%1").arg(percent, 2, 10, QLatin1Char('0'));
    // The sign is dropped when the result rounds to zero, so "-00%" cannot appear.
    return (negative && percent ? QStringLiteral("-") : QString()) + digits + QLatin1Char('%');
}

QTreeWidgetItem *frmDLView::rowFor(const QString &taskKey) const
{
    for (int i = 0; i < m_LV->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_LV->topLevelItem(i);
        if (row->data(0, TagRole).toString().compare(taskKey, Qt::CaseInsensitive) == 0)
            return row;
    }
    return nullptr;
}

// Constructing the item with the list as parent appends it and makes the list its owner. The file
// name, key and alignment are written here and not by refreshRow, which callers run next to fill
// the other cells.
QTreeWidgetItem *frmDLView::appendRow(CDLTask *task)
{
    auto *row = new QTreeWidgetItem(m_LV);
    row->setText(ColFile, task->FileName());
    row->setData(0, TagRole, task->TaskKey());
    for (int c = 0; c < ColumnCount; ++c)
        row->setTextAlignment(c, kColumns[c].align | Qt::AlignVCenter);
    return row;
}

void frmDLView::refreshRow(QTreeWidgetItem *row, CDLTask *task)
{
    row->setIcon(ColFile, m_ImageList1.value(StatusKey(task->Status())));
    row->setText(ColSize, CDLTasks::FormatSize(task->FileSize()));
    row->setText(ColSpeed, CDLTasks::FormatSize(task->Speed()) + QStringLiteral("/S"));
    row->setText(ColProgress, Progress(task->DownSize(), task->FileSize()));
    row->setText(ColUsed, CDLTasks::FormatTime(task->UseTime()));
    row->setText(ColRemain, CDLTasks::FormatTime(task->RemainTime()));
    row->setText(ColError, task->ErrMsg());
}

void frmDLView::showUseTime()
{
    m_lbUseTime->setText(kUseTimeCaption + CDLTasks::FormatTime(m_DLs ? m_DLs->UseTime() : 0));
}

void frmDLView::onCompleted(CDLTask *task)
{
    AtBoundary(QStringLiteral("frmDLView.DLs_OnCompleted"), [this] {
        if (!m_DLs)
            return;
        for (int i = m_LV->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *row = m_LV->topLevelItem(i);
            if (m_DLs->Find(row->data(0, TagRole).toString(), QString()) == -1)
                delete row;
        }
        for (const auto &t : m_DLs->NewEnum()) {
            QTreeWidgetItem *row = rowFor(t->TaskKey());
            refreshRow(row ? row : appendRow(t.get()), t.get());
        }
        showUseTime();
    });
}

void frmDLView::onDownRate(CDLTask *task)
{
    AtBoundary(QStringLiteral("frmDLView.DLs_OnDownRate"), [this, task] {
        if (QTreeWidgetItem *row = rowFor(task->TaskKey()))
            refreshRow(row, task);
        showUseTime();
    });
}
