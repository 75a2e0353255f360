/*
 * Turns a captured exception into the error number and text the game reports. The exception is
 * rethrown and caught by type in order, each handler picking a number and prefixing the
 * exception's own message.
 */
#include "storage/error_kinds.h"

#include <filesystem>
#include <ios>
#include <new>
#include <stdexcept>

namespace rummy {

ErrorKind classifyError(std::exception_ptr failure) {
    try {
        // A null pointer throws nothing and reaches the final return as 51.
        if (failure) std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return {kErrorOutOfMemory, "Out of memory"};
    } catch (const std::out_of_range& e) {
        return {9, std::string("Subscript out of range: ") + e.what()};
    } catch (const std::length_error& e) {
        return {9, std::string("Subscript out of range: ") + e.what()};
    } catch (const std::overflow_error& e) {
        return {6, std::string("Overflow: ") + e.what()};
    } catch (const std::invalid_argument& e) {
        return {5, std::string("Invalid procedure call or argument: ") + e.what()};
    } catch (const std::domain_error& e) {
        return {5, std::string("Invalid procedure call or argument: ") + e.what()};
    } catch (const std::filesystem::filesystem_error& e) {
        return {75, std::string("Path/File access error: ") + e.what()};
    } catch (const std::ios_base::failure& e) {
        return {75, std::string("Path/File access error: ") + e.what()};
    } catch (const std::exception& e) {
        return {51, std::string("Internal error: ") + e.what()};
    } catch (...) {
        return {51, "Internal error"};
    }
    return {51, "Internal error"};
}

}  // namespace rummy
