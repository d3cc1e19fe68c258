// SPDX-License-Identifier: MIT
// Being told of another program's opens of a claim, as the kernel tells a
// holder of a write lease (fcntl F_SETLEASE): the kernel grants one only
// while no other program has the file open, and then holds back any open
// of it, even by root, until the holder lets go, so that a program that
// means to write into the claim is seen before it can write. It sees opens
// made through this kernel only: not those of another machine, nor those
// that go round a FUSE mount to the directory it shows.
#ifndef TARVINE_DIRECTORY_CLAIM_WATCH_H_
#define TARVINE_DIRECTORY_CLAIM_WATCH_H_

#include <cstdint>

namespace tarvine {

// What another program has asked to open a watched file for.
enum class OtherOpen : std::uint8_t { kNone, kForReading, kForWriting };

// Asks to be told of every other open of the file `fd`, open for reading
// and writing, as a write lease: 0, or -1 with errno, EAGAIN where another
// program has it open already, EACCES where the file is not the user's and
// the user lacks CAP_LEASE, EINVAL where the file system grants none.
int WatchOpens(int fd);

// What another program has asked to open the watched `fd` for since, if
// anything. A watch the kernel took away, as it does once an open has been
// held back for /proc/sys/fs/lease-break-time, tells of writing.
OtherOpen OtherOpenOf(int fd);

// Lets go of the watch of `fd`, so that an open held back goes on: 0, or -1
// with errno.
int StopWatching(int fd);

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_CLAIM_WATCH_H_
