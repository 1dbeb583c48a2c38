#include "ui/toolkit/nothingkept.h"

#include <QSettings>
#include <QString>

namespace quindle::ui {

namespace {

// Below a file that is no folder, where no folder can be made: on Linux /dev/null is always
// there.
constexpr char kUnmakeable[] = "/dev/null/quindle";

QtMessageHandler passedOn = nullptr;

// Qt's warnings that the runtime folder named above cannot be made are dropped: that is the
// point. Every other message goes on as before.
void dropRuntimeFolderWarnings(QtMsgType type, const QMessageLogContext &context,
                               const QString &message)
{
    // Qt reports a folder it could not make as critical, and one it would not use as a warning.
    if ((type == QtWarningMsg || type == QtCriticalMsg)
        && message.startsWith(QLatin1String("QStandardPaths:"))
        && message.contains(QLatin1String(kUnmakeable)))
        return;
    if (passedOn)
        passedOn(type, context, message);
}

} // namespace

void keepNoSettings()
{
#ifndef Q_OS_WIN
    // QSettings makes the folder of its file and a lock file beside it before it writes; under
    // a file that is no folder it makes neither and gives up with an access error, which Qt's
    // dialogs do not look at. The dialogs name the native format, which on Linux is the INI
    // files; the system scope's files are read as fallbacks, so they are sent away too.
    for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat }) {
        for (const QSettings::Scope scope : { QSettings::UserScope, QSettings::SystemScope })
            QSettings::setPath(format, scope, QString::fromLatin1(kUnmakeable));
    }
#endif
}

NoRuntimeFolder::NoRuntimeFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Qt looks for a flatpak's marker in the runtime folder once, as the application object is
    // made. Without XDG_RUNTIME_DIR it makes <temporary folder>/runtime-<user> to look in;
    // with both named below a file, nothing can be made and the marker is not found, which is
    // right: the program is no flatpak. (Where XDG_RUNTIME_DIR is set, the session made it.)
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    m_active = true;
    if (qEnvironmentVariableIsSet("TMPDIR"))
        m_temporaryFolder = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", kUnmakeable);
    qputenv("TMPDIR", kUnmakeable);
    passedOn = qInstallMessageHandler(dropRuntimeFolderWarnings);
#endif
}

NoRuntimeFolder::~NoRuntimeFolder()
{
    if (!m_active)
        return;
    qInstallMessageHandler(passedOn);
    passedOn = nullptr;
    qunsetenv("XDG_RUNTIME_DIR");
    if (m_temporaryFolder)
        qputenv("TMPDIR", *m_temporaryFolder);
    else
        qunsetenv("TMPDIR");
}

} // namespace quindle::ui
