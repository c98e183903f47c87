// A talking character's expressions edited in the inspector of a real editor page:
// add, rename, mouth, delete, each undone; several selected characters keep their own.

#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/inspector/QVEComboBox.h>
#include <editor/inspector/QVEControlsView.h>
#include <editor/inspector/QVEExpressionListStackViewControl.h>
#include <editor/inspector/QVELayerActiveExpressionControl.h>
#include <editor/inspector/QVELayerCharacterControl.h>
#include <editor/inspector/QVESceneLayerStackView.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>

#include <tests/editor/inspector/editorpage.h>

namespace {

// click() does nothing on a disabled button, so the counts checked after a press also prove that
// the button was enabled.
void press(QAbstractButton* button) { button->click(); }

class ExpressionsTest : public EditorPageFixture {
protected:
    void SetUp() override {
        // The fixture's own set-up runs before character(), which adds its groups to the fixture's
        // scene; the page opens last, when both characters are complete.
        EditorPageFixture::SetUp();
        pip = character(QStringLiteral("Pip"));
        owl = character(QStringLiteral("Owl"));
        openPage(400, 900);
    }
    // A group whose sublayers are its mouths and eyes.
    QFNSceneLayerModelRef character(const QString& name) {
        // The group joins the scene before its parts join the group. Part names start with the
        // character's name, giving "Pip Mouth Shut", the title the mouth test picks.
        auto group = std::make_shared<QFNSceneLayerModel>();
        group->setName(name);
        QFNModelEditing::addModel(scene, group);
        for (const QString& part :
             {QStringLiteral(" Mouth Open"), QStringLiteral(" Mouth Shut"), QStringLiteral(" Eyes")}) {
            auto layer = std::make_shared<QFNSceneLayerModel>();
            layer->setName(name + part);
            layer->setLinkedType(QFNLinkedTypeImage);
            QFNModelEditing::addModel(group, layer);
        }
        return group;
    }
    QVELayerCharacterControl* characterControl() const {
        // Needs a layer to be selected: the cast succeeds only while the controls show a layer
        // stack.
        return qobject_cast<QVESceneLayerStackView*>(controls->stack())->characterControl();
    }
    QVEExpressionListStackViewControl* list() const { return characterControl()->expressionListStackViewControl(); }
    // Gives one entry per expression in the model's order, named or not, so a comparison checks
    // count, order and names together.
    static QStringList names(const QFNSceneLayerModel& layer) {
        QStringList names;
        for (const auto& expression : layer.characterExpressions()) names << expression->name();
        return names;
    }

    QFNSceneLayerModelRef pip, owl;
};

} // namespace

TEST_F(ExpressionsTest, EachEditOfAnExpressionIsUndoneToTheLayersOwnObjects) {
    select({pip});
    press(characterControl()->addExpressionButton());
    ASSERT_EQ(pip->characterExpressions().size(), 1) << "one press, one expression";
    press(characterControl()->addExpressionButton());
    ASSERT_EQ(pip->characterExpressions().size(), 2);
    ASSERT_EQ(list()->rows().size(), 2) << "the list was bound again and shows both";
    // Keeps the original object alive, so that its name can be read after the edit and its
    // identity compared after the undo.
    const auto first = pip->characterExpressions().at(0);

    QLineEdit* name = list()->rows()[0]->expressionNameTextField();
    name->setText(QStringLiteral("Happy"));
    // setText() emits neither textEdited nor editingFinished, so the edit is reported by hand.
    list()->nameUpdated(name);
    EXPECT_EQ(names(*pip), (QStringList{"Happy", ""}));
    EXPECT_EQ(first->name(), QString()) << "the edit went to a copy";
    undo->undo();
    EXPECT_EQ(names(*pip), (QStringList{"", ""}));
    // Compares pointers, not names: undo has to bring back the very object that the edited copy
    // replaced.
    EXPECT_EQ(pip->characterExpressions().at(0), first);
    undo->redo();
    EXPECT_EQ(names(*pip), (QStringList{"Happy", ""}));

    // Selecting away and back binds the rows afresh to the expressions that the redo put in place.
    select({owl});
    select({pip});
    QVEComboBox* mouth = list()->rows()[1]->mouthComboBox();
    // All three sublayers are offered, the eyes as well as the two mouths.
    EXPECT_EQ(mouth->completeItemList()->size(), 3);
    // The pick is made while the list is open, and the model is read only after it has closed.
    mouth->openList();
    mouth->selectItem(QStringLiteral("Pip Mouth Shut"));
    mouth->closeList();
    const auto second = pip->characterExpressions().at(1);
    ASSERT_EQ(second->mouthModels().size(), 1);
    EXPECT_EQ(second->mouthModels().first()->name(), QStringLiteral("Pip Mouth Shut"));
    undo->undo();
    // Reads at(1) again instead of using `second`, because an undo may put another object in that
    // place.
    EXPECT_TRUE(pip->characterExpressions().at(1)->mouthModels().isEmpty());
    undo->redo();

    select({pip});
    // Row 0 is "Happy". What remains is the second expression, which moves from index 1 to index
    // 0.
    list()->deleteButtonUpdated(list()->rows()[0]->deleteButton());
    EXPECT_EQ(names(*pip), QStringList{""});
    ASSERT_EQ(list()->rows().size(), 1) << "rows follow the delete at once";
    // The remaining row edits the expression it shows, not the deleted one's place.
    QLineEdit* remaining = list()->rows()[0]->expressionNameTextField();
    remaining->setText(QStringLiteral("Sleepy"));
    list()->nameUpdated(remaining);
    EXPECT_EQ(names(*pip), QStringList{"Sleepy"});
    // The first undo takes back "Sleepy", the second the delete, so "Happy" stands in front again.
    undo->undo();
    undo->undo();
    EXPECT_EQ(names(*pip), (QStringList{"Happy", ""}));
}

TEST_F(ExpressionsTest, SeveralSelectedCharactersKeepTheirOwnExpressions) {
    // Pip's expression gets a name and Owl's does not, so a list copied from one character to the
    // other would show in the names.
    select({pip});
    press(characterControl()->addExpressionButton());
    QLineEdit* name = list()->rows()[0]->expressionNameTextField();
    name->setText(QStringLiteral("Pip smiles"));
    list()->nameUpdated(name);
    select({owl});
    press(characterControl()->addExpressionButton());

    select({pip, owl});
    ASSERT_FALSE(list()->rows().isEmpty());
    EXPECT_FALSE(list()->rows()[0]->isEnabled()) << "one list cannot stand for two";
    // The rows are locked, but adding still works for both: each character goes from one
    // expression to two.
    press(characterControl()->addExpressionButton());
    EXPECT_EQ(names(*pip), (QStringList{"Pip smiles", ""}));
    EXPECT_EQ(names(*owl), (QStringList{"", ""}));
    // Names alone could not show that the two characters share an object, so the pointers are
    // compared.
    EXPECT_NE(pip->characterExpressions().at(0), owl->characterExpressions().at(0));
}

TEST_F(ExpressionsTest, TheActiveSwitchAndTheActiveExpression) {
    select({pip});
    press(characterControl()->addExpressionButton());
    QLineEdit* name = list()->rows()[0]->expressionNameTextField();
    name->setText(QStringLiteral("Happy"));
    list()->nameUpdated(name);
    static_cast<QAbstractButton*>(characterControl()->activeCharacterButton())->click();
    EXPECT_TRUE(pip->characterActive());

    QVELayerActiveExpressionControl* active =
        qobject_cast<QVESceneLayerStackView*>(controls->stack())->activeExpressionControl();
    // Binds Pip again so that the pop-up lists the new name. The entry for no expression takes
    // index 0, which puts "Happy" at index 1.
    select({owl});
    select({pip});
    EXPECT_EQ(active->activeExpressionDropdown()->itemTitles(), (QStringList{"No Expression Set", "Happy"}));
    // A user's pick both moves the index and sends activated(), so the test does the two in that
    // order.
    active->activeExpressionDropdown()->setCurrentIndex(1);
    emit active->activeExpressionDropdown()->activated(1);
    EXPECT_EQ(pip->expressionName(), QStringLiteral("Happy"));
    undo->undo();
    EXPECT_TRUE(pip->expressionName().isEmpty());
}
