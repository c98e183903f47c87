/*
 * Shows the control stack that matches the selected items, fills its controls from them and passes
 * edits back. A selection runs through updateControls, which keeps or replaces the stack by the
 * class of the first item, and then reloadData, which binds each key the first item answers and
 * requests images. Edits come in through updatedControl, updatedItems or controlActivated, are
 * reported for each item and end in a refresh of the stack. Late replies are matched against
 * reloadGeneration_, so an answer for an earlier selection is dropped. While stackFitsSelection_
 * is false, the stack on screen neither shows nor edits the selection.
 */
#include <platform/appkit/geometry.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNProtocols.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVEControlsView.h>
#include <editor/inspector/QVEControlsViewBottomFadeView.h>
#include <editor/inspector/QVEDiscourseLineStackView.h>
#include <editor/inspector/QVESceneLayerStackView.h>
#include <editor/inspector/QVESceneStackView.h>
#include <editor/inspector/QVEScrollingContainer.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kThumbnailPoints = 75;
constexpr double kPromptGap = 8;
constexpr double kFadeSlack = 20;

// Boxed objects compare by isEqual, everything else as values; absent equals only absent.
bool sameValue(const QVariant& a, const QVariant& b) {
    // Without this test an absent value could reach the comparisons below; two absent values
    // match, and one absent value differs from any present one.
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    // Built-in values of one type never box an object (a QObject pointer may): compare them straight.
    if (const QMetaType type = a.metaType();
        type == b.metaType() && type.id() < QMetaType::User && !(type.flags() & QMetaType::PointerToQObject))
        return a == b;
    if (foundation::isBoxedObject(a) || foundation::isBoxedObject(b)) {
        const foundation::ObjectRef x = foundation::unboxObject(a), y = foundation::unboxObject(b);
        // The same object, or two nulls, match by pointer. If only one side unboxes to an object,
        // the values differ.
        return x == y || (x && y && x->isEqual(y.get()));
    }
    return a == b;
}

// Class to stack factory, searched from the top with the first match winning. A function static,
// so it is built on first use and registerStack can add to it from anywhere.
QList<QVEControlsView::StackRow>& rows() {
    static QList<QVEControlsView::StackRow> table{
        {&QFNSceneLayerModel::staticMetaObject,
         [](const foundation::ObjectRef&) { return new QVESceneLayerStackView(); }},
        {&QFNSceneModel::staticMetaObject, [](const foundation::ObjectRef&) { return new QVESceneStackView(); }},
        {&QFNDiscourseLine::staticMetaObject,
         [](const foundation::ObjectRef&) { return new QVEDiscourseLineStackView(); }},
    };
    return table;
}

// A key counts if the editor defines it for the item or the item's class declares it as a
// property. A null item answers none.
bool answersKey(const foundation::Object* item, const QString& key) {
    if (!item) return false;
    return QVEEditorKeyValue::isEditorKey(item, key) || item->metaObject()->indexOfProperty(key.toUtf8()) >= 0;
}

} // namespace

// The stack is installed before the fade view exists and before the scroll bar is connected, so
// updateBottomView has to cope with a missing fade. updateControls then runs with no selection and
// shows the prompt.
QVEControlsView::QVEControlsView(QWidget* parent) : QVEControlsViewBase(parent) {
    setMinimumWidth(minimumPanelWidth);
    container_ = new QVEScrollingContainer(this);
    emptyPrompt_ = new QVELabelTextField(this);
    emptyPrompt_->setAlignment(Qt::AlignCenter);
    setEmptyPromptText(QStringLiteral("You haven't picked anything"));
    header_ = new QVESectionButton(this);
    header_->setAlignment(Qt::AlignCenter);
    header_->setFont(QVEStyle::largeFont());
    // Highlight equals normal colour, so the title does not light up like a clickable header.
    header_->setHighlightColor(header_->normalColor());
    setTitle(QStringLiteral("Layer Controls"));
    installStack(new QVEControlStackView());
    fade_ = new QVEControlsViewBottomFadeView(this);
    connect(container_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateBottomView(); });
    connect(container_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateBottomView(); });
    updateControls();
    layoutParts();
}

const QList<QVEControlsView::StackRow>& QVEControlsView::stackTable() { return rows(); }

// Rows are appended, so a class that an earlier row already matches, directly or through a base
// class, keeps the earlier stack. A null class or an empty factory is ignored.
void QVEControlsView::registerStack(const QMetaObject* itemClass, StackFactory make) {
    if (itemClass && make) rows().append({itemClass, std::move(make)});
}

QString QVEControlsView::title() const { return header_->title(); }

// An empty title also drops the bar, which would otherwise stand there without text.
void QVEControlsView::setTitle(const QString& title) {
    header_->setTitle(title);
    header_->setSelectionBarStyle(title.isEmpty() ? 0 : sectionHeaderBarStyle);
}

void QVEControlsView::setEmptyPromptText(const QString& text) { emptyPrompt_->setText(text); }

// The order matters: updateControls settles which stack is shown and whether it fits, and
// reloadData relies on both.
void QVEControlsView::selectItems(const QVEItemList& items, bool) {
    selectedItems_ = items;
    updateControls();
    reloadData();
}

void QVEControlsView::focusItems(const QVEItemList& items, bool) {
    if (!stack_) return;
    for (QVEControlStackSection* section : stack_->sectionArray())
        section->focusUpdated(items, editorChildViewDataSource());
}

// Clearing the selection brings back the bare stack and the prompt, so no control stays bound to
// items of the hidden section.
void QVEControlsView::panelWillHideSection(quint64) { selectItems({}, false); }

void QVEControlsView::panelDidShowSection(quint64 section) {
    struct Texts {
        const char* title;
        const char* prompt;
    };
    static const Texts table[] = {
        {nullptr, "Select a panel on the left to begin"},
        {"Layer Controls", "Create a layer to begin"},
        {"Action Controls", "Create an action to begin"},
        {"Interaction Controls", "Create an interaction to begin"},
        {"Dialogue Controls", "You have not picked any discourse yet"},
    };
    // Section numbers index the table directly: 2 gives "Action Controls". A number past the end,
    // such as 9, falls back to row 0, with its general prompt and no title.
    const Texts& texts = section < std::size(table) ? table[section] : table[0];
    setEmptyPromptText(QString::fromUtf8(texts.prompt));
    setTitle(texts.title ? QString::fromUtf8(texts.title) : QString());
}

// Chooses the stack for the selection and records whether it fits. An empty selection gets a bare
// stack with the prompt, a mixed one a bare stack without it, and items of one class the stack
// from the first matching table row.
void QVEControlsView::updateControls() {
    const foundation::ObjectRef first = selectedItems_.isEmpty() ? nullptr : selectedItems_.first();
    const QMetaObject* firstClass = first ? first->metaObject() : nullptr;
    // Items are compared with the class of the first, so a subclass of it still counts as the same
    // kind; a null entry makes the selection mixed.
    const bool mixed = first && std::any_of(selectedItems_.cbegin(), selectedItems_.cend(), [&](const auto& item) {
                           return !item || !item->isKindOfClass(firstClass);
                       });
    // The same class as before keeps the stack, and with it the folded state of its sections. This
    // also restores the fit flag when the selection returns to the old class after one that had no
    // stack.
    if (!mixed && firstClass == selectedItemClass_ && stack_) {
        if (!selectedItemClass_) emptyPrompt_->show();
        stackFitsSelection_ = true;
        return;
    }
    emptyPrompt_->hide();
    QVEControlStackView* stack = nullptr;
    if (!first) {
        emptyPrompt_->show();
        stack = new QVEControlStackView();
    } else if (mixed) {
        stack = new QVEControlStackView();
    } else {
        const QList<StackRow>& table = stackTable();
        const auto row = std::find_if(table.cbegin(), table.cend(),
                                      [&](const StackRow& r) { return first->isKindOfClass(r.itemClass); });
        // No stack for this class (another action, element metadata): the current one stays.
        if (row == table.cend()) {
            // The stack of the last class stays on screen, but it neither shows nor edits
            // the new items: its keys are another class's.
            stackFitsSelection_ = false;
            return;
        }
        stack = row->make(first);
        if (!stack) return;
    }
    installStack(stack);
    stackFitsSelection_ = true;
    // Mixed is stored as no class. An empty selection that follows can therefore reuse the bare
    // stack, while an item of any class forces a new one.
    selectedItemClass_ = mixed ? nullptr : firstClass;
}

void QVEControlsView::installStack(QVEControlStackView* stack) {
    // Replies still on their way were meant for the old stack's controls; the new generation makes
    // them stale.
    ++reloadGeneration_;
    stack->setLayoutDelegate(this);
    stack->addEmptySpaceSection();
    if (stack_) stack_->setLayoutDelegate(nullptr);
    stack_ = stack;
    // The pointer alone does not identify a stack: a new one may get the address of a deleted one
    // with an equal receiver generation. Clearing it forces bindingsFor to rebuild.
    bindingsStack_ = nullptr;
    container_->setStack(stack);
}

// Binds every control anew from the first item, then asks for images and refreshes the sections.
// The generation moves even when it returns early, so clearing the selection also cancels pending
// replies.
void QVEControlsView::reloadData() {
    ++reloadGeneration_;
    if (!stack_ || selectedItems_.isEmpty() || !stackFitsSelection_) return;
    // The bare base stack, used for empty and mixed selections, has no keys to bind. The exact
    // class is tested, so a subclass needs its own Q_OBJECT to get past this line.
    if (!stack_->inherits("QVEControlStackView") || stack_->metaObject() == &QVEControlStackView::staticMetaObject)
        return;
    const foundation::ObjectRef first = selectedItems_.first();
    if (!first || first->isKindOf<QFNElementMetaData>()) return;
    QVEEditorChildViewDataSource* dataSource = editorChildViewDataSource();

    for (const Binding& binding : bindingsFor(first->metaObject()))
        if (binding.view) bind(binding.control, binding.key);

    const quint64 generation = reloadGeneration_;
    QPointer<QVEControlsView> self(this);
    auto stillCurrent = [self, generation] { return self && self->reloadGeneration_ == generation; };
    // Makes one callback that sets an image on a whole group of controls. It pairs each raw
    // control pointer with a guarded pointer to its widget, and uses the control only while that
    // widget lives. A null image clears the control.
    auto deliver = [stillCurrent](const QVEControlList& controls) {
        QList<QPointer<QWidget>> views;
        for (QVEObservableControl* control : controls) views << control->controlView();
        return [stillCurrent, controls, views](const QImage& image) {
            if (!stillCurrent()) return; // the stack was rebound for another selection
            for (qsizetype i = 0; i < controls.size(); ++i)
                if (views[i]) controls[i]->setStandardizedValue(image.isNull() ? QVariant() : QVariant(image));
        };
    };
    auto model = std::dynamic_pointer_cast<QFNModel>(first);
    const bool oneModel = selectedItems_.size() == 1 && model;
    if (const QVEControlList thumbs = stack_->keptThumbnailDisplayingControls(); !thumbs.isEmpty()) {
        // Cleared before the request, so the previous item's picture does not stay up while the
        // new one loads, or when several items are selected and none is requested.
        for (QVEObservableControl* control : thumbs) control->setStandardizedValue(QVariant());
        if (oneModel && dataSource) {
            const double scale =
                window() && window()->windowHandle() ? window()->windowHandle()->devicePixelRatio() : 1;
            // Scaled to device pixels when the panel sits in a larger window: at ratio 2 the
            // request is for 75 * 2 = 150. A panel that is its own window asks for 75.
            const qint64 pixels = window() != this ? qint64(kThumbnailPoints * scale) : qint64(kThumbnailPoints);
            dataSource->requestThumbnailForModel(model, pixels, true, deliver(thumbs));
        }
    }
    if (const QVEControlList linked = stack_->keptLinkedImageDisplayingControls(); !linked.isEmpty()) {
        for (QVEObservableControl* control : linked) control->setStandardizedValue(QVariant());
        if (oneModel && dataSource) dataSource->requestLinkedImageForModel(model, deliver(linked));
    }
    updateStackForSelection(dataSource);
    updateBottomView();
}

// The linked section is hidden for two or more items and shown for a single item that links a
// file. Otherwise it stays as the sections' own rules left it.
void QVEControlsView::updateStackForSelection(QVEEditorChildViewDataSource* dataSource) {
    if (!stack_) return;
    stack_->selectionUpdated(selectedItems_, dataSource);
    // After the sections' own rules, which show every section they have no rule for:
    // several items have no one link to show.
    if (QVEControlStackSection* linked = stack_->linkedStackSection()) {
        const foundation::ObjectRef first = selectedItems_.isEmpty() ? nullptr : selectedItems_.first();
        if (selectedItems_.size() >= 2)
            linked->hide();
        else if (first && dynamic_cast<QFNFileLinking*>(first.get()))
            linked->show();
    }
}

// An edit of one key binds that key's field again; a key no field shows by itself (a
// composite control, a derived display) rebuilds the stack as a new selection would.
void QVEControlsView::reloadValueForKey(const foundation::ObjectRef& item, const QString& key) {
    if (!item || !stack_ || !stackFitsSelection_ || selectedItems_.isEmpty()) return;
    // Matched by identity against the whole selection, not just the first item: an edit to any
    // selected item can turn a shared value into a differing one, or back.
    if (std::none_of(selectedItems_.cbegin(), selectedItems_.cend(),
                     [&](const foundation::ObjectRef& shown) { return shown.get() == item.get(); }))
        return;
    const foundation::ObjectRef& first = selectedItems_.first();
    if (!first || first->isKindOf<QFNElementMetaData>() || !stack_->inherits("QVEControlStackView") ||
        stack_->metaObject() == &QVEControlStackView::staticMetaObject)
        return;
    bool bound = false;
    // Runs through all bindings without stopping, since more than one control may show the same
    // key.
    for (const Binding& binding : bindingsFor(first->metaObject()))
        if (binding.key == key && binding.view) {
            bind(binding.control, key);
            bound = true;
        }
    if (!bound) reloadData();
}

// Pairs the stack's receivers with the keys the first item answers. Needs a stack and a non-empty
// selection. The list is kept while the stack, its receiver generation and the item class stay the
// same, so selecting another item of that class skips the search. The reference points at the kept
// list, which the next rebuild overwrites.
const QList<QVEControlsView::Binding>& QVEControlsView::bindingsFor(const QMetaObject* itemClass) {
    const quint64 generation = stack_->keyedReceiversGeneration();
    if (bindingsStack_ == stack_ && bindingsGeneration_ == generation && bindingsClass_ == itemClass) return bindings_;
    bindings_.clear();
    const QVEKeyedReceivers& receivers = stack_->keptKeyedReceivers();
    const foundation::ObjectRef& first = selectedItems_.first();
    for (auto it = receivers.cbegin(); it != receivers.cend(); ++it)
        if (answersKey(first.get(), it.key())) bindings_.append({it.key(), it.value(), it.value()->controlView()});
    bindingsStack_ = stack_;
    bindingsGeneration_ = generation;
    bindingsClass_ = itemClass;
    return bindings_;
}

// Sets one control from the first item: its choices, its value and whether the other items differ.
// For keys that hold an ID, a readable name replaces the value once the data source answers. Needs
// a non-empty selection.
void QVEControlsView::bind(QVEObservableControl* control, const QString& key) {
    const foundation::ObjectRef first = selectedItems_.first();
    QVEEditorChildViewDataSource* dataSource = editorChildViewDataSource();
    const std::optional<QVariantList> choices =
        dataSource ? dataSource->selectableValuesForItem(first, key) : std::nullopt;
    const QVariant value = QVEEditorKeyValue::valueForKey(first.get(), key);
    configureControl(*control, key, differsFrom(value, selectedItems_, key), choices.value_or(QVariantList()), value,
                     dataSource);
    if (!requiresIDToNameConversionKeys().contains(key)) return;
    // Differing links have no one name: a name coming back later would pass the first's for all.
    if (control->hasMultipleValues()) return control->setStandardizedValue(QStringLiteral("Multiple Values"));
    auto* linking = dynamic_cast<QFNFileLinking*>(first.get());
    // With no link or an empty ID there is no name to look up, and the control keeps what
    // configureControl gave it.
    if (!dataSource || !linking || value.toString().isEmpty()) return;
    const quint64 type = linking->linkedType();
    const quint64 generation = reloadGeneration_;
    QPointer<QVEControlsView> self(this);
    QPointer<QWidget> view(control->controlView());
    dataSource->requestAssetNameForID(value.toString(), type, [=](const QString& name) {
        // The reply may come after a new selection or after the panel or the control's widget is
        // gone, so all three are checked before the control is touched.
        if (!self || self->reloadGeneration_ != generation || !view) return;
        if (!name.isEmpty())
            control->setStandardizedValue(name);
        else if (type == 1)
            control->setStandardizedValue(QStringLiteral("<Smart Object Removed>"));
        else if (type == 2)
            control->setStandardizedValue(QStringLiteral("<Image Removed>"));
        else
            control->setStandardizedValue(QVariant());
    });
}

// Fewer than two items cannot differ, and the early return also keeps first() off an empty list.
bool QVEControlsView::hasMultipleValues(const QVEItemList& items, const QString& key) {
    if (items.size() < 2) return false;
    return differsFrom(QVEEditorKeyValue::valueForKey(items.first().get(), key), items, key);
}

// Starts at index 1 because the caller passes in the first item's value. For values 5, 5 and 8 it
// returns true at index 2.
bool QVEControlsView::differsFrom(const QVariant& first, const QVEItemList& items, const QString& key) {
    for (qsizetype i = 1; i < items.size(); ++i)
        if (!sameValue(first, QVEEditorKeyValue::valueForKey(items[i].get(), key))) return true;
    return false;
}

// Reports the one value for every selected item, then brings the controls that depend on it up to
// date.
void QVEControlsView::updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) {
    if (!stackFitsSelection_) return;
    // A copy, so the loop still covers the items the edit was made on if a report changes the
    // selection. That is also why selectedItems_ is tested for emptiness again below.
    const QVEItemList items = selectedItems_;
    for (const foundation::ObjectRef& item : items) reportUpdatedValue(value, key, item);
    if (control) restoreFirstResponder(*control);
    // Dependents are read after the reports, so they pick up what the edit changed in the first
    // item.
    if (control && control->respondsToDependentControls() && !selectedItems_.isEmpty())
        for (QVEObservableControl* dependent : control->dependentControls())
            dependent->setStandardizedValue(
                QVEEditorKeyValue::valueForKey(selectedItems_.first().get(), dependent->key()));
    // The edited value may decide which sections are hidden, so their rules run again.
    updateStackForSelection(editorChildViewDataSource());
}

// Takes edits that each name their own item, key and value, unlike updatedControl, which spreads
// one value over the selection.
void QVEControlsView::updatedItems(const QList<QVEItemEdit>& edits) {
    if (!stackFitsSelection_) return;
    for (const QVEItemEdit& edit : edits) reportUpdatedValue(edit.value, edit.key, edit.item);
    // Each item took values of its own: bind everything again from the first.
    reloadData();
}

// Like updatedControl, but for a control that triggers something and carries no value. The
// delegate hears of it once per selected item.
void QVEControlsView::controlActivated(QVEObservableControl* control, const QString& key) {
    if (!stackFitsSelection_) return;
    const QVEItemList items = selectedItems_;
    if (QVEControlsViewDelegate* delegate = controlsDelegate())
        for (const foundation::ObjectRef& item : items) delegate->controlActivatedForKey(key, item);
    if (control) restoreFirstResponder(*control);
    updateStackForSelection(editorChildViewDataSource());
}

// Titles match in any letter case. Sections that cannot collapse are left as they are.
void QVEControlsView::expandSectionsTitled(const QStringList& titles) {
    if (!stack_) return;
    for (QVEControlStackSection* section : stack_->sectionArray())
        if (titles.contains(section->title(), Qt::CaseInsensitive)) section->setIsCollapsed(false);
}

void QVEControlsView::didLayoutControlStackView(QVEControlStackView* stack) {
    // A replaced stack may still lay itself out; its height must not drive the fade.
    if (stack == stack_) updateBottomView();
}

// Fades by how much content lies below the view. A 700-point stack in a 400-point viewport
// scrolled by 100 has 200 left, less 20 of slack, so the alpha is 180 / fadeHeight. It drops as
// the bottom nears and is not limited to 0..1 here.
void QVEControlsView::updateBottomView() {
    if (!stack_ || !fade_) return;
    const double below = appkit::frame(stack_).height() - container_->viewport()->height() -
                         container_->verticalScrollBar()->value() - kFadeSlack;
    fade_->setAlphaValue(below / fadeHeight);
}

// The container takes what remains under the header, held at zero for a panel shorter than the
// header. The prompt and the fade overlap the container rather than take space from it.
void QVEControlsView::layoutParts() {
    const double w = width(), h = height();
    header_->setGeometry(0, 0, int(w), int(headerHeight));
    container_->setGeometry(0, int(headerHeight), int(w), std::max(0, int(h - headerHeight)));
    emptyPrompt_->setGeometry(0, int(headerHeight + kPromptGap), int(w), 24);
    fade_->setGeometry(0, std::max(0, int(h - fadeHeight)), int(w), int(fadeHeight));
    // The fade must be on top of the container it overlaps, or the stack would cover it.
    fade_->raise();
    updateBottomView();
}

// Changes the positions of the parts only; the stack's own width is not set here.
void QVEControlsView::resizeEvent(QResizeEvent* event) {
    QVEControlsViewBase::resizeEvent(event);
    layoutParts();
}

void QVEControlsView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), QVEStyle::sidePanelColor());
}
