#pragma once
// The glyph of each 1252 character in a fixed-pitch font, found once by laying the character out
// alone, so that a line of such characters is drawn from its glyphs without shaping it again.
// In a fixed-pitch font a character's glyph and advance do not depend on its neighbours: the
// glyphs put side by side are the glyphs the toolkit's layout of the whole line gives, at the
// same places, and draw the same pixels.
#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QVarLengthArray>

#include <array>
#include <cstdint>
#include <string_view>

namespace platform::qt {

// One line of text as glyphs of one font, placed from the line's origin.
struct GlyphLine {
    QVarLengthArray<quint32, 32> glyphs;
    QVarLengthArray<QPointF, 32> positions;
    qreal advance = 0; // the line's width
    qreal ascent = 0;  // the baseline below the line's top
};

class GlyphCells {
  public:
    // For `font` as the toolkit resolves it; a font that is not fixed-pitch has no cells, and
    // every line of it needs the full layout.
    explicit GlyphCells(const QFont& font);
    // The line of 1252 text from its characters' glyphs; false when a character needs the
    // full layout (a character outside the font, an invisible or control character).
    bool lay(std::string_view text, GlyphLine* line);
    // The font the glyphs are of.
    const QRawFont& rawFont() const { return raw_; }

  private:
    struct Cell {
        bool known = false;  // laid out already
        bool usable = false; // drawn from its glyph
        quint32 glyph = 0;
        qreal y = 0;           // the glyph's baseline below the line's top
        int32_t advance64 = 0; // in 64ths of a pixel, as the toolkit adds advances up
    };
    const Cell& cell(unsigned char byte);

    QFont font_;
    bool fixedPitch_ = false;
    QRawFont raw_;
    qreal ascent_ = 0;
    std::array<Cell, 256> cells_{};
};

} // namespace platform::qt
