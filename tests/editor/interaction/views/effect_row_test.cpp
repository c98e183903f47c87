// One effect row: the controls and layout of each kind, its height, where each box's
// choice is written, the lists it asks for, and "Upload Sound" through the asset library.

#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNTypes.h>
#include <editor/hub/QVEAssetChooser.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/interaction/views/QVEEventEffectTableCellView.h>
#include <editor/interaction/views/QVEEventEffectsTableView.h>
#include <editor/widgets/buttons/QVEUploadButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <map>

namespace {

// Builds a description from its kind and up to three strings. A string left out is nullopt, which
// the tests keep apart from an empty string: a cleared field is expected to be nullopt.
QVEEventActionDescriptionRef effect(QVEActionType type, std::optional<QString> action = std::nullopt,
                                    std::optional<QString> target = std::nullopt,
                                    std::optional<QString> option = std::nullopt) {
    auto made = std::make_shared<QVEEventActionDescription>();
    made->setType(type);
    made->setActionID(action);
    made->setTargetID(target);
    made->setOption(option);
    return made;
}

// Records in order what a row or table reports. The tests check the number of values as well as
// their content, so a missing or doubled report is noticed.
struct Reports : QVEControlObserver {
    QList<QVariant> values;
    QStringList activations;
    void updatedControl(QVEObservableControl*, const QVariant& value, const QString&) override { values << value; }
    void controlActivated(QVEObservableControl*, const QString& key) override { activations << key; }
};

// Lists by metadata type, each item passing the row's filter; one character layer.
struct Source : QVEEditorChildViewDataSource {
    // Keyed by the number the row passes as metadata type. Looking up a type with no entry creates
    // an empty list, so an unexpected request gets an empty answer, not a failure.
    std::map<quint64, QList<foundation::ObjectRef>> items;
    std::shared_ptr<QFNSceneLayerModel> pip = std::make_shared<QFNSceneLayerModel>();
    quint64 askedSections = 0;
    // Keeps the chooser's callback without calling it, so that a test can answer later, either
    // with a choice or with a cancel.
    AssetCompletion pending;

    Source() {
        pip->setName("Pip");
        pip->setCharacterActive(true);
        QFNExpressionDescriptorSet expressions;
        // The nameless expression sits between the two others, so a row that merely trims the ends
        // of the list would still show it.
        for (const char* name : {"Happy", "", "Sad"}) {
            auto expression = std::make_shared<QFNExpressionDescriptor>();
            expression->setName(name);
            expressions.append(expression);
        }
        pip->setCharacterExpressions(expressions);
        auto video = std::make_shared<QFNSceneLayerModel>();
        video->setName("Film");
        video->setLinkedType(QFNLinkedTypeVideo);
        auto plain = std::make_shared<QFNSceneLayerModel>();
        plain->setName("Rock");
        // The three layers share one type, so only the row's filter can separate them. An
        // expression row must keep Pip, the active character, and a video row must keep Film; Rock
        // belongs in neither list.
        items[1] = {pip, video, plain};
    }
    // Answers before it returns, which lets the tests read a row's lists straight after
    // setDataSource. An empty filter lets every item through.
    void requestItemMetadataOfType(quint64 type, const QString&, const ItemFilter& filter,
                                   const MetadataCompletion& completion) override {
        QList<QFNElementMetaDataRef> list;
        for (const foundation::ObjectRef& item : items[type]) {
            if (filter && !filter(item)) continue;
            // The cast result is used without a check, so whatever is put into items has to be a
            // QFNModel.
            auto* named = dynamic_cast<QFNModel*>(item.get());
            list << QFNElementMetaData::metaDataWithID(named->documentID(), named->name());
        }
        // Sounds have no objects behind them: type 5 gets two entries made on the spot, which skip
        // the filter. Identifier "7" goes with the name "Sound 7", so a test can see which of the
        // two was stored.
        for (const QString& id : {QString("7"), QString("8")})
            if (type == 5) list << QFNElementMetaData::metaDataWithID(id, "Sound " + id);
        completion(list);
    }
    void requestItemWithID(const QString& id, quint64, const ItemCompletion& completion) override {
        // Pip is the one item that can be found. Any other identifier still completes, with null,
        // so the caller isn't left waiting.
        completion(id == pip->documentID() ? foundation::ObjectRef(pip) : nullptr);
    }
    void chooseAsset(quint64 sections, const QString&, const AssetCompletion& completion) override {
        askedSections = sections;
        pending = completion;
    }
};

// Lists the parts that aren't hidden, in the fixed order of the table, so expected lists must
// follow that order. isHidden() is used because these rows are never put on screen, and
// isVisible() would be false for all their children.
QStringList shownControls(const QVEEventEffectTableCellView& row) {
    QStringList shown;
    const std::pair<const char*, const QWidget*> parts[] = {{"qualifier", row.effectQualifier()},
                                                            {"caption", row.targetDescriptor()},
                                                            {"target", row.effectTarget()},
                                                            {"subtitle", row.subtitle()},
                                                            {"upload", row.uploadButton()}};
    for (const auto& [name, widget] : parts)
        if (!widget->isHidden()) shown << name;
    return shown;
}

} // namespace

TEST(EffectRow, EachKindShowsItsControlsAtItsHeight) {
    struct Case {
        QVEActionType kind;
        // The title the pop-up must show. It is empty for kinds without an entry of their own,
        // such as expression, whose other controls must still appear.
        const char* popUp;
        QStringList shown;
        // A negative value marks the sound row, whose height depends on the size of its subtitle
        // and is worked out in the loop.
        int extra; // height beyond the pop-up's
    };
    const Case cases[] = {
        {QVEActionType::unspecified, "", {}, 2},
        {QVEActionType::action, "Action", {"qualifier"}, 12},
        {QVEActionType::expression, "", {"qualifier", "caption", "target"}, 12},
        {QVEActionType::soundEffect, "Sound Effect", {"target", "subtitle", "upload"}, -1},
        {QVEActionType::binChange, "", {"target"}, 2},
        {QVEActionType::sceneChange, "Scene Change", {"target"}, 2},
        {QVEActionType::videoPlayback, "Video", {"qualifier", "target"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QVEActionTypeName(c.kind).toStdString());
        QVEEventEffectTableCellView row(effect(c.kind));
        EXPECT_EQ(row.effectSelection()->itemTitles(),
                  (QStringList{"Action", "Sound Effect", "Video", "Scene Change"}));
        EXPECT_EQ(row.effectSelection()->currentText(), c.popUp);
        EXPECT_EQ(shownControls(row), c.shown);
        const int popUp = row.effectSelection()->height();
        EXPECT_EQ(row.effectSelection()->geometry(), QRect(1, 1, 132, popUp));
        const int subtitle = int(row.subtitle()->intrinsicContentSize().height());
        // Only the height means anything; the width is expected to be 0. With a pop-up 24 high, an
        // action row is 24 + 12 = 36. With a subtitle 14 high, a sound row is 24 + 14 + 23 + 10 +
        // 2 = 73.
        EXPECT_EQ(row.fittingSize(), QSizeF(0, popUp + (c.extra >= 0 ? c.extra : subtitle + 23 + 10 + 2)));
        if (c.shown.contains("qualifier")) {
            EXPECT_EQ(row.effectQualifier()->width(), 132);
        }
        if (c.shown.contains("target")) {
            EXPECT_EQ(row.effectTarget()->width(), 132);
        }
    }

    // Two lines: the qualifier beside the pop-up, "To" ending on the pop-up's centre and the
    // target 10 after it, 10 below the qualifier.
    QVEEventEffectTableCellView expression(effect(QVEActionType::expression));
    // QRect::right() and bottom() give the last pixel inside, so the sums below add 1 before a
    // gap. The pop-up starts at 1 and is 132 wide, so right() is 132 and the qualifier must start
    // at 143.
    const QRect popUp = expression.effectSelection()->geometry();
    const QRect qualifier = expression.effectQualifier()->geometry();
    const QRect caption = expression.targetDescriptor()->geometry();
    const QRect target = expression.effectTarget()->geometry();
    EXPECT_EQ(expression.targetDescriptor()->text(), "To");
    EXPECT_EQ(qualifier.left(), popUp.right() + 1 + 10);
    // 66 is half the pop-up's width. The caption therefore ends at 67, and the target starts 10
    // further on, at 77.
    EXPECT_EQ(caption.right() + 1, popUp.left() + 66);
    EXPECT_EQ(target.left(), caption.right() + 1 + 10);
    EXPECT_EQ(target.top(), qualifier.bottom() + 1 + 10);
    // A sound: "-OR-" and the button centred under the target.
    QVEEventEffectTableCellView sound(effect(QVEActionType::soundEffect));
    EXPECT_EQ(sound.subtitle()->text(), "-OR-");
    EXPECT_EQ(sound.uploadButton()->title(), "Upload Sound");
    // QRect::center() works in whole pixels, so an odd and an even width can differ by one even
    // when centred.
    EXPECT_NEAR(sound.uploadButton()->geometry().center().x(), sound.effectTarget()->geometry().center().x(), 1);
    EXPECT_EQ(sound.subtitle()->geometry().top(), sound.effectTarget()->geometry().bottom() + 1 + 5);
}

TEST(EffectRow, EachBoxWritesItsFieldOfTheKind) {
    struct Case {
        QVEActionType kind;
        bool qualifierBox;
        // Reads the one field that the box should have written, so the same loop body can serve
        // every row of the table.
        std::function<std::optional<QString>(const QVEEventActionDescription&)> field;
    };
    const auto actionID = [](const QVEEventActionDescription& d) { return d.actionID(); };
    const auto targetID = [](const QVEEventActionDescription& d) { return d.targetID(); };
    const auto option = [](const QVEEventActionDescription& d) { return d.option(); };
    // The meaning of a box depends on the kind. The qualifier writes actionID for an action,
    // targetID for an expression and option for a video. The target box writes targetID, except
    // for an expression, where it writes option.
    const std::vector<Case> cases = {
        {QVEActionType::action, true, actionID},       {QVEActionType::action, false, targetID},
        {QVEActionType::expression, true, targetID},   {QVEActionType::expression, false, option},
        {QVEActionType::videoPlayback, true, option},  {QVEActionType::videoPlayback, false, targetID},
        {QVEActionType::soundEffect, false, targetID}, {QVEActionType::sceneChange, false, targetID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QVEActionTypeName(c.kind).toStdString() + (c.qualifierBox ? " qualifier" : " target"));
        QVEEventEffectTableCellView row(effect(c.kind));
        Reports reports;
        row.setControlDelegate(&reports);
        QVEMetaDataComboBox* box = c.qualifierBox ? row.effectQualifier() : row.effectTarget();
        // Calls the row's observer method directly, as if the box had reported an edit. The box
        // goes along as sender, since the same text has to land in a different field for each box.
        row.updatedControl(box, QString("typed"), QString());
        EXPECT_EQ(c.field(*row.effectDescription()), "typed");
        row.updatedControl(box, QVariant(3), QString());
        EXPECT_EQ(c.field(*row.effectDescription()), std::nullopt) << "not a string: emptied";
        // Emptying a field is reported just like filling it. Stopping here on a wrong count also
        // protects the index below.
        ASSERT_EQ(reports.values.size(), 2);
        // The report carries the row's own description object, not a copy, so whoever receives it
        // shares later changes.
        EXPECT_EQ(foundation::unboxObjectAs<QVEEventActionDescription>(reports.values[0]), row.effectDescription());
    }

    // Another kind clears every string; the same kind again keeps them.
    QVEEventEffectTableCellView row(effect(QVEActionType::action, "anim", "layer"));
    row.updatedControl(row.effectSelection(), QString("Action"), QString());
    EXPECT_EQ(row.effectDescription()->actionID(), "anim");
    EXPECT_EQ(row.effectDescription()->targetID(), "layer");
    row.updatedControl(row.effectSelection(), QString("Scene Change"), QString());
    EXPECT_EQ(row.effectDescription()->type(), QVEActionType::sceneChange);
    EXPECT_EQ(row.effectDescription()->actionID(), std::nullopt);
    EXPECT_EQ(row.effectDescription()->targetID(), std::nullopt);
    // An unknown title is not ignored. The row gives up Scene Change and falls back to the
    // unspecified kind.
    row.updatedControl(row.effectSelection(), QString("no such kind"), QString());
    EXPECT_EQ(row.effectDescription()->type(), QVEActionType::unspecified);
}

TEST(EffectRow, ListsComeFromTheDataSourceByKind) {
    Source source;
    {
        // A character's expressions, once the qualifier names it; nameless ones left out.
        QVEEventEffectTableCellView row(effect(QVEActionType::expression, std::nullopt, source.pip->documentID()));
        // Setting the source is enough to fill the lists; no separate reload is called for in
        // these cases.
        row.setDataSource(&source);
        EXPECT_EQ(row.effectQualifier()->completeItemList(), QStringList{"Pip"});
        // The description holds the layer's document identifier, while the box shows its name.
        EXPECT_EQ(row.effectQualifier()->objectValue(), QVariant("Pip"));
        EXPECT_EQ(row.effectQualifier()->placeholderText(), "Character");
        EXPECT_EQ(row.effectTarget()->completeItemList(), (QStringList{"Happy", "Sad"}));
        EXPECT_EQ(row.effectTarget()->placeholderText(), "Expression");
    }
    {
        QVEEventEffectTableCellView row(effect(QVEActionType::expression, std::nullopt, "not a character"));
        row.setDataSource(&source);
        // A target that matches no character gives no list at all, which is different from an
        // empty list.
        EXPECT_EQ(row.effectTarget()->completeItemList(), std::nullopt);
    }
    {
        QVEEventEffectTableCellView row(effect(QVEActionType::videoPlayback));
        row.setDataSource(&source);
        // The playback commands come from the row itself: the source holds nothing by these names.
        EXPECT_EQ(row.effectQualifier()->completeItemList(), (QStringList{"Play", "Pause", "Stop", "Toggle Playback"}));
        EXPECT_EQ(row.effectTarget()->completeItemList(), QStringList{"Film"});
        EXPECT_EQ(row.effectTarget()->placeholderText(), "Video Layer");
    }
    {
        // A sound chosen by name is stored by its asset identifier.
        QVEEventEffectTableCellView row(effect(QVEActionType::soundEffect, std::nullopt, "8"));
        row.setDataSource(&source);
        EXPECT_EQ(row.effectTarget()->completeItemList(), (QStringList{"Sound 7", "Sound 8"}));
        EXPECT_EQ(row.effectTarget()->objectValue(), QVariant("Sound 8"));
        // The update that follows passes the box's standardized value, not its text. "Sound 7" is
        // what the box shows and "7" is what the description must end up with.
        row.effectTarget()->setObjectValue(QString("Sound 7"));
        row.updatedControl(row.effectTarget(), row.effectTarget()->standardizedValue(), QString());
        EXPECT_EQ(row.effectDescription()->targetID(), "7");
    }
    // Without a data source the placeholders still show and typing still reaches the description.
    QVEEventEffectTableCellView alone(effect(QVEActionType::action));
    alone.reloadItemLists();
    EXPECT_EQ(alone.effectQualifier()->placeholderText(), "Animation");
    EXPECT_EQ(alone.effectQualifier()->completeItemList(), std::nullopt);
}

TEST(EffectsTable, UploadSoundChoosesASoundInTheAssetLibrary) {
    Source source;
    Reports reports;
    QVEEventEffectsTableView table;
    table.setKey("actions");
    table.setControlDelegate(&reports);
    table.setModelDataSource(&source);
    const auto sound = effect(QVEActionType::soundEffect, std::nullopt, "7");
    const auto other = effect(QVEActionType::sceneChange, std::nullopt, "First Scene");
    // The sound goes second, so an upload has to change the right row and still report the row
    // before it. The test keeps its own pointers, so the table's edits must reach the very objects
    // given to it.
    table.setStandardizedValue(QVariantList{foundation::boxObject(other), foundation::boxObject(sound)});
    ASSERT_EQ(table.rows().size(), 2);
    // Rows are stacked with a gap of 30: if the first row needs a height of 26, the second starts
    // at 56.
    EXPECT_EQ(table.row(1)->geometry().top(), int(table.row(0)->fittingSize().height() + 30));

    // This goes through the button's own target and action, so the wiring is tested too. The
    // second request calls the handler directly.
    table.row(1)->uploadButton()->targetAction().send(table.row(1)->uploadButton());
    EXPECT_EQ(source.askedSections, quint64(QVEAssetSelectionSoundEffects));
    ASSERT_TRUE(source.pending);
    // Answering with nothing must keep the old sound and send no report, as the next two lines
    // check.
    source.pending(std::nullopt); // cancelled
    EXPECT_EQ(sound->targetID(), "7");
    EXPECT_TRUE(reports.values.isEmpty());
    table.row(1)->uploadButtonPressed();
    source.pending(QString("8"));
    EXPECT_EQ(sound->targetID(), "8");
    ASSERT_EQ(reports.values.size(), 1);
    EXPECT_EQ(reports.values[0].toList().size(), 2) << "the whole list";

    // A kind change asks for the row's new height at once.
    const int before = table.height();
    table.row(0)->updatedControl(table.row(0)->effectSelection(), QString("Sound Effect"), QString());
    // A scene change row needs 2 beyond its pop-up, and a sound row needs its subtitle plus 35, so
    // the table must grow. The test asks for no new layout in between.
    EXPECT_GT(table.height(), before);
    EXPECT_FALSE(table.row(0)->uploadButton()->isHidden());

    // A row with no one to tell does nothing.
    QVEEventEffectTableCellView loose(effect(QVEActionType::soundEffect));
    loose.uploadButtonPressed();
}

// The inspector hands the table the rule's effects again while the row that reported is
// still in its own handler: the old rows go only afterwards.
TEST(EffectsTable, ARebuildFromARowsOwnReportLeavesThatRowWhole) {
    QVEEventEffectsTableView table;
    struct Rebuilding : QVEControlObserver {
        QVEEventEffectsTableView* table = nullptr;
        int reports = 0;
        void updatedControl(QVEObservableControl*, const QVariant& value, const QString&) override {
            ++reports;
            // Hands the value straight back, so the table gets new contents while the reporting
            // row's handler is still on the call stack.
            table->setStandardizedValue(value);
        }
        void controlActivated(QVEObservableControl*, const QString&) override {}
    } inspector;
    inspector.table = &table;
    table.setControlDelegate(&inspector);
    table.setStandardizedValue(QVariantList{foundation::boxObject(effect(QVEActionType::action))});
    // This pointer belongs to the row that is about to be replaced. It is used to start the change
    // and not touched once controlDidUpdate has returned.
    QVEPopUpButton* kind = table.row(0)->effectSelection();
    kind->selectItemWithTitle("Sound Effect");
    kind->controlDidUpdate(kind);
    // One report, not more: filling the table from code must not report in turn, or the table and
    // its observer would call each other without end.
    EXPECT_EQ(inspector.reports, 1);
    ASSERT_EQ(table.rows().size(), 1);
    // The row is fetched again, because the one that sent the report may have been replaced by
    // now.
    EXPECT_EQ(table.row(0)->effectDescription()->type(), QVEActionType::soundEffect);
    EXPECT_FALSE(table.row(0)->uploadButton()->isHidden());
    // No event loop runs in this test, so deleteLater() requests would stay queued. Sending them
    // by hand carries them out here, after the handler has returned and while the table still
    // exists, so a bad deletion shows up in this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
