// A scratch folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace quorl::test {

// Names the folder after the running suite and test, so different tests do not share files, and
// empties it before use in case an earlier run stopped before TearDown. Folder() ends in a slash,
// so a bare file name can be appended to it.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("quorl_browser_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Folder() const { return dir_.string() + "/"; }
    void Touch(const std::string& name) const { std::ofstream(dir_ / name) << "x"; }

    std::filesystem::path dir_;
};

} // namespace quorl::test
