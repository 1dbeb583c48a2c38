#pragma once

#include <QPalette>
#include <QProxyStyle>

#include <memory>

namespace quindle::ui {

// The look the windows are laid out for: the system's visual style on Windows, elsewhere Fusion,
// with the metrics of the classic Windows controls, so that a 49-pixel check box shows its whole
// caption and a 42-pixel drop-down list its text beside a 17-pixel arrow button.
class WinStyle : public QProxyStyle
{
    Q_OBJECT

public:
    WinStyle();
    ~WinStyle() override;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    // A group box is an etched frame whose top line runs through the middle of its caption,
    // broken behind it, the caption indented from the left, and nothing else: what lies behind
    // the group (the court, a panel's colour) shows through unchanged.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget = nullptr) const override;
    // Captions and labels as Fusion draws them, from layouts kept across paints (linetext.h).
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                      bool enabled, const QString &text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;

private:
    bool drawKeptListFrame(const QStyleOptionComplex *option, QPainter *painter,
                           const QWidget *widget) const;

    struct KeptFrames;
    // Set where the base style is Windows's own (see drawKeptListFrame).
    std::unique_ptr<KeptFrames> m_keptFrames;
};

// The light palette Qt gives where the desktop sets none, which the windows' colours (the silver
// and blue panels, the court) are designed for.
QPalette designedPalette();

// Makes WinStyle the application's style, once. Where the desktop's palette is dark, its light
// text would stand on the windows' designed colours, and the application takes the designed
// palette instead. A light desktop palette is kept.
void installWinStyle();

} // namespace quindle::ui
