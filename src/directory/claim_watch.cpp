// SPDX-License-Identifier: MIT
#include "directory/claim_watch.h"

#include <fcntl.h>

#include <csignal>

namespace tarvine {

int WatchOpens(int fd) {
  // The kernel tells of another open by a signal, SIGIO unless told
  // otherwise, which would end the program: SIGURG is ignored unless a
  // program asks for it, and what the watch tells is asked for instead.
  if (fcntl(fd, F_SETSIG, SIGURG) != 0) return -1;
  return fcntl(fd, F_SETLEASE, F_WRLCK) == 0 ? 0 : -1;
}

// While another open is held back, the kernel gives the lease it is to be
// brought down to: a read lease for a reader, none for a writer.
OtherOpen OtherOpenOf(int fd) {
  switch (fcntl(fd, F_GETLEASE)) {
    case F_WRLCK:
      return OtherOpen::kNone;
    case F_RDLCK:
      return OtherOpen::kForReading;
    default:
      return OtherOpen::kForWriting;
  }
}

int StopWatching(int fd) { return fcntl(fd, F_SETLEASE, F_UNLCK); }

}  // namespace tarvine
