// FormRumC, "Preferences": everything in the settings file that is not a
// rule. Continue stores the changes and closes; there is no cancel.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>

#include "core/messages.h"
#include "core/settings.h"
#include "table/geometry.h"
#include "windows/preferences_logic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace rummy {

class MessageBoxes;
class TablePort;

struct PreferencesContext {
    Settings& settings;
    ScreenGeometry geometry;
    QString programFolder;
    bool autoplay = false;
    std::function<void()> save;
    // The main menu's game button reads "Continue &Game".
    std::function<bool()> gameInProgress;
    // A new card size: the card table is built again.
    std::function<void()> cardSizeChanged;
    // Tool tips switched: every card and table button follows.
    std::function<void()> toolTipsChanged;
    // Plays the voice sample (may be null).
    TablePort* sound = nullptr;
    // Shows the boxes (null: the window's own boxes).
    MessagePort* messages = nullptr;
};

class FormRumC : public QDialog {
    Q_OBJECT
  public:
    explicit FormRumC(PreferencesContext& context, QWidget* parent = nullptr);
    ~FormRumC() override;

    // The controls as a form.
    PreferencesForm form() const;
    // The colour the window shows (the table colour Continue stores).
    int windowColour() const { return windowColour_; }
    void continueClicked();
    void resetClicked();

    QSlider* timeSlider() const { return time_; }
    QSlider* speedSlider() const { return speed_; }
    QSlider* colourSlider(int i) const { return hsb_[static_cast<size_t>(i)]; }
    QSlider* volumeSlider() const { return volume_; }
    QComboBox* textureCombo() const { return texture_; }
    QComboBox* soundCombo() const { return sound_; }
    QCheckBox* toolTipsCheck() const { return toolTips_; }
    QCheckBox* menuButtonCheck() const { return menuButtons_; }
    QCheckBox* turnAndCountsCheck() const { return turnAndCounts_; }
    QCheckBox* continueHandCheck() const { return continueHand_; }
    QRadioButton* cardSizeOption(int i) const { return cardSize_[static_cast<size_t>(i)]; }
    QRadioButton* orderOption(int i) const { return order_[static_cast<size_t>(i)]; }
    QCheckBox* orderCheck() const { return orderCheck_; }
    QLineEdit* nameBox(int i) const { return names_[static_cast<size_t>(i)]; }
    QPushButton* continueButton() const { return continue_; }
    QPushButton* resetButton() const { return reset_; }
    QLabel* timeLabel() const { return timeLabel_; }

    // Continue is the cancel button too: Escape stores and closes.
    void reject() override { continueClicked(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    MsgAnswer ask(const std::string& text, const std::string& title, MsgIcon icon,
                  MsgButtons buttons);
    void colourMoved();
    void textureChosen(int entry);
    void toolTipsClicked(bool on);
    void soundChosen(int entry);
    void setOrderControls();

    PreferencesContext& c_;
    std::unique_ptr<MessageBoxes> boxes_;
    QSlider* time_ = nullptr;
    QSlider* speed_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QCheckBox* toolTips_ = nullptr;
    QCheckBox* showScore_ = nullptr;
    QCheckBox* menuButtons_ = nullptr;
    QCheckBox* turnAndCounts_ = nullptr;
    QCheckBox* continueHand_ = nullptr;
    QComboBox* sound_ = nullptr;
    QSlider* volume_ = nullptr;
    std::array<QSlider*, 3> hsb_{};
    QComboBox* texture_ = nullptr;
    std::array<QRadioButton*, 3> cardSize_{};
    std::array<QRadioButton*, 3> order_{};
    QCheckBox* orderCheck_ = nullptr;
    std::array<QLineEdit*, 5> names_{};
    QPushButton* reset_ = nullptr;
    QPushButton* continue_ = nullptr;
    int windowColour_ = 0;
    QPixmap tile_;  // the texture previewed, or none
    bool loading_ = true;
    int previousSound_ = 0;
};

// Shows FormRumC modally.
void showPreferences(PreferencesContext& context);

}  // namespace rummy
