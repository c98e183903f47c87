#pragma once

// Exceptions raised where an operation is used against its contract.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace foundation {

// Base of our raised exceptions: a reason text readable as QString and as what().
class Exception : public std::logic_error {
public:
    explicit Exception(const QString& reason);
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// An object was asked to do something its state or class cannot do, e.g. an
// abstract operation that a subclass must override.
class InternalInconsistencyException : public Exception {
public:
    using Exception::Exception;
};

// A bad argument (out-of-range index, missing required value).
class InvalidArgumentException : public Exception {
public:
    using Exception::Exception;
};

// Replaces each "%@" in format with the next argument, in order; "%%" gives "%".
QString formatWithObjects(const QString& format, const QStringList& args);

// The reason "Error! You must override <method> in a subclass."
QString mustOverrideReason(const QString& method);
// Raises InternalInconsistencyException with mustOverrideReason(method).
[[noreturn]] void raiseMustOverride(const QString& method);

} // namespace foundation
