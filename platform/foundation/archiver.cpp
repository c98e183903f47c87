/*
 * Compares set values and ties archived class names to the kinds of value they stand for. One
 * static table serves both directions: standardClass goes from a kind to its name and class chain,
 * standardKind from a name to its kind. Both scan it from the top and take the first match.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/archiver_p.h>
#include <platform/foundation/numbers.h>

namespace foundation {

bool VariantSet::operator==(const VariantSet& other) const {
    if (ordered != other.ordered || members.size() != other.members.size()) return false;
    if (ordered) return members == other.members;
    // Each member must pair with a different one on the other side, so repeats count: 1, 1, 2
    // against 1, 2, 2 has equal sizes, but the second 1 finds no unused partner and the sets
    // differ.
    std::vector<bool> used(size_t(other.members.size()), false);
    for (const QVariant& m : members) {
        bool found = false;
        for (qsizetype i = 0; i < other.members.size() && !found; ++i) {
            if (!used[size_t(i)] && variantsEqual(m, other.members[i])) {
                used[size_t(i)] = true;
                found = true;
            }
        }
        if (!found) return false;
    }
    return true;
}

namespace detail {

namespace {

// NSObject must stay first, because standardClass falls back to entry 0. The other chains run from
// the class itself up to the root.
const StandardClass kStandardClasses[] = {
    {"NSObject", Kind::Custom, {}},
    {"NSArray", Kind::Array, {"NSArray", "NSObject"}},
    {"NSMutableArray", Kind::MutableArray, {"NSMutableArray", "NSArray", "NSObject"}},
    {"NSSet", Kind::Set, {"NSSet", "NSObject"}},
    {"NSMutableSet", Kind::MutableSet, {"NSMutableSet", "NSSet", "NSObject"}},
    {"NSOrderedSet", Kind::OrderedSet, {"NSOrderedSet", "NSObject"}},
    {"NSMutableOrderedSet", Kind::MutableOrderedSet, {"NSMutableOrderedSet", "NSOrderedSet", "NSObject"}},
    {"NSCountedSet", Kind::CountedSet, {"NSCountedSet", "NSMutableSet", "NSSet", "NSObject"}},
    {"NSDictionary", Kind::Dictionary, {"NSDictionary", "NSObject"}},
    {"NSMutableDictionary", Kind::MutableDictionary, {"NSMutableDictionary", "NSDictionary", "NSObject"}},
    {"NSString", Kind::String, {"NSString", "NSObject"}},
    {"NSMutableString", Kind::MutableString, {"NSMutableString", "NSString", "NSObject"}},
    {"NSData", Kind::Data, {"NSData", "NSObject"}},
    {"NSMutableData", Kind::MutableData, {"NSMutableData", "NSData", "NSObject"}},
    {"NSDate", Kind::Date, {"NSDate", "NSObject"}},
    {"NSURL", Kind::Url, {"NSURL", "NSObject"}},
    {"NSUUID", Kind::Uuid, {"NSUUID", "NSObject"}},
    {"NSValue", Kind::Value, {"NSValue", "NSObject"}},
    {"NSRegularExpression", Kind::RegularExpression, {"NSRegularExpression", "NSObject"}},
    {"NSNull", Kind::Null, {"NSNull", "NSObject"}},
};

} // namespace

// A kind without an entry of its own, and Custom too, yields the NSObject entry, whose chain is
// empty. The reference is to static data and stays valid.
const StandardClass& standardClass(Kind kind) {
    for (const StandardClass& c : kStandardClasses)
        if (c.kind == kind && c.chain.size()) return c;
    return kStandardClasses[0];
}

// The value class of that name. NSObject, the root every chain ends in, stands for
// none, so a chain reaching it without a known class is an unknown class.
bool standardKind(const QString& name, Kind* kind) {
    for (const StandardClass& c : kStandardClasses) {
        if (name == QLatin1String(c.name)) {
            *kind = c.kind;
            // NSObject still writes Custom to kind while returning false; a name not in the table
            // leaves kind untouched.
            return c.kind != Kind::Custom;
        }
    }
    return false;
}

} // namespace detail

} // namespace foundation
