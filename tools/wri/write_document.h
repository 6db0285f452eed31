#pragma once
// A writer of Write documents: a 128-byte header, the text in 128-byte pages, then pages of
// character and paragraph properties and a font table. Text is code page 1252.
#include "platform/write_document_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wri {
struct Run {
    std::string text;
    bool bold = false;
    bool italic = false;
    uint8_t halfPoints = 24; // font size in half points
    uint8_t font = 0;        // index into Document::fonts
};

struct Paragraph {
    std::vector<Run> runs;       // an empty list is an empty line
    uint8_t justification = 0;   // 0 left, 1 centred, 2 right, 3 both
    int16_t leftIndent = 0;      // twips
    int16_t firstLineIndent = 0; // twips, relative to leftIndent
};

struct Font {
    std::string name;
    uint8_t family; // 0x10 roman, 0x20 swiss, 0x30 modern
};

struct Document {
    std::vector<Font> fonts;
    std::vector<Paragraph> paragraphs;
};

// The bytes of the document. Each paragraph ends with a carriage return and a line feed.
std::vector<uint8_t> writeDocument(const Document& document);

// Constants of the format, the reader's own.
inline constexpr uint16_t kMagic = platform::kWriteMagic;
inline constexpr uint16_t kToolWord = platform::kWriteToolWord;
inline constexpr std::size_t kPage = platform::kWritePage;
} // namespace wri
