// The few system calls through which the game changes its files. A test puts
// its own in their place to meet a disk that fills up or a folder that
// refuses a delete; the game itself always uses the system's.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace rummy {

struct FileCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*unlink)(const char* path);
};

// The calls in force (the system's unless a test replaced them).
const FileCalls& fileCalls();

// Puts `calls` in force for its lifetime, then the ones before it again.
class ScopedFileCalls {
  public:
    explicit ScopedFileCalls(const FileCalls& calls);
    ~ScopedFileCalls();
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;

  private:
    FileCalls before_;
};

// The system's reason for a failed file operation, as the game's file
// messages give it on a line of its own: "error number 75 (No space left on
// device)". 75 is the number of every file access failure; the text in
// brackets is the system's own.
std::string fileErrorReason(const std::string& description);

}  // namespace rummy
