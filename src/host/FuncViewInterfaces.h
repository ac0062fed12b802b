#pragma once
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>

// Key/value bag carried by every function-view item; travels with the item to the host.
class InfoBag {
public:
    virtual ~InfoBag() = default;
    virtual QVariant Value(const QString &key) const = 0;
    virtual QVariant GetValue(const QString &key, const QVariant &defaultValue) const = 0;
    virtual void SetValue(const QString &key, const QVariant &value) = 0;
};

class FuncViewItem {
public:
    virtual ~FuncViewItem() = default;
    virtual QString Name() const = 0;
    virtual void SetName(const QString &name) = 0;
    virtual QString Key() const = 0;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetImagePath(const QString &path) = 0;
    virtual void SetOpenParam(const QString &param) = 0;
    virtual void SetState(qint32 state) = 0;
    virtual void SetOpenAction(qint32 action) = 0;
    virtual QImage Picture() const = 0;
    virtual void SetPicture(const QImage &picture) = 0;
    virtual InfoBag &Info() = 0;
    virtual const InfoBag &Info() const = 0;
    QVariant Info(const QString &key) const { return Info().Value(key); }
    void SetInfo(const QString &key, const QVariant &value) { Info().SetValue(key, value); }
};

// The item collection of one pane. Items are owned by the collection.
class FuncViewItems {
public:
    virtual ~FuncViewItems() = default;
    virtual FuncViewItem *Add(const QString &key) = 0;
    virtual bool Exists(const QString &key) const = 0;
    virtual FuncViewItem *Item(const QString &key) const = 0; // nullptr when absent
    virtual void Remove(const QString &key) = 0;
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual FuncViewItem *ItemAt(int index) const = 0; // 0-based, in insertion order
    virtual qint32 Mode() const = 0;                   // 0 normal, 1 shortcut mode, 2 delete mode
    virtual void SetMode(qint32 mode) = 0;
    virtual FuncViewItem *SelectedItem() const = 0;    // nullptr when none
};

// Look settings of a pane, and its items.
class FuncViewPanel {
public:
    virtual ~FuncViewPanel() = default;
    virtual void SetForeColor(quint32 bgrColor) = 0;
    virtual void SetItemWidth(int v) = 0;
    virtual void SetItemHeight(int v) = 0;
    virtual int ItemHeight() const = 0;
    virtual void SetItemHSpacing(int v) = 0;
    virtual void SetItemVSpacing(int v) = 0;
    virtual int ItemVSpacing() const = 0;
    virtual void SetIconCaptionGap(int v) = 0;
    virtual void SetItemIconSize(int v) = 0;
    virtual void SetItemIconAlign(int v) = 0;
    virtual void SetFlag(int v) = 0;
    virtual void SetItemArrange(int v) = 0;
    virtual void SetPaddings(int v) = 0;     // left, top, right and bottom at once
    virtual int Padding() const = 0;
    virtual void SetItemPaddings(int v) = 0; // the four item paddings at once
    virtual void SetBackPicture(int index, const QImage &picture) = 0;
    virtual void SetSidePicture(int index, const QImage &picture) = 0;
    virtual FuncViewItems &Items() = 0;
};

class FuncViewMenuItem {
public:
    virtual ~FuncViewMenuItem() = default;
    virtual QString Key() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

class FuncViewMenu {
public:
    virtual ~FuncViewMenu() = default;
    virtual FuncViewMenuItem *Add(const QString &key) = 0;
    virtual int Count() const = 0;
    virtual FuncViewMenuItem *At(int index) const = 0; // 0-based
};
