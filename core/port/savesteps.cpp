#include "core/port/savesteps.h"

#include "core/errors.h"
#include "core/port/env.h"
#include "core/port/tempname.h"

#include <algorithm>

#include <cerrno>
#include <utility>

namespace quindle::port {

void failSave(int err)
{
    throw inOutErrorFromErrno(err, false);
}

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
        const int fd = ops.open(path.c_str(), flags, mode);
        if (fd >= 0)
            return fd;
        const int err = errno;
        path.clear();
        if ((err != EEXIST && err != EINTR) || attempt == 99)
            failSave(err);
    }
}

void writeAll(const FileOps &ops, int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ops.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failSave(errno);
        }
        // A write that takes nothing would loop for ever; the device is full for us.
        if (written == 0)
            failSave(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void flushToDisk(const FileOps &ops, int fd)
{
    if (ops.fsync(fd) != 0)
        failSave(errno);
}

void closeFile(const FileOps &ops, int &fd)
{
    if (ops.close(std::exchange(fd, -1)) != 0)
        failSave(errno);
}

} // namespace quindle::port
