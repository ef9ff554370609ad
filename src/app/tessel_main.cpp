/*
 * Starts the graphical program, timing from before QApplication is built and handing that timer to
 * runProgram.
 */
#include "ui/shell/program.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    return tessel::runProgram(application, sinceStart);
}
