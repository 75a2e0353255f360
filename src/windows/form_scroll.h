// FormScroll: a message on a paper scroll, cut to the scroll's outline, sized
// to its text, standing over the table's meld area; dragged with the mouse
// and closed with OK.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPolygon>
#include <QString>
#include <array>
#include <vector>

#include "windows/message_boxes.h"

class QPushButton;

namespace rummy {

// The outline points of "7.crd": pairs "x, y" in pixels of the design
// scroll, at most 151, ended by 0, 0 (kept as the last point) or the end of
// the text. Anything that is not a number is skipped.
std::vector<QPoint> readScrollOutline(const QByteArray& text);

// Where the design scroll's parts lie (pixels at 15 twips per pixel).
struct ScrollDesign {
    static constexpr int width = 289;        // 4335 twips
    static constexpr int bodyTop = 54;       // 810
    static constexpr int bodyHeight = 159;   // 2385
    static constexpr int bottomTop = 207;    // 3105
    static constexpr int topHeight = 56;     // 840
    static constexpr int bottomHeight = 59;  // 885
};

// The outline stretched to a window `width` pixels wide whose body is
// `bodyHeight` pixels high (the text's height); the rolls scale by scaleY.
QPolygon stretchScrollOutline(const std::vector<QPoint>& design, int width, int bodyHeight,
                              double scaleY);

class FormScroll : public QDialog {
    Q_OBJECT
  public:
    FormScroll(const QString& text, const TableFrame& frame, const QString& programFolder,
               QWidget* parent = nullptr);

    // Layout, in window pixels.
    QRect textRect() const { return textRect_; }
    int topRollHeight() const { return topHeight_; }
    int bodyTop() const { return bodyTop_; }
    int bodyHeight() const { return bodyHeight_; }
    int bottomRollTop() const { return bottomTop_; }
    int bottomRollHeight() const { return bottomHeight_; }
    QPushButton* okButton() const { return ok_; }
    bool outlineApplied() const { return outlineApplied_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::array<QPixmap, 3> parts_;
    QString text_;
    QFont textFont_;
    QRect textRect_;
    int topHeight_ = 0, bodyTop_ = 0, bodyHeight_ = 0, bottomTop_ = 0, bottomHeight_ = 0;
    QPushButton* ok_ = nullptr;
    bool outlineApplied_ = false;
    bool dragging_ = false;
    QPoint grab_;
};

}  // namespace rummy
