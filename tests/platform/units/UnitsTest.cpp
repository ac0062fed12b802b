/*
 * Checks that twips and pixels convert into each other at 15 twips to the pixel without loss, and
 * that rounding to whole pixels is a separate last step.
 */
#include "platform/units/Units.h"
#include <gtest/gtest.h>

TEST(Units, FloatingTwipsRoundOnce)
{
    struct Case {
        double twips;
        double pixels;
        int placed;
    };
    // 22.5 twips are exactly 1.5 pixels and are placed at 2, and -22.5 twips at -2, so halves
    // round away from zero.
    for (const Case c : {Case{7890, 526, 526}, Case{10, 10.0 / 15, 1}, Case{7, 7.0 / 15, 0}, Case{22.5, 1.5, 2},
                         Case{-22.5, -1.5, -2}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.twips);
        EXPECT_DOUBLE_EQ(Units::TwipsToPixelsF(c.twips), c.pixels);
        EXPECT_DOUBLE_EQ(Units::PixelsToTwipsF(c.pixels), c.twips);
        EXPECT_EQ(Units::RoundPixels(Units::TwipsToPixelsF(c.twips)), c.placed);
    }
    EXPECT_EQ(Units::RoundPixels(2.4999), 2);
    EXPECT_EQ(Units::RoundPixels(2.5), 3);
}
