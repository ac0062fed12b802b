/*
 * Sets up the work folder for the extractor tests, starts the extractor in it and records
 * everything that must not change. SetUp puts a known file beside the target and stores the record
 * in m_before; a test runs the extractor through extract or run, then compares outsideTarget()
 * with it.
 */
#include "ExtractorFixture.h"
#include "platform/process/CommandLine.h"
#include <QFile>

void ExtractorTest::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    ASSERT_TRUE(QDir().mkpath(outside()));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("archives"))));
    writeFile(outside() + QStringLiteral("/keep.txt"), "untouched");
    // Taken last, so that keep.txt and its folder are in the record.
    m_before = outsideTarget();
}

int ExtractorTest::extract(const QString &archive, const QString &dest)
{
    // The quotes keep a path with blanks in one argument.
    const QString line = QStringLiteral(ORBA_EXTRACTOR) + QStringLiteral(" x -o+ -inul  \"") + archive
                         + QStringLiteral("\" \"") + dest + QStringLiteral("\"");
    auto p = Process::Shell(line);
    return Process::WaitForExitCode(*p);
}

int ExtractorTest::run(const QStringList &arguments, QByteArray *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ORBA_EXTRACTOR), arguments);
    // A hung extractor fails its test instead of stopping the whole program.
    if (!p.waitForFinished(kHangMs)) {
        p.kill();
        p.waitForFinished(-1);
        return Hung;
    }
    if (p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = p.readAll();
    return p.exitCode();
}

QMap<QString, QByteArray> ExtractorTest::outsideTarget() const
{
    QMap<QString, QByteArray> tree = RarFixtures::Tree(m_root.path());
    for (auto it = tree.begin(); it != tree.end();) {
        if (it.key().startsWith(QLatin1String("AppService/A1/")) || it.key().startsWith(QLatin1String("archives/")))
            it = tree.erase(it);
        else
            ++it;
    }
    // SetUp does not make this parent folder; a run that makes the target does, and that is no
    // change to report.
    tree.remove(QStringLiteral("AppService/"));
    return tree;
}

void ExtractorTest::writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
