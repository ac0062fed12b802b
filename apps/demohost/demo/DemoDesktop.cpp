/*
 * Fills the demo desktop's pane from the data service and hands that pane out as a FuncViewPanel.
 * The FuncView is made once and kept, so a panel pointer handed out earlier stays valid while
 * Reload empties and refills its items.
 */
#include "DemoDesktop.h"
#include "DemoData.h"

#include "platform/funcview/FuncView.h"

#include <QImage>

DemoDesktop::DemoDesktop(std::shared_ptr<DemoData> data) : m_data(std::move(data)), m_view(std::make_unique<FuncView>()) {}

DemoDesktop::~DemoDesktop() = default;

FuncViewPanel *DemoDesktop::Panel() { return m_view.get(); }

void DemoDesktop::Reload()
{
    FuncViewItems &items = m_view->Items();
    items.Clear();
    for (const DemoData::DeskItem &desk : m_data->DeskItems()) {
        // Item names are the keys of the pane: of two rows with one name the first stays.
        if (desk.name.isEmpty() || items.Exists(desk.name))
            continue;
        FuncViewItem *item = items.Add(desk.name);
        item->SetName(desk.name);
        item->SetCaption(desk.caption);
        item->SetOpenAction(desk.openAction);
        item->SetOpenParam(desk.openParam);
        if (!desk.image.isEmpty())
            item->SetPicture(QImage::fromData(desk.image));
        // FInfo is "key=value" pairs joined by "|"; values are not escaped, so a value runs to the next bar.
        for (const QString &pair : desk.info.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            // Split at the first "=": "Path=a=b" gives Path the value "a=b", "Path=" an empty
            // value, and "=x" is dropped for want of a key.
            const int eq = pair.indexOf(QLatin1Char('='));
            if (eq > 0)
                item->SetInfo(pair.left(eq), pair.mid(eq + 1));
        }
        if (const QVariant path = item->Info(QStringLiteral("ImagePath")); path.isValid())
            item->SetImagePath(path.toString());
    }
    m_view->Redraw();
}
