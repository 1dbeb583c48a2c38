#include "ui/program.h"

#include <QApplication>

// Quindle takes no command line: the player database and the lineup files live in the working
// directory, and every argument is ignored.
int main(int argc, char *argv[])
{
    const auto app = quindle::ui::createApplication(argc, argv);
    return quindle::ui::runProgram(*app);
}
