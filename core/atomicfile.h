#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quindle {

// The system calls a save makes once the new content exists. Tests and fault injection replace
// them to make any one of them fail; the program uses the defaults.
struct FileOps
{
    int (*open)(const char *path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void *data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char *from, const char *to);

    static const FileOps &system();
};

// Replaces the file at `path` with `bytes`, all or nothing.
//
// The new content is written beside the file under a temporary name in the same folder, flushed
// to disk, given the former file's permissions, and only then renamed over `path`. On any
// failure the former file is left byte for byte as it was, the temporary file is removed, and
// InOutError is thrown with the code of the failing step (5 when an existing file may not be
// written, 112 on a full disk, 3 for a name too long or a missing folder).
//
// Because the file is replaced rather than overwritten, saving needs write permission on the
// folder, a symbolic link at `path` is replaced by a plain file, and other hard links to the
// former file keep the former content. A new file gets 0666 less the umask.
//
// A save killed part-way leaves its temporary file (".quindle-" and eight letters or digits)
// behind; the next save into the same folder removes it, as removeStaleTemporaryFiles does.
void replaceFile(const std::string &path, std::string_view bytes,
                 const FileOps &ops = FileOps::system());

// Removes the temporary files that saves into `folder` (empty: the working directory) left
// when they were killed, and returns how many. A save holds its folder locked while it runs, in
// whatever process, so the file of a running save is never taken; while one runs, nothing is
// removed. A folder that cannot be read or locked is left as it is.
int removeStaleTemporaryFiles(const std::string &folder = {});

} // namespace quindle
