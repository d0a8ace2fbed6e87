// The native side of the differential test (differential.test.mjs): reads
// parameter sets from standard input, fourteen whole numbers a line
// (image_digests.h), and writes each set's digests, one line each.
#include <iostream>
#include <sstream>
#include <string>

#include "extended.h"
#include "image_digests.h"

int main() {
  yabane::ensureExtendedMode();
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::int32_t set[yabane::web_tests::setSize];
    for (std::int32_t& v : set) {
      if (!(in >> v)) {
        std::cerr << "native_digests: not fourteen whole numbers: " << line << '\n';
        return 2;
      }
    }
    std::cout << yabane::web_tests::setDigests(set) << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
