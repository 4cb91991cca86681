// Stock pictures, painted with QPainter: no picture files travel with the programs. The
// build paints them once into the programs' resources (artwork.cpp is also built into
// render_artwork), so that starting a program costs no painting.
#include "artwork_painting.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>
#include <utility>

namespace quorvel::ui {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kTickGreen(20, 150, 40);
const QColor kTickDark(0, 80, 10);
const QColor kCrossRed(210, 30, 30);
const QColor kCrossDark(110, 0, 0);

// A repeatable pseudo-random value in [0, 1) for a lattice point.
double Hash(int x, int y, std::uint32_t seed) {
    // The coordinates and the seed are multiplied as unsigned 32-bit values, so overflow wraps
    // rather than being undefined. The shifts and the multiply spread the bits before the low 24
    // bits are kept.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Dividing the low 24 bits by 2^24 gives at most 16777215 / 16777216, just under 1, and at
    // least 0.
    return (h & 0xFFFFFF) / 16777216.0;
}

// Smooth noise over a lattice of `cells` x `cells` that wraps at the edges of a
// square of `size` pixels, so the result tiles without seams.
double PeriodicNoise(int x, int y, int size, int cells, std::uint32_t seed) {
    // Lattice values are blended with the smoothstep weight t*t*(3-2t). Example for size 128 with
    // 4 cells: each cell is 32 pixels, and x = 40 gives fx = 1.25, x0 = 1, tx = 0.25 and sx =
    // 0.15625, so the result leans toward lattice column 1.
    const double cell = static_cast<double>(size) / cells;
    const double fx = x / cell, fy = y / cell;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // Indices are wrapped into [0, cells) by a double modulo that also maps negatives correctly.
    // At x = 127 with 4 cells, x0 + 1 = 4 wraps to 0, so the right edge blends toward the left
    // edge's values and the tile joins without a seam.
    auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    const double top = at(x0, y0) * (1 - sx) + at(x0 + 1, y0) * sx;
    const double bottom = at(x0, y0 + 1) * (1 - sx) + at(x0 + 1, y0 + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// The path lies on a 32 x 32 grid scaled by `scale`. The wide dark stroke goes first and the
// narrower green one over it, leaving a dark rim of 1.25 grid units on each side.
void DrawTick(QPainter& p, qreal scale) {
    QPainterPath tick;
    tick.moveTo(6 * scale, 17 * scale);
    tick.lineTo(13 * scale, 24 * scale);
    tick.lineTo(26 * scale, 8 * scale);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTickDark, 7 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(kTickGreen, 4.5 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

// Same two-stroke outline as the tick. The two arms are separate subpaths that meet only where
// they cross, so no join style is set.
void DrawCross(QPainter& p, qreal scale) {
    QPainterPath cross;
    cross.moveTo(8 * scale, 8 * scale);
    cross.lineTo(24 * scale, 24 * scale);
    cross.moveTo(24 * scale, 8 * scale);
    cross.lineTo(8 * scale, 24 * scale);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kCrossDark, 7 * scale, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cross);
    p.setPen(QPen(kCrossRed, 4.5 * scale, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cross);
}

// A new QPixmap's contents are undefined, so each picture that paints only part of its area starts
// from this transparent fill.
QPixmap Transparent(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QFont TitleFont(qreal pointSize, bool italic = false) {
    // The family name is matched loosely; the serif style hint steers the fallback toward a serif
    // face where no family of that name exists.
    QFont font(QStringLiteral("Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

// A sheet of paper with ruled lines, tilted by `angle` degrees about its middle.
void DrawSheet(QPainter& p, const QRectF& sheet, qreal angle) {
    // Drawing in a frame centred on the sheet makes the rotation turn the sheet about its middle;
    // restore hands the caller its transform back.
    p.save();
    p.translate(sheet.center());
    p.rotate(angle);
    const QRectF r(-sheet.width() / 2, -sheet.height() / 2, sheet.width(), sheet.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is the same rounded rectangle offset by (3, 4) in the rotated frame. It is drawn
    // first, so the paper covers all of it except a lower-right rim.
    p.drawRoundedRect(r.translated(3, 4), 4, 4);
    p.setBrush(QColor(252, 248, 236));
    p.setPen(QPen(QColor(150, 140, 120), 1));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QPen(QColor(150, 170, 210), 1));
    // The height is split into ninths and lines go at ninths 2 to 8, seven in all, which leaves
    // the top two ninths blank.
    const qreal step = sheet.height() / 9;
    for (int i = 2; i < 9; ++i)
        p.drawLine(QPointF(r.left() + 10, r.top() + i * step), QPointF(r.right() - 10, r.top() + i * step));
    p.restore();
}


// ---- The toolbar's 16 x 16 pictures ----

const QColor kOutline(60, 60, 60);

// A white page with a folded top-right corner.
void DrawPage(QPainter& p, const QRectF& r) {
    // The fold is 4 pixels along both edges. The outline cuts the top-right corner diagonally and
    // the grey triangle fills the cut.
    const qreal fold = 4;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(corner);
}

// Ruled text lines across a page, from `top` down, every `step` pixels.
void DrawTextLines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step = 2) {
    p.setPen(QPen(QColor(90, 110, 170), 1));
    for (int i = 0; i < count; ++i) p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

void DrawOpenFolder(QPainter& p) {
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(QColor(220, 170, 40));
    QPainterPath back;
    // Points end in .5 so the 1-pixel outline falls on pixel centres and stays sharp under
    // antialiasing. The back panel with its tab is drawn first and the slanted front panel over
    // it.
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(6.5, 4.5);
    back.lineTo(12.5, 4.5);
    back.lineTo(12.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 215, 90));
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4.5, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(12.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void DrawNewPage(QPainter& p) {
    DrawPage(p, QRectF(2.5, 1.5, 10, 13));
    // A small spark at the corner: the page is new.
    p.setPen(QPen(QColor(230, 160, 0), 1.4, Qt::SolidLine, Qt::RoundCap));
    // Four lines through the corner point, at 0, 45, 90 and 135 degrees and each 5.2 pixels long,
    // make an eight-pointed star.
    const QPointF c(12.5, 3.5);
    for (int i = 0; i < 4; ++i) {
        const qreal a = i * 3.14159265 / 4;
        const QPointF d(std::cos(a) * 2.6, std::sin(a) * 2.6);
        p.drawLine(c - d, c + d);
    }
}

void DrawDisk(QPainter& p) {
    p.setPen(QPen(QColor(0, 0, 60), 1));
    p.setBrush(QColor(40, 60, 150));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(40, 60, 150));
    // A dark slot on the grey shutter, then the white label across the lower part.
    p.drawRect(QRectF(9, 2.5, 1.5, 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 9, 9, 5.5));
}

// A page being wiped by a pink eraser.
void DrawClear(QPainter& p) {
    DrawPage(p, QRectF(1.5, 1.5, 10, 13));
    DrawTextLines(p, 3.5, 9.5, 5, 2);
    p.save();
    // The eraser is drawn about its own centre and turned 40 degrees; save and restore keep the
    // turn off later drawing.
    p.translate(10.5, 10.5);
    p.rotate(-40);
    p.setPen(QPen(QColor(120, 40, 60), 1));
    p.setBrush(QColor(240, 150, 170));
    p.drawRoundedRect(QRectF(-5, -2.5, 10, 5), 1, 1);
    p.setBrush(QColor(90, 110, 200));
    p.drawRect(QRectF(-5, -2.5, 3.5, 5));
    p.restore();
}

// A page of text lines, each led by a green mark: instructions made from the settings.
void DrawFill(QPainter& p) {
    DrawPage(p, QRectF(2.5, 1.5, 11, 13));
    p.setPen(QPen(kTickGreen, 1.4, Qt::SolidLine, Qt::RoundCap));
    // The marks and the lines share the 2.6-pixel step, so mark i sits level with text line i.
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(4.2, 5 + i * 2.6), QPointF(5.4, 5 + i * 2.6));
    DrawTextLines(p, 7, 11.5, 5, 4, 2.6);
}

void DrawMagnifier(QPainter& p, const QPointF& centre, qreal radius) {
    p.setPen(QPen(QColor(120, 70, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the lens, so the lens edge covers the handle's inner end. The
    // handle runs diagonally from 0.7 to 1.9 radii out.
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.9, radius * 1.9));
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(190, 225, 255, 200));
    p.drawEllipse(centre, radius, radius);
}

void DrawLogs(QPainter& p) {
    DrawPage(p, QRectF(1.5, 1.5, 10, 13));
    DrawTextLines(p, 3.5, 9.5, 5, 4);
    DrawMagnifier(p, QPointF(10, 10), 3);
}

void DrawGrade(QPainter& p) {
    DrawPage(p, QRectF(2.5, 1.5, 11, 13));
    DrawTextLines(p, 4.5, 8, 5, 4, 2.5);
    p.setPen(QPen(QColor(200, 20, 20), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(8, 10);
    tick.lineTo(10, 12.5);
    tick.lineTo(14.5, 6);
    p.drawPath(tick);
}

void DrawPrinter(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 6));
    DrawTextLines(p, 6, 10, 3.5, 2);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 180, 60));
    p.drawEllipse(QPointF(12.5, 8.5), 0.9, 0.9);
}

// The size argument is used as a pixel size, truncated to an integer, so the mark's height in
// pixels does not depend on the screen's resolution.
void DrawQuestionMark(QPainter& p, const QRectF& r, qreal pointSize) {
    QFont font(QStringLiteral("Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(pointSize));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

void DrawHelp(QPainter& p) {
    // The gradient centre sits up and to the left of the ball's middle at (8, 8), so the ball
    // looks lit from that side.
    QRadialGradient ball(6, 5, 10);
    ball.setColorAt(0, QColor(90, 140, 255));
    ball.setColorAt(1, QColor(0, 40, 160));
    p.setPen(QPen(QColor(0, 20, 100), 1));
    p.setBrush(ball);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    DrawQuestionMark(p, QRectF(1, 1, 14, 14), 12);
}

void DrawGlobe(QPainter& p) {
    const QRectF ball(0.5, 0.5, 13, 13);
    p.setPen(QPen(QColor(0, 60, 120), 1));
    p.setBrush(QColor(70, 150, 230));
    p.drawEllipse(ball);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 240, 255), 0.8));
    // A narrow ellipse and the vertical line make the meridians; the horizontal lines at 3.8, 7
    // and 10.2 make the parallels.
    p.drawEllipse(QRectF(4, 0.5, 6, 13));
    p.drawLine(QPointF(7, 0.5), QPointF(7, 13.5));
    p.drawLine(QPointF(0.5, 7), QPointF(13.5, 7));
    p.drawLine(QPointF(2, 3.8), QPointF(12, 3.8));
    p.drawLine(QPointF(2, 10.2), QPointF(12, 10.2));
}

void DrawWebHelp(QPainter& p) {
    DrawGlobe(p);
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(220, 40, 40));
    // The badge overlaps the globe's lower right and is drawn after it, so it sits on top.
    const QRectF badge(8.5, 8.5, 7, 7);
    p.drawEllipse(badge);
    DrawQuestionMark(p, badge, 7);
}

void DrawLaunch(QPainter& p) {
    DrawPage(p, QRectF(1.5, 1.5, 10, 13));
    DrawTextLines(p, 3.5, 7, 5, 4);
    QPainterPath play;
    // The play triangle overlaps the right side of the page; the text lines stop at 7 to leave it
    // room.
    play.moveTo(8, 6.5);
    play.lineTo(15, 10.5);
    play.lineTo(8, 14.5);
    play.closeSubpath();
    p.setPen(QPen(QColor(0, 90, 20), 1));
    p.setBrush(QColor(40, 190, 60));
    p.drawPath(play);
}

}  // namespace

QPixmap PaintTextureTile() {
    constexpr int kSize = 128;
    // Every pixel is written below, so the image needs no fill and can be opaque.
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Broad mottling, finer clouding and a faint grain, all small around a
            // light parchment tone.
            const double broad = PeriodicNoise(x, y, kSize, 4, 11) - 0.5;
            const double cloud = PeriodicNoise(x, y, kSize, 16, 23) - 0.5;
            const double grain = Hash(x, y, 37) - 0.5;
            // Each term is centred on 0 by subtracting 0.5, so shade stays within about ±13 (7 +
            // 3.5 + 2.5). The weights grow from red to blue, so darker spots also turn warmer: at
            // shade -13, blue drops about 15.6 while red drops 13.
            const double shade = broad * 14 + cloud * 7 + grain * 5;
            auto channel = [&](double base, double weight) {
                // qBound keeps each rounded channel within 0 to 255.
                return qBound(0, static_cast<int>(std::lround(base + shade * weight)), 255);
            };
            image.setPixel(x, y, qRgb(channel(240, 1.0), channel(231, 1.05), channel(206, 1.2)));
        }
    }
    // A few pale fibres, drawn again across the edges so that they wrap around.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 14; ++i) {
        // Each fibre's start, angle, length and tone come from Hash, using the fibre's index and a
        // fixed seed, so the tile is the same on every run.
        const QPointF start(Hash(i, 1, 51) * kSize, Hash(i, 2, 51) * kSize);
        const double angle = Hash(i, 3, 51) * 6.283185307179586;
        const double length = 8 + Hash(i, 4, 51) * 18;
        const QPointF end = start + QPointF(std::cos(angle) * length, std::sin(angle) * length);
        const bool dark = Hash(i, 5, 51) < 0.5;
        p.setPen(QPen(dark ? QColor(170, 150, 110, 40) : QColor(255, 252, 240, 70), 1));
        // Each fibre is drawn at nine offsets: -128, 0 and 128 in both x and y. Any part that
        // leaves one edge therefore comes back in at the opposite edge, keeping the tile seamless.
        for (int dx = -kSize; dx <= kSize; dx += kSize)
            for (int dy = -kSize; dy <= kSize; dy += kSize)
                p.drawLine(start + QPointF(dx, dy), end + QPointF(dx, dy));
    }
    // The painter is ended before the image it draws on is converted.
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap PaintCorrectIcon() {
    QPixmap icon = Transparent(32, 32);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    DrawTick(p, 1.0);
    return icon;
}

QPixmap PaintIncorrectIcon() {
    QPixmap icon = Transparent(32, 32);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    DrawCross(p, 1.0);
    return icon;
}

QPixmap PaintProgramIcon(int size) {
    QPixmap icon = Transparent(size, size);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 16 the factor is 0.5, so the rounded square from 1.5 to 30.5 lands from 0.75 to
    // 15.25.
    p.scale(size / 32.0, size / 32.0);  // drawn on a 32 x 32 grid
    QLinearGradient fill(0, 0, 0, 32);
    fill.setColorAt(0, QColor(40, 70, 170));
    fill.setColorAt(1, kNavy);
    p.setPen(QPen(QColor(0, 0, 70), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    p.setPen(QPen(Qt::white, 3.2));
    p.setBrush(Qt::NoBrush);
    // A white ring with a short line from its lower right forms a magnifier.
    p.drawEllipse(QRectF(6, 6, 17, 17));
    p.drawLine(QPointF(18, 18), QPointF(25, 26));
    return icon;
}

QPixmap PaintStockLogo() {
    constexpr int kWidth = 241, kHeight = 225;
    // The sky gradient covers every pixel, so the pixmap is not cleared first and the logo comes
    // out opaque.
    QPixmap logo(kWidth, kHeight);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(50, 80, 170));
    sky.setColorAt(1, QColor(0, 0, 100));
    p.fillRect(logo.rect(), sky);
    QRadialGradient glow(kWidth / 2.0, 85, 110);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // The glow fades from translucent white at its centre to fully transparent at radius 110,
    // lightening the upper middle.
    p.fillRect(logo.rect(), glow);

    // Two sheets lean opposite ways, with the tick over the front one. The tick's translate sits
    // inside save and restore, so the text below is placed in unshifted coordinates.
    DrawSheet(p, QRectF(62, 26, 112, 132), -7);
    DrawSheet(p, QRectF(70, 20, 112, 132), 4);
    p.save();
    p.translate(92, 50);
    DrawTick(p, 2.4);
    p.restore();

    p.setPen(QColor(255, 235, 120));
    p.setFont(TitleFont(22));
    p.drawText(QRect(0, 160, kWidth, 36), Qt::AlignCenter, QStringLiteral("Quorvel"));
    p.setPen(QColor(220, 228, 255));
    // A copy of the italic title font with bold turned back off.
    QFont small = TitleFont(9, true);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(0, 194, kWidth, 22), Qt::AlignCenter, QStringLiteral("tests made simple"));
    return logo;
}

QPixmap PaintAboutArtwork() {
    constexpr int kWidth = 480, kHeight = 200;
    QPixmap art(kWidth, kHeight);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0, QColor(0, 0, 110));
    sky.setColorAt(0.6, QColor(40, 80, 170));
    sky.setColorAt(1, QColor(90, 140, 210));
    p.fillRect(art.rect(), sky);
    // Soft arcs behind the title.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        // Six concentric arcs are centred below the bottom edge, at y 220, with radii from 90 to
        // 230. Each is a little more opaque than the one before, with alpha running from 22 to 52.
        p.setPen(QPen(QColor(255, 255, 255, 22 + 6 * i), 2));
        p.drawEllipse(QPointF(kWidth * 0.78, kHeight * 1.1), 90.0 + 28 * i, 90.0 + 28 * i);
    }

    DrawSheet(p, QRectF(330, 34, 96, 118), -8);
    DrawSheet(p, QRectF(350, 40, 96, 118), 6);
    p.save();
    p.translate(368, 58);
    DrawTick(p, 1.6);
    p.restore();
    p.save();
    p.translate(368, 104);
    DrawCross(p, 1.1);
    p.restore();

    p.setFont(TitleFont(34));
    // The dark translucent title, offset 2 pixels down and right, is drawn first as a shadow; the
    // gold title then goes over it.
    p.setPen(QColor(0, 0, 40, 120));
    p.drawText(QRect(32, 44, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvel"));
    p.setPen(QColor(255, 235, 120));
    p.drawText(QRect(30, 42, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvel"));
    QFont sub = TitleFont(13, true);
    p.setFont(sub);
    p.setPen(QColor(230, 236, 255));
    p.drawText(QRect(34, 112, 300, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("write it, take it, score it"));
    return art;
}

}  // namespace quorvel::ui

namespace quorvel::ui {

QPixmap PaintToolbarImage(const QString& key) {
    using Painter = void (*)(QPainter&);
    // The keys must match ToolbarImageKeys. The search runs through the eleven entries in order
    // and stops at the first match.
    static const std::pair<const char*, Painter> kPainters[] = {
        {"open", DrawOpenFolder}, {"view logs", DrawLogs}, {"save", DrawDisk},
        {"new", DrawNewPage},     {"grade", DrawGrade},    {"print", DrawPrinter},
        {"help", DrawHelp},       {"web help", DrawWebHelp}, {"lt", DrawLaunch},
        {"clear", DrawClear},     {"fill", DrawFill},
    };
    for (const auto& [name, paint] : kPainters) {
        if (key != QLatin1String(name)) continue;
        QPixmap image = Transparent(16, 16);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        paint(p);
        return image;
    }
    // An unknown key gives a null pixmap, which render_artwork reports as a write failure.
    return {};
}

QPixmap PaintProductLogo() {
    constexpr int kWidth = 320, kHeight = 192;
    QPixmap logo = Transparent(kWidth, kHeight);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    DrawSheet(p, QRectF(14, 34, 96, 118), -9);
    DrawSheet(p, QRectF(30, 38, 96, 118), 5);
    p.save();
    p.translate(44, 62);
    DrawTick(p, 2.0);
    p.restore();

    const QRect words(134, 40, 180, 72);
    p.setFont(TitleFont(26));
    p.setPen(QColor(0, 0, 60, 90));
    // Both copies are bottom-aligned in the same box. The shadow copy, offset by (2, 2), goes
    // first and the navy title over it.
    p.drawText(words.translated(2, 2), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Quorvel"));
    p.setPen(kNavy);
    p.drawText(words, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Quorvel"));
    QFont builder = TitleFont(14);
    builder.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(builder);
    p.setPen(QColor(170, 40, 30));
    // QRect's bottom() is top + height - 1. With the words box at 40 and 72 high, that is 111, so
    // this row starts at 115, just under the title.
    p.drawText(QRect(words.left() + 2, words.bottom() + 4, words.width(), 30),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("BUILDER"));
    return logo;
}

// The seven fixed pictures come first, then one entry per toolbar key, named by
// ArtworkNameOfToolbarImage. render_artwork writes each entry to artwork/NAME.argb.
std::vector<std::pair<QString, QPixmap>> PaintAllArtwork() {
    std::vector<std::pair<QString, QPixmap>> all = {
        {QStringLiteral("stock_logo"), PaintStockLogo()},     {QStringLiteral("about"), PaintAboutArtwork()},
        {QStringLiteral("texture"), PaintTextureTile()},      {QStringLiteral("correct"), PaintCorrectIcon()},
        {QStringLiteral("incorrect"), PaintIncorrectIcon()},  {QStringLiteral("program_icon"), PaintProgramIcon()},
        {QStringLiteral("product_logo"), PaintProductLogo()},
    };
    for (const QString& key : ToolbarImageKeys()) all.emplace_back(ArtworkNameOfToolbarImage(key), PaintToolbarImage(key));
    return all;
}

bool SaveRawArtwork(const QPixmap& picture, const QString& path) {
    // Converting to premultiplied ARGB32 first makes the bytes match the format RawArtworkImage
    // reads back.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes;
    // The header holds the width and then the height, each as four little-endian bytes. For the
    // 241 x 225 stock logo that is 241, 0, 0, 0 and then 225, 0, 0, 0.
    for (const int n : {image.width(), image.height()})
        for (int shift = 0; shift < 32; shift += 8) bytes.append(static_cast<char>((n >> shift) & 0xFF));
    // Rows are copied one at a time, width * 4 bytes each, which leaves out any padding QImage
    // keeps at the end of a scan line. The 32-bit pixels are written in the machine's byte order.
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
           file.flush();
}

QImage RawArtworkImage(const uchar* bytes, qint64 size) {
    // Fewer than 8 bytes cannot hold the header, so null or short data gives a null image.
    if (!bytes || size < 8) return {};
    auto number = [bytes](int at) {
        return static_cast<qint64>(bytes[at]) | static_cast<qint64>(bytes[at + 1]) << 8 |
               static_cast<qint64>(bytes[at + 2]) << 16 | static_cast<qint64>(bytes[at + 3]) << 24;
    };
    const qint64 width = number(0), height = number(4);
    // Only an exact size is accepted: 8 header bytes plus 4 per pixel, so a 16 x 16 picture must
    // be 1032 bytes. The 4096 limit keeps width * 4 and the casts to int in range.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || size != 8 + width * height * 4) return {};
    // The pixels stay where they are (in the program's resources): the image only reads them.
    return QImage(bytes + 8, static_cast<int>(width), static_cast<int>(height), static_cast<int>(width * 4),
                  QImage::Format_ARGB32_Premultiplied);
}

// This order sets the order in which PaintAllArtwork adds the toolbar pictures. Each key needs an
// entry in PaintToolbarImage's table.
QStringList ToolbarImageKeys() {
    return {QStringLiteral("open"), QStringLiteral("view logs"), QStringLiteral("save"), QStringLiteral("new"),
            QStringLiteral("grade"), QStringLiteral("print"),     QStringLiteral("help"), QStringLiteral("web help"),
            QStringLiteral("lt"),    QStringLiteral("clear"),     QStringLiteral("fill")};
}

QString ArtworkNameOfToolbarImage(const QString& key) {
    // A copy is taken because replace changes its string in place. Spaces become underscores, so
    // "web help" is named toolbar_web_help.
    return QStringLiteral("toolbar_") + QString(key).replace(QLatin1Char(' '), QLatin1Char('_'));
}

}  // namespace quorvel::ui
