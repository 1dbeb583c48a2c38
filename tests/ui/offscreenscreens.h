#pragma once

// Common screens and scales for the window tests of the geometry, on the offscreen platform: a
// large one at 100% to start on, then 1280x1024, 1920x1080 and 1366x768, side by side, each at
// 100%, 125%, 150% and 200% as a desktop sets them (its DPI, as Windows does). Run with
// QT_SCALE_FACTOR set, the screens are all at 100% and the factor scales every one of them, as it
// does on Linux.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

namespace uitest {

// The screen sizes, or with QUINDLE_SMALL_SCREEN_ALONE set the small one alone: its scale is then
// the first one set, at 100%, which Qt takes for no factor at all unless told otherwise.
inline QList<QSize> screenSizes()
{
    if (qEnvironmentVariableIsSet("QUINDLE_SMALL_SCREEN_ALONE"))
        return { { 1366, 768 } };
    return { { 1366, 768 }, { 1280, 1024 }, { 1920, 1080 } };
}

inline qreal scaleFactorOfEnvironment()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1;
}

// The DPIs each screen size comes in: a desktop's own scale, or QT_SCALE_FACTOR's.
inline QList<int> screenDpis()
{
    if (qEnvironmentVariableIsSet("QUINDLE_SMALL_SCREEN_ALONE"))
        return { 120 };
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QList<int> { 96 }
                                                        : QList<int> { 96, 120, 144, 192 };
}

inline QString screenName(QSize size, int dpi)
{
    return QStringLiteral("%1x%2 at %3%").arg(size.width()).arg(size.height()).arg(dpi * 100 / 96);
}

// The offscreen platform's description of the screens, side by side in device pixels.
inline QByteArray screensConfig()
{
    QByteArray screens = R"({"name": "home", "x": 0, "y": 0, "width": 2560, "height": 1600,
                             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})";
    int x = 2560;
    for (const QSize size : screenSizes()) {
        for (const int dpi : screenDpis()) {
            screens += QStringLiteral(R"(, {"name": "%1", "x": %2, "y": 0, "width": %3,
                                      "height": %4, "logicalDpi": %5, "logicalBaseDpi": 96,
                                      "dpr": 1})")
                           .arg(screenName(size, dpi))
                           .arg(x)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(dpi)
                           .toUtf8();
            x += size.width();
        }
    }
    return R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": true, "screens": [)"
        + screens + "]}";
}

inline QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// Runs `test` on the screens above: main() of a test that uses them.
template<typename Test> int runOnScreens(int argc, char *argv[])
{
    // The screens go to the platform through a file, before the application starts.
    QTemporaryFile config(QStringLiteral("screens-XXXXXX.json"));
    if (!config.open() || config.write(screensConfig()) < 0 || !config.flush())
        return 2;
    // In the working folder, and named from it: the platform's options are separated by colons,
    // which a Windows path holds.
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile="
                + QFile::encodeName(QDir::current().relativeFilePath(config.fileName())));
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace uitest
