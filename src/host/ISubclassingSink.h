#pragma once

class QObject;
class QEvent;

// Callbacks of the window-subclassing layer around a watched window's own event handling.
class ISubclassingSink {
public:
    virtual ~ISubclassingSink() = default;
    // Return true in 'handled' to stop the window's own handling.
    virtual void Before(bool &handled, QObject *window, QEvent *event) = 0;
    virtual void After(QObject *window, QEvent *event) = 0;
};
