#pragma once
// The data side of the function-view pane: info bags, items, the item collection and the menu.
#include "host/FuncViewInterfaces.h"
#include <QHash>
#include <QList>
#include <QPair>
#include <functional>
#include <memory>
#include <vector>

// Values keep the order in which their keys were first set, so they reach the host in that order.
class FvInfoBag : public InfoBag {
public:
    QVariant Value(const QString &key) const override;
    QVariant GetValue(const QString &key, const QVariant &defaultValue) const override;
    void SetValue(const QString &key, const QVariant &value) override;
    QStringList Keys() const;

private:
    QList<QPair<QString, QVariant>> m_values;
};

class FvItem : public FuncViewItem {
public:
    explicit FvItem(QString key, std::function<void()> changed);
    QString Name() const override { return m_name; }
    void SetName(const QString &name) override { m_name = name; }
    QString Key() const override { return m_key; }
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString &caption) override;
    void SetImagePath(const QString &path) override;
    void SetOpenParam(const QString &param) override { m_openParam = param; }
    void SetState(qint32 state) override { m_state = state; }
    void SetOpenAction(qint32 action) override { m_openAction = action; }
    QImage Picture() const override { return m_picture; }
    void SetPicture(const QImage &picture) override;
    InfoBag &Info() override { return m_info; }
    const InfoBag &Info() const override { return m_info; }
    using FuncViewItem::Info;

    // Read side of the write-only members, for the host and the tests.
    QString ImagePath() const { return m_imagePath; }
    QString OpenParam() const { return m_openParam; }
    qint32 State() const { return m_state; }
    qint32 OpenAction() const { return m_openAction; }
    // The picture drawn: Picture, else the file at ImagePath.
    QImage Icon() const;
    // Whether the info "ExistsDesk" is 1; a missing or unreadable value is not.
    bool OnDesk() const;

private:
    QString m_key, m_name, m_caption, m_imagePath, m_openParam;
    qint32 m_state = 0, m_openAction = 0;
    QImage m_picture;
    mutable QImage m_fileIcon;
    mutable bool m_fileIconRead = false;
    FvInfoBag m_info;
    std::function<void()> m_changed;
};

// Items in insertion order, unique by exact key. Tells its owner about every visible change.
class FvItems : public FuncViewItems {
public:
    struct Listener {
        std::function<void()> itemsChanged; // added, removed, cleared, caption or picture
        std::function<void()> modeChanged;
    };
    explicit FvItems(Listener listener) : m_listener(std::move(listener)) {}

    FuncViewItem *Add(const QString &key) override; // a key already held raises KeyInUse (457)
    bool Exists(const QString &key) const override { return m_byKey.contains(key); }
    FuncViewItem *Item(const QString &key) const override;
    void Remove(const QString &key) override;
    void Clear() override;
    int Count() const override { return int(m_items.size()); }
    FuncViewItem *ItemAt(int index) const override;
    qint32 Mode() const override { return m_mode; }
    void SetMode(qint32 mode) override;
    FuncViewItem *SelectedItem() const override;

    FvItem *At(int index) const; // 0-based, nullptr outside
    int IndexOf(const FuncViewItem *item) const; // -1 when not held
    int SelectedIndex() const { return m_selected; }
    void SetSelectedIndex(int index);

private:
    void reindex();
    std::vector<std::unique_ptr<FvItem>> m_items;
    QHash<QString, int> m_byKey;
    qint32 m_mode = 0;
    int m_selected = -1;
    Listener m_listener;
};

class FvMenuItem : public FuncViewMenuItem {
public:
    explicit FvMenuItem(QString key) : m_key(std::move(key)) {}
    QString Key() const override { return m_key; }
    void SetCaption(const QString &caption) override { m_caption = caption; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    QString Caption() const { return m_caption; }
    bool Enabled() const { return m_enabled; }

private:
    QString m_key, m_caption;
    bool m_enabled = true;
};

class FvMenu : public FuncViewMenu {
public:
    FuncViewMenuItem *Add(const QString &key) override;
    int Count() const override { return int(m_entries.size()); }
    FuncViewMenuItem *At(int index) const override { return Entry(index); }
    FvMenuItem *Entry(int index) const;

private:
    std::vector<std::unique_ptr<FvMenuItem>> m_entries;
};
