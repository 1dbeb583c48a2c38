#include "ui/toolkit/winstyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QStyleOptionGroupBox>

namespace quindle::ui {

namespace {

constexpr int kIndicator = 13; // check box square
constexpr int kLabelSpacing = 4; // between the square and the caption
constexpr int kArrowWidth = 17; // drop-down button of a list
constexpr int kComboFrame = 1;
constexpr int kEditIndent = 2; // text inside a list's edit field
constexpr int kGroupCaptionLeft = 6; // where a group box caption, with its padding, begins
constexpr int kGroupCaptionPad = 2;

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

void WinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                  QPainter *painter, const QWidget *widget) const
{
    const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !group) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
    const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
    painter->save();
    // Etched: a shadow line with a light line one pixel right and below it.
    const QColor colors[]
        = { option->palette.color(QPalette::Mid), option->palette.color(QPalette::Light) };
    for (int pass = 0; pass < 2; ++pass) {
        const QRect r = frame.adjusted(pass, pass, pass - 2, pass - 2);
        painter->setPen(colors[pass]);
        painter->drawLine(r.topLeft(), QPoint(label.left() - 1, r.top()));
        painter->drawLine(QPoint(label.right() + 1, r.top()), r.topRight());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
    }
    painter->setPen(option->palette.color(QPalette::WindowText));
    painter->drawText(label, Qt::AlignCenter | Qt::TextSingleLine, group->text);
    painter->restore();
}

QRect WinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                               SubControl sub, const QWidget *widget) const
{
    const QRect r = option->rect;
    if (control == CC_GroupBox) {
        const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        const QFontMetrics metrics = option->fontMetrics;
        const int textWidth = group ? metrics.horizontalAdvance(group->text) : 0;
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

void installWinStyle()
{
    if (!qobject_cast<WinStyle *>(QApplication::style()))
        QApplication::setStyle(new WinStyle);
}

} // namespace quindle::ui
