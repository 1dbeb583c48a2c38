// A dark desktop palette: the windows keep the light colours they were designed in, pixel for
// pixel, while a light desktop palette is left as the desktop set it.

#include "uitest.h"

#include "ui/toolkit/winstyle.h"

#include <QPalette>
#include <QStyle>
#include <QtTest>

using namespace uitest;

namespace {

// Both windows as they first show, hidden again.
struct Look
{
    QImage lineup;
    QImage roster;
};

Look lookOfTheWindows()
{
    WorkFolder folder;
    folder.writeDatabase(row("Alpha", "ATL", "PG") + row("Bravo", "ATL", "C"));
    Windows windows;
    Look look;
    for (QWidget *window :
         { static_cast<QWidget *>(windows.form1), static_cast<QWidget *>(windows.form2) }) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return {};
        (window == windows.form1 ? look.lineup : look.roster) = window->grab().toImage();
    }
    return look;
}

// A palette as a dark desktop theme sets it: light text on dark windows and fields.
QPalette darkPalette(const QColor &window, const QColor &text, const QColor &highlight)
{
    QPalette palette(window);
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, window.darker(120));
    palette.setColor(QPalette::Highlight, highlight);
    return palette;
}

bool sameColours(const QPalette &a, const QPalette &b)
{
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            if (a.color(group, r) != b.color(group, r)) {
                qWarning() << group << r << a.color(group, r) << b.color(group, r);
                return false;
            }
        }
    }
    return true;
}

} // namespace

class DarkPaletteTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startPalette = QApplication::palette();
        QApplication::setPalette(quindle::ui::designedPalette());
        designed = lookOfTheWindows();
        QVERIFY(!designed.lineup.isNull() && !designed.roster.isNull());
    }
    void cleanup() { QApplication::setPalette(startPalette); }
    void designedPaletteIsQtsOwn();
    void darkDesktopGetsTheDesignedLook_data();
    void darkDesktopGetsTheDesignedLook();
    void lightDesktopPaletteIsKept();

private:
    Look designed;
    QPalette startPalette;
};

// The palette taken for a dark desktop is the one the program shows where the desktop sets none
// (the reference pictures' colours), whatever the style would give (under a desktop's dark theme,
// the theme's).
void DarkPaletteTest::designedPaletteIsQtsOwn()
{
    if (QSysInfo::productType() == QLatin1String("windows"))
        QSKIP("Windows always sets a palette, from the system's colours");
    QVERIFY(sameColours(quindle::ui::designedPalette(), startPalette));
}

void DarkPaletteTest::darkDesktopGetsTheDesignedLook_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::newRow("dark grey") << darkPalette(QColor(53, 53, 53), Qt::white, QColor(42, 130, 218));
    QTest::newRow("high contrast") << darkPalette(Qt::black, Qt::white, Qt::yellow);
    QTest::newRow("dim text on black")
        << darkPalette(QColor(20, 20, 24), QColor(170, 170, 170), QColor(90, 60, 140));
}

void DarkPaletteTest::darkDesktopGetsTheDesignedLook()
{
    QFETCH(QPalette, desktop);
    // Set before the windows are made, as a desktop theme sets it as the application starts.
    QApplication::setPalette(desktop);
    const Look look = lookOfTheWindows();
    QVERIFY(sameColours(QApplication::palette(), quindle::ui::designedPalette()));
    QVERIFY(look.lineup == designed.lineup);
    QVERIFY(look.roster == designed.roster);
}

void DarkPaletteTest::lightDesktopPaletteIsKept()
{
    // Dark text on light windows reads well on the panels: the desktop's colours stay.
    QPalette desktop(QColor(250, 246, 230));
    desktop.setColor(QPalette::Highlight, QColor(200, 90, 0));
    QApplication::setPalette(desktop);
    lookOfTheWindows();
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(250, 246, 230));
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), QColor(200, 90, 0));
}

QTEST_MAIN(DarkPaletteTest)
#include "darkpalette_test.moc"
