// Test main: a QApplication that never needs a display, no box that could block a test, and
// folders of the program's own for everything a case would otherwise keep in the user's home.
#include "MsgBoxRecorder.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

// The leak check at exit walks the dynamic TLS of loaded plugins (image formats, GL); on this
// runtime that walk can crash after a test passed, depending only on the program's layout. The
// leak check itself stays on.
extern "C" const char *__lsan_default_options()
{
    return "intercept_tls_get_addr=0";
}

namespace {

// Cases run side by side, each in a program of its own: settings, registry, caches, downloads and
// temporary files go to a fresh folder per program, made before anything reads the paths (Qt
// keeps some of them once read) and removed at exit. A case that wants other folders sets them.
class PrivateFolders {
public:
    PrivateFolders() : m_root(QDir::tempPath() + QStringLiteral("/orba-test-XXXXXX"))
    {
        if (!m_root.isValid())
            qFatal("no private folder for the test program: %s", qPrintable(m_root.errorString()));
        put("HOME", QStringLiteral("home"));
        put("XDG_CONFIG_HOME", QStringLiteral("config"));
        put("XDG_DATA_HOME", QStringLiteral("data"));
        put("XDG_CACHE_HOME", QStringLiteral("cache"));
        put("XDG_STATE_HOME", QStringLiteral("state"));
        put("TMPDIR", QStringLiteral("tmp"));
        put("TEMP", QStringLiteral("tmp"));
        put("TMP", QStringLiteral("tmp"));
        // A session's runtime folder stays (a display may live there); without one Qt would
        // share /tmp/runtime-<user> between the programs.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            put("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
            QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // The registry file, in the private config folder where the library would look anyway.
        qputenv("ORBA_REGISTRY",
                QFile::encodeName(m_root.filePath(QStringLiteral("config/OrbaDeDizuv/registry.ini"))));
    }

private:
    void put(const char *name, const QString &sub)
    {
        const QString path = m_root.filePath(sub);
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }

    QTemporaryDir m_root;
};

} // namespace

int main(int argc, char **argv)
{
    PrivateFolders folders;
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
