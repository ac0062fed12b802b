#pragma once
#include "platform/msgbox/MsgBox.h"
#include <QList>
#include <deque>
#include <gtest/gtest.h>

// Records every message box and answers it without showing anything.
// Answers queued with Answer() are used first; otherwise the box's first button.
class MsgBoxRecorder {
public:
    MsgBoxRecorder();
    ~MsgBoxRecorder();
    MsgBoxRecorder(const MsgBoxRecorder &) = delete;
    MsgBoxRecorder &operator=(const MsgBoxRecorder &) = delete;

    void Answer(int result) { m_answers.push_back(result); }
    const QList<MsgBox::Request> &Boxes() const { return m_boxes; }
    QStringList Texts() const;
    void Clear() { m_boxes.clear(); }
    // Forgets the boxes and any answer not used yet (the test main, before each test).
    void Reset()
    {
        m_boxes.clear();
        m_answers.clear();
    }

    // The recorder the test main installs; each test starts with it empty and with no answers queued.
    static MsgBoxRecorder *Global();

private:
    QList<MsgBox::Request> m_boxes;
    std::deque<int> m_answers;
    MsgBox::Handler m_previous;
};

// The test main's listener: the global recorder starts each test empty and with no answers queued.
class ResetBoxesAtTestStart : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (auto *r = MsgBoxRecorder::Global())
            r->Reset();
    }
};
