// The stock pictures as painted with QPainter. The programs take them from the copies
// painted at build time (artwork.h); the build's render_artwork writes those copies.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace quorvel::ui {

QPixmap PaintStockLogo();
QPixmap PaintAboutArtwork();
QPixmap PaintTextureTile();
QPixmap PaintCorrectIcon();
QPixmap PaintIncorrectIcon();
QPixmap PaintProgramIcon(int size = 32);  // size x size
QPixmap PaintProductLogo();
QPixmap PaintToolbarImage(const QString& key);  // null for an unknown key

// Every picture with the name of its copy ("stock_logo", "toolbar_view_logs", ...).
std::vector<std::pair<QString, QPixmap>> PaintAllArtwork();
QStringList ToolbarImageKeys();
QString ArtworkNameOfToolbarImage(const QString& key);

// The raw form of a painted copy: width, height (32-bit little-endian each), then the
// rows of premultiplied ARGB32 pixels. Saving returns false when the file cannot be
// written; reading gives a null image for bytes of any other shape.
bool SaveRawArtwork(const QPixmap& picture, const QString& path);
QImage RawArtworkImage(const uchar* bytes, qint64 size);

}  // namespace quorvel::ui
