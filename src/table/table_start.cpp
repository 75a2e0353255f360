/*
 * Works out the table's geometry at start-up. A refused RESOLUTION switch returns only its error,
 * a valid one forces its size, and otherwise the primary screen's size is used.
 */
#include "table/table_start.h"

#include <QGuiApplication>
#include <QScreen>

namespace rummy {

TableSizeChoice chooseTableSize(const std::vector<std::string>& arguments) {
    TableSizeChoice choice;
    const ResolutionSwitch forced = findResolutionSwitch(arguments);
    if (forced.present && !forced.valid) {
        choice.error = forced.error;
        return choice;
    }
    if (forced.valid) {
        choice.geometry = geometryForSize(forced.width, forced.height, true);
        return choice;
    }
    // 640 x 480 is used when Qt reports no primary screen.
    QSize size(640, 480);
    if (QScreen* screen = QGuiApplication::primaryScreen()) size = screen->size();
    choice.geometry = geometryForSize(size.width(), size.height(), false);
    return choice;
}

}  // namespace rummy
