// TApplication, the window's application object. The program reads no
// command-line argument: the toolkit is handed the program's name alone, so
// that none of its own options (-stylesheet, -reverse, -qwindowtitle,
// -style, -platform...) changes the window or reads a file. The platform
// still comes from the environment (QT_QPA_PLATFORM), and the name, argv[0]
// as the program was started, titles the failure reports.
#pragma once

#include <QApplication>

namespace yabane {

// The arguments that QApplication keeps a reference to, alive as long as
// the application; a base class so that they exist before it is built.
struct ProgramNameOnly {
  explicit ProgramNameOnly(char* programName) : argv{programName, nullptr} {}
  int argc = 1;
  char* argv[2];
};

class TApplication : private ProgramNameOnly, public QApplication {
 public:
  TApplication(int argc, char** argv);
};

}  // namespace yabane
