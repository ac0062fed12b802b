#include "platform/picture/SongFont.h"
#include "platform/picture/WaitCursor.h"
#include <QCursor>
#include <QFontInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(SongFont, FractionalPointsAndBold)
{
    for (const double points : {9.0, 9.75, 10.5, 14.25}) {
        SCOPED_TRACE(points);
        const QFont font = SongFont(points);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), points);
        EXPECT_FALSE(font.bold());
        EXPECT_EQ(font.families().value(0), "SimSun");
    }
    EXPECT_TRUE(SongFont(10.5, true).bold());
    // The installed Song face stands in for SimSun.
    EXPECT_TRUE(QFontInfo(SongFont(9)).family().contains("UMing")) << QFontInfo(SongFont(9)).family().toStdString();
}

TEST(WaitCursor, HourglassWhileAlive)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner;
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "an inner one leaves the outer one";
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
