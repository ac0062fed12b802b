#pragma once
#include <memory>

class DemoData;
class FuncView;
class FuncViewPanel;

// The item pane of the demo host's "Desktop" page: the user's desk items, read again from the
// company database at every refresh, so the library can ask whether the page holds a key.
// Not shown while the demo host has no windows.
class DemoDesktop {
public:
    explicit DemoDesktop(std::shared_ptr<DemoData> data);
    ~DemoDesktop();

    FuncViewPanel *Panel();
    void Reload();

private:
    std::shared_ptr<DemoData> m_data;
    std::unique_ptr<FuncView> m_view;
};
