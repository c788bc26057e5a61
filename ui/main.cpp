// Program entry: the application object, then the start-up sequence.
#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return quorvel::RunProgram();
}
