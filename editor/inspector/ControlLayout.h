#pragma once

// The small pieces every layer control builds its layout from: themed captions and
// number fields, and placement of one view against another.

#include <platform/appkit/geometry.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>
#include <QPalette>

namespace detail {

using Rule = QVEControlAlignmentRule;

inline QVELabelTextField* caption(const QString& text, const QFont& font, QWidget* parent) {
    auto* field = new QVELabelTextField(parent);
    field->setFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, QVEStyle::secondaryTextColor());
    field->setPalette(palette);
    field->setText(text);
    field->sizeToFit();
    return field;
}

// A caption of two lines ("iPad" over "Position"), which a one-line field cannot show.
inline QLabel* twoLineCaption(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVEStyle::secondaryTextColor());
    label->setPalette(palette);
    label->adjustSize();
    return label;
}

inline QVENumberTextField* numberField(const QSizeF& size, const QString& unit, QWidget* parent) {
    auto* field = new QVENumberTextField(parent);
    field->setFont(QVEStyle::mediumFont());
    if (!unit.isEmpty()) field->setUnit(unit);
    appkit::setFrameSize(field, size);
    return field;
}

inline void align(QWidget* view, QWidget* reference, std::int64_t rule, double dx = 0, double dy = 0) {
    QVEControlAligner::alignView(view, reference, Rule(rule), dx, dy);
}

// Centred under the reference, its top `gap` below the reference's bottom.
inline void under(QWidget* view, QWidget* reference, double gap) {
    align(view, reference, Rule::ViewMidX | Rule::ReferenceMidX | Rule::ViewMinY | Rule::ReferenceMaxY, 0, gap);
}

inline void setX(QWidget* view, double x) { appkit::setFrameOrigin(view, {x, appkit::frame(view).y()}); }

inline QRectF frameOf(QWidget* view) { return appkit::frame(view); }

} // namespace detail
