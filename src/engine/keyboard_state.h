// What the keys of the table remember between two presses: the cursor on the
// hand, the marked cards, the cursor over the melds (or down the discard
// pile) and the cards a key sent to the meld area that are still to go.
#pragma once

#include <deque>
#include <vector>

namespace rummy {

struct KeyboardPlay {
    // Display position of the hand cursor (1 = leftmost).
    int handPosition = 1;
    // Image controls of the marked hand cards, in the order they were marked.
    std::vector<int> marked;
    // The meld under the table cursor, 0 when it stands on no meld.
    int meld = 0;
    // Cards below the top of the pile under the pile cursor (picking from
    // within the pile).
    int pileDepth = 0;

    // A card a key sent to the meld area: it goes to the meld that holds the
    // card `anchor` (a control), or opens a new meld when `anchor` is 0.
    struct Queued {
        int control = 0;
        int anchor = 0;
    };
    std::deque<Queued> queue;
    // The meld the chosen card goes to as a key chose it: -1 when the place
    // it was dropped on decides, 0 a new meld, k meld k.
    int meldTarget = -1;
};

}  // namespace rummy
