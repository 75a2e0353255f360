// Text front end used until the card table exists: reads the player's
// settings from the data folder, deals a hand and shows it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/cards.h"
#include "core/deal.h"
#include "core/game_state.h"
#include "storage/data_folder.h"
#include "storage/settings_file.h"

namespace {

// Answers every box without waiting: it prints the title and text to standard output, then gives
// Yes to a yes/no question and Ok to anything else, so loading settings and sizing tables never
// stop for input.
class ConsoleMessages : public rummy::MessagePort {
  public:
    rummy::MsgAnswer showMessage(const std::string& text, const std::string& title, rummy::MsgIcon,
                                 rummy::MsgButtons buttons) override {
        std::cout << "[" << title << "] " << text << "\n";
        return buttons == rummy::MsgButtons::YesNo ? rummy::MsgAnswer::Yes : rummy::MsgAnswer::Ok;
    }
};

// The wild rank is named Joker here rather than being passed to fullCardName.
std::string cardText(int rank, int suit) {
    if (rank == rummy::kWildRank) return "Joker";
    return rummy::fullCardName(rank, suit);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::uint64_t seed = rummy::Random::clockSeed();
    for (int i = 1; i < argc; ++i) {
        // A --seed with no value after it, or any other argument, ends with the usage and status
        // 2.
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            try {
                // std::stoull throws on text with no number, and that is reported as status 2.
                seed = std::stoull(argv[++i]);
            } catch (...) {
                std::cerr << "rummy: --seed needs a whole number\n";
                return 2;
            }
        } else {
            std::cerr << "usage: rummy [--seed N]\n";
            return 2;
        }
    }

    std::error_code ec;
    // Finds the running program's folder from /proc/self/exe; if that fails, the current folder is
    // used.
    fs::path programFolder = fs::canonical("/proc/self/exe", ec).parent_path();
    if (ec) programFolder = fs::current_path();
    const fs::path dataFolder = rummy::findDataFolder(programFolder);

    ConsoleMessages messages;
    rummy::Settings settings;
    rummy::SettingsFile file(rummy::settingsPathIn(dataFolder), messages);
    // The settings are loaded before sizeTables, so the tables follow the saved rules.
    file.load(settings);

    rummy::GameState state(seed);
    // The callback lets sizeTables write the settings back through the same file.
    rummy::sizeTables(state, settings, messages, [&] { file.save(settings); });
    rummy::shuffleAndDeal(state, settings.rules);

    const auto& rules = settings.rules;
    std::cout << "Rummy From Vorlane - "
              << rummy::variantNames[static_cast<size_t>(rules.gameVariant)] << ", "
              << rules.players << " players, seed " << seed << "\n"
              << "Data folder: " << dataFolder.string() << "\n\n";
    // Seats are numbered from 1, and playerNames is indexed by that seat number.
    for (int p = 1; p <= rules.players; ++p) {
        std::cout << (p == state.humanPlayer() ? std::string("You")
                                               : settings.playerNames[static_cast<size_t>(p)])
                  << ":";
        // Hand slots also count from 1; a rank of 0 marks an empty slot, which is skipped.
        for (int k = 1; k <= state.handSlots; ++k)
            if (state.handRank(p, k) != 0)
                std::cout << "  " << cardText(state.handRank(p, k), state.handSuit(p, k));
        std::cout << "\n";
    }
    // The deck holds card codes; the one at discardTop is split into rank and suit.
    const int up = state.deck[static_cast<size_t>(state.discardTop)];
    std::cout << "\nUpcard: " << cardText(rummy::codeRank(up), rummy::codeSuit(up))
              << "   Stock: " << state.stockCount << " cards\n";
    return 0;
}
