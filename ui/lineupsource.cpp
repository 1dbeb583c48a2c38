#include "ui/lineupsource.h"

#include "core/errors.h"
#include "core/lineupreader.h"

#include <system_error>

namespace quindle::ui {

SheetValues readLineupFile(const SystemPath &path)
{
    try {
        return readLineup(corePath(path));
    } catch (const RuntimeError &) {
        // Asked only after the read failed: a file that reads is never looked at twice.
        std::error_code error;
        if (std::filesystem::is_directory(absolutePath(path), error))
            throw RuntimeError("The path " + shownPath(absolutePath(path)).toStdString()
                               + " is a folder, not a lineup file");
        throw;
    }
}

} // namespace quindle::ui
