#include <gtest/gtest.h>

#include <QApplication>

// Tests of the windows link ostrel_app_test_main instead, which runs them under the program's
// own application object.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
