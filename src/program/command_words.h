// SPDX-License-Identifier: MIT
#ifndef TARVINE_PROGRAM_COMMAND_WORDS_H_
#define TARVINE_PROGRAM_COMMAND_WORDS_H_

namespace tarvine {

// Where the words of the command line stand: the mask, the text, the mode,
// and for INSERT and NEW the number.
inline constexpr int kMaskWord = 1;
inline constexpr int kTextWord = 2;
inline constexpr int kModeWord = 3;
inline constexpr int kNumberWord = 4;

// NEW reads its start number from the first characters of its word only.
inline constexpr int kNumberTextLength = 7;

}  // namespace tarvine

#endif  // TARVINE_PROGRAM_COMMAND_WORDS_H_
