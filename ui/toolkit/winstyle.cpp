#include "ui/toolkit/winstyle.h"

#include "ui/toolkit/keptcache.h"
#include "ui/toolkit/linetext.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionComplex>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cmath>

namespace quindle::ui {

namespace {

constexpr int kIndicator = 13; // check box square
constexpr int kLabelSpacing = 4; // between the square and the caption
constexpr int kArrowWidth = 17; // drop-down button of a list
constexpr int kComboFrame = 1;
constexpr int kEditIndent = 2; // text inside a list's edit field
constexpr int kGroupCaptionLeft = 6; // where a group box caption, with its padding, begins
constexpr int kGroupCaptionPad = 2;

// Windows's own visual style where the system has one (a Windows build links it in), else
// Fusion.
QStyle *systemOrFusionStyle()
{
    const QString native = QStringLiteral("windowsvista");
    return QStyleFactory::create(QStyleFactory::keys().contains(native, Qt::CaseInsensitive)
                                     ? native
                                     : QStringLiteral("Fusion"));
}

// A closed list's frame and button as the base style draws them, and everything they depend on.
struct FrameLook
{
    QSize size;
    uint state;
    uint subControls;
    Qt::LayoutDirection direction;
    qint64 palette;
    QRgb pen;

    bool operator==(const FrameLook &) const = default;
};

size_t qHash(const FrameLook &look, size_t seed = 0)
{
    return qHashMulti(seed, look.size.width(), look.size.height(), look.state, look.subControls,
                      int(look.direction), look.palette, look.pen);
}

// The window's lists show a handful of looks; a few hundred are more than any window has.
constexpr qsizetype kMaxFrames = 256;

// The dynamic properties through which Windows's style tells a list's states apart to fade one
// into the next, and the one by which it paints a fade's pictures without starting another.
constexpr char kStyleState[] = "_q_stylestate";
constexpr char kStyleControls[] = "_q_stylecontrols";
constexpr char kStyleRect[] = "_q_stylerect";
constexpr char kNoAnimation[] = "_q_no_animation";
// Set on a list once it has been drawn under the pointer, pressed or open: from then on the style
// draws it every time, fades and all.
constexpr char kStirred[] = "_quindle_stirred";

} // namespace

struct WinStyle::KeptFrames
{
    KeptCache<FrameLook, QImage> pictures { kMaxFrames }; // each picture costs 1
};

WinStyle::WinStyle()
    : QProxyStyle(systemOrFusionStyle())
{
    if (baseStyle()->name().compare(QStringLiteral("windowsvista"), Qt::CaseInsensitive) == 0)
        m_keptFrames = std::make_unique<KeptFrames>();
}

WinStyle::~WinStyle() = default;

int WinStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                          const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kIndicator;
    case PM_CheckBoxLabelSpacing:
        return kLabelSpacing;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void WinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                  QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ComboBox && drawKeptListFrame(option, painter, widget))
        return;
    const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !group) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
    const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
    painter->save();
    // Etched: a shadow line with a light line one pixel right and below it. The lines are
    // filled as one-pixel rectangles, which covers the pixels a cosmetic pen would at a fraction
    // of the cost.
    const QColor colors[]
        = { option->palette.color(QPalette::Mid), option->palette.color(QPalette::Light) };
    for (int pass = 0; pass < 2; ++pass) {
        const QRect r = frame.adjusted(pass, pass, pass - 2, pass - 2);
        auto line = [&](QPoint a, QPoint b) {
            painter->fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                                    QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
                              colors[pass]);
        };
        line(r.topLeft(), QPoint(label.left() - 1, r.top()));
        line(QPoint(label.right() + 1, r.top()), r.topRight());
        line(r.topLeft(), r.bottomLeft());
        line(r.bottomLeft(), r.bottomRight());
        line(r.topRight(), r.bottomRight());
    }
    painter->setPen(option->palette.color(QPalette::WindowText));
    drawLineText(*painter, label, Qt::AlignCenter | Qt::TextSingleLine, group->text);
    painter->restore();
}

// Windows's style draws a list's frame and button from the system's theme, which under Wine costs
// milliseconds a list, most of the first paint of a window of 157 lists, though they show a few
// looks. Each look at rest is drawn once, into a picture on its own, and copied from then on:
// the theme's parts are opaque or cut out whole, so the copy has the pixels of the list drawn in
// place. (Not with Fusion, whose rounded corners blend with what lies behind in more than one
// layer.) A list under the pointer, pressed or open, and from then on every time, is left to
// the style, which fades one state into the next; while a list rests, its state is recorded as
// the style records it, so that its first fade starts from where the style would start it. At
// a scale other than 100% the style draws every list.
bool WinStyle::drawKeptListFrame(const QStyleOptionComplex *option, QPainter *painter,
                                 const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    const QTransform device = painter->deviceTransform();
    if (!m_keptFrames || !box || !box->editable || device.type() > QTransform::TxTranslate
        || device.dx() != std::floor(device.dx()) || device.dy() != std::floor(device.dy())
        || option->rect.isEmpty())
        return false;
    QObject *const object = option->styleObject;
    const bool stirred = (option->state & (State_MouseOver | State_Sunken | State_On))
        || option->activeSubControls != SC_None
        || (widget && widget->testAttribute(Qt::WA_UnderMouse) && widget->isActiveWindow());
    if (stirred && object)
        object->setProperty(kStirred, true);
    if (stirred || (object && object->property(kStirred).toBool()))
        return false;

    const FrameLook look { option->rect.size(),        uint(option->state),
                           uint(option->subControls),  option->direction,
                           option->palette.cacheKey(), painter->pen().color().rgba() };
    const auto draw = [&] {
        auto picture = std::make_unique<QImage>(option->rect.size(),
                                                QImage::Format_ARGB32_Premultiplied);
        picture->fill(Qt::transparent);
        QPainter picturePainter(picture.get());
        picturePainter.setPen(painter->pen());
        picturePainter.setBrush(painter->brush());
        picturePainter.setFont(painter->font());
        picturePainter.setRenderHints(painter->renderHints());
        QStyleOptionComboBox atOrigin = *box;
        atOrigin.rect.moveTo(0, 0);
        atOrigin.styleObject = nullptr; // records nothing and fades nothing
        QProxyStyle::drawComplexControl(CC_ComboBox, &atOrigin, &picturePainter, widget);
        return picture;
    };
    const QImage &picture = m_keptFrames->pictures.get(look, draw, [](const QImage &) { return 1; });
    if (object && !object->property(kNoAnimation).toBool()) {
        object->setProperty(kStyleState, int(option->state));
        object->setProperty(kStyleControls, int(option->activeSubControls));
        object->setProperty(kStyleRect, option->rect);
    }
    painter->drawImage(option->rect.topLeft(), picture);
    return true;
}

void WinStyle::drawItemText(QPainter *painter, const QRect &rect, int flags,
                            const QPalette &palette, bool, const QString &text,
                            QPalette::ColorRole textRole) const
{
    // Fusion draws a disabled text as an enabled one, in the colours of the palette it is given.
    if (text.isEmpty())
        return;
    const QPen savedPen = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), savedPen.widthF()));
    drawLineText(*painter, rect, flags, text);
    painter->setPen(savedPen);
}

QRect WinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                               SubControl sub, const QWidget *widget) const
{
    const QRect r = option->rect;
    if (control == CC_GroupBox) {
        const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        const QFontMetrics metrics = option->fontMetrics;
        const int textWidth = group && widget ? lineTextWidth(widget->font(), group->text)
            : group                           ? metrics.horizontalAdvance(group->text)
                                              : 0;
        switch (sub) {
        case SC_GroupBoxFrame:
            return r.adjusted(0, metrics.height() / 2, 0, 0);
        case SC_GroupBoxLabel:
            return { kGroupCaptionLeft, 0, textWidth + 2 * kGroupCaptionPad, metrics.height() };
        case SC_GroupBoxContents:
            return r.adjusted(2, metrics.height(), -2, -2);
        default:
            break;
        }
    }
    if (control != CC_ComboBox)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    switch (sub) {
    case SC_ComboBoxArrow:
        return visualRect(option->direction, r,
                          QRect(r.right() - kComboFrame - kArrowWidth + 1, r.top() + kComboFrame,
                                kArrowWidth, r.height() - 2 * kComboFrame));
    case SC_ComboBoxEditField:
        return visualRect(option->direction, r,
                          r.adjusted(kComboFrame + kEditIndent, kComboFrame,
                                     -(kComboFrame + kArrowWidth), -kComboFrame));
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

QPalette designedPalette()
{
    // Shades of the windows' grey, as Qt derives them.
    const QColor window(0xef, 0xef, 0xef);
    const QColor mid = window.darker(130);
    const QColor dark = window.darker(150);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(0xbe, 0xbe, 0xbe);
    // Each role's colour where the widget is active or not, and where it is disabled.
    const struct
    {
        QPalette::ColorRole role;
        QColor normal;
        QColor disabled;
    } colours[] = {
        { QPalette::WindowText, Qt::black, disabledText },
        { QPalette::Button, window, window },
        { QPalette::Light, Qt::white, Qt::white },
        { QPalette::Midlight, mid.lighter(110), mid.lighter(110) },
        { QPalette::Dark, dark, disabledText },
        { QPalette::Mid, mid, mid },
        { QPalette::Text, Qt::black, disabledText },
        { QPalette::BrightText, Qt::white, Qt::white },
        { QPalette::ButtonText, Qt::black, disabledText },
        { QPalette::Base, Qt::white, window },
        { QPalette::Window, window, window },
        { QPalette::Shadow, shadow, shadow.lighter(150) },
        { QPalette::Highlight, QColor(0x30, 0x8c, 0xc6), QColor(0x91, 0x91, 0x91) },
        { QPalette::HighlightedText, Qt::white, Qt::white },
        { QPalette::Link, Qt::blue, Qt::blue },
        { QPalette::LinkVisited, Qt::magenta, Qt::magenta },
        { QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7), QColor(0xf7, 0xf7, 0xf7) },
        { QPalette::NoRole, Qt::black, Qt::black },
        { QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc), QColor(0xff, 0xff, 0xdc) },
        { QPalette::ToolTipText, Qt::black, Qt::black },
        { QPalette::PlaceholderText, QColor(0, 0, 0, 128), QColor(0, 0, 0, 128) },
    };
    QPalette palette;
    for (const auto &colour : colours) {
        palette.setColor(QPalette::Active, colour.role, colour.normal);
        palette.setColor(QPalette::Inactive, colour.role, colour.normal);
        palette.setColor(QPalette::Disabled, colour.role, colour.disabled);
    }
    return palette;
}

void installWinStyle()
{
    if (!qobject_cast<WinStyle *>(QApplication::style()))
        QApplication::setStyle(new WinStyle);
    // Text darker than the window it stands on is what the fixed panel colours were chosen for.
    // (Not the style's own palette: under a desktop's dark theme the style gives that theme's.)
    const QPalette palette = QApplication::palette();
    const int window = palette.color(QPalette::Window).lightness();
    if (window < palette.color(QPalette::WindowText).lightness())
        QApplication::setPalette(designedPalette());
}

} // namespace quindle::ui
