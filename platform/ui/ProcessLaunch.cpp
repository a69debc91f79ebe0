/*
 * Finds executables by name and starts programs that outlive the caller. FindOnPath yields either
 * an absolute path or nothing, which suits LaunchDetached, since that refuses a path that is not
 * absolute.
 */
#include "platform/ui/ProcessLaunch.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string_view>

namespace zp::ui {

bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QString path = QString::fromLocal8Bit(program.c_str());
    if (!QFileInfo(path).isAbsolute()) return false;
    QStringList args;
    // Arguments stay separate items with no shell between, so spaces and quotes in them need no
    // escaping.
    for (const auto& a : arguments) args << QString::fromLocal8Bit(a.c_str());
    QProcess process;
    process.setProgram(path);
    process.setArguments(args);
    // Inherited streams would tie the child to ours: a closed pipe kills it on its first write.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

std::string FindOnPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view rest(path);
    while (true) {
        std::size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        // An empty entry conventionally means the current directory, so it is skipped like a
        // relative one: with PATH "bin::/usr/bin" only /usr/bin is searched.
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate = std::string(dir) + "/" + name;
            QFileInfo info(QString::fromLocal8Bit(candidate.c_str()));
            // Folders can carry the execute bit too, hence the isFile test.
            if (info.isFile() && info.isExecutable()) return candidate;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

}  // namespace zp::ui
