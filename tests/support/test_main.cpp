// Test main: a QApplication that never needs a display, and no box that could block a test.
#include "MsgBoxRecorder.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

// The leak check at exit walks the dynamic TLS of loaded plugins (image formats, GL); on this
// runtime that walk can crash after a test passed, depending only on the program's layout. The
// leak check itself stays on.
extern "C" const char *__lsan_default_options()
{
    return "intercept_tls_get_addr=0";
}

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
