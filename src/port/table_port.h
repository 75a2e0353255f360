// The one interface through which game code shows the table, moves cards,
// asks the player and waits. The Qt card table implements it; the headless
// port used by tests and the simulator draws nothing and takes no time.
// Game procedures never know which one they talk to, and the port never
// decides a rule.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/messages.h"
#include "core/settings.h"

namespace rummy {

struct TablePoint {
    int left = 0;  // twips
    int top = 0;

    bool operator==(const TablePoint&) const = default;
};

enum class Pointer { Normal, Hourglass };

// How the player left the end-of-hand box. Review returns only after the
// chosen review has finished.
enum class EndOfHandChoice { Ok, Review };

// Modes of redrawTable.
enum RedrawMode : int {
    kRedrawAll = 0,         // scores, name, computer backs, human hand, pile, stock
    kRedrawHandPile = 1,    // scores, name, human hand, pile, stock
    kRedrawHideCards = 2,   // hide cards 1..N, then scores, name, stock
    kRedrawScores = 3,      // score label and game name only
    kRedrawSorted = 4,      // as 1, after sorting
    kRedrawAll5 = 5,        // as 0
    kRedrawMelds = 6,       // the melds only
    kRedrawBacks = 7,       // backs of computer player arg
    kRedrawBacksCount = 8,  // backs of player arg % 10 showing arg / 10 cards
    kRedrawHideAll = 9,     // hide everything
    kRedrawHumanHand = 10,  // the human hand only
};

// Index of the prompt among the table's message labels.
constexpr int kPromptLabel = 5;

// The two uses of the saved-hand name dialog: caption "Save Game" with the
// heading "Enter A Name", or "Load Game" with "Choose A Game".
enum class HandDialog { Save, Load };

class TablePort : public MessagePort {
  public:
    // --- Cards. Controls are numbered by cardImageIndex (totalCards + 1 is
    // the stock pile's control, totalCards + 2 the face-down travelling card).
    // Positions are twips.
    virtual void placeCard(int control, int left, int top) = 0;
    virtual void hideCard(int control) = 0;
    virtual void bringToFront(int control) = 0;
    // Moves a card in animation from where it stands to (left, top) in the
    // given number of steps (see glideSteps below); returns when it has
    // arrived, shown at the destination.
    virtual void glideCard(int control, int left, int top, int steps) = 0;
    // Brings the human player's cards to the front in display order, from
    // the display position of `startSlot` (0: from the first).
    virtual void raiseHand(int startSlot) = 0;
    // Shows a computer player's whole hand face up at its seat.
    virtual void misscrn(int player) = 0;
    // Brings the table in line with the game state; see RedrawMode.
    virtual void redrawTable(int mode, int arg = 0) = 0;

    // --- Where cards stand on this table.
    virtual TablePoint handCardPosition(int player, int slot) = 0;
    virtual TablePoint stockPosition() = 0;        // displayshape(0)
    virtual TablePoint discardPilePosition() = 0;  // displayshape(1)

    // --- Texts on the table.
    // messagelabel(index), index 0..5; 5 is the prompt.
    virtual void setMessageLabel(int index, const std::string& text) = 0;
    void setPrompt(const std::string& text) { setMessageLabel(kPromptLabel, text); }
    // CommandKnock's caption ("&Knock", "&Finish").
    virtual void setKnockCaption(const std::string& caption) = 0;
    virtual void setPointer(Pointer pointer) = 0;

    // --- Boxes (showMessage comes from MessagePort).
    // The game's own scroll-shaped message box; lines joined with CR LF.
    virtual void showScrollMessage(const std::string& text) = 0;
    // The modal end-of-hand box with its title and text (lines joined with LF).
    virtual EndOfHandChoice showEndOfHand(const std::string& text, const std::string& title) = 0;
    // Mode 1 draws the score card and leaves it shown; mode 0 also waits for
    // "click to continue" and then hides it.
    virtual void drawScoreCard(int mode) = 0;
    virtual void hideScoreCard() = 0;

    // --- Sound: a in 1..40 plays effect a of the current voice set; 0 or
    // above 40 plays the common clips from position a to b (milliseconds).
    virtual void playSound(int a, int b = 0) = 0;
    // Waits until the clip playing has finished, at most 2 seconds; returns
    // at once when nothing plays (the headless table never plays).
    virtual void waitForSound() {}

    // --- Time. A monotonic clock in seconds; every wait lets the window
    // system run. The headless table keeps a virtual clock.
    virtual double now() = 0;
    // Lets pending window events run once.
    virtual void processEvents() = 0;
    // One poll of a waiting loop: let events run, sleep 10 ms.
    virtual void idle() = 0;
    // Waits (polling) until the clock reads `time`.
    virtual void waitUntil(double time) = 0;

    // The preferences the table shows with (speed, display time, sounds).
    // The card table returns the settings record's own preferences; the
    // engine reads the hand order and the score-card switch from there too.
    virtual const Preferences& preferences() const = 0;

    // --- Reviews. The replay panel (ReplayFrame3D) shown in front of
    // everything, or hidden; its speed bar (ReplayScroll, -20..100) set
    // without a change being reported.
    virtual void showReplayPanel(bool shown) = 0;
    virtual void setReplayBar(int value) = 0;
    // Whether a card control is shown, and where it stands.
    virtual bool cardShown(int control) = 0;
    virtual TablePoint cardPlace(int control) = 0;
    // The number of positions the human hand is spread over; setting it
    // places the F-key labels again.
    virtual int handSpread() = 0;
    virtual void setHandSpread(int positions) = 0;
    // The modal discard pile listing (FormRumL).
    virtual void showDiscardPile() = 0;
    // The modal saved-hand name dialog (formSave2): the trimmed name chosen,
    // blank when the player cancelled.
    virtual std::string askHandName(HandDialog mode) = 0;

    // Convenience for callers.
    bool soundOn() const { return preferences().soundChoice != 0; }
    bool voiceOn() const { return preferences().soundChoice > 1; }
};

// Glide step counts by moveSpeed: the human player's cards, a computer
// player's cards, a replay.
inline int humanGlideSteps(int moveSpeed) {
    return 66 - 3 * moveSpeed;
}
inline int computerGlideSteps(int moveSpeed) {
    return static_cast<int>(std::nearbyint((22 - moveSpeed) * 1.5));
}
inline int replayGlideSteps(int moveSpeed) {
    return static_cast<int>(std::nearbyint((66 - 3 * moveSpeed) * 0.5));
}

// What one control of the headless table shows.
struct ShownControl {
    TablePoint at;
    bool visible = false;
    bool faceUp = true;  // false: the control shows a card back
    long front = 0;      // front order: a higher value lies over a lower one

    bool operator==(const ShownControl&) const = default;
};

// Draws nothing and takes no wall time: waits move a virtual clock. Boxes are
// answered by `answer` (default: the first button, OK or Yes) and the
// end-of-hand box by `endOfHand` (default OK). With `keepLog` every text and
// title shown is kept in `log`, for tests.
//
// It keeps what a real table would show: every card control's place,
// visibility, face and front order, and how many backs each computer hand
// shows, so tests can assert what the player would see. The redraws and
// `misscrn` need the game to show: call follow() with the state and the rules
// (without it they change nothing). Its places are its own, simple ones:
// the human card at display position d at (1000 + 150 * d, 5800), computer
// player p's face-up card k at (600 + 150 * k, 600 * p), a meld's card k at
// (its column, meld area top + 150 * k), the pile's card at position idx at
// (pile left + (totalCards - idx) * pileSpacing, pile top).
class HeadlessTable : public TablePort {
  public:
    struct Shown {
        enum Kind { Message, Scroll, EndOfHand, ScoreCard, Sound, PileList, NameDialog } kind;
        std::string text;
        std::string title;
        bool operator==(const Shown&) const = default;
    };

    std::function<MsgAnswer(const std::string& text, const std::string& title, MsgButtons)> answer;
    std::function<EndOfHandChoice(const std::string& text, const std::string& title)> endOfHand;
    Preferences prefs;
    bool keepLog = false;
    std::vector<Shown> log;
    std::string labels[6];
    std::string knockCaption;
    double clock = 0.0;

    HeadlessTable() { prefs.soundChoice = 0; }

    // The game this table shows; the redraws and misscrn read it.
    void follow(const GameState& state, const RuleSettings& rules) {
        state_ = &state;
        rules_ = &rules;
    }

    // What control `control` shows (a hidden control when it was never used).
    const ShownControl& shown(int control) const;
    // Backs shown for computer player p (1..5).
    int backsShown(int player) const;
    // True when computer player p's hand is laid face up (misscrn) and has
    // not been covered by its backs since.
    bool faceUpHand(int player) const;
    // Visible card controls 1..totalCards, in front order (backmost first).
    std::vector<int> visibleCards() const;

    MsgAnswer showMessage(const std::string& text, const std::string& title, MsgIcon,
                          MsgButtons buttons) override {
        if (keepLog) log.push_back({Shown::Message, text, title});
        if (answer) return answer(text, title, buttons);
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    void placeCard(int control, int left, int top) override;
    void hideCard(int control) override;
    void bringToFront(int control) override;
    void glideCard(int control, int left, int top, int steps) override;
    void raiseHand(int startSlot) override;
    void misscrn(int player) override;
    void redrawTable(int mode, int arg) override;
    TablePoint handCardPosition(int player, int slot) override;
    TablePoint stockPosition() override { return {3600, 1800}; }
    TablePoint discardPilePosition() override { return {4800, 1800}; }
    void setMessageLabel(int index, const std::string& text) override {
        if (index >= 0 && index < 6) labels[index] = text;
    }
    void setKnockCaption(const std::string& caption) override { knockCaption = caption; }
    void setPointer(Pointer) override {}
    void showScrollMessage(const std::string& text) override {
        if (keepLog) log.push_back({Shown::Scroll, text, {}});
    }
    EndOfHandChoice showEndOfHand(const std::string& text, const std::string& title) override {
        if (keepLog) log.push_back({Shown::EndOfHand, text, title});
        return endOfHand ? endOfHand(text, title) : EndOfHandChoice::Ok;
    }
    void drawScoreCard(int mode) override {
        if (keepLog) log.push_back({Shown::ScoreCard, std::to_string(mode), {}});
    }
    void hideScoreCard() override {}
    void playSound(int a, int b) override {
        if (keepLog) log.push_back({Shown::Sound, std::to_string(a) + "-" + std::to_string(b), {}});
    }
    double now() override { return clock; }
    void processEvents() override {
        if (onEvents) onEvents();
    }
    void idle() override {
        clock += 0.01;
        if (onEvents) onEvents();
    }
    void waitUntil(double time) override {
        if (time > clock) clock = time;
    }
    const Preferences& preferences() const override { return prefs; }

    // --- Reviews. Every glide is logged; `onEvents` runs wherever a real
    // table would let pending events run (processEvents, idle), so a test
    // can press the replay panel's buttons at a chosen step. The name
    // dialog is answered by `handName` (default: cancelled).
    struct Glide {
        int control;
        TablePoint to;
        int steps;
        bool operator==(const Glide&) const = default;
    };
    std::vector<Glide> glides;
    bool keepGlides = true;  // off for long runs, where the list would only grow
    std::function<void()> onEvents;
    std::function<std::string(HandDialog)> handName;
    bool replayPanelShown = false;
    int replayBarValue = 0;
    int spread = 13;

    void showReplayPanel(bool shown) override { replayPanelShown = shown; }
    void setReplayBar(int value) override { replayBarValue = value; }
    bool cardShown(int c) override { return shown(c).visible; }
    TablePoint cardPlace(int c) override { return shown(c).at; }
    int handSpread() override { return spread; }
    void setHandSpread(int positions) override { spread = positions; }
    void showDiscardPile() override {
        if (keepLog) log.push_back({Shown::PileList, {}, {}});
    }
    std::string askHandName(HandDialog mode) override {
        if (keepLog)
            log.push_back(
                {Shown::NameDialog, mode == HandDialog::Save ? "Save Game" : "Load Game", {}});
        return handName ? handName(mode) : std::string();
    }

  private:
    ShownControl& control(int c);
    int controlOfSlot(int player, int slot) const;
    int displayPosition(int slot) const;
    void showBacks(int player, int count);
    void redrawHumanHand();
    void redrawPileAndStock();
    void redrawMelds();

    const GameState* state_ = nullptr;
    const RuleSettings* rules_ = nullptr;
    std::vector<ShownControl> controls_;
    std::array<int, 7> backs_{};
    std::array<bool, 7> faceUp_{};
    long frontCounter_ = 0;
};

}  // namespace rummy
