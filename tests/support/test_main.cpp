// Test main: a QApplication that never needs a display, and no box that could block a test.
#include "MsgBoxRecorder.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("CommonProgramFiles"))
        qputenv("CommonProgramFiles", ORBA_TEST_COMMON_DIR);
    // Web views need the shared GL contexts set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    MsgBoxRecorder boxes;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBoxesAtTestStart);
    return RUN_ALL_TESTS();
}
