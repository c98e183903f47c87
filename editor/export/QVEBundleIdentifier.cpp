/*
 * Builds an identifier from two names and classifies a finished one. Both directions share one
 * character test, so a generated identifier is never Invalid.
 */
#include <editor/export/QVEBundleIdentifier.h>

#include <QStringList>

namespace QVEBundleIdentifier {

bool isAllowedCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

QString identifierPart(const QString& text) {
    QString part;
    for (const QChar c : text.toLower()) {
        if (c == QLatin1Char(' '))
            part += QLatin1Char('-');
        else if (isAllowedCharacter(c))
            part += c;
    }
    return part;
}

// "Acme Co" and "My App!" give "com.acme-co.my-app".
QString generated(const QString& companyName, const QString& appName) {
    if (companyName.isEmpty()) return QString();
    return QStringLiteral("com.") + identifierPart(companyName) + QLatin1Char('.') + identifierPart(appName);
}

Check check(const QString& identifier) {
    // Comes before the character loop, which rejects spaces: "  " is Missing, while "com.a b" is
    // Invalid.
    if (QString(identifier).remove(QLatin1Char(' ')).isEmpty()) return Check::Missing;
    for (const QChar c : identifier)
        if (!isAllowedCharacter(c)) return Check::Invalid;
    // "com..app" splits into "com", "" and "app", so the empty part makes it Malformed.
    const QStringList parts = identifier.split(QLatin1Char('.'));
    if (parts.size() < 2 || parts.contains(QString())) return Check::Malformed;
    return Check::Valid;
}

} // namespace QVEBundleIdentifier
