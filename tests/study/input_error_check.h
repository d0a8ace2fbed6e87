// Checks that reading bad input fails with an InputError whose message starts
// with the expected text (file, line, column or key, and what is wrong).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "input_error.h"

namespace yabane::study {

template <typename Read>
void expectInputError(const Read& read, const std::string& message) {
  try {
    read();
    ADD_FAILURE() << "accepted; expected " << message;
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
  }
}

}  // namespace yabane::study
