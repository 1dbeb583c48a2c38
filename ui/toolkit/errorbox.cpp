#include "ui/toolkit/errorbox.h"

#include "ui/toolkit/visibletext.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>

#include <new>

namespace quindle::ui {

QString applicationTitle(const QString &programFile)
{
    QString name = QFileInfo(programFile).fileName();
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString errorBoxMessage(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

QString errorText(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error) != nullptr)
        return QStringLiteral("Out of memory");
    return QString::fromUtf8(error.what());
}

namespace {

int openBoxes = 0;

// A modal box keeps keys and clicks from the other windows, but a file or text dragged from
// another program still reaches them: while the box is open, drags and drops are refused
// everywhere (the box itself takes none).
class DropRefuser : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

} // namespace

bool errorBoxOpen()
{
    return openBoxes > 0;
}

int execModalBox(QMessageBox &box)
{
    DropRefuser refuser;
    qApp->installEventFilter(&refuser);
    struct Counted
    {
        Counted() { ++openBoxes; }
        ~Counted() { --openBoxes; }
    } counted;
    return box.exec();
}

void showErrorBox(const QString &message)
{
    // The message quotes names as the system gives them: they are shown, never obeyed, neither
    // as line breaks nor as rich text.
    QMessageBox box(QMessageBox::Critical, applicationTitle(QApplication::applicationFilePath()),
                    errorBoxMessage(visibleText(message)), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    execModalBox(box);
}

} // namespace quindle::ui
