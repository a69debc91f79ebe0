// The About box.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    QLabel* versionLabel() const { return version_; }
    QLabel* secondLine() const { return secondLine_; }
    QPushButton* okButton() const { return ok_; }

private:
    // Each of these widgets is created with the dialog as its parent, so Qt deletes them and no
    // cleanup is needed.
    QLabel* version_;
    QLabel* secondLine_;
    QPushButton* ok_;
};
