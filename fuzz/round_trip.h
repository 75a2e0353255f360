// The round-trip checks shared by the libFuzzer targets and the corpus test:
// whatever a reader accepts, its writer writes back so that it reads the
// same. Each check returns an empty string when it holds, else what failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cards.h"
#include "core/deal.h"
#include "core/game_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "storage/saved_hand.h"
#include "storage/settings_file.h"

namespace rummy::fuzz {

inline bool sameSettings(const Settings& a, const Settings& b) {
    return a.rules == b.rules && a.prefs == b.prefs && a.gamesWon == b.gamesWon &&
           a.playerNames == b.playerNames;
}

// A settings line the reader accepts is written and read back the same.
inline std::string settingsRoundTrip(std::string_view text) {
    Settings first;
    if (parseSettings(text, first) != ParseResult::Ok) return {};
    const std::string line = settingsLine(first);
    Settings again;
    if (parseSettings(line, again) != ParseResult::Ok)
        return "the written line is refused: " + line;
    if (!sameSettings(first, again)) return "the written line reads differently: " + line;
    if (settingsLine(again) != line) return "the line changes when written again: " + line;
    return {};
}

// The record of a real deal made from fuzz bytes (rules and seed), with the
// rest of the bytes as (position high, position low, value) overwrites, so
// that inputs stay close to records the game writes.
inline std::string dealtRecord(const std::uint8_t* data, std::size_t size) {
    auto at = [&](std::size_t i) -> int { return i < size ? data[i] : 0; };
    Settings settings;
    RuleSettings& r = settings.rules;
    r.players = 2 + at(0) % 5;
    r.packs = 1 + at(1) % 4;
    r.cardsDealt = 3 + at(2) % 18;
    r.useJokers = at(3) & 1;
    r.twosWild = (at(3) >> 1) & 1;
    r.lastCardIsUpcard = (at(3) >> 2) & 1;
    r.takeDiscardFirst = (at(3) >> 3) & 1;
    GameState s(static_cast<std::uint64_t>(at(4)) * 256 + static_cast<std::uint64_t>(at(5)));
    SilentMessages quiet;
    sizeTables(s, settings, quiet, {});
    s.dealer = at(6) % (r.players + 1);
    shuffleAndDeal(s, r);
    if (r.lastCardIsUpcard == 0) {
        const int first = firstPlayerAfter(s.dealer, r.players);
        const int code = s.deck[static_cast<std::size_t>(s.totalCards)];
        s.handRank(first, r.cardsDealt + 1) = static_cast<std::int16_t>(codeRank(code));
        s.handSuit(first, r.cardsDealt + 1) = static_cast<std::int16_t>(codeSuit(code));
        s.handPack(first, r.cardsDealt + 1) = static_cast<std::int16_t>(codePack(code));
        s.deck[static_cast<std::size_t>(s.totalCards)] = 0;
        s.discardTop = s.totalCards + 1;
    }
    s.handSnapshot = handSnapshot(s);
    std::string record = handRecord(s, r);
    for (std::size_t i = 7; i + 2 < size; i += 3) {
        const std::size_t pos =
            (static_cast<std::size_t>(data[i]) * 256 + data[i + 1]) % record.size();
        record[pos] = static_cast<char>(data[i + 2]);
    }
    return record;
}

// The saved-hand input: an even first byte gives the raw record, an odd one
// a dealt record from the bytes after it.
inline std::string savedHandInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    return (data[0] & 1) == 0 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                              : dealtRecord(data + 1, size - 1);
}

// A record the reader accepts restores a whole deal that is written and
// read back the same.
inline std::string savedHandRoundTrip(std::string_view record) {
    Settings settings;
    GameState state(1);
    const auto loaded = loadHandRecord(record, state, settings);
    if (!loaded) return {};
    if (!(state.stockCount < state.discardTop)) return "the stock runs into the pile";
    if (loaded->upcardDealt != state.discardEmpty()) return "the upcard is lost";
    const std::string again = handRecord(state, settings.rules);
    if (again.size() != static_cast<std::size_t>(kHandRecordSize)) return "the record size";
    Settings settings2;
    GameState state2(2);
    const auto reloaded = loadHandRecord(again, state2, settings2);
    if (!reloaded) return "the written record is refused";
    if (reloaded->upcardRestored) return "the written record lacks the upcard";
    if (state2.deck != state.deck) return "the deck reads differently";
    if (state2.handRank != state.handRank || state2.handSuit != state.handSuit ||
        state2.handPack != state.handPack)
        return "the hands read differently";
    if (state2.scoreHistory != state.scoreHistory) return "the scores read differently";
    if (state2.dealer != state.dealer || settings2.rules.packs != settings.rules.packs ||
        settings2.rules.players != settings.rules.players ||
        settings2.rules.cardsDealt != settings.rules.cardsDealt)
        return "the rules read differently";
    if (handRecord(state2, settings2.rules) != again)
        return "the record changes when written again";
    return {};
}

}  // namespace rummy::fuzz
