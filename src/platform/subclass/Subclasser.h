#pragma once
#include <QObject>
#include <QPointer>
#include <QVector>

class QWidget;
class ISubclassingSink;

// Watches one widget and calls its sink around each listed event that reaches it, on the UI
// thread, inside the event's delivery. Safe when the widget or the owner goes first.
class Subclasser : public QObject {
    Q_OBJECT
public:
    explicit Subclasser(QObject *parent = nullptr);
    ~Subclasser() override;

    void AttachWindow(QWidget *window, ISubclassingSink *sink);
    // Event type numbers the sink wants (1025 = AppIdMessageType, 522 = QEvent::Wheel).
    void SetMessageList(const QVector<int> &messages);
    void DetachWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_Window;
    ISubclassingSink *m_Sink = nullptr;
    QVector<int> m_Messages;
};
