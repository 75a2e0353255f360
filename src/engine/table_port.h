// The one interface through which game code shows the table, moves cards,
// asks the player and waits. The Qt card table implements it; the headless
// port used by tests and the simulator draws nothing and takes no time.
// Game procedures never know which one they talk to, and the port never
// decides a rule.
#pragma once

#include <string>

#include "core/messages.h"

namespace rummy {

class TablePort : public MessagePort {
public:
    // Card controls are numbered by cardImageIndex; positions are twips.
    virtual void placeCard(int control, int left, int top) = 0;
    virtual void bringToFront(int control) = 0;
    // Moves a card in animation from where it stands to (left, top), shown
    // face up or as a back; returns when it has arrived.
    virtual void glideCard(int control, int left, int top, bool faceUp) = 0;

    // The game's own scroll-shaped message box; lines joined with CR LF.
    virtual void showScrollMessage(const std::string& text) = 0;
};

// Draws nothing, answers every box with its first button, takes no time.
class HeadlessTable : public TablePort {
public:
    MsgAnswer showMessage(const std::string&, const std::string&, MsgIcon,
                          MsgButtons buttons) override {
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    void placeCard(int, int, int) override {}
    void bringToFront(int) override {}
    void glideCard(int, int, int, bool) override {}
    void showScrollMessage(const std::string&) override {}
};

}  // namespace rummy
