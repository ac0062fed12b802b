// The window watch on real widgets: posted and sent app-ID messages and wheel events.
#include "host/ISubclassingSink.h"
#include "platform/subclass/AppIdMessage.h"
#include "platform/subclass/Subclasser.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Call {
    QString phase;
    int type;
    QString appId;
};

// Records every callback; an optional hook runs inside Before.
class RecordingSink : public ISubclassingSink {
public:
    void Before(bool &handled, QObject *window, QEvent *event) override
    {
        calls.push_back({QStringLiteral("Before"), int(event->type()), idOf(event)});
        handled = handle;
        if (onBefore)
            onBefore();
    }
    void After(QObject *window, QEvent *event) override
    {
        calls.push_back({QStringLiteral("After"), int(event->type()), idOf(event)});
    }
    int count(const QString &phase) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [&](const Call &c) { return c.phase == phase; }));
    }
    std::vector<Call> calls;
    bool handle = false;
    std::function<void()> onBefore;

private:
    static QString idOf(QEvent *event)
    {
        return event->type() == QEvent::Type(AppIdMessageType) ? static_cast<AppIdMessage *>(event)->AppId()
                                                               : QString();
    }
};

// Counts what reaches the widget's own handling.
class Window : public QWidget {
public:
    int own = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Type(AppIdMessageType) || e->type() == QEvent::Wheel)
            ++own;
        return QWidget::event(e);
    }
};

QWheelEvent *newWheel()
{
    return new QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
}

void deliverPosted(QWidget *w)
{
    QCoreApplication::sendPostedEvents(w, 0);
}

struct Delivery {
    const char *name;
    std::function<void(QWidget *)> deliver;
    int type;
    QString appId;
};

// One watched window with a recording sink.
class Watched : public ::testing::Test {
protected:
    void watchFor(const QVector<int> &messages)
    {
        watch.AttachWindow(&window, &sink);
        watch.SetMessageList(messages);
    }
    Window window;
    RecordingSink sink;
    Subclasser watch;
};

class SubclasserDelivery : public Watched, public ::testing::WithParamInterface<Delivery> {};

} // namespace

TEST_P(SubclasserDelivery, AfterOnceInsideDelivery)
{
    const Delivery &d = GetParam();
    watchFor({AppIdMessageType, QEvent::Wheel});

    d.deliver(&window);

    ASSERT_EQ(sink.calls.size(), 2u);
    EXPECT_EQ(sink.calls[0].phase, "Before");
    EXPECT_EQ(sink.calls[1].phase, "After");
    EXPECT_EQ(sink.calls[1].type, d.type);
    EXPECT_EQ(sink.calls[1].appId, d.appId);
    EXPECT_EQ(window.own, 1) << "the widget's own handling still runs";
}

INSTANTIATE_TEST_SUITE_P(
    Events, SubclasserDelivery,
    ::testing::Values(
        Delivery{"PostedAppId", [](QWidget *w) { PostAppIdMessage(w, QStringLiteral("APP-7")); deliverPosted(w); },
                 AppIdMessageType, QStringLiteral("APP-7")},
        Delivery{"SentAppId", [](QWidget *w) { SendAppIdMessage(w, QStringLiteral("APP-8")); }, AppIdMessageType,
                 QStringLiteral("APP-8")},
        Delivery{"EmptyAppId", [](QWidget *w) { SendAppIdMessage(w, QString()); }, AppIdMessageType, QString()},
        Delivery{"PostedWheel", [](QWidget *w) { QCoreApplication::postEvent(w, newWheel()); deliverPosted(w); },
                 int(QEvent::Wheel), QString()},
        Delivery{"SentWheel",
                 [](QWidget *w) {
                     std::unique_ptr<QWheelEvent> e(newWheel());
                     QApplication::sendEvent(w, e.get());
                 },
                 int(QEvent::Wheel), QString()}),
    [](const ::testing::TestParamInfo<Delivery> &info) { return std::string(info.param.name); });

TEST_F(Watched, OnlyListedMessages)
{
    watchFor({AppIdMessageType});
    QApplication::sendEvent(&window, std::unique_ptr<QWheelEvent>(newWheel()).get());
    QEvent other(QEvent::Type(AppIdMessageType + 1));
    QApplication::sendEvent(&window, &other);
    EXPECT_TRUE(sink.calls.empty());
    SendAppIdMessage(&window, QStringLiteral("A"));
    EXPECT_EQ(sink.count("After"), 1);
}

TEST_F(Watched, SendDeliversBeforeReturning)
{
    watchFor({AppIdMessageType});
    PostAppIdMessage(&window, QStringLiteral("posted"));
    EXPECT_TRUE(sink.calls.empty()) << "a posted message waits for the event loop";
    SendAppIdMessage(&window, QStringLiteral("sent"));
    ASSERT_EQ(sink.count("After"), 1);
    EXPECT_EQ(sink.calls.back().appId, "sent");
    deliverPosted(&window);
    EXPECT_EQ(sink.calls.back().appId, "posted");
}

TEST_F(Watched, NothingAfterDetach)
{
    watchFor({AppIdMessageType, QEvent::Wheel});
    PostAppIdMessage(&window, QStringLiteral("late"));
    watch.DetachWindow();
    deliverPosted(&window);
    SendAppIdMessage(&window, QStringLiteral("later"));
    QApplication::sendEvent(&window, std::unique_ptr<QWheelEvent>(newWheel()).get());
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(window.own, 3);
    watch.DetachWindow(); // twice is harmless
}

TEST(Subclasser, WidgetDeletedFirst)
{
    RecordingSink sink;
    Subclasser watch;
    auto *window = new Window;
    watch.AttachWindow(window, &sink);
    watch.SetMessageList({AppIdMessageType});
    PostAppIdMessage(window, QStringLiteral("orphan"));
    delete window;
    QCoreApplication::sendPostedEvents();
    watch.DetachWindow();
    EXPECT_TRUE(sink.calls.empty());

    // A new window can be watched by the same object afterwards.
    Window next;
    watch.AttachWindow(&next, &sink);
    SendAppIdMessage(&next, QStringLiteral("B"));
    EXPECT_EQ(sink.count("After"), 1);
}

TEST(Subclasser, WatchDeletedFirst)
{
    Window window;
    RecordingSink sink;
    {
        Subclasser watch;
        watch.AttachWindow(&window, &sink);
        watch.SetMessageList({AppIdMessageType});
    }
    SendAppIdMessage(&window, QStringLiteral("C"));
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(window.own, 1);
}

TEST_F(Watched, HandledInBeforeStopsTheWidget)
{
    sink.handle = true;
    watchFor({AppIdMessageType});
    SendAppIdMessage(&window, QStringLiteral("D"));
    EXPECT_EQ(sink.count("Before"), 1);
    EXPECT_EQ(sink.count("After"), 0);
    EXPECT_EQ(window.own, 0);
}

TEST(Subclasser, SinkEndsTheWatchInsideBefore)
{
    struct Case {
        const char *name;
        bool deleteWidget;
    };
    for (const Case c : {Case{"detach and delete the watch", false}, Case{"delete the widget", true}}) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        auto *window = new Window;
        QPointer<Window> alive(window);
        auto watch = std::make_unique<Subclasser>();
        watch->AttachWindow(window, &sink);
        watch->SetMessageList({AppIdMessageType});
        sink.onBefore = [&] {
            if (c.deleteWidget)
                window->deleteLater();
            else
                watch.reset();
        };
        SendAppIdMessage(window, QStringLiteral("E"));
        EXPECT_EQ(sink.count("Before"), 1);
        EXPECT_EQ(sink.count("After"), c.deleteWidget ? 1 : 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete alive.data();
    }
}
