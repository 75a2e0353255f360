// Fuzzes the settings reader with the round-trip check: a line it accepts
// is written and read back to the same settings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string fault =
        rummy::fuzz::settingsRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "settings round trip: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
