// Every shell test starts from the shared state of a fresh process, whatever ran before it in the
// same program: the camera manager's cached sizes and the screen's size are process-wide.

#include <gtest/gtest.h>

#include "base/shell/input/camera_manager.h"
#include "engine/input/screen.h"

namespace {

void ResetSharedState() {
    CameraManager::Reset();
    engine::Screen::Reset();
}

class SharedStateReset final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { ResetSharedState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetSharedState(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateReset);
    return true;
}();

}  // namespace
