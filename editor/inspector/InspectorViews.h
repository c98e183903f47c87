#pragma once

// The captions and number fields the inspector's controls are built from, set up in the
// theme's inspector look.

#include <QFont>
#include <QSizeF>
#include <QString>

class QWidget;
class QVELabelTextField;
class QVENumberTextField;

namespace inspector_views {

// A caption in the font and the secondary text colour, sized to its text.
QVELabelTextField* caption(const QString& text, const QFont& font, QWidget* parent);
// A number field of that size: medium font, secondary text colour, text-box background.
QVENumberTextField* numberField(const QSizeF& size, QWidget* parent);

} // namespace inspector_views
