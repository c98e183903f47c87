#include "runtime_test_support.h"

namespace {
// Rules know event classes through the registry, so every suite starts registered.
class RuntimeEnvironment : public ::testing::Environment {
public:
    void SetUp() override { QFNRegisterRuntimeClasses(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);
} // namespace
