// The play styles a seat can be given: the three classic computer styles
// (playStyle 0, 1, 2), two plain reference players of our own (random and
// greedy) for the strength table of the simulator, and the expert
// (players/expert_player.h).
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "players/computer_player.h"
#include "players/seat_player.h"

namespace rummy {

enum class SeatStyle { Conservative, Sensible, Cowboy, Random, Greedy, Expert };

constexpr int kSeatStyleCount = 6;

// "conservative", "sensible", "cowboy", "random", "greedy", "expert".
std::string_view seatStyleName(SeatStyle style);
std::optional<SeatStyle> seatStyleFromName(std::string_view name);
// The classic style of a playStyle value (out of range: sensible).
SeatStyle classicSeatStyle(int playStyle);

// The player for a seat of this style.
std::unique_ptr<SeatPlayer> makeSeatPlayer(SeatStyle style);

// A classic computer player that plays `playStyle` whatever the rules say.
class ClassicStyleSeat : public ComputerSeat {
  public:
    explicit ClassicStyleSeat(int playStyle) : playStyle_(playStyle) {}
    void draw(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void meld(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void discard(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void layOff(GameState& state, const RuleSettings& rules, TablePort& table) override;

  protected:
    RuleSettings styled(const RuleSettings& rules) const {
        RuleSettings r = rules;
        r.playStyle = playStyle_;
        return r;
    }

  private:
    int playStyle_;
};

// A legal move at random: either source for the draw (the stock where the
// top discard would have a use forced on it), no meld unless the whole hand
// goes down (a knock whenever the hand allows one), a discard at random.
// Late in a long hand it plays like a classic player. Its random choices come
// from the game's generator.
class RandomSeat : public ClassicStyleSeat {
  public:
    RandomSeat() : ClassicStyleSeat(1) {}
    void draw(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void meld(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void discard(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void layOff(GameState& state, const RuleSettings& rules, TablePort& table) override;

  private:
    bool discardAtRandom_ = false;
};

// Keeps its deadwood lowest after each draw and discard and melds at once
// (the most eager classic melding); remembers nothing from turn to turn.
class GreedySeat : public ClassicStyleSeat {
  public:
    GreedySeat() : ClassicStyleSeat(0) {}
    void draw(GameState& state, const RuleSettings& rules, TablePort& table) override;
};

// A computer seat of the game program: the classic player of the rules'
// play style, or the expert while `expert` (the "Play like an expert"
// option) is set. The choice is made as a turn begins and holds for it.
class OptionalExpertSeat : public SeatPlayer {
  public:
    explicit OptionalExpertSeat(const bool& expert);
    ~OptionalExpertSeat() override;
    void draw(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void meld(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void discard(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void layOff(GameState& state, const RuleSettings& rules, TablePort& table) override;

  private:
    SeatPlayer& playing();

    const bool& expert_;
    ComputerSeat classic_;
    std::unique_ptr<SeatPlayer> expertSeat_;
    SeatPlayer* playing_ = nullptr;  // this turn's player, chosen at its first step
};

}  // namespace rummy
