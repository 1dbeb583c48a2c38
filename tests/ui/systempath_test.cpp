// Paths as the system names them: what a dialog's text, a dropped file's URL and the log make of
// a name, on each system, and what is refused.

#include "ui/systempath.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <type_traits>

using quindle::ui::SystemPath;

namespace {

namespace fs = std::filesystem;

constexpr bool kNamesAreBytes = std::is_same_v<SystemPath::value_type, char>;

} // namespace

class SystemPathTest : public QObject
{
    Q_OBJECT

private slots:
    void namesThatAreText();
    void bytesThatAreNotText_data();
    void bytesThatAreNotText();
    void utf16ThatIsNotText();
};

// A name that is text is the same name whichever way it comes, and is shown as it is.
void SystemPathTest::namesThatAreText()
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("Игра 2 ü/ATLdov.dbm"));
    const SystemPath path = quindle::ui::systemPath(text);
    QCOMPARE(quindle::ui::shownPath(path), QDir::toNativeSeparators(text));
    QVERIFY(quindle::ui::shownExactly(path));
    QCOMPARE(quindle::ui::systemPath(QUrl::fromLocalFile(text)), path);
    QCOMPARE(QString::fromStdString(quindle::ui::corePath(path)), text);
}

// Linux names are bytes: a name that is not UTF-8 is reached through a URL byte for byte, and
// through its text where nothing else in its folder reads the same.
void SystemPathTest::bytesThatAreNotText_data()
{
    QTest::addColumn<bool>("lookAlike");
    QTest::newRow("alone") << false;
    QTest::newRow("beside a name that reads the same") << true;
}

void SystemPathTest::bytesThatAreNotText()
{
    if (!kNamesAreBytes)
        QSKIP("Windows names are UTF-16");
    QFETCH(bool, lookAlike);
    QTemporaryDir folder;
    const fs::path parent = QFile::encodeName(folder.path()).toStdString();
    const fs::path bad = parent / "bad\xFFgame";
    const fs::path twin = parent / "bad\xEF\xBF\xBDgame";
    const auto removeFolders = qScopeGuard([&] {
        std::error_code error;
        fs::remove_all(bad, error);
        fs::remove_all(twin, error);
    });
    fs::create_directory(bad);
    if (lookAlike)
        fs::create_directory(twin);
    const SystemPath file = bad / "ATLdov.dbm";
    const QString shown = quindle::ui::shownPath(file);
    QCOMPARE(shown, folder.path() + QStringLiteral("/bad\uFFFDgame/ATLdov.dbm"));
    QVERIFY(!quindle::ui::shownExactly(bad));
    QVERIFY(quindle::ui::shownExactly(twin));
    QCOMPARE(quindle::ui::corePath(file), file.string());
    const QUrl url = QUrl::fromEncoded(
        "file://" + QByteArray::fromStdString(file.string()).toPercentEncoding("/"));
    QCOMPARE(quindle::ui::systemPath(url), file);
    if (!lookAlike) {
        QCOMPARE(quindle::ui::systemPath(shown), file);
        return;
    }
    try {
        quindle::ui::systemPath(shown);
        QFAIL("a text that reads as two names was taken");
    } catch (const std::exception &error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 "The path " + shown
                     + " cannot be told from another: a name in it is not valid text, and "
                       "another name in the same folder reads the same");
    }
}

// Windows names are UTF-16, and may hold a lone surrogate, which no UTF-8 path can carry.
void SystemPathTest::utf16ThatIsNotText()
{
    if (kNamesAreBytes)
        QSKIP("Linux names are bytes");
    const QString text = QStringLiteral("C:/game") + QChar(0xD800) + QStringLiteral("/ATLdov.dbm");
    try {
        quindle::ui::systemPath(text);
        QFAIL("a name with a lone surrogate was taken");
    } catch (const std::exception &error) {
        QVERIFY2(QString::fromUtf8(error.what()).endsWith("holds a name that is not valid text"),
                 error.what());
    }
}

QTEST_MAIN(SystemPathTest)
#include "systempath_test.moc"
