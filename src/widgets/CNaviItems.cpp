/*
 * Keeps the tabs in a vector addressed from 1, with Add and Remove holding each tab's Index equal
 * to its position. AddObj stores the reference as it comes, Index and null included, which is why
 * the loops here test for null.
 */
#include "CNaviItems.h"

CNaviItemPtr CNaviItems::Add(const QString &vName, const QString &vCaption)
{
    auto item = std::make_shared<CNaviItem>();
    item->SetIndex(qint16(Count() + 1));
    item->SetName(vName);
    item->SetCaption(vCaption);
    m_items.push_back(item);
    return item;
}

void CNaviItems::AddObj(const CNaviItemPtr &vObj)
{
    m_items.push_back(vObj);
}

CNaviItemPtr CNaviItems::Item(qint16 Index) const
{
    if (Index < 1 || Index > Count())
        return nullptr;
    return m_items[size_t(Index - 1)];
}

void CNaviItems::Remove(qint16 Index)
{
    if (Index < 1 || Index > Count())
        return;
    m_items.erase(m_items.begin() + (Index - 1));
    // Removing tab 2 of 4 turns the old 3 and 4 into 2 and 3.
    for (qint16 i = Index; i <= Count(); ++i)
        if (m_items[size_t(i - 1)])
            m_items[size_t(i - 1)]->SetIndex(i);
}

void CNaviItems::Clear()
{
    while (!m_items.empty())
        m_items.pop_back();
}

qint16 CNaviItems::Find(const QString &vName) const
{
    for (qint16 i = 1; i <= Count(); ++i)
        if (m_items[size_t(i - 1)] && m_items[size_t(i - 1)]->Name() == vName)
            return i;
    return -1;
}

// Index is copied as well, so a caller that swaps the contents of two listed tabs must set both
// indexes again.
void CNaviItems::CopyItem(CNaviItem &vTo, const CNaviItem &vFrom)
{
    vTo.SetIndex(vFrom.Index());
    vTo.SetName(vFrom.Name());
    vTo.SetCaption(vFrom.Caption());
    vTo.SetTag(vFrom.Tag());
    vTo.SetLeft(vFrom.Left());
    vTo.SetTop(vFrom.Top());
    vTo.SetWidth(vFrom.Width());
    vTo.SetHeight(vFrom.Height());
    vTo.SetStatus(vFrom.Status());
}
