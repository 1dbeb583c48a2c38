#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace quindle::ui {

// A captioned panel: a raised single bevel, the caption centred at its top edge, and, when it
// has a colour of its own, filled with it. Without one it shows its parent's background.
class Panel : public QWidget
{
    Q_OBJECT

public:
    explicit Panel(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    std::optional<QColor> m_color;
};

} // namespace quindle::ui
