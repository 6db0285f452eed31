#pragma once
// What tarvelin-gen says about files: the system's reason a file or folder cannot be read, and
// the store's own messages, held while it works so that they follow the tool's line naming
// the file.
#include <optional>
#include <string>

// strerror's words for why the file cannot be opened for reading (a folder cannot be read as
// a file either); nothing when it can.
std::optional<std::string> unreadableFileReason(const std::string& path);
// The same for a folder to be listed and entered.
std::optional<std::string> unusableFolderReason(const std::string& path);

// While one lives, the message boxes of the store and the library are held rather than written
// to standard error; text() gives them, one a line in UTF-8, as they would have been written.
class HeldMessages {
  public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};
