#pragma once

// The combo box for picking a story element by name while the model stores its document
// identifier: it lists the elements' display names, shows an identifier set on it as
// its element's name and reports the identifier of the name shown. Text no element has
// passes through unchanged both ways. Elements that share a display name are listed
// with their identifiers, so each row reports its own element.

#include <library/model/QFNElementMetaData.h>
#include <editor/inspector/QVEComboBox.h>

#include <QHash>
#include <QList>

#include <optional>

class QVEMetaDataComboBox : public QVEComboBox {
    Q_OBJECT
public:
    using MetaDataList = QList<QFNElementMetaDataRef>;

    explicit QVEMetaDataComboBox(QWidget* parent = nullptr);

    const std::optional<MetaDataList>& metaDataList() const { return metaDataList_; }
    void setMetaDataList(const std::optional<MetaDataList>& list);

    // Element references become the list; anything else changes nothing.
    void setSelectableValues(const QVariantList& values) override;
    // An element reference or an identifier shows as its element's title; other strings as
    // themselves; anything else empties the box.
    void setStandardizedValue(const QVariant& value) override;
    // The identifier behind the title shown, or the text itself; none unless text.
    QVariant standardizedValue() const override;
    // The element of the title shown, or none.
    QFNElementMetaDataRef selectedMetaData() const;

private:
    void rebuild();

    QHash<QString, QString> titleToId_;
    QHash<QString, QString> idToTitle_;
    QHash<QString, QString> titleToDisplayName_;
    std::optional<MetaDataList> metaDataList_;
};
