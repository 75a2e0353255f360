/*
 * Builds and runs the Preferences dialog. The constructor fills its panels from a
 * `PreferencesForm` read from the settings; while `loading_` is true, the colour and texture
 * handlers leave the stored colour alone and the sound handler stores and plays nothing. Continue
 * gathers every control back into a form with `form`, hands it with the current colour to
 * `applyPreferences`, sets the volume and calls the context's callbacks for what changed. It then
 * saves and closes. Exceptions during construction or Continue are reported in a message box, and
 * the dialog carries on.
 */
#include "windows/form_rum_c.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "port/table_port.h"
#include "sound/volume.h"
#include "table/card_fit.h"
#include "windows/message_boxes.h"
#include "windows/window_fit.h"

namespace rummy {

namespace {

// 96 pixels per inch over 72 points per inch: 8.25 points at font scale 1 is 11 pixels.
constexpr double kPointsToPixels = 96.0 / 72.0;
// The design size, in twips, scaled by the geometry, gives the window's smallest size.
constexpr int kDesignWidth = 9000;  // twips
constexpr int kDesignHeight = 6600;

// The colour is packed with red in the lowest byte, then green, then blue. 0x0080FF00 gives red 0,
// green 255, blue 128.
QColor vbColour(int v) {
    const unsigned c = static_cast<unsigned>(v);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QSlider* slider(int low, int high, int page, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(low, high);
    s->setPageStep(page);
    return s;
}

// Builds "error 5 (what) at line N of where". The 5 is fixed for every call; only `line` and
// `where` vary.
std::string errorText(const std::exception& e, int line, const char* where) {
    return "error 5 (" + std::string(e.what()) + ") at line " + std::to_string(line) + " of " +
           where;
}

}  // namespace

FormRumC::FormRumC(PreferencesContext& context, QWidget* parent) : QDialog(parent), c_(context) {
    boxes_ = std::make_unique<MessageBoxes>(this, c_.autoplay, 400);
    setWindowTitle(QStringLiteral("Preferences"));
    const PreferencesForm f = preferencesFormFrom(c_.settings);
    try {
        const ScreenGeometry& g = c_.geometry;
        QFont font(QStringLiteral("Sans Serif"));
        font.setPixelSize(
            std::max(8, static_cast<int>(std::lround(8.25 * g.scaleFont * kPointsToPixels))));
        setFont(font);

        auto* grid = new QGridLayout(this);
        auto panel = [&](const char* caption, int row, int col, int rowSpan = 1) {
            auto* box = new QGroupBox(QString::fromLatin1(caption), this);
            box->setAutoFillBackground(true);
            grid->addWidget(box, row, col, rowSpan, 1);
            return box;
        };

        // Times and speeds.
        auto* timing = panel("Timing", 0, 0);
        auto* tl = new QGridLayout(timing);
        time_ = slider(0, 20, 5, timing);
        speed_ = slider(0, 20, 5, timing);
        timeLabel_ = new QLabel(timing);
        speedLabel_ = new QLabel(timing);
        tl->addWidget(new QLabel(QStringLiteral("The TIME that cards are displayed"), timing), 0, 0,
                      1, 2);
        tl->addWidget(time_, 1, 0);
        tl->addWidget(timeLabel_, 1, 1);
        tl->addWidget(new QLabel(QStringLiteral("The SPEED of the cards' movement"), timing), 2, 0,
                      1, 2);
        tl->addWidget(speed_, 3, 0);
        tl->addWidget(speedLabel_, 3, 1);
        // The labels are connected before `setValue`. They are still set explicitly below because
        // a slider emits no `valueChanged` when the new value equals its starting 0.
        connect(time_, &QSlider::valueChanged, this,
                [this](int v) { timeLabel_->setText(QString::number(v)); });
        connect(speed_, &QSlider::valueChanged, this,
                [this](int v) { speedLabel_->setText(QString::number(v)); });
        time_->setValue(f.timeSlider);
        speed_->setValue(f.speedSlider);
        timeLabel_->setText(QString::number(time_->value()));
        speedLabel_->setText(QString::number(speed_->value()));

        // Switches.
        auto* switches = panel("Show", 1, 0);
        auto* sl = new QVBoxLayout(switches);
        toolTips_ = new QCheckBox(QStringLiteral("Show Tool Tips"), switches);
        showScore_ = new QCheckBox(QStringLiteral("Show Score Card after hand"), switches);
        menuButtons_ = new QCheckBox(QStringLiteral("Show Main Menu Buttons"), switches);
        sl->addWidget(toolTips_);
        sl->addWidget(showScore_);
        sl->addWidget(menuButtons_);
        toolTips_->setChecked(f.toolTips);
        showScore_->setChecked(f.showScoreCard);
        menuButtons_->setChecked(f.menuButtons);
        // `clicked` fires only for the player's clicks, not for `setChecked`, so loading the
        // stored state asks nothing.
        connect(toolTips_, &QCheckBox::clicked, this, [this](bool on) { toolTipsClicked(on); });

        // Sounds.
        auto* sounds = panel("Sounds and the speakers' volume", 2, 0);
        auto* vl = new QVBoxLayout(sounds);
        sound_ = new QComboBox(sounds);
        for (auto name : kSoundNames)
            sound_->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
        // The range runs to 256, and 255 is the starting value. `soundChosen` reads the system
        // volume only while the slider still shows 255.
        volume_ = slider(0, 256, 50, sounds);
        volume_->setSingleStep(10);
        volume_->setValue(255);
        vl->addWidget(sound_);
        vl->addWidget(volume_);
        // The system volume is read only when a sound is already chosen. A negative result keeps
        // 255.
        if (c_.settings.prefs.soundChoice != 0) {
            const int v = openVolume();
            if (v >= 0) volume_->setValue(v);
        }
        previousSound_ = f.sound;
        sound_->setCurrentIndex(f.sound);
        // `activated` fires only for a choice made by the player, not for `setCurrentIndex`.
        connect(sound_, &QComboBox::activated, this, [this](int e) { soundChosen(e); });

        // Colour and texture.
        auto* colour = panel("The table's colour or texture", 0, 1, 2);
        auto* cl = new QGridLayout(colour);
        const char* names[3] = {"Red", "Green", "Blue"};
        const int values[3] = {f.red, f.green, f.blue};
        for (int i = 0; i < 3; ++i) {
            auto* s = slider(0, 255, 35, colour);
            s->setValue(values[i]);
            // A drag is taken when it ends.
            s->setTracking(false);
            cl->addWidget(new QLabel(QString::fromLatin1(names[i]), colour), i, 0);
            cl->addWidget(s, i, 1);
            // Each of the three sliders recomputes the colour from all three values.
            connect(s, &QSlider::valueChanged, this, [this] { colourMoved(); });
            hsb_[static_cast<size_t>(i)] = s;
        }
        texture_ = new QComboBox(colour);
        for (auto name : kTextureNames)
            texture_->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
        cl->addWidget(texture_, 3, 0, 1, 2);
        // The starting colour is the stored table colour, not one rebuilt from the sliders.
        // `textureChosen` leaves it alone while `loading_` is true.
        windowColour_ = c_.settings.prefs.tableColour;
        texture_->setCurrentIndex(f.texture);
        // Called directly because `setCurrentIndex` does not emit `activated`; it loads the tile
        // for a stored texture.
        textureChosen(f.texture);
        connect(texture_, &QComboBox::activated, this, [this](int e) { textureChosen(e); });

        // Cards.
        auto* cards = panel("Card size and the order of your hand", 2, 1);
        auto* kl = new QGridLayout(cards);
        const char* sizes[3] = {"standard size", "EXTRA LARGE", "extra small"};
        const char* orders[3] = {"No ordering", "By Suits", "By Value"};
        auto* sizeGroup = new QButtonGroup(cards);
        auto* orderGroup = new QButtonGroup(cards);
        for (int i = 0; i < 3; ++i) {
            cardSize_[static_cast<size_t>(i)] =
                new QRadioButton(QString::fromLatin1(sizes[i]), cards);
            order_[static_cast<size_t>(i)] =
                new QRadioButton(QString::fromLatin1(orders[i]), cards);
            // Each group makes its buttons exclusive. The ids 0..2 are the same numbers `form`
            // reports as the card size.
            sizeGroup->addButton(cardSize_[static_cast<size_t>(i)], i);
            orderGroup->addButton(order_[static_cast<size_t>(i)], i);
            kl->addWidget(cardSize_[static_cast<size_t>(i)], i, 0);
            // A size that shows the same cards as another here says so.
            cardSize_[static_cast<size_t>(i)]->setToolTip(
                QString::fromStdString(sameCardSizeNote(c_.geometry, i)));
            kl->addWidget(order_[static_cast<size_t>(i)], i, 1);
        }
        orderCheck_ = new QCheckBox(QStringLiteral("order cards from left to right"), cards);
        kl->addWidget(orderCheck_, 3, 1);
        cardSize_[static_cast<size_t>(f.cardSize)]->setChecked(true);
        // The order buttons come from the stored settings. With no ordering, the left-to-right box
        // is cleared; otherwise button 2 is checked for by value and button 1 for by suits.
        setOrderControls();

        // Names and scores.
        auto* people = panel("The computer players", 0, 2, 3);
        auto* pl = new QGridLayout(people);
        for (int i = 0; i < 5; ++i) {
            auto* box = new QLineEdit(people);
            // Each name is limited to 10 characters.
            box->setMaxLength(10);
            box->setText(QString::fromStdString(f.names[static_cast<size_t>(i)]));
            pl->addWidget(new QLabel(QStringLiteral("Player %1").arg(i + 1), people), i, 0);
            pl->addWidget(box, i, 1);
            names_[static_cast<size_t>(i)] = box;
        }
        reset_ = new QPushButton(QStringLiteral("&Re-set"), people);
        pl->addWidget(new QLabel(QStringLiteral("Games won"), people), 5, 0);
        pl->addWidget(reset_, 5, 1);
        // The stretch below the last row keeps the names and Re-set at the top of their panel.
        pl->setRowStretch(6, 1);
        connect(reset_, &QPushButton::clicked, this, [this] { resetClicked(); });

        // The options beyond the classic ones.
        auto* extras = new QGroupBox(QStringLiteral("More"), this);
        extras->setAutoFillBackground(true);
        grid->addWidget(extras, 3, 0, 1, 2);
        auto* el = new QHBoxLayout(extras);
        turnAndCounts_ = new QCheckBox(QStringLiteral("Show turn and card counts"), extras);
        continueHand_ = new QCheckBox(QStringLiteral("Continue the last hand at start"), extras);
        el->addWidget(turnAndCounts_);
        el->addWidget(continueHand_);
        turnAndCounts_->setChecked(f.showTurnAndCounts);
        continueHand_->setChecked(f.continueLastHand);

        continue_ = new QPushButton(QStringLiteral("&Continue"), this);
        continue_->setDefault(true);
        grid->addWidget(continue_, 3, 2);
        connect(continue_, &QPushButton::clicked, this, [this] { continueClicked(); });

        // The design size scaled, but never smaller than the controls need;
        // shrunk into the screen's room (the controls scrolling above
        // Continue) when that is larger.
        scaleIndicators(this, g.scaleFont);
        // On a narrow (upright) screen the players' names go below the
        // other panels instead of beside them.
        if (grid->sizeHint().width() > clientRoom(true).width()) {
            grid->removeWidget(people);
            grid->removeWidget(continue_);
            grid->addWidget(people, 3, 0, 1, 2);
            grid->addWidget(continue_, 4, 1);
        }
        const QSize need = sizeHint();
        // Each side takes the larger of what the controls need and the scaled design size. At
        // scale 1 the width is at least `kDesignWidth / kTwipsPerPixel`.
        setFixedSize(
            std::max(need.width(),
                     static_cast<int>(std::lround(kDesignWidth * g.scaleX / kTwipsPerPixel))),
            std::max(need.height(),
                     static_cast<int>(std::lround(kDesignHeight * g.scaleY / kTwipsPerPixel))));
        shrinkToRoom(this, true, continue_);
        // The top left corner of the screen's room.
        move(screenRoom().topLeft());
    } catch (const std::exception& e) {
        ask(errorText(e, 5, "FormRumC_load"), "Nobody's Perfect", MsgIcon::Critical,
            MsgButtons::Ok);
    }
    // Cleared last, even after an error, so the handlers act on every change from here on.
    loading_ = false;
}

FormRumC::~FormRumC() = default;

MsgAnswer FormRumC::ask(const std::string& text, const std::string& title, MsgIcon icon,
                        MsgButtons buttons) {
    // Questions go to the context's `MessagePort` when there is one, else to the dialog's own
    // boxes.
    if (c_.messages != nullptr) return c_.messages->showMessage(text, title, icon, buttons);
    return boxes_->show(text, title, icon, buttons);
}

void FormRumC::setOrderControls() {
    const PreferencesForm f = preferencesFormFrom(c_.settings);
    if (f.noOrdering) {
        order_[0]->setChecked(true);
        orderCheck_->setChecked(false);
    } else {
        orderCheck_->setChecked(f.lowOnLeft);
        order_[f.byValue ? 2 : 1]->setChecked(true);
    }
}

void FormRumC::colourMoved() {
    // Moves made during loading are ignored. With a texture chosen, the colour is kept and a
    // message says why. The slider keeps its new place, though, so `form` still reports it.
    if (loading_) return;
    if (texture_->currentIndex() > 0) {
        ask("To see the new back ground colour, you have to remove the texture you have chosen "
            "for the background.",
            "Choose 'no texture' from the list just below the scroll bars", MsgIcon::Information,
            MsgButtons::Ok);
        return;
    }
    // The colour is rebuilt from the three slider values; `update` repaints the background with
    // it.
    windowColour_ = colourFromSliders(hsb_[0]->value(), hsb_[1]->value(), hsb_[2]->value());
    update();
}

void FormRumC::textureChosen(int entry) {
    // The tile is cleared first, so a texture that cannot be loaded leaves the plain colour
    // showing.
    tile_ = QPixmap();
    if (entry <= 0) {
        // Entry 0, or no entry at all, means no texture. The colour is then taken from the
        // sliders, except while loading, when the stored colour stays.
        if (!loading_)
            windowColour_ = colourFromSliders(hsb_[0]->value(), hsb_[1]->value(), hsb_[2]->value());
    } else {
        QImage strip(QDir(c_.programFolder).filePath(QStringLiteral("5.crd")));
        // "5.crd" holds 120 x 100 tiles side by side, and entry n takes the nth. Entry 3 copies x
        // 240..359. A picture too small for that entry gives no tile.
        if (!strip.isNull() && strip.width() >= 120 * entry && strip.height() >= 100)
            tile_ = QPixmap::fromImage(strip.copy(120 * (entry - 1), 0, 120, 100));
    }
    update();
}

void FormRumC::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // The tile is repeated over the whole window; without one, the colour fills it.
    if (!tile_.isNull())
        g.drawTiledPixmap(rect(), tile_);
    else
        g.fillRect(rect(), vbColour(windowColour_));
}

void FormRumC::toolTipsClicked(bool on) {
    // Only unchecking, while the stored setting has tool tips on, asks the question. A No ticks
    // the box again.
    if (on || c_.settings.prefs.toolTipsOn == 0) return;
    if (ask("Do you really want to remove the Tool Tips?   They are very useful for showing the "
            "cards hidden in melds.",
            "I recommend choosing 'No' to keep them ", MsgIcon::Question,
            MsgButtons::YesNo) == MsgAnswer::No)
        toolTips_->setChecked(true);
}

void FormRumC::soundChosen(int entry) {
    // On the first move from no sound to a sound, the system volume is read, but only if the
    // slider was not touched.
    if (previousSound_ == 0 && entry != 0 && volume_->value() == 255) {
        const int v = openVolume();
        if (v >= 0) volume_->setValue(v);
    }
    previousSound_ = entry;
    // `previousSound_` is updated before this check, so it follows every choice. Entries 0 and 1
    // are not stored or played here. From 2 up, the choice goes into the settings at once and
    // sound 17 is played through the port.
    if (entry < 2 || loading_) return;
    c_.settings.prefs.soundChoice = entry;
    if (c_.sound != nullptr) c_.sound->playSound(17);
}

void FormRumC::resetClicked() {
    if (ask("Re-set scores to zero ?", "scores re-set", MsgIcon::Question, MsgButtons::OkCancel) !=
        MsgAnswer::Ok)
        return;
    // Entries 1 to 6 are zeroed and entry 0 is left as it is. The scores are saved at once,
    // without waiting for Continue.
    for (int i = 1; i <= 6; ++i) c_.settings.gamesWon[static_cast<size_t>(i)] = 0;
    if (c_.save) c_.save();
}

PreferencesForm FormRumC::form() const {
    PreferencesForm f;
    f.timeSlider = time_->value();
    f.speedSlider = speed_->value();
    f.sound = sound_->currentIndex();
    f.red = hsb_[0]->value();
    f.green = hsb_[1]->value();
    f.blue = hsb_[2]->value();
    f.texture = texture_->currentIndex();
    for (int i = 0; i < 3; ++i)
        if (cardSize_[static_cast<size_t>(i)]->isChecked()) f.cardSize = i;
    // By suits is implied when neither no ordering nor by value is checked.
    f.noOrdering = order_[0]->isChecked();
    f.byValue = order_[2]->isChecked();
    f.lowOnLeft = orderCheck_->isChecked();
    f.toolTips = toolTips_->isChecked();
    f.showScoreCard = showScore_->isChecked();
    f.menuButtons = menuButtons_->isChecked();
    f.showTurnAndCounts = turnAndCounts_->isChecked();
    f.continueLastHand = continueHand_->isChecked();
    for (int i = 0; i < 5; ++i)
        f.names[static_cast<size_t>(i)] = names_[static_cast<size_t>(i)]->text().toStdString();
    return f;
}

void FormRumC::continueClicked() {
    // Pending events are handled before the controls are read.
    QApplication::processEvents();
    try {
        // The colour is passed on its own because it can differ from the sliders: it may be the
        // stored colour, or the sliders may have moved under a texture.
        const PreferencesOutcome out = applyPreferences(c_.settings, form(), windowColour_);
        // The volume is written only when a sound is chosen after applying, so a newly chosen
        // sound counts.
        if (c_.settings.prefs.soundChoice != 0) setVolume(volume_->value());
        // Each callback runs only for its own change, and only when the context supplies it.
        if (out.cardSizeChanged && c_.cardSizeChanged) c_.cardSizeChanged();
        if (out.toolTipsChanged && c_.toolTipsChanged) c_.toolTipsChanged();
        if (c_.save) c_.save();
    } catch (const std::exception& e) {
        ask(errorText(e, 9, "FormRumC_continuebutton"), "Nobody's Perfect", MsgIcon::Critical,
            MsgButtons::Ok);
    }
    // The window closes even after an error in applying.
    accept();
}

void showPreferences(PreferencesContext& context) {
    FormRumC window(context);
    if (context.autoplay) {
        MessageBoxes boxes(&window, true, 400);
        boxes.answerLater(&window, QDialog::Rejected);
    }
    window.exec();
}

}  // namespace rummy
