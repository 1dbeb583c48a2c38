#include "ui/dov2017_2.h"
#include "ui/rosterdov.h"
#include "ui/toolkit/appicon.h"
#include "ui/toolkit/winstyle.h"

#include <QApplication>

// Quindle takes no command line: the player database and the lineup files live in the working
// directory.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setWindowIcon(quindle::ui::appIcon());
    quindle::ui::installWinStyle();
    // The lineup window is the main window: closing it ends the program, the roster window with it.
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form1->show();
    const int result = app.exec();
    delete Form2;
    delete Form1;
    return result;
}
