#pragma once
#include <QString>
#include <functional>

class QWidget;

// Every message box of the library goes through here, so tests can record and answer them.
namespace MsgBox {

// Buttons and icons combine like the host's own box style flags.
enum Style : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
};
enum Result : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

inline const QString DefaultTitle = QStringLiteral("OrbaDeDizuv");

struct Request {
    QString text;
    int style = OKOnly;
    QString title;
    int buttons() const { return style & 0x0F; }
    int icon() const { return style & 0xF0; }
};

using Handler = std::function<int(const Request &)>;

// Shows a box and returns the button pressed. An empty title gives the library's name.
int Show(const QString &text, int style = OKOnly, const QString &title = QString(), QWidget *parent = nullptr);

// Replaces the real boxes (tests); an empty handler restores them. Returns the previous one.
Handler SetHandler(Handler handler);

} // namespace MsgBox
