// "Help" from the options menu: a short page of our own on how to play.
#pragma once

#include <QString>

class QWidget;

namespace rummy {

QString helpPageText();
// Shows the page modally; with autoplay it closes itself.
void showHelpPage(QWidget* parent, bool autoplay);

}  // namespace rummy
