// Draws the library's pictures into OUTDIR and writes the resource list that compiles them in.
#include "Draw.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

int main(int argc, char **argv)
{
    // Has to precede the QGuiApplication, which chooses its platform plugin on construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application exists, because its constructor takes Qt's own options out of
    // argc and argv.
    if (argc != 2) {
        qWarning("usage: orba-resgen OUTDIR");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    Entries entries;
    AddIcons(entries);
    AddTileBitmaps(entries);
    AddDesktopBitmaps(entries);
    AddTabBarBitmaps(entries);
    AddStatusBitmaps(entries);

    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/orba\">\n");
    for (const Entry &e : entries) {
        const QString rel = e.type + QLatin1Char('/') + e.name.toUpper() + QLatin1Char('.') + e.ext;
        if (!out.mkpath(e.type)) {
            qWarning("cannot create %s", qPrintable(out.filePath(e.type)));
            return 1;
        }
        QSaveFile file(out.filePath(rel));
        if (!file.open(QIODevice::WriteOnly) || file.write(e.bytes) != e.bytes.size() || !file.commit()) {
            qWarning("cannot write %s", qPrintable(out.filePath(rel)));
            return 1;
        }
        // The alias leaves out the extension, so a picture is found by type and name alone:
        // CUSTOM/GO stands for CUSTOM/GO.jpg. Two entries with the same type and upper-case name
        // would clash.
        qrc += QStringLiteral("    <file alias=\"%1/%2\">%3</file>\n").arg(e.type, e.name.toUpper(), rel);
    }
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    // Written last, so a failed picture leaves the previous list untouched.
    QSaveFile list(out.filePath(QStringLiteral("resources.qrc")));
    if (!list.open(QIODevice::WriteOnly) || list.write(qrc.toUtf8()) < 0 || !list.commit())
        return 1;
    return 0;
}
