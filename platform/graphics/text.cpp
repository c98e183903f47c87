/*
 * Keeps attribute runs in step with their text while ranges are restyled, joined or cut out. The
 * three public setters go through apply(), which splits runs at the range's ends, changes those
 * inside and merges equal neighbours again. The runs stay ordered, without gaps or empty entries;
 * comparison relies on this, as it compares the run lists themselves.
 */
#include <platform/graphics/text.h>

#include <algorithm>

namespace graphics {

namespace {
// [start, end) of a range cut to a string of the size, safe against overflow.
std::pair<qsizetype, qsizetype> cut(foundation::Range range, qsizetype size) {
    const qsizetype start = std::clamp<qint64>(range.location, 0, size);
    const qint64 length = std::max<qint64>(range.length, 0);
    return {start, length > size - start ? size : start + qsizetype(length)};
}
} // namespace

// A field holding 0 still counts as set and replaces the old value. Merging cannot unset a field;
// setAttributes() can, as it replaces the whole set.
void TextAttributes::merge(const TextAttributes& o) {
    if (o.font) font = o.font;
    if (o.color) color = o.color;
    if (o.paragraphStyle) paragraphStyle = o.paragraphStyle;
    if (o.kern) kern = o.kern;
    if (o.baselineOffset) baselineOffset = o.baselineOffset;
    if (o.underline) underline = o.underline;
}

AttributedText::AttributedText(QString text, const TextAttributes& attributes) : text_(std::move(text)) {
    // Empty text gets no run, so the attributes passed with it are not kept.
    if (!text_.isEmpty()) runs_.push_back({0, text_.size(), attributes});
}

TextAttributes AttributedText::attributesAt(qsizetype index) const {
    for (const Run& r : runs_)
        if (index >= r.start && index < r.start + r.length) return r.attributes;
    return {};
}

// Makes index a run boundary: a run {0, 10} split at 4 becomes {0, 4} and {4, 6}. An index already
// on a boundary or at either end of the text changes nothing.
void AttributedText::splitAt(qsizetype index) {
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& r = runs_[i];
        if (index > r.start && index < r.start + r.length) {
            Run tail{index, r.start + r.length - index, r.attributes};
            // Must come before the insert, which may move the runs and leave r dangling.
            r.length = index - r.start;
            runs_.insert(runs_.begin() + qsizetype(i) + 1, tail);
            return;
        }
    }
}

void AttributedText::coalesce() {
    std::vector<Run> merged;
    for (const Run& r : runs_) {
        if (r.length <= 0) continue;
        if (!merged.empty() && merged.back().attributes == r.attributes)
            merged.back().length += r.length;
        else
            merged.push_back(r);
    }
    runs_ = std::move(merged);
}

void AttributedText::apply(foundation::Range range, const TextAttributes& attributes, bool merge) {
    const auto [start, end] = cut(range, text_.size());
    if (start >= end) return;
    splitAt(start);
    splitAt(end);
    for (Run& r : runs_) {
        // After the two splits no run straddles an end of the range, so its start alone tells
        // whether it lies inside.
        if (r.start < start || r.start >= end) continue;
        if (merge)
            r.attributes.merge(attributes);
        else
            r.attributes = attributes;
    }
    coalesce();
}

void AttributedText::setAttributes(foundation::Range range, const TextAttributes& a) { apply(range, a, false); }
void AttributedText::addAttributes(foundation::Range range, const TextAttributes& a) { apply(range, a, true); }

void AttributedText::setColor(foundation::Range range, const Color& color) {
    TextAttributes a;
    a.color = color;
    apply(range, a, true);
}

void AttributedText::append(const AttributedText& other) {
    // Taken before the text grows, as the shift for the appended runs.
    const qsizetype base = text_.size();
    text_ += other.text_;
    for (Run r : other.runs_) {
        r.start += base;
        runs_.push_back(r);
    }
    // The last old run and the first new one may have equal attributes.
    coalesce();
}

AttributedText AttributedText::substring(foundation::Range range) const {
    const auto [start, end] = cut(range, text_.size());
    AttributedText out;
    out.text_ = text_.mid(start, end - start);
    for (const Run& r : runs_) {
        // Keeps the overlap, counted from the new start: runs [0, 4) and [4, 10) cut to [2, 6)
        // give {0, 2} and {2, 2}. Neighbours still differ, so no merging is needed.
        const qsizetype s = std::max(r.start, start), e = std::min(r.start + r.length, end);
        if (s < e) out.runs_.push_back({s - start, e - s, r.attributes});
    }
    return out;
}

} // namespace graphics
