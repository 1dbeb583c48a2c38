#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAccessibleEvent;
class QEvent;
class QFocusEvent;
class QMouseEvent;

namespace quindle::ui {

// What the boxes that make their editor on first use (EditBox, LogBox, and WinComboBox for the
// mouse) share: passing the user's events that reach the box itself on to the editor. Those are
// the events before the editor covers the box, and the rest of a mouse press that made it. An
// event the editor leaves goes up to the box, as to any parent; the relay lets it go on up from
// there (and so at most once to the window), instead of handing it round again. The focus model
// behind it, one for the list box and one for the edit box and the log, is written down once, in
// docs/design.md ("The toolkit").
class EditorRelay
{
public:
    // Whether `event` is on its way back up from the editor; it is then left to the box's
    // parent (ignored), and the box does nothing with it.
    bool returning(QEvent *event) const;
    // Hands `event` to `target`, a part of the editor.
    void handOn(QWidget *target, QEvent *event);
    // A mouse event that reached `box`: a press or double click goes to the widget
    // `pressTarget` gives (making the editor), and what follows while the button is held to the
    // same widget, at the same place.
    void passMouse(QWidget *box, QMouseEvent *event, const std::function<QWidget *()> &pressTarget);

    // Whether `event` tells readers that a box took the focus it has handed on to its editor:
    // Qt tells them after the box's focus-in handler, in which the box handed it on, and so after
    // telling them of the editor. Such words are not passed on to readers: each stop is spoken
    // once, as the control that has the focus.
    static bool handedFocus(const QAccessibleEvent &event);

    // Puts `editor`, just made, over `box` and in its place: its name, its place in the tab
    // order, the focus the box is given; drags and input go to the editor from then on.
    static void standIn(QWidget *box, QWidget *editor);
    // Paints `editor`, just made and shown, once out of sight. A line edit places its text (a
    // centred one by half the room left), and with it the caret, when it first paints, and maps
    // a point or an input method's query by that: settled, the event that made the editor finds
    // the text where the box showed it. standIn() settles the editor it places.
    static void settle(QWidget *editor);
    // The box took the focus (making its editor): hands it on to the editor with its reason,
    // which counts (Tab selects the whole text of an edit box).
    static void handFocus(QWidget *box, QWidget *editor, const QFocusEvent *event);

private:
    QPointer<QWidget> m_mouseTarget;
    bool m_handingOn = false;
};

} // namespace quindle::ui
