#include "tests/support/message_box_recorder.h"

namespace testing_support {

MessageBoxRecorder::MessageBoxRecorder() {
    platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
        boxes_.push_back(request);
        if (answers_.empty())
            return platform::defaultButton(request.flags);
        int16_t button = answers_.front();
        answers_.pop_front();
        return button;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    platform::setMessageBoxHandler({});
}

std::vector<std::string> MessageBoxRecorder::texts() const {
    std::vector<std::string> out;
    for (const auto& box : boxes_)
        out.push_back(box.text);
    return out;
}

} // namespace testing_support
