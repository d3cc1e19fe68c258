// SPDX-License-Identifier: MIT
// How writing the screen went, on whichever system it was written.
#ifndef TARVINE_TERMINAL_OUTPUT_STATUS_H_
#define TARVINE_TERMINAL_OUTPUT_STATUS_H_

namespace tarvine {

struct OutputStatus {
  int error = 0;  // the system's number for a write that failed, a reader gone aside
  int cut_by_signal = 0;  // the stop signal that cut the output short
  // The final screen was drawn on the terminal, rather than written as text:
  // a line below it may scroll its first row away.
  bool shown_live = false;
  // For a screen shown live, the row below which the shell's prompt lands.
  int screen_end_row = 0;
};

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_OUTPUT_STATUS_H_
