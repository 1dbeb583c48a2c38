// The lineup window asks before unsaved changes are lost: when it is closed, and when another
// lineup is opened over it.

#include "ui/dov2017_2.h"

#include "ui/toolkit/errorbox.h"
#include "ui/toolkit/wincombobox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

using namespace quindle;
using namespace quindle::ui;

bool TForm1::hasUnsavedChanges() const
{
    return sheetValues() != m_kept;
}

bool TForm1::askToSaveChanges()
{
    if (!hasUnsavedChanges())
        return true;
    const QString club = ComboBox(156)->text();
    QMessageBox box(QMessageBox::Warning, applicationTitle(QApplication::applicationFilePath()),
                    QStringLiteral("Сохранить изменения в составе клуба %1?").arg(club),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("SaveQuestion"));
    box.setInformativeText(QStringLiteral("Иначе они будут потеряны. Состав сохраняется в %1.")
                               .arg(club + QStringLiteral("dov.dbm")));
    QPushButton *save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    QPushButton *discard
        = box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    execModalBox(box);
    if (box.clickedButton() == discard)
        return true;
    return box.clickedButton() == save && guarded([this] { Button2Click(); });
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Not while a box of the program's is open: it has to be answered first.
    if (errorBoxOpen() || !askToSaveChanges())
        event->ignore();
    else
        event->accept();
}
