/*
 * Builds and runs the Card Options dialog. It has a fixed heading strip, a fixed Help and Continue
 * strip, and a scroll area between them. The area's panel holds four number rows (a line edit
 * paired with a horizontal scroll bar), 21 rule check boxes and six radio groups. The constructor
 * fills every control from cardOptionsFromRules(settings.rules) through the parallel tables below,
 * and shown() reads the controls back through the same tables, so each table's order must match
 * the order its controls are created in. continueClicked() takes shown(), may ask for a restart,
 * stores the rules and accepts; showCardOptionsWindow() runs the dialog modally and reports
 * restartDue().
 */
#include "windows/form_rum_e.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "port/table_port.h"
#include "windows/help_page.h"
#include "windows/message_boxes.h"
#include "windows/rule_changes.h"
#include "windows/window_fit.h"

namespace rummy {

namespace {

// Converts point sizes to pixels at 96 pixels per inch; 8.25 pt at a font scale of 1 gives
// lround(11.0) = 11 px.
constexpr double kPointsToPixels = 96.0 / 72.0;

const char* const kNumberLabels[4] = {
    "Pick the number of packs to use", "Pick the number of players",
    "Pick the number of cards dealt to each player", "Set the winning score"};

// Captions of the check boxes, indexed in step with kCheckFields; a doubled ampersand shows a
// literal & in a Qt caption instead of marking a shortcut letter.
const char* const kChecks[21] = {
    "Use the Joker in the pack",
    "You must discard a card to end this hand",
    "The first meld must be at least 51 points",
    "Twos are wild cards",
    "Cards 2 to 9 are worth 5 points",
    "You can swap a Wild Card in any meld for the real card",
    "You may take a discard card before your normal selection",
    "The last card dealt is the upcard on the discard pile",
    "Only allow melds at the end of a hand",
    "You get double points for 'going rummy'",
    "Knocking && winning hand gets 20 points rather than 25",
    "Undercutting gets 10 points rather than 25",
    "Spades Double",
    "Wild Cards in melds are worth the points of the card they replace",
    "Melding at the end of the hand, you have to knock",
    "You cannot meld groups, only sequences (eg 3,4,5)",
    "You may pick up cards within the discard pile",
    "No compulsion to meld the UPCARD - only the rest of the discard pile",
    "Award 100 points for game and 25 points for each hand won",
    "Cards in a Series Meld must be different suits",
    "Going out needs at least 2 Series Melds, including a natural",
};

// The switch each check box shows (8 and 14 build meldAtEnd).
int RuleSettings::*const kCheckFields[21] = {
    &RuleSettings::useJokers,
    &RuleSettings::mustDiscardToEnd,
    &RuleSettings::firstMeld51,
    &RuleSettings::twosWild,
    &RuleSettings::smallCardsFive,
    &RuleSettings::swapWildCard,
    &RuleSettings::takeDiscardFirst,
    &RuleSettings::lastCardIsUpcard,
    nullptr,
    &RuleSettings::doubleForRummy,
    &RuleSettings::knockWin20,
    &RuleSettings::undercut10,
    &RuleSettings::spadesDouble,
    &RuleSettings::wildAsReplaced,
    nullptr,
    &RuleSettings::sequencesOnly,
    &RuleSettings::pickFromPile,
    &RuleSettings::upcardNotForced,
    &RuleSettings::gameAndHandBonus,
    &RuleSettings::seriesDifferentSuits,
    &RuleSettings::twoSeriesToGoOut,
};

// One radio group: its frame title, the rule field it edits and one caption per option; option
// index o becomes button id o, and that id is the value stored in the field.
struct Group {
    const char* title;
    int RuleSettings::*field;
    std::vector<const char*> captions;
};

// A field holding a value with no matching id (say 7 for aceValue, whose ids run 0 to 3) leaves no
// button checked, and shown() then keeps that field as the rules had it.
const Group kGroups[6] = {
    {"Going out",
     &RuleSettings::knockRule,
     {"Finish with no points left in your hand", "Knock with 10 points or less",
      "First Upcard is value needed to knock"}},
    {"How the computer players play",
     &RuleSettings::playStyle,
     {"Play very conseratively", "Play sensibly", "Play like a cowboy"}},
    {"Aces in a series",
     &RuleSettings::aceRun,
     {"Ace is always low", "Allow the Ace to 'Run Around' (ie 32AKQ is a series)",
      "Ace can be high or low, but not 'Run Around'"}},
    {"Points for an Ace",
     &RuleSettings::aceValue,
     {"Aces are worth 1 point", "Aces are worth 11 points", "Aces are worth 15 points",
      "Aces are worth 10 points"}},
    {"Scoring",
     &RuleSettings::pointsMethod,
     {"Collect Points from Opposition Players' remaining cards", "Collect Points from Melds made",
      "Collect Points from Melds made and Opposition remaining cards",
      "Collect Points from Melds made less remaining cards",
      "Collect Pts from Opp. Players' remaining cards && Players lose the pts"}},
    {"Points for a Wild Card",
     &RuleSettings::wildCardValue,
     {"Wild Cards are worth 15 points", "Wild Cards are worth 25 points",
      "Wild Cards are worth 0 points"}},
};

// Fields of the four number rows, in the order of kNumberLabels; kScrollLow and kScrollHigh give
// each row's bar range, e.g. players 2 to 6 and winning score 1 to 999.
int RuleSettings::*const kNumberFields[4] = {&RuleSettings::packs, &RuleSettings::players,
                                             &RuleSettings::cardsDealt,
                                             &RuleSettings::winningScore};
constexpr int kScrollLow[4] = {1, 2, 3, 1};
constexpr int kScrollHigh[4] = {4, 6, 20, 999};

// Adapts a callable to MessagePort so that the boxes raised by applyRuleConsistency go through
// FormRumE::ask, and so to the context's message port when one is set.
class BoxesPort : public MessagePort {
  public:
    explicit BoxesPort(
        std::function<MsgAnswer(const std::string&, const std::string&, MsgIcon, MsgButtons)> f)
        : f_(std::move(f)) {}
    MsgAnswer showMessage(const std::string& text, const std::string& title, MsgIcon icon,
                          MsgButtons buttons) override {
        return f_(text, title, icon, buttons);
    }

  private:
    std::function<MsgAnswer(const std::string&, const std::string&, MsgIcon, MsgButtons)> f_;
};

}  // namespace

FormRumE::FormRumE(RuleWindowContext& context, QWidget* parent) : QDialog(parent), c_(context) {
    boxes_ = std::make_unique<MessageBoxes>(this, c_.autoplay, 400);
    setWindowTitle(QStringLiteral("Card Options"));
    const ScreenGeometry& g = c_.geometry;
    const double sx = g.scaleX, sy = g.scaleY, sf = g.scaleFont;
    // Converts a design size in twips to pixels at the given screen scale, rounded to nearest.
    auto px = [&](double twips, double scale) {
        return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
    };
    QFont font(QStringLiteral("Sans Serif"));
    // Font sizes are floored at 8 and 9 pixels, so a small font scale still leaves legible text.
    font.setPixelSize(std::max(8, static_cast<int>(std::lround(8.25 * sf * kPointsToPixels))));
    setFont(font);
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(std::max(9, static_cast<int>(std::lround(9.75 * sf * kPointsToPixels))));

    // The design size, as far as the screen's room allows (the rules scroll
    // in any case).
    const QSize room = clientRoom(true);
    // The width may still grow further down, once the widest caption is known; the height is final
    // here.
    int width = std::min(px(7600, sx), room.width());
    const int height = std::min({px(6900, sy), g.pixelHeight, room.height()});
    resize(width, height);

    // The fixed strips at the top and bottom, the panel scrolling between.
    top_ = new QWidget(this);
    top_->setGeometry(0, 0, width, px(500, sy));
    auto* heading =
        new QLabel(QStringLiteral("Pick the rules that you play by - scroll down the list"), top_);
    heading->setFont(bold);
    heading->adjustSize();
    heading->move((width - heading->width()) / 2, (top_->height() - heading->height()) / 2);
    bottom_ = new QWidget(this);
    // The bottom strip is pinned to the window's bottom edge, so the scroll area gets whatever
    // height is left between the two strips.
    bottom_->setGeometry(0, height - px(700, sy), width, px(700, sy));
    help_ = new QPushButton(QStringLiteral("&Help"), bottom_);
    continue_ = new QPushButton(QStringLiteral("&Continue"), bottom_);
    help_->setGeometry(px(1200, sx), px(120, sy), px(1400, sx), px(460, sy));
    continue_->setGeometry(width - px(2600, sx), px(120, sy), px(1400, sx), px(460, sy));
    // Continue is the default button, so Enter runs continueClicked; Help is kept from becoming
    // the default when it has focus.
    continue_->setDefault(true);
    help_->setAutoDefault(false);
    connect(help_, &QPushButton::clicked, this,
            [] { openHelp(QString::fromLatin1(kHelpCardOptions)); });
    connect(continue_, &QPushButton::clicked, this, [this] { continueClicked(); });

    area_ = new QScrollArea(this);
    area_->setGeometry(0, top_->height(), width, height - top_->height() - bottom_->height());
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area_->setFrameShape(QFrame::NoFrame);
    panel_ = new QWidget;
    // The controls are measured in the window's font before the panel is
    // placed in it.
    panel_->setFont(font);
    // The vertical bar is always shown, so its width plus a 4 px margin is taken off once here,
    // and every row is laid out to this inner width.
    const int inner = width - area_->verticalScrollBar()->sizeHint().width() - 4;
    int y = px(200, sy);
    const int left = px(300, sx);
    const CardOptionsForm form = cardOptionsFromRules(c_.settings.rules);
    // Indicators as large as their text, measured so.
    QStyle* indicators = scaledIndicatorStyle(this, sf);

    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kNumberLabels[i]), panel_);
        label->setFont(bold);
        label->adjustSize();
        label->move(left, y);
        y += label->height() + 4;
        auto* text = new QLineEdit(panel_);
        // The line edit and its bar share the row's y; the bar starts px(1100) right of the left
        // margin and stops the same margin short of the inner width.
        text->setGeometry(left, y, px(900, sx), px(330, sy) + 4);
        auto* bar = new QScrollBar(Qt::Horizontal, panel_);
        bar->setGeometry(left + px(1100, sx), y, inner - left - px(1100, sx) - left,
                         px(330, sy) + 4);
        // The setValue below clamps into this range. A stored value outside it (cards dealt 2
        // against a minimum of 3) moves the bar to the nearest end, while the line edit still
        // shows the stored number.
        bar->setRange(kScrollLow[i], kScrollHigh[i]);
        if (i == 3) {
            bar->setSingleStep(10);
            bar->setPageStep(50);
        } else {
            bar->setPageStep(1);
        }
        const int v = form.values.*kNumberFields[i];
        bar->setValue(v);
        text->setText(QString::number(v));
        // The valueChanged connection is made only after setValue, so the clamping above does not
        // overwrite the text.
        connect(bar, &QScrollBar::valueChanged, text,
                [text](int value) { text->setText(QString::number(value)); });
        // textEdited fires only for typing, not for setText, so numberTyped does not run when the
        // bar rewrites the text.
        connect(text, &QLineEdit::textEdited, this, [this, i] { numberTyped(i); });
        text_[static_cast<size_t>(i)] = text;
        hscroll_[static_cast<size_t>(i)] = bar;
        y += text->height() + px(200, sy);
    }
    // The cards-dealt box takes 1 and 2 too (Continue makes them 3).
    text_[2]->setText(QString::number(form.values.cardsDealt));

    for (int k = 0; k < 21; ++k) {
        auto* box = new QCheckBox(QString::fromLatin1(kChecks[k]), panel_);
        if (indicators != nullptr) box->setStyle(indicators);
        box->adjustSize();
        box->move(left, y);
        y += box->height() + px(60, sy);
        bool on = false;
        // Entries 8 and 14 have no field in kCheckFields and are read from the form's own flags.
        // Box 3 is ticked only when twosWild is exactly 1, while every other box is ticked for any
        // non-zero value.
        if (k == 8)
            on = form.meldOnlyAtEnd;
        else if (k == 14)
            on = form.mustKnockFirst;
        else if (k == 3)
            on = form.values.twosWild == 1;
        else
            on = (form.values.*kCheckFields[k]) != 0;
        box->setChecked(on);
        check_[static_cast<size_t>(k)] = box;
    }
    y += px(150, sy);
    for (int f = 0; f < 6; ++f) {
        const Group& grp = kGroups[f];
        auto* frame = new QGroupBox(QString::fromLatin1(grp.title), panel_);
        frame->setFont(bold);
        auto* lay = new QVBoxLayout(frame);
        auto* group = new QButtonGroup(frame);
        for (size_t o = 0; o < grp.captions.size(); ++o) {
            auto* r = new QRadioButton(QString::fromLatin1(grp.captions[o]), frame);
            r->setFont(font);
            if (indicators != nullptr) r->setStyle(indicators);
            group->addButton(r, static_cast<int>(o));
            lay->addWidget(r);
        }
        // The expert box sits inside the play-style frame but is not added to the button group, so
        // it does not affect checkedId; its state lives in settings.extras, not in rules.
        if (grp.field == &RuleSettings::playStyle) {
            // The planning opponent of our own; the style above stays what
            // scores.rum keeps.
            expert_ = new QCheckBox(QStringLiteral("Play like an expert"), frame);
            expert_->setFont(font);
            expert_->setChecked(c_.settings.extras.expertPlayer);
            lay->addWidget(expert_);
        }
        const int value = form.values.*grp.field;
        if (auto* b = group->button(value)) b->setChecked(true);
        // Each frame is at least the inner width less both margins, and wider if its captions need
        // it.
        frame->setGeometry(left, y, std::max(inner - 2 * left, frame->sizeHint().width()),
                           frame->sizeHint().height());
        y += frame->height() + px(150, sy);
        groups_[static_cast<size_t>(f)] = group;
        frames_[static_cast<size_t>(f)] = frame;
        // The knock group scrolls into view when one of its buttons is clicked.
        connect(group, &QButtonGroup::idClicked, this, [this, frame] { scrollIntoView(frame); });
    }
    // Wide enough for the longest caption.
    int widest = inner;
    // widest starts at inner, so the panel is never narrower than the visible area.
    for (QCheckBox* box : check_) widest = std::max(widest, box->x() + box->width() + left);
    for (QGroupBox* frame : frames_) widest = std::max(widest, frame->x() + frame->width() + left);
    panel_->resize(widest, y + px(200, sy));
    // Example: widest 700, inner 560, window 580 and room 650 give grow = min(140, 70) = 70. Since
    // 70 < 140, the sideways bar is allowed and the window widens to 650. Only Continue moves
    // right, keeping its distance from the right edge, while Help stays where it is.
    if (widest > inner && width < room.width()) {
        // The window grows with it (as far as the room allows; the list
        // scrolls sideways beyond); the strips and buttons follow.
        const int grow = std::min(widest - inner, room.width() - width);
        if (grow < widest - inner) area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        width += grow;
        resize(width, height);
        top_->resize(width, top_->height());
        heading->move((width - heading->width()) / 2, heading->y());
        bottom_->resize(width, bottom_->height());
        continue_->move(continue_->x() + grow, continue_->y());
        area_->resize(width, area_->height());
    }
    // setWidget comes after the panel has its final size; the scroll area keeps that size instead
    // of stretching the panel to fit the viewport.
    area_->setWidget(panel_);
    // The number sliders take the wheel only with the keyboard's focus;
    // otherwise the wheel scrolls the list, as over any other rule.
    for (QScrollBar* bar : hscroll_) {
        // StrongFocus takes focus from Tab and clicks but not from the wheel, so a wheel turn
        // alone never focuses a bar and the filter keeps forwarding it.
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->installEventFilter(this);
    }
    area_->verticalScrollBar()->setSingleStep(std::max(1, px(200, sy)));
    area_->verticalScrollBar()->setPageStep(std::max(1, px(2000, sy)));

    // Centred over the table, inside the screen's room.
    move(screenRoom().topLeft() + QPoint(std::max(0, (g.pixelWidth - this->width()) / 2),
                                         std::max(0, (g.pixelHeight - this->height()) / 2)));
    keepInRoom(this);

    // Whenever focus enters the panel, by Tab or click, the control is scrolled clear of the two
    // strips. A control inside a group frame brings its whole frame instead, so every option of
    // that group is visible.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == nullptr || !panel_->isAncestorOf(now)) return;
        for (QGroupBox* frame : frames_)
            if (frame->isAncestorOf(now)) {
                scrollIntoView(frame);
                return;
            }
        scrollIntoView(now);
    });
}

FormRumE::~FormRumE() = default;

// Wheel events on a number bar without focus are resent to the list's vertical bar and consumed,
// so the bar's value stays unchanged. Once the bar has focus, the wheel changes the number as
// usual.
bool FormRumE::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* bar = qobject_cast<QScrollBar*>(watched);
        if (bar != nullptr && !bar->hasFocus() &&
            std::find(hscroll_.begin(), hscroll_.end(), bar) != hscroll_.end()) {
            QCoreApplication::sendEvent(area_->verticalScrollBar(), event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QScrollBar* FormRumE::vscroll1() const {
    return area_->verticalScrollBar();
}

// Boxes go to the context's message port when one is given, otherwise to this window's own
// MessageBoxes.
MsgAnswer FormRumE::ask(const std::string& text, const std::string& title, MsgIcon icon,
                        MsgButtons buttons) {
    if (c_.messages != nullptr) return c_.messages->showMessage(text, title, icon, buttons);
    return boxes_->show(text, title, icon, buttons);
}

void FormRumE::scrollIntoView(QWidget* w) {
    QScrollBar* bar = vscroll1();
    const int value = bar->value();
    // Positions are compared in dialog coordinates: a control's top on screen is the area's top
    // plus its panel offset minus the scroll value. stripTop is the upper edge of the bottom strip
    // and stripBottom the lower edge of the top strip.
    const int controlTop = w->mapTo(panel_, QPoint(0, 0)).y();
    const int screenTop = area_->y() + controlTop - value;
    const int screenBottom = screenTop + w->height();
    const int stripTop = bottom_->y();
    const int stripBottom = top_->y() + top_->height();
    const bool players = w == hscroll_[1];
    // A control reaching below the bottom strip's upper edge is scrolled so its top lands at 0.8
    // of that edge. For example, area y 33, controlTop 900 and stripTop 400 give a value of 933 −
    // 320 = 613 and a screen top of 320. The players bar never takes this branch.
    if (!players && screenBottom > stripTop) {
        bar->setValue(static_cast<int>(area_->y() + controlTop - 0.8 * stripTop));
    } else if (stripBottom >= screenTop) {
        // The players bar brings its heading into view with it.
        const int top = players ? controlTop - text_[1]->height() - 8 : controlTop;
        // Otherwise, a control whose top is at or above the top strip's lower edge is scrolled so
        // its top sits right on that edge; the bar clamps values beyond its range.
        bar->setValue(area_->y() + top - stripBottom);
    }
}

void FormRumE::numberTyped(int i) {
    QLineEdit* text = text_[static_cast<size_t>(i)];
    QScrollBar* bar = hscroll_[static_cast<size_t>(i)];
    const NumberCheck check = checkNumberBox(i, text->text().toStdString());
    // An out-of-range entry plays sound 20 when the sound choice is above 1 and shows that box's
    // warning. It then puts back the bar's value and selects it, so the next keystroke replaces
    // it.
    if (!check.inRange) {
        if (c_.sound != nullptr && c_.settings.prefs.soundChoice > 1) c_.sound->playSound(20);
        const NumberBox& box = numberBox(i);
        ask(box.message, box.title, MsgIcon::Warning, MsgButtons::Ok);
        text->setText(QString::number(bar->value()));
        text->selectAll();
        return;
    }
    // A value below the bar's minimum (cards dealt 1 or 2 against a minimum of 3) stays in the
    // text only. The blocker stops valueChanged from rewriting the text the user is typing in.
    if (check.value != bar->value() && check.value >= bar->minimum()) {
        const QSignalBlocker block(bar);
        bar->setValue(check.value);
    }
}

CardOptionsForm FormRumE::shown() const {
    // Starts from the stored rules, so fields without a control keep their values. A number box
    // whose text is out of range falls back to its bar's value, and a group with no checked button
    // (checkedId −1) keeps the stored field.
    CardOptionsForm form = cardOptionsFromRules(c_.settings.rules);
    RuleSettings& r = form.values;
    for (int i = 0; i < 4; ++i) {
        const NumberCheck check =
            checkNumberBox(i, text_[static_cast<size_t>(i)]->text().toStdString());
        r.*kNumberFields[i] =
            check.inRange ? check.value : hscroll_[static_cast<size_t>(i)]->value();
    }
    for (int k = 0; k < 21; ++k) {
        const bool on = check_[static_cast<size_t>(k)]->isChecked();
        if (k == 8)
            form.meldOnlyAtEnd = on;
        else if (k == 14)
            form.mustKnockFirst = on;
        else
            r.*kCheckFields[k] = on ? 1 : 0;
    }
    for (int f = 0; f < 6; ++f) {
        const int id = groups_[static_cast<size_t>(f)]->checkedId();
        if (id >= 0) r.*kGroups[f].field = id;
    }
    return form;
}

bool FormRumE::continueClicked() {
    CardOptionsForm form = shown();
    // When raiseCardsDealt returns a notice, it is shown and the cards-dealt box and bar are both
    // set to 3.
    if (auto notice = raiseCardsDealt(form.values.cardsDealt)) {
        ask(notice->text, notice->title, MsgIcon::Information, MsgButtons::Ok);
        text_[2]->setText(QStringLiteral("3"));
        hscroll_[2]->setValue(3);
    }
    const CardOptionsDecision d =
        cardOptionsContinue(c_.settings.rules, form.values, c_.state.gamePhase);
    // A question from cardOptionsContinue must be answered Yes; any other answer returns false and
    // the window stays open with the edits in place. Yes sets the phase to a new game and marks
    // the restart that showCardOptionsWindow returns.
    if (d.question) {
        if (ask(*d.question, kYehOrNahTitle, MsgIcon::Question, MsgButtons::YesNo) !=
            MsgAnswer::Yes)
            return false;
        c_.state.gamePhase = kPhaseNewGame;
        restartDue_ = true;
    }
    BoxesPort port([this](const std::string& t, const std::string& ti, MsgIcon i, MsgButtons b) {
        return ask(t, ti, i, b);
    });
    // The expert flag is stored before applyRuleConsistency runs with c_.save.
    c_.settings.extras.expertPlayer = expert_ != nullptr && expert_->isChecked();
    applyRuleConsistency(c_.settings.rules, form, port, c_.save);
    // rebuildLayout is optional in the context and is called only when the decision asks for it.
    if (d.layoutRebuild && c_.rebuildLayout) c_.rebuildLayout();
    accept();
    return true;
}

bool showCardOptionsWindow(RuleWindowContext& context) {
    FormRumE window(context);
    // Under autoplay, answerLater is handed the window and QDialog::Rejected before exec starts.
    // Any close other than through a Yes in continueClicked returns false.
    if (context.autoplay) {
        MessageBoxes boxes(&window, true, 400);
        boxes.answerLater(&window, QDialog::Rejected);
    }
    window.exec();
    return window.restartDue();
}

}  // namespace rummy
