// The panel over a recording editor: stack choice, binding with multiple values, the
// write-back once per item, asset names, images that come back late, and locks.

#include <platform/foundation/userdefaults.h>
#include <platform/appkit/geometry.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <library/model/QFNWaitAction.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVEControlsView.h>
#include <editor/inspector/QVELayerLinkingControl.h>
#include <editor/inspector/QVELayerTransformControl.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVESceneLayerStackView.h>
#include <editor/inspector/QVEStackWrapperView.h>
#include <editor/widgets/compound/QVELinkedFieldControl.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>
#include <editor/widgets/controls/QVEFileButton.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/controls/QVEToggleButton.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <tests/support/hubfakes.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The tests select layers in an inspector panel attached to a recording editor, then check which
// control stack is shown, what its controls display and which edits the editor receives. Selecting
// binds the controls to the items and may send the editor requests for names and thumbnails. Their
// answers are callbacks the test can hold back, so that it may change the selection before running
// them. Two tests add a control of their own to the live stack, and the last one uses the linking
// control without a panel.
QFNSceneLayerModelRef layer(const QString& name, double scale = 1) {
    auto model = std::make_shared<QFNSceneLayerModel>();
    model->setName(name);
    model->setScaleWidth(scale);
    model->setScaleHeight(scale);
    return model;
}

// An editor whose images and names arrive when the test says so.
class LateEditor : public hubfakes::RecordingEditor {
public:
    // Completions in the order of the requests. The editor never runs them itself; a test that
    // wants an image delivered calls one by hand.
    std::vector<ImageCompletion> thumbnails;
    // Answers by identifier. An identifier missing here yields an empty name, which the panel
    // takes to mean that the asset is gone.
    QHash<QString, QString> names;
    QSet<QString> existing;
    void requestThumbnailForModel(const QFNModelRef&, qint64 pixels, bool, const ImageCompletion& done) override {
        log.add(QStringLiteral("requestThumbnail %1").arg(pixels));
        thumbnails.push_back(done);
    }
    // Names come back at once, or when the test runs heldNames.
    bool holdNames = false;
    std::vector<std::function<void()>> heldNames;
    void requestAssetNameForID(const QString& id, quint64, const NameCompletion& done) override {
        // The name is looked up when it is requested, not when the answer is run. The held lambda
        // copies both the name and the callback, because the references passed in may not outlive
        // this call.
        const QString name = names.value(id);
        if (holdNames)
            heldNames.push_back([done, name] { done(name); });
        else
            done(name);
    }
    // Kept apart from the names on purpose: an asset can have a name here and still not exist, as
    // "gone" does in the linking dot test.
    bool assetExistsForName(const QString& id, quint64) override { return existing.contains(id); }
};

class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The standard defaults are shared by the whole process, so they are swapped for an
        // in-memory store here and reset in TearDown; otherwise one test's settings could reach
        // the next.
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        view.resize(320, 700);
        editor.adopt(&view);
    }
    void TearDown() override { foundation::UserDefaults::setStandard(nullptr); }

    // Gives null while the stack on screen is not a layer stack. The tests use the result
    // unchecked, so they must have selected a layer first.
    QVELayerTransformControl* transform() const {
        auto* stack = qobject_cast<QVESceneLayerStackView*>(view.stack());
        return stack ? stack->transformControl() : nullptr;
    }

    LateEditor editor;
    // Declared after the editor and therefore destroyed before it, so the editor still exists
    // while the panel goes away.
    QVEControlsView view;
};

} // namespace

TEST_F(InspectorTest, StackFollowsTheSelectionsClass) {
    EXPECT_FALSE(view.emptyPrompt()->isHidden());
    EXPECT_EQ(view.title(), QStringLiteral("Layer Controls"));

    auto fox = layer(QStringLiteral("Fox"));
    view.selectItems({fox}, false);
    QVEControlStackView* first = view.stack();
    EXPECT_TRUE(qobject_cast<QVESceneLayerStackView*>(first));
    EXPECT_TRUE(view.emptyPrompt()->isHidden());
    view.selectItems({layer(QStringLiteral("Owl"))}, false);
    EXPECT_EQ(view.stack(), first) << "a second selection of the same class keeps the stack";

    // A class without a stack leaves the layer stack on screen, edits going nowhere.
    view.selectItems({std::make_shared<QFNWaitAction>()}, false);
    EXPECT_EQ(view.stack(), first);
    EXPECT_TRUE(view.emptyPrompt()->isHidden());
    // The slider belongs to the layer stack kept from before. The edit is dropped because of the
    // selected item, not the control: once fox is selected again, the same call yields one edit.
    view.updatedControl(transform()->opacitySlider(), 0.5, QStringLiteral("alpha"));
    EXPECT_TRUE(editor.edits.empty()) << "an action has no opacity";
    view.selectItems({fox}, false);
    EXPECT_EQ(view.stack(), first);
    view.updatedControl(transform()->opacitySlider(), 0.5, QStringLiteral("alpha"));
    EXPECT_EQ(editor.edits.size(), 1u);

    auto scene = std::make_shared<QFNSceneModel>();
    view.selectItems({fox, scene}, false);
    // Compares the exact class, since a cast to the base class would succeed for the layer stack
    // as well. A mixed selection gets a bare stack but not the prompt, which is for an empty
    // selection.
    EXPECT_EQ(view.stack()->metaObject(), &QVEControlStackView::staticMetaObject) << "a mixed selection shows none";
    EXPECT_TRUE(view.emptyPrompt()->isHidden());
    view.selectItems({}, false);
    EXPECT_FALSE(view.emptyPrompt()->isHidden());
}

TEST_F(InspectorTest, BindsTheFirstValueAndFindsMultipleValues) {
    // A and C agree at scale 1 while B has 2, so {a, c} is a selection without disagreement and
    // {a, b} one with it.
    auto a = layer(QStringLiteral("A"), 1), b = layer(QStringLiteral("B"), 2), c = layer(QStringLiteral("C"), 1);
    view.selectItems({a, c}, false);
    QVELinkedFieldControl* scale = transform()->scaleControl();
    EXPECT_EQ(scale->key(), QStringLiteral("scale"));
    EXPECT_FALSE(scale->hasMultipleValues());
    EXPECT_DOUBLE_EQ(scale->leftValue(), 1);

    QVEControlStackSection* linked = view.stack()->linkedStackSection();
    ASSERT_TRUE(linked);
    EXPECT_TRUE(linked->isHidden()) << "two items have no one link to show";
    view.selectItems({a}, false);
    EXPECT_FALSE(linked->isHidden());
    // Hidden again: the section follows the number of items at each selection. The scales 1 and 2
    // now differ, so the control is flagged yet still shows the 1 of the first item.
    view.selectItems({a, b}, false);
    EXPECT_TRUE(linked->isHidden());
    EXPECT_TRUE(scale->hasMultipleValues());
    EXPECT_DOUBLE_EQ(scale->leftValue(), 1) << "the first item's value";

    // Two unlinked layers: both names absent is not a disagreement.
    EXPECT_FALSE(QVEControlsView::hasMultipleValues({a, c}, QStringLiteral("linkedName")));
    // A name on one side and none on the other does count as a disagreement.
    b->setLinkedName(QStringLiteral("tree.png"));
    EXPECT_TRUE(QVEControlsView::hasMultipleValues({a, b}, QStringLiteral("linkedName")));
    // A single item has nothing to disagree with.
    EXPECT_FALSE(QVEControlsView::hasMultipleValues({a}, QStringLiteral("scale")));
}

TEST_F(InspectorTest, AnEditReachesTheEditorOncePerSelectedItem) {
    auto a = layer(QStringLiteral("A")), b = layer(QStringLiteral("B"));
    view.selectItems({a, b}, false);
    QVESliderWithFieldControl* opacity = transform()->opacitySlider();
    // Stands in for the slider reporting a change. One call becomes two edits in selection order,
    // each with the same key and value. 0.25 has an exact binary form, so plain equality is
    // enough.
    view.updatedControl(opacity, 0.25, QStringLiteral("alpha"));
    ASSERT_EQ(editor.edits.size(), 2u);
    EXPECT_EQ(editor.edits[0].item, a);
    EXPECT_EQ(editor.edits[1].item, b);
    EXPECT_EQ(editor.edits[1].key, QStringLiteral("alpha"));
    EXPECT_EQ(editor.edits[1].value.toDouble(), 0.25);
    EXPECT_EQ(editor.edits[0].view, &view);
}

TEST_F(InspectorTest, AssetNamesReplaceIdentifiersOrTellTheAssetIsGone) {
    struct Case {
        quint64 type;
        QString answer;
        QString shown;
    };
    // An empty answer means the asset is gone, and the layer's linked type then chooses the
    // wording: an image and a model get different texts.
    const Case cases[] = {
        {QFNLinkedTypeImage, QStringLiteral("Tree"), QStringLiteral("Tree")},
        {QFNLinkedTypeImage, QString(), QStringLiteral("<Image Removed>")},
        {QFNLinkedTypeModel, QString(), QStringLiteral("<Smart Object Removed>")},
    };
    for (const Case& c : cases) {
        auto fox = layer(QStringLiteral("Fox"));
        fox->setLinkedType(c.type);
        fox->setLinkedName(QStringLiteral("id-1"));
        // Must be set before the selection. With holdNames off the editor answers during
        // selectItems, so the title is final when that call returns.
        editor.names = {{QStringLiteral("id-1"), c.answer}};
        view.selectItems({fox}, false);
        auto* stack = qobject_cast<QVESceneLayerStackView*>(view.stack());
        EXPECT_EQ(stack->linkingControl()->assetCatalogButton()->title(), c.shown);
    }
}

namespace {

// A stack with one thumbnail control, to see where late images land.
class ThumbnailControl : public QVEResizingContainer {
public:
    // The button is a child of the control, so Qt deletes it along with the control.
    ThumbnailControl() : well(new QVEFileButton(this)) {}
    bool respondsToThumbnailDisplayingControls() const override { return true; }
    QVEControlList thumbnailDisplayingControls() const override { return {well}; }
    QVEFileButton* well;
};

} // namespace

TEST_F(InspectorTest, ThumbnailsForAnOlderSelectionAreDropped) {
    auto fox = layer(QStringLiteral("Fox"));
    view.selectItems({fox}, false);
    // Forgets what the first selection asked for, so that the counts below start from the reload.
    editor.thumbnails.clear();
    auto* stack = view.stack();
    auto* control = new ThumbnailControl();
    stack->addStackSectionWithTitle(QStringLiteral("Picture"));
    stack->addStackView(control);
    int delivered = 0;
    // The control joined the stack after the selection was made; reloading the same selection
    // brings about its request.
    view.reloadData();
    ASSERT_EQ(editor.thumbnails.size(), 1u);
    EXPECT_EQ(editor.log.with(QStringLiteral("requestThumbnail")).last(), QStringLiteral("requestThumbnail 75"));
    // A copy and not a reference, because the next request appends to the vector and may move its
    // elements.
    auto late = editor.thumbnails.back();
    view.selectItems({layer(QStringLiteral("Owl"))}, false);
    ASSERT_EQ(editor.thumbnails.size(), 2u);
    // A marker title. The second selection has already sent its own request, so running the older
    // completion must leave the button as it is.
    control->well->setTitle(QStringLiteral("untouched"));
    late(QImage(4, 4, QImage::Format_ARGB32));
    EXPECT_EQ(control->well->title(), QStringLiteral("untouched"));
    (void)delivered;
    // The count stays at 2 although fox is selected again, since the second item rules out a
    // request.
    view.selectItems({fox, layer(QStringLiteral("Two"))}, false);
    EXPECT_EQ(editor.thumbnails.size(), 2u) << "no thumbnail for two items";
}

namespace {

// A control added to a stack after it was first bound.
class LateKeyedControl : public QVEResizingContainer {
public:
    LateKeyedControl() : field(new QVETextField(this)) {}
    // Offers the field under the key "name", so the panel can bind it without knowing this class.
    QVEKeyedReceivers keyedReceivers() const override { return {{QStringLiteral("name"), field}}; }
    QVETextField* field;
};

} // namespace

// The panel keeps which control binds which key between selections of one class.
TEST_F(InspectorTest, AControlAddedToAKeptStackIsBoundAtTheNextSelection) {
    auto fox = layer(QStringLiteral("Fox")), owl = layer(QStringLiteral("Owl"));
    view.selectItems({owl}, false);
    auto* late = new LateKeyedControl();
    view.stack()->addStackSectionWithTitle(QStringLiteral("Late"));
    view.stack()->addStackView(late);
    // Same class, so the stack is kept, yet the new control must be found and bound. The names Fox
    // and Owl differ, hence the multiple values.
    view.selectItems({fox, owl}, false);
    EXPECT_EQ(late->field->key(), QStringLiteral("name"));
    EXPECT_TRUE(late->field->hasMultipleValues());
    // The editor records the two edits without applying them, which is why the field shows Fox and
    // not Hare at the end.
    view.updatedControl(late->field, QStringLiteral("Hare"), QStringLiteral("name"));
    EXPECT_EQ(editor.edits.size(), 2u);
    view.selectItems({fox}, false);
    EXPECT_FALSE(late->field->hasMultipleValues());
    EXPECT_EQ(late->field->text(), QStringLiteral("Fox"));
}

TEST_F(InspectorTest, LockEnablesItsControlOnlyAtTheNextSelectionUpdate) {
    view.selectItems({layer(QStringLiteral("Fox"))}, false);
    QVEControlStackView* stack = view.stack();
    auto* lock = new QVEToggleButton(stack);
    auto* locked = new QWidget(stack);
    // The lock starts switched off, so the widget is disabled at once.
    stack->setLock(lock, locked);
    EXPECT_FALSE(locked->isEnabled());
    // Changing the state from code enables nothing by itself; the stack reads the lock when it is
    // told of a selection.
    lock->setState(QVEButton::On);
    EXPECT_FALSE(locked->isEnabled());
    stack->selectionUpdated(view.selectedItems(), nullptr);
    EXPECT_TRUE(locked->isEnabled());

    // A view added locked stands beside a toggle of its own, whose click unlocks it.
    stack->addStackSectionWithTitle(QStringLiteral("Locked"));
    auto* field = new QVENumberTextField();
    stack->addStackView(field, true);
    auto* wrapper = qobject_cast<QVEStackWrapperView*>(field->parentWidget());
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(field->isEnabled());
    // Goes through Qt's button class for a full click with its signals, unlike setState above. No
    // selection update is needed here.
    static_cast<QAbstractButton*>(qobject_cast<QVEButton*>(wrapper->lock()))->click();
    EXPECT_TRUE(field->isEnabled());
}

TEST_F(InspectorTest, LinkingDotTellsWhichAssetsExist) {
    struct Case {
        const char* name;
        QStringList links;
        QColor dot;
        bool enabled;
    };
    editor.existing = {QStringLiteral("here")};
    // Green stands for links that all exist, yellow for some and red for none. "lost" has neither
    // an asset nor a name.
    const Case cases[] = {
        {"one existing", {QStringLiteral("here")}, Qt::green, true},
        {"one of two", {QStringLiteral("here"), QStringLiteral("gone")}, Qt::yellow, false},
        {"none", {QStringLiteral("gone"), QStringLiteral("lost")}, Qt::red, false},
    };
    editor.names = {{QStringLiteral("here"), QStringLiteral("Here")}, {QStringLiteral("gone"), QStringLiteral("Gone")}};
    // The second pass runs the name callbacks after selectItems has returned, and the outcome must
    // be the same in both. With two items a late name must not overwrite "Multiple Values".
    for (const bool late : {false, true}) {
        editor.holdNames = late;
        for (const Case& c : cases) {
            QVEItemList items;
            for (const QString& link : c.links) {
                auto model = layer(link);
                model->setLinkedType(QFNLinkedTypeImage);
                model->setLinkedName(link);
                items << model;
            }
            view.selectItems(items, false);
            // The queue is taken out before it is run, so a request made by an answer would go
            // into a fresh vector and not the one being walked. It also leaves nothing over for
            // the next row.
            for (const auto& answer : std::exchange(editor.heldNames, {})) answer();
            QVELayerLinkingControl* linking = qobject_cast<QVESceneLayerStackView*>(view.stack())->linkingControl();
            EXPECT_EQ(linking->indicatorColor(), c.dot) << c.name;
            EXPECT_EQ(linking->assetCatalogButton()->isEnabled(), c.enabled) << c.name;
            EXPECT_EQ(linking->assetCatalogButton()->title(),
                      items.size() > 1 ? QStringLiteral("Multiple Values") : QStringLiteral("Here"))
                << c.name << (late ? ", names late" : "");
        }
    }
}

TEST(LinkingControl, CoachMarkOnlyForOneUngroupedLayerWithoutAsset) {
    QStringList shown;
    QVELayerLinkingControl::setCoachMarkPresenter([&](const QString& id, const QString& message, QWidget*, QWidget*) {
        shown << id + QLatin1Char(' ') + message;
    });
    QWidget window;
    auto* linking = new QVELayerLinkingControl(&window);
    hubfakes::RecordingEditor editor;
    auto fresh = layer(QStringLiteral("New"));
    auto group = layer(QStringLiteral("Group"));
    // Having a child is what makes this layer a group; it has no linked asset either, so the group
    // rule alone keeps the mark away.
    QFNModelEditing::addModel(group, layer(QStringLiteral("Child")));
    linking->selectionUpdated({group}, &editor);
    linking->selectionUpdated({fresh, layer(QStringLiteral("Other"))}, &editor);
    EXPECT_TRUE(shown.isEmpty());
    linking->selectionUpdated({fresh}, &editor);
    EXPECT_EQ(shown,
              QStringList{QStringLiteral("tutorial-link-asset-manager Click here to access your asset library")});
    // The presenter is static and its lambda refers to the local list, so it has to be removed
    // before the test ends.
    QVELayerLinkingControl::setCoachMarkPresenter(nullptr);

    linking->setInset({7, 16});
    appkit::setFrameSize(linking->assetCatalogButton(), {100, 20});
    // The offered height of 0 is not used: the result is the top inset 16 plus the button's 20, so
    // 36. The button starts at x 27 and gives up its width of 100 to fill the rest, 300 - 27 =
    // 273.
    EXPECT_EQ(linking->resizeInSize({300, 0}), QSizeF(300, 36));
    EXPECT_EQ(appkit::frame(linking->indicatorView()).x(), 7);
    EXPECT_EQ(appkit::frame(linking->assetCatalogButton()), QRectF(27, 16, 273, 20));
}
