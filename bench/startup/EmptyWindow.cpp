// The reference for the program's start-up, idle CPU and memory: a fixed-size main window
// of the program's size with a menu bar and a 2-second timer that does nothing.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setFixedSize(564, 423);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(2000);
    window.show();
    return application.exec();
}
