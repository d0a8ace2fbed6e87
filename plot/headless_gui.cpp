#include "headless_gui.h"

namespace yabane::plot {
namespace {

// QGuiApplication keeps a reference to argc and to the argv array for its
// life, and takes the options it reads out of them.
char name[] = "yabane";
char platformOption[] = "-platform";
char offscreen[] = "offscreen";
int argc = 0;
char* argv[4] = {};

}  // namespace

HeadlessGui::HeadlessGui() {
  if (QCoreApplication::instance() != nullptr) return;
  argc = 0;
  argv[argc++] = name;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    argv[argc++] = platformOption;
    argv[argc++] = offscreen;
  }
  argv[argc] = nullptr;
  application_ = std::make_unique<QGuiApplication>(argc, argv);
}

HeadlessGui::~HeadlessGui() = default;

}  // namespace yabane::plot
