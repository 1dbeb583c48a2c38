#include "ui/program.h"

#include <QApplication>

// Quindle takes no command line: the player database and the lineup files live in the working
// directory.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return quindle::ui::runProgram(app);
}
