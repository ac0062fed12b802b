// https: the downloader speaks TLS and checks the server's certificate. A self-signed loopback
// server is refused for its certificate, which shows the handshake really took place.
#include "platform/downloader/Downloader.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(DownloaderHttps, SelfSignedServerIsRefusedForItsCertificate)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl could not make a test certificate";

    httplib::SSLServer server(cert.toLocal8Bit().constData(), key.toLocal8Bit().constData());
    ASSERT_TRUE(server.is_valid());
    server.Get("/packages/a.rar", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("package", "application/octet-stream");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    QTemporaryDir target;
    Downloader d;
    QSignalSpy completed(&d, &Downloader::OnDownCompleted);
    QSignalSpy errors(&d, &Downloader::OnDownError);
    d.Prepare(QStringLiteral("https://127.0.0.1:%1/packages/a.rar").arg(port), target.path());
    d.Start();
    QElapsedTimer t;
    t.start();
    while (completed.isEmpty() && errors.isEmpty() && t.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    server.stop();
    listener.join();

    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(completed.count(), 0);
    const QString error = errors.first().first().toString();
    EXPECT_TRUE(error.contains(QStringLiteral("安全连接（TLS）失败"))) << error.toStdString();
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

} // namespace
