// Fuzzes the saved-hand reader. The first input byte picks the form of the
// rest: an even byte gives the raw record; an odd one deals a real hand from
// the next bytes (rules and seed) and then overwrites record bytes with the
// remaining (position high, position low, value) triples, so that the fuzzer
// works close to records the game really writes.
//
// Whatever is accepted must restore a whole deal that saves and reads back
// the same.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/cards.h"
#include "core/deal.h"
#include "core/game_state.h"
#include "core/messages.h"
#include "storage/saved_hand.h"

namespace {

using namespace rummy;

std::string dealtRecord(const std::uint8_t* data, size_t size) {
    auto at = [&](size_t i) -> int { return i < size ? data[i] : 0; };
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
        const int code = s.deck[static_cast<size_t>(s.totalCards)];
        s.handRank(first, r.cardsDealt + 1) = static_cast<std::int16_t>(codeRank(code));
        s.handSuit(first, r.cardsDealt + 1) = static_cast<std::int16_t>(codeSuit(code));
        s.handPack(first, r.cardsDealt + 1) = static_cast<std::int16_t>(codePack(code));
        s.deck[static_cast<size_t>(s.totalCards)] = 0;
        s.discardTop = s.totalCards + 1;
    }
    s.handSnapshot = handSnapshot(s);
    std::string record = handRecord(s, r);
    for (size_t i = 7; i + 2 < size; i += 3) {
        const size_t pos = (static_cast<size_t>(data[i]) * 256 + data[i + 1]) % record.size();
        record[pos] = static_cast<char>(data[i + 2]);
    }
    return record;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string record = (data[0] & 1) == 0
                                   ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                   : dealtRecord(data + 1, size - 1);

    Settings settings;
    GameState state(1);
    const auto loaded = loadHandRecord(record, state, settings);
    if (!loaded) return 0;

    check(state.stockCount < state.discardTop);
    check(loaded->upcardDealt == state.discardEmpty());
    const std::string again = handRecord(state, settings.rules);
    check(again.size() == static_cast<size_t>(kHandRecordSize));
    Settings settings2;
    GameState state2(2);
    const auto reloaded = loadHandRecord(again, state2, settings2);
    check(reloaded.has_value());
    check(!reloaded->upcardRestored);
    check(state2.deck == state.deck);
    check(state2.handRank == state.handRank);
    check(state2.handSuit == state.handSuit);
    check(state2.handPack == state.handPack);
    check(state2.scoreHistory == state.scoreHistory);
    return 0;
}
