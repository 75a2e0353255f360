// Start-up helpers for the card table: the table size from the screen or the
// "RESOLUTION" switch, and the desktop's taskbar and tablet queries, which
// on this platform have nothing to do.
#pragma once

#include <string>
#include <vector>

#include "table/geometry.h"

namespace rummy {

struct TableSizeChoice {
    ScreenGeometry geometry;
    // Not empty when the RESOLUTION switch was refused: show it and stop.
    std::string error;
};

// The table's geometry: the forced size when the arguments hold a valid
// RESOLUTION switch, else the primary screen's size (a QApplication must
// exist). A switch that is not two positive numbers gives `error`.
TableSizeChoice chooseTableSize(const std::vector<std::string>& arguments);

// The taskbar is left to the desktop: the maximised table does not hide it.
inline void showTaskbar(bool /*show*/) {}
// No tablet mode is reported here.
inline bool tabletMode() {
    return false;
}

}  // namespace rummy
