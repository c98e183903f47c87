#pragma once

// The navigation page: the exported app's back arrow, next arrow and home button on or
// off for the whole story, the pictures of the arrows and of the loading screen (a
// built-in one or one the author uploads), and each scene's own arrows on its tile.
// Its settings are written straight into the project (no undo).

#include <editor/overview/QVEOverviewChildViewController.h>

#include <QList>

class QCheckBox;
class QPushButton;
class QVEOverviewChoiceButton;

class QVEOverviewNavigationViewController : public QVEOverviewChildViewController {
    Q_OBJECT
public:
    explicit QVEOverviewNavigationViewController(QWidget* parent = nullptr);

    QCheckBox* backButton() const { return backButton_; }
    QCheckBox* nextButton() const { return nextButton_; }
    QCheckBox* homeButton() const { return homeButton_; }
    const QList<QVEOverviewChoiceButton*>& backButtonCollection() const { return backChoices_; }
    const QList<QVEOverviewChoiceButton*>& nextButtonCollection() const { return nextChoices_; }
    const QList<QVEOverviewChoiceButton*>& loadingButtonCollection() const { return loadingChoices_; }
    QPushButton* uploadButton(int elementType) const;

    void reloadData() override;
    appkit::CollectionViewItem* itemForIndexPath(appkit::CollectionView* view, const appkit::IndexPath& path) override;

    void backButtonPressed(QObject* sender);
    void nextButtonPressed(QObject* sender);
    void toggleHomeButton(QObject* sender);
    void backButtonSectionPressed(QObject* sender);
    void nextButtonSectionPressed(QObject* sender);
    void loadingButtonSectionPressed(QObject* sender);
    // An open panel for pictures of the element (its device read from each file's name).
    void uploadUIAssetWithButtonType(int elementType);
    // The imports themselves, once files are chosen: an alert for each refused one.
    void importUIAssets(const QList<QUrl>& urls, int elementType);
    void itemBackButtonPressed(QObject* tile);
    void itemNextButtonPressed(QObject* tile);

protected:
    void viewDidLoad() override;
    void configureCollectionView(QVEOverviewCollectionView* view, double itemWidth, double itemHeight) override;
    QVESceneCollectionViewItem* makeSceneItem(QVEOverviewCollectionView* view, const appkit::IndexPath& path) override;

private:
    // Marks the sender chosen in its section and stores its name through the setter.
    void choose(QObject* sender, const QList<QVEOverviewChoiceButton*>& section,
                void (QVEProjectDocument::*setter)(const QString&));
    void refreshUploadedPictures();

    QCheckBox* backButton_ = nullptr;
    QCheckBox* nextButton_ = nullptr;
    QCheckBox* homeButton_ = nullptr;
    QList<QVEOverviewChoiceButton*> backChoices_, nextChoices_, loadingChoices_;
    QList<QPushButton*> uploads_;
};
