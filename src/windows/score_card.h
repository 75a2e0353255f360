// The score card: the game totals of every player, oldest first, in
// fixed-width columns on a card-shaped picture of our own.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "core/game_state.h"

namespace rummy {

struct ScoreCardText {
    std::vector<std::string> lines;  // title, headings, then one line per row
    int margin = 2;                  // characters before the first column
    int columnWidth = 4;             // characters per player column
    int leadIn = 0;                  // blanks in front of each heading's separator
    bool separator = false;          // a separator character stands after the lead-in
    int players = 0;
    static constexpr int kHeaderLines = 2;
};

// The card's text from scoreHistory rows 19 down to 1 and the names at the
// table. Rows whose totals are all zero are left out; a row whose player 1
// entry is 999 (the end of a game) is a line of 25 dashes.
ScoreCardText scoreCardText(const GameState& state);

// The card picture with the text on it; white outside the card's rounded
// shape is transparent.
QImage drawScoreCardImage(const ScoreCardText& text, double scaleFont);

}  // namespace rummy
