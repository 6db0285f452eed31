#pragma once
// The span in which a text token of lParam names its text (see textParam in dialog.h).
#include "platform/types.h"

namespace platform::ui {

// Opens the token that lParam holds, if it holds one, for the life of the object; when the
// outermost scope of a token ends, the token is retired and names nothing any more.
// SendMessage makes one for every call.
class TextTokenScope {
  public:
    explicit TextTokenScope(LPARAM lParam);
    ~TextTokenScope();
    TextTokenScope(const TextTokenScope&) = delete;
    TextTokenScope& operator=(const TextTokenScope&) = delete;

  private:
    LPARAM token_ = 0;
};

} // namespace platform::ui
