#include "core/port/savesteps.h"

#include "core/port/env.h"
#include "core/port/tempname.h"

#include <algorithm>
#include <utility>

namespace quindle::port {

std::string folderPrefix(const std::string &path)
{
    const auto last = std::find_if(path.rbegin(), path.rend(), isPathSeparator);
    return std::string(path.begin(), last.base());
}

int createTemporary(const FileOps &ops, const std::string &prefix, int flags, mode_t mode,
                    std::string &path)
{
    for (int attempt = 0;; ++attempt) {
        path = temporaryName(prefix);
        clearFileOpsError();
        const int fd = ops.open(path.c_str(), flags, mode);
        if (fd >= 0)
            return fd;
        const int err = lastFileOpsError();
        path.clear();
        if ((!nameTaken(err) && !interrupted(err)) || attempt == 99)
            failSave(err);
    }
}

void writeAll(const FileOps &ops, int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        clearFileOpsError();
        const ssize_t written = ops.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            const int err = lastFileOpsError();
            if (interrupted(err))
                continue;
            failSave(err);
        }
        // A write that takes nothing would loop for ever; the device is full for us.
        if (written == 0)
            failSave(kDiskFull);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void flushToDisk(const FileOps &ops, int fd)
{
    clearFileOpsError();
    if (ops.fsync(fd) != 0)
        failSave(lastFileOpsError());
}

void closeFile(const FileOps &ops, int &fd)
{
    clearFileOpsError();
    if (ops.close(std::exchange(fd, -1)) != 0)
        failSave(lastFileOpsError());
}

} // namespace quindle::port
