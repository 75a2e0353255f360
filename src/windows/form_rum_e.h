// FormRumE, "Card Options": every rule one by one on a tall panel that
// scrolls, with the number boxes and their scroll bars, the check boxes and
// the option groups.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "core/rules.h"
#include "windows/form_rum_b.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QScrollArea;
class QScrollBar;
class QWidget;

namespace rummy {

class FormRumE : public QDialog {
    Q_OBJECT
  public:
    explicit FormRumE(RuleWindowContext& context, QWidget* parent = nullptr);
    ~FormRumE() override;

    // The form the controls show.
    CardOptionsForm shown() const;
    // Continue: the questions, the consistency rules, storing and saving.
    // Returns false when the window stays open.
    bool continueClicked();
    // A restart is due after the window closed.
    bool restartDue() const { return restartDue_; }

    // A number box's text was typed (the check of its value).
    void numberTyped(int box);

    QLineEdit* text1(int i) const { return text_[static_cast<size_t>(i)]; }
    QScrollBar* hscroll1(int i) const { return hscroll_[static_cast<size_t>(i)]; }
    QCheckBox* check1(int i) const { return check_[static_cast<size_t>(i)]; }
    QScrollBar* vscroll1() const;
    QWidget* panel() const { return panel_; }
    QPushButton* continueButton() const { return continue_; }
    // "Play like an expert" (settings.extras.expertPlayer).
    QCheckBox* expertCheck() const { return expert_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    MsgAnswer ask(const std::string& text, const std::string& title, MsgIcon icon,
                  MsgButtons buttons);
    void scrollIntoView(QWidget* w);

    RuleWindowContext& c_;
    std::unique_ptr<MessageBoxes> boxes_;
    QScrollArea* area_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* top_ = nullptr;     // Picture1(0)
    QWidget* bottom_ = nullptr;  // Picture1(1)
    std::array<QLineEdit*, 4> text_{};
    std::array<QScrollBar*, 4> hscroll_{};
    std::array<QCheckBox*, 21> check_{};
    std::array<QButtonGroup*, 6> groups_{};
    std::array<QGroupBox*, 6> frames_{};
    QCheckBox* expert_ = nullptr;
    QPushButton* continue_ = nullptr;
    QPushButton* help_ = nullptr;
    bool restartDue_ = false;
};

// Shows FormRumE modally; returns true when the program must restart.
bool showCardOptionsWindow(RuleWindowContext& context);

}  // namespace rummy
