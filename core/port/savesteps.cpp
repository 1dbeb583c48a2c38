#include "core/port/savesteps.h"

#include "core/errors.h"

#include <cerrno>
#include <utility>

namespace quindle::port {

void failSave(int err)
{
    throw inOutErrorFromErrno(err, false);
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
