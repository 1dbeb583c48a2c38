#include "ui/toolkit/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace quindle::ui {

void installQtTranslation()
{
    static QPointer<QTranslator> installed;
    if (installed)
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Built into the program where the build found it, else from Qt's folder; either way it is
    // used where it lies (in the program, or mapped into memory), not read: it costs next to
    // nothing.
    if (!translator->load(QStringLiteral("qtbase_ru"), QStringLiteral(":/translations"))
        && !translator->load(QStringLiteral("qtbase_ru"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

} // namespace quindle::ui
