// SPDX-License-Identifier: MIT
#include "rename/add_text.h"

namespace tarvine {
namespace {

// Builds new base names by joining AddText to the old one in front, inside or behind. Each rule
// keeps a reference to the Program, not a copy, so the Program must outlive it, and the fields are
// read afresh for each name.
class FrontRule : public NewNameRule {
 public:
  explicit FrontRule(const Program& p) : p_(p) {}
  LongText NewBaseName(const NameParts& old_name) override { return p_.AddText + old_name.base; }

 private:
  const Program& p_;
};

class InsertRule : public NewNameRule {
 public:
  explicit InsertRule(const Program& p) : p_(p) {}
  LongText NewBaseName(const NameParts& old_name) override {
    LongText base = old_name.base;
    // TextInsert changes its target, hence the copy. A position past the end appends: XY at 5 in
    // AB gives ABXY.
    TextInsert(p_.AddText, base, p_.InsertPos);
    return base;
  }

 private:
  const Program& p_;
};

class EndRule : public NewNameRule {
 public:
  explicit EndRule(const Program& p) : p_(p) {}
  LongText NewBaseName(const NameParts& old_name) override { return old_name.base + p_.AddText; }

 private:
  const Program& p_;
};

}  // namespace

std::unique_ptr<NewNameRule> FrontRuleFor(const Program& p) {
  return std::make_unique<FrontRule>(p);
}

std::unique_ptr<NewNameRule> InsertRuleFor(const Program& p) {
  return std::make_unique<InsertRule>(p);
}

std::unique_ptr<NewNameRule> EndRuleFor(const Program& p) { return std::make_unique<EndRule>(p); }

}  // namespace tarvine
