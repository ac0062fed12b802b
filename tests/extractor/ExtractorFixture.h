#pragma once
#include "support/RarFixtures.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A work folder with the archive's place, the target folder and, beside it, a folder that must
// stay as it was whatever the archive holds.
class ExtractorTest : public ::testing::Test {
protected:
    void SetUp() override;
    QString path(const QString &rel) const { return m_root.filePath(rel); }
    QString target() const { return path(QStringLiteral("AppService/A1")); }
    QString outside() const { return path(QStringLiteral("outside")); }

    // Runs the extractor on the command line the install road builds, hidden, waiting for it.
    static int extract(const QString &archive, const QString &dest);
    // Runs it with these arguments; the output it printed, when asked for. -1 when it crashed,
    // Hung when it had not ended after kHangMs.
    static constexpr int Hung = -2;
    static constexpr int kHangMs = 30000;
    static int run(const QStringList &arguments, QByteArray *output = nullptr);

    // Everything under the work folder except the target and the archives.
    QMap<QString, QByteArray> outsideTarget() const;
    static void writeFile(const QString &file, const QByteArray &bytes);

    QTemporaryDir m_root;
    QMap<QString, QByteArray> m_before;
};
