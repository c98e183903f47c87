#pragma once

// The editor's own keys on library objects, beside the library's key-value coding:
// adapter keys that show stored properties in the author's units (degrees, pairs,
// sprite sheets, timing curves), action keys that act on every write ("flipVertical",
// "addExpression", "keyframeDeleted"), animation type names and the interaction keys
// of event rules. Every other key goes
// to the object's own key-value coding. The inspector and the editor read and write
// through here, so an adapter key is edited like any stored key.

#include <platform/foundation/object.h>

#include <QString>
#include <QStringList>
#include <QVariant>

extern const QString QVEExpressionTableViewPossibleModelsKey; // "QVEExpressionTableViewPossibleModelsKey"
extern const QString QVEExpressionTableViewExpressionsKey;    // "QVEExpressionTableViewExpressionsKey"
extern const QString QVENoExpressionSetName;                  // "No Expression Set"

class QVEEditorKeyValue {
public:
    QVEEditorKeyValue() = delete;

    static QVariant valueForKey(const foundation::Object* item, const QString& key);
    static void setValueForKey(foundation::Object* item, const QVariant& value, const QString& key);
    // Whether the key is one of the editor's own on this item.
    static bool isEditorKey(const foundation::Object* item, const QString& key);
    // Whether both reading and writing the key go straight to the object's own key-value
    // coding. Depends on the item's class and the key only, so a caller may keep the answer.
    static bool isObjectKey(const foundation::Object* item, const QString& key);

    // Animation types by display name: "Position" 0, "Alpha" 2, "Rotation" 3, "Scale" 4.
    static QStringList animationTypeNames();                  // sorted: Alpha, Position, Rotation, Scale
    static quint64 animationTypeForName(const QString& name); // unknown names: 0
    static QString animationTypeName(quint64 type);           // null for a type without a name
};
