// Saves the whole X screen, or one window of it, as a PNG:
//   zellport_grab_screen out.png [window id]
//   zellport_grab_screen out.png X Y WIDTH HEIGHT   (a part of the screen, as a window
//   there shows with whatever covers it)
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: %s out.png [window id | X Y WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    QPixmap picture;
    if (screen != nullptr && argc == 6) {
        picture = screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    } else if (screen != nullptr) {
        picture = screen->grabWindow(argc == 3 ? std::strtoull(argv[2], nullptr, 0) : 0);
    }
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot grab the screen into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
