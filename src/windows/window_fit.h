// Every window inside the part of the screen a window may use: the room the
// screen leaves beside its panels, a window shrunk into it (its content
// scrolled) when its scaled size does not fit, and the check that nothing of
// a window lies outside that room or is cut off by its window.
#pragma once

#include <QRect>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QStyle;
class QWidget;

namespace rummy {

// The screen's available area in device-independent pixels (the screen less
// its panels and docks); a test may put its own screen in place of the real
// one.
QRect screenRoom();
void setScreenRoomForTests(std::optional<QRect> room);
bool screenRoomIsForTests();

// What a window manager's frame takes at most around a window's client area
// (title bar and borders), in device-independent pixels.
constexpr int kFrameAllowanceWidth = 12;
constexpr int kFrameAllowanceHeight = 40;

// The largest client size a top-level window may take: the room, less the
// frame when the window has one.
QSize clientRoom(bool framed);

// Makes a top-level window fit the room: when it is larger, its content goes
// into a scroll area and the window takes the room's size; `keepBelow` (one
// of its children, e.g. a row of buttons) stays outside the scroll area,
// below it, so that it can always be reached. Returns whether the window was
// shrunk. `framed` is false for windows without a border (they may take the
// whole room).
bool shrinkToRoom(QWidget* window, bool framed = true, QWidget* keepBelow = nullptr);

// Moves a top-level window so that it (with its frame) lies inside the room,
// as near as possible to where it stood.
void keepInRoom(QWidget* window, bool framed = true);

// Check boxes' and radio buttons' indicators grown with the font scale like
// their text (every one in the window now).
void scaleIndicators(QWidget* window, double scaleFont);
// The style that does so, for controls made later (owned by `owner`); null
// when the scale needs none.
QStyle* scaledIndicatorStyle(QObject* owner, double scaleFont);

// The fit check: the window (its frame included) inside `area`; every visible
// child inside its window and not cut off by its parent (content inside a
// scroll area only inside what it scrolls); a button's or a label's text not
// cut; the visible items of a graphics view inside the view. Each problem in
// words, empty when everything fits.
std::vector<std::string> checkWindowFits(const QWidget& window, const QRect& area);

}  // namespace rummy
