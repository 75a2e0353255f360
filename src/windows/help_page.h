// The game's help: our own HTML pages built into the program, shown in one
// modeless help window with Back, Forward and Contents. The pages for the
// variants get their table of default rules from the rules themselves.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class QTextBrowser;

namespace rummy {

constexpr const char* kHelpContents = "contents.html";
// Help context 220: the rules one by one (choose-game and card-options
// windows).
constexpr const char* kHelpCardOptions = "card-options.html";
constexpr const char* kHelpResolution = "screen-resolution.html";

// The page of one game (0 Rummy .. 11 Indian Rummy); the contents for a
// number that is no game.
QString variantHelpPage(int variant);

// Every page's file name.
QStringList helpPages();
// A page's HTML as shown (the defaults table filled in); empty when there is
// no such page.
QString helpPageHtml(const QString& page);
// The table of default rules of a variant, as HTML.
QString variantDefaultsTable(int variant);

// Opens (or brings to the front) the help window at a page.
void openHelp(const QString& page = QString::fromLatin1(kHelpContents));
// Closes every help window.
void closeHelp();
// The help window's browser while it is open (tests), else null.
QTextBrowser* helpBrowser();

// "Help" from the table's options menu: the page of the game being played
// (its Contents button one click away).
void showHelpPage(QWidget* parent, bool autoplay, int variant);

}  // namespace rummy
