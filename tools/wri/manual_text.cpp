#include "tools/wri/manual_text.h"
#include <sstream>

namespace wri {
namespace {
constexpr uint8_t kBodySize = 22;    // 11 points
constexpr uint8_t kHeadingSize = 28; // 14 points
constexpr uint8_t kTitleSize = 36;   // 18 points
constexpr char kBullet = '\x95';     // the bullet of code page 1252

Paragraph paragraph(std::string text, uint8_t size, bool bold) {
    Paragraph p;
    p.runs.push_back({std::move(text), bold, false, size, 0});
    return p;
}

bool startsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}
} // namespace

Document manualDocument(std::string_view source) {
    Document doc;
    doc.fonts.push_back({"DejaVu Sans", 0x20});
    std::vector<Paragraph>& out = doc.paragraphs;
    std::string pending; // the paragraph or list item being gathered
    bool pendingItem = false;
    bool blockEnded = false; // a blank line since the last block
    auto flush = [&] {
        if (pending.empty()) {
            return;
        }
        Paragraph p = paragraph(pendingItem ? std::string{kBullet, ' '} + pending : pending,
                                kBodySize, false);
        if (pendingItem) {
            p.leftIndent = 540;
            p.firstLineIndent = -220;
        }
        out.push_back(std::move(p));
        pending.clear();
    };
    // An empty line between blocks, as in a typed letter.
    auto startBlock = [&] {
        if (!out.empty() && blockEnded) {
            out.emplace_back();
        }
        blockEnded = false;
    };
    std::istringstream lines{std::string(source)};
    std::string raw;
    while (std::getline(lines, raw)) {
        const std::string_view line = trimmed(raw);
        const bool indented = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
        if (line.empty()) {
            flush();
            blockEnded = true;
        } else if (startsWith(line, "## ") || startsWith(line, "# ")) {
            flush();
            startBlock();
            const bool title = startsWith(line, "# ");
            Paragraph p = paragraph(std::string(line.substr(title ? 2 : 3)),
                                    title ? kTitleSize : kHeadingSize, true);
            p.justification = title ? 1 : 0;
            out.push_back(std::move(p));
            blockEnded = title;
        } else if (startsWith(line, "- ")) {
            flush();
            if (!pendingItem) {
                startBlock();
            }
            pending = std::string(line.substr(2));
            pendingItem = true;
        } else if (indented && pendingItem && !pending.empty()) {
            pending += ' ';
            pending += line;
        } else {
            if (pending.empty()) {
                if (pendingItem) {
                    blockEnded = true;
                }
                pendingItem = false;
                startBlock();
            } else {
                pending += ' ';
            }
            pending += line;
        }
    }
    flush();
    return doc;
}
} // namespace wri
