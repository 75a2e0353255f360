// FormRumG: the end-of-hand box with the hand's result, OK (next hand) and
// Review (the table's review menu first).
#pragma once

#include <QDialog>

#include "windows/message_boxes.h"

class QLabel;
class QPushButton;

namespace rummy {

class FormRumG : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kReview = 2;

    FormRumG(const QString& text, const QString& title, const TableFrame& frame,
             QWidget* parent = nullptr);

    void setReviewEnabled(bool on);
    QLabel* label() const { return label_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* reviewButton() const { return review_; }
    // The box's place over the table, in table pixels.
    QRect tableRect() const { return tableRect_; }

  private:
    QLabel* label_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* review_ = nullptr;
    QRect tableRect_;
};

}  // namespace rummy
