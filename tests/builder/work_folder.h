// A fixture whose working folder is a fresh temporary folder, with the builder's
// process-wide state and the cipher switch as at start-up.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "builder_state.h"
#include "field_cipher.h"

class BuilderWorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        quorvel::builder::State() = quorvel::builder::BuilderState{};
        quorvel::EncryptionActive = 0;
    }
    void TearDown() override {
        QDir::setCurrent(previousCwd);
        quorvel::builder::State() = quorvel::builder::BuilderState{};
        quorvel::EncryptionActive = 0;
    }

    QTemporaryDir dir;
    QString previousCwd;
};
