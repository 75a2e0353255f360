// How numbers are written into the game's texts.
#pragma once

#include <string>

namespace rummy {

// Decimal with one leading blank when not negative, as messages show numbers.
inline std::string numText(long long n) {
    return (n < 0 ? "" : " ") + std::to_string(n);
}

}  // namespace rummy
