// The lineup window asks before unsaved changes are lost: when it is closed, when another
// lineup is opened over it, and when the desktop session ends.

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
    const SaveAnswer answer = askToSave();
    return answer != SaveAnswer::Cancelled;
}

TForm1::SaveAnswer TForm1::askToSave(const std::filesystem::path &opening)
{
    if (!hasUnsavedChanges())
        return SaveAnswer::NothingToAsk;
    const QString club = ComboBox(156)->text();
    const QString file = club + QStringLiteral("dov.dbm");
    QMessageBox box(QMessageBox::Warning, applicationTitle(QApplication::applicationFilePath()),
                    QString(), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("SaveQuestion"));
    // Saving would write over the very lineup about to be opened: only opening or not is asked.
    if (!opening.empty() && saveWouldWrite(club, opening)) {
        box.setText(QStringLiteral("Открыть %1 без сохранения изменений?").arg(file));
        box.setInformativeText(
            QStringLiteral("Изменения сохранились бы в тот же файл %1 поверх открываемого состава. "
                           "После открытия их можно вернуть: Ctrl+Z.")
                .arg(file));
        QPushButton *open = box.addButton(QStringLiteral("Открыть"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
        box.setDefaultButton(open);
        box.setEscapeButton(cancel);
        execModalBox(box);
        return box.clickedButton() == open ? SaveAnswer::NotSaved : SaveAnswer::Cancelled;
    }
    box.setText(QStringLiteral("Сохранить изменения в составе клуба %1?").arg(club));
    box.setInformativeText(
        QStringLiteral("Иначе они будут потеряны. Состав сохраняется в %1.").arg(file));
    QPushButton *save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    QPushButton *discard
        = box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    execModalBox(box);
    if (box.clickedButton() == discard)
        return SaveAnswer::NotSaved;
    if (box.clickedButton() == save && guarded([this] { Button2Click(); }))
        return SaveAnswer::Saved;
    return SaveAnswer::Cancelled;
}

bool TForm1::sessionEnding(bool mayAsk)
{
    if (!hasUnsavedChanges() || !mayAsk)
        return true;
    // A box of the program's waits for its answer: the session waits too.
    if (errorBoxOpen())
        return false;
    if (askToSave() == SaveAnswer::Cancelled)
        return false;
    m_sessionAnswered = true;
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Not while a box of the program's is open: it has to be answered first.
    if (errorBoxOpen() || (!m_sessionAnswered && !askToSaveChanges()))
        event->ignore();
    else
        event->accept();
}
