// The stock pictures from the copies painted at build time, as raw pixels in the
// program's resources; a picture without a copy is painted.
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QResource>

#include <functional>

#include "artwork.h"
#include "artwork_painting.h"

// The resource of the copies is linked from a static library: register it by hand.
static void InitArtworkResource() { Q_INIT_RESOURCE(artwork); }

namespace quorvel::ui {
namespace {

QPixmap Cached(const QString& name, const std::function<QPixmap()>& paint) {
    static QMutex mutex;
    static QHash<QString, QPixmap> decoded;
    static const bool registered = (InitArtworkResource(), true);
    (void)registered;
    QMutexLocker lock(&mutex);
    if (const auto found = decoded.constFind(name); found != decoded.constEnd()) return *found;
    const QResource copy(QStringLiteral(":/artwork/") + name + QStringLiteral(".argb"));
    QPixmap picture;
    if (copy.isValid() && copy.compressionAlgorithm() == QResource::NoCompression)
        picture = QPixmap::fromImage(RawArtworkImage(copy.data(), copy.size()));
    if (picture.isNull()) picture = paint();
    decoded.insert(name, picture);
    return picture;
}

}  // namespace

QPixmap StockLogo() { return Cached(QStringLiteral("stock_logo"), PaintStockLogo); }
QPixmap AboutArtwork() { return Cached(QStringLiteral("about"), PaintAboutArtwork); }
QPixmap TextureTile() { return Cached(QStringLiteral("texture"), PaintTextureTile); }
QPixmap CorrectIcon() { return Cached(QStringLiteral("correct"), PaintCorrectIcon); }
QPixmap IncorrectIcon() { return Cached(QStringLiteral("incorrect"), PaintIncorrectIcon); }
QPixmap ProgramIcon() {
    return Cached(QStringLiteral("program_icon"), [] { return PaintProgramIcon(); });
}
QPixmap ProductLogo() { return Cached(QStringLiteral("product_logo"), PaintProductLogo); }

QPixmap ToolbarImage(const QString& key) {
    if (!ToolbarImageKeys().contains(key)) return {};
    return Cached(ArtworkNameOfToolbarImage(key), [&key] { return PaintToolbarImage(key); });
}

}  // namespace quorvel::ui
