// The inspector's shared controls on a 900 x 560 page, in the page's own coordinates (y down):
//   QVEValueDial with its fields at (20, 20), 264 x 184: angle 30 degrees, range 90 degrees;
//   a dial without range or fields at (300, 20), 184 x 184, angle -135 degrees.
//   QVEComboBox at (20, 230), 140 x 24, "Futura" of five fonts; QVEMetaDataComboBox at (180, 230)
//   showing "Pip" of two same-named elements.
//   QVELayerSpriteTileControl at (500, 10), laid out for 370: a 4 x 2 sheet of 7 tiles (the last
//   cell shaded) with its grid.
//   QVELayerCharacterControl at (20, 280), laid out for 370: two expressions; and
//   QVELayerActiveExpressionControl at (20, 470) with "Happy" chosen.

#include "gallery.h"

#include <platform/foundation/object.h>
#include <platform/appkit/geometry.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNModel.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/inspector/QVEComboBox.h>
#include <editor/inspector/QVEExpressionListStackViewControl.h>
#include <editor/inspector/QVELayerActiveExpressionControl.h>
#include <editor/inspector/QVELayerCharacterControl.h>
#include <editor/inspector/QVELayerSpriteTileControl.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/inspector/QVESpriteTilePreview.h>
#include <editor/inspector/QVEValueDial.h>

#include <QPainter>

namespace {

// A sheet of seven numbered tiles, four to a row.
QImage sheet() {
    QImage image(240, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 7; ++i) {
        const QRectF cell((i % 4) * 60, (i / 4) * 60, 60, 60);
        p.setBrush(QColor::fromHsv(i * 45, 160, 220));
        p.setPen(Qt::NoPen);
        p.drawEllipse(cell.adjusted(12, 12 - (i % 2) * 6, -12, -12 - (i % 2) * 6));
    }
    return image;
}

QFNModelRef model(const QString& name) {
    auto m = std::make_shared<QFNModel>();
    m->setName(name);
    return m;
}

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(900, 560));

    auto* dial = new QVEValueDial(page);
    dial->setShowFields(true);
    dial->setValueAsDegrees(30);
    dial->setRangeAsDegrees(90);
    appkit::setFrameOrigin(dial, {20, 20});
    auto* plain = new QVEValueDial(page);
    plain->setShowRange(false);
    plain->setValueAsDegrees(-135);
    appkit::setFrameOrigin(plain, {300, 20});

    auto* fonts = new QVEComboBox(page);
    fonts->setCompleteItemList(QStringList{"Helvetica", "Arial", "Futura", "Gill Sans", "Baskerville"});
    fonts->setStandardizedValue(QStringLiteral("Futura"));
    fonts->setGeometry(20, 230, 140, 24);
    auto* speaker = new QVEMetaDataComboBox(page);
    speaker->setSelectableValues({foundation::boxObject(QFNElementMetaData::metaDataWithID("A1", "Pip")),
                                  foundation::boxObject(QFNElementMetaData::metaDataWithID("B2", "Pip")),
                                  foundation::boxObject(QFNElementMetaData::metaDataWithID("C3", "Owl"))});
    speaker->setStandardizedValue(QStringLiteral("B2"));
    speaker->setGeometry(180, 230, 140, 24);

    auto* tiles = new QVELayerSpriteTileControl(page);
    tiles->tilePreview()->setStandardizedValue(QVariantList{7, 2});
    tiles->tilePreview()->setStandardizedValue(sheet());
    tiles->resizeInSize({370, 0});
    appkit::setFrameOrigin(tiles, {500, 10});

    auto* character = new QVELayerCharacterControl(page);
    const QFNModelRef open = model(QStringLiteral("Mouth Open")), shut = model(QStringLiteral("Mouth Shut")),
                      eyes = model(QStringLiteral("Eyes"));
    auto happy = std::make_shared<QFNExpressionDescriptor>();
    happy->setName(QStringLiteral("Happy"));
    happy->setMouthModels({open});
    happy->setEyeModels({eyes});
    auto quiet = std::make_shared<QFNExpressionDescriptor>();
    quiet->setName(QStringLiteral("Quiet"));
    quiet->setMouthModels({shut});
    character->expressionListStackViewControl()->setStandardizedValue(QVariantMap{
        {QVEExpressionTableViewPossibleModelsKey,
         QVariantList{foundation::boxObject(open), foundation::boxObject(shut), foundation::boxObject(eyes)}},
        {QVEExpressionTableViewExpressionsKey,
         QVariantList{foundation::boxObject(happy), foundation::boxObject(quiet)}},
    });
    character->resizeInSize({370, 0});
    appkit::setFrameOrigin(character, {20, 280});

    auto* active = new QVELayerActiveExpressionControl(page);
    active->setStandardizedValue(QVariantList{
        QStringLiteral("Happy"), QVariantList{foundation::boxObject(happy), foundation::boxObject(quiet)}});
    active->resizeInSize({370, 0});
    appkit::setFrameOrigin(active, {20, 470});
    return page;
}

const gallery::Registration kPage{"inspector", "Inspector controls", makePage, 20};

} // namespace
