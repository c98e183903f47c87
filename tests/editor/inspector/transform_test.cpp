// The transform control on a real editor page: flips, rotation in degrees, the linked
// size pair, opacity for image layers only, and its layout.

#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <platform/appkit/geometry.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVEControlsView.h>
#include <editor/inspector/QVELayerTransformControl.h>
#include <editor/inspector/QVESceneLayerStackView.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/widgets/buttons/QVEFlipButton.h>
#include <editor/widgets/compound/QVELinkedFieldControl.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVESlider.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>

#include <tests/editor/inspector/editorpage.h>

#include <numbers>

namespace {

using TransformTest = EditorPageTest;

} // namespace

// Flipping negates a factor, so a layer handled twice in one press would end up unchanged. The
// owl's height of 2 shows that the size survives: it becomes -2, not -1.
TEST_F(TransformTest, EachFlipPressMirrorsEverySelectedLayerOnce) {
    owl->setScaleHeight(2);
    select({fox, owl});
    // The left button mirrors across the width and the right one across the height, whatever their
    // names suggest. Neither may touch the other factor.
    QAbstractButton* horizontal = transform()->flipLeft();
    horizontal->click();
    EXPECT_EQ(fox->scaleWidth(), -1);
    EXPECT_EQ(owl->scaleWidth(), -1);
    horizontal->click();
    EXPECT_EQ(fox->scaleWidth(), 1) << "a second press brings the first orientation back";
    EXPECT_EQ(owl->scaleWidth(), 1);
    static_cast<QAbstractButton*>(transform()->flipRight())->click();
    EXPECT_EQ(owl->scaleHeight(), -2);
    EXPECT_EQ(fox->scaleWidth(), 1);
    // One undo takes back only the latest press, the vertical one.
    undo->undo();
    EXPECT_EQ(owl->scaleHeight(), 2);
}

// The layer keeps radians and the field shows degrees, with the conversion made both ways: pi / 2
// reads as 90, and a typed 45 is stored as pi / 4.
TEST_F(TransformTest, RotationShowsDegreesAndStoresRadians) {
    fox->setDefaultRotation(std::numbers::pi / 2);
    select({fox});
    QVENumberTextField* rotation = transform()->rotationField();
    EXPECT_DOUBLE_EQ(rotation->standardizedValue().toDouble(), 90);
    EXPECT_TRUE(rotation->text().contains(QStringLiteral("90")));
    // The edit is handed to the panel under the degrees key, which is what makes it convert. Under
    // a key for the plain radian value, 45 would have to mean 45 radians.
    controls->updatedControl(rotation, 45.0, QStringLiteral("defaultRotationAsDegrees"));
    EXPECT_DOUBLE_EQ(fox->defaultRotation(), std::numbers::pi / 4);
}

// The control's value is one pair, width then height, and the panel stores both numbers as they
// arrive. Going from 2 and 1 to 3 and 1.5 keeps the proportion; 1 and 4 breaks it and is stored
// all the same, so the panel itself enforces no ratio.
TEST_F(TransformTest, SizePairEditsBothFactorsWhileLinked) {
    fox->setScaleWidth(2);
    fox->setScaleHeight(1);
    select({fox});
    QVELinkedFieldControl* scale = transform()->scaleControl();
    EXPECT_DOUBLE_EQ(scale->leftValue(), 2);
    EXPECT_DOUBLE_EQ(scale->rightValue(), 1);
    controls->updatedControl(scale, QVariantList{3.0, 1.5}, QStringLiteral("scale"));
    EXPECT_DOUBLE_EQ(fox->scaleWidth(), 3);
    EXPECT_DOUBLE_EQ(fox->scaleHeight(), 1.5);
    controls->updatedControl(scale, QVariantList{1.0, 4.0}, QStringLiteral("scale"));
    EXPECT_DOUBLE_EQ(fox->scaleWidth(), 1);
    EXPECT_DOUBLE_EQ(fox->scaleHeight(), 4);
}

TEST_F(TransformTest, OpacityOnlyForImageLayersAndAnEditFollowsUndo) {
    auto group = layer(QStringLiteral("Group"));
    // Without a linked type the group is no image layer, which is the case opacity has to refuse.
    group->setLinkedType(QFNLinkedTypeNone);
    QFNModelEditing::addModel(scene, group);
    select({fox, owl});
    // This pointer is used across the selections that follow, so the test relies on the panel
    // updating its slider in place and not building a new one.
    QVESliderWithFieldControl* opacity = transform()->opacitySlider();
    EXPECT_TRUE(opacity->slider()->isEnabled());
    // One layer without an image is enough to disable the slider, its field and the caption, even
    // though the fox alone would allow them. Selecting only the fox enables the field again.
    select({fox, group});
    EXPECT_FALSE(opacity->slider()->isEnabled());
    EXPECT_FALSE(opacity->field()->isEnabled());
    EXPECT_FALSE(transform()->opacityLabel()->isEnabled());
    select({fox});
    EXPECT_TRUE(opacity->field()->isEnabled());

    controls->updatedControl(opacity, 0.4, QStringLiteral("alpha"));
    EXPECT_DOUBLE_EQ(fox->alpha(), 0.4);
    undo->undo();
    EXPECT_DOUBLE_EQ(fox->alpha(), 1);
    EXPECT_DOUBLE_EQ(opacity->standardizedValue().toDouble(), 1) << "the panel reloads after undo";
}

// Walks the whole widget tree of the layer stack and checks each visible part against the right
// edge of the panel.
TEST_F(TransformTest, EveryLayerControlFitsThePanelAtItsNarrowest) {
    controls->resize(controls->minimumWidth(), 900);
    EXPECT_EQ(controls->width(), QVEControlsView::minimumPanelWidth);
    select({fox});
    auto* stack = qobject_cast<QVESceneLayerStackView*>(controls->stack());
    // Parts in a collapsed section may be hidden, and hidden parts are skipped below, so the
    // sections are opened first. The selection is then sent again to have the opened contents laid
    // out at this width.
    for (QVEControlStackSection* section : stack->sectionArray()) section->setIsCollapsed(false);
    stack->selectionUpdated({fox}, nullptr);
    const QList<QWidget*> parts = stack->findChildren<QWidget*>();
    for (QWidget* part : parts) {
        // Pop-up lists are windows of their own.
        if (part->isHidden() || part->width() <= 0 || part->window() != stack->window()) continue;
        // A part's position is relative to its own parent, so it is mapped to the panel before
        // comparing. QRect::right() is left plus width minus one: a part flush with the edge reads
        // one less than the panel's width.
        const QRect shown(part->mapTo(controls, QPoint(0, 0)), part->size());
        EXPECT_LE(shown.right(), controls->width()) << part->metaObject()->className() << " cut at the edge";
    }
}

TEST(TransformLayout, ColumnsAndCaptionsStandWhereTheyShould) {
    QVELayerTransformControl control;
    // One width is narrow and one is roomy; the offsets between the parts must be the same in
    // both.
    for (double width : {200.0, 600.0}) {
        const QSizeF size = control.resizeInSize({width, 0});
        EXPECT_EQ(appkit::frame(control.sizeLabel()).topLeft(), QPointF(14, 20));
        EXPECT_EQ(appkit::frame(control.scaleControl()).y(), 14);
        const QRectF rotation = appkit::frame(control.rotationField());
        // The column hangs on the caption's right edge, not on a fixed x. If the caption ended at
        // 100, the rotation and scale controls would start at 114, the opacity slider at 107 and
        // its lower subtitle at 126.
        EXPECT_EQ(rotation.x(), appkit::frame(control.transformLabel()).right() + 14);
        EXPECT_EQ(appkit::frame(control.scaleControl()).x(), rotation.x());
        const QRectF opacity = appkit::frame(control.opacitySlider());
        EXPECT_EQ(opacity.x(), rotation.x() - 7);
        EXPECT_EQ(appkit::frame(control.opacityMinSubtitle()).x(), opacity.x() + 19);
        EXPECT_EQ(appkit::frame(control.opacityMaxSubtitle()).right(), opacity.right() - 70);
        EXPECT_EQ(appkit::frame(control.opacityMaxSubtitle()).y(), opacity.bottom() - 7);
        EXPECT_EQ(appkit::frame(&control).topLeft(), QPointF(0, 0));
        // The returned width may grow beyond the request but never falls below it, and it must
        // also reach the rightmost child, or that child would be cut off.
        EXPECT_GE(size.width(), width);
        double rightmost = 0;
        // Direct children only: the frames of deeper ones are relative to other parents and cannot
        // be compared with this control's width.
        for (QWidget* child : control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            rightmost = std::max(rightmost, appkit::frame(child).right());
        EXPECT_GE(size.width(), rightmost);
    }
    // At 600 everything fits, so the width comes back exactly as asked.
    EXPECT_EQ(control.resizeInSize({600, 0}).width(), 600);
}

// A selection lays the controls out again at the same width; the layout kept from the
// last time must still follow whatever moved or resized a part since.
TEST(TransformLayout, ALayoutAtTheSameWidthFollowsPartsChangedSince) {
    QVELayerTransformControl control;
    const QSizeF first = control.resizeInSize({400, 0});
    // These frames are copies taken after the first layout and serve as the reference for the
    // later ones.
    const QRectF rotation = appkit::frame(control.rotationField());
    const QRectF flip = appkit::frame(control.flipLeft());
    EXPECT_EQ(control.resizeInSize({400, 0}), first);

    // Moved by someone else: put back.
    appkit::setFrameOrigin(control.rotationField(), {3, 3});
    // The width is the same as before, so a layout skipped on width alone would leave the field at
    // 3, 3. The positions of the parts have to be part of that decision.
    control.resizeInSize({400, 0});
    EXPECT_EQ(appkit::frame(control.rotationField()), rotation);

    // A wider field pushes the flip buttons on.
    appkit::setFrameSize(control.rotationField(), {rotation.width() + 40, rotation.height()});
    // A part's origin is a result of the layout, but the field's size is an input to it. The extra
    // 40 is therefore kept, and what stands to its right has to move.
    control.resizeInSize({400, 0});
    EXPECT_GT(appkit::frame(control.flipLeft()).x(), flip.x());
}
