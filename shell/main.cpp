#include <QApplication>

#include "extended.h"
#include "form.h"
#include "safe_file.h"
#include "termination.h"

int main(int argc, char** argv) {
  yabane::ignoreWriteSignals();
  QApplication app(argc, argv);
  // After the platform plugin is loaded, which may bring libraries that
  // touch the floating-point control word.
  yabane::ensureExtendedMode();
  TForm1 Form1;
  yabane::closeOnTermination(Form1);
  Form1.show();
  return QApplication::exec();
}
