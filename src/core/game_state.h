// Every table and counter of a game in progress. Game code takes the state by
// reference; nothing here is global, so many games can run in one process.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_phase.h"
#include "core/grid.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/settings.h"

namespace rummy {

// Place kinds of a move's source and destination (kind + 100 * index).
enum PlaceKind : int {
    kPlaceHandFirst = 1,  // 1..6: the hand of that player, index = slot
    kPlaceMeld = 7,       // index = meld number
    kPlaceDiscard = 8,    // index = deck position
    kPlaceStock = 9,      // index 0 or a deck position
};

struct MoveEntry {
    int control = 0;  // the card's image control
    int destination = 0;
    int source = 0;
    int x = 0;  // twips
    int y = 0;

    bool operator==(const MoveEntry&) const = default;
};

// What a card table measures: its size and scale, and the size of one card
// picture (twips). A headless game keeps the 640 x 480 design table with the
// standard 53 x 73 pixel cards.
struct TableMeasure {
    int tableWidth = 9600;
    int tableHeight = 7200;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int cardWidth = 795;
    int cardHeight = 1095;

    bool operator==(const TableMeasure&) const = default;
};

// The share of a card's height from its top that shows its rank and suit,
// and the share of its width the next band of a folded meld column stands
// further right (more than the corner's width).
constexpr double kMeldCornerShare = 0.13;
constexpr double kMeldBandShare = 0.25;

// The table's geometry in twips, as far as the game rules use it (meld
// columns, the meld area): the game lays it out from the table's measure.
struct TableLayout : TableMeasure {
    int meldAreaLeft = 50;  // ImageMeld
    int meldAreaTop = 3360;
    int meldAreaHeight = 2055;
    int meldColumnWidth = 895;  // 100 * scaleX + card width; compression lowers it
    int pileSpacing = 0;

    int meldAreaBottom() const { return meldAreaTop + meldAreaHeight; }
    // The least step between the rows of a meld column: every card's rank
    // and suit corner stays in view (the 150 design twips of the column's
    // own step, or that share of a card where the cards are taller).
    double meldLeastStep() const { return std::min(scaleY * 150, kMeldCornerShare * cardHeight); }
    // The bands a column of `rows` cards is folded into: one while its rows
    // fit the meld area at the least step; else the rows go down in bands
    // side by side, each a corner's width right of the one before.
    int meldBands(int rows) const {
        const double room = meldAreaHeight - scaleY * 50 - cardHeight - 15;
        const double least = meldLeastStep();
        if (rows <= 1 || least <= 0 || room >= least * (rows - 1)) return 1;
        const int perBand =
            std::max(1, static_cast<int>(std::floor(std::max(room, 0.0) / least)) + 1);
        return (rows + perBand - 1) / perBand;
    }
    // The top of row `row` of a meld column of `rows` cards: 150 design
    // twips apart, closer when a long column would run out of the meld area
    // (never closer than the least step: a longer column folds).
    int meldRowTop(int row, int rows) const {
        const int bands = meldBands(rows);
        const int perBand = (rows + bands - 1) / bands;
        double step = scaleY * 150;
        const double room = meldAreaHeight - scaleY * 50 - cardHeight - 15;
        if (perBand > 1 && step * (perBand - 1) > room) step = std::max(0.0, room / (perBand - 1));
        return static_cast<int>(
            std::nearbyint(meldAreaTop + scaleY * 50 + step * (row % std::max(perBand, 1))));
    }
    // The left of row `row` of a meld column of `rows` cards at `left`: its
    // band's place, each band a little right of the one before, or left of
    // it where the bands would run off the table's right edge. A column the
    // squeeze left partly past the right edge (a narrow upright table with
    // many melds) is drawn against the edge.
    int meldCardLeft(int left, int row, int rows) const {
        const int base = std::min(left, tableWidth - 15 - cardWidth);
        const int bands = meldBands(rows);
        if (bands <= 1) return base;
        const int perBand = (rows + bands - 1) / bands;
        const int shift = static_cast<int>(std::nearbyint(kMeldBandShare * cardWidth));
        const bool leftwards = base + cardWidth + (bands - 1) * shift > tableWidth - 15;
        return base + (leftwards ? -1 : 1) * (row / perBand) * shift;
    }
};

// knockRequest values with a meaning of their own; others are a hand slot.
constexpr int kKnockWithoutDiscard = 998;
constexpr int kKnockFinishPressed = 999;

// discardTakenFirst values (the take-the-discard-first rule).
constexpr int kDiscardNotTakenFirst = 0;
constexpr int kDiscardTakenFirst = 1;  // the top discard taken; a second card is still to come
constexpr int kSecondDrawOpen = 2;     // the draw stage is open for that second card

// firstUpcardSpade values.
constexpr int kUpcardSuitUnknown = 0;
constexpr int kUpcardWasSpade = 1;
constexpr int kUpcardNotSpade = 999;

constexpr int kScoreHistoryEntries = 20;

struct GameState {
    GameState() = default;
    explicit GameState(std::uint64_t seed) : rng(seed) {}

    Random rng;
    TableLayout layout;

    // Copies of the rule values the tables were sized for.
    int players = 0;
    int totalCards = 0;
    int handSlots = 0;
    int meldCapacity = 0;   // highest meld-table index
    int pickedEntries = 0;  // cardsDealt + 1

    // deck(0..totalCards); the stock is 1..stockCount (top at stockCount),
    // the discard pile discardTop..totalCards (top at discardTop).
    std::vector<std::int16_t> deck;
    int stockCount = 0;
    int discardTop = 0;

    // Hands by (player, slot); handRank 0 marks an empty slot, whose handSuit
    // then keeps the short code of the card that left and handPack its pack.
    Grid<std::int16_t> handRank, handSuit, handPack;

    // Meld strings, index 1..meldCount in use.
    std::vector<std::string> meldTable;
    int meldCount = 0;

    // (entry 1..20, player): entry 1 the running game score.
    Grid<int> scoreHistory;
    // (player, entry 1..cardsDealt+1): short codes taken from the discard pile.
    Grid<std::int16_t> pickedFromPile;

    std::vector<MoveEntry> moveHistory;  // entry 1..4 * totalCards
    int cardsPlayedCounter = 0;

    // (row 0: display position of each slot, row 1: slot at each position).
    Grid<int> displayOrder;

    // Row 0: configured names (1..5) and "You" (6); row 1: names at the table
    // by player number.
    std::array<std::array<std::string, 7>, 2> playerNames{};

    std::array<int, 7> firstMeldDone{};
    std::array<int, 7> meldTurns{};

    int dealer = 0;
    int currentPlayer = 0;
    int knockThreshold = 0;
    int firstUpcardSpade = kUpcardSuitUnknown;
    int knocker = 0;
    int knockRequest = 0;
    int layOffDone = 0;
    int firstMeldThisTurn = 0;
    int meldedThisTurn = 0;
    bool stockRanOut = false;
    int roundNumber = 0;
    std::string handSnapshot;
    std::string scoresSnapshot;
    int gamePhase = kPhaseNewGame;

    int humanPlayer() const { return players; }
    bool discardEmpty() const { return discardTop == totalCards + 1; }

    // Cards in player p's hand.
    int cardsInHand(int p) const;

    void rememberPick(int p, int rank, int suit);
    void forgetPick(int p, int rank, int suit);
};

// One player's hand row as it was when made; restore() puts it back. The
// searches lay other cards into a hand, or take cards out, only for a moment.
class HandRowBackup {
  public:
    HandRowBackup(GameState& s, int player)
        : ranks_(s.handRank.row(player)),
          suits_(s.handSuit.row(player)),
          packs_(s.handPack.row(player)),
          savedRanks_(ranks_, ranks_ + s.handSlots + 1),
          savedSuits_(suits_, suits_ + s.handSlots + 1),
          savedPacks_(packs_, packs_ + s.handSlots + 1) {}

    std::int16_t rank(int slot) const { return savedRanks_[static_cast<size_t>(slot)]; }
    std::int16_t suit(int slot) const { return savedSuits_[static_cast<size_t>(slot)]; }
    std::int16_t pack(int slot) const { return savedPacks_[static_cast<size_t>(slot)]; }

    void restore() const {
        std::copy(savedRanks_.begin(), savedRanks_.end(), ranks_);
        std::copy(savedSuits_.begin(), savedSuits_.end(), suits_);
        std::copy(savedPacks_.begin(), savedPacks_.end(), packs_);
    }

  private:
    std::int16_t* ranks_;
    std::int16_t* suits_;
    std::int16_t* packs_;
    std::vector<std::int16_t> savedRanks_, savedSuits_, savedPacks_;
};

// Sizes every table from the rules; old contents are discarded. While the
// packs cannot serve the deal the player is told and a pack is added, and the
// settings are written (`save`).
void sizeTables(GameState& state, Settings& settings, MessagePort& messages,
                const SaveSettings& save);

// Highest meld-table index for a deck: totalCards / 3 + 1, rounded.
int meldTableCapacity(int totalCards);

// Points left in player p's hand under the rules.
int handPoints(const GameState& state, const RuleSettings& rules, int player);

}  // namespace rummy
