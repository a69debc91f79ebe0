// Saves the whole X screen, or one window of it, as a PNG:
//   zellport_grab_screen out.png [window id]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s out.png [window id]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || !screen->grabWindow(argc == 3 ? std::strtoull(argv[2], nullptr, 0) : 0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot grab the screen into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
