// A message port for tests: records every box and answers with a chosen
// button (the first one by default).
#pragma once

#include <string>
#include <vector>

#include "core/messages.h"

namespace rummy::testing {

struct ShownMessage {
    std::string text;
    std::string title;
    MsgIcon icon;
    MsgButtons buttons;
};

class RecordingMessages : public MessagePort {
  public:
    std::vector<ShownMessage> shown;
    std::vector<MsgAnswer> answers;  // consumed in order; then the first button

    MsgAnswer showMessage(const std::string& text, const std::string& title, MsgIcon icon,
                          MsgButtons buttons) override {
        shown.push_back({text, title, icon, buttons});
        if (!answers.empty()) {
            MsgAnswer a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
};

}  // namespace rummy::testing
