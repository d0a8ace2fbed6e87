#include "headless_gui.h"

namespace yabane::plot {
namespace {

// QGuiApplication keeps a reference to argc and the argv array for its life.
int argc = 0;
char name[] = "yabane";
char platformOption[] = "-platform";
char offscreen[] = "offscreen";
char* argv[] = {name, platformOption, offscreen, nullptr};

}  // namespace

HeadlessGui::HeadlessGui() {
  if (QCoreApplication::instance() != nullptr) return;
  argc = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? 3 : 1;
  application_ = std::make_unique<QGuiApplication>(argc, argv);
}

HeadlessGui::~HeadlessGui() = default;

}  // namespace yabane::plot
