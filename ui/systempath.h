#pragma once

#include <QString>

#include <filesystem>
#include <string>

class QUrl;

namespace quindle::ui {

// A path as the system names its files: bytes on Linux, UTF-16 on Windows, which is what
// std::filesystem::path holds on each. Qt's texts of file names are for showing: on Linux it
// reads a name that is not UTF-8 with U+FFFD in place of each bad byte, and that text, written
// back, names another file (one whose name holds U+FFFD itself) or none. So a path goes from
// the dialog or the drop to the load, the save and the log as the system's path, and only what
// is shown is text.
using SystemPath = std::filesystem::path;

// The path a file dialog or a typed text names. Where the text holds U+FFFD, each name that
// does is looked up in its folder: the one entry whose name reads as that text is taken, byte
// for byte. RuntimeError, naming the path, when two entries read the same (the text cannot tell
// which was meant) or, on Windows, when the text is not valid UTF-16.
SystemPath systemPath(const QString &text);

// The path a dropped file's URL names, byte for byte from its percent-encoding.
SystemPath systemPath(const QUrl &url);

// The path as the core's file functions take it: the bytes on Linux, UTF-8 on Windows.
std::string corePath(const SystemPath &path);

// The working folder (the process's current directory, or on Windows the one the program keeps
// where the system will not enter a folder that long), and `path` made absolute from it, without
// "." and ".." and a trailing separator. Every relative name the program uses is taken from the
// working folder, so these stand where std::filesystem's current_path() and absolute() would.
SystemPath workingFolder();
SystemPath absolutePath(const SystemPath &path);

// The text of a path or a name as Qt takes it (a dialog's folder, a club in a file's name), with
// the system's separators: every character as it is, control characters included.
QString pathText(const SystemPath &path);

// The text shown for a path or a name (log, boxes): pathText(), with every character that would
// act rather than show shown visibly (ui/toolkit/visibletext.h), so that a name breaks no line
// of the log and forges none.
QString shownPath(const SystemPath &path);

// Whether pathText() names the path exactly: false for a Linux name that is not UTF-8.
bool shownExactly(const SystemPath &path);

} // namespace quindle::ui
