#pragma once

#include <QFileDialog>

// Qt's own file dialog keeps its history, last folder, view and sizes in the user's settings,
// read as it is made and written as it goes: on Linux in a file, which keepNoSettings() sends
// where none can be made (ui/toolkit/nothingkept.h); on Windows in the registry, in the key
// QtProject of the user's Software, where Qt cannot be sent elsewhere. A FileDialog reads and
// writes neither.

namespace quindle::ui {

namespace detail {

// Made first and gone last of a FileDialog. It puts keepNoSettings() in force and, on Windows,
// while the user's registry is hidden, the process sees in place of HKEY_CURRENT_USER a key
// that holds no Qt settings and under which nothing may be made (RegOverridePredefKey), so that
// Qt's settings there read as never set and no key is made. Hidden from construction to
// showRegistry(), and from hideRegistry() to destruction; nowhere else.
class SettingsHidden
{
public:
    SettingsHidden();
    ~SettingsHidden();
    SettingsHidden(const SettingsHidden &) = delete;
    SettingsHidden &operator=(const SettingsHidden &) = delete;

    void hideRegistry();
    void showRegistry();
};

} // namespace detail

// A QFileDialog that reads no settings as it is made and writes none as it goes, on every
// system; in between it is Qt's dialog as it is. The registry is hidden only for those two
// moments, in which the dialog's file list may already read folders on a thread of its own:
// what that thread asks of the registry then (the shell's icons) reads as never set.
class FileDialog : private detail::SettingsHidden, public QFileDialog
{
public:
    FileDialog(QWidget *parent, const QString &caption, const QString &directory)
        : QFileDialog(parent, caption, directory)
    {
        showRegistry();
    }
    ~FileDialog() override { hideRegistry(); }
};

} // namespace quindle::ui
