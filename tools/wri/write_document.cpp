// Layout of the file, in 128-byte pages:
//   page 0            header: magic, tool word, fcMac (text end as a file offset), the page
//                     numbers of the paragraph pages and of the tables, pnMac (page count)
//   pages 1...        the text, from offset 128 to fcMac, the last page padded with zeros
//   pnChar...         character property pages; pnChar = (fcMac + 127) / 128
//   pnPara...         paragraph property pages
//   pnFfntb           the font table
// A property page starts with fcFirst (4 bytes), then FODs of 6 bytes each (fcLim, 4 bytes,
// and bfprop, 2 bytes: the offset of the FPROP from byte 4), then the FPROPs (a count byte and
// that many property bytes), with the number of FODs in byte 127. The FODs together cover the
// text without a gap, and there is exactly one paragraph FOD for each paragraph. No section or
// page table is written: the section takes the default page and margins.
#include "tools/wri/write_document.h"
#include <algorithm>

namespace wri {
namespace {
using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, std::size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void put32(Bytes& out, std::size_t at, uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

struct Span {
    uint32_t fcLim; // file offset just past the span
    Bytes prop;     // the property bytes of its FPROP
};

// A character property: byte 0 is ignored by readers; byte 1 holds bold (bit 0), italic
// (bit 1) and the low six bits of the font code; byte 2 the size in half points.
Bytes characterProperty(const Run& run) {
    const auto flags =
        static_cast<uint8_t>((run.bold ? 1 : 0) | (run.italic ? 2 : 0) | ((run.font & 0x3F) << 2));
    return {1, flags, run.halfPoints};
}

// A paragraph property: the fixed first byte 61, justification, the fixed word 30, the right,
// left and first-line indents and the line spacing in twips (240 is single spacing).
Bytes paragraphProperty(const Paragraph& p) {
    Bytes b(12, 0);
    b[0] = 61;
    b[1] = p.justification;
    put16(b, 2, 30);
    put16(b, 4, 0);
    put16(b, 6, static_cast<uint16_t>(p.leftIndent));
    put16(b, 8, static_cast<uint16_t>(p.firstLineIndent));
    put16(b, 10, 240);
    return b;
}

// Packs the spans into property pages; FPROPs are shared within a page and fill it from the
// end, the FODs from the start.
Bytes propertyPages(const std::vector<Span>& spans) {
    Bytes out;
    std::size_t next = 0;
    uint32_t fcFirst = static_cast<uint32_t>(kPage);
    while (next < spans.size()) {
        Bytes page(kPage, 0);
        put32(page, 0, fcFirst);
        std::vector<std::pair<Bytes, std::size_t>> props; // property and its offset in page
        std::size_t fodEnd = 4;
        std::size_t propStart = kPage - 1;
        uint8_t count = 0;
        while (next < spans.size()) {
            const Span& s = spans[next];
            auto found = std::find_if(props.begin(), props.end(),
                                      [&](const auto& p) { return p.first == s.prop; });
            const std::size_t needed = 6 + (found == props.end() ? 1 + s.prop.size() : 0);
            if (fodEnd + needed > propStart) {
                break;
            }
            std::size_t at;
            if (found == props.end()) {
                propStart -= 1 + s.prop.size();
                page[propStart] = static_cast<uint8_t>(s.prop.size());
                std::copy(s.prop.begin(), s.prop.end(),
                          page.begin() + static_cast<long>(propStart) + 1);
                props.emplace_back(s.prop, propStart);
                at = propStart;
            } else {
                at = found->second;
            }
            put32(page, fodEnd, s.fcLim);
            put16(page, fodEnd + 4, static_cast<uint32_t>(at - 4));
            fodEnd += 6;
            ++count;
            fcFirst = s.fcLim;
            ++next;
        }
        page[kPage - 1] = count;
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

// The font table: the number of fonts, then for each the byte count of what follows the count
// word, the family byte and the zero-terminated name; a count word of 0 ends the table.
Bytes fontTable(const std::vector<Font>& fonts) {
    Bytes out(2, 0);
    put16(out, 0, static_cast<uint32_t>(fonts.size()));
    for (const Font& f : fonts) {
        const std::size_t at = out.size();
        out.resize(at + 2);
        put16(out, at, static_cast<uint32_t>(f.name.size() + 2));
        out.push_back(f.family);
        out.insert(out.end(), f.name.begin(), f.name.end());
        out.push_back(0);
    }
    out.resize(out.size() + 2, 0);
    out.resize((out.size() + kPage - 1) / kPage * kPage, 0);
    return out;
}
} // namespace

std::vector<uint8_t> writeDocument(const Document& document) {
    Bytes text;
    std::vector<Span> characters;
    std::vector<Span> paragraphs;
    const Run plain;
    for (const Paragraph& p : document.paragraphs) {
        for (const Run& run : p.runs) {
            text.insert(text.end(), run.text.begin(), run.text.end());
            characters.push_back(
                {static_cast<uint32_t>(kPage + text.size()), characterProperty(run)});
        }
        text.push_back('\r');
        text.push_back('\n');
        // The paragraph mark takes the look of the paragraph's last run.
        const Run& last = p.runs.empty() ? plain : p.runs.back();
        const uint32_t fcLim = static_cast<uint32_t>(kPage + text.size());
        if (!characters.empty() && characters.back().prop == characterProperty(last)) {
            characters.back().fcLim = fcLim;
        } else {
            characters.push_back({fcLim, characterProperty(last)});
        }
        paragraphs.push_back({fcLim, paragraphProperty(p)});
    }
    const auto fcMac = static_cast<uint32_t>(kPage + text.size());
    Bytes out(kPage, 0);
    out.insert(out.end(), text.begin(), text.end());
    out.resize((out.size() + kPage - 1) / kPage * kPage, 0);
    const Bytes charPages = propertyPages(characters);
    out.insert(out.end(), charPages.begin(), charPages.end());
    const auto pnPara = static_cast<uint32_t>(out.size() / kPage);
    const Bytes paraPages = propertyPages(paragraphs);
    out.insert(out.end(), paraPages.begin(), paraPages.end());
    const auto pnFfntb = static_cast<uint32_t>(out.size() / kPage);
    const Bytes fonts = fontTable(document.fonts);
    out.insert(out.end(), fonts.begin(), fonts.end());

    put16(out, 0, kMagic);
    put16(out, 4, kToolWord);
    put32(out, 14, fcMac);
    put16(out, 18, pnPara);
    // No footnote, section or page tables: each of their page numbers is the next table's.
    for (std::size_t word = 10; word <= 14; ++word) {
        put16(out, word * 2, pnFfntb);
    }
    put16(out, 96, static_cast<uint32_t>(out.size() / kPage));
    return out;
}
} // namespace wri
