#pragma once
// A recording fake of the host's objects: every call is recorded in order, answers are set per test.
#include "host/FuncViewInterfaces.h"
#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/HostLogin.h"
#include "host/HostTab.h"
#include "support/QtPrinters.h" // the fake host's calls are compared as texts and values
#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class FuncView;
class QWidget;

// One logged call. args keeps the QVariants themselves, so a test can compare values and types
// where text() would flatten them.
struct FakeCall {
    QString object; // "Tab", "Frame", "Data", "Login" (pages other than the main tab: "Page:<name>")
    QString member;
    QVariantList args;
    QString text() const; // "Tab.FireRaiseError(5,,boom)"
};

class FakeHost;

// In-memory info bag and item, for tests that hand items to the host or to the library.
class FakeInfoBag : public InfoBag {
public:
    // An absent key gives an invalid QVariant.
    QVariant Value(const QString &key) const override { return m_values.value(key); }
    // The default is used only when the key is absent; a null value that was stored comes back as
    // null.
    QVariant GetValue(const QString &key, const QVariant &d) const override { return m_values.value(key, d); }
    void SetValue(const QString &key, const QVariant &value) override { m_values.insert(key, value); }
    QMap<QString, QVariant> m_values;
};

// What the library sets on an item lands in public fields. Image path, open parameter, state and
// open action get no getter in this class, so tests read those fields directly.
class FakeFuncViewItem : public FuncViewItem {
public:
    explicit FakeFuncViewItem(QString key = QString()) : m_key(std::move(key)) {}
    QString Name() const override { return m_name; }
    void SetName(const QString &n) override { m_name = n; }
    QString Key() const override { return m_key; }
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString &c) override { m_caption = c; }
    void SetImagePath(const QString &p) override { m_imagePath = p; }
    void SetOpenParam(const QString &p) override { m_openParam = p; }
    void SetState(qint32 s) override { m_state = s; }
    void SetOpenAction(qint32 a) override { m_openAction = a; }
    QImage Picture() const override { return m_picture; }
    void SetPicture(const QImage &p) override { m_picture = p; }
    // Hands out the item's own bag, so writes through the reference change the item, and the
    // reference is good only while the item lives. These two overrides would hide any other Info
    // overloads of the base; the using line below keeps them callable.
    InfoBag &Info() override { return m_info; }
    const InfoBag &Info() const override { return m_info; }
    using FuncViewItem::Info;

    QString m_key, m_name, m_caption, m_imagePath, m_openParam;
    qint32 m_state = 0, m_openAction = 0;
    QImage m_picture;
    FakeInfoBag m_info;
};

class FakeLogin : public HostLogin {
public:
    explicit FakeLogin(FakeHost *host) : m_host(host) {}
    QString ProductID() const override { return get("ProductID"); }
    QString ProductVersion() const override { return get("ProductVersion"); }
    QString ClientUserID() const override { return get("ClientUserID"); }
    QString ServiceAccount() const override { return get("ServiceAccount"); }
    QString ConnectString() const override { return get("ConnectString"); }
    QString ServiceSession() const override { return get("ServiceSession"); }
    QString AppPlatPath() const override { return get("AppPlatPath"); }
    // Absent or non-numeric text gives 0, the same answer as the default entry.
    qint32 DataBaseType() const override { return get("DataBaseType").toInt(); }
    void ShowLogin(QVariant &result) override;

    std::function<void()> onShowLogin; // runs inside ShowLogin, after the call is recorded
    QMap<QString, QString> values{{"ProductID", "PXB-01"}, {"ProductVersion", "12.0"},
                                  {"ClientUserID", "1"}, {"DataBaseType", "0"}};

private:
    QString get(const char *name) const;
    FakeHost *m_host;
};

class FakeData : public HostData {
public:
    explicit FakeData(FakeHost *host) : m_host(host) {}
    bool AddDeskItem(FuncViewItem *item) override;
    bool RemoveDeskItem(FuncViewItem *item) override;
    void WriteAppLog(const QString &funcKey, const QString &logText, const QVariant &visitPos) override;
    void ReportAction(const QString &funcCode, const QString &actionText) override;
    QVariant SetupAppInfo(const QString &configPath) override;

    bool addDeskItemAnswer = true;
    bool removeDeskItemAnswer = true;
    // When set, RemoveDeskItem asks it instead of giving removeDeskItemAnswer.
    std::function<bool(FuncViewItem *)> removeDeskItem;
    QVariant setupAppInfoAnswer = true;
    // When set, SetupAppInfo asks it instead of giving setupAppInfoAnswer.
    std::function<QVariant(const QString &)> setupAppInfo;

private:
    FakeHost *m_host;
};

class FakeTab : public HostTab {
public:
    FakeTab(FakeHost *host, QString object) : m_host(host), m_object(std::move(object)) {}
    FuncViewPanel *ItemView() override;
    std::shared_ptr<HostFrame> Frame() override;
    void FireRefresh(bool reload) override;
    void OpenApp(const QString &appId) override;
    void OpenItem(FuncViewItem *item, qint32 flags) override;
    void FireRaiseError(qint32 number, const QString &source, const QString &description) override;
    void RegisterWindow(QWidget *window) override;

    FuncViewPanel *itemView = nullptr; // what ItemView gives; unset on "Desktop": the host's real pane
    bool hasFrame = true;
    // Runs after a report is recorded: a host may act on it (close the page that reported).
    std::function<void(qint32 number)> onRaiseError;

private:
    FakeHost *m_host;
    // Becomes FakeCall::object for what this tab records.
    QString m_object;
};

class FakeFrame : public HostFrame {
public:
    explicit FakeFrame(FakeHost *host) : m_host(host) {}
    std::shared_ptr<HostTab> Page(const QString &name) override;
    std::shared_ptr<HostData> Data() override;
    std::shared_ptr<HostLogin> Login() override;
    QWidget *hWnd() override;
    void FireRaiseError(qint32 number, const QString &source, const QString &description) override;

    QWidget *window = nullptr; // what hWnd gives; unset: the host's real frame widget

private:
    FakeHost *m_host;
};

class FakeHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost &) = delete;
    FakeHost &operator=(const FakeHost &) = delete;
    std::shared_ptr<FakeTab> tab;     // the tab the library is opened in
    std::shared_ptr<FakeFrame> frame;
    std::shared_ptr<FakeLogin> login;
    std::shared_ptr<FakeData> data;

    // The frame's page of that name; made on first use ("Desktop", "BaseInfo", ...).
    std::shared_ptr<FakeTab> page(const QString &name);
    // Checked without regard to case on every request, before the cache. Taking a name out hides
    // its page even if it was made earlier; putting it back gives the same object again.
    QStringList knownPages{"Desktop", "BaseInfo", "SeqBook", "Report"};

    // The frame's window (a real top-level widget, 1024 x 768, not shown until a test shows it)
    // and the "Desktop" page's item pane (a real function-view pane, a drop target for drags);
    // each made on first use.
    QWidget *frameWidget();
    FuncView *desktopView();

    // The live log, not a copy: later calls add to it and clearCalls empties it. callsOf and
    // callTexts give copies that stay as they were.
    const std::vector<FakeCall> &calls() const { return m_calls; }
    std::vector<FakeCall> callsOf(const QString &member) const;
    QStringList callTexts() const;
    // Empties the log only; pages and answers set by the test remain.
    void clearCalls() { m_calls.clear(); }
    void record(const QString &object, const QString &member, QVariantList args = {});

private:
    std::vector<FakeCall> m_calls;
    std::map<QString, std::shared_ptr<FakeTab>> m_pages;
    std::unique_ptr<QWidget> m_frameWidget;
    std::unique_ptr<FuncView> m_desktopView;
};
