#pragma once
#include <QString>

// One tab of the navigation tab bar. The page sets Name, Caption and Tag; the bar owns the
// geometry (the caption text's box, in pixels) and Status.
class CNaviItem {
public:
    enum : qint32 { Normal = 0, Hover = 1, Selected = 2 };

    qint16 Index() const { return m_Index; }
    void SetIndex(qint16 v) { m_Index = v; }
    QString Name() const { return m_Name; }
    void SetName(const QString &v) { m_Name = v; }
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString &v) { m_Caption = v; }
    QString Tag() const { return m_Tag; }
    void SetTag(const QString &v) { m_Tag = v; }
    float Left() const { return m_Left; }
    void SetLeft(float v) { m_Left = v; }
    float Top() const { return m_Top; }
    void SetTop(float v) { m_Top = v; }
    float Width() const { return m_Width; }
    void SetWidth(float v) { m_Width = v; }
    float Height() const { return m_Height; }
    void SetHeight(float v) { m_Height = v; }
    qint32 Status() const { return m_Status; }
    void SetStatus(qint32 v) { m_Status = v; }

private:
    qint16 m_Index = 0;
    QString m_Name, m_Caption, m_Tag;
    float m_Left = 0, m_Top = 0, m_Width = 0, m_Height = 0;
    qint32 m_Status = 0;
};
