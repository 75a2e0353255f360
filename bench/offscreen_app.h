// The one application object of a table benchmark, on the offscreen
// platform: made by the first benchmark that needs it, kept for the rest.
#pragma once

#include <QApplication>

namespace rummy {

inline void startOffscreenApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

}  // namespace rummy
