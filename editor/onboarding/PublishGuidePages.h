#pragma once

// The publishing guide's sections as views: each page a panel tagged with its page number.

#include <QList>
#include <QString>
#include <QWidget>

namespace publish_guide {

// The size every section is laid out for.
inline constexpr QSize SectionSize{760, 440};

// The views of a section's interface (nothing for an unknown name), unparented.
QList<QWidget*> sectionViews(const QString& nibName);

} // namespace publish_guide
