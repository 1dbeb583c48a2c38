#pragma once

class QWidget;

namespace quindle::ui {

// Makes the picture a shown window is painted into, at the window's size, and has the system
// map all of that picture's memory in one call, instead of one page fault for each page as the
// first paint touches them. The lineup window's picture is 3.4 MB, some 830 pages; where a page
// fault is dear (a virtual machine that traps each one, say), those faults are the largest
// part of the window's first paint. What is painted, and when, does not change.
//
// Returns whether the memory was mapped. False, with nothing done, for a window that is not
// shown, one whose picture is not an image in this process's memory, or a system without such
// a call (Linux before 5.14, any other system).
bool mapWindowPicture(QWidget *window);

} // namespace quindle::ui
