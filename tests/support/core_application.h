// QSerialPort wants an application object on the main thread for its notifiers; the link
// code itself never runs an event loop. A test program registers this environment once.
#pragma once

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace rt593::test {

class CoreApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

}  // namespace rt593::test
