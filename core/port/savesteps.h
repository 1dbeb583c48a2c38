#pragma once

// The steps of a save that are the same on every system, made through the calls of FileOps.
// Each throws InOutError with the code of the failing call, as replaceFile describes.

#include "core/atomicfile.h"

#include <string_view>

namespace quindle::port {

[[noreturn]] void failSave(int err);

// Writes the whole of `bytes`, however many calls it takes.
void writeAll(const FileOps &ops, int fd, std::string_view bytes);

// Flushes the file to disk: a full disk often shows itself only here.
void flushToDisk(const FileOps &ops, int fd);

// Closes `fd` and sets it to -1, even when the close reports an error: never closed twice.
void closeFile(const FileOps &ops, int &fd);

} // namespace quindle::port
