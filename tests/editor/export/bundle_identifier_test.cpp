/*
 * Checks, through tables of inputs and expected results, how a bundle identifier is generated from
 * two names and how an identifier is classified.
 */
#include <editor/export/QVEBundleIdentifier.h>

#include <gtest/gtest.h>

using namespace QVEBundleIdentifier;

TEST(BundleIdentifier, IsMadeFromTheCompanyAndAppNames) {
    struct Case {
        QString company, app, expected;
    };
    // Names are lower-cased and spaces become hyphens, while accented letters stay. An empty app
    // name still leaves the trailing dot.
    const Case cases[] = {
        {"Acme Games", "My Story", "com.acme-games.my-story"},
        {"Acme & Sons", "Tale", "com.acme--sons.tale"}, // the ampersand goes, both hyphens stay
        {"Café Noir", "Élan", "com.café-noir.élan"},
        {"Acme", "", "com.acme."},
        {"", "My Story", ""}, // no company: nothing is made
    };
    for (const Case& c : cases) EXPECT_EQ(generated(c.company, c.app), c.expected) << c.company.toStdString();
}

TEST(BundleIdentifier, IsCheckedBeforeAnExport) {
    struct Case {
        QString identifier;
        Check expected;
    };
    // Blanks alone count as Missing, not Invalid; a space, slash or underscore within the text
    // makes it Invalid.
    const Case cases[] = {
        {"com.acme.tale", Check::Valid},
        {"com.café.tale", Check::Valid}, // é is a letter
        {"", Check::Missing},
        {"   ", Check::Missing},
        {"com.acme games.tale", Check::Invalid},
        {"com.acme/tale", Check::Invalid},
        {"com.acme_tale", Check::Invalid},
    };
    for (const Case& c : cases) EXPECT_EQ(check(c.identifier), c.expected) << c.identifier.toStdString();
}
