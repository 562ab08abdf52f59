/*
 * Splits text into lines at line breaks, and also where the measured width passes the set width
 * when word wrap is on and a font is given. It also shares the spare width of a justified line
 * among its spaces. splitTextLines works on runs of offsets into the text and copies out each
 * run's text only at the end.
 */
#include "engine/scene/TextLayout.h"

#include <cmath>
#include <utility>

#include "engine/video/textures/FontBase.h"

namespace {

// A line being split: a run of the text.
struct LineRun {
    uint32_t start;
    uint32_t length;
    // Set on the run that a line break ends, not on the one it starts.
    bool hardBreak;
};

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Moves the start past leading blanks and shortens the length past trailing ones, so start still
// indexes the source text.
void trimRun(const CStringW& text, LineRun& run) {
    while (run.length > 0 && isBlank(text[run.start])) {
        ++run.start;
        --run.length;
    }
    while (run.length > 0 && isBlank(text[run.start + run.length - 1]))
        --run.length;
}

} // namespace

// There is always at least one line: empty text gives one empty line, and text ending in a break
// gives an empty last line. A line with no space or hyphen is never cut, however wide it is.
void splitTextLines(const CStringW& text, const TextSplitSettings& settings,
                    CArray<TextLine>& lines) {
    const bool wraps = settings.wordWrap && settings.font != nullptr;
    CArray<LineRun> runs;
    runs.append({0, 0, false});
    float lineWidth = 0;
    // The last place the line may be cut: the length it keeps and where reading goes on; none
    // while keep is -1.
    int64_t keep = -1;
    uint32_t resume = 0;
    const uint32_t length = text.length();
    for (uint32_t i = 0; i < length; ++i) {
        char16_t c = text[i];
        // CR LF counts as one break: the loop steps onto the LF, and the next run starts after it.
        if (c == u'\r' && i + 1 < length && text[i + 1] == u'\n')
            c = text[++i];
        if (c == u'\r' || c == u'\n') {
            runs[runs.size() - 1].hardBreak = true;
            runs.append({i + 1, 0, false});
            lineWidth = 0;
            keep = -1;
            continue;
        }
        LineRun& run = runs[runs.size() - 1];
        if (wraps) {
            lineWidth +=
                (settings.font->getGlyphExtent(c, false).x + settings.spacing) * settings.scale;
            // Cut at the last break point and restart reading at resume, so the characters after
            // it are measured again on the new line. Example: "ab cd", with room for "ab c" but
            // not "ab cd", is cut at the space to "ab", and the next line starts at "c".
            if (lineWidth > settings.width && keep >= 0) {
                run.length = uint32_t(keep);
                runs.append({resume, 0, false});
                // resume is at least 1, so this can't wrap, and the loop's increment lands back on
                // resume.
                i = resume - 1;
                lineWidth = 0;
                keep = -1;
                continue;
            }
        }
        if (c == u' ' || c == u'-') {
            // A space is left off the cut line; a hyphen stays on it.
            keep = c == u' ' ? run.length : run.length + 1;
            resume = i + 1;
        }
        ++run.length;
    }
    lines.clear();
    for (LineRun& run : runs) {
        if (settings.trim)
            trimRun(text, run);
        TextLine line;
        line.text.assign(text.c_str() + run.start, run.length);
        line.start = run.start;
        line.hardBreak = run.hardBreak;
        lines.append(std::move(line));
    }
}

// Each space gets the free width divided among them, rounded to a whole number. When the width
// runs out, the last share given is cut back by the overrun and no more are given. Example: 11
// over 3 spaces gives 4, 4, then 4 less 1. Width left once every space has its share is not given
// out: 10 over 3 gives 3 each. No spaces gives no extras.
void shareJustificationWidth(float freeWidth, uint32_t spaceCount, CArray<float>& extras) {
    extras.clear();
    if (spaceCount == 0)
        return;
    const float share = std::floor(freeWidth / float(spaceCount) + 0.5f);
    while (extras.size() < spaceCount) {
        extras.append(share);
        freeWidth -= share;
        if (freeWidth <= 0) {
            extras[extras.size() - 1] += freeWidth;
            return;
        }
    }
}
