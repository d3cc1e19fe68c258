// SPDX-License-Identifier: MIT
// The parsers walk the text with a small cursor and give up (returning
// std::nullopt) at the first character that does not belong where it
// stands. RealToText works on the exact decimal expansion of the double, so
// its truncation and rounding rules act on true digits, not on a printf
// rounding of them.
#include "base/conversions.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace tarvine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<int> HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
}

// Takes one "+" or "-" if present; true when it was a minus.
bool TakeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

std::string_view TakeDigits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  const std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

// A sign, then decimal digits or "$" and hexadecimal digits, ending the text.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  const bool negative = TakeSign(text);
  if (!text.empty() && text.front() == '$') {
    text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t bits = 0;
    for (const char c : text) {
      const std::optional<int> digit = HexValue(c);
      if (!digit || (bits >> 28) != 0) return std::nullopt;
      bits = (bits << 4) | static_cast<std::uint32_t>(*digit);
    }
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  const std::string_view digits = TakeDigits(text);
  if (digits.empty() || !text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : digits) {
    value = value * 10 + (c - '0');
    if (value > std::int64_t{1} << 31) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> ParseRealNumber(std::string_view text) {
  const bool negative = TakeSign(text);
  const std::string_view whole = TakeDigits(text);
  std::string_view fraction;
  const bool has_point = !text.empty() && text.front() == '.';
  if (has_point) {
    text.remove_prefix(1);
    fraction = TakeDigits(text);
  }
  if (whole.empty() && !has_point) return std::nullopt;
  if (whole.empty() && fraction.empty()) return std::nullopt;  // "." alone
  std::int32_t exponent = 0;
  if (!text.empty()) {
    if (text.front() != 'E' && text.front() != 'e') return std::nullopt;
    const std::optional<std::int32_t> value = ParseWholeNumber(text.substr(1));
    if (!value || *value < -63 || *value > 63) return std::nullopt;
    exponent = *value;
  }
  std::string canonical = "0";
  canonical.append(whole).append(".").append(fraction).append("0e");
  canonical.append(std::to_string(exponent));
  // strtod, not from_chars: libstdc++'s from_chars has libm loaded at every start.
  // The program never sets a locale, so the full stop is the decimal point.
  errno = 0;
  const double magnitude = std::strtod(canonical.c_str(), nullptr);
  if (errno == ERANGE) {
    // Both ends give 0: beyond the largest real is no number, below the
    // smallest is zero.
    return 0.0;
  }
  if (magnitude > kRealMax) return std::nullopt;
  if (magnitude < kRealMin) return 0.0;
  return negative ? -magnitude : magnitude;
}

// Adds one to the decimal digit string, which may grow by a digit in front.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// Keeps the first `kept` digits of a whole number, rounding half up at the
// next one, and writes zeros for the rest.
void RoundToSignificant(std::string& digits, std::size_t kept) {
  if (digits.size() <= kept) return;
  const bool up = digits[kept] >= '5';
  const std::size_t length = digits.size();
  digits.resize(kept);
  if (up) Increment(digits);
  digits.resize(length + (digits.size() - kept), '0');
}

}  // namespace

std::int32_t ParseInteger(std::string_view text) {
  SkipBlanks(text);
  return ParseWholeNumber(text).value_or(0);
}

double ParseReal(std::string_view text) {
  SkipBlanks(text);
  return ParseRealNumber(text).value_or(0.0);
}

bool IsRealNumber(std::string_view text) {
  SkipBlanks(text);
  return ParseRealNumber(text).has_value();
}

LongText IntegerToText(std::int32_t value) {
  std::array<char, 12> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

LongText RealToText(double value) {
  constexpr std::size_t kSignificantDigits = 12;
  constexpr std::size_t kDigitsFromBigValues = 11;
  if (!(value >= 0.5)) return "0";  // truncating can only lower it

  // From 0.5 on a double has at most 53 binary fraction digits, so 60
  // decimal ones hold its exact expansion, which glibc's printf writes.
  // snprintf, not to_chars, for the reason strtod is used above.
  std::array<char, 128> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.60f", value);
  const std::string_view exact(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t point = exact.find('.');
  std::string whole(exact.substr(0, point));
  std::string fraction(exact.substr(point + 1));
  if (whole == "0") whole.clear();

  // Only the first 12 significant digits count.
  if (whole.size() >= kSignificantDigits) {
    whole.replace(kSignificantDigits, std::string::npos, whole.size() - kSignificantDigits, '0');
    fraction.clear();
  } else {
    const std::size_t leading_zeros = whole.empty() ? fraction.find_first_not_of('0') : 0;
    fraction.resize(std::min(fraction.size(), leading_zeros + kSignificantDigits - whole.size()));
  }
  if (!fraction.empty() && fraction.front() >= '5') {
    if (whole.empty()) whole.assign(1, '0');
    Increment(whole);
  }
  if (whole.empty()) return "0";
  RoundToSignificant(whole, kDigitsFromBigValues);
  return std::string_view(whole);
}

}  // namespace tarvine
