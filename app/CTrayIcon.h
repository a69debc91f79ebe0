// The program's icon in the desktop's system tray, where the desktop has one: a menu
// with each device on the switch ("Give to" a computer, "Release"), the window shown or
// hidden, "Keep running when the window is closed" and quit. The device entries make
// the same drag as the mouse, through the view.
#pragma once

#include <QObject>

#include <memory>
#include <string>

class CSwitchApp;
class QMenu;
class QSystemTrayIcon;

class CTrayIcon : public QObject {
public:
    static constexpr const char* kKeepRunningText = "Keep running when the window is closed";

    explicit CTrayIcon(CSwitchApp& app);
    ~CTrayIcon() override;
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    void Show();
    // The menu as it is about to open, built afresh from the model.
    QMenu& menu();
    void FillMenu();
    // A desktop notification from the icon.
    void ShowMessage(const std::string& title, const std::string& text);

private:
    void AddDeviceEntries();

    CSwitchApp& app_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};
