#include "ui/toolkit/errorbox.h"

#include <QApplication>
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

void showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(QApplication::applicationFilePath()),
                    errorBoxMessage(message), QMessageBox::Ok);
    box.exec();
}

} // namespace quindle::ui
