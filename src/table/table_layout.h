// Where things stand on the card table, in twips: the seats of the computer
// players, the human hand's arc, the backs of the computer hands, a computer
// hand laid face up, and the running-score caption.
#pragma once

#include <string>
#include <vector>

#include "port/table_port.h"
#include "table/geometry.h"

namespace rummy {

constexpr int kSeats = 5;  // 0 left, 1 top, 2 right, 3 upper left, 4 upper right
constexpr int kMaxBacks = 13;

// The seat of computer player 1..players - 1; -1 for anyone else.
int seatOfPlayer(int players, int player);

// Int(v / t) * t: down to a whole pixel.
inline int snapToPixel(double v, int t) {
    return static_cast<int>(v / t) * t;
}

// The human card at display position c (1-based) of a hand spread over
// `spread` positions.
TablePoint handPosition(const ScreenGeometry& g, int c, int spread);

// Back h (0..12) of the hand at `seat`, laid out for m = min(slots - 1, 12).
// The side and corner hands step `stepX` and `stepY` design twips from back
// to back (90 and 50 unless squeezed to keep a hand on the table).
TablePoint backPosition(const ScreenGeometry& g, int seat, int h, int m, double stepX = 90,
                        double stepY = 50);
// Back i of a top hand of n cards, centred.
TablePoint topBackCentred(const ScreenGeometry& g, int i, int n);

// Card k (1-based) of a computer hand of b cards laid face up at `seat`.
TablePoint faceUpPosition(const ScreenGeometry& g, int seat, int k, int b, int players);

// The running-score caption; `scores` by player number 1..players (index 0
// unused), the human player last. `you` and `opp` are the human's and player
// 1's scores as the two- and five/six-player captions show them.
std::string scoreCaption(int players, const std::vector<int>& scores, int you, int opp);

// The design places of the fixed labels (twips), by index.
struct DesignPoint {
    int left;
    int top;
};
extern const DesignPoint kNameLabelPlaces[5];
extern const DesignPoint kMessageLabelPlaces[6];
// The message label places after the moves that depend on the number of players.
std::vector<DesignPoint> messageLabelPlaces(int players);

}  // namespace rummy
