#pragma once

// Shared by the window tests: a fresh working folder with a player database, and a watcher
// that answers the error boxes a handler shows, recording what they said.

#include "core/cp1251.h"
#include "core/lineupfile.h"
#include "core/port/env.h"
#include "ui/dov2017_2.h"
#include "ui/program.h"
#include "ui/rosterdov.h"
#include "ui/toolkit/editbox.h"
#include "ui/toolkit/logbox.h"
#include "ui/toolkit/wincombobox.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace uitest {

// The lineup window's player lists by slot, as the window names the slots.
inline const std::map<QString, int> kPlayerList = {
    { "G1", 1 },        { "G2", 8 },        { "F1", 15 },        { "F2", 22 },
    { "C", 29 },        { "резерв 1", 36 }, { "резерв 2", 41 },  { "резерв 3", 46 },
    { "резерв 4", 51 }, { "резерв 5", 56 }, { "резерв 6", 61 },  { "резерв 7", 66 },
    { "резерв 8", 71 }, { "резерв 9", 76 }, { "резерв 10", 81 },
};

// What a screen reader is told about a widget beyond its name and value.
inline QString description(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// The program's working folder, which on Windows is not the system's own (port/env.h).
inline QDir workingDir()
{
    return QDir(QString::fromStdString(quindle::port::Env::system().workingFolder()));
}

// Makes a temporary folder the working folder for as long as it lives.
class WorkFolder
{
public:
    WorkFolder() { quindle::port::Env::system().enterFolder(m_dir.path().toStdString()); }
    ~WorkFolder() { quindle::port::Env::system().enterFolder(m_previous); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes `utf8Text` as the player database, encoded as the game writes it.
    void writeDatabase(const QByteArray &utf8Text) const
    {
        writeBytes(QStringLiteral("bazaplayers.dbm"),
                   QByteArray::fromStdString(quindle::toCp1251(utf8Text.toStdString())));
    }

    void writeBytes(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QByteArray readBytes(const QString &name) const
    {
        QFile file(path(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    std::string m_previous = quindle::port::Env::system().workingFolder();
    QTemporaryDir m_dir;
};

// A database row: name, club, position and thirteen ratings, tab-separated.
inline QByteArray row(const QByteArray &name, const QByteArray &club, const QByteArray &position,
                      int firstRating = 50)
{
    QByteArray line = name + '\t' + club + '\t' + position;
    for (int n = 0; n < 13; ++n)
        line += '\t' + QByteArray::number(firstRating + n);
    return line + "\r\n";
}

// The text a list, an edit box or the log holds, read without making its editor; empty for any
// other widget.
inline QString boxText(const QWidget *box)
{
    if (const auto *list = qobject_cast<const quindle::ui::WinComboBox *>(box))
        return list->text();
    if (const auto *edit = qobject_cast<const quindle::ui::EditBox *>(box))
        return edit->text();
    if (const auto *log = qobject_cast<const quindle::ui::LogBox *>(box))
        return log->toPlainText();
    return {};
}

// The device pixels of `window`, a grabbed window, that `area` (in the window's own coordinates)
// covers: at a scale such as 1.5 a widget can start part of the way into a pixel.
inline QImage devicePixels(const QImage &window, const QRectF &area)
{
    const qreal ratio = window.devicePixelRatio();
    return window.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect());
}

// The items a list offers, in order.
inline QStringList itemsOf(const quindle::ui::WinComboBox *box)
{
    QStringList items;
    for (int n = 0; n < box->count(); ++n)
        items.append(box->itemText(n));
    return items;
}

// Answers every modal box while it lives, recording title and text.
class ErrorBoxWatcher
{
public:
    ErrorBoxWatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                titles.append(box->windowTitle());
                texts.append(box->text());
                icons.append(box->icon());
                box->accept();
            }
        });
        m_timer.start(5);
    }

    QStringList titles;
    QStringList texts;
    QList<QMessageBox::Icon> icons;

private:
    QTimer m_timer;
};

// Both windows, created and deleted by the program's own start-up and shut-down code, in the
// current working directory.
struct Windows
{
    Windows()
        : form1((quindle::ui::createWindows(), Form1))
        , form2(Form2)
    { }
    ~Windows() { quindle::ui::destroyWindows(); }
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    TForm1 *const form1;
    TForm2 *const form2;
};

// Puts the caret into the box with its whole text selected, as the Tab key does, and types.
inline void typeInto(quindle::ui::WinComboBox *box, const QString &keys)
{
    box->setFocus();
    box->lineEdit()->selectAll();
    // One key press per character; keyClicks knows only ASCII.
    for (QChar c : keys)
        QTest::sendKeyEvent(QTest::Click, box->lineEdit(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// Acts once on the next dialog or menu of type W that opens: QFileDialog::exec() and QMenu::exec()
// do not return until it is answered.
template<typename W> class WhenOpened
{
public:
    explicit WhenOpened(std::function<void(W *)> act)
        : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *open = QApplication::activePopupWidget();
            if (!open)
                open = QApplication::activeModalWidget();
            if (auto *widget = qobject_cast<W *>(open); widget && widget->isVisible() && !done) {
                done = true;
                m_act(widget);
            }
        });
        m_timer.start(5);
    }
    bool done = false;

private:
    std::function<void(W *)> m_act;
    QTimer m_timer;
};

// Drops the file `path` onto the lineup window's court, as from a file manager.
inline void dropOnTheWindow(TForm1 &form, const QString &path)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    const QPoint at = form.Image1->mapTo(&form, QPoint(300, 300));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
}

// The lineup file a save writes for `values`.
inline QByteArray fileOf(const quindle::SheetValues &values)
{
    return QByteArray::fromStdString(quindle::encodeLineup(quindle::composeLineup(values)));
}

inline QStringList logLines(const TForm1 &form)
{
    return form.Memo1->toPlainText().split(u'\n');
}

} // namespace uitest
