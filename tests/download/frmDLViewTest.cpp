/*
 * Checks the list window against a queue: its layout, its texts, its status pictures and the
 * reports that change its rows. The layout and row tests fill the queue without starting it, while
 * the frmDLViewRun tests use the local store and a clock moved by hand. showView ties a window to
 * a queue, and rowTexts and rowTags read the rows back for comparison. After the first load, rows
 * are added and dropped with a completion, while a rate report refreshes its own row and the
 * label.
 */
#include "DownloadFixture.h"
#include "download/CDLTasks.h"
#include "download/frmDLView.h"
#include "platform/tick/Tick.h"
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace {

// Ends in a slash so that a file name can follow. No task with this address is ever started here.
const QString kUrl = QStringLiteral("http://127.0.0.1:9/packages/");

// The row must exist, since topLevelItem gives null for an index outside the list.
QStringList rowTexts(frmDLView &view, int row)
{
    QStringList texts;
    QTreeWidgetItem *item = view.LV()->topLevelItem(row);
    for (int c = 0; c < frmDLView::ColumnCount; ++c)
        texts << item->text(c);
    return texts;
}

// Reads the key stored in each row, which shows what task the row was made for even though no
// column displays it.
QStringList rowTags(frmDLView &view)
{
    QStringList tags;
    for (int i = 0; i < view.LV()->topLevelItemCount(); ++i)
        tags << view.LV()->topLevelItem(i)->data(0, frmDLView::TagRole).toString();
    return tags;
}

// A window over the queue, shown offscreen.
std::unique_ptr<frmDLView> showView(CDLTasks &q)
{
    auto view = std::make_unique<frmDLView>();
    // The unique_ptr owns the window, so closing must not delete it as well.
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    view->SetDLs(&q);
    view->show();
    return view;
}

} // namespace

TEST(frmDLViewLayout, WindowColumnsAndLabel)
{
    // Declared before the view, here and in the tests below, so that the view is destroyed first
    // and does not outlive the queue it points to.
    CDLTasks q;
    auto view = showView(q);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("下载任务"));
    EXPECT_EQ(view->size(), QSize(673, 303));
    EXPECT_EQ(view->LV()->geometry(), QRect(6, 27, 661, 268));
    EXPECT_EQ(view->lbUseTime()->geometry(), QRect(561, 9, 102, 13));
    EXPECT_EQ(view->lbUseTime()->text(), QStringLiteral("共用时:00:00:00.000"));

    const QStringList captions = {"下载文件", "文件大小", "速度", "进度", "已用时间", "剩余时间", "出错信息"};
    // The last column has no width of its own and is expected to keep the header's default.
    const int widths[] = {166, 66, 80, 46, 86, 86, view->LV()->header()->defaultSectionSize()};
    ASSERT_EQ(view->LV()->columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(view->LV()->headerItem()->text(c), captions[c]) << c;
        EXPECT_EQ(view->LV()->columnWidth(c), widths[c]) << c;
    }
    EXPECT_EQ(view->LV()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(view->LV()->rootIsDecorated());
}

// The widest figures of each column, and the label's text, show whole in their widths.
TEST(frmDLViewLayout, FiguresFitTheirColumnsAndTheLabel)
{
    CDLTasks q;
    auto view = showView(q);
    // 1024.00KB is the longest text in KB, reached at 1048576 bytes, just before FormatSize
    // changes to MB.
    const struct {
        int column;
        const char *text;
    } widest[] = {
        {frmDLView::ColSize, "1024.00KB"}, {frmDLView::ColSpeed, "1024.00KB/S"}, {frmDLView::ColProgress, "100%"},
        {frmDLView::ColUsed, "23:59:59.999"}, {frmDLView::ColRemain, "23:59:59.999"},
    };
    const QFontMetrics list(view->LV()->font());
    for (const auto &w : widest)
        EXPECT_LT(list.horizontalAdvance(QString::fromLatin1(w.text)), view->LV()->columnWidth(w.column)) << w.text;
    const QLabel *label = view->lbUseTime();
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("共用时:23:59:59.999")), label->width());
    EXPECT_LE(QFontMetrics(label->font()).height(), label->height());
}

TEST(frmDLViewLayout, ProgressPattern)
{
    // A known size gives at least two digits, so 5 of 100 is 05% and 0 of 100 is 00%. A size of
    // zero gives a plain 0% whatever has arrived, which avoids the division. Halves round up: 1 of
    // 200 is 0.5 and shows as 01%.
    const struct {
        qint32 down, size;
        const char *text;
    } cases[] = {
        {50, 100, "50%"}, {5, 100, "05%"}, {100, 100, "100%"}, {0, 0, "0%"},   {7, 0, "0%"},
        {1, 3, "33%"},    {2, 3, "67%"},   {1, 200, "01%"},    {0, 100, "00%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmDLView::Progress(c.down, c.size), QString::fromLatin1(c.text)) << c.down << "/" << c.size;
}

TEST(frmDLViewRows, LoadShowsOneRowPerTaskWithIconAndFigures)
{
    CDLTasks q;
    q.Add("App1", "", kUrl + "App1.rar", "/x", "");
    // The statuses are set before the window is shown, because the first load picks the icons from
    // them.
    q.Add("App2", "", kUrl + "App2.rar", "/x", "")->SetStatus(CDLTask::Failed);
    q.Add("App3", "", kUrl + "App3.rar", "/x", "")->SetStatus(CDLTask::Trash);
    auto view = showView(q);
    ASSERT_EQ(view->LV()->topLevelItemCount(), 3);
    EXPECT_EQ(rowTags(*view), (QStringList{"App1", "App2", "App3"}));
    EXPECT_EQ(rowTexts(*view, 0),
              (QStringList{"App1.rar", "0B", "0B/S", "0%", "00:00:00.000", "00:00:00.000", ""}));
    const QString keys[] = {"w", "f", "r"};
    for (int i = 0; i < 3; ++i) {
        const QIcon expected = view->StatusIcon(keys[i]);
        // Equal cache keys mean the same icon. A null icon is accepted here; the next test is the
        // one that demands that the pictures load.
        EXPECT_EQ(view->LV()->topLevelItem(i)->icon(0).cacheKey() == expected.cacheKey() || expected.isNull(), true)
            << i;
    }
    EXPECT_EQ(view->lbUseTime()->text(), QStringLiteral("共用时:00:00:00.000"));
}

TEST(frmDLViewRows, StatusIconsComeFromTheLibraryPictures)
{
    CDLTasks q;
    auto view = showView(q);
    for (const char *name : {"w", "d", "s", "f", "r"}) {
        const QString key = QString::fromLatin1(name);
        const QIcon icon = view->StatusIcon(key);
        ASSERT_FALSE(icon.isNull()) << key.toStdString();
        // In this format the colour is not multiplied by alpha, so it can be compared directly.
        const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(16, 16));
        // The mask colour is see-through: no pixel keeps it opaque.
        bool maskShown = false;
        // A transparent pixel may still carry the mask colour in its other bits, so a pixel counts
        // only when it is fully opaque as well.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                maskShown |= qAlpha(image.pixel(x, y)) == 255 && (image.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0;
        EXPECT_FALSE(maskShown) << key.toStdString();
    }
    EXPECT_EQ(frmDLView::StatusKey(CDLTask::Waiting), QStringLiteral("w"));
    EXPECT_EQ(frmDLView::StatusKey(CDLTask::Downloading), QStringLiteral("d"));
    EXPECT_EQ(frmDLView::StatusKey(CDLTask::Done), QStringLiteral("s"));
    EXPECT_EQ(frmDLView::StatusKey(CDLTask::Failed), QStringLiteral("f"));
    EXPECT_EQ(frmDLView::StatusKey(CDLTask::Trash), QStringLiteral("r"));
}

using frmDLViewRun = StoreTest;

TEST_F(frmDLViewRun, ACompletionRefreshesAddsAndDropsRows)
{
    Tick::ManualTicks ticks(20000);
    CDLTasks q;
    q.SetDownloadingMaxCount(1);
    q.Add("App1", "", MakePackage("App1.rar", 3 * 1024 * 1024), Target(), "");
    q.Add("App2", "", kUrl + "App2.rar", Target(), "");
    auto view = showView(q);
    ASSERT_EQ(rowTags(*view), (QStringList{"App1", "App2"}));

    // App2 goes before the start, so its address is not contacted. App3 points to a folder that
    // does not exist and therefore fails without a transfer.
    q.RemoveByTaskKey("App2");
    q.Add("App3", "", MakePackage("App3.rar", 100), Target() + "/none", "");
    EXPECT_EQ(rowTags(*view), (QStringList{"App1", "App2"})); // kept until a completion

    QStringList completedAt;
    QObject::connect(&q, &CDLTasks::OnCompleted, view.get(), [&](CDLTask *t) { completedAt << t->TaskKey(); });
    q.StartDownload();
    // Moved after App1 has started at 20000 and before its completion is handled, so its used time
    // is 22500 - 20000 = 2500.
    ticks.Advance(2500);
    ASSERT_TRUE(WaitFor([&] { return completedAt.size() == 2; }));
    EXPECT_EQ(completedAt, (QStringList{"App1", "App3"}));
    EXPECT_EQ(rowTags(*view), (QStringList{"App1", "App3"}));
    // The expected text is built from the task's own figure and not written out as a number.
    const QString speed = CDLTasks::FormatSize(q.Item(1)->Speed()) + "/S";
    EXPECT_EQ(rowTexts(*view, 0),
              (QStringList{"App1.rar", "3.00MB", speed, "100%", "00:00:02.500", "00:00:00.000", ""}));
    EXPECT_EQ(view->LV()->topLevelItem(0)->icon(0).cacheKey() == view->StatusIcon("s").cacheKey()
                  || view->StatusIcon("s").isNull(),
              true);
    // A task that fails before its transfer keeps zero in its figures and shows only the reason.
    EXPECT_EQ(rowTexts(*view, 1),
              (QStringList{"App3.rar", "0B", "0B/S", "0%", "00:00:00.000", "00:00:00.000", "不存在的存储目录!"}));
    EXPECT_EQ(view->lbUseTime()->text(), QStringLiteral("共用时:00:00:02.500"));
}

TEST_F(frmDLViewRun, ARateReportRefreshesItsRowAndTheLabel)
{
    Tick::ManualTicks ticks(20000);
    Store().SetSlowBody(64 * 1024);
    CDLTasks q;
    auto t = q.Add("App1", "", MakePackage("App1.rar", 4 * 1024 * 1024), Target(), "");
    auto view = showView(q);
    q.StartDownload();
    Downloader *d = StoppedDownloader(*t);
    ASSERT_NE(d, nullptr);
    // Reports still queued from the real transfer are let through first, so that the one played
    // below is the only one counted.
    ASSERT_TRUE(WaitFor([&] { return t->PendingEvents().isEmpty(); }));

    // A key in another case still finds the row.
    t->SetTaskKey("app1");
    QStringList rates;
    QObject::connect(&q, &CDLTasks::OnDownRate, view.get(), [&](CDLTask *task) { rates << task->TaskKey(); });
    ticks.Advance(2000);
    // 1048576 of 4194304 bytes have arrived, which is 25%. Over the 2 seconds since the start that
    // makes 512KB a second, although the last argument is 0, and the remaining 3MB need 6 seconds
    // at that rate.
    Q_EMIT d->OnDownRate(4194304, 1048576, 0);
    ASSERT_TRUE(WaitFor([&] { return rates.size() == 1; }));
    EXPECT_EQ(rowTexts(*view, 0),
              (QStringList{"App1.rar", "4.00MB", "512.00KB/S", "25%", "00:00:02.000", "00:00:06.000", ""}));
    EXPECT_EQ(view->LV()->topLevelItem(0)->icon(0).cacheKey() == view->StatusIcon("d").cacheKey()
                  || view->StatusIcon("d").isNull(),
              true);
    // The queue's clock runs only from the first completion on.
    EXPECT_EQ(view->lbUseTime()->text(), QStringLiteral("共用时:00:00:00.000"));
    // The task still counts as downloading, so it is removed while the window and the clock exist.
    q.Clear();
}

TEST_F(frmDLViewRun, ARateReportOfATaskWithoutARowChangesNoRowButTheLabel)
{
    Tick::ManualTicks ticks(20000);
    Store().SetSlowBody(64 * 1024);
    CDLTasks q;
    QStringList completed;
    QObject::connect(&q, &CDLTasks::OnCompleted, &q, [&](CDLTask *t) { completed << t->TaskKey(); });
    q.Add("App1", "", MakePackage("App1.rar", 100), Target() + "/none", "");
    auto view = showView(q);
    q.StartDownload(); // fails at once; its completion sets the batch clock
    // Moved before the completion is delivered, so the label shows the 300 milliseconds between
    // start and report.
    ticks.Advance(300);
    ASSERT_TRUE(WaitFor([&] { return completed.size() == 1; }));
    EXPECT_EQ(view->lbUseTime()->text(), QStringLiteral("共用时:00:00:00.300"));

    auto late = q.Add("Late", "", MakePackage("Late.rar", 4 * 1024 * 1024), Target(), "");
    // Started on the task itself, because StartDownload would open a new batch and set the queue's
    // time back to zero. Late was added after the only completion, so it has no row.
    late->Download();
    Downloader *d = StoppedDownloader(*late);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(WaitFor([&] { return late->PendingEvents().isEmpty(); }));
    QStringList rates;
    QObject::connect(&q, &CDLTasks::OnDownRate, &q, [&](CDLTask *t) { rates << t->TaskKey(); });
    ticks.Advance(700);
    Q_EMIT d->OnDownRate(1000, 10, 0);
    ASSERT_TRUE(WaitFor([&] { return rates.size() == 1; }));
    EXPECT_EQ(rowTags(*view), QStringList{"App1"});
    EXPECT_EQ(rowTexts(*view, 0)[frmDLView::ColError], QStringLiteral("不存在的存储目录!"));
    // The clock stands at 21000, which is 1000 after the batch began but 700 after Late started at
    // 20300. The label shows the time of the longest task.
    EXPECT_EQ(view->lbUseTime()->text(), QStringLiteral("共用时:00:00:00.700"));
    q.Clear();
}
