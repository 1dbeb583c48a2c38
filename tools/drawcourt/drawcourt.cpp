// Draws the half court that the lineup window shows behind the five starter groups and writes
// it as a JPEG. The picture is fully determined by the constants below: the plank shading
// comes from a fixed seed, so drawing it again gives the same pixels.
//
// Coordinates are QPainter's continuous ones: pixel column c spans [c, c + 1). A two pixel
// line centred on x = 60 therefore covers columns 59 and 60. Everything left-right symmetric
// is mirrored about x = 283, the boundary between columns 282 and 283, halfway between the
// side lines.

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace {

constexpr int pictureWidth = 572;
constexpr int pictureHeight = 452;
constexpr qreal lineWidth = 2;
constexpr qreal axisX = 283;

// Boundary: half-court line rows 1-2, baseline rows 417-418, side lines columns 59-60 and
// 505-506. The floor between the side lines and above the baseline is the court.
constexpr int courtLeft = 59;
constexpr int courtRight = 507; // one past column 506
constexpr int baselineTop = 417;

constexpr qreal basketY = 370.5; // ring centred on row 370
constexpr qreal freeThrowY = 246; // free-throw line covers rows 245-246
constexpr qreal circleRadius = 54;
constexpr qreal keyHalfWidth = 71; // key lines at columns 211-212 and 353-354
constexpr qreal threePointHalfWidth = 196; // straight parts at columns 86-87 and 478-479
constexpr qreal threePointRadius = 199.5; // outer edge of the arc's top on row 170

// splitmix64: a tiny generator of our own, so the shading does not depend on how a
// standard library maps its engines onto ranges.
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    { }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    int between(int low, int high) { return low + int(next() % std::uint64_t(high - low + 1)); }

private:
    std::uint64_t m_state;
};

struct FloorPalette
{
    QColor light;
    QColor dark;
    QColor seam;
};

const FloorPalette courtWood { QColor(236, 196, 132), QColor(206, 154, 92), QColor(150, 102, 52) };
const FloorPalette marginWood { QColor(150, 94, 48), QColor(112, 66, 32), QColor(64, 36, 16) };

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Vertical planks of one width with staggered board ends. Both palettes are painted from the
// same seed, so the boards run on unbroken across the court's edge and only change colour.
void paintPlanks(QPainter &p, const FloorPalette &palette)
{
    constexpr int plankWidth = 17;
    Rng rng(20170917);
    for (int x = -plankWidth / 2; x < pictureWidth; x += plankWidth) {
        int y = -rng.between(0, 160);
        while (y < pictureHeight) {
            const int length = rng.between(110, 260);
            const QRect board(x, y, plankWidth, length);
            p.fillRect(board, mix(palette.light, palette.dark, rng.unit()));
            // A few faint streaks of grain along the board.
            for (int streak = rng.between(2, 4); streak > 0; --streak) {
                QColor grain = rng.unit() < 0.5 ? palette.dark : palette.light.lighter(108);
                grain.setAlphaF(0.25 + 0.25 * rng.unit());
                // One draw per statement: argument order is unspecified, the picture must not be.
                const int gx = x + rng.between(2, plankWidth - 3);
                const int gy = y + rng.between(0, 30);
                const int shortBy = rng.between(20, 60);
                p.fillRect(QRect(gx, gy, 1, length - shortBy), grain);
            }
            QColor seam = palette.seam;
            seam.setAlphaF(0.45);
            p.fillRect(QRect(x, y, 1, length), seam); // gap to the left neighbour
            p.fillRect(QRect(x, y, plankWidth, 1), seam); // end joint
            y += length;
        }
    }
}

void paintFloor(QPainter &p)
{
    paintPlanks(p, marginWood);
    p.save();
    p.setClipRect(QRect(courtLeft, 0, courtRight - courtLeft, baselineTop + 2));
    paintPlanks(p, courtWood);
    p.restore();
}

// Horizontal strips given as pixel rows; both long sides of the key get one, outside the lines.
void paintLaneMarks(QPainter &p)
{
    struct Mark
    {
        int top;
        int rows;
    };
    static const Mark marks[] = { { 273, 2 }, { 300, 2 }, { 327, 12 }, { 364, 2 } };
    constexpr int markLength = 8;
    const int keyLeft = int(axisX - keyHalfWidth) - 1; // column 211
    const int keyRight = int(axisX + keyHalfWidth); // column 354
    for (const Mark &m : marks) {
        p.fillRect(QRect(keyLeft - markLength, m.top, markLength, m.rows), Qt::white);
        p.fillRect(QRect(keyRight + 1, m.top, markLength, m.rows), Qt::white);
    }
}

QRectF circleBox(qreal cx, qreal cy, qreal r)
{
    return QRectF(cx - r, cy - r, 2 * r, 2 * r);
}

void paintLines(QPainter &p)
{
    QPen pen(Qt::white, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    // Straight boundary lines lie on whole pixels; filling them keeps their edges crisp.
    p.fillRect(QRect(courtLeft, 1, courtRight - courtLeft, 2), Qt::white);
    p.fillRect(QRect(courtLeft, baselineTop, courtRight - courtLeft, 2), Qt::white);
    p.fillRect(QRect(courtLeft, 1, 2, baselineTop + 1), Qt::white);
    p.fillRect(QRect(courtRight - 2, 1, 2, baselineTop + 1), Qt::white);
    p.fillRect(QRect(courtLeft - 8, 170, 18, 2), Qt::white); // ticks across the side lines
    p.fillRect(QRect(courtRight - 10, 170, 18, 2), Qt::white);

    // Lower half of the centre circle, hanging from the half-court line.
    p.drawArc(circleBox(axisX, 2, circleRadius), 180 * 16, 180 * 16);

    // Three-point line: straight up from the baseline, then the arc around the basket.
    const qreal rise = std::sqrt(threePointRadius * threePointRadius
                                 - threePointHalfWidth * threePointHalfWidth);
    const qreal joinAngle = std::atan2(rise, threePointHalfWidth) * 180 / std::numbers::pi;
    QPainterPath threePoint;
    threePoint.moveTo(axisX - threePointHalfWidth, baselineTop);
    threePoint.lineTo(axisX - threePointHalfWidth, basketY - rise);
    threePoint.arcTo(circleBox(axisX, basketY, threePointRadius), 180 - joinAngle,
                     -(180 - 2 * joinAngle));
    threePoint.lineTo(axisX + threePointHalfWidth, baselineTop);
    p.drawPath(threePoint);

    // The key, open at the baseline, which is drawn already.
    QPainterPath key;
    key.moveTo(axisX - keyHalfWidth, baselineTop);
    key.lineTo(axisX - keyHalfWidth, freeThrowY);
    key.lineTo(axisX + keyHalfWidth, freeThrowY);
    key.lineTo(axisX + keyHalfWidth, baselineTop);
    p.drawPath(key);
    paintLaneMarks(p);

    // Free-throw circle: solid above the line, dashed inside the key. The gaps are sized so
    // that the dashed half starts and ends with a dash on the free-throw line.
    const QRectF freeThrowCircle = circleBox(axisX, freeThrowY, circleRadius);
    p.drawArc(freeThrowCircle, 0, 180 * 16);
    constexpr int dashes = 11;
    constexpr qreal dashLength = 8;
    const qreal gapLength = (std::numbers::pi * circleRadius - dashes * dashLength) / (dashes - 1);
    QPen dashed = pen;
    dashed.setDashPattern({ dashLength / lineWidth, gapLength / lineWidth });
    p.setPen(dashed);
    p.drawArc(freeThrowCircle, 180 * 16, 180 * 16);
    p.setPen(pen);

    // Backboard (rows 382-383), ring and the half circle around it, open towards the baseline.
    p.fillRect(QRect(int(axisX) - 26, 382, 52, 2), Qt::white);
    p.drawEllipse(circleBox(axisX, basketY, 7));
    p.drawArc(circleBox(axisX, basketY, 38), 0, 180 * 16);
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object lets the image writer find its JPEG plugin.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawcourt OUTPUT.jpg\n");
        return 2;
    }

    QImage picture(pictureWidth, pictureHeight, QImage::Format_RGB32);
    picture.setDotsPerMeterX(3780); // 96 dots per inch, the window's own resolution
    picture.setDotsPerMeterY(3780);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        paintFloor(p);
        paintLines(p);
    }

    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "jpeg");
    writer.setQuality(90);
    if (!writer.write(picture)) {
        std::fprintf(stderr, "drawcourt: %s: %s\n", argv[1], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
