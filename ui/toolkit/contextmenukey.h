#pragma once

namespace quindle::ui {

// Makes Shift+F10 open the context menu of the focused control, as the Menu key does, in every
// window of the application: the key press becomes the context menu request a platform makes of
// the Menu key, sent to the same window, so that both keys take the same way to the same menu
// (the control's own, or its window's where the control has none). The key press itself goes
// no further. Installed once; later calls do nothing.
void installContextMenuKey();

} // namespace quindle::ui
