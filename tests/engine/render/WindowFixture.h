#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "XvfbDisplay.h"
#include "engine/render/Window.h"

namespace render_test {

/// A real window on the virtual display for each test; the test is skipped when there is no
/// display or the window cannot open.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display_.ok()) GTEST_SKIP() << "no virtual display: " << display_.why();
        std::string error;
        window_ = engine::Window::Open(engine::WindowSettings{}, error);
        if (!window_) GTEST_SKIP() << "cannot open a window: " << error;
    }
    void TearDown() override { window_.reset(); }

    XvfbDisplay display_;
    std::unique_ptr<engine::Window> window_;
};

}  // namespace render_test
