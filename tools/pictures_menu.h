// The pictures around the game: the main-menu painting "menu.crd" and its lit
// pieces "9.crd", the splash picture "splash.crd", the low-colour panel of the
// choose-game window "4.crd" and the program icon "rummy-from-vorlane.png".
#pragma once

#include <QString>

namespace pictures {

// Writes them into `folder`; returns the number of files that failed.
int writeMenuPictures(const QString& folder);
// Checks the written files (sizes, the lit pieces in place); returns the
// number of faults found, each reported on stderr.
int checkMenuPictures(const QString& folder);

}  // namespace pictures
