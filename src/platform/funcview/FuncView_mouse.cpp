// Mouse handling of the pane: selection, opening, the mode clicks, the context menu, the keep-mode
// query on clicks elsewhere, and dragging items onto drop targets.
#include "FuncView.h"
#include "platform/error/OrbaError.h"
#include <QApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

Q_DECLARE_LOGGING_CATEGORY(lcFuncView)

namespace {
// The pointer turns null when the widget is destroyed. Such an entry is skipped by endDrag() and
// swept out at the next registration or removal.
struct DropTarget {
    QPointer<QWidget> widget;
    std::function<bool(FuncViewItem *)> accept;
};

// One list for the whole process, created on first use, so a target registered once serves every
// pane.
std::vector<DropTarget> &dropTargets()
{
    static std::vector<DropTarget> targets;
    return targets;
}

// No error of a handler may leave a Qt event call.
void guarded(const char *where, const std::function<void()> &fn)
{
    const StepResult r = Trap(fn);
    if (r.failed())
        qCWarning(lcFuncView) << where << r.number << r.description;
}
} // namespace

void FuncView::RegisterDropTarget(QWidget *target, std::function<bool(FuncViewItem *)> accept)
{
    // Dropping an earlier entry first keeps one entry for each widget; the new one goes to the end
    // of the list, which matters because endDrag() takes the first match.
    UnregisterDropTarget(target);
    dropTargets().push_back({target, std::move(accept)});
}

void FuncView::UnregisterDropTarget(QWidget *target)
{
    auto &all = dropTargets();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [target](const DropTarget &t) { return t.widget.isNull() || t.widget == target; }),
              all.end());
}

void FuncView::setHover(int index)
{
    // Mouse moves call this at a high rate, so only a real change costs a repaint.
    if (index == m_hover)
        return;
    m_hover = index;
    update();
}

void FuncView::select(int index)
{
    if (index == m_items.SelectedIndex())
        return;
    m_items.SetSelectedIndex(index);
    update();
}

// Notes where a left press began so that the release can tell a click from a slip. A hit on a
// corner mark wins over the item cell. Both left and right presses move the selection, and a press
// on empty ground clears it.
void FuncView::mousePressEvent(QMouseEvent *event)
{
    guarded("FuncView press", [&] {
        const QPoint pos = event->position().toPoint();
        const int index = ItemAt(pos);
        const int corner = CornerAt(pos);
        if (event->button() == Qt::LeftButton) {
            // The index alone does not say what was hit, so m_pressOnCorner goes with it; the
            // release needs both in mode 2.
            m_pressed = corner >= 0 ? corner : index;
            m_pressOnCorner = corner >= 0;
            m_pressPos = pos;
            m_dragging = false;
        }
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
            select(m_pressOnCorner && event->button() == Qt::LeftButton ? corner : index);
    });
}

void FuncView::mouseMoveEvent(QMouseEvent *event)
{
    guarded("FuncView move", [&] {
        const QPoint pos = event->position().toPoint();
        // A drag starts in mode 0 only, and once the pointer has gone far enough from the press.
        // With a start distance of 10, a move of 6 across and 5 down counts as 11 and starts it,
        // while 5 and 4 is still a click.
        if ((event->buttons() & Qt::LeftButton) && m_pressed >= 0 && !m_dragging && m_items.Mode() == 0
            && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            beginDrag();
        // During a drag the cursor shows the dragged icon, so the hover and the hand cursor are
        // left alone.
        if (m_dragging)
            return;
        const int index = ItemAt(pos);
        setHover(index);
        setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
}

void FuncView::mouseReleaseEvent(QMouseEvent *event)
{
    guarded("FuncView release", [&] {
        const QPoint pos = event->position().toPoint();
        if (event->button() == Qt::RightButton) {
            showMenu(event->globalPosition().toPoint());
            return;
        }
        if (event->button() != Qt::LeftButton)
            return;
        // The press is copied and cleared before anything is raised, because a handler may destroy
        // the pane and its members with it.
        const int pressed = m_pressed;
        const bool onCorner = m_pressOnCorner;
        m_pressed = -1;
        m_pressOnCorner = false;
        // A release that ends a drag is not a click as well, so it returns before any action is
        // raised.
        if (m_dragging) {
            endDrag(event->globalPosition().toPoint());
            return;
        }
        if (pressed < 0)
            return;
        // A click is a press and a release on the same item (in delete mode: the same circle).
        switch (m_items.Mode()) {
        case 0:
            if (ItemAt(pos) == pressed)
                raiseAction(pressed, 0);
            break;
        case 1:
            if (ItemAt(pos) == pressed)
                raiseAction(pressed, 1);
            break;
        case 2:
            if (onCorner && CornerAt(pos) == pressed)
                raiseAction(pressed, 2);
            break;
        default:
            break;
        }
    });
}

void FuncView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of a double click has acted already; the second one only selects, so an
    // item is not opened, toggled or deleted twice.
    mousePressEvent(event);
    // Qt sends another release after the double click. With m_pressed at -1 that release finds no
    // press and raises nothing.
    if (event->button() == Qt::LeftButton) {
        m_pressed = -1;
        m_pressOnCorner = false;
    }
}

void FuncView::contextMenuEvent(QContextMenuEvent *event)
{
    // Mouse menus come from the right-button release; this serves the keyboard.
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    guarded("FuncView menu", [&] {
        // The keyboard menu opens at the middle of the selected item, or at the event's own
        // position when there is no such rectangle.
        const QRect sel = ItemRect(m_items.SelectedIndex());
        showMenu(mapToGlobal(sel.isNull() ? event->pos() : sel.center()));
    });
}

void FuncView::wheelEvent(QWheelEvent *event)
{
    // With nothing to scroll, the event is left unaccepted so that a parent widget can use it.
    if (!m_scroll->isVisibleTo(this)) {
        event->ignore();
        return;
    }
    // Qt reports 120 for one notch of a common wheel: a delta of 240 gives 2 steps, and turning
    // away from the user lowers the scroll value.
    const int steps = event->angleDelta().y() / 120;
    m_scroll->setValue(m_scroll->value() - steps * m_scroll->singleStep());
    // The items have moved under a resting pointer, so the hover is worked out afresh without
    // waiting for a mouse move.
    setHover(ItemAt(event->position().toPoint()));
    event->accept();
}

void FuncView::leaveEvent(QEvent *)
{
    if (!m_dragging)
        setHover(-1);
}

void FuncView::raiseAction(int index, qint32 action)
{
    FvItem *item = m_items.At(index);
    if (!item)
        return;
    // A handler may remove the item or close the window that holds the pane.
    QPointer<FuncView> self(this);
    Q_EMIT ItemAction(m_index, item, action);
    // After the signal, neither the item nor this object may be touched unless the guard pointer
    // still holds.
    if (self)
        self->update();
}

void FuncView::showMenu(const QPoint &globalPos)
{
    if (m_menu.Count() == 0)
        return;
    QPointer<FuncView> self(this);
    // Raised before the menu is built, so a handler can still add entries or change captions and
    // enabled states. An empty menu returned above without raising it.
    Q_EMIT MenuPopup(m_index);
    if (!self)
        return;
    // The menu lives on the stack without a parent, so destroying the pane while the menu is open
    // does not delete it as well.
    QMenu menu;
    menu.setFont(font());
    for (int i = 0; i < m_menu.Count(); ++i) {
        const FvMenuItem *entry = m_menu.Entry(i);
        QAction *a = menu.addAction(entry->Caption());
        a->setEnabled(entry->Enabled());
        a->setData(i);
    }
    // exec() runs its own event loop. The flag keeps eventFilter() from taking a press in the menu
    // for a click elsewhere and asking to leave the mode.
    m_menuOpen = true;
    QAction *chosen = menu.exec(globalPos);
    if (!self)
        return;
    m_menuOpen = false;
    if (!chosen)
        return;
    if (FvMenuItem *entry = m_menu.Entry(chosen->data().toInt()))
        Q_EMIT MenuCommand(m_index, entry);
}

// Only watches: each path returns false, so the event still reaches its receiver. A press outside
// the pane and its children asks whether a mode other than 0 should stay.
bool FuncView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The release ends the press, so the next one is asked about even if its key happens to be
        // equal.
        m_lastOutsidePress.reset();
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || m_items.Mode() == 0 || m_menuOpen || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (w == this || isAncestorOf(w))
        return false;
    // One press travels up the parents of the widget it hit, as copies; ask once for it.
    const auto *me = static_cast<const QMouseEvent *>(event);
    const PressKey key{me->timestamp(), me->globalPosition(), me->button()};
    if (m_lastOutsidePress && *m_lastOutsidePress == key)
        return false;
    // Stored before asking, since the copies of this press must be recognised and the handler may
    // destroy the pane; after the call no member is used.
    m_lastOutsidePress = key;
    guarded("FuncView keep mode", [&] { askKeepMode(); });
    return false;
}

void FuncView::askKeepMode()
{
    // Starts as false, so without a handler that sets it the pane falls back to mode 0.
    bool keep = false;
    QPointer<FuncView> self(this);
    Q_EMIT KeepModeQuery(m_index, 0, keep);
    if (self && !keep)
        m_items.SetMode(0);
}

void FuncView::beginDrag()
{
    m_dragging = true;
    setHover(-1);
    const QImage icon = m_items.At(m_pressed) ? m_items.At(m_pressed)->Icon() : QImage();
    // An icon is fitted into 32 by 32 with its proportions kept, so 64 by 32 becomes 32 by 16.
    // Without one, Qt's copy cursor shows the drag.
    if (icon.isNull())
        setCursor(Qt::DragCopyCursor);
    else
        setCursor(QCursor(QPixmap::fromImage(icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
}

void FuncView::endDrag(const QPoint &globalPos)
{
    m_dragging = false;
    unsetCursor();
    FvItem *item = m_items.At(m_items.SelectedIndex());
    if (!item)
        return;
    QWidget *hit = QApplication::widgetAt(globalPos);
    // Letting go over the pane itself, or over no widget of the application, ends the drag without
    // a signal.
    if (!hit || hit == this || isAncestorOf(hit))
        return;
    // A copy: an accept function may register or drop targets.
    const std::vector<DropTarget> targets = dropTargets();
    for (const DropTarget &t : targets) {
        // The hit widget is often a child of the registered one, so ancestors count too. The first
        // living match takes the drop and the later ones are not asked.
        if (!t.widget || !(hit == t.widget || t.widget->isAncestorOf(hit)))
            continue;
        QPointer<FuncView> self(this);
        bool done = t.accept ? t.accept(item) : true;
        // The accept function may have closed the pane or removed the item. IndexOf() compares
        // addresses only, so it can check an item that is gone.
        if (!self || m_items.IndexOf(item) < 0)
            return;
        // A refused drop is reported as well, with done as false; a target without an accept
        // function counts as accepting.
        Q_EMIT DragToDesktop(m_index, item, done);
        return;
    }
}
