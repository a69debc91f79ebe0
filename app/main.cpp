#include <QApplication>

#include "app/CSwitchApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    CSwitchApp app(arguments);
    // A start that ends early still runs the exit hook, which releases what it took.
    if (!app.InitInstance()) return app.ExitInstance();
    application.exec();
    return app.ExitInstance();
}
