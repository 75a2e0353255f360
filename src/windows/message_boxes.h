// The game's boxes over the card table: ordinary message boxes with their
// icon, buttons and title; the scroll box FormScroll; the end-of-hand box
// FormRumG. With autoplay every box answers itself with its default button
// after a short pause.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <string>

#include "core/messages.h"
#include "port/table_port.h"

class QWidget;
class QDialog;

namespace rummy {

// What a box needs to know about the table it stands over (pixels, screen
// coordinates for the table's top-left corner).
struct TableFrame {
    QPoint origin;    // the table's top-left corner on the screen
    int width = 640;  // pixels
    int height = 480;
    int meldAreaBottom = 361;  // pixels from the table's top
    double scaleX = 1.0;
    double scaleY = 1.0;
    // The score card panel when it is shown beside the end-of-hand box.
    bool scoreCardShown = false;
    QRect scoreCard;  // pixels, table coordinates
};

class MessageBoxes {
  public:
    MessageBoxes(QWidget* table, bool autoplay, int delayMs)
        : table_(table), autoplay_(autoplay), delayMs_(delayMs) {}

    bool autoplay() const { return autoplay_; }
    void setAutoplay(bool on) { autoplay_ = on; }
    void setAutoplayDelay(int ms) { delayMs_ = ms; }
    // Font sizes of the ordinary boxes grow with the table (scaleFont).
    void setFontScale(double scale) { fontScale_ = scale; }
    // Folder of the scroll outline "7.crd".
    void setProgramFolder(const QString& folder) { folder_ = folder; }

    MsgAnswer show(const std::string& text, const std::string& title, MsgIcon icon,
                   MsgButtons buttons);
    // The scroll box; returns when it is closed.
    void scroll(const std::string& text, const TableFrame& frame);
    // The end-of-hand box; `review` is called when the player chose Review
    // (the box has closed by then).
    EndOfHandChoice endOfHand(const std::string& text, const std::string& title,
                              const TableFrame& frame, bool reviewEnabled);

    // Makes a modal dialog answer itself (autoplay) with `done(result)`.
    void answerLater(QDialog* dialog, int result) const;

  private:
    QWidget* table_;
    bool autoplay_;
    int delayMs_;
    double fontScale_ = 1.0;
    QString folder_;
};

}  // namespace rummy
