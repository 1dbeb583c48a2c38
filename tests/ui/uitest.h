#pragma once

// Shared by the window tests: a fresh working folder with a player database, and a watcher
// that answers the error boxes a handler shows, recording what they said.

#include "core/cp1251.h"
#include "ui/dov2017_2.h"
#include "ui/rosterdov.h"
#include "ui/toolkit/winstyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace uitest {

// Makes a temporary folder the working directory for as long as it lives.
class WorkFolder
{
public:
    WorkFolder()
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
    }
    ~WorkFolder() { QDir::setCurrent(m_previous); }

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
    QString m_previous;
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

// Both windows, created as the program creates them, in the current working directory.
struct Windows
{
    Windows()
    {
        quindle::ui::installWinStyle();
        Form1 = new TForm1;
        Form2 = new TForm2;
        form1.reset(Form1);
        form2.reset(Form2);
    }
    ~Windows()
    {
        form2.reset();
        Form2 = nullptr;
        form1.reset();
    }
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

inline QStringList logLines(const TForm1 &form)
{
    return form.Memo1->toPlainText().split(u'\n');
}

} // namespace uitest
