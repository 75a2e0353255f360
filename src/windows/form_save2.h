// formSave2: the borderless name dialog of saved hands, in two modes, "Save
// Game" ("Enter A Name") and "Load Game" ("Choose A Game"). The rules it
// applies (name check, proposal, listing, delete) are plain functions of
// replay/hand_names.h; this window only shows them. The chosen name is
// chosenName() after exec(), blank when the player cancelled.
#pragma once

#include <QDialog>
#include <QPoint>
#include <filesystem>

#include "port/table_port.h"
#include "table/geometry.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace rummy {

class MessageBoxes;

class FormSave2 : public QDialog {
    Q_OBJECT
  public:
    FormSave2(HandDialog mode, std::filesystem::path folder, const ScreenGeometry& geometry,
              MessageBoxes& boxes, QWidget* parent = nullptr);

    QString chosenName() const { return chosen_; }
    HandDialog mode() const { return mode_; }

    QLineEdit* text1() const { return text1_; }
    QListWidget* file1() const { return file1_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* okButton() const { return ok_; }
    QLabel* label1() const { return label1_; }
    QLabel* image1() const { return image1_; }

    // Activation: the list read again and a name proposed. Returns false
    // when a load finds no saved hand (the dialog is then closing).
    bool activate();
    void okPressed();
    void deletePressed();
    void cancelPressed();

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void nameEdited();
    void message(std::string_view text, std::string_view title);

    HandDialog mode_;
    std::filesystem::path folder_;
    MessageBoxes& boxes_;
    QString chosen_;
    bool activated_ = false;
    QLineEdit* text1_ = nullptr;
    QListWidget* file1_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* image1_ = nullptr;
    QPoint grab_;
    bool dragging_ = false;
    bool moving_ = false;
};

}  // namespace rummy
