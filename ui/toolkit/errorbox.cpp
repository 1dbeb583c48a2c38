#include "ui/toolkit/errorbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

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

void showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(QApplication::applicationFilePath()),
                    errorBoxMessage(message), QMessageBox::Ok);
    box.exec();
}

} // namespace quindle::ui
