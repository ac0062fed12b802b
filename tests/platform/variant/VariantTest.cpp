/*
 * Checks conversions out of QVariant, the running of steps whose errors are collected, the numbers
 * and texts of the errors raised, and the replaceable tick counter. A conversion either gives a
 * value or raises an OrbaError, while RunSteps and Trap turn such an error into a StepResult that
 * the caller can inspect.
 */
#include "platform/error/OrbaError.h"
#include "platform/variant/Variant.h"
#include "platform/tick/Tick.h"
#include <gtest/gtest.h>
#include <functional>
#include <limits>

using namespace Variant;

TEST(Variant, NumbersFromValues)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and the text "-1.5" gives -2.
    // Blanks around a number are ignored, and true is -1, not 1.
    struct Case { QVariant in; qint32 out; } cases[] = {
        {QVariant(7), 7}, {QVariant(QStringLiteral(" 42 ")), 42}, {QVariant(2.5), 2}, {QVariant(3.5), 4},
        {QVariant(QStringLiteral("-1.5")), -2}, {QVariant(true), -1}, {QVariant(QStringLiteral("False")), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToLong(c.in), c.out) << c.in.toString().toStdString();
}

TEST(Variant, NullAndTextRaise)
{
    try {
        ToLong(QVariant());
        FAIL() << "null converted";
    } catch (const OrbaError &e) {
        EXPECT_EQ(e.number(), ErrorNumber::InvalidUseOfNull);
    }
    // The whole text must be a number: "12a" raises, whereas Val would take the leading 12.
    try {
        ToLong(QStringLiteral("12a"));
        FAIL() << "text converted";
    } catch (const OrbaError &e) {
        EXPECT_EQ(e.number(), ErrorNumber::TypeMismatch);
    }
    EXPECT_THROW(ToText(QVariant()), OrbaError);
    // ToTextOrEmpty and IfNull are the ways to accept a null without an error.
    EXPECT_EQ(ToTextOrEmpty(QVariant()), QString());
    EXPECT_EQ(IfNull(QVariant(), 0).toInt(), 0);
    EXPECT_EQ(IfNull(QVariant(QStringLiteral("x")), QString()).toString(), QStringLiteral("x"));
}

TEST(Variant, TextsThatAreNoNumbersAndValuesOutOfRangeRaise)
{
    // The same NaN fails differently by its type: as text it is no number and gives a type
    // mismatch, as a double it is a number out of range and gives 6, the overflow error. 3e9
    // exceeds the qint32 maximum of 2147483647.
    struct Case { const char *name; QVariant in; qint32 number; } cases[] = {
        {"NanText", QVariant(QStringLiteral("nan")), ErrorNumber::TypeMismatch},
        {"InfText", QVariant(QStringLiteral("inf")), ErrorNumber::TypeMismatch},
        {"NegativeInfText", QVariant(QStringLiteral("-inf")), ErrorNumber::TypeMismatch},
        {"NanNumber", QVariant(std::numeric_limits<double>::quiet_NaN()), 6},
        {"TooLarge", QVariant(3e9), 6},
    };
    for (const auto &c : cases) {
        // Both integer conversions must fail with the same number. The loop uses ADD_FAILURE
        // rather than FAIL, so one wrong case does not hide the others.
        for (const auto &convert : {std::function<void()>([&] { ToLong(c.in); }),
                                    std::function<void()>([&] { ToInteger(c.in); })}) {
            try {
                convert();
                ADD_FAILURE() << c.name << " converted";
            } catch (const OrbaError &e) {
                EXPECT_EQ(e.number(), c.number) << c.name;
            }
        }
    }
    EXPECT_THROW(ToDouble(QStringLiteral("nan")), OrbaError);
}

TEST(Variant, LeadingNumber)
{
    // Reading stops at the first character that cannot continue the number: "12.1.3" ends at the
    // second point and gives 12.1. A text with no leading number gives 0 and raises nothing.
    struct Case { const char *in; double out; } cases[] = {
        {"12.1", 12.1}, {"12.1.3", 12.1}, {"13", 13}, {"abc", 0}, {"", 0}, {" 12.0 build", 12.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.in)), c.out) << c.in;
}

TEST(Steps, EachStepRunsAndLastErrorIsKept)
{
    int ran = 0;
    // Every step counts itself before it throws, so a count of 3 proves that an error does not
    // stop the steps after it. The result then holds 7 from the third step, not 5 from the first.
    StepResult r = RunSteps({
        [&] { ++ran; throw OrbaError(5, QString(), QStringLiteral("first")); },
        [&] { ++ran; },
        [&] { ++ran; throw OrbaError(7, QString(), QStringLiteral("third")); },
    });
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(r.number, 7);
    EXPECT_EQ(r.description, QStringLiteral("third"));
    EXPECT_FALSE(RunSteps({[] {}}).failed());
}

TEST(Steps, TrapKeepsTheSource)
{
    // The source passed to the factory has to survive the trip through the exception into the
    // result.
    const StepResult r = Trap([] { throw OrbaError::KeyInUse(QStringLiteral("FuncViewItems")); });
    EXPECT_EQ(r.number, 457);
    EXPECT_EQ(r.source, QStringLiteral("FuncViewItems"));
    EXPECT_EQ(r.description, QStringLiteral("This key is already associated with an element of this collection"));
}

TEST(ErrorNumbers, EachFactoryGivesItsNumberAndText)
{
    const QString src = QStringLiteral("Here");
    // ResourceNotFound and WriteFailed append their detail to the fixed text. Failed uses the
    // given text as it is and falls back to "Unspecified error" when that is empty.
    struct Case { const char *name; OrbaError error; qint32 number; const char *description; } cases[] = {
        {"ObjectNotSet", OrbaError::ObjectNotSet(src), 91, "Object variable or With block variable not set"},
        {"BadFileName", OrbaError::BadFileName(src), 52, "Bad file name or number"},
        {"SubscriptOutOfRange", OrbaError::SubscriptOutOfRange(src), 9, "Subscript out of range"},
        {"Overflow", OrbaError::Overflow(src), 6, "Overflow"},
        {"KeyInUse", OrbaError::KeyInUse(src), 457, "This key is already associated with an element of this collection"},
        {"InvalidPicture", OrbaError::InvalidPicture(src), 481, "Invalid picture"},
        {"ResourceNotFound", OrbaError::ResourceNotFound(src, QStringLiteral("LOGO")), 326, "Resource not found: LOGO"},
        {"WriteFailed", OrbaError::WriteFailed(src, QStringLiteral("/x")), 3004, "Write to file failed: /x"},
        {"CannotCreateObject", OrbaError::CannotCreateObject(src), 429, "The object cannot be created"},
        {"FailedWithOwnText", OrbaError::Failed(src, QStringLiteral("disk I/O error")), -2147467259, "disk I/O error"},
        {"FailedWithoutText", OrbaError::Failed(src, QString()), -2147467259, "Unspecified error"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.error.number(), c.number) << c.name;
        EXPECT_EQ(c.error.source(), src) << c.name;
        EXPECT_EQ(c.error.description(), QString::fromUtf8(c.description)) << c.name;
    }
    // An unknown number gives an empty text instead of an error.
    EXPECT_EQ(ErrorNumber::Text(12345), QString());
}

TEST(Tick, ManualSourceDrivesTheCounter)
{
    {
        // The manual source holds only for the life of this object, which is why it sits in a
        // block of its own: 500 advanced by 100 reads 600, and after the block the counter has
        // another source again.
        Tick::ManualTicks ticks(500);
        EXPECT_EQ(Tick::GetTickCount(), 500u);
        ticks.Advance(100);
        EXPECT_EQ(Tick::GetTickCount(), 600u);
    }
    EXPECT_GT(Tick::GetTickCount(), 0u);
}
