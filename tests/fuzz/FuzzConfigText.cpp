// libFuzzer entry: the package's config.xml reader, the demo host's INI text and the registry
// file reader, on any bytes. A config.xml that is taken names an entry inside the package.
#include "demohost/demo/AppConfig.h"
#include "demohost/demo/IniText.h"
#include "platform/registry/Registry.h"
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QStringLiteral("/dev/shm/fuzz-config-%1.xml").arg(::getpid());
    static const bool registrySet = ::setenv("ORBA_REGISTRY", path.toLocal8Bit().constData(), 1) == 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (!registrySet || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    AppConfig config;
    QString why;
    if (AppConfig::Read(path, &config, &why)) {
        if (config.id.isEmpty() || config.caption.isEmpty())
            __builtin_trap();
        const QString entry = QString(config.entry).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString clean = QDir::cleanPath(QStringLiteral("pkg/") + entry);
        if (!entry.isEmpty() && (entry.startsWith(QLatin1Char('/')) || !clean.startsWith(QStringLiteral("pkg"))
                                 || (entry.size() > 1 && entry[0].isLetter() && entry[0].unicode() < 128
                                     && entry[1] == QLatin1Char(':'))))
            __builtin_trap();
        AppConfig again;
        // What the writer makes of what was read, the reader takes back as it was.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(config.ToXml());
        f.close();
        if (!AppConfig::Read(path, &again) || again.id != config.id || again.caption != config.caption
            || again.version != config.version || again.entry != config.entry)
            __builtin_trap();
    }
    const IniText ini = IniText::Parse(QString::fromUtf8(bytes));
    for (const QString &s : ini.Sections())
        (void)ini.Value(s, QStringLiteral("PATH"));
    (void)Registry::ReadValue(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\OrbaPRODUCT"),
                              QStringLiteral("PATH"));
    return 0;
}
