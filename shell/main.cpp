#include "application.h"
#include "extended.h"
#include "form.h"
#include "safe_file.h"
#include "termination.h"

int main(int argc, char** argv) {
  yabane::ignoreWriteSignals();
  // Takes no argument from the command line but the program's name.
  yabane::TApplication app(argc, argv);
  // After the platform plugin is loaded, which may bring libraries that
  // touch the floating-point control word.
  yabane::ensureExtendedMode();
  TForm1 Form1;
  yabane::closeOnTermination(Form1);
  Form1.show();
  return QApplication::exec();
}
