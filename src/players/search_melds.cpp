/*
 * Gives the arrangement search a view of the table's melds in which each meld text is a numbered
 * state in a MeldStates set. A swap or lay-off moves a meld from one state to another without
 * touching the table. A TableMelds uses the thread's shared set for its player when that set fits
 * the rules and player. Otherwise, when the shared set is held by another running search, it
 * builds a private set. Each move is worked out on the text once and recorded in the state's swaps
 * or layOffs list, where later orderings and searches find it.
 */
#include "players/search_melds.h"

#include "melds/lay_off.h"
#include "melds/meld_entry.h"
#include "melds/meld_table.h"
#include "melds/meld_validation.h"

namespace rummy {

namespace {

// The states shared by the searches of this thread, one set for each
// player (a meld's text names the player who laid its cards, so the states
// of one player's searches are not another's).
MeldStates& sharedMeldStates(int player) {
    // A player number outside 0..7 shares set 0.
    constexpr int kSets = 8;
    thread_local std::array<MeldStates, kSets> shared;
    return shared[static_cast<std::size_t>(player >= 0 && player < kSets ? player : 0)];
}

}  // namespace

void MeldStates::reset(const RuleSettings& r, int p, bool h) {
    rules = r;
    player = p;
    human = h;
    states.clear();
    accepts.clear();
    byText.clear();
    byMeld.clear();
}

TableMelds::TableMelds(const GameState& state, const RuleSettings& rules, int player,
                       std::vector<int>& initial, std::vector<int>& current)
    : rules_(rules), player_(player), initial_(initial), current_(current) {
    // The player numbered state.players is treated as the human.
    const bool human = player == state.players;
    MeldStates& shared = sharedMeldStates(player);
    // The shared set is reset only while no search is using it, so the state numbers of a running
    // search stay valid. It is reset when it was made for other settings or has grown past
    // kMaxStates.
    if (shared.users == 0 &&
        (!shared.fits(rules, player, human) || shared.states.size() > MeldStates::kMaxStates))
        shared.reset(rules, player, human);
    // If the set still does not fit, a running search holds it for other settings. This search
    // then gets a private set, which is freed with it.
    if (shared.fits(rules, player, human)) {
        cache_ = &shared;
    } else {  // a search inside another one for other rules or another player
        own_ = std::make_unique<MeldStates>();
        own_->reset(rules, player, human);
        cache_ = own_.get();
    }
    ++cache_->users;
    count_ = state.meldCount;
    // Indexed by meld number from 1; entry 0 is unused and stays 0.
    initial_.assign(static_cast<std::size_t>(count_) + 1, 0);
    for (int m = 1; m <= count_; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        initial_[mi] = tableMeldState(m, state.meldTable[mi]);
    }
    current_ = initial_;
}

TableMelds::~TableMelds() {
    --cache_->users;
}

int TableMelds::tableMeldState(int m, const std::string& text) {
    // Most melds lie as they did at the last search.
    std::vector<int>& byMeld = cache_->byMeld;
    const auto mi = static_cast<std::size_t>(m);
    // Fast path: meld m has the same text as at the last search, so its state is reused without a
    // lookup by text. Otherwise a new text gets a new state.
    if (mi < byMeld.size() && byMeld[mi] >= 0 &&
        cache_->states[static_cast<std::size_t>(byMeld[mi])].text == text)
        return byMeld[mi];
    const auto [it, added] = cache_->byText.try_emplace(text, 0);
    if (added) it->second = addMeldState(text);
    const int id = it->second;
    if (byMeld.size() <= mi) byMeld.resize(mi + 1, -1);
    byMeld[mi] = id;
    return id;
}

int TableMelds::addMeldState(const std::string& text) {
    // The states are a deque, so adding one leaves earlier states, and references to them, in
    // place. accepts grows alongside it, index for index, and a new all-zero row means no suit's
    // mask is known yet.
    cache_->states.emplace_back();
    MeldState& st = cache_->states.back();
    st.text = text;
    st.summary = readMeld(text, rules_).summary;
    cache_->accepts.emplace_back();
    return static_cast<int>(cache_->states.size()) - 1;
}

std::uint16_t TableMelds::workOutMask(std::size_t id, int suit) const {
    // Bit 0 is set so that a worked-out mask is never 0, which acceptMask takes to mean "not known
    // yet". Bit r stands for rank r, 1..13.
    std::uint16_t mask = kAcceptsKnown;
    for (int r = 1; r <= 13; ++r)
        if (acceptsLayOff(cache_->states[id].summary, rules_, r, suit))
            mask = static_cast<std::uint16_t>(mask | (1u << r));
    return mask;
}

void TableMelds::swap(int m, int code, int wild) {
    const auto mi = static_cast<std::size_t>(m);
    const auto id = static_cast<std::size_t>(current_[mi]);
    {
        // moveFor adds an entry with next -1 for a code it has not seen, so the lookup at the end
        // finds that same entry to fill in.
        const MeldMove& mv = moveFor(cache_->states[id].swaps, code);
        if (mv.next >= 0) {
            current_[mi] = mv.next;
            return;
        }
    }
    std::string meld = cache_->states[id].text;
    // The wild card's entry is removed, the card's entry is put first and the string is sorted.
    // The result becomes a new state, recorded as this code's swap.
    removeEntry(meld, wild);
    entry_.clear();
    appendEntry(entry_, code, player_);
    meld.insert(0, entry_);
    sortMeldString(meld, rules_);
    const int next = addMeldState(meld);
    moveFor(cache_->states[id].swaps, code).next = next;
    current_[mi] = next;
}

std::int8_t TableMelds::workOutValid(std::size_t id, int code) const {
    return validWithCard(cache_->states[id].text, rules_, code, player_) ? 1 : 0;
}

void TableMelds::layOff(int m, int code, bool human) {
    const auto mi = static_cast<std::size_t>(m);
    const auto id = static_cast<std::size_t>(current_[mi]);
    {
        const MeldMove& mv = moveFor(cache_->states[id].layOffs, code);
        if (mv.next >= 0) {
            current_[mi] = mv.next;
            return;
        }
    }
    std::string meld = cache_->states[id].text;
    entry_.clear();
    appendEntry(entry_, code, player_);
    // The human's card goes just before the first '#', or at the end when there is none. Other
    // players' cards go at the front.
    if (human) {
        const std::size_t hash = meld.find('#');
        meld.insert(hash == std::string::npos ? meld.size() : hash, entry_);
    } else {
        meld.insert(0, entry_);
    }
    // The wild cards are valued again and the string is sorted before the text becomes a new
    // state, recorded as this code's lay-off.
    valueWildCardsString(meld, rules_);
    sortMeldString(meld, rules_);
    const int next = addMeldState(meld);
    moveFor(cache_->states[id].layOffs, code).next = next;
    current_[mi] = next;
}

}  // namespace rummy
