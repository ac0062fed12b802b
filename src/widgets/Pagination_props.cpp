// The pager's persisted look properties.
#include "platform/picture/Picture.h"
#include "widgets/Pagination.h"

namespace {

// One row ties a bag name to the field it fills and to the value used when the name is missing.
struct IntProperty {
    const char *name;
    qint32 Pagination::*field;
    qint32 defaultValue;
};
// Kept apart from the integers because the fields are quint32 and are read with toUInt.
struct ColourProperty {
    const char *name;
    quint32 Pagination::*field;
    quint32 defaultValue;
};

} // namespace

// Member pointers into private fields: the tables live in a member function's scope.
void Pagination::ReadProperties(const QVariantMap &bag)
{
    // The defaults repeat the initial values in the class, and the names must match those in
    // WriteProperties; a new property has to be added in all three places.
    const IntProperty ints[] = {
        {"Alignment", &Pagination::m_Alignment, 0},          {"TransparenceAlpha", &Pagination::m_TransparenceAlpha, 100},
        {"MarginH", &Pagination::m_MarginH, 4},              {"MarginV", &Pagination::m_MarginV, 4},
        {"PageEnnerHSpace", &Pagination::m_PageEnnerHSpace, 4}, {"PageEnnerVSpace", &Pagination::m_PageEnnerVSpace, 4},
        {"PagesSpace", &Pagination::m_PagesSpace, 8},
    };
    // Blue is the high byte and red the low one, so 0xFF is pure red.
    const ColourProperty colours[] = {
        {"PageBorderColor", &Pagination::m_PageBorderColor, 0xC3C3C3},
        {"PageForeColor", &Pagination::m_PageForeColor, 0},
        {"SelectedPageBackColor", &Pagination::m_SelectedPageBackColor, 0x808080},
        {"SelectedPageForeColor", &Pagination::m_SelectedPageForeColor, 0xFF},
        {"EnabledButtonForeColor", &Pagination::m_EnabledButtonForeColor, 0},
        {"DisenabledButtonForeColor", &Pagination::m_DisenabledButtonForeColor, 0xC0C0C0},
        {"BackColor", &Pagination::m_BackColor, 0xFFFFFF},
    };
    // A missing name resets its field instead of keeping the old value: a bag with only MarginH 10
    // sets MarginV back to 4. A name that is present but does not convert reads as 0, not as the
    // default.
    for (const auto &p : ints)
        this->*p.field = bag.contains(QLatin1String(p.name)) ? bag.value(QLatin1String(p.name)).toInt() : p.defaultValue;
    for (const auto &p : colours)
        this->*p.field = bag.contains(QLatin1String(p.name)) ? bag.value(QLatin1String(p.name)).toUInt() : p.defaultValue;
    m_Transparence = bag.value(QStringLiteral("Transparence"), false).toBool();
    // The fields are written directly, past the setters, so m_blend is rebuilt here and one
    // DrawPager serves all of them.
    m_blend = Picture::Blank(1, 1, Picture::FromBGR(m_SelectedPageBackColor));
    DrawPager();
}

// Writes every look property, defaults included, so ReadProperties restores the same look. Record
// count, page size and selected page are not part of it.
QVariantMap Pagination::WriteProperties() const
{
    return {
        {QStringLiteral("Alignment"), m_Alignment},
        {QStringLiteral("Transparence"), m_Transparence},
        {QStringLiteral("TransparenceAlpha"), m_TransparenceAlpha},
        {QStringLiteral("MarginH"), m_MarginH},
        {QStringLiteral("MarginV"), m_MarginV},
        {QStringLiteral("PageEnnerHSpace"), m_PageEnnerHSpace},
        {QStringLiteral("PageEnnerVSpace"), m_PageEnnerVSpace},
        {QStringLiteral("PagesSpace"), m_PagesSpace},
        {QStringLiteral("PageBorderColor"), m_PageBorderColor},
        {QStringLiteral("PageForeColor"), m_PageForeColor},
        {QStringLiteral("SelectedPageBackColor"), m_SelectedPageBackColor},
        {QStringLiteral("SelectedPageForeColor"), m_SelectedPageForeColor},
        {QStringLiteral("EnabledButtonForeColor"), m_EnabledButtonForeColor},
        {QStringLiteral("DisenabledButtonForeColor"), m_DisenabledButtonForeColor},
        {QStringLiteral("BackColor"), m_BackColor},
    };
}
