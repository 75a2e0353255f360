// FormRumB, "Choose a Rummy Game": the twelve variants; choosing one applies
// its defaults. Its Details button opens FormRumE ("Card Options"). Both
// decide whether the change can go on in the running game or needs a new
// game, in which case the program restarts itself.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "core/game_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "table/geometry.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace rummy {

class MessageBoxes;
class TablePort;

// What the rule windows work on and what they ask of the program.
struct RuleWindowContext {
    GameState& state;
    Settings& settings;
    ScreenGeometry geometry;
    QString programFolder;
    bool autoplay = false;
    // Writes the settings file.
    std::function<void()> save;
    // Lays the table out again for the rules (the card table as at start-up,
    // "9.crd" included).
    std::function<void()> rebuildLayout;
    // The settings are saved: start the program again with the rules-restart
    // token and end this one (returns only when that failed).
    std::function<void()> restart;
    // Plays sound 20 for a refused number (may be null).
    TablePort* sound = nullptr;
    // Shows the boxes (null: the windows' own boxes).
    MessagePort* messages = nullptr;
};

constexpr const char* kRestartFailedMessage =
    "I could not start the game again for the new rules, so I will start a new game with them "
    "right here.";
constexpr const char* kRestartFailedTitle = "Never mind";

class FormRumB : public QDialog {
    Q_OBJECT
  public:
    explicit FormRumB(RuleWindowContext context, QWidget* parent = nullptr);
    ~FormRumB() override;

    int selected() const;
    void select(int variant);
    // The buttons' actions.
    void continueClicked();
    void detailsClicked();
    // Runs FormRumE; tests replace it.
    std::function<bool(RuleWindowContext&)> showCardOptions;

    QRadioButton* option(int i) const { return options_[static_cast<size_t>(i)]; }
    QLabel* optionLabel(int i) const { return labels_[static_cast<size_t>(i)]; }
    QPushButton* continueButton() const { return continue_; }
    QPushButton* detailsButton() const { return details_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }
    // The heading above the panel and the copy inside it.
    QLabel* heading(int i) const { return heading_[static_cast<size_t>(i)]; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    MsgAnswer ask(const std::string& text, const std::string& title, MsgIcon icon,
                  MsgButtons buttons);
    // SaveSettings: the defaults question and, on Yes, the defaults.
    void saveSettings();
    void restartNow();

    RuleWindowContext c_;
    std::unique_ptr<MessageBoxes> boxes_;
    std::array<QRadioButton*, kVariantCount> options_{};
    std::array<QLabel*, 12> labels_{};
    std::array<QLabel*, 2> heading_{};
    QPushButton* cancel_ = nullptr;
    QPushButton* details_ = nullptr;
    QPushButton* continue_ = nullptr;
    QPushButton* help_ = nullptr;
};

// Shows FormRumB modally (with the hourglass meanwhile).
void showChooseGame(RuleWindowContext& context);

}  // namespace rummy
