#include "Subclasser.h"
#include "host/ISubclassingSink.h"

#include <QEvent>
#include <QWidget>

Subclasser::Subclasser(QObject *parent) : QObject(parent) {}

Subclasser::~Subclasser() { DetachWindow(); }

void Subclasser::AttachWindow(QWidget *window, ISubclassingSink *sink)
{
    DetachWindow();
    if (!window || !sink)
        return;
    m_Window = window;
    m_Sink = sink;
    window->installEventFilter(this);
}

void Subclasser::SetMessageList(const QVector<int> &messages) { m_Messages = messages; }

void Subclasser::DetachWindow()
{
    if (m_Window)
        m_Window->removeEventFilter(this);
    m_Window = nullptr;
    m_Sink = nullptr;
}

bool Subclasser::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_Sink || watched != m_Window.data() || !m_Messages.contains(int(event->type())))
        return false;
    const QPointer<Subclasser> self(this);
    bool handled = false;
    m_Sink->Before(handled, watched, event);
    if (handled)
        return true;
    // A filter runs before the widget's own handling; for the listed events (the app-ID message
    // and the wheel) that handling does nothing the sink could observe, so After is called here.
    // The sink may detach, or delete this object or the widget, inside Before.
    if (self && m_Sink && m_Window)
        m_Sink->After(watched, event);
    return false;
}
