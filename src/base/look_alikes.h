// SPDX-License-Identifier: MIT
// Words as a reader of options must see them. A command pasted from a web
// page or a word processor carries look-alikes: a hyphen, a minus sign or a
// full-width dash where the user meant "-", a no-break space or an
// invisible character before the word, the word between typographic quote
// marks. Folded, such a word shows the option it was meant to be.
#ifndef TARVINE_BASE_LOOK_ALIKES_H_
#define TARVINE_BASE_LOOK_ALIKES_H_

#include <string>
#include <string_view>

namespace tarvine {

// `word` with every Unicode dash (the Pd characters, U+2212 and U+2043) as
// "-", every invisible or format character (the Cf characters, U+00A0 and
// U+202F) taken out, and then the quote marks at its start and end taken
// off. Bytes that are no valid UTF-8 stay as they are.
std::string FoldLookAlikes(std::string_view word);

// `word` with each character that FoldLookAlikes takes out written as
// <U+XXXX>, so that a message can show what no terminal shows.
std::string WithInvisiblesNamed(std::string_view word);

}  // namespace tarvine

#endif  // TARVINE_BASE_LOOK_ALIKES_H_
