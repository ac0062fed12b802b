/*
 * Replaces the message box handler while a recorder lives, logging each request and returning a
 * queued or default answer.
 */
#include "MsgBoxRecorder.h"

namespace {
MsgBoxRecorder *g_global = nullptr;
}

static int firstButton(int buttons)
{
    switch (buttons) {
    case MsgBox::AbortRetryIgnore: return MsgBox::Abort;
    case MsgBox::YesNoCancel:
    case MsgBox::YesNo: return MsgBox::Yes;
    case MsgBox::RetryCancel: return MsgBox::Retry;
    default: return MsgBox::OK;
    }
}

MsgBoxRecorder::MsgBoxRecorder()
{
    m_previous = MsgBox::SetHandler([this](const MsgBox::Request &r) {
        m_boxes.append(r);
        if (!m_answers.empty()) {
            const int a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        return firstButton(r.buttons());
    });
    // Only the first recorder becomes the global one; later, nested ones leave it alone.
    if (!g_global)
        g_global = this;
}

MsgBoxRecorder::~MsgBoxRecorder()
{
    // Each recorder restores the handler it found, so nested ones must end in reverse order.
    MsgBox::SetHandler(std::move(m_previous));
    if (g_global == this)
        g_global = nullptr;
}

QStringList MsgBoxRecorder::Texts() const
{
    QStringList out;
    for (const auto &b : m_boxes)
        out << b.text;
    return out;
}

MsgBoxRecorder *MsgBoxRecorder::Global()
{
    return g_global;
}
