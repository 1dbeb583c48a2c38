// The save as every system makes it, from its steps (atomicfile.h).

#include "core/port/atomicfile.h"

#include "core/port/env.h"
#include "core/port/savesteps.h"

#include <optional>

namespace quindle::port {

void replaceFile(const std::string &path, std::string_view bytes, FileOps &ops)
{
    const std::optional<FormerFile> former = checkFormer(ops, path);
    const std::string prefix = folderPrefix(path);
    const auto fill = [&](TemporaryFile &file) {
        if (former)
            file.keepPermissions(*former);
        file.writeAll(bytes);
        file.flush();
    };
    // Until it takes the former file's permissions, a replacing save's file is the user's
    // alone; a new file gets 0666 less the umask from the system itself.
    const bool ownerOnly = former.has_value();
    std::optional<TemporaryFile> file(std::in_place, ops, prefix, ownerOnly,
                                      TemporaryFile::Anonymous);
    if (file->opened())
        fill(*file);
    // No anonymous file, or no way to name one: the content goes under its name from the start.
    if (!file->opened() || !file->giveName()) {
        file.emplace(ops, prefix, ownerOnly, TemporaryFile::Named);
        fill(*file);
    }
    ops.removeLeftovers(prefix, file->handle());
    file->close();
    file->replace(path);
}

void replaceFile(const std::string &path, std::string_view bytes)
{
    replaceFile(path, bytes, Env::system());
}

} // namespace quindle::port
