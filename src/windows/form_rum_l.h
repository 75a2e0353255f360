// FormRumL: the modal listing of the discard pile, oldest card first, four
// columns of thirteen, each card's rank followed by a small suit symbol cut
// from the card picture file that suits the table's width.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "core/game_state.h"
#include "replay/pile_listing.h"
#include "table/geometry.h"

class QLabel;
class QPushButton;

namespace rummy {

// The suit symbols in a card picture file, chosen by the table width in
// pixels alone: the file, the symbol size and the first symbol's place.
struct SuitSymbolCells {
    const char* file;
    int size;
    int x;
    int y;
};
SuitSymbolCells suitSymbolCellsFor(int tableWidthPixels);

class FormRumL : public QDialog {
    Q_OBJECT
  public:
    FormRumL(const GameState& state, const ScreenGeometry& geometry, const QString& programFolder,
             QWidget* parent = nullptr);

    QLabel* heading() const { return labelPlayer_; }
    QLabel* listing() const { return labelHand_; }
    QPushButton* continueButton() const { return continue_; }
    const PileListing& pileListing() const { return listing_; }
    // The symbol pictures placed beside the listing.
    const std::vector<QLabel*>& symbols() const { return symbols_; }

  private:
    PileListing listing_;
    QLabel* labelPlayer_ = nullptr;
    QLabel* labelHand_ = nullptr;
    QPushButton* continue_ = nullptr;
    std::vector<QLabel*> symbols_;
};

}  // namespace rummy
