#include "FvItems.h"
#include "platform/picture/Picture.h"
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"

QVariant FvInfoBag::Value(const QString &key) const
{
    return GetValue(key, QVariant());
}

QVariant FvInfoBag::GetValue(const QString &key, const QVariant &defaultValue) const
{
    for (const auto &kv : m_values)
        if (kv.first == key)
            return kv.second;
    return defaultValue;
}

void FvInfoBag::SetValue(const QString &key, const QVariant &value)
{
    for (auto &kv : m_values) {
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    }
    m_values.append({key, value});
}

QStringList FvInfoBag::Keys() const
{
    QStringList keys;
    for (const auto &kv : m_values)
        keys << kv.first;
    return keys;
}

// A new item is named after its key; the owner may rename it.
FvItem::FvItem(QString key, std::function<void()> changed)
    : m_key(std::move(key)), m_name(m_key), m_changed(std::move(changed))
{
}

void FvItem::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_changed();
}

void FvItem::SetImagePath(const QString &path)
{
    m_imagePath = path;
    m_fileIconRead = false;
    m_fileIcon = QImage();
    m_changed();
}

void FvItem::SetPicture(const QImage &picture)
{
    m_picture = picture;
    m_changed();
}

QImage FvItem::Icon() const
{
    if (!m_picture.isNull() || m_imagePath.isEmpty())
        return m_picture;
    if (!m_fileIconRead) {
        m_fileIconRead = true;
        m_fileIcon = Picture::LoadScaled(m_imagePath, -1, -1);
    }
    return m_fileIcon;
}

bool FvItem::OnDesk() const
{
    const QVariant v = m_info.Value(QStringLiteral("ExistsDesk"));
    if (Variant::IsNull(v))
        return false;
    qint32 n = 0;
    if (Trap([&] { n = Variant::ToLong(v); }).failed())
        return false;
    return n == 1;
}

FuncViewItem *FvItems::Add(const QString &key)
{
    if (m_byKey.contains(key))
        throw OrbaError::KeyInUse(QStringLiteral("FuncViewItems"));
    m_items.push_back(std::make_unique<FvItem>(key, [this] { m_listener.itemsChanged(); }));
    m_byKey.insert(key, int(m_items.size()) - 1);
    m_listener.itemsChanged();
    return m_items.back().get();
}

FuncViewItem *FvItems::Item(const QString &key) const
{
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.constEnd() ? nullptr : m_items[size_t(*it)].get();
}

void FvItems::Remove(const QString &key)
{
    const auto it = m_byKey.constFind(key);
    if (it == m_byKey.constEnd())
        return;
    const int index = *it;
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    m_items.erase(m_items.begin() + index);
    reindex();
    m_listener.itemsChanged();
}

void FvItems::Clear()
{
    m_items.clear();
    m_byKey.clear();
    m_selected = -1;
    m_listener.itemsChanged();
}

FuncViewItem *FvItems::ItemAt(int index) const
{
    return At(index);
}

FvItem *FvItems::At(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

int FvItems::IndexOf(const FuncViewItem *item) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)].get() == item)
            return i;
    return -1;
}

void FvItems::SetMode(qint32 mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_listener.modeChanged();
}

FuncViewItem *FvItems::SelectedItem() const
{
    return At(m_selected);
}

void FvItems::SetSelectedIndex(int index)
{
    m_selected = At(index) ? index : -1;
}

void FvItems::reindex()
{
    m_byKey.clear();
    for (int i = 0; i < Count(); ++i)
        m_byKey.insert(m_items[size_t(i)]->Key(), i);
}

FuncViewMenuItem *FvMenu::Add(const QString &key)
{
    m_entries.push_back(std::make_unique<FvMenuItem>(key));
    return m_entries.back().get();
}

FvMenuItem *FvMenu::Entry(int index) const
{
    return index >= 0 && index < Count() ? m_entries[size_t(index)].get() : nullptr;
}
