// SPDX-License-Identifier: MIT
// The number conversions against independent references: std::from_chars
// for decimal integers, strtod for decimal reals, and the form of every
// whole number RealToText writes.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/conversions.h"
#include "require.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes the leading run of characters that `belongs` accepts.
template <typename Belongs>
std::string_view Take(std::string_view& text, Belongs belongs) {
  std::size_t n = 0;
  while (n < text.size() && belongs(text[n])) ++n;
  const std::string_view taken = text.substr(0, n);
  text.remove_prefix(n);
  return taken;
}

std::string_view TakeSign(std::string_view& text) {
  return Take(text, [first = true](char c) mutable {
    return std::exchange(first, false) && (c == '+' || c == '-');
  });
}

// Blanks, a sign and decimal digits, nothing after them.
bool IsDecimalInteger(std::string_view text) {
  Take(text, [](char c) { return c == ' '; });
  TakeSign(text);
  return !Take(text, IsDigit).empty() && text.empty();
}

// Blanks, a sign, digits with an optional fraction or a fraction alone, and
// an optional exponent of -63 to 63 in decimal digits.
bool IsDecimalReal(std::string_view text) {
  Take(text, [](char c) { return c == ' '; });
  TakeSign(text);
  const bool whole = !Take(text, IsDigit).empty();
  bool fraction = false;
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    fraction = !Take(text, IsDigit).empty();
  }
  if (!whole && !fraction) return false;
  if (text.empty()) return true;
  if (text.front() != 'e' && text.front() != 'E') return false;
  text.remove_prefix(1);
  TakeSign(text);
  const bool zeros = !Take(text, [](char c) { return c == '0'; }).empty();
  const std::string_view digits = Take(text, IsDigit);
  return text.empty() && (zeros || !digits.empty()) && digits.size() <= 2 &&
         (digits.empty() || std::stoi(std::string(digits)) <= 63);
}

// ParseInteger's decimal syntax, blanks first; std::from_chars takes no
// "+" sign and no blanks, so they are dropped for it.
void CheckInteger(const std::string& text) {
  if (!IsDecimalInteger(text)) return;
  std::string digits = text.substr(text.find_first_not_of(' '));
  if (digits.front() == '+') digits.erase(0, 1);
  std::int32_t expected = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), expected);
  if (error == std::errc::result_out_of_range) expected = 0;
  REQUIRE(tarvine::ParseInteger(text) == expected, "ParseInteger agrees with from_chars");
}

// A decimal real with an exponent of -63 to 63; strtod rounds it to the
// nearest double as ParseReal must, and the real type's range decides the
// rest.
void CheckReal(const std::string& text) {
  if (!IsDecimalReal(text)) return;
  double expected = std::strtod(text.c_str(), nullptr);
  const double magnitude = std::fabs(expected);
  if (magnitude > tarvine::kRealMax) expected = 0;
  if (magnitude < tarvine::kRealMin) expected = 0;
  const double parsed = tarvine::ParseReal(text);
  REQUIRE(parsed == expected, "ParseReal agrees with strtod");
  REQUIRE(!std::signbit(parsed) || parsed != 0, "zero carries no sign");
}

void CheckRealText(double value) {
  if (!(value >= 0 && value <= tarvine::kRealMax)) return;
  const std::string text(tarvine::RealToText(value).view());
  const bool digits_only = !text.empty() && text.find_first_not_of("0123456789") == text.npos;
  REQUIRE(digits_only && (text == "0" || text.front() != '0'), "no sign, blank or leading zero");
  const std::size_t last_non_zero = text.find_last_not_of('0');
  REQUIRE(last_non_zero == std::string::npos || last_non_zero < 12,
          "at most 12 significant digits before the zeros");
  const double written = std::strtod(text.c_str(), nullptr);
  REQUIRE(std::fabs(written - value) <= std::fmax(1.0, value * 1e-10), "close to the value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckInteger(text);
  CheckReal(text);
  if (text.size() >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    CheckRealText(value);
  }
  CheckRealText(std::fabs(tarvine::ParseReal(text)));
  return 0;
}
