/*
 * Runs the linked tests while an OstrelApplication exists, after gtest takes its flags.
 */
#include "app/OstrelApplication.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    OstrelApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
