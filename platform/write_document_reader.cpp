// A Write document is read in 128-byte pages: the header (page 0) gives the end of the text
// (fcMac, a file offset; the text starts at 128), the first page of paragraph properties
// (pnPara), the first page after them (pnFntb) and the page count (pnMac); the character
// property pages run from the page after the text to pnPara. Each property page holds fcFirst,
// then FODs of 6 bytes (fcLim, and bfprop, the offset of the FPROP from byte 4, 0xFFFF for the
// defaults), with the FOD count in byte 127; an FPROP is a count byte and that many property
// bytes, the rest defaulting. Runs end where a character FOD ends, paragraphs where a paragraph
// FOD ends.
#include "platform/write_document_reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
constexpr std::size_t kPage = kWritePage;
constexpr std::size_t kMostBytes = 16u << 20; // far more than any manual

using Bytes = std::vector<uint8_t>;

uint16_t word(const Bytes& b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t dword(const Bytes& b, std::size_t at) {
    return word(b, at) | (static_cast<uint32_t>(word(b, at + 2)) << 16);
}

struct Span {
    uint32_t fcLim;
    Bytes prop; // the FPROP's bytes, without its count
};

// The spans of the property pages [first, end), in order; nothing when one does not hold
// together (a FOD beyond the page, spans that go backwards or past the text).
std::optional<std::vector<Span>> spans(const Bytes& b, std::size_t first, std::size_t end,
                                       uint32_t fcMac) {
    std::vector<Span> out;
    uint32_t last = kPage;
    for (std::size_t page = first; page < end; ++page) {
        const std::size_t base = page * kPage;
        const uint8_t count = b[base + kPage - 1];
        if (4 + std::size_t{count} * 6 > kPage - 1) {
            return std::nullopt;
        }
        for (std::size_t f = 0; f < count; ++f) {
            const std::size_t fod = base + 4 + f * 6;
            Span span{dword(b, fod), {}};
            const uint16_t bfprop = word(b, fod + 4);
            if (span.fcLim <= last || span.fcLim > fcMac) {
                return std::nullopt;
            }
            if (bfprop != 0xFFFF) {
                const std::size_t at = 4 + std::size_t{bfprop};
                if (at >= kPage - 1 || at + 1 + b[base + at] > kPage - 1) {
                    return std::nullopt;
                }
                span.prop.assign(b.begin() + static_cast<long>(base + at + 1),
                                 b.begin() + static_cast<long>(base + at + 1 + b[base + at]));
            }
            last = span.fcLim;
            out.push_back(std::move(span));
        }
    }
    return out;
}

uint8_t propByte(const Bytes& prop, std::size_t at, uint8_t otherwise) {
    return at < prop.size() ? prop[at] : otherwise;
}

WriteRun runOf(const Span& s) {
    WriteRun run;
    const uint8_t flags = propByte(s.prop, 1, 0);
    run.bold = (flags & 1) != 0;
    run.italic = (flags & 2) != 0;
    run.halfPoints = propByte(s.prop, 2, 24);
    return run;
}

WriteParagraph paragraphOf(const Span& s) {
    WriteParagraph p;
    p.justification = static_cast<uint8_t>(propByte(s.prop, 1, 0) & 3);
    p.leftIndent = static_cast<int16_t>(propByte(s.prop, 6, 0) | (propByte(s.prop, 7, 0) << 8));
    p.firstLineIndent =
        static_cast<int16_t>(propByte(s.prop, 8, 0) | (propByte(s.prop, 9, 0) << 8));
    return p;
}

// The characters of a run that are shown: the paragraph's end, soft hyphens and the
// page-number and page-break marks are not.
void appendShown(std::string& to, uint8_t c) {
    if (c == '\r' || c == '\n' || c == 0x1F || c == 0x01 || c == 0x0C || c == 0) {
        return;
    }
    to += static_cast<char>(c == '\t' ? ' ' : c);
}
} // namespace

std::optional<std::vector<WriteParagraph>> readWriteDocument(const Bytes& b) {
    if (b.size() < kPage || b.size() % kPage != 0) {
        return std::nullopt;
    }
    const uint16_t magic = word(b, 0);
    if ((magic != kWriteMagic && magic != kWriteMagicWithObjects) || word(b, 4) != kWriteToolWord) {
        return std::nullopt;
    }
    const uint32_t fcMac = dword(b, 14);
    const std::size_t pages = b.size() / kPage;
    const std::size_t pnChar = (std::size_t{fcMac} + kPage - 1) / kPage;
    const std::size_t pnPara = word(b, 18);
    const std::size_t pnFntb = word(b, 20);
    // pnMac, the page count, tells a document cut short.
    if (fcMac < kPage || pnChar > pnPara || pnPara > pnFntb || pnFntb > pages ||
        word(b, 96) != pages) {
        return std::nullopt;
    }
    const auto characters = spans(b, pnChar, pnPara, fcMac);
    const auto paragraphs = spans(b, pnPara, pnFntb, fcMac);
    if (!characters || !paragraphs) {
        return std::nullopt;
    }
    std::vector<WriteParagraph> out;
    std::size_t c = 0;
    uint32_t at = kPage;
    for (const Span& ps : *paragraphs) {
        WriteParagraph p = paragraphOf(ps);
        while (at < ps.fcLim) {
            // The character span that holds `at`; the defaults where none is given.
            while (c < characters->size() && (*characters)[c].fcLim <= at) {
                ++c;
            }
            const Span plain{fcMac, {}};
            const Span& cs = c < characters->size() ? (*characters)[c] : plain;
            const uint32_t end = std::min(cs.fcLim, ps.fcLim);
            WriteRun run = runOf(cs);
            for (; at < end; ++at) {
                appendShown(run.text, b[at]);
            }
            if (!run.text.empty()) {
                p.runs.push_back(std::move(run));
            }
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::optional<std::vector<WriteParagraph>> readWriteFile(const std::string& hostPath) {
    const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    Bytes bytes;
    bool whole = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                 static_cast<std::size_t>(st.st_size) <= kMostBytes;
    if (whole) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                whole = false;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    close(fd);
    return whole ? readWriteDocument(bytes) : std::nullopt;
}
} // namespace platform
