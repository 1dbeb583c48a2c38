#pragma once

#include "core/sheet.h"
#include "ui/systempath.h"

namespace quindle::ui {

// The values of the lineup file at `path`, read as readLineup() reads them (core/lineupreader.h)
// and throwing what it throws, except for a folder (dropped, or named in the open dialog): that
// is refused as what it is, RuntimeError "The path <path> is a folder, not a lineup file", where
// the system would only say that the file cannot be read.
SheetValues readLineupFile(const SystemPath &path);

} // namespace quindle::ui
