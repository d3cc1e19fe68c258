// SPDX-License-Identifier: MIT
// An open directory stream, closed when it goes.
#ifndef TARVINE_DIRECTORY_DIRECTORY_STREAM_H_
#define TARVINE_DIRECTORY_DIRECTORY_STREAM_H_

#include <dirent.h>

#include <memory>

namespace tarvine {

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

using DirectoryStream = std::unique_ptr<DIR, DirectoryCloser>;

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_DIRECTORY_STREAM_H_
