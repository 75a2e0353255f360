// Splash: the greeting at start-up. A borderless picture with rounded
// corners and a blue frame, 31 arcs of changing colour drawn every tenth of
// a second; it closes after 4 seconds, or at the next tick after a key or a
// mouse button.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <functional>

#include "core/random.h"

class QEventLoop;

namespace rummy {

class Splash : public QDialog {
    Q_OBJECT
  public:
    // `pictureFile`: the splash picture (a plain frame when it is missing).
    // `loadInBackground` runs once the splash is on screen (the main menu is
    // prepared meanwhile).
    explicit Splash(const QString& pictureFile, QWidget* parent = nullptr);

    std::function<void()> loadInBackground;
    // The arcs' colours come from the splash's own generator.
    void seed(std::uint64_t s) { rng_.reseed(s); }

    // Shows the splash modally until it closes. With `pressAtOnce` it acts
    // as if a key had been pressed (the next tick closes it).
    void run(bool pressAtOnce = false);

    // One timer tick: the arcs, then the 4-second check. Public for tests.
    void tick();
    // A key or a mouse button: the next tick closes the splash.
    void press();
    QTimer& timer() { return timer_; }
    const QImage& picture() const { return picture_; }
    int ticks() const { return ticks_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QImage picture_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 startMs_ = 0;  // splashStart
    int ticks_ = 0;
    bool closed_ = false;
    QEventLoop* loop_ = nullptr;
    bool backgroundLoaded_ = false;
    Random rng_;
};

}  // namespace rummy
