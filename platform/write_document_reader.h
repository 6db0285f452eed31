#pragma once
// A reader of Write documents, for the program's own view of its manual: the text with its
// paragraphs and the look of each run. A document that does not hold together is not read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
// The format's constants, which the manual's writer shares.
inline constexpr std::size_t kWritePage = 128;
inline constexpr uint16_t kWriteMagic = 0xBE31;
inline constexpr uint16_t kWriteMagicWithObjects = 0xBE32;
inline constexpr uint16_t kWriteToolWord = 0xAB00;

struct WriteRun {
    std::string text; // code page 1252
    bool bold = false;
    bool italic = false;
    uint8_t halfPoints = 24; // font size in half points
};

struct WriteParagraph {
    std::vector<WriteRun> runs; // none for an empty line
    uint8_t justification = 0;  // 0 left, 1 centred, 2 right, 3 both
    int16_t leftIndent = 0;     // twips
    int16_t firstLineIndent = 0;
};

std::optional<std::vector<WriteParagraph>> readWriteDocument(const std::vector<uint8_t>& bytes);
// Nothing when the file is missing, unreadable, larger than a manual can be or damaged.
std::optional<std::vector<WriteParagraph>> readWriteFile(const std::string& hostPath);
} // namespace platform
