// Real program windows started by a test in place of the process launch: each is ended
// when the test ends, whatever happened in it.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <signal.h>

#include <map>
#include <string>
#include <vector>

class LaunchedWindows {
public:
    LaunchedWindows() = default;
    LaunchedWindows(const LaunchedWindows&) = delete;
    LaunchedWindows& operator=(const LaunchedWindows&) = delete;
    ~LaunchedWindows() {
        for (qint64 pid : pids) ::kill(pid_t(pid), SIGTERM);
    }

    // Starts program with the arguments and these variables added to the environment.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::map<QString, QString>& variables = {}) {
        QProcess process;
        process.setProgram(QString::fromStdString(program));
        QStringList args;
        for (const auto& a : arguments) args << QString::fromStdString(a);
        process.setArguments(args);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : variables) env.insert(name, value);
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        qint64 pid = 0;
        if (!process.startDetached(&pid)) return false;
        pids.push_back(pid);
        return true;
    }
    bool Running(std::size_t i) const { return i < pids.size() && ::kill(pid_t(pids[i]), 0) == 0; }

    std::vector<qint64> pids;
};
