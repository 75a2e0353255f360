/*
 * Brings a hand into play and readies the table for it. loadHand takes its bytes from one of three
 * sources, in this order: the text a replay request left in the input, the temporary hand when the
 * restart flag is set, or a file named in the load dialog. loadHandRecord then checks them.
 * continueLastHand reads a kept file instead, and on success also restores the pile spacing, the
 * meld columns and the resume point. Both warn and return Refused when the record is rejected.
 */
#include "replay/hand_loading.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/pile_spacing.h"
#include "players/hand_order.h"
#include "replay/hand_names.h"
#include "storage/kept_hand.h"
#include "storage/saved_hand.h"

namespace rummy {

LoadResult loadHand(Game& g, TableInput& input, const HandSources& src) {
    GameState& s = g.state;
    TablePort& t = g.table;
    // Cleared at once, so the request is spent even when the load is cancelled or refused.
    input.loadRequest = false;
    std::string bytes;
    if (!input.replayHandText.empty()) {
        bytes = std::move(input.replayHandText);
        // A moved-from std::string is only valid with an unspecified value. Clearing it makes sure
        // an empty replayHandText lets later loads fall through to the other sources.
        input.replayHandText.clear();
    } else if (src.restartedWithHand != nullptr && *src.restartedWithHand) {
        *src.restartedWithHand = false;
        bytes = readHandFile(temporaryHandPath(src.savedGames.parent_path()));
    } else {
        const std::string name = trimmedName(t.askHandName(HandDialog::Load));
        // A blank or all-blank name means the dialog was cancelled, and nothing else is touched.
        if (name.empty()) return LoadResult::Cancelled;
        bytes = readHandFile(src.savedGames / name);
    }

    const auto loaded = loadHandRecord(bytes, s, g.settings);
    if (!loaded) {
        t.showMessage(std::string(kLoadProblemMessage), std::string(kBreaksTitle), MsgIcon::Warning,
                      MsgButtons::Ok);
        return LoadResult::Refused;
    }
    // Labels 0 through 5, six in all, are emptied of the previous hand's messages.
    for (int i = 0; i <= 5; ++i) t.setMessageLabel(i, "");
    input.prompt.clear();
    g.upcardDealt = loaded->upcardDealt;
    seatPlayerNames(s, g.settings);
    // Both rows of displayOrder are reset to slot order 1..handSlots before sortHand rearranges
    // them by the preferred order.
    for (int k = 1; k <= s.handSlots; ++k) {
        s.displayOrder(0, k) = k;
        s.displayOrder(1, k) = k;
    }
    sortHand(s, t, g.settings.prefs.handOrder);
    if (loaded->rulesDiffered)
        t.showMessage(rulesAdoptedMessage(g.rules()), std::string(kRulesAdoptedTitle),
                      MsgIcon::Information, MsgButtons::Ok);
    showKnockCaption(t, input, kKnockCaption);
    t.redrawTable(kRedrawHideAll);
    // Names by seat, all name labels shown, the F-key labels placed.
    if (src.rebuildTable) src.rebuildTable();
    t.redrawTable(kRedrawAll);
    return LoadResult::Loaded;
}

LoadResult continueLastHand(Game& g, TableInput& input, const HandSources& src,
                            const std::filesystem::path& keptFile) {
    GameState& s = g.state;
    TablePort& t = g.table;
    std::error_code missing;
    // A missing file counts as nothing to continue, and so does one whose existence check fails
    // and sets the error.
    if (!std::filesystem::exists(keptFile, missing)) return LoadResult::Cancelled;
    std::string text;
    {
        std::ifstream in(keptFile, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const ContinuedHand continued = continueKeptHand(text, g);
    if (continued.fault != KeptHandFault::None) {
        setKeptHandAside(keptFile);
        t.showMessage(std::string(kKeptHandRefusedMessage), std::string(kKeptHandRefusedTitle),
                      MsgIcon::Warning, MsgButtons::Ok);
        return LoadResult::Refused;
    }
    for (int i = 0; i <= 5; ++i) t.setMessageLabel(i, "");
    input.prompt.clear();
    seatPlayerNames(s, g.settings);
    showKnockCaption(t, input, kKnockCaption);
    t.redrawTable(kRedrawHideAll);
    if (src.rebuildTable) src.rebuildTable();
    // The pile's spacing and the meld columns as a deal sets them.
    TableLayout& layout = s.layout;
    layout.pileSpacing = startPileSpacing(g.rules().pickFromPile != 0, layout.scaleX);
    // Example: with scaleX 1.5 and cardWidth 71, the width is nearbyint(150) + 71 = 221.
    layout.meldColumnWidth =
        static_cast<int>(std::nearbyint(100.0 * layout.scaleX)) + layout.cardWidth;
    t.redrawTable(kRedrawAll);
    t.redrawTable(kRedrawMelds);
    // Computer hands laid face up for their lay-off turn stay face up.
    for (int p = 1; p < s.players; ++p)
        if ((s.layOffDone & (1 << p)) != 0) t.misscrn(p);
    // resume is set only on this path, so a refused kept hand leaves it as it was.
    g.resume = continued.resume;
    return LoadResult::Loaded;
}

}  // namespace rummy
