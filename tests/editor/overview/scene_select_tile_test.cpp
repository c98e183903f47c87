// The scene-select tile: what its label says and offers as its thumbnail comes and goes,
// and which press reaches the target.

#include <editor/overview/QVESceneSelectCollectionViewItem.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEHoverDeleteLabel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

namespace {

struct Target : QObject {
    QStringList presses;
    QObject* lastSender = nullptr;
    void select(QObject* sender) { record("select", sender); }
    void upload(QObject* sender) { record("upload", sender); }
    void remove(QObject* sender) { record("delete", sender); }
    void record(const QString& what, QObject* sender) {
        presses << what;
        lastSender = sender;
    }
};

void clickLabel(QVEHoverDeleteLabel* label) {
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(label, &press);
}

class SceneSelectTile : public ::testing::Test {
protected:
    void SetUp() override {
        target = std::make_unique<Target>();
        tile.sceneSelectAction().set(target.get(), &Target::select);
        tile.uploadAction().set(target.get(), &Target::upload);
        tile.deleteAction().set(target.get(), &Target::remove);
    }
    // The three ways in: the scene button, a click on the label, the label's delete button.
    void pressAll() {
        tile.sceneSelectButton()->click();
        clickLabel(tile.uploadLabel());
        QVEButton* remove = tile.uploadLabel()->deleteButton();
        remove->targetAction().send(remove); // as if it took the click
    }
    std::unique_ptr<Target> target;
    QVESceneSelectCollectionViewItem tile;
    std::shared_ptr<appkit::Image> picture = std::make_shared<appkit::Image>(QSizeF(8, 8));
};

TEST_F(SceneSelectTile, TheLabelFollowsTheThumbnail) {
    QVEHoverDeleteLabel* label = tile.uploadLabel();
    EXPECT_EQ(label->stringValue(), "Upload thumbnail");
    EXPECT_FALSE(label->showDeleteButton());
    tile.setThumbnailName(QStringLiteral("Cover"));
    EXPECT_EQ(label->stringValue(), "Upload thumbnail") << "a name without a thumbnail shows nothing";

    tile.setThumbnailImage(picture);
    EXPECT_EQ(label->stringValue(), "Cover");
    EXPECT_EQ(label->image(), picture);
    EXPECT_TRUE(label->showDeleteButton());
    tile.setThumbnailName(std::nullopt);
    EXPECT_EQ(label->stringValue(), "Thumbnail");

    tile.setThumbnailImage(nullptr);
    EXPECT_EQ(label->stringValue(), "Upload thumbnail");
    EXPECT_FALSE(label->showDeleteButton());
    EXPECT_EQ(label->image(), nullptr);
}

TEST_F(SceneSelectTile, EachPressReachesTheTargetWithTheTileWhileItMeansOne) {
    pressAll();
    EXPECT_EQ(target->presses, (QStringList{"select", "upload", "delete"}));
    EXPECT_EQ(target->lastSender, &tile);

    // A thumbnail shown: a click on the label sends nothing, only its delete button does.
    target->presses.clear();
    tile.setThumbnailImage(picture);
    pressAll();
    EXPECT_EQ(target->presses, (QStringList{"select", "delete"}));

    // Cleared again: the next click uploads again.
    target->presses.clear();
    tile.setThumbnailImage(nullptr);
    clickLabel(tile.uploadLabel());
    EXPECT_EQ(target->presses, QStringList{"upload"});

    // Unset actions, then a target that is gone: nothing happens.
    tile.uploadAction().clear();
    tile.sceneSelectAction().clear();
    target->presses.clear();
    pressAll();
    EXPECT_EQ(target->presses, QStringList{"delete"});
    target.reset();
    pressAll(); // no crash, nobody to tell
}

TEST_F(SceneSelectTile, PanelsAreFramedAndTheTileShowsNoSelectionBorder) {
    QColor fill = QVEStyle::darkestColor();
    fill.setAlphaF(0.8);
    EXPECT_EQ(tile.sceneSelectButtonBackground()->backgroundColor(), fill);
    EXPECT_EQ(tile.sceneSelectButtonBackground()->borderColor(), QVEStyle::secondaryTextColor());
    EXPECT_EQ(tile.sceneSelectButtonBackground()->borderWidth(), 1);
    EXPECT_EQ(tile.titleBackground()->backgroundColor().alpha(), 0) << "the title area has no fill";
    EXPECT_EQ(tile.titleBackground()->borderWidth(), 1);
    EXPECT_EQ(tile.selectionBorder()->parentWidget(), nullptr);
    tile.setHighlight(true);
    EXPECT_EQ(tile.selectionBorder()->parentWidget(), nullptr);
}

} // namespace
