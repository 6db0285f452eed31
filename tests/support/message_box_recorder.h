#pragma once
// Records every message box shown while it lives and answers them from a script; once the
// script runs out, a box gets its default button.
#include "platform/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace testing_support {

class MessageBoxRecorder {
  public:
    MessageBoxRecorder();  // installs itself as the message-box handler
    ~MessageBoxRecorder(); // restores the standard-error answer
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Queues answers (IDOK, IDCANCEL, ...) for the next boxes, in order.
    void answer(int16_t button) { answers_.push_back(button); }
    void answer(std::initializer_list<int16_t> buttons) {
        answers_.insert(answers_.end(), buttons);
    }
    const std::vector<platform::MessageBoxRequest>& boxes() const { return boxes_; }
    // The texts of the boxes shown, in order: handy for comparing with a list.
    std::vector<std::string> texts() const;
    void clear() { boxes_.clear(); }

  private:
    std::deque<int16_t> answers_;
    std::vector<platform::MessageBoxRequest> boxes_;
};

} // namespace testing_support
