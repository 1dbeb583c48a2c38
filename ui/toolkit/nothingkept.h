#pragma once

#include <QByteArray>
#include <QtMessageHandler>

#include <optional>

// Quindle writes nothing but lineup files and remembers nothing from one run to the next. Qt on
// its own would: its file dialogs keep their history and last folder in the user's settings,
// and on Linux its start looks for a marker in the runtime folder, which makes that folder
// (/tmp/runtime-<user>) where XDG_RUNTIME_DIR names none. These keep Qt from both.

namespace quindle::ui {

// Makes Qt's own settings (the file dialogs' history, last folder, view and sizes, which Qt
// reads and writes as the "QtProject" settings of the user) be neither read nor written on
// Linux: Qt's settings files are looked for in a folder that can never be made, so there is
// nothing to read and no file, folder or lock file is made for writing. Within a run a dialog
// still starts where the last one left. Windows keeps the same settings in the registry, where
// Qt cannot be sent elsewhere: there this does nothing, and FileDialog (ui/toolkit/filedialog.h)
// hides the registry from Qt's dialog instead. Call it before the first dialog.
void keepNoSettings();

// While one lives, the application object can be made without Qt making a runtime folder: on
// Linux, where XDG_RUNTIME_DIR is unset, the runtime folder and the temporary folder are named
// where nothing can be made, Qt's warnings about them are dropped, and both are put back as
// they were when it goes. Elsewhere it does nothing.
class NoRuntimeFolder
{
public:
    NoRuntimeFolder();
    ~NoRuntimeFolder();
    NoRuntimeFolder(const NoRuntimeFolder &) = delete;
    NoRuntimeFolder &operator=(const NoRuntimeFolder &) = delete;

private:
    bool m_active = false;
    std::optional<QByteArray> m_temporaryFolder; // TMPDIR as it was, where it was set
    QtMessageHandler m_handler = nullptr;
};

} // namespace quindle::ui
