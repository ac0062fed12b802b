#include "platform/msgbox/MsgBox.h"
#include "support/MsgBoxRecorder.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows the real box (no handler), presses the given button once it is up, and returns the answer.
struct Shown {
    int result = -1;
    QString title, text;
    QStringList buttons;
    QStringList captions;
};

Shown showAndPress(int style, QMessageBox::StandardButton press, const QString &title = QString())
{
    Shown shown;
    const MsgBox::Handler recorder = MsgBox::SetHandler({});
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        shown.title = box->windowTitle();
        shown.text = box->text();
        for (QAbstractButton *b : box->buttons())
            shown.buttons << QString::number(int(box->standardButton(b)));
        for (QMessageBox::StandardButton sb : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Abort,
                                               QMessageBox::Retry, QMessageBox::Ignore, QMessageBox::Cancel})
            if (QAbstractButton *b = box->button(sb))
                shown.captions << b->text();
        if (QAbstractButton *b = box->button(press))
            b->click();
        else
            box->reject();
    });
    timer->start(5);
    shown.result = MsgBox::Show(QStringLiteral("text"), style, title);
    delete timer;
    MsgBox::SetHandler(recorder);
    return shown;
}

struct ButtonCase {
    const char *name;
    friend void PrintTo(const ButtonCase &c, std::ostream *os) { *os << c.name; }
    int style;
    QMessageBox::StandardButton press;
    int expected;
    int buttonCount;
    const char *captions; // the buttons' texts: OK, Yes, No, Abort, Retry, Ignore, Cancel as present
};

class RealBox : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(RealBox, AnswersTheButtonPressed)
{
    const ButtonCase &c = GetParam();
    const Shown shown = showAndPress(c.style, c.press);
    EXPECT_EQ(shown.result, c.expected);
    EXPECT_EQ(shown.buttons.size(), c.buttonCount);
    EXPECT_EQ(shown.captions.join(QLatin1Char('|')), QString::fromUtf8(c.captions)) << "the host's own language";
    EXPECT_EQ(shown.text, QStringLiteral("text"));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, RealBox,
    ::testing::Values(ButtonCase{"OKOnly", MsgBox::OKOnly, QMessageBox::Ok, MsgBox::OK, 1, "确定"},
                      ButtonCase{"OKCancelCancel", MsgBox::OKCancel | MsgBox::Question, QMessageBox::Cancel,
                                 MsgBox::Cancel, 2, "确定|取消"},
                      ButtonCase{"AbortRetryIgnoreIgnore", MsgBox::AbortRetryIgnore, QMessageBox::Ignore,
                                 MsgBox::Ignore, 3, "终止(&A)|重试(&R)|忽略(&I)"},
                      ButtonCase{"YesNoCancelNo", MsgBox::YesNoCancel, QMessageBox::No, MsgBox::No, 3, "是(&Y)|否(&N)|取消"},
                      ButtonCase{"YesNoYes", MsgBox::YesNo | MsgBox::Exclamation, QMessageBox::Yes, MsgBox::Yes, 2, "是(&Y)|否(&N)"},
                      ButtonCase{"RetryCancelRetry", MsgBox::RetryCancel | MsgBox::Critical, QMessageBox::Retry,
                                 MsgBox::Retry, 2, "重试(&R)|取消"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RealBoxTitle, EmptyTitleIsTheLibrarysName)
{
    EXPECT_EQ(showAndPress(MsgBox::OKOnly, QMessageBox::Ok).title, QStringLiteral("OrbaDeDizuv"));
    EXPECT_EQ(showAndPress(MsgBox::OKOnly, QMessageBox::Ok, QStringLiteral("信息提示")).title,
              QStringLiteral("信息提示"));
}

} // namespace

namespace {

// An answer one test leaves unused must not answer the next test's box.
TEST(RecorderBetweenTests, AnAnswerLeftUnusedIsForgottenWhenTheNextTestStarts)
{
    ASSERT_NE(MsgBoxRecorder::Global(), nullptr);
    MsgBoxRecorder::Global()->Answer(MsgBox::No);
    ResetBoxesAtTestStart().OnTestStart(*::testing::UnitTest::GetInstance()->current_test_info());
    EXPECT_EQ(MsgBox::Show(QStringLiteral("again?"), MsgBox::YesNo), MsgBox::Yes) << "the box's first button";
    EXPECT_EQ(MsgBoxRecorder::Global()->Texts(), QStringList{QStringLiteral("again?")});
}

} // namespace
