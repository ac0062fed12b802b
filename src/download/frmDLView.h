#pragma once
#include <QIcon>
#include <QMap>
#include <QPointer>
#include <QWidget>

class CDLTask;
class CDLTasks;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The download list window: one row per task of a queue, following the queue's reports.
// One window per thread; it is deleted when closed.
class frmDLView : public QWidget {
    Q_OBJECT
public:
    enum Column { ColFile, ColSize, ColSpeed, ColProgress, ColUsed, ColRemain, ColError, ColumnCount };
    static constexpr int TagRole = Qt::UserRole;

    explicit frmDLView(QWidget *parent = nullptr);
    ~frmDLView() override;

    // The loaded window of this thread, or nullptr.
    static frmDLView *Instance();

    // The queue to show; set before the window is shown. Rows are made when it is first shown.
    void SetDLs(CDLTasks *queue);
    CDLTasks *DLs() const { return m_DLs; }

    QTreeWidget *LV() const { return m_LV; }
    QLabel *lbUseTime() const { return m_lbUseTime; }
    // The status icons by key ("w", "d", "s", "f", "r"); null icons when the pictures are missing.
    QIcon StatusIcon(const QString &key) const { return m_ImageList1.value(key); }
    static QString StatusKey(qint32 status);
    static QString Progress(qint32 downSize, qint32 fileSize);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Load();
    void loadImages();
    QTreeWidgetItem *rowFor(const QString &taskKey) const;
    QTreeWidgetItem *appendRow(CDLTask *task);
    void refreshRow(QTreeWidgetItem *row, CDLTask *task);
    void showUseTime();
    void onCompleted(CDLTask *task);
    void onDownRate(CDLTask *task);

    QPointer<CDLTasks> m_DLs;
    QTreeWidget *m_LV = nullptr;
    QLabel *m_lbUseTime = nullptr;
    QMap<QString, QIcon> m_ImageList1;
    bool m_loaded = false;
};
