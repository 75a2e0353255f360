// ReplayFrame3D: the small movable panel shown over the table during a
// review, with the buttons "Reverse one trick", "Stop" and "Forward" (their
// pictures cut from the card picture file) and the replay speed bar. Its
// handlers change only the replay values of the table input record.
#pragma once

#include <QFrame>
#include <QPoint>
#include <QString>

#include "engine/table_input.h"
#include "table/geometry.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace rummy {

// Where the three replay icons lie in a card picture file (pixels).
struct ReplayIcons {
    QRect forward, back, stop;
};
// The icons of the picture set drawn for a resolution width; empty
// rectangles for an unknown width.
ReplayIcons replayIconsFor(int resolutionWidth, int cardSize);

class ReplayFrame3D : public QFrame {
    Q_OBJECT
  public:
    ReplayFrame3D(TableInput& input, QWidget* parent);

    // Places and scales the panel for the table (design 2720,4400 3975 x 975).
    void scaleTo(const ScreenGeometry& geometry);
    // Cuts the button pictures from the card picture file.
    void setIcons(const QString& pictureFile, const ReplayIcons& icons);
    void setToolTipsOn(bool on);
    // Sets the bar without reporting a change.
    void setBar(int value);

    QPushButton* backButton() const { return back_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* forwardButton() const { return forward_; }
    QScrollBar* replayScroll() const { return scroll_; }
    QLabel* speedLabel() const { return label1_; }
    QLabel* trickLabel() const { return label0_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TableInput& input_;
    QPushButton* back_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* forward_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QLabel* label0_ = nullptr;  // "Trick No.", never shown
    QLabel* label1_ = nullptr;  // "Replay Speed"
    QPoint grab_;
    bool dragging_ = false;
    bool moving_ = false;
};

}  // namespace rummy
