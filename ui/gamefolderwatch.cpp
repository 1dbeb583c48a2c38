// The lineup window follows its game folder by name: a folder renamed aside and made anew under
// the same name, as a game's update does, is never written again.

#include "ui/dov2017_2.h"

#include "core/errors.h"
#include "ui/appstate.h"
#include "ui/systempath.h"
#include "ui/toolkit/errorbox.h"

using namespace quindle;
using namespace quindle::ui;

void TForm1::followGameFolder(bool saving)
{
    const QString shown = shownPath(gameFolderName());
    switch (gameFolderState()) {
    case GameFolderState::Unknown:
    case GameFolderState::Same:
        return;
    case GameFolderState::Replaced:
        try {
            moveToFolder(gameFolderName());
        } catch (const std::exception &error) {
            if (saving)
                throw RuntimeError(errorText(error).toStdString() + "; the lineup was not saved");
        }
        return;
    case GameFolderState::Gone:
        if (saving)
            throw RuntimeError("The game folder " + shown.toStdString()
                               + " is gone; the lineup was not saved");
        return;
    }
}
