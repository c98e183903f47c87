#pragma once

// Shared by the property-list and keyed-archive code: owning libplist handles and a
// parse that refuses input libplist would choke on.

#include <foundation/error.h>

#include <QDateTime>

#include <plist/plist.h>

#include <memory>

namespace foundation::plistdetail {

struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

Error makeError(int code, const QString& message);

// Parses binary or XML bytes. Binary input is checked first (offsets, references,
// nesting depth, and the size of the tree it expands to, since objects may be shared
// and libplist copies every use), so hostile files fail instead of crashing or
// exhausting memory. Null with *error set on failure.
PlistPtr parse(const char* data, qint64 size, Error* error);

// Dates are stored as seconds since 2001-01-01 00:00:00 UTC.
QDateTime dateFromReferenceSeconds(double seconds);
double referenceSecondsFromDate(const QDateTime& date);

// Strings, numbers, booleans and data; invalid for any other node.
QVariant scalarValue(plist_t node);
// A UID node, or the XML spelling {"CF$UID": n}.
bool uidValue(plist_t node, quint64* uid);

} // namespace foundation::plistdetail
