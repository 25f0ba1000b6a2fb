#pragma once

#include "tests/common/WindowHarness.h"
#include "tests/devsim/DevsimTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The main window, driven through its fields and buttons, with a simulated device that the
// test starts on its port field.
template<typename Window = MainWindow>
class DeviceWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(DevsimTest::parityPreloadActive()); }

    void startDevice(const Devsim::DeviceSettings &settings, const Devsim::Mode &mode = {})
    {
        device = std::make_unique<Devsim::DeviceSimulator>(settings, mode);
        ASSERT_TRUE(DevsimTest::started(*device));
        window.setText("cbPort", device->portPath());
    }

    QTemporaryDir dir;
    std::unique_ptr<Devsim::DeviceSimulator> device;
    WindowHarness window{std::make_unique<Window>(dir.filePath("session.ini"))};
};
