#pragma once

// A text box with a drop-down list of strings. Typing narrows the list to the items that
// contain the text (ignoring case); the list is always sorted (case-sensitive). The value
// is committed once, when the list closes: the highlighted item, or nothing. Opening the
// list and closing it without a choice leaves the value as it was.

#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <optional>

class QListWidget;

class QVEComboBox : public appkit::View<QLineEdit>, public QVEObservableControl {
    Q_OBJECT
public:
    static constexpr int notFound = -1;

    explicit QVEComboBox(QWidget* parent = nullptr);
    ~QVEComboBox() override;

    bool clearsOnSelection() const { return clearsOnSelection_; }
    void setClearsOnSelection(bool on) { clearsOnSelection_ = on; }
    bool acceptsEmptyValues() const { return acceptsEmptyValues_; }
    void setAcceptsEmptyValues(bool on) { acceptsEmptyValues_ = on; }

    // Every item offered, in the order given; none empties the list too.
    const std::optional<QStringList>& completeItemList() const { return completeItemList_; }
    void setCompleteItemList(const std::optional<QStringList>& items);
    // What the list shows: items of the complete list, sorted.
    const QStringList& filteredItemList() const { return filteredItemList_; }
    void updateFilteredListForInputString();
    // Highlights the first shown item equal to the string, if any.
    void selectItem(const QString& item);

    // The box's own value: the text, or none.
    QVariant objectValue() const;
    void setObjectValue(const QVariant& value);

    QVariant standardizedValue() const override { return objectValue(); }
    void setStandardizedValue(const QVariant& value) override { setObjectValue(value); }
    // Named objects give their names as the items; anything else changes nothing.
    void setSelectableValues(const QVariantList& values) override;
    QWidget* controlView() override { return this; }
    bool respondsToSupplementalSetup() const override { return true; }
    SupplementalSetup supplementalSetup() const override { return supplementalSetup_; }
    void setSupplementalSetup(SupplementalSetup setup) override { supplementalSetup_ = std::move(setup); }

    // The list's answers.
    int numberOfItems() const { return int(filteredItemList_.size()); }
    QVariant objectValueForItemAtIndex(int index) const;
    int indexOfItemWithStringValue(const QString& string) const;
    std::optional<QString> completedString(const QString& typed) const;

    // The list: open, highlighted row (notFound for none), moves of the highlight.
    bool isListShowing() const;
    int indexOfSelectedItem() const;
    void selectItemAtIndex(int index);
    void deselectItemAtIndex(int index);
    void openList();
    // Closes the list and commits, as the author dismissing it does.
    void closeList();
    // Closes the list and puts back the value it opened with; nothing is reported.
    void cancelList();

    // What typing, opening and closing the list do; the widget's own events call them.
    void controlTextDidChange();
    void comboBoxWillPopUp();
    void comboBoxWillDismiss();

    QListWidget* listView() const { return list_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void multipleValuesChanged() override {}
    QRectF arrowRect() const;

private:
    void setFilteredItemList(QStringList items);
    void reloadList();
    void placeList();
    void showList();
    void hideList();

    bool clearsOnSelection_ = false;
    bool acceptsEmptyValues_ = true;
    QVariant previousValue_;
    QStringList filteredItemList_;
    std::optional<QStringList> completeItemList_;
    SupplementalSetup supplementalSetup_;
    bool hasValue_ = false;
    QVariant lastSetValue_;
    // The text as the list left it on opening: a close without a choice and without
    // typing since keeps the value.
    std::optional<QString> textAtOpen_;
    QListWidget* list_;
};
