/*
 * Holds the write, fsync and unlink calls the game uses for its files. A ScopedFileCalls swaps in
 * a test's set and restores the previous set on destruction, so nested scopes unwind in reverse
 * order.
 */
#include "storage/file_calls.h"

#include <unistd.h>

namespace rummy {

namespace {

FileCalls& current() {
    // The function-local static starts with the system's calls the first time it is used.
    static FileCalls calls{::write, ::fsync, ::unlink};
    return calls;
}

}  // namespace

const FileCalls& fileCalls() {
    return current();
}

// The set in force is copied before it is replaced, and the destructor puts that copy back.
ScopedFileCalls::ScopedFileCalls(const FileCalls& calls) : before_(current()) {
    current() = calls;
}

ScopedFileCalls::~ScopedFileCalls() {
    current() = before_;
}

std::string fileErrorReason(const std::string& description) {
    return "error number 75 (" +
           (description.empty() ? std::string("Path/File access error") : description) + ")";
}

}  // namespace rummy
