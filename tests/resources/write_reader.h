#pragma once
// A reader of Write documents for the tests, written from the file format and sharing nothing
// with the writer in tools/wri: it checks the header, the property pages and the font table as
// a word processor relies on them, and gives the paragraphs with their text and looks.
//
// The format: page 0 is the header; the text runs from byte 128 to fcMac; the character
// property pages follow the text, from page (fcMac + 127) / 128 up to pnPara; the paragraph
// property pages run from pnPara up to pnFntb; the font table is at pnFfntb; pnMac pages in
// all. A property page holds fcFirst (4 bytes), then FODs (fcLim, 4 bytes, and bfprop,
// 2 bytes: where the FPROP lies, counted from byte 4, or 0xFFFF for the defaults), the FPROPs
// (a count byte, then that many bytes of the property), and in byte 127 the number of FODs.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace write_reader {

struct Paragraph {
    std::string text;          // code page 1252, without the closing carriage return and line feed
    bool bold = false;         // the first character's
    bool italic = false;       // the first character's
    uint8_t halfPoints = 24;   // the first character's size
    uint8_t justification = 0; // 0 left, 1 centred, 2 right, 3 both
    int16_t leftIndent = 0;    // twips
};

struct Document {
    std::string error; // empty when the file was read
    std::vector<Paragraph> paragraphs;
    std::vector<std::string> fonts;
};

namespace detail {
inline uint32_t word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}
inline uint32_t dword(std::span<const uint8_t> b, std::size_t at) {
    return word(b, at) | (word(b, at + 2) << 16);
}

struct Span {
    uint32_t fcLim;
    std::vector<uint8_t> property; // the FPROP's bytes; empty: the defaults
};

// The FODs of the property pages [first, end); they must cover 128 to fcMac without a gap.
inline std::string readSpans(std::span<const uint8_t> b, uint32_t first, uint32_t end,
                             uint32_t fcMac, std::vector<Span>& spans) {
    uint32_t expected = 128;
    for (uint32_t pn = first; pn < end; ++pn) {
        const std::size_t page = static_cast<std::size_t>(pn) * 128;
        if (dword(b, page) != expected) {
            return "page " + std::to_string(pn) + " does not start where the last one ended";
        }
        const uint8_t count = b[page + 127];
        if (count == 0 || 4u + 6u * count > 127u) {
            return "page " + std::to_string(pn) + " has a bad number of FODs";
        }
        for (uint8_t i = 0; i < count; ++i) {
            const std::size_t fod = page + 4 + 6u * i;
            const uint32_t fcLim = dword(b, fod);
            const uint32_t bfprop = word(b, fod + 4);
            if (fcLim <= expected || fcLim > fcMac) {
                return "page " + std::to_string(pn) + " has FODs out of order";
            }
            Span s{fcLim, {}};
            if (bfprop != 0xFFFF) {
                const std::size_t at = page + 4 + bfprop;
                if (bfprop < 6u * count || at >= page + 127 || at + 1 + b[at] > page + 127) {
                    return "page " + std::to_string(pn) + " has an FPROP outside its room";
                }
                s.property.assign(b.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                  b.begin() + static_cast<std::ptrdiff_t>(at + 1 + b[at]));
            }
            spans.push_back(std::move(s));
            expected = fcLim;
        }
    }
    if (expected != fcMac) {
        return "the properties do not reach the end of the text";
    }
    return {};
}

inline const Span& spanAt(const std::vector<Span>& spans, uint32_t fc) {
    for (const Span& s : spans) {
        if (fc < s.fcLim) {
            return s;
        }
    }
    return spans.back();
}

inline uint8_t byteOr(const std::vector<uint8_t>& p, std::size_t i, uint8_t fallback) {
    return i < p.size() ? p[i] : fallback;
}
} // namespace detail

inline Document read(std::span<const uint8_t> b) {
    using detail::dword;
    using detail::word;
    Document doc;
    if (b.size() < 256 || b.size() % 128 != 0) {
        doc.error = "the file is not a whole number of 128-byte pages";
        return doc;
    }
    const uint32_t ident = word(b, 0);
    if ((ident != 0xBE31 && ident != 0xBE32) || word(b, 2) != 0 || word(b, 4) != 0xAB00) {
        doc.error = "no Write header";
        return doc;
    }
    for (std::size_t w = 3; w <= 6; ++w) {
        if (word(b, w * 2) != 0) {
            doc.error = "reserved header words are not zero";
            return doc;
        }
    }
    const uint32_t fcMac = dword(b, 14);
    const uint32_t pnPara = word(b, 18);
    const uint32_t pnFntb = word(b, 20);
    const uint32_t pnSep = word(b, 22);
    const uint32_t pnSetb = word(b, 24);
    const uint32_t pnPgtb = word(b, 26);
    const uint32_t pnFfntb = word(b, 28);
    const uint32_t pnMac = word(b, 96);
    const uint32_t pnChar = (fcMac + 127) / 128;
    if (fcMac < 128 || pnMac * 128 != b.size()) {
        doc.error = "the text or the page count does not match the file";
        return doc;
    }
    if (!(pnChar < pnPara && pnPara < pnFntb && pnFntb <= pnSep && pnSep <= pnSetb &&
          pnSetb <= pnPgtb && pnPgtb <= pnFfntb && pnFfntb < pnMac)) {
        doc.error = "the page numbers of the header are out of order";
        return doc;
    }
    std::vector<detail::Span> characters;
    std::vector<detail::Span> paragraphs;
    doc.error = detail::readSpans(b, pnChar, pnPara, fcMac, characters);
    if (doc.error.empty()) {
        doc.error = detail::readSpans(b, pnPara, pnFntb, fcMac, paragraphs);
    }
    if (!doc.error.empty()) {
        return doc;
    }
    // The font table: a count, then entries of a size word (0: the end, 0xFFFF: on the next
    // page), a family byte and a zero-terminated name.
    std::size_t at = static_cast<std::size_t>(pnFfntb) * 128;
    const uint32_t fontCount = word(b, at);
    at += 2;
    while (doc.fonts.size() < fontCount) {
        const uint32_t size = word(b, at);
        if (size == 0) {
            break;
        }
        if (size == 0xFFFF) {
            at = (at / 128 + 1) * 128;
            continue;
        }
        if (at + 2 + size > b.size()) {
            doc.error = "a font runs past the end of the file";
            return doc;
        }
        std::string name;
        for (std::size_t i = at + 3; i < at + 2 + size && b[i] != 0; ++i) {
            name += static_cast<char>(b[i]);
        }
        doc.fonts.push_back(name);
        at += 2 + size;
    }
    if (doc.fonts.empty()) {
        doc.error = "no font in the font table";
        return doc;
    }
    // The paragraphs: each paragraph FOD ends one, just past its carriage return and line feed.
    uint32_t start = 128;
    for (const detail::Span& p : paragraphs) {
        if (p.fcLim < start + 2 || b[p.fcLim - 2] != '\r' || b[p.fcLim - 1] != '\n') {
            doc.error = "a paragraph does not end with a carriage return and a line feed";
            return doc;
        }
        Paragraph out;
        for (uint32_t fc = start; fc < p.fcLim - 2; ++fc) {
            const char c = static_cast<char>(b[fc]);
            if (c == '\r' || c == '\n') {
                doc.error = "a line break inside a paragraph";
                return doc;
            }
            if (c != '\x1F') { // an optional hyphen shows only at the end of a line
                out.text += c;
            }
        }
        // Character property: byte 1 holds bold (bit 0) and italic (bit 1); byte 2 the size.
        const std::vector<uint8_t>& chp = detail::spanAt(characters, start).property;
        const uint8_t flags = detail::byteOr(chp, 1, 0);
        out.bold = (flags & 1) != 0;
        out.italic = (flags & 2) != 0;
        out.halfPoints = detail::byteOr(chp, 2, 24);
        // Paragraph property: byte 1 the justification, bytes 6 and 7 the left indent; byte 16
        // marks running heads and pictures, which are not body text.
        out.justification = static_cast<uint8_t>(detail::byteOr(p.property, 1, 0) & 3);
        out.leftIndent = static_cast<int16_t>(detail::byteOr(p.property, 6, 0) |
                                              (detail::byteOr(p.property, 7, 0) << 8));
        if (detail::byteOr(p.property, 16, 0) == 0) {
            doc.paragraphs.push_back(std::move(out));
        }
        start = p.fcLim;
    }
    if (start != fcMac) {
        doc.error = "text after the last paragraph";
    }
    return doc;
}

} // namespace write_reader
