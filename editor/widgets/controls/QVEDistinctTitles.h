#pragma once

// Titles that tell same-named things apart in a list: the first keeps its name, the
// next ones read "Name (2)", "Name (3)", skipping any title another entry already has.

#include <QString>
#include <QStringList>

namespace QVEDistinctTitles {

// One title per name, in order; entries with the same key are one thing and share a
// title. Empty names stay empty.
QStringList titles(const QStringList& names, const QStringList& keys);

} // namespace QVEDistinctTitles
