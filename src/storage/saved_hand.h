// Saved hands: a fixed 3000-byte record of a hand as it was dealt, with the
// scores it started from. "Save Hand", "Load Hand", "Replay This Hand" and
// the restart after a screen rotation all share it.
//
// Record layout (positions count from 1; S = handSlots, P = players,
// N = totalCards, all as stored in the record):
//   1 dealer, 2 packs, 3 players, 4 cardsDealt, 5 useJokers, 6 twosWild, 7 S,
//   8 discardTop at the deal (N, or N + 1 when the upcard went to the first
//   player), 9 stockCount at the deal,
//   10: the hands, 3 bytes (rank, suit, pack) per slot 1..S of player 1..P,
//   then the deck positions 1..N as high byte, low byte of the card code,
//   then per player 1..P the 20 score entries + 10000 as high byte, low byte,
//   then "1" up to position 3000.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/grid.h"
#include "core/settings.h"

namespace rummy {

constexpr int kHandRecordSize = 3000;
constexpr char kHandRecordFiller = '1';

// The deal part of the record (positions 8 to the end of the deck part),
// taken right after the deal: discardTop, stockCount, every hand slot
// 1..handSlots (the last slot too, which holds the upcard when it was dealt
// to the first player) and the deck.
std::string handSnapshot(const GameState& state);

// The scores part of the record: scoreHistory entries 1..20 of every player.
std::string scoresSnapshot(const GameState& state);

// The whole 3000-byte record of the current hand: positions 1..7 from the
// state and rules, then `state.handSnapshot`, then the scores (the snapshot
// taken before the hand while the end-of-hand box is open, kPhaseEndOfHandBox,
// otherwise the current scoreHistory), then the filler. Never fails; a state
// without a proper snapshot gives a record the reader refuses.
std::string handRecord(const GameState& state, const RuleSettings& rules);

// "Replay This Hand" keeps the record in memory instead of writing it.
inline std::string replayHandText(const GameState& state, const RuleSettings& rules) {
    return handRecord(state, rules);
}

// The hand written before a restart after a screen rotation.
inline std::filesystem::path temporaryHandPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "saved games" / "zzzqvdtempgame";
}

// Writes the current hand's record to `path`, replacing any file there
// atomically. A record that would not load back is not written. Returns
// false on any failure, with the system's reason in `error` when given (the
// caller shows saveFailedMessage for a save the player asked for).
bool saveHandFile(const std::filesystem::path& path, const GameState& state,
                  const RuleSettings& rules, std::string* error = nullptr);

// The saved hands in a folder, by file name in order; a temporary file left
// by a save that was cut short is not one.
std::vector<std::string> listSavedHands(const std::filesystem::path& folder);

// The first 3000 bytes of a saved-hand file; empty when it cannot be read.
std::string readHandFile(const std::filesystem::path& path);

// A record that passed every check.
struct HandRecord {
    int dealer = 0;
    int packs = 0;
    int players = 0;
    int cardsDealt = 0;
    int useJokers = 0;
    int twosWild = 0;
    int handSlots = 0;  // S as stored
    int discardTop = 0;
    int stockCount = 0;
    int totalCards = 0;
    // (player 1..players, slot 1..handSlots); an empty slot keeps its
    // remembered suit and pack as stored.
    Grid<std::int16_t> handRank, handSuit, handPack;
    std::vector<std::int16_t> deck;  // 0..totalCards
    Grid<int> scoreHistory;          // (entry 1..20, player 1..players)
    // The upcard went to the first player, who then skips the first draw.
    bool upcardDealt = false;
    // The record was written with the last slot as zeros and so lacked the
    // upcard dealt to the first player; the missing card was put back there.
    bool upcardRestored = false;
};

// Player after the dealer (dealer 0 acts as `players`).
int firstPlayerAfter(int dealer, int players);

// Checks a record: every field in range, the sizes consistent with the rules
// they imply, the deal made of every card of its deck exactly once, the stock
// and discard pile as a deal leaves them. Empty when it fails. Records whose
// last slot was written as zeros are accepted and made whole.
std::optional<HandRecord> parseHandRecord(std::string_view bytes);

struct LoadedHand {
    bool rulesDiffered = false;  // show rulesAdoptedMessage
    bool upcardDealt = false;    // the first player must skip the first draw
    bool upcardRestored = false;
};

// Restores a checked record: adopts packs, players, cardsDealt, useJokers and
// twosWild into the rules (the other rules stay), sets kPhaseNewGame and sizes
// the tables anew for them, fills the hands, the deck, the dealer, the scores
// and both snapshots, and clears the per-hand values as a deal does. The
// tables are then sized and filled, so the phase is left at kPhaseDealing (a hand being
// loaded); the caller orders the hand, redraws, and plays it from the deal.
LoadedHand applyHandRecord(const HandRecord& record, GameState& state, Settings& settings);

// parseHandRecord then applyHandRecord; on failure nothing is changed and
// the caller shows kLoadProblemMessage.
std::optional<LoadedHand> loadHandRecord(std::string_view bytes, GameState& state,
                                         Settings& settings);

// Messages of saving and loading.
inline constexpr std::string_view kHandSavedMessage =
    "This game has been saved, you can replay it by choosing 'Load Game' from the popup menu";
inline constexpr std::string_view kHandSavedTitle = "some might call this cheating....";
inline constexpr std::string_view kSaveFailedMessage = "There was a problem saving this game";
inline constexpr std::string_view kBreaksTitle = "them's the breaks";
// kSaveFailedMessage, and the system's reason on a line below it when known.
std::string saveFailedMessage(const std::string& reason);
inline constexpr std::string_view kLoadProblemMessage =
    "There was a problem loading the saved game.   I will start a new game.";
inline constexpr std::string_view kRulesAdoptedTitle = "So be warned......";

// "I have set some of the game options to the options of this saved game",
// a line feed, and the adopted packs, players, cards and wild cards.
std::string rulesAdoptedMessage(const RuleSettings& rules);

}  // namespace rummy
