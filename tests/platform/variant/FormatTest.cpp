/*
 * Checks the fixed texts made from numbers with two decimals and from dates.
 */
#include "platform/variant/Format.h"
#include <gtest/gtest.h>

TEST(Format, TwoDecimals)
{
    struct Case {
        double value;
        const char *text;
    };
    // As doubles 2.675 and 1.005 lie just below the half, yet 2.68 and 1.01 are expected, so
    // rounding follows the decimal digits. A negative that rounds to zero loses its sign.
    for (const Case c : {Case{0, "0.00"}, Case{1, "1.00"}, Case{9.5, "9.50"}, Case{2.675, "2.68"}, Case{1.005, "1.01"},
                         Case{0.125, "0.13"}, Case{1234567.891, "1234567.89"}, Case{-3.14159, "-3.14"},
                         Case{-0.001, "0.00"}, Case{0.004999, "0.00"}, Case{99.995, "100.00"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatFixed2(c.value), QString::fromLatin1(c.text));
    }
}

TEST(Format, DateIsYearMonthDay)
{
    EXPECT_EQ(FormatDateYmd(QDateTime(QDate(2024, 3, 9), QTime(10, 47, 5))), "2024-03-09") << "month, not minutes";
    EXPECT_EQ(FormatDateYmd(QDateTime(QDate(1999, 12, 31), QTime(23, 59))), "1999-12-31");
    // An invalid date gives an empty text.
    EXPECT_EQ(FormatDateYmd(QDateTime()), "");
}
