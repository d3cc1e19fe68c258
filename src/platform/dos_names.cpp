#include "platform/dos_names.h"

#include <algorithm>
#include <array>

#include "core/text.h"

namespace tarvine {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

bool IsNameChar(char c) {
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  const bool digit = c >= '0' && c <= '9';
  return letter || digit || std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool IsWildcard(char c) { return c == '*' || c == '?'; }

// A name or mask as its two blank-padded fields, cut to their lengths.
struct Fields {
  std::array<char, kBaseLength> base;
  std::array<char, kExtensionLength> extension;
};

template <std::size_t N>
std::array<char, N> PadField(std::string_view text) {
  std::array<char, N> field;
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
  return field;
}

Fields SplitFields(std::string_view text) {
  const std::size_t stop = text.find('.');
  const std::string_view base = text.substr(0, stop);
  const std::string_view extension =
      stop == std::string_view::npos ? std::string_view() : text.substr(stop + 1);
  return {PadField<kBaseLength>(base), PadField<kExtensionLength>(extension)};
}

template <std::size_t N>
bool FieldMatches(const std::array<char, N>& mask, const std::array<char, N>& name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (mask[i] == '*') return true;
    if (mask[i] != '?' && UpperChar(mask[i]) != UpperChar(name[i])) return false;
  }
  return true;
}

}  // namespace

bool IsValidDosName(std::string_view name) {
  const std::size_t stop = name.find('.');
  const std::string_view base = name.substr(0, stop);
  if (base.empty() || base.size() > kBaseLength || !std::all_of(base.begin(), base.end(), IsNameChar)) {
    return false;
  }
  if (stop == std::string_view::npos) return true;
  const std::string_view extension = name.substr(stop + 1);
  return !extension.empty() && extension.size() <= kExtensionLength &&
         std::all_of(extension.begin(), extension.end(), IsNameChar);
}

bool IsValidMask(std::string_view mask) {
  if (mask.empty() || mask.front() == '.') return false;
  if (std::count(mask.begin(), mask.end(), '.') > 1) return false;
  return std::all_of(mask.begin(), mask.end(),
                     [](char c) { return c == '.' || IsNameChar(c) || IsWildcard(c); });
}

bool MatchesMask(std::string_view mask, std::string_view name) {
  const Fields m = SplitFields(mask);
  const Fields n = SplitFields(name);
  return FieldMatches(m.base, n.base) && FieldMatches(m.extension, n.extension);
}

std::string FoldCase(std::string_view name) {
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(), UpperChar);
  return folded;
}

}  // namespace tarvine
