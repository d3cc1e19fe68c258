// SPDX-License-Identifier: MIT
#include "rename/numbering.h"

#include "base/conversions.h"

namespace tarvine {
namespace {

constexpr std::size_t kPaddedLength = 8;

// Every entry uses up its number, a refused one too, so each pass counts
// from StartNumber and the two passes build the same names.
class NumberRule : public NewNameRule {
 public:
  explicit NumberRule(const Program& p) : p_(p) {}
  void StartPass() override { name_number_ = p_.StartNumber; }
  LongText NewBaseName(const NameParts& /*old_name*/) override {
    const LongText number_text = BuildNumberText(p_.AddText, name_number_);
    name_number_ += 1;
    return p_.AddText + number_text;
  }

 private:
  const Program& p_;
  double name_number_ = 0;
};

}  // namespace

LongText BuildNumberText(const Text<8>& add_text, double number) {
  LongText text = RealToText(number);
  while (add_text.length() + text.length() < kPaddedLength) text = "0" + text;
  return text;
}

std::unique_ptr<NewNameRule> NumberRuleFor(const Program& p) {
  return std::make_unique<NumberRule>(p);
}

}  // namespace tarvine
