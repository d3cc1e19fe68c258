// SPDX-License-Identifier: MIT
#include "rename/numbering.h"

#include "core/conversions.h"

namespace tarvine {
namespace {

constexpr std::size_t kPaddedLength = 8;

// Every entry uses up its number, a refused one too, so each pass counts
// from StartNumber and the two passes build the same names.
class NumberRule : public NewNameRule {
 public:
  explicit NumberRule(Program& p) : p_(p) {}
  void StartPass() override { name_number_ = p_.StartNumber; }
  LongText NewBaseName(const NameParts& /*old_name*/) override {
    BuildNumberText(p_, name_number_);
    name_number_ += 1;
    return p_.AddText + p_.WorkText;
  }

 private:
  Program& p_;
  double name_number_ = 0;
};

}  // namespace

void BuildNumberText(Program& p, double number) {
  p.WorkText = RealToText(number);
  while (p.AddText.length() + p.WorkText.length() < kPaddedLength) p.WorkText = "0" + p.WorkText;
}

std::unique_ptr<NewNameRule> NumberRuleFor(Program& p) { return std::make_unique<NumberRule>(p); }

void RenameNew(Program& p) {
  NumberRule rule(p);
  RunRenamePasses(p, rule);
}

}  // namespace tarvine
