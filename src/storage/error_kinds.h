// The error number and description a failure is reported with, by its kind.
#pragma once

#include <exception>
#include <string>

namespace rummy {

constexpr int kErrorOutOfMemory = 7;

struct ErrorKind {
    int number = 0;
    std::string description;
};

// 7 out of memory, 9 subscript out of range, 6 overflow, 5 invalid argument,
// 75 file access, 51 anything else; the description is the failure's own
// text when it has one.
ErrorKind classifyError(std::exception_ptr failure);

}  // namespace rummy
