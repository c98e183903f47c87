/*
 * Checks two values that belong to the machine and are held after the first reading: the number
 * used in unique identifiers and the list of graphics card models. Both tests put a controlled
 * source in place of the real one and call resetForTesting so that the value is read again.
 * Without that reset an earlier result could answer for the new source.
 */
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNUniqueIdentifierGenerator.h>
#include <library/desktop/QFNGraphicsCardUtility.h>

#include <gtest/gtest.h>

TEST(MachineNumber, RandomKeptAndNeverPrinted) {
    auto defaults = foundation::UserDefaults::inMemory();
    foundation::UserDefaults::setStandard(defaults);
    QFNUniqueIdentifierGenerator::resetForTesting();
    ::testing::internal::CaptureStdout();
    // The number is made and stored during this call, so the capture of standard output has to
    // surround it.
    const QString id = QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
    const QString printed = QString::fromStdString(::testing::internal::GetCapturedStdout());
    EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
    const qint64 kept = defaults->integerForKey(QFNUniqueMachineAddressKey);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, qint64(0x7fffffff));
    EXPECT_TRUE(id.contains(QString::number(kept)));
    for (QChar c : id) EXPECT_TRUE(c.isDigit());

    // A later process reuses it.
    QFNUniqueIdentifierGenerator::resetForTesting();
    // After the reset, a number already in the defaults must be taken up in place of a new random
    // one.
    defaults->setInteger(4242, QFNUniqueMachineAddressKey);
    QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
    EXPECT_EQ(QFNUniqueIdentifierGenerator::machineIdentifier(), 4242u);
    QFNUniqueIdentifierGenerator::resetForTesting();
}

TEST(GraphicsCards, TheGeForceGTRuleAndOneReading) {
    struct Case {
        QStringList models;
        bool safe;
    };
    // The match on "GeForce GT" ignores letter case and also takes in GTX; an empty list counts as
    // safe.
    const Case cases[] = {{{}, true},
                          {{"NVIDIA Corporation GK107 [GeForce GT 640]"}, false},
                          {{"NVIDIA GeForce GTX 1080"}, false},
                          {{"nvidia geforce gt 710"}, false},
                          {{"Intel Corporation UHD Graphics 620", "AMD Radeon Pro"}, true}};
    for (const Case& c : cases) {
        int reads = 0;
        // The function refers to reads, which ends with this pass of the loop, so it has to be
        // replaced before the next pass or the final query reads the models.
        QFNGraphicsCardUtility::setModelSourceForTesting([&] {
            ++reads;
            return c.models;
        });
        QFNGraphicsCardUtility::resetForTesting();
        EXPECT_EQ(QFNGraphicsCardUtility::isCGImageBackgroundSafe(), c.safe) << c.models.join(", ").toStdString();
        EXPECT_EQ(QFNGraphicsCardUtility::availableGPUModels(), c.models);
        EXPECT_EQ(reads, 1) << "the hardware is read once";
    }
    QFNGraphicsCardUtility::setModelSourceForTesting(nullptr);
    QFNGraphicsCardUtility::resetForTesting();
    // This machine's own list reads without failing.
    QFNGraphicsCardUtility::availableGPUModels();
}
