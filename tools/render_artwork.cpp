// Paints the stock pictures into files of raw pixels and writes the resource file that
// lists them, for the programs to carry: render_artwork FOLDER writes
// FOLDER/artwork/*.argb and FOLDER/artwork.qrc. Raw pixels cost nothing to decode when
// a program starts (a PNG of the stock logo takes longer to decode than to paint).
//
// render_artwork --icons FOLDER writes the desktop icons instead: the program's icon in
// the hicolor theme's sizes, FOLDER/hicolor/NxN/apps/quorvel.png, and the same picture
// for test files, FOLDER/hicolor/NxN/mimetypes/application-x-quorvel-test.png.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

#include "artwork_painting.h"

namespace {

int WriteIcons(const QDir& folder) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QPixmap icon = quorvel::ui::PaintProgramIcon(size);
        const QString theme = QStringLiteral("hicolor/%1x%1/").arg(size);
        for (const QString& file : {theme + QStringLiteral("apps/quorvel.png"),
                                    theme + QStringLiteral("mimetypes/application-x-quorvel-test.png")}) {
            const QString path = folder.filePath(file);
            if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !icon.save(path, "PNG")) {
                std::fprintf(stderr, "render_artwork: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool icons = argc == 3 && QByteArray(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: render_artwork FOLDER | render_artwork --icons FOLDER\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    if (icons) return WriteIcons(QDir(QString::fromLocal8Bit(argv[2])));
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
