#pragma once

class QApplication;
class QElapsedTimer;

namespace tessel {

// The program's life: the command line, the single instance, the start-up in
// its fixed order, the main window and, at the end, the settings. Returns the
// process's exit code. The timer runs since the process started; the start-up
// probe reports it.
int runProgram(QApplication& application, const QElapsedTimer& sinceStart);

} // namespace tessel
