// The table's melds as the arrangement search changes them, and the caches
// of the search's string work.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/cards.h"
#include "core/game_state.h"
#include "core/rules.h"
#include "players/meld_summary.h"

namespace rummy {

// Every meld text met is a state, numbered in `states`, with its summary and
// the outcomes of the swaps and lay-offs tried on it so far (by card code).
// A swap or lay-off gives the same text whichever ordering or search makes
// it, so each is worked out on the text once for as long as the rules and
// the player stay the same; the table itself is never changed.
struct MeldMove {
    std::int16_t code = 0;
    std::int8_t valid = -1;  // lay-off: validWithCard, -1 not asked yet
    int next = -1;           // the state after the move, -1 not made yet
};
struct MeldState {
    std::string text;
    MeldSummary summary;
    std::vector<MeldMove> swaps, layOffs;
};
struct MeldStates {
    // Kept while a search runs; past this many a new search starts afresh.
    static constexpr std::size_t kMaxStates = 3000;

    RuleSettings rules;
    int player = -1;
    bool human = false;
    int users = 0;                 // searches running on it
    std::deque<MeldState> states;  // grows without moving the states it holds
    // By state: which natural ranks of each suit 0..7 it takes as a lay-off
    // (bit 0 set once the suit's mask is known).
    std::vector<std::array<std::uint16_t, 8>> accepts;
    std::unordered_map<std::string, int> byText;  // the states of table melds
    std::vector<int> byMeld;  // by meld number: the state its text had last time

    bool fits(const RuleSettings& r, int p, bool h) const {
        return player == p && human == h && sameRules(rules, r);
    }
    void reset(const RuleSettings& r, int p, bool h);
};

// The melds of the table for one search: each meld's state at the start and
// as the ordering being evaluated has changed it. The states are shared by
// the searches of a thread for the same rules and player.
class TableMelds {
  public:
    // `initial` and `current` are the caller's buffers for the melds' states.
    TableMelds(const GameState& state, const RuleSettings& rules, int player,
               std::vector<int>& initial, std::vector<int>& current);
    ~TableMelds();
    TableMelds(const TableMelds&) = delete;
    TableMelds& operator=(const TableMelds&) = delete;

    int count() const { return count_; }
    // Meld m as it lies on the table.
    const MeldSummary& saved(int m) const {
        return cache_->states[static_cast<std::size_t>(initial_[static_cast<std::size_t>(m)])]
            .summary;
    }
    // Every meld back as it lies on the table.
    void restore() { current_ = initial_; }

    // The card `code` replaces the wild card `wild` in meld m.
    void swap(int m, int code, int wild);
    // Whether the card `code` may be laid off on meld m as it stands.
    bool layOffValid(int m, int code) {
        const auto id = static_cast<std::size_t>(current_[static_cast<std::size_t>(m)]);
        MeldMove& mv = moveFor(cache_->states[id].layOffs, code);
        if (mv.valid < 0) mv.valid = workOutValid(id, code);
        return mv.valid != 0;
    }
    // The card `code` is laid off on meld m.
    void layOff(int m, int code, bool human);
    // acceptsLayOff for meld m as it stands and the natural card (rank,
    // suit), from a mask by rank worked out once per state and suit.
    bool accepts(int m, int rank, int suit) {
        if (rank < kAce || rank > kKing || suit < 0 || suit > 7) {
            const auto id = static_cast<std::size_t>(current_[static_cast<std::size_t>(m)]);
            return acceptsLayOff(cache_->states[id].summary, rules_, rank, suit);
        }
        return (acceptMask(m, suit) >> rank & 1u) != 0;
    }
    // The ranks of suit 0..7 meld m as it stands takes (bit 0 always set).
    std::uint16_t acceptMask(int m, int suit) {
        const auto id = static_cast<std::size_t>(current_[static_cast<std::size_t>(m)]);
        std::uint16_t& mask = cache_->accepts[id][static_cast<std::size_t>(suit)];
        if (mask == 0) mask = workOutMask(id, suit);
        return mask;
    }

  private:
    static constexpr std::uint16_t kAcceptsKnown = 1;  // in MeldStates::accepts

    static MeldMove& moveFor(std::vector<MeldMove>& moves, int code) {
        for (MeldMove& mv : moves)
            if (mv.code == code) return mv;
        moves.push_back(MeldMove{static_cast<std::int16_t>(code), -1, -1});
        return moves.back();
    }
    std::int8_t workOutValid(std::size_t id, int code) const;
    int tableMeldState(int m, const std::string& text);
    int addMeldState(const std::string& text);
    std::uint16_t workOutMask(std::size_t id, int suit) const;

    const RuleSettings& rules_;
    int player_;
    int count_ = 0;
    MeldStates* cache_ = nullptr;
    std::unique_ptr<MeldStates> own_;
    std::vector<int>& initial_;  // by meld: its state at the start
    std::vector<int>& current_;  // and now
    std::string entry_;
};

// A cache by a list of card codes, for the search's string work that
// depends on the cards alone: which cards of a long meld may be spared, and
// whether a new meld stays valid with a loose wild card.
struct CodeCache {
    std::vector<std::uint64_t> hashes;
    std::vector<std::size_t> offsets;
    std::vector<std::int16_t> keys;
    std::vector<int> a, b;
    static std::uint64_t hashOf(const std::vector<std::int16_t>& key) {
        std::uint64_t h = 1469598103934665603ull ^ key.size();
        for (std::int16_t c : key) h = (h ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
        return h;
    }
    int find(const std::vector<std::int16_t>& key, std::uint64_t h) const {
        for (std::size_t i = 0; i < hashes.size(); ++i) {
            if (hashes[i] != h) continue;
            const std::size_t len =
                (i + 1 < offsets.size() ? offsets[i + 1] : keys.size()) - offsets[i];
            if (len == key.size() &&
                std::equal(key.begin(), key.end(),
                           keys.begin() + static_cast<std::ptrdiff_t>(offsets[i])))
                return static_cast<int>(i);
        }
        return -1;
    }
    void clear() {
        hashes.clear();
        offsets.clear();
        keys.clear();
        a.clear();
        b.clear();
    }
    void add(const std::vector<std::int16_t>& key, std::uint64_t h, int va, int vb) {
        hashes.push_back(h);
        offsets.push_back(keys.size());
        keys.insert(keys.end(), key.begin(), key.end());
        a.push_back(va);
        b.push_back(vb);
    }
};

}  // namespace rummy
