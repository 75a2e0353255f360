// The table's mouse, key, button and menu handlers: they record the chosen
// card and the requests in the table input record and never play the game.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

#include "engine/keyboard_play.h"
#include "players/hand_order.h"
#include "replay/options_menu.h"
#include "table/form_rum.h"
#include "windows/help_page.h"
#include "windows/message_boxes.h"

namespace rummy {

namespace {

struct MenuEntry {
    MenuItem item;
    const char* caption;
    bool separatorBefore;
    bool enabled;  // features still to come are shown disabled
    bool checkable;
};

constexpr MenuEntry kMenu[] = {
    {MenuItem::Main, "Return to MAIN menu", false, true, false},
    {MenuItem::ReviewCards, "Review CARDS played", true, true, false},
    {MenuItem::ReviewLastSix, "Review LAST 6 Cards", false, true, false},
    {MenuItem::ReviewDiscardPile, "Review Cards in DISCARD PILE", false, true, false},
    {MenuItem::ScoreCard, "Review SCORE CARD", false, true, false},
    {MenuItem::SuggestMeld, "Suggest a Meld", true, true, false},
    {MenuItem::NoSort, "Do NOT Sort Cards", true, true, true},
    {MenuItem::SortLeft, "Sort Cards Left to Right", false, true, true},
    {MenuItem::SortBySuit, "Sort Cards by SUIT", false, true, true},
    {MenuItem::SortByValue, "Sort Cards by VALUE", false, true, true},
    {MenuItem::SaveHand, "Save Hand", true, true, false},
    {MenuItem::LoadHand, "Load Hand", false, true, false},
    {MenuItem::ReplayHand, "Replay This Hand", false, true, false},
    {MenuItem::AbortHand, "Abort This Hand", false, true, false},
    {MenuItem::Help, "Help", true, true, false},
};

}  // namespace

void FormRum::buildMenu() {
    menu_ = new QMenu(QStringLiteral("Review Options"), this);
    // As legible as the table's labels: the menu's font grows with the table.
    QFont menuFont = menu_->font();
    menuFont.setPixelSize(
        std::max(11, static_cast<int>(std::lround(8.25 * geo_.scaleFont * 96.0 / 72.0))));
    menu_->setFont(menuFont);
    for (const MenuEntry& e : kMenu) {
        if (e.separatorBefore) menu_->addSeparator();
        QAction* a = menu_->addAction(QString::fromLatin1(e.caption));
        a->setEnabled(e.enabled);
        a->setCheckable(e.checkable);
        const MenuItem item = e.item;
        connect(a, &QAction::triggered, this, [this, item] { menuChosen(item); });
        menuActions_.push_back(a);
    }
    // While a review runs the menu can open: nothing may start another
    // review or change the order of the hand then.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        for (const MenuEntry& e : kMenu)
            if (QAction* a = menuAction(e.item))
                a->setEnabled(e.enabled && menuItemEnabled(input_, e.item));
    });
}

QAction* FormRum::menuAction(MenuItem item) const {
    const auto i = static_cast<size_t>(item);
    return i < menuActions_.size() ? menuActions_[i] : nullptr;
}

void FormRum::setSortTicks() {
    const SortTicks ticks = sortTicks(settings_.prefs.handOrder);
    menuAction(MenuItem::NoSort)->setChecked(ticks.noSort);
    menuAction(MenuItem::SortByValue)->setChecked(ticks.byValue);
    menuAction(MenuItem::SortBySuit)->setChecked(ticks.bySuit);
    menuAction(MenuItem::SortLeft)->setChecked(ticks.leftToRight);
}

void FormRum::openOptionsMenu(QPoint globalPos) {
    if (menu_->isVisible()) return;
    // The menu runs its own loop; the answer on autoplay closes it.
    if (options_.autoplay)
        QTimer::singleShot(options_.autoplayDelayMs, menu_, [this] { menu_->close(); });
    // The whole menu stays on the table and on the screen: it opens further
    // left or higher where it would be cut off.
    const QSize size = menu_->sizeHint();
    QRect room(mapToGlobal(QPoint(0, 0)), this->size());
    if (QScreen* screen = this->screen()) room = room.intersected(screen->availableGeometry());
    if (!room.isEmpty()) {
        globalPos.setX(
            std::max(room.left(), std::min(globalPos.x(), room.right() + 1 - size.width())));
        globalPos.setY(
            std::max(room.top(), std::min(globalPos.y(), room.bottom() + 1 - size.height())));
    }
    menu_->exec(globalPos);
    menuClosedAt_ = QDateTime::currentMSecsSinceEpoch();
}

void FormRum::optionsClicked() {
    const bool finish = input_.knockCaption == kFinishCaption;
    const QPoint at = optionsButton_->mapToGlobal(QPoint(optionsButton_->width(), 0));
    openOptionsMenu(at);
    if (game_ != nullptr) afterOptionsMenu(*game_, input_, finish);
}

void FormRum::knockClicked() {
    if (game_ != nullptr) rummy::knockClicked(*game_, input_);
}

void FormRum::menuChosen(MenuItem item) {
    if (item == MenuItem::Help) {
        showHelpPage(this, options_.autoplay, settings_.rules.gameVariant);
        return;
    }
    if (game_ == nullptr) return;
    optionsMenuChosen(*game_, input_, item, options_.savedGamesFolder.toStdString());
    setSortTicks();
}

// --- Mouse.

void FormRum::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int control = controlAt(at);
    if (event->button() != Qt::LeftButton || control == 0) {
        pressedControl_ = 0;
        return;
    }
    // The click that closed the options menu comes through to the table:
    // it is not a move.
    if (input_.popupShown && QDateTime::currentMSecsSinceEpoch() - menuClosedAt_ < 250) {
        swallowRelease_ = true;
        pressedControl_ = 0;
        return;
    }
    pressedControl_ = 0;
    if (game_ == nullptr) return;
    auto* card = cardItem(control);
    const QPointF scenePos = mapToScene(at);
    const int left = static_cast<int>(std::lround(card->pos().x()));
    const int top = static_cast<int>(std::lround(card->pos().y()));
    if (!cardPressed(input_, *game_, static_cast<int>(scenePos.x() - card->pos().x()),
                     static_cast<int>(scenePos.y() - card->pos().y()), left, top))
        return;
    pressedControl_ = control;
    bringToFront(control);
}

void FormRum::mouseMoveEvent(QMouseEvent* event) {
    if (pressedControl_ == 0 || game_ == nullptr || !(event->buttons() & Qt::LeftButton)) return;
    if (input_.moveInProgress) return;
    auto* card = cardItem(pressedControl_);
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const int x = static_cast<int>(scenePos.x() - card->pos().x());
    const int y = static_cast<int>(scenePos.y() - card->pos().y());
    const int fTop = static_cast<int>(fKeyLabel_[0]->pos().y());
    const auto to = cardDragged(
        input_, *game_, pressedControl_, x, y, static_cast<int>(card->pos().x()),
        static_cast<int>(card->pos().y()), geo_.twipsPerPixelX, geo_.twipsPerPixelY, fTop);
    if (!to) return;
    input_.moveInProgress = true;
    card->setPos(to->left, to->top);
    processEvents();
    input_.moveInProgress = false;
}

void FormRum::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (swallowRelease_ && event->button() == Qt::LeftButton) {
        swallowRelease_ = false;
        input_.popupShown = false;
        return;
    }
    if (event->button() == Qt::RightButton) {
        // On a card, on the table, the meld area or a label: the options menu.
        const int control = controlAt(at);
        if (control != 0 && game_ != nullptr) {
            auto* card = cardItem(control);
            if (!cardReleased(input_, *game_, control, MouseButton::Right,
                              static_cast<int>(card->pos().x()), static_cast<int>(card->pos().y())))
                return;
        }
        openOptionsMenu(event->globalPosition().toPoint());
        return;
    }
    const int control = pressedControl_;
    pressedControl_ = 0;
    if (control == 0 || game_ == nullptr) return;
    auto* card = cardItem(control);
    const int left = static_cast<int>(std::lround(card->pos().x()));
    const int top = static_cast<int>(std::lround(card->pos().y()));
    const MouseButton button =
        event->button() == Qt::LeftButton ? MouseButton::Left : MouseButton::Middle;
    cardReleased(input_, *game_, control, button, left, top);
    if (button == MouseButton::Left) cardClicked(input_, *game_, control, left, top);
}

// --- Keys. The window sees them before any control.

void FormRum::chooseCardByKey(int key) {
    if (game_ == nullptr) return;
    TableKey k = TableKey::Other;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        k = functionKey(key - Qt::Key_F1 + 1);
    else if (key == Qt::Key_S)
        k = TableKey::S;
    else if (key == Qt::Key_D)
        k = TableKey::D;
    keyReleased(input_, *game_, k);
}

bool FormRum::playByKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool alt = (modifiers & Qt::AltModifier) != 0;
    // The context-menu keys (and the Options button's Alt+O, also where no
    // window manager passes it to the button) open the options menu; Shift+F10
    // never discards.
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && shift) || (alt && key == Qt::Key_O)) {
        input_.popupShown = false;
        optionsClicked();
        return true;
    }
    if (alt && key == Qt::Key_K) {
        knockClicked();
        return true;
    }
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    PlayKey play;
    switch (key) {
        case Qt::Key_Left:
            play = PlayKey::Left;
            break;
        case Qt::Key_Right:
            play = PlayKey::Right;
            break;
        case Qt::Key_Home:
            play = PlayKey::Home;
            break;
        case Qt::Key_End:
            play = PlayKey::End;
            break;
        case Qt::Key_Up:
            play = PlayKey::Up;
            break;
        case Qt::Key_Down:
            play = PlayKey::Down;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            play = PlayKey::Mark;
            break;
        case Qt::Key_M:
            play = PlayKey::Meld;
            break;
        case Qt::Key_L:
            play = PlayKey::LayOff;
            break;
        case Qt::Key_Backspace:
            play = PlayKey::TakeBack;
            break;
        case Qt::Key_Delete:
            play = PlayKey::Discard;
            break;
        case Qt::Key_K:
            play = PlayKey::Knock;
            break;
        default:
            return false;
    }
    if (game_ == nullptr) return true;
    keysUsed_ = true;
    playKey(input_, *game_, play);
    refreshMarks();
    return true;
}

void FormRum::keyPressEvent(QKeyEvent* event) {
    // Keys act on release; F10 never reaches anything else.
    event->accept();
    if (event->isAutoRepeat()) return;
    for (auto& down : keysDown_)
        if (down.first == event->key()) return;
    keysDown_.emplace_back(event->key(), event->modifiers());
}

void FormRum::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    event->accept();
    // The release of a key that answered a box or closed the menu is not a
    // key of the table.
    const auto down = std::find_if(keysDown_.begin(), keysDown_.end(),
                                   [&](const auto& k) { return k.first == event->key(); });
    if (down == keysDown_.end()) {
        input_.popupShown = false;
        return;
    }
    // The modifiers held at the press count too: some X servers report the
    // release of Shift+F10 without its Shift.
    const Qt::KeyboardModifiers modifiers = down->second | event->modifiers();
    keysDown_.erase(down);
    if (playByKey(event->key(), modifiers)) return;
    if (game_ == nullptr) {
        input_.popupShown = false;
        return;
    }
    chooseCardByKey(event->key());
    refreshMarks();
}

bool FormRum::event(QEvent* e) {
    // Tab and the arrows are the table's keys too, not focus moves.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            e->accept();
            return true;
        }
    }
    return QGraphicsView::event(e);
}

}  // namespace rummy
