// orba-gallery OUTDIR: renders the library's widgets into PNG files for review.
#include "Sheet.h"
#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Web views need the shared GL contexts set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orba-gallery OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "orba-gallery: cannot make %s\n", argv[1]);
        return 1;
    }
    struct Page { const char *file; QImage picture; };
    const QList<Page> pages{
        {"tabbar.png", TabBarSheet()},
        {"funcview.png", FuncViewSheet()},
        {"buttons.png", Sheet::Titled(QStringLiteral("Picture button: normal, hover, pressed"), PicButtonSheet())},
        {"pager.png", Sheet::Titled(QStringLiteral("Pager: first page, page 7 of 20, last page"), PagerSheet())},
        {"resources.png", ResourceSheet(4)},
        {"tiles.png", Sheet::Titled(QStringLiteral("App tiles"), TileSheet())},
        {"catalogue.png", Sheet::Titled(QStringLiteral("App store page as opened"), CatalogueSheet())},
        {"catalogue-search.png", Sheet::Titled(QStringLiteral("App store page, search for 助手"),
                                               CatalogueSheet(CatalogueLook::Search))},
        {"catalogue-updates.png", Sheet::Titled(QStringLiteral("App store page, updates tab"),
                                                CatalogueSheet(CatalogueLook::Updates))},
        {"catalogue-scrolled.png", Sheet::Titled(QStringLiteral("App store page, lower, scrolled to the end"),
                                                 CatalogueSheet(CatalogueLook::Scrolled))},
        {"desktop-PXD-01.png", Sheet::Titled(QStringLiteral("Desktop, PXD-01 (sub-module tabs)"),
                                             DesktopSheet(QStringLiteral("PXD-01")))},
        {"desktop-PXA-03.png", Sheet::Titled(QStringLiteral("Desktop, PXA-03 (no tabs)"),
                                             DesktopSheet(QStringLiteral("PXA-03")))},
        {"desktop-PXD-01-shortcut.png", Sheet::Titled(QStringLiteral("Desktop, PXD-01, shortcut mode"),
                                                      DesktopSheet(QStringLiteral("PXD-01"), DesktopLook::Shortcut))},
        {"desktop-PXA-03-delete.png", Sheet::Titled(QStringLiteral("Desktop, PXA-03, delete mode of the second pane"),
                                                    DesktopSheet(QStringLiteral("PXA-03"), DesktopLook::DeletePane1))},
        {"desktop-PXD-01-delete.png", Sheet::Titled(QStringLiteral("Desktop, PXD-01, delete mode of the second pane"),
                                                    DesktopSheet(QStringLiteral("PXD-01"), DesktopLook::DeletePane1))},
        {"desktop-PXA-03-shortcut.png", Sheet::Titled(QStringLiteral("Desktop, PXA-03, shortcut mode"),
                                                      DesktopSheet(QStringLiteral("PXA-03"), DesktopLook::Shortcut))},
    };
    int failed = 0;
    for (const Page &page : pages) {
        const QString path = out.filePath(QString::fromLatin1(page.file));
        if (page.picture.isNull() || !page.picture.save(path, "PNG")) {
            std::fprintf(stderr, "orba-gallery: could not write %s\n", qPrintable(path));
            ++failed;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
    }
    return failed ? 1 : 0;
}
