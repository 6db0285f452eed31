#pragma once
// Looks for passwords anywhere in the readable memory of this very process (/proc/self/maps,
// /proc/self/mem): the heap with its freed blocks, the stacks, every mapping. A password is
// looked for as 1252 bytes, as UTF-8, as UTF-16 and as the numbers a die hands out (one
// character in each 32-bit word, in either order). The scan keeps the passwords it looks for
// only masked, so that it finds no copy of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class MemoryScan {
  public:
    // Remembers a password (1252) under a label saying where it came from; passwords shorter
    // than minimumLength are left out, as too likely to turn up by chance.
    void add(std::string_view password, const std::string& label);
    // Passwords that may be present (the batch shown, the copy on the clipboard): a
    // remembered password that lies inside one of them is not looked for.
    void allow(std::string_view text);

    struct Found {
        std::string label;  // the password's label
        std::string form;   // "1252", "UTF-8", "UTF-16" or "die"
        std::string region; // the mapping's name ([heap], [stack], a file, or "anonymous")
        uintptr_t address;
    };
    // Every place where a remembered password (not allowed) lies.
    std::vector<Found> scan() const;
    // The first `most` places found, one a line, after their count: for a failure's message.
    static std::string told(const std::vector<Found>& found, std::size_t most = 40);
    std::size_t looked() const { return passwords_.size(); }

    std::size_t minimumLength = 7;

  private:
    struct Password {
        std::string masked; // 1252, each byte masked
        std::string label;
    };
    std::vector<Password> passwords_;
    std::vector<std::string> allowed_; // masked
};

} // namespace testing_support
