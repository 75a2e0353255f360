// Fuzzes the saved-hand reader with the round-trip check: whatever it
// accepts must restore a whole deal that saves and reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string fault =
        rummy::fuzz::savedHandRoundTrip(rummy::fuzz::savedHandInput(data, size));
    if (!fault.empty()) {
        std::fprintf(stderr, "saved hand round trip: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
