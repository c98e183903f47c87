#pragma once

// The right-hand panel of the editor page: a header, one control stack chosen by the
// class of the selected items, an empty-selection prompt and a fade at the bottom.
// Controls are bound to the first selected item's values, show "multiple values"
// where the items disagree, and every edit goes to the editor once per selected item.

#include <editor/hub/QVEControlsViewBase.h>
#include <editor/inspector/QVEControlStackView.h>
#include <editor/inspector/QVEItemwiseControlObserver.h>
#include <editor/widgets/controls/QVEControlObserver.h>

#include <QPointer>
#include <QStringList>

#include <functional>

class QVEControlsViewBottomFadeView;
class QVELabelTextField;
class QVEScrollingContainer;
class QVESectionButton;

class QVEControlsView : public QVEControlsViewBase,
                        public QVEControlObserver,
                        public QVEItemwiseControlObserver,
                        public QVEControlStackViewDelegate {
    Q_OBJECT
public:
    static constexpr unsigned sectionHeaderBarStyle = 13;
    static constexpr double headerHeight = 40;
    static constexpr double fadeHeight = 100;

    explicit QVEControlsView(QWidget* parent = nullptr);

    void selectItems(const QVEItemList& items, bool extendingSelection) override;
    void focusItems(const QVEItemList& items, bool extendingSelection) override;
    void panelWillHideSection(quint64 section) override;
    void panelDidShowSection(quint64 section) override;
    void reloadData() override;
    void reloadValueForKey(const foundation::ObjectRef& item, const QString& key) override;
    void expandSectionsTitled(const QStringList& titles) override;

    // Picks and installs the stack for the selection; same class as before keeps it.
    void updateControls();

    // Which stack a selection gets: the first row whose class the first item is an
    // instance of. Screens whose stacks live elsewhere (animations, rules, dialogue
    // lines) add their row once at start-up; a class with no row keeps the current stack.
    using StackFactory = std::function<QVEControlStackView*(const foundation::ObjectRef& first)>;
    struct StackRow {
        const QMetaObject* itemClass;
        StackFactory make;
    };
    static const QList<StackRow>& stackTable();
    static void registerStack(const QMetaObject* itemClass, StackFactory make);
    // Narrow enough for the side of a window, wide enough for every layer control.
    static constexpr int minimumPanelWidth = 395;

    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;
    void controlActivated(QVEObservableControl* control, const QString& key) override;
    void didLayoutControlStackView(QVEControlStackView* stack) override;
    QVEItemList editedItems() const override { return selectedItems_; }
    void updatedItems(const QList<QVEItemEdit>& edits) override;

    QString title() const;
    void setTitle(const QString& title);
    void setEmptyPromptText(const QString& text);
    static QStringList requiresIDToNameConversionKeys() { return {QStringLiteral("linkedName")}; }
    // Two or more items and a later one differs from the first; absent equals absent.
    static bool hasMultipleValues(const QVEItemList& items, const QString& key);
    // Whether an item after the first has another value than the first's, already read.
    static bool differsFrom(const QVariant& first, const QVEItemList& items, const QString& key);

    QVEControlStackView* stack() const { return stack_; }
    const QVEItemList& selectedItems() const { return selectedItems_; }
    QVESectionButton* sectionHeader() const { return header_; }
    QVELabelTextField* emptyPrompt() const { return emptyPrompt_; }
    QVEControlsViewBottomFadeView* bottomFadeView() const { return fade_; }
    QVEScrollingContainer* stackContainer() const { return container_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Binding {
        QString key;
        QVEObservableControl* control;
        QPointer<QWidget> view;
    };
    // The stack's controls whose keys the class answers, kept while the stack and its
    // keys stay the same.
    const QList<Binding>& bindingsFor(const QMetaObject* itemClass);
    // The sections follow the selection; the linked one shows for a single item only.
    void updateStackForSelection(QVEEditorChildViewDataSource* dataSource);
    void installStack(QVEControlStackView* stack);
    void bind(QVEObservableControl* control, const QString& key);
    void updateBottomView();
    void afterReport(QVEObservableControl* control);
    void layoutParts();

    QVESectionButton* header_ = nullptr;
    QVEScrollingContainer* container_ = nullptr;
    QPointer<QVEControlStackView> stack_;
    QVELabelTextField* emptyPrompt_ = nullptr;
    QVEControlsViewBottomFadeView* fade_ = nullptr;
    QVEItemList selectedItems_;
    // The exact class the stack was built for; null after an empty or mixed selection.
    const QMetaObject* selectedItemClass_ = nullptr;
    QList<Binding> bindings_;
    const QVEControlStackView* bindingsStack_ = nullptr;
    quint64 bindingsGeneration_ = 0;
    const QMetaObject* bindingsClass_ = nullptr;
    // Bumped at every rebinding: images that come back for an older one are dropped.
    quint64 reloadGeneration_ = 0;
    // False while the selection is of a class without a stack and the last one stays shown.
    bool stackFitsSelection_ = true;
};
