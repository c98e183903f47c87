#pragma once

// What the kit reads of story-model values boxed in a QVariant: element references by
// their display name and named objects by their name. Nothing else of the model.

#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNProtocols.h>

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

struct QVEModelValues {
    // The element reference a value holds, if any.
    static std::shared_ptr<QFNElementMetaData> elementMetaData(const QVariant& value);
    // The named object a value holds, if any (element references are named too).
    static const QFNNamed* named(const QVariant& value);
    // The title a value is listed under: an element's display name, an object's name,
    // a string itself; nothing for other values.
    static std::optional<QString> title(const QVariant& value);
};
