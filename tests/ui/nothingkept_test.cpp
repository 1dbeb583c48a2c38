// What a run leaves behind in the user's home: nothing. The run opens both file dialogs, goes
// into folders with them, chooses and cancels, and closes; afterwards the home folder and the
// XDG folders are as they were (no settings file of Qt's, no history, no last folder), no
// runtime folder was made, and on Windows Qt's keys in the registry are as they were. The run's
// environment is the test's own: a fresh home and XDG folders, and no XDG_RUNTIME_DIR, where Qt
// would make one in the temporary folder.

#include "uitest.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace uitest;

namespace {

// Qt's keys in the user's registry, where its dialogs keep their settings on Windows: each
// absent, or when it was written last (another Qt program may have made them).
QString qtRegistryKeys()
{
#ifdef _WIN32
    QStringList states;
    for (const wchar_t *name :
         { L"Software\\QtProject", L"Software\\QtProject\\OrganizationDefaults\\FileDialog" }) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, name, 0, KEY_READ, &key) != ERROR_SUCCESS) {
            states.append(QStringLiteral("absent"));
            continue;
        }
        FILETIME written {};
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, &written);
        RegCloseKey(key);
        states.append(QStringLiteral("written at %1:%2")
                          .arg(written.dwHighDateTime)
                          .arg(written.dwLowDateTime));
    }
    return states.join(QStringLiteral(", "));
#else
    return QStringLiteral("none on this system");
#endif
}

// The folders a run must leave untouched, made empty before the application starts.
const QStringList kUserFolders
    = { "home", "config", "cache", "data", "state", "config-dirs", "data-dirs" };

struct Environment
{
    QTemporaryDir root; // made where the caller's TMPDIR says, before it is changed
    const QString registryKeys = qtRegistryKeys();

    Environment()
    {
        for (const QString &name : kUserFolders + QStringList { "tmp" })
            QDir(root.path()).mkpath(name);
        const auto set = [this](const char *variable, const QString &name) {
            qputenv(variable, QFile::encodeName(root.filePath(name)));
        };
        set("HOME", "home");
        set("XDG_CONFIG_HOME", "config");
        set("XDG_CACHE_HOME", "cache");
        set("XDG_DATA_HOME", "data");
        set("XDG_STATE_HOME", "state");
        set("XDG_CONFIG_DIRS", "config-dirs");
        set("XDG_DATA_DIRS", "data-dirs");
        set("TMPDIR", "tmp");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // What is in the user's folders, and any runtime folder in the temporary folder.
    QStringList leftBehind() const
    {
        QStringList found;
        for (const QString &name : kUserFolders) {
            QDirIterator it(root.filePath(name),
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                found.append(it.next());
        }
        for (const QString &entry :
             QDir(root.filePath("tmp"))
                 .entryList({ "runtime-*" }, QDir::AllEntries | QDir::Hidden | QDir::System))
            found.append(root.filePath("tmp/" + entry));
        if (const QString now = qtRegistryKeys(); now != registryKeys)
            found.append("Qt's keys in the registry: " + registryKeys + "; now " + now);
        return found;
    }
};

Environment *environment = nullptr;

} // namespace

class NothingKeptTest : public QObject
{
    Q_OBJECT

private slots:
    void dialogsLeaveTheHomeAsItWas();
};

void NothingKeptTest::dialogsLeaveTheHomeAsItWas()
{
    WorkFolder folder;
    folder.writeDatabase(row("Alpha", "ATL", "PG"));
    WorkFolder game; // the folder chosen below, with a database of its own
    game.writeDatabase(row("Bravo", "BOS", "PF"));
    quindle::port::Env::system().enterFolder(QFile::encodeName(folder.path({})).toStdString());
    {
        Windows windows;
        TForm1 &form = *windows.form1;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // The open dialog, cancelled after a step into a folder and back.
        WhenOpened<QFileDialog> cancelled([&](QFileDialog *d) {
            d->setDirectory(game.path({}));
            d->setDirectory(folder.path({}));
            d->reject();
        });
        form.OpenLineup->trigger();
        QTRY_VERIFY(cancelled.done);

        // The folder dialog, a folder chosen.
        WhenOpened<QFileDialog> chosen([&](QFileDialog *d) {
            QLineEdit *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(game.path({}));
            QTest::keyClick(name, Qt::Key_Return);
        });
        form.GameFolder->trigger();
        QTRY_VERIFY(chosen.done);
        QTRY_COMPARE(workingDir().canonicalPath(), QDir(game.path({})).canonicalPath());

        // Within the run, the next dialog starts where the last one left.
        QString startedIn;
        WhenOpened<QFileDialog> next([&](QFileDialog *d) {
            startedIn = d->directory().canonicalPath();
            d->reject();
        });
        form.OpenLineup->trigger();
        QTRY_VERIFY(next.done);
        QCOMPARE(startedIn, QDir(game.path({})).canonicalPath());
    }
    const QStringList left = environment->leftBehind();
    QVERIFY2(left.isEmpty(), qPrintable(left.join('\n')));
}

// What Qt says of the runtime folder as the application starts: nothing, when it makes none.
QStringList runtimeMessages;

void recordRuntimeMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("runtime"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        runtimeMessages.append(message);
}

int main(int argc, char *argv[])
{
    Environment made;
    environment = &made;
    int result = 0;
    {
        const QtMessageHandler before = qInstallMessageHandler(recordRuntimeMessages);
        // As the program makes it.
        const auto app = quindle::ui::createApplication(argc, argv);
        qInstallMessageHandler(before);
        if (!runtimeMessages.isEmpty()) {
            qWarning("Said of the runtime folder as the application started:\n%s",
                     qPrintable(runtimeMessages.join('\n')));
            result = 1;
        }
        NothingKeptTest test;
        result |= QTest::qExec(&test, argc, argv);
    }
    // Whatever the application writes as it ends.
    if (const QStringList left = made.leftBehind(); !left.isEmpty()) {
        qWarning("Left behind when the application ended:\n%s", qPrintable(left.join('\n')));
        result = 1;
    }
    return result;
}

#include "nothingkept_test.moc"
