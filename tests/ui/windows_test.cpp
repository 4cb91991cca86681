// Centring windows, tiled backgrounds, file text conversion and the stock pictures.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include "artwork.h"
#include "text_conversion.h"
#include "twips.h"
#include "window_decoration.h"
#include "window_placement.h"

using namespace quorvel::ui;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Px appears to round to the nearest pixel: 7215 / 15 = 481 and 1920 / 15 = 128 exactly, while 22
// / 15 ≈ 1.47 gives 1 and 23 / 15 ≈ 1.53 gives 2.
TEST(Px, FifteenTwipsMakeAPixel) {
    EXPECT_EQ(Px(15), 1);
    EXPECT_EQ(Px(7215), 481);
    EXPECT_EQ(Px(1920), 128);
    EXPECT_EQ(Px(22), 1);
    EXPECT_EQ(Px(23), 2);
}

// The odd height of 201 checks that the offset uses integer division, e.g. (height − 201) / 2
// truncates, and that centring moves the window without resizing it.
TEST(CenterForm, PutsTheWindowInTheMiddleOfItsScreen) {
    QWidget window;
    window.resize(300, 201);
    CenterForm(&window);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.frameGeometry().x(), area.x() + (area.width() - 300) / 2);
    EXPECT_EQ(window.frameGeometry().y(), area.y() + (area.height() - 201) / 2);
    EXPECT_EQ(window.size(), QSize(300, 201));

    // A null window must be accepted without crashing.
    CenterForm(nullptr);  // ignored
}

TEST(CenterOnOwner, PutsTheWindowInTheMiddleOfItsOwnerOrElseOfTheScreen) {
    QWidget owner;
    owner.setGeometry(100, 80, 600, 400);
    // The owner is shown so that its frame geometry is settled before the dialog is centred on it.
    owner.show();
    QDialog dialog(&owner);
    dialog.resize(200, 100);

    CenterOnOwner(&dialog, &owner);
    // A tolerance of 2 pixels allows for rounding when two centres of different sizes are matched.
    EXPECT_LE((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);

    QDialog lonely;
    lonely.resize(200, 100);
    // With no owner the dialog falls back to the primary screen's available area, as CenterForm
    // does.
    CenterOnOwner(&lonely, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(lonely.frameGeometry().x(), area.x() + (area.width() - 200) / 2);
}

TEST(SetTiledBackground, FillsTheBackgroundWithThePicture) {
    QWidget window;
    window.resize(300, 300);
    const QPixmap tile = TextureTile();
    SetTiledBackground(&window, tile);
    EXPECT_TRUE(window.autoFillBackground());
    EXPECT_EQ(window.palette().brush(QPalette::Window).texture().cacheKey(), tile.cacheKey());

    // The picture repeats: a pixel and the one a tile further on look the same.
    const QImage shot = window.grab().toImage();
    // The offset of 128 equals the texture tile's size, checked in the Artwork test, so these two
    // pixels fall at the same spot of neighbouring tiles.
    EXPECT_EQ(shot.pixel(10, 20), shot.pixel(10 + 128, 20 + 128));
    EXPECT_EQ(shot.pixel(10, 20), tile.toImage().pixel(10, 20));
}

TEST(FileText, Windows1252BytesBecomeUnicodeAndBack) {
    // The literal is split after "\x80" so that the hex escape does not swallow the following 5;
    // 0xE9 is é and 0x80 is the euro sign in Windows-1252.
    EXPECT_EQ(FromFileText("caf\xE9 \x80" "5"), QStringLiteral(u"caf\u00e9 \u20ac5"));
    EXPECT_EQ(ToFileText(QStringLiteral(u"caf\u00e9 \u20ac5")), std::string("caf\xE9 \x80" "5"));
    // Characters the code page cannot hold become one '?' each.
    EXPECT_EQ(ToFileText(QStringLiteral(u"\u03a9\u2260x")), std::string("??x"));

    std::string every;
    for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
    // Every byte value must survive the round trip, including those Windows-1252 leaves
    // unassigned.
    EXPECT_EQ(ToFileText(FromFileText(every)), every);
}

TEST(Paths, AreUtf8ForTheCore) {
    // The literal is split so that the escape \xBC does not absorb the f that follows.
    EXPECT_EQ(ToPath(QStringLiteral(u"/tmp/Pr\u00fcfung/\u00e9.tst")),
              std::string("/tmp/Pr\xC3\xBC" "fung/\xC3\xA9.tst"));
    EXPECT_EQ(FromPath("/tmp/\xC3\xA9"), QStringLiteral(u"/tmp/\u00e9"));
}

namespace {

// Weighted sum on a 0..255 scale, so pure white gives 255.
double Luminance(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

}  // namespace

TEST(Artwork, StockPicturesHaveTheirSizesAndColours) {
    EXPECT_EQ(TextureTile().size(), QSize(128, 128));
    EXPECT_EQ(CorrectIcon().size(), QSize(32, 32));
    EXPECT_EQ(IncorrectIcon().size(), QSize(32, 32));
    EXPECT_FALSE(StockLogo().isNull());
    EXPECT_FALSE(AboutArtwork().isNull());
    EXPECT_FALSE(ProgramIcon().isNull());

    // The texture is light and quiet: dark blue text keeps a strong contrast everywhere.
    const QImage tile = TextureTile().toImage();
    double darkest = 255;
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) darkest = std::min(darkest, Luminance(tile.pixel(x, y)));
    // Every pixel of the tile must stay above this luminance.
    EXPECT_GT(darkest, 170.0);

    // Green tick, red cross, transparent corners.
    auto dominant = [](const QImage& icon, int channel) {
        long sum[3] = {0, 0, 0};
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb c = icon.pixel(x, y);
                // Skipping pixels with alpha below 200 keeps transparent corners and soft edges
                // out of the sums.
                if (qAlpha(c) < 200) continue;
                sum[0] += qRed(c);
                sum[1] += qGreen(c);
                sum[2] += qBlue(c);
            }
        // The other two channels are reached by index modulo 3; e.g. channel 1 (green) is compared
        // with 2 (blue) and 0 (red).
        return sum[channel] > sum[(channel + 1) % 3] && sum[channel] > sum[(channel + 2) % 3];
    };
    const QImage tick = CorrectIcon().toImage(), cross = IncorrectIcon().toImage();
    EXPECT_TRUE(dominant(tick, 1));
    EXPECT_TRUE(dominant(cross, 0));
    EXPECT_EQ(qAlpha(tick.pixel(0, 0)), 0);
    // The cross is sampled at the top-right corner, since (31, 0) is the last column of a 32-pixel
    // icon.
    EXPECT_EQ(qAlpha(cross.pixel(31, 0)), 0);
}
