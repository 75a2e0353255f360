// The one QApplication of the windows tests (offscreen unless told otherwise).
#pragma once

#include <QApplication>

namespace rummy::test {

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test_windows";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every test file of the program shares it, whichever asks first.
    static QApplication* app = QApplication::instance() != nullptr
                                   ? static_cast<QApplication*>(QApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

}  // namespace rummy::test
