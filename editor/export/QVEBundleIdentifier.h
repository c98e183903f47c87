#pragma once

// The exported app's bundle identifier: made from the company and app names, and
// checked before an export starts.

#include <QString>

namespace QVEBundleIdentifier {

// Letters, marks and numbers of any script, "-" and ".".
bool isAllowedCharacter(QChar c);
// Lower case, spaces as "-", every other character outside the allowed set removed.
QString identifierPart(const QString& text);
// "com.<company>.<app>"; empty when the company name is empty.
QString generated(const QString& companyName, const QString& appName);

enum class Check { Valid, Missing, Invalid, Malformed };
// Missing when nothing but spaces is there; Invalid when any character (spaces
// included) is outside the allowed set; Malformed unless it is two or more parts
// separated by periods, none of them empty ("com.company.app").
Check check(const QString& identifier);

} // namespace QVEBundleIdentifier
