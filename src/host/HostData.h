#pragma once
#include <QString>
#include <QVariant>

class FuncViewItem;

// The frame's data service: the host's own desktop items, usage log and app registry.
class HostData {
public:
    virtual ~HostData() = default;
    virtual bool AddDeskItem(FuncViewItem *item) = 0;
    virtual bool RemoveDeskItem(FuncViewItem *item) = 0;
    virtual void WriteAppLog(const QString &funcKey, const QString &logText, const QVariant &visitPos) = 0;
    virtual void ReportAction(const QString &funcCode, const QString &actionText) = 0;
    // Result taken as Boolean: True when the host registered the app of the unpacked config.xml.
    virtual QVariant SetupAppInfo(const QString &configPath) = 0;
};
