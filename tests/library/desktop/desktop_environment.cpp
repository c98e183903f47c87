#include <library/desktop/QFNDesktopLibrary.h>

#include <gtest/gtest.h>

namespace {

// Every desktop suite runs with the editor's form of the library installed.
class DesktopEnvironment : public ::testing::Environment {
public:
    void SetUp() override { QFNDesktopLibrary::install(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

} // namespace
