#pragma once

// A model value read as a list of plain numbers.

#include <QList>
#include <QVariant>

#include <optional>

// The numbers of a list whose every element is a number; nothing for anything else.
std::optional<QList<double>> numberList(const QVariant& value);
