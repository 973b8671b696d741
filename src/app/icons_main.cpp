// Writes the program's icon for the installation: tazuvell-icons DIR makes DIR/NxN/apps/tazuvell.png
// for every size the desktop's icon theme looks for.
#include "app/Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tazuvell-icons DIR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int px : artwork::programIconSizes()) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(px);
        if (!QDir().mkpath(folder) ||
            !artwork::programIconImage(px).save(folder + QStringLiteral("/tazuvell.png"))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
