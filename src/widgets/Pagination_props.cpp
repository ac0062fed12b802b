// The pager's persisted look properties.
#include "platform/picture/Picture.h"
#include "widgets/Pagination.h"

template <typename Self, typename Visit> void Pagination::ForEachLookProperty(Self &self, Visit &&visit)
{
    visit("Alignment", self.m_Alignment, qint32(0));
    visit("Transparence", self.m_Transparence, false);
    visit("TransparenceAlpha", self.m_TransparenceAlpha, qint32(100));
    visit("MarginH", self.m_MarginH, qint32(4));
    visit("MarginV", self.m_MarginV, qint32(4));
    visit("PageEnnerHSpace", self.m_PageEnnerHSpace, qint32(4));
    visit("PageEnnerVSpace", self.m_PageEnnerVSpace, qint32(4));
    visit("PagesSpace", self.m_PagesSpace, qint32(8));
    visit("PageBorderColor", self.m_PageBorderColor, quint32(0xC3C3C3));
    visit("PageForeColor", self.m_PageForeColor, quint32(0));
    visit("SelectedPageBackColor", self.m_SelectedPageBackColor, quint32(0x808080));
    visit("SelectedPageForeColor", self.m_SelectedPageForeColor, quint32(0xFF));
    visit("EnabledButtonForeColor", self.m_EnabledButtonForeColor, quint32(0));
    visit("DisenabledButtonForeColor", self.m_DisenabledButtonForeColor, quint32(0xC0C0C0));
    visit("BackColor", self.m_BackColor, quint32(0xFFFFFF));
}

void Pagination::ResetLook()
{
    ForEachLookProperty(*this, [](const char *, auto &field, auto defaultValue) { field = defaultValue; });
}

void Pagination::ReadProperties(const QVariantMap &bag)
{
    ForEachLookProperty(*this, [&](const char *name, auto &field, auto defaultValue) {
        const QString key = QLatin1String(name);
        field = bag.contains(key) ? bag.value(key).template value<decltype(defaultValue)>() : defaultValue;
    });
    m_blend = Picture::Blank(1, 1, Picture::FromBGR(m_SelectedPageBackColor));
    DrawPager();
}

QVariantMap Pagination::WriteProperties() const
{
    QVariantMap bag;
    ForEachLookProperty(*this, [&](const char *name, const auto &field, auto) {
        bag.insert(QLatin1String(name), field);
    });
    return bag;
}
