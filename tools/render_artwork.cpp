// Paints the stock pictures into files of raw pixels and writes the resource file that
// lists them, for the programs to carry: render_artwork FOLDER writes
// FOLDER/artwork/*.argb and FOLDER/artwork.qrc. Raw pixels cost nothing to decode when
// a program starts (a PNG of the stock logo takes longer to decode than to paint).
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

#include "artwork_painting.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_artwork FOLDER\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("artwork"))) {
        std::fprintf(stderr, "render_artwork: cannot create %s/artwork\n", argv[1]);
        return 1;
    }
    QString qrc = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const auto& [name, picture] : quorvel::ui::PaintAllArtwork()) {
        const QString file = QStringLiteral("artwork/") + name + QStringLiteral(".argb");
        if (picture.isNull() || !quorvel::ui::SaveRawArtwork(picture, folder.filePath(file))) {
            std::fprintf(stderr, "render_artwork: cannot write %s\n", qPrintable(folder.filePath(file)));
            return 1;
        }
        qrc += QStringLiteral("  <file>") + file + QStringLiteral("</file>\n");
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QFile out(folder.filePath(QStringLiteral("artwork.qrc")));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(qrc.toUtf8()) < 0 || !out.flush()) {
        std::fprintf(stderr, "render_artwork: cannot write artwork.qrc\n");
        return 1;
    }
    return 0;
}
