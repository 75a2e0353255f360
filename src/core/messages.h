// The message box the game code shows through. The windows implement it with
// real boxes; tests and the simulator answer by rule.
#pragma once

#include <string>

namespace rummy {

enum class MsgIcon { None, Critical, Question, Warning, Information };
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class MessagePort {
  public:
    virtual ~MessagePort() = default;
    virtual MsgAnswer showMessage(const std::string& text, const std::string& title, MsgIcon icon,
                                  MsgButtons buttons) = 0;
};

// Answers every box with its first button (OK or Yes) and shows nothing.
class SilentMessages : public MessagePort {
  public:
    MsgAnswer showMessage(const std::string&, const std::string&, MsgIcon,
                          MsgButtons buttons) override {
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
};

}  // namespace rummy
