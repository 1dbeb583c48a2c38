// The lineup window on common screens and scales: whole within the work area at the screen's
// own scale, or at the largest whole step below it at which it fits, or scrolling where even
// 100% does not fit; every control reachable; the window follows the screen it is moved to.
//
// The screens are the offscreen platform's (offscreenscreens.h).

#include "offscreenscreens.h"
#include "windowfixture.h"

#include "ui/toolkit/screenfit.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace uitest;

namespace {

const QSize kDesigned(931, 907);

// Every control of the window: what the user types into, picks or clicks.
QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (qobject_cast<quindle::ui::WinComboBox *>(widget)
            || qobject_cast<quindle::ui::EditBox *>(widget) || qobject_cast<QCheckBox *>(widget)
            || qobject_cast<QPushButton *>(widget) || qobject_cast<quindle::ui::LogBox *>(widget))
            controls.append(widget);
    }
    return controls;
}

} // namespace

class ScreenFitTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(open(row("Alpha", "ATL", "PG"), Shown::Hidden));
        quindle::ui::keepInView(&form());
    }
    void cleanup() { close(); }

    void fitsEveryScreen_data();
    void fitsEveryScreen();

private:
    void expectWithinWorkArea(QScreen *screen);
};

void ScreenFitTest::fitsEveryScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<qreal>("natural"); // the screen's own scale
    QTest::addColumn<bool>("scrolls"); // not even 100% fits
    for (const QSize size : screenSizes())
        for (const int dpi : screenDpis())
            QTest::newRow(qPrintable(screenName(size, dpi)))
                << screenName(size, dpi) << dpi / 96.0 * scaleFactorOfEnvironment()
                << (size.height() == 768);
}

void ScreenFitTest::expectWithinWorkArea(QScreen *screen)
{
    const QRect available = screen->availableGeometry();
    QVERIFY2(available.contains(form().frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 outside %5,%6 %7x%8")
                            .arg(form().frameGeometry().x())
                            .arg(form().frameGeometry().y())
                            .arg(form().frameGeometry().width())
                            .arg(form().frameGeometry().height())
                            .arg(available.x())
                            .arg(available.y())
                            .arg(available.width())
                            .arg(available.height())));
}

void ScreenFitTest::fitsEveryScreen()
{
    QFETCH(QString, screen);
    QFETCH(qreal, natural);
    QFETCH(bool, scrolls);
    QScreen *home = screenNamed("home");
    QScreen *target = screenNamed(screen);
    QVERIFY(home && target);

    // Shown on the large screen first: the designed size, at the screen's own scale where the
    // window fits there.
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    QCOMPARE(form().screen(), home);
    QCOMPARE(form().size(), kDesigned);
    QVERIFY(!quindle::ui::scrollsItsContent(&form()));
    expectWithinWorkArea(home);

    // Moved onto the screen of the row, it takes that screen's scale and stays in view.
    form().move(target->geometry().topLeft() + QPoint(221, 0));
    if (form().screen() != target)
        form().windowHandle()->setScreen(target);
    QTRY_COMPARE(form().screen(), target);
    const qreal ratio = form().devicePixelRatioF();
    QVERIFY2(ratio <= natural + 1e-6, qPrintable(QString::number(ratio)));
    QVERIFY2(ratio >= std::min(natural, qreal(1)) - 1e-6, qPrintable(QString::number(ratio)));
    QTRY_VERIFY(target->availableGeometry().contains(form().frameGeometry()));
    expectWithinWorkArea(target);
    const QRect available = target->availableGeometry();
    QCOMPARE(quindle::ui::scrollsItsContent(&form()), scrolls);
    // Where even 100% does not fit, it is shown at 100%, not larger.
    if (scrolls)
        QCOMPARE(ratio, std::min(natural, qreal(1)));
    if (!scrolls && ratio < natural - 1e-6) {
        // Smaller than the screen's own: a whole step, the largest at which it fits; the next
        // one would not.
        const qreal steps[] = { 1, 1.25, 1.5, 2 };
        const auto step = std::find_if(std::begin(steps), std::end(steps),
                                       [&](qreal s) { return std::abs(s - ratio) < 1e-6; });
        QVERIFY2(step != std::end(steps), qPrintable(QString::number(ratio)));
        if (step + 1 != std::end(steps) && *(step + 1) < natural) {
            // The window with its frame at that step, in the pixels of the scale shown.
            const QSizeF next = QSizeF(form().frameGeometry().size()) * (*(step + 1) / ratio);
            QVERIFY2(next.height() > available.height() || next.width() > available.width(),
                     qPrintable(QStringLiteral("%1 would fit").arg(*(step + 1))));
        }
    }
    // Every control can be brought into view and lies within the window and the work area.
    auto *area = form().findChild<QScrollArea *>(QStringLiteral("ScrollArea"));
    QCOMPARE(area != nullptr, scrolls);
    const QList<QWidget *> controls = controlsOf(&form());
    QCOMPARE(controls.size(), 157 + 15 + 30 + 2 + 1);
    for (QWidget *control : controls) {
        if (area)
            area->ensureWidgetVisible(control, 0, 0);
        const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
        QVERIFY2(available.contains(global), qPrintable(control->objectName()));
        if (area) {
            const QRect inView(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
            QVERIFY2(area->viewport()->rect().contains(inView), qPrintable(control->objectName()));
        }
    }
    if (area) {
        // The keyboard brings every field it reaches into view too.
        form().ComboBox(1)->setFocus(Qt::TabFocusReason);
        for (int n = 0; n < controls.size(); ++n) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QWidget *control = focused;
            while (control && !controls.contains(control))
                control = control->parentWidget();
            QVERIFY2(control, qPrintable(focused->objectName()));
            const QRect inView(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
            QVERIFY2(area->viewport()->rect().intersects(inView),
                     qPrintable(control->objectName()));
            QTest::keyClick(focused, Qt::Key_Tab);
        }
    }

    // Back on the large screen it is as it was shown there.
    form().move(home->geometry().topLeft() + QPoint(221, 0));
    if (form().screen() != home)
        form().windowHandle()->setScreen(home);
    QTRY_COMPARE(form().screen(), home);
    QTRY_COMPARE(form().size(), kDesigned);
    expectWithinWorkArea(home);
}

int main(int argc, char *argv[])
{
    return runOnScreens<ScreenFitTest>(argc, argv);
}
#include "screenfit_test.moc"
