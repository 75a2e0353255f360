/*
 * Compares the drawn table with the game state and its window, and returns each difference as a
 * readable sentence. checkTableMatchesState first maps every card's image index to the place the
 * game holds it: a hand slot, a meld row, the stock or the pile. It then checks each card item's
 * visibility and position against that place, and goes on to meld corners, hand stacking order,
 * the stock backs, the computer hands' backs, and the table bounds. checkTableFitsWindow checks
 * the layout size and every shown item against the viewport. tableReport joins both results with
 * the window and screen sizes into "key value" lines.
 */
#include "table/table_check.h"

#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "core/cards.h"
#include "core/pile_spacing.h"
#include "melds/meld_entry.h"
#include "table/form_rum.h"
#include "table/table_layout.h"

namespace rummy {

namespace {

// Where the game holds a card.
struct Holder {
    // Which of the four places holds the card; Nowhere is the default for a card that no scan
    // below assigns.
    enum Kind { Nowhere, Hand, Meld, Stock, Pile } kind = Nowhere;
    int a = 0;  // player, meld number, deck position
    int b = 0;  // slot, row in the meld
};

// Names a card image index for messages. The index is reduced within one pack of 52 or 54 images.
// For example, control 23 without jokers gives i = 22, so kRanks[9] ("J") with kSuits[1]. With
// jokers, control 53 gives i = 52, a Joker, and control 55 wraps to i = 0 of the second pack.
std::string cardText(int control, bool jokers) {
    const int block = jokers ? 54 : 52;
    const int i = (control - 1) % block;  // 0..53 within the pack
    std::string name;
    if (i >= 52) {
        name = "Joker";
    } else {
        static const char* const kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                             "9", "10", "J", "Q", "K", "A"};
        static const char* const kSuits[] = {"\u2660", "\u2663", "\u2666", "\u2665"};
        name = std::string(kRanks[i % 13]) + kSuits[i / 13];
    }
    return "control " + std::to_string(control) + " (" + name + ")";
}

// Describes the holder from the human player's point of view: only the human's own hand reads
// "your hand".
std::string holderText(const Holder& h, int human) {
    switch (h.kind) {
        case Holder::Hand:
            return h.a == human ? "your hand" : "player " + std::to_string(h.a) + "'s hand";
        case Holder::Meld:
            return "meld " + std::to_string(h.a);
        case Holder::Stock:
            return "the stock";
        case Holder::Pile:
            return "the discard pile";
        default:
            return "no place";
    }
}

// Rounds both coordinates to the nearest whole pixel, so 12.5 prints as 13.
std::string pointText(QPointF p) {
    return "(" + std::to_string(std::lround(p.x())) + "," + std::to_string(std::lround(p.y())) +
           ")";
}

// Allows one pixel in each direction, so sub-pixel drift from scaling does not count as a
// mismatch.
bool samePlace(QPointF shown, TablePoint want) {
    return std::abs(shown.x() - want.left) <= 1 && std::abs(shown.y() - want.top) <= 1;
}

}  // namespace

// Every check appends and goes on, so one call reports all mismatches. Only the early size check
// returns a single message.
std::vector<std::string> checkTableMatchesState(const FormRum& t) {
    std::vector<std::string> out;
    const GameState& s = t.state_;
    const RuleSettings& rules = t.settings_.rules;
    const bool jokers = rules.useJokers != 0;
    const int N = s.totalCards;
    const int human = s.humanPlayer();
    // Card items 1..N are the cards, N+1 is the stock back and N+2 is the travelling back, so
    // cards_ needs at least N+3 entries. The deck is 1-based, so it must have exactly N+1 entries.
    if (N < 1 || static_cast<int>(t.cards_.size()) < N + 3 ||
        static_cast<int>(s.deck.size()) != N + 1)
        return {"the table has no cards for a deck of " + std::to_string(N)};

    // Where each control is held.
    std::vector<Holder> holder(static_cast<size_t>(N) + 1);
    // Code 0 marks an empty place and is skipped. An index outside 1..N is ignored rather than
    // written out of range. The scans below run hands, melds, stock, then pile, so a card found in
    // two places ends up held in the later one.
    auto hold = [&](int code, Holder h) {
        if (code == 0) return;
        const int c = cardImageIndex(codeRank(code), codeSuit(code), codePack(code), jokers);
        if (c >= 1 && c <= N) holder[static_cast<size_t>(c)] = h;
    };
    for (int p = 1; p <= s.players; ++p)
        for (int k = 1; k <= s.handSlots; ++k)
            if (s.handRank(p, k) != 0)
                hold(makeCode(s.handRank(p, k), s.handSuit(p, k), s.handPack(p, k)),
                     {Holder::Hand, p, k});
    // Both vectors are sized from the game's meld count, while the scan below may stop earlier, so
    // unscanned melds keep 0 rows and left 0.
    std::vector<int> meldRows(static_cast<size_t>(std::max(s.meldCount, 0)) + 1, 0);
    std::vector<int> meldLeft(meldRows.size(), 0);
    // Clamped so a meld count larger than the table (slot 0 unused) never reads past meldTable.
    const int meldCount = std::min(s.meldCount, static_cast<int>(s.meldTable.size()) - 1);
    for (int m = 1; m <= meldCount; ++m) {
        const std::string& meld = s.meldTable[static_cast<size_t>(m)];
        meldLeft[static_cast<size_t>(m)] = meldPosition(meld);
        const MeldEntries entries(meld);
        int row = 0;
        for (; row < entries.count; ++row)
            hold(entryCardCode(meld, entries.at(row)), {Holder::Meld, m, row});
        // The row count of the meld, needed later to place each row within the column.
        meldRows[static_cast<size_t>(m)] = row;
    }
    // The stock occupies deck positions 1..stockCount, capped at N.
    for (int i = 1; i <= std::min(s.stockCount, N); ++i)
        hold(s.deck[static_cast<size_t>(i)], {Holder::Stock, i, 0});
    // The pile runs from discardTop up to N. A discardTop of 0 is raised to 1.
    for (int i = std::max(s.discardTop, 1); i <= N; ++i)
        hold(s.deck[static_cast<size_t>(i)], {Holder::Pile, i, 0});

    // May a computer hand lie face up? After a knock for a player that has
    // had its lay-off turn (its bit in layOffDone), and for all once a
    // player has gone out.
    const bool wentOut = s.knocker != 0 && s.cardsInHand(s.knocker) == 0;
    auto faceUpAllowed = [&](int p) { return wentOut || (s.layOffDone & (1 << p)) != 0; };
    // A computer hand shows either its backs or its face-up cards.
    std::array<bool, 7> faceUp{};
    // A computer hand counts as face up once any one of its cards is visible; the inner loop stops
    // at the first. Players run from 1 to players-1, so the seven-entry array covers indexes up to
    // 6.
    for (int p = 1; p < s.players; ++p)
        for (int k = 1; k <= s.handSlots && !faceUp[static_cast<size_t>(p)]; ++k)
            if (s.handRank(p, k) != 0) {
                const int c =
                    cardImageIndex(s.handRank(p, k), s.handSuit(p, k), s.handPack(p, k), jokers);
                if (c >= 1 && c <= N && t.cards_[static_cast<size_t>(c)]->isVisible())
                    faceUp[static_cast<size_t>(p)] = true;
            }

    const double meldAreaBottom = t.meldArea_->rect().bottom();
    const QPointF pileAt(t.displayShape_[1]->rect().topLeft());
    // The sentinel means no pile card can be "over the top" when discardTop does not name a valid
    // card.
    double pileTopZ = -1e300;
    if (s.discardTop >= 1 && s.discardTop <= N) {
        const int code = s.deck[static_cast<size_t>(s.discardTop)];
        const int c = cardImageIndex(codeRank(code), codeSuit(code), codePack(code), jokers);
        if (c >= 1 && c <= N) pileTopZ = t.cards_[static_cast<size_t>(c)]->zValue();
    }

    // Checks only the first mismatch of each card, so one card adds at most one line here.
    for (int c = 1; c <= N; ++c) {
        const QGraphicsPixmapItem* item = t.cards_[static_cast<size_t>(c)];
        const Holder& h = holder[static_cast<size_t>(c)];
        const bool visible = item->isVisible();
        const QPointF at = item->pos();
        auto shownWrong = [&](const std::string& why) {
            out.push_back(cardText(c, jokers) + " " + why + " but held in " + holderText(h, human));
        };
        switch (h.kind) {
            case Holder::Hand: {
                if (h.a == human) {
                    const TablePoint want =
                        handPosition(t.geo_, t.displayPositionOfSlot(h.b), t.handSpread_);
                    if (!visible)
                        shownWrong("hidden");
                    else if (!samePlace(at, want))
                        shownWrong("shown at " + pointText(at) + " instead of its hand position " +
                                   pointText(QPointF(want.left, want.top)));
                } else if (faceUp[static_cast<size_t>(h.a)] && !faceUpAllowed(h.a)) {
                    shownWrong("shown face up at " + pointText(at));
                } else if (faceUp[static_cast<size_t>(h.a)] && !visible) {
                    shownWrong("hidden while the rest of that hand lies face up");
                } else if (faceUp[static_cast<size_t>(h.a)]) {
                    // k is the card's position among the occupied slots up to its own. For
                    // example, with slots 1, 3 and 4 held, the card in slot 4 has k = 3, so gaps
                    // left by played cards close up.
                    int k = 0;
                    for (int slot = 1; slot <= h.b; ++slot)
                        if (s.handRank(h.a, slot) != 0) ++k;
                    const TablePoint want =
                        t.faceUpPlace(seatOfPlayer(s.players, h.a), k, s.cardsInHand(h.a));
                    if (!samePlace(at, want))
                        shownWrong("shown face up at " + pointText(at) + " instead of " +
                                   pointText(QPointF(want.left, want.top)));
                }
                break;
            }
            case Holder::Meld: {
                const int rows = meldRows[static_cast<size_t>(h.a)];
                // The meld's column left comes from its stored position; row and total row count
                // fix the card's offset and top within that column.
                const TablePoint want{
                    s.layout.meldCardLeft(meldLeft[static_cast<size_t>(h.a)], h.b, rows),
                    t.meldRowTop(h.b, rows)};
                if (!visible)
                    shownWrong("hidden");
                else if (!samePlace(at, want))
                    shownWrong("shown at " + pointText(at) + " instead of row " +
                               std::to_string(h.b) + " of its column " +
                               pointText(QPointF(want.left, want.top)));
                break;
            }
            // Only the top pile card must be visible unless the rule spreads the pile, in which
            // case every pile card must be. Any visible pile card must sit in its place and below
            // the top card.
            case Holder::Pile: {
                const bool spread = rules.pickFromPile != 0;
                // The offset counts from the bottom of the pile. With N = 52 and discardTop = 50,
                // positions 52, 51 and 50 get 0, 1 and 2, so the top card has the largest offset.
                const TablePoint want{
                    pileCardLeft(s.layout, static_cast<int>(pileAt.x()), N - h.a, spread),
                    static_cast<int>(pileAt.y())};
                if (h.a == s.discardTop && !visible)
                    shownWrong("hidden on top of the pile");
                else if (spread && !visible)
                    shownWrong("hidden in a spread pile");
                else if (visible && !samePlace(at, want))
                    shownWrong("shown at " + pointText(at) + " instead of the pile place " +
                               pointText(QPointF(want.left, want.top)));
                else if (visible && h.a != s.discardTop && item->zValue() > pileTopZ)
                    shownWrong("shown over the pile's top card");
                break;
            }
            case Holder::Stock:
            case Holder::Nowhere:
                // A stock card, or a card the state places nowhere, must not be visible at all;
                // its position does not matter.
                if (visible) shownWrong("shown at " + pointText(at));
                break;
        }
    }

    // The meld area: every meld card's corner (its rank and suit, top
    // left) is seen, not hidden under another card, however full the area.
    {
        // The corner is the top-left 20% of the card's width, and the smaller of a scaled 150
        // units or a share of the card height. The minus one keeps a card resting exactly on the
        // edge from counting.
        const double cornerW = 0.2 * t.measure_.cardWidth;
        const double cornerH =
            std::min(150 * t.geo_.scaleY, kMeldCornerShare * t.measure_.cardHeight) - 1;
        // Among the melds (a computer hand laid face up at the end of a
        // hand may lie over them).
        std::vector<const QGraphicsPixmapItem*> shown;
        // Only visible meld cards are counted as possible covers; the pass below looks for a
        // higher z among them.
        for (int c = 1; c <= N; ++c)
            if (t.cards_[static_cast<size_t>(c)]->isVisible() &&
                holder[static_cast<size_t>(c)].kind == Holder::Meld)
                shown.push_back(t.cards_[static_cast<size_t>(c)]);
        int reported = 0;
        // At most three hidden corners are reported, so a badly crowded meld area does not flood
        // the list.
        for (int c = 1; c <= N && reported < 3; ++c) {
            if (holder[static_cast<size_t>(c)].kind != Holder::Meld) continue;
            const auto* item = t.cards_[static_cast<size_t>(c)];
            if (!item->isVisible()) continue;
            const QRectF corner(item->pos(), QSizeF(cornerW, cornerH));
            for (const auto* other : shown) {
                // Only a card drawn above this one can hide it; equal z does not count.
                if (other == item || other->zValue() <= item->zValue()) continue;
                const QRectF over = other->sceneBoundingRect().intersected(corner);
                // More than one pixel of overlap in both directions is required, so cards that
                // only touch are not reported.
                if (over.width() > 1 && over.height() > 1) {
                    // The covering card's control number is read from the item's data key 1.
                    out.push_back(cardText(c, jokers) + " of meld " +
                                  std::to_string(holder[static_cast<size_t>(c)].a) + " at " +
                                  pointText(item->pos()) + " has its corner hidden under " +
                                  cardText(other->data(1).toInt(), jokers) + " at " +
                                  pointText(other->pos()));
                    ++reported;
                    // One covering card is enough to report this card; the loop moves to the next
                    // meld card.
                    break;
                }
            }
        }
    }

    // The human hand: each card over the one on its left. Cards are taken
    // as they lie in the hand row (a card waiting in the meld area is not
    // part of the row), left to right.
    {
        // Slots are read in order, but the row is rebuilt from on-screen x. A card above
        // meldAreaBottom is waiting in the meld area and is left out.
        std::vector<int> row;
        for (int k = 1; k <= s.handSlots; ++k) {
            const int c = t.controlOfSlot(human, k);
            if (c == 0) continue;
            const auto* item = t.cards_[static_cast<size_t>(c)];
            if (item->isVisible() && item->pos().y() >= meldAreaBottom) row.push_back(c);
        }
        auto x = [&](int c) { return t.cards_[static_cast<size_t>(c)]->pos().x(); };
        auto z = [&](int c) { return t.cards_[static_cast<size_t>(c)]->zValue(); };
        // The stable sort keeps slot order for equal x, and such pairs are skipped below. Only a
        // card strictly right of its neighbour must be drawn strictly above it.
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return x(a) < x(b); });
        for (size_t i = 1; i < row.size(); ++i) {
            const int left = row[i - 1], c = row[i];
            if (x(left) < x(c) && z(c) <= z(left))
                out.push_back(cardText(c, jokers) + " at " +
                              pointText(t.cards_[static_cast<size_t>(c)]->pos()) +
                              " in your hand drawn behind " + cardText(left, jokers) +
                              " on its left");
        }
    }

    // The stock: one back at the stock place; the travelling back hidden.
    {
        // Item N+1 is the stock's single back. Its expected place takes its left from display
        // shape 0 and its top from display shape 1.
        const auto* stock = t.cards_[static_cast<size_t>(N + 1)];
        const TablePoint want{static_cast<int>(t.displayShape_[0]->rect().left()),
                              static_cast<int>(t.displayShape_[1]->rect().top())};
        if (!stock->isVisible() || !samePlace(stock->pos(), want))
            out.push_back("the stock's back is not shown at " +
                          pointText(QPointF(want.left, want.top)));
        // Item N+2 is the travelling back, which must be hidden between turns.
        if (t.cards_[static_cast<size_t>(N + 2)]->isVisible())
            out.push_back("the travelling back is shown at " +
                          pointText(t.cards_[static_cast<size_t>(N + 2)]->pos()));
    }

    // The backs of the computer hands.
    const int m = std::min(s.handSlots - 1, kMaxBacks - 1);
    // Each seat takes the highest-numbered computer player seated there; a seat without one
    // expects no backs. A face-up hand also expects no backs. Otherwise the seat shows one back
    // per card, up to kMaxBacks.
    for (int seat = 0; seat < kSeats; ++seat) {
        int player = 0;
        for (int p = 1; p < s.players; ++p)
            if (seatOfPlayer(s.players, p) == seat) player = p;
        const int n = player == 0 || faceUp[static_cast<size_t>(player)]
                          ? 0
                          : std::min(s.cardsInHand(player), kMaxBacks);
        for (int k = 0; k < kMaxBacks; ++k) {
            const auto* b = t.backItem(seat, k);
            const bool visible = b != nullptr && b->isVisible();
            // Backs 0..n-1 must be visible and the rest hidden. A null back item counts as hidden.
            // For example, 3 cards need backs 0-2 shown and back 3 hidden.
            if (visible != (k < n)) {
                out.push_back("back " + std::to_string(k) + " of seat " + std::to_string(seat) +
                              (visible ? " shown" : " hidden") + " but player " +
                              std::to_string(player) + " holds " +
                              std::to_string(player ? s.cardsInHand(player) : 0) + " cards" +
                              (player && faceUp[static_cast<size_t>(player)] ? " face up" : ""));
                continue;
            }
            if (!visible) continue;
            // The position is checked only for a back that is rightly visible, and it depends on
            // the count n and the cap m.
            const TablePoint want = t.backPlace(seat, k, n, m);
            if (!samePlace(b->pos(), want))
                out.push_back("back " + std::to_string(k) + " of seat " + std::to_string(seat) +
                              " at " + pointText(b->pos()) + " instead of " +
                              pointText(QPointF(want.left, want.top)));
        }
    }

    // Everything inside the table; the backs above the meld area, the melds
    // inside it, and no name over a hand's backs.
    const QRectF table(0, 0, t.geo_.tableWidth, t.geo_.tableHeight);
    const QRectF meldArea = t.meldArea_->rect();
    // Half a pixel of tolerance on every edge absorbs rounding of scene rects.
    auto outside = [&](const QRectF& r) {
        return r.left() < table.left() - 0.5 || r.top() < table.top() - 0.5 ||
               r.right() > table.right() + 0.5 || r.bottom() > table.bottom() + 0.5;
    };
    auto rectText = [](const QRectF& r) {
        return pointText(r.topLeft()) + "-" + pointText(r.bottomRight());
    };
    // The loop runs to N+1, so the stock back is also held inside the table.
    for (int c = 1; c <= N + 1; ++c) {
        const auto* item = t.cards_[static_cast<size_t>(c)];
        if (!item->isVisible()) continue;
        const QRectF r = item->sceneBoundingRect();
        if (outside(r))
            out.push_back(cardText(c, jokers) + " reaches outside the table " + rectText(r));
        if (c <= N && holder[static_cast<size_t>(c)].kind == Holder::Meld &&
            r.bottom() > meldArea.bottom() + 0.5)
            out.push_back(cardText(c, jokers) + " runs below the meld area " + rectText(r));
    }
    std::vector<QRectF> backRects;
    for (int seat = 0; seat < kSeats; ++seat)
        for (int k = 0; k < kMaxBacks; ++k)
            if (const auto* b = t.backItem(seat, k); b != nullptr && b->isVisible()) {
                const QRectF r = b->sceneBoundingRect();
                backRects.push_back(r);
                if (outside(r))
                    out.push_back("back " + std::to_string(k) + " of seat " + std::to_string(seat) +
                                  " reaches outside the table " + rectText(r));
                // Every visible back must end above the meld area's top edge.
                if (r.bottom() > meldArea.top() + 0.5)
                    out.push_back("back " + std::to_string(k) + " of seat " + std::to_string(seat) +
                                  " crosses into the meld area " + rectText(r));
            }
    auto checkLabel = [&](const QGraphicsSimpleTextItem* l, const std::string& what) {
        // A null, hidden or empty label is not drawn, so it is skipped.
        if (l == nullptr || !l->isVisible() || l->text().isEmpty()) return;
        const QRectF r = l->sceneBoundingRect();
        if (outside(r)) out.push_back(what + " reaches outside the table " + rectText(r));
    };
    for (int seat = 0; seat < kSeats; ++seat) {
        const auto* l = t.nameLabel_[static_cast<size_t>(seat)];
        checkLabel(l, "the name of seat " + std::to_string(seat));
        if (!l->isVisible() || l->text().isEmpty()) continue;
        const QRectF r = l->sceneBoundingRect();
        // Only the first back a name overlaps is reported for each seat.
        for (const QRectF& b : backRects)
            if (r.intersects(b)) {
                out.push_back("the name of seat " + std::to_string(seat) + " " + rectText(r) +
                              " lies over a hand's backs " + rectText(b));
                break;
            }
    }
    // Six message labels and twelve function-key labels are checked, indexed from 0; function keys
    // are named F1 to F12.
    for (int i = 0; i < 6; ++i)
        checkLabel(t.messageLabel_[static_cast<size_t>(i)], "message label " + std::to_string(i));
    for (int i = 0; i < 12; ++i)
        checkLabel(t.fKeyLabel_[static_cast<size_t>(i)], "F-key label F" + std::to_string(i + 1));
    checkLabel(t.scoreLabel_[1], "the score label");
    checkLabel(t.bidLabel_, "the game's name");
    for (const QPushButton* b : {t.optionsButton_, t.knockButton_}) {
        if (b->isHidden()) continue;
        // In window pixels; the table may stand centred in a wider window.
        const QRect g = b->geometry().translated(-t.toPixels(0, 0));
        if (g.left() < 0 || g.top() < 0 || g.right() >= t.geo_.pixelWidth ||
            g.bottom() >= t.geo_.pixelHeight)
            out.push_back("the button " + b->text().toStdString() + " reaches outside the table");
    }
    return out;
}

std::vector<std::string> checkTableFitsWindow(const FormRum& t) {
    std::vector<std::string> out;
    // The viewport rect is the client area the layout is expected to fill.
    const QRect client = t.viewport()->rect();
    // QRect's right and bottom are inclusive, so one is added to print the exclusive end: a
    // 100-wide rect at 0 prints 0 to 100.
    auto rectText = [](const QRect& r) {
        return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + ")-(" +
               std::to_string(r.right() + 1) + "," + std::to_string(r.bottom() + 1) + ")";
    };
    // The layout follows the client area (a table never wider than the
    // capped width, which stands centred).
    const ScreenGeometry want = geometryForSize(client.width(), client.height(), t.geo_.forcedSize,
                                                t.geo_.twipsPerPixelX, t.geo_.twipsPerPixelY);
    if (want.pixelWidth != t.geo_.pixelWidth || want.pixelHeight != t.geo_.pixelHeight)
        out.push_back("the table is laid out for " + std::to_string(t.geo_.pixelWidth) + " x " +
                      std::to_string(t.geo_.pixelHeight) + " but its window shows " +
                      std::to_string(client.width()) + " x " + std::to_string(client.height()));
    auto inside = [&](const QGraphicsItem* item, const std::string& what) {
        if (item == nullptr || !item->isVisible()) return;
        // Scene rects are mapped through the view transform into viewport pixels before comparing
        // them with the client size.
        const QRectF r = t.viewportTransform().mapRect(item->sceneBoundingRect());
        if (r.left() < -0.5 || r.top() < -0.5 || r.right() > client.width() + 0.5 ||
            r.bottom() > client.height() + 0.5)
            out.push_back(what + " " + rectText(r.toAlignedRect()) + " is cut off by the window " +
                          rectText(client));
    };
    auto label = [&](const QGraphicsSimpleTextItem* l, const std::string& what) {
        if (l != nullptr && !l->text().isEmpty()) inside(l, what);
    };
    // All items from index 1 are checked, including the stock and travelling backs.
    for (int c = 1; c < static_cast<int>(t.cards_.size()); ++c)
        inside(t.cards_[static_cast<size_t>(c)], cardText(c, t.settings_.rules.useJokers != 0));
    for (int i = 0; i < 12; ++i)
        label(t.fKeyLabel_[static_cast<size_t>(i)], "F-key label F" + std::to_string(i + 1));
    for (int i = 0; i < 6; ++i)
        label(t.messageLabel_[static_cast<size_t>(i)], "message label " + std::to_string(i));
    for (int s = 0; s < kSeats; ++s)
        label(t.nameLabel_[static_cast<size_t>(s)], "the name of seat " + std::to_string(s));
    label(t.scoreLabel_[0], "the score heading");
    label(t.scoreLabel_[1], "the score label");
    label(t.bidLabel_, "the game's name");
    for (const QPushButton* b : {t.optionsButton_, t.knockButton_}) {
        if (b->isHidden()) continue;
        // A hidden button is skipped. A shown one must lie wholly inside the client rect.
        if (!client.contains(b->geometry()))
            out.push_back("the button " + b->text().toStdString() + " " + rectText(b->geometry()) +
                          " is cut off by the window");
    }
    return out;
}

std::string tableReport(const FormRum& t) {
    std::string r;
    // Each line is a key followed by its values, separated by single spaces.
    auto line = [&](const std::string& key, std::initializer_list<int> values) {
        r += key;
        for (int v : values) r += " " + std::to_string(v);
        r += "\n";
    };
    // The client rect is given in global screen coordinates, so it can be compared with the screen
    // and available areas.
    const QRect client(t.viewport()->mapToGlobal(QPoint(0, 0)), t.viewport()->size());
    line("client", {client.x(), client.y(), client.width(), client.height()});
    QRect screen, available;
    // Without a screen, both rects stay null and print zeros.
    if (const QScreen* s = t.screen()) {
        screen = s->geometry();
        available = s->availableGeometry();
    }
    line("screen", {screen.x(), screen.y(), screen.width(), screen.height()});
    line("available", {available.x(), available.y(), available.width(), available.height()});
    line("fullscreen", {t.isFullScreen() ? 1 : 0});
    line("layout", {t.geo_.pixelWidth, t.geo_.pixelHeight});
    // The ratio is sent as a rounded integer times 100, so 1.25 prints as 125.
    line("device-pixel-ratio-x100", {static_cast<int>(std::lround(t.devicePixelRatioF() * 100))});
    const auto state = checkTableMatchesState(t);
    const auto fit = checkTableFitsWindow(t);
    // Both counts come before the detail lines, so a reader can check the totals first.
    line("table-mismatches", {static_cast<int>(state.size())});
    line("window-misfits", {static_cast<int>(fit.size())});
    for (const auto& m : state) r += "mismatch " + m + "\n";
    for (const auto& m : fit) r += "misfit " + m + "\n";
    return r;
}

}  // namespace rummy
