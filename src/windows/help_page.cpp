#include "windows/help_page.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace rummy {

QString helpPageText() {
    return QStringLiteral(
        "<h2>How to play Rummy From Vorlane</h2>"
        "<p>You sit at the bottom of the table; the computer players sit around it. "
        "Each turn you take one card, lay down what melds you can, and end the turn by "
        "discarding one card. The first player to get rid of every card wins the hand.</p>"
        "<h3>Your turn</h3>"
        "<ol>"
        "<li><b>Draw.</b> Click the face-down stock pile (or press <b>S</b>), or click the top "
        "card of the discard pile (or press <b>D</b>). Where the rules let you pick from "
        "within the pile, click the card you want: every card above it comes too.</li>"
        "<li><b>Meld.</b> Drag a card from your hand into the meld area in the middle of the "
        "table to start a new meld, and drop further cards on it. A meld is three or more "
        "cards of the same rank (a group) or three or more cards of one suit in sequence "
        "(a run). Drop a card on somebody else's meld to lay it off.</li>"
        "<li><b>Discard.</b> Drag a card onto the discard pile, or press the function key "
        "shown under it (<b>F1</b> to <b>F12</b>) to send it there.</li>"
        "</ol>"
        "<p>When the rules ask you to meld only at the end, use the <b>Knock</b> button when "
        "the points left in your hand are low enough; the other players may then lay off "
        "their cards on your melds.</p>"
        "<h3>Options</h3>"
        "<p>Right-click anywhere on the table, or press <b>Options</b>, for the options menu: "
        "the score card, a suggested meld, the order of your hand (by suit or by value, "
        "low or high cards on the left, or the order the cards arrived), and starting a new "
        "hand.</p>"
        "<h3>Scoring</h3>"
        "<p>When a hand ends, the cards left in the other hands are counted and the totals "
        "are written on the score card. The first player to reach the winning score wins "
        "the game.</p>");
}

void showHelpPage(QWidget* parent, bool autoplay) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("How to play"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QTextBrowser(&dialog);
    text->setHtml(helpPageText());
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(520, 480);
    if (autoplay) {
        QPointer<QDialog> d(&dialog);
        QTimer::singleShot(400, &dialog, [d] {
            if (d) d->accept();
        });
    }
    dialog.exec();
}

}  // namespace rummy
