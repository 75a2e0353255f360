// "Continue Game" at start: the kept hand laid out on the table and the turn
// cycle told where to go on; a kept hand that is cut, garbage or from
// another rule set is set aside (renamed, never deleted) with a message and
// a new hand is dealt, nothing else in the data folder touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "replay/hand_loading.h"
#include "replay/replay_fixture.h"
#include "storage/kept_hand.h"
#include "support/same_hand.h"
#include "support/temp_dir.h"

namespace rummy::test {
namespace {

namespace fs = std::filesystem;
using Kind = HeadlessTable::Shown::Kind;
using rummy::testing::readWhole;
using rummy::testing::TempDir;
using rummy::testing::writeWhole;

struct KeptHandLoading : ReplayFixture {
    TempDir data;
    fs::path kept = keptHandPath(data.path());
    HandSources sources;
    int rebuilds = 0;
    void SetUp() override {
        ReplayFixture::SetUp();
        fs::create_directories(data / "saved games");
        writeWhole(data / "saved games" / "my game", "a saved hand");
        sources.savedGames = data / "saved games";
        sources.rebuildTable = [this] { ++rebuilds; };
    }
    // The kept text of this game after `turns` turns.
    std::string keptAfter(int turns) {
        std::string text;
        game->afterTurn = [&text](Game& g) { text = keptHandTextAfterTurn(g); };
        playTurns(turns);
        game->afterTurn = nullptr;
        return text;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& s : table.log)
            if (s.kind == Kind::Message) out.push_back(s.text);
        return out;
    }
};

TEST_F(KeptHandLoading, ContinuesTheKeptHandOnTheTable) {
    const std::string text = keptAfter(11);
    const GameState before = state;
    writeWhole(kept, text);
    startHand(*game);  // another hand meanwhile: the kept one replaces it
    ASSERT_EQ(continueLastHand(*game, input, sources, kept), LoadResult::Loaded);
    ASSERT_TRUE(game->resume.has_value());
    EXPECT_EQ(game->resume->player, game->nextPlayer(before.currentPlayer));
    EXPECT_EQ(state.cardsPlayedCounter, before.cardsPlayedCounter);
    EXPECT_EQ(state.deck, before.deck);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(messages().empty());
    // The file stays until the hand ends.
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(KeptHandLoading, ABadKeptHandIsSetAsideAndANewHandDealt) {
    const std::string good = keptAfter(9);
    struct Case {
        const char* name;
        std::string text;
        bool otherRules;
    };
    const Case cases[] = {
        {"cut", good.substr(0, good.size() * 2 / 3), false},
        {"garbage", "\x01\x02 not a kept hand at all \xff\n", false},
        {"another rule set", good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RuleSettings rulesBefore = settings.rules;
        if (c.otherRules) settings.rules.cardsDealt = 9;
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        startHand(*game);
        const GameState dealt = state;
        table.log.clear();
        writeWhole(kept, c.text);

        EXPECT_EQ(continueLastHand(*game, input, sources, kept), LoadResult::Refused);
        EXPECT_FALSE(game->resume.has_value());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], kKeptHandRefusedMessage);
        // Set aside under a name of its own, whole; the rest untouched.
        EXPECT_FALSE(fs::exists(kept));
        const fs::path aside = data / "last hand (set aside 1).kept";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readWhole(aside), c.text);
        EXPECT_EQ(readWhole(data / "saved games" / "my game"), "a saved hand");
        expectSameHand(dealt, state);
        fs::remove(aside);
        settings.rules = rulesBefore;
        sizeTables(state, settings, quiet, nullptr);
    }
    // No kept hand: nothing to continue, nothing shown.
    table.log.clear();
    EXPECT_EQ(continueLastHand(*game, input, sources, kept), LoadResult::Cancelled);
    EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace rummy::test
