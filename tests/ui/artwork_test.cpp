// The stock pictures the programs carry are the copies the build painted: each is the
// picture its painter paints, and a raw copy of any other shape is refused.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "artwork.h"
#include "artwork_painting.h"

using namespace quorvel::ui;

namespace {

// Both sides are brought to one pixel format, so that equality compares the pixels and not how
// each pixmap happens to store them.
QImage Pixels(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

TEST(Artwork, TheCarriedCopiesAreWhatThePaintersPaint) {
    const struct {
        const char* name;
        QPixmap carried, painted;
    } pictures[] = {
        {"stock logo", StockLogo(), PaintStockLogo()},       {"about", AboutArtwork(), PaintAboutArtwork()},
        {"texture", TextureTile(), PaintTextureTile()},      {"correct", CorrectIcon(), PaintCorrectIcon()},
        {"incorrect", IncorrectIcon(), PaintIncorrectIcon()}, {"program icon", ProgramIcon(), PaintProgramIcon()},
        {"product logo", ProductLogo(), PaintProductLogo()},
    };
    // Each carried copy is checked against a fresh painting of the same picture, and the name is
    // printed when they differ.
    for (const auto& p : pictures) {
        // A null copy stops the test, since two null pictures would otherwise compare equal and
        // pass.
        ASSERT_FALSE(p.carried.isNull()) << p.name;
        EXPECT_EQ(Pixels(p.carried), Pixels(p.painted)) << p.name;
    }
    // Every toolbar key is checked the same way, carried against painted.
    for (const QString& key : ToolbarImageKeys())
        EXPECT_EQ(Pixels(ToolbarImage(key)), Pixels(PaintToolbarImage(key))) << key.toStdString();
    // A name outside the keys gives a null picture.
    EXPECT_TRUE(ToolbarImage("no such picture").isNull());
}

TEST(Artwork, RawCopiesReadBackAndOtherBytesAreRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("logo.argb");
    ASSERT_TRUE(SaveRawArtwork(PaintProgramIcon(48), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    EXPECT_EQ(RawArtworkImage(data, bytes.size()), Pixels(PaintProgramIcon(48)));
    // Dropping even the last byte makes the copy refused.
    EXPECT_TRUE(RawArtworkImage(data, bytes.size() - 1).isNull()) << "a copy cut short";
    EXPECT_TRUE(RawArtworkImage(data, 7).isNull());
    // A null pointer with no length is refused too.
    EXPECT_TRUE(RawArtworkImage(nullptr, 0).isNull());
}

}  // namespace
