/*
 * Runs a body and reopens the device after a program end, not after missing keys.
 */
#pragma once

#include "ui/headless_backend.h"
#include "ui/program_end.h"

namespace fuzzing {

void ReopenDevice();

template <typename Body>
void RunGuarded(Body&& body) {
  try {
    body();
  } catch (const ui::ProgramEnd&) {
    ReopenDevice();
  } catch (const ui::OutOfKeys&) {
  }
}

}  // namespace fuzzing
