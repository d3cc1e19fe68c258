// SPDX-License-Identifier: MIT
#include "undo/undo_records.h"

#include <utility>

namespace tarvine {
namespace {

// For a real undo. Both finding and writing go through the one store, so they work on the same
// folder.
class RecordsWrittenAgain : public UndoRecords {
 public:
  explicit RecordsWrittenAgain(std::string folder) : store_(std::move(folder)) {}

  FoundRecord FindLatestNotUndone(IdentityRule rule, const FileIdentity& directory,
                                  const std::string& path,
                                  const std::string& older_than) const override {
    // Reads through the store's own reader, so a real undo finds the same record as a dry one
    // would in the same folder.
    return store_.records().FindLatestNotUndone(rule, directory, path, older_than);
  }
  std::optional<std::string> Leave(const std::string& name,
                                   const UndoRecord& left) const override {
    // Written under the name it was found by, so the record keeps its place in the order of runs.
    return store_.Rewrite(name, left);
  }

 private:
  UndoStore store_;
};

// Holds only what reads: no call of it can change a record.
class RecordsOnlyRead : public UndoRecords {
 public:
  explicit RecordsOnlyRead(std::string folder) : records_(std::move(folder)) {}

  FoundRecord FindLatestNotUndone(IdentityRule rule, const FileIdentity& directory,
                                  const std::string& path,
                                  const std::string& older_than) const override {
    return records_.FindLatestNotUndone(rule, directory, path, older_than);
  }
  // Answers as a write that succeeded, so that the caller can take the same path in a dry undo;
  // the record on disk stays as it was.
  std::optional<std::string> Leave(const std::string&, const UndoRecord&) const override {
    return std::nullopt;
  }

 private:
  // A RecordFolder and not an UndoStore, which would bring Rewrite and Keep with it.
  RecordFolder records_;
};

}  // namespace

std::unique_ptr<UndoRecords> WritableRecords(std::string folder) {
  return std::make_unique<RecordsWrittenAgain>(std::move(folder));
}

std::unique_ptr<UndoRecords> ReadOnlyRecords(std::string folder) {
  return std::make_unique<RecordsOnlyRead>(std::move(folder));
}

}  // namespace tarvine
