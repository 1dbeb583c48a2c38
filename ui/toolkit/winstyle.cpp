#include "ui/toolkit/winstyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionComplex>

namespace quindle::ui {

namespace {

constexpr int kIndicator = 13; // check box square
constexpr int kLabelSpacing = 4; // between the square and the caption
constexpr int kArrowWidth = 17; // drop-down button of a list
constexpr int kComboFrame = 1;
constexpr int kEditIndent = 2; // text inside a list's edit field

} // namespace

WinStyle::WinStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{ }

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

void WinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                             QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect r = option->rect.adjusted(0, 0, -1, -1);
    painter->save();
    painter->setPen(option->palette.color(QPalette::Light));
    painter->drawRect(r.translated(1, 1));
    painter->setPen(option->palette.color(QPalette::Mid));
    painter->drawRect(r);
    painter->restore();
}

QRect WinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                               SubControl sub, const QWidget *widget) const
{
    if (control != CC_ComboBox)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = option->rect;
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

void installWinStyle()
{
    if (!qobject_cast<WinStyle *>(QApplication::style()))
        QApplication::setStyle(new WinStyle);
}

} // namespace quindle::ui
