// The view's tests draw text and widgets, so they run inside a QApplication. Off screen
// there are four screens of device pixel ratios 1 (the first, where windows open), 1.25,
// 1.5 and 2, so one run paints at each.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ZELLPORT_VIEW_SCREENS);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
