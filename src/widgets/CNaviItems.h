#pragma once
#include "CNaviItem.h"
#include <memory>
#include <vector>

using CNaviItemPtr = std::shared_ptr<CNaviItem>;

// The ordered tabs of a bar: positions 1..Count, no keys. Tabs are shared references, so a
// page may keep one it added; AddObj may even hold one object twice.
class CNaviItems {
public:
    qint16 Count() const { return qint16(m_items.size()); }
    CNaviItemPtr Add(const QString &vName, const QString &vCaption);
    void AddObj(const CNaviItemPtr &vObj);
    CNaviItemPtr Item(qint16 Index) const; // no object outside 1..Count
    void Remove(qint16 Index);             // renumbers the tabs behind it
    void Clear();
    qint16 Find(const QString &vName) const; // first exact match, or -1
    static void CopyItem(CNaviItem &vTo, const CNaviItem &vFrom);

    // Enumeration in list order.
    std::vector<CNaviItemPtr>::const_iterator begin() const { return m_items.begin(); }
    std::vector<CNaviItemPtr>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<CNaviItemPtr> m_items;
};
