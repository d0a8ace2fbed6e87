#include "application.h"

namespace yabane {
namespace {

// A program started with no argument at all still needs a name.
char* programName(int argc, char** argv) {
  static char fallback[] = "yabane";
  return argc > 0 && argv[0] != nullptr ? argv[0] : fallback;
}

}  // namespace

TApplication::TApplication(int argc, char** argv)
    : ProgramNameOnly(programName(argc, argv)),
      QApplication(ProgramNameOnly::argc, ProgramNameOnly::argv) {}

}  // namespace yabane
