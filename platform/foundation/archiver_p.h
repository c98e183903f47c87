#pragma once

// Shared by the keyed-archive writer and reader: the platform's own classes that
// archives hold, and the value encodings both sides agree on.

#include <QRegularExpression>
#include <QString>

#include <initializer_list>
#include <utility>

namespace foundation::detail {

// The platform's own classes that archives hold, and the C++ values they become.
enum class Kind {
    Custom,
    Array,
    MutableArray,
    Set,
    MutableSet,
    OrderedSet,
    MutableOrderedSet,
    CountedSet,
    Dictionary,
    MutableDictionary,
    String,
    MutableString,
    Data,
    MutableData,
    Date,
    Url,
    Uuid,
    Value,
    RegularExpression,
    Null,
    Count
};

struct StandardClass {
    const char* name;
    Kind kind;
    std::initializer_list<const char*> chain;
};

// The entry of a value class (the root entry, with no chain, for none).
const StandardClass& standardClass(Kind kind);
// The value class of that name. NSObject, the root every chain ends in, stands for
// none, so a chain reaching it without a known class is an unknown class.
bool standardKind(const QString& name, Kind* kind);

// NSValue kinds ("NS.special").
enum Special { SpecialPoint = 1, SpecialSize = 2, SpecialRect = 3, SpecialRange = 4 };

// NSRegularExpression option bits and Qt's equivalents.
inline const std::pair<int, QRegularExpression::PatternOption> kRegexOptions[] = {
    {1, QRegularExpression::CaseInsensitiveOption},
    {2, QRegularExpression::ExtendedPatternSyntaxOption},
    {8, QRegularExpression::DotMatchesEverythingOption},
    {16, QRegularExpression::MultilineOption},
};

} // namespace foundation::detail
