#pragma once

// Shared by the tests of the boxes that make their editor on first use (EditBox, LogBox): the
// box in a window of the lineup window's font, between two edit boxes of which the first takes
// the focus, with the key presses that reach the window counted.

#include "ui/toolkit/fonts.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace boxtest {

// Counts the key presses that reach the object it watches.
class KeyPresses : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::KeyPress;
        return false;
    }
};

template <class Box>
struct BoxBetween
{
    // The box is made of `args` and the window, named `name` and sized `size`.
    template <class... Args>
    BoxBetween(const QString &name, QSize size, Args &&...args)
        : box(new Box(std::forward<Args>(args)..., &window))
        , after(new QLineEdit(&window))
    {
        window.setFont(quindle::ui::windowFont());
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *widget : { static_cast<QWidget *>(before), static_cast<QWidget *>(box),
                                 static_cast<QWidget *>(after) })
            layout->addWidget(widget);
        box->setFixedSize(size);
        box->setAccessibleName(name);
        window.installEventFilter(&keys);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Tab from the made editor goes on past the box, and Shift+Tab comes back to the editor and
    // goes on back.
    void checkTabPassesBy(QWidget *editor)
    {
        QTest::keyClick(editor, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        QTest::keyClick(after, Qt::Key_Backtab);
        QVERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_Backtab);
        QVERIFY(before->hasFocus());
    }

    KeyPresses keys; // outlives the window it watches
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    Box *box;
    QLineEdit *after;
};

} // namespace boxtest
