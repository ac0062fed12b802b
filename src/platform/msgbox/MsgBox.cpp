#include "MsgBox.h"
#include <QAbstractButton>
#include <QMessageBox>
#include <vector>

namespace MsgBox {
namespace {

// The slot is a function-local static, built on first use, so code running during static
// initialisation elsewhere can already set a handler.
Handler &handler()
{
    static Handler h;
    return h;
}

QString buttonCaption(int answer)
{
    switch (answer) {
    case OK: return QStringLiteral("确定");
    case Cancel: return QStringLiteral("取消");
    case Abort: return QStringLiteral("终止(&A)");
    case Retry: return QStringLiteral("重试(&R)");
    case Ignore: return QStringLiteral("忽略(&I)");
    case Yes: return QStringLiteral("是(&Y)");
    case No: return QStringLiteral("否(&N)");
    default: return QString();
    }
}

int showReal(const Request &r, QWidget *parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(r.title);
    box.setText(r.text);
    switch (r.icon()) {
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton qt; int result; };
    std::vector<B> buttons;
    switch (r.buttons()) {
    case OKCancel: buttons = {{QMessageBox::Ok, OK}, {QMessageBox::Cancel, Cancel}}; break;
    case AbortRetryIgnore: buttons = {{QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry}, {QMessageBox::Ignore, Ignore}}; break;
    case YesNoCancel: buttons = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancel}}; break;
    case YesNo: buttons = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}}; break;
    case RetryCancel: buttons = {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, Cancel}}; break;
    default: buttons = {{QMessageBox::Ok, OK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const B &b : buttons)
        set |= b.qt;
    box.setStandardButtons(set);
    // The host runs in Chinese; Qt's own button texts would be English without its translations.
    for (const B &b : buttons)
        box.button(b.qt)->setText(buttonCaption(b.result));
    box.setDefaultButton(buttons.front().qt);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const B &b : buttons)
        if (b.qt == pressed)
            return b.result;
    // Closed without a button: the cancelling answer where there is one.
    return r.buttons() == YesNo ? No : (r.buttons() == OKOnly ? OK : Cancel);
}

} // namespace

int Show(const QString &text, int style, const QString &title, QWidget *parent)
{
    Request r{text, style, title.isEmpty() ? DefaultTitle : title};
    if (handler())
        return handler()(r);
    return showReal(r, parent);
}

Handler SetHandler(Handler h)
{
    // A moved-from std::function has an unspecified state, so the slot must be assigned again
    // before anyone reads it.
    Handler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

} // namespace MsgBox
