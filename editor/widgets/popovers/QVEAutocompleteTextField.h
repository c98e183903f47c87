#pragma once

// A text field for picking one named object by typing part of its name: while the
// author types, a list under the field shows the candidates whose names contain the
// text (case-sensitive), and Return, Tab, Space or a double click takes the selected
// one. Its value is the object, not the text; a text that names no candidate is
// emptied when editing ends.

#include <editor/widgets/controls/QVETextField.h>

#include <QVariantList>

class QListWidget;
namespace appkit {
class Popover;
}

class QVEAutocompleteTextField : public QVETextField {
    Q_OBJECT
public:
    explicit QVEAutocompleteTextField(QWidget* parent = nullptr);
    ~QVEAutocompleteTextField() override;

    // At most this many rows show at once; the list scrolls for more.
    static constexpr int MaximumVisibleRows = 10;

    QVariantList selectableValues() const { return selectableValues_; }
    void setSelectableValues(const QVariantList& values) override { selectableValues_ = values; }
    QVariant selectedItem() const { return selectedItem_; }
    // Also shows the object's name.
    void setSelectedItem(const QVariant& item);
    QVariantList matches() const { return matches_; }

    QListWidget* autocompleteTableView() const { return list_; }
    appkit::Popover* autocompletePopover() const { return popover_; }
    // The list's height for n rows: n rows and their spacing, at most the maximum.
    double listHeight(int rows) const;

    QVariant standardizedValue() const override { return selectedItem_; }
    // Named objects only; anything else is ignored.
    void setStandardizedValue(const QVariant& value) override;

protected:
    void multipleValuesChanged() override {}
    void controlTextDidEndEditing() override;
    bool event(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void updatedCompleteList();
    void useSelectedItem();

    QVariantList selectableValues_;
    QVariant selectedItem_;
    QVariantList matches_;
    QListWidget* list_;
    appkit::Popover* popover_;
};
