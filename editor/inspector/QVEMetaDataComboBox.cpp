/*
 * Translates between the titles listed in the box and the document identifiers the model stores,
 * using hashes rebuilt whenever the list changes. Reading and writing the value both go through
 * these hashes, so they must always match the listed titles.
 */
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/widgets/controls/QVEDistinctTitles.h>
#include <editor/widgets/controls/QVEModelValues.h>

QVEMetaDataComboBox::QVEMetaDataComboBox(QWidget* parent) : QVEComboBox(parent) {}

void QVEMetaDataComboBox::setMetaDataList(const std::optional<MetaDataList>& list) {
    // The value keeps standing for the same element across the new list.
    const QVariant held = standardizedValue();
    metaDataList_ = list;
    rebuild();
    // If the held identifier has a new name in the new list, the box now shows that name.
    setStandardizedValue(held);
}

void QVEMetaDataComboBox::rebuild() {
    // Cleared before the check, so without a list every text passes through as itself.
    titleToId_.clear();
    idToTitle_.clear();
    titleToDisplayName_.clear();
    if (!metaDataList_) {
        setCompleteItemList(std::nullopt);
        return;
    }
    QStringList names, keys;
    // Null references are skipped for both lists at once, which keeps names and keys parallel for
    // the loop below.
    for (const QFNElementMetaDataRef& element : *metaDataList_)
        if (element) {
            names << element->displayName();
            keys << element->documentID();
        }
    const QStringList titles = QVEDistinctTitles::titles(names, keys);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        titleToId_.insert(titles.at(i), keys.at(i));
        idToTitle_.insert(keys.at(i), titles.at(i));
        titleToDisplayName_.insert(titles.at(i), names.at(i));
    }
    setCompleteItemList(titles);
}

void QVEMetaDataComboBox::setSelectableValues(const QVariantList& values) {
    MetaDataList list;
    for (const QVariant& value : values) {
        QFNElementMetaDataRef element = QVEModelValues::elementMetaData(value);
        // One value that is no element drops the whole attempt before the current list is touched.
        if (!element) return;
        list << element;
    }
    setMetaDataList(list);
}

void QVEMetaDataComboBox::setStandardizedValue(const QVariant& value) {
    if (const QFNElementMetaDataRef element = QVEModelValues::elementMetaData(value)) {
        // An element outside the list shows under its plain display name.
        setObjectValue(idToTitle_.value(element->documentID(), element->displayName()));
        return;
    }
    if (value.typeId() == QMetaType::QString) {
        setObjectValue(idToTitle_.value(value.toString(), value.toString()));
        return;
    }
    setObjectValue(QVariant());
}

QVariant QVEMetaDataComboBox::standardizedValue() const {
    const QVariant shown = objectValue();
    if (shown.typeId() != QMetaType::QString) return {};
    const QString text = shown.toString();
    return titleToId_.value(text, text);
}

QFNElementMetaDataRef QVEMetaDataComboBox::selectedMetaData() const {
    const QString text = objectValue().toString();
    // Typed text that matches no title has no element.
    if (!titleToId_.contains(text)) return nullptr;
    return QFNElementMetaData::metaDataWithID(titleToId_.value(text), titleToDisplayName_.value(text));
}
