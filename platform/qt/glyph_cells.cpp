#include "platform/qt/glyph_cells.h"

#include "platform/text.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QTextLayout>

namespace platform::qt {

GlyphCells::GlyphCells(const QFont& font)
    : font_(font), fixedPitch_(QFontInfo(font).fixedPitch()), raw_(QRawFont::fromFont(font)) {}

const GlyphCells::Cell& GlyphCells::cell(unsigned char byte) {
    Cell& c = cells_[byte];
    if (c.known) {
        return c;
    }
    c.known = true;
    const QChar ch(static_cast<char16_t>(platform::cp1252ToCodePoint(byte)));
    // A control character, or one that the layout hides or shows by its neighbours (the soft
    // hyphen), is not a glyph of its own.
    const QChar::Category category = ch.category();
    if (!fixedPitch_ || !raw_.isValid() || category == QChar::Other_Control ||
        category == QChar::Other_Format || ch.isSurrogate()) {
        return c;
    }
    QTextLayout layout(QString(ch), font_);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const QList<QGlyphRun> runs = line.glyphRuns();
    // One glyph of the font itself (not of a font standing in for it), at the line's start.
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1 || !(runs[0].rawFont() == raw_) ||
        runs[0].positions()[0].x() != 0) {
        return c;
    }
    if (ascent_ == 0) {
        ascent_ = line.ascent();
    }
    if (line.ascent() != ascent_) {
        return c;
    }
    c.glyph = runs[0].glyphIndexes()[0];
    c.y = runs[0].positions()[0].y();
    c.advance64 = static_cast<int32_t>(qRound(line.horizontalAdvance() * 64));
    c.usable = true;
    return c;
}

bool GlyphCells::lay(std::string_view text, GlyphLine* line) {
    line->glyphs.clear();
    line->positions.clear();
    int32_t at = 0;
    for (const char byte : text) {
        const Cell& c = cell(static_cast<unsigned char>(byte));
        if (!c.usable) {
            return false;
        }
        line->glyphs.append(c.glyph);
        line->positions.append(QPointF(at / 64.0, c.y));
        at += c.advance64;
    }
    line->advance = at / 64.0;
    line->ascent = ascent_;
    return true;
}

} // namespace platform::qt
