#pragma once

#include <QString>

namespace quindle::ui {

// `text` as the program shows a name it did not write (a file's, a folder's, a player's): every
// character that would act rather than show is shown instead, so that a name breaks no line,
// moves no text and hides nothing. The C0 controls and DEL become their control pictures
// (newline U+240A "␊", carriage return "␍", tab "␉", escape "␛", DEL "␡"); the C1 controls
// (U+0080 to U+009F, the next line U+0085 among them), the line and paragraph separators
// (U+2028, U+2029) and the marks that reorder the text after them (U+202A to U+202E, U+2066 to
// U+2069) become "\u" and their four hex digits. Everything else is left as it is, so a text
// without such characters is returned unchanged.
QString visibleText(const QString &text);

} // namespace quindle::ui
