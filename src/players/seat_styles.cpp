/*
 * Maps style names and classic playStyle numbers to SeatStyle values, builds each style's player,
 * and implements the styles built on the classic computer player. ClassicStyleSeat runs each
 * ComputerSeat step with a copy of the rules carrying its own playStyle. RandomSeat and GreedySeat
 * override some steps and fall back to it, and RandomSeat carries one flag from its meld step to
 * its discard step. OptionalExpertSeat picks the classic or the expert player at a turn's first
 * step and keeps that choice until the turn ends.
 */
#include "players/seat_styles.h"

#include <array>
#include <vector>

#include "core/hand_slots.h"
#include "players/arrangement.h"
#include "players/computer_discard.h"
#include "players/computer_draw.h"
#include "players/expert_player.h"

namespace rummy {

namespace {

// Indexed by SeatStyle's underlying value, so this order must follow the enum's.
constexpr std::array<std::string_view, kSeatStyleCount> kStyleNames = {
    "conservative", "sensible", "cowboy", "random", "greedy", "expert"};

// The round from which a random player plays like a classic one.
constexpr int kRandomMeldsFromRound = 30;

}  // namespace

std::string_view seatStyleName(SeatStyle style) {
    return kStyleNames[static_cast<size_t>(style)];
}

// Exact, case-sensitive match; any other text gives no style.
std::optional<SeatStyle> seatStyleFromName(std::string_view name) {
    for (size_t i = 0; i < kStyleNames.size(); ++i)
        if (kStyleNames[i] == name) return static_cast<SeatStyle>(i);
    return std::nullopt;
}

// Only 0, 1 and 2 map onto the first three enumerators: 2 gives Cowboy, while -1 or 7 give
// Sensible.
SeatStyle classicSeatStyle(int playStyle) {
    return playStyle >= 0 && playStyle <= 2 ? static_cast<SeatStyle>(playStyle)
                                            : SeatStyle::Sensible;
}

std::unique_ptr<SeatPlayer> makeSeatPlayer(SeatStyle style) {
    switch (style) {
        case SeatStyle::Conservative:
        case SeatStyle::Sensible:
        case SeatStyle::Cowboy:
            // These enumerators are 0..2, the same numbers playStyle uses, so the style itself is
            // passed as the play style.
            return std::make_unique<ClassicStyleSeat>(static_cast<int>(style));
        case SeatStyle::Random:
            return std::make_unique<RandomSeat>();
        case SeatStyle::Greedy:
            return std::make_unique<GreedySeat>();
        case SeatStyle::Expert:
            return std::make_unique<ExpertSeat>();
    }
    // Reached only by a value outside the enum, which gets the sensible classic style (1).
    return std::make_unique<ClassicStyleSeat>(1);
}

void ClassicStyleSeat::draw(GameState& s, const RuleSettings& rules, TablePort& table) {
    ComputerSeat::draw(s, styled(rules), table);
}
void ClassicStyleSeat::meld(GameState& s, const RuleSettings& rules, TablePort& table) {
    ComputerSeat::meld(s, styled(rules), table);
}
void ClassicStyleSeat::discard(GameState& s, const RuleSettings& rules, TablePort& table) {
    ComputerSeat::discard(s, styled(rules), table);
}
void ClassicStyleSeat::layOff(GameState& s, const RuleSettings& rules, TablePort& table) {
    ComputerSeat::layOff(s, styled(rules), table);
}

void RandomSeat::draw(GameState& s, const RuleSettings& rules, TablePort& table) {
    const int player = s.currentPlayer;
    // Late in a long hand it plays like a classic player, as a table of
    // random players would otherwise never finish some games (a single meld
    // that must take the whole hand).
    if (s.roundNumber >= kRandomMeldsFromRound) {
        ClassicStyleSeat::draw(s, rules, table);
        return;
    }
    ComputerTurn turn;
    // A coin flip from the game's generator picks the top discard only when freeChoiceOfSource
    // allows either source; otherwise top stays false.
    const bool top = freeChoiceOfSource(s, rules, player) && s.rng.below(2) == 0;
    drawChosenSource(s, rules, table, player, turn, top);
    beginTurn(turn);
}

void RandomSeat::meld(GameState& s, const RuleSettings& rules, TablePort& table) {
    const int player = s.currentPlayer;
    if (meldsOnlyAtEnd(rules.meldAtEnd)) {
        // Knocks whenever the hand allows it: otherwise a table of random
        // players would turn the stock over for ever.
        ClassicStyleSeat::meld(s, rules, table);
        // After a classic meld, no knock (knockRequest 0) sends the discard step to a random card;
        // a knock keeps the classic discard.
        discardAtRandom_ = s.knockRequest == 0;
        return;
    }
    if (s.roundNumber >= kRandomMeldsFromRound) {
        discardAtRandom_ = false;
        ClassicStyleSeat::meld(s, rules, table);
        return;
    }
    // Only a hand that can go down whole, with deadwood 0 and cardsLeft 0, is melded; otherwise
    // any knock is cleared and nothing is put down.
    const Arrangement whole = evaluateArrangement(s, rules, player, rules.mustDiscardToEnd != 0, 0);
    discardAtRandom_ = !(whole.deadwood == 0 && whole.cardsLeft == 0);
    if (discardAtRandom_) {
        s.knockRequest = 0;
        return;
    }
    ClassicStyleSeat::meld(s, rules, table);
}

void RandomSeat::discard(GameState& s, const RuleSettings& rules, TablePort& table) {
    const int player = s.currentPlayer;
    if (!discardAtRandom_) {
        ClassicStyleSeat::discard(s, rules, table);
        return;
    }
    // Cleared before use, so the next turn discards the classic way unless its meld step sets the
    // flag again.
    discardAtRandom_ = false;
    std::vector<int> held;
    for (int slot = 1; slot <= s.handSlots; ++slot)
        if (s.handRank(player, slot) != 0) held.push_back(slot);
    // No card in any slot: nothing is discarded, and only this seat's backs are redrawn.
    if (held.empty()) {
        table.redrawTable(kRedrawBacks, player);
        return;
    }
    // Uniform pick among the held slots: with held {2, 5, 9}, a draw of 1 discards slot 5.
    const int slot = held[static_cast<size_t>(s.rng.below(static_cast<int>(held.size())))];
    discardCard(s, rules, table, player, slot);
}

void RandomSeat::layOff(GameState&, const RuleSettings&, TablePort&) {
    // Puts nothing down that it need not.
}

void GreedySeat::draw(GameState& s, const RuleSettings& rules, TablePort& table) {
    const int player = s.currentPlayer;
    if (!freeChoiceOfSource(s, rules, player)) {
        ClassicStyleSeat::draw(s, rules, table);
        return;
    }
    // The top discard when the best arrangement with it keeps it.
    const int slot = lowestEmptySlot(s, player);
    HandRowBackup backup(s, player);
    fillSlot(s, player, slot, s.deck[static_cast<size_t>(s.discardTop)]);
    const Arrangement best = evaluateArrangement(s, rules, player, rules.mustDiscardToEnd != 0, 0);
    backup.restore();
    ComputerTurn turn;
    // True, the top discard, when the best arrangement would not throw that slot away or leaves no
    // cards.
    drawChosenSource(s, rules, table, player, turn,
                     best.discardSlot != slot || best.cardsLeft == 0);
    beginTurn(turn);
}

OptionalExpertSeat::OptionalExpertSeat(const bool& expert)
    : expert_(expert), expertSeat_(std::make_unique<ExpertSeat>()) {}

OptionalExpertSeat::~OptionalExpertSeat() = default;

// The referenced option is read only when no player is cached, so a change mid-turn takes effect
// at the next turn's first step.
SeatPlayer& OptionalExpertSeat::playing() {
    if (playing_ == nullptr)
        playing_ = expert_ ? expertSeat_.get() : static_cast<SeatPlayer*>(&classic_);
    return *playing_;
}

void OptionalExpertSeat::draw(GameState& s, const RuleSettings& rules, TablePort& table) {
    // Cleared so each draw, the first step of a normal turn, chooses afresh.
    playing_ = nullptr;
    playing().draw(s, rules, table);
}
void OptionalExpertSeat::meld(GameState& s, const RuleSettings& rules, TablePort& table) {
    playing().meld(s, rules, table);
}
void OptionalExpertSeat::discard(GameState& s, const RuleSettings& rules, TablePort& table) {
    playing().discard(s, rules, table);
    // Cleared after the last step so a following layOff or draw reads the option again.
    playing_ = nullptr;
}
void OptionalExpertSeat::layOff(GameState& s, const RuleSettings& rules, TablePort& table) {
    // A lay-off turn is a single step, so the choice is made and dropped around it.
    playing_ = nullptr;
    playing().layOff(s, rules, table);
    playing_ = nullptr;
}

}  // namespace rummy
