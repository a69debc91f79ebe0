// zellport-bitmap-painter --out DIR [--sheet PREFIX] [--icons DIR]
// Draws every picture of the program into DIR as <id>.bmp at its exact size and colour
// depth and as <id>@2x.bmp at twice the size, optionally contact sheets of them (PREFIX-1.png ...), and the program icon as PNGs and SVG.
#include <cstdio>
#include <map>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include "BmpWriter.h"
#include "ContactSheet.h"
#include "DiscPicture.h"
#include "MonitorPicture.h"
#include "PictureCatalogue.h"
#include "ProgramIcon.h"
#include "model/PictureTable.h"

namespace {

// Chooses the painter by subject. Monitors and the backdrop are special cases and every other
// subject, PlainDisc included, is drawn as a disc, so a new subject becomes a disc unless it gets
// a branch here.
QImage Paint(const zp::tools::PictureRecipe& recipe, int scale) {
    using zp::tools::Subject;
    if (recipe.subject == Subject::Monitor) return zp::tools::PaintMonitorPicture(recipe, scale);
    if (recipe.subject == Subject::Backdrop) {
        QImage white(recipe.width * scale, recipe.height * scale, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }
    return zp::tools::PaintDiscPicture(recipe, scale);
}

// Replaces an existing file. A failed open or a short write is reported on stderr and returned as
// false, which callers turn into exit code 1.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "zellport-bitmap-painter: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Exit code 2 marks a wrong command line, apart from the 1 used when creating or writing something
// fails.
int Usage() {
    std::fprintf(stderr, "usage: zellport-bitmap-painter --out DIR [--sheet PREFIX] [--icons DIR]\n");
    return 2;
}

}  // namespace

// Runs in a fixed order: options, output directory, pictures, then contact sheets and icons if
// asked for. The first failure ends the run, and files written before it stay in place.
int main(int argc, char** argv) {
    // Text on the contact sheet needs fonts, which need a GUI application.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Qt picks its platform plugin while this object is constructed, so the environment variable
    // must be set before it.
    QGuiApplication app(argc, argv);
    QString out, sheet, icons;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Every option takes a value, so a last word standing alone is an error. This check also
        // keeps args[++i] below within the list. A repeated option keeps its last value.
        if (i + 1 >= args.size()) return Usage();
        if (args[i] == "--out") out = args[++i];
        else if (args[i] == "--sheet") sheet = args[++i];
        else if (args[i] == "--icons") icons = args[++i];
        else return Usage();
    }
    if (out.isEmpty()) return Usage();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "zellport-bitmap-painter: cannot create %s\n", qPrintable(out));
        return 1;
    }

    // Keeps the normal-size pictures by id for the contact sheets; the double-size ones are only
    // written to disk.
    std::map<int, QImage> painted;
    const auto recipes = zp::tools::Catalogue();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const QImage picture = Paint(recipes[i], 1);
        painted[recipes[i].id] = picture;
        const QByteArray bmp = zp::tools::EncodeBmp(picture, recipes[i].bitsPerPixel, zp::tools::KeyGreen());
        // The name is taken from the same position in kPictures, which the check in
        // PictureCatalogue.cpp makes valid. Its length is passed along, so the text needs no
        // terminating zero.
        const QString file = QString::fromLatin1(kPictures[i].file.data(), static_cast<qsizetype>(kPictures[i].file.size()));
        if (!WriteFile(QDir(out).filePath(file), bmp)) return 1;
        // The same picture drawn at twice the size, for screens of twice the density.
        const QByteArray bmp2x = zp::tools::EncodeBmp(Paint(recipes[i], 2), recipes[i].bitsPerPixel, zp::tools::KeyGreen());
        QString file2x = file;
        file2x.replace(QLatin1String(".bmp"), QLatin1String("@2x.bmp"));
        if (!WriteFile(QDir(out).filePath(file2x), bmp2x)) return 1;
    }
    if (!sheet.isEmpty()) {
        const std::vector<QImage> pages = zp::tools::PaintContactSheets(painted);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Pages are numbered from 1. The prefix may include a directory, but it must already
            // exist, since only the --out and --icons directories are created here.
            const QString path = QStringLiteral("%1-%2.png").arg(sheet).arg(i + 1);
            if (!pages[i].save(path, "PNG")) {
                std::fprintf(stderr, "zellport-bitmap-painter: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    if (!icons.isEmpty()) {
        if (!QDir().mkpath(icons)) return 1;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            if (!zp::tools::PaintProgramIcon(size).save(QDir(icons).filePath(QStringLiteral("zellport-%1.png").arg(size)), "PNG"))
                return 1;
        if (!WriteFile(QDir(icons).filePath("zellport.svg"), zp::tools::ProgramIconSvg().toUtf8())) return 1;
    }
    return 0;
}
