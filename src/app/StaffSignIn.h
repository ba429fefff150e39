#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qam {

// Asks the person who starts working at the workstation for the user number and password of the users table.
// The password is compared as the holiday tab compares it (every character, whatever the first difference) and is
// neither shown nor kept. Accepted once a person is signed in; "종료" ends the program instead (result
// `EndProgram`). Esc does nothing: nobody works here unsigned.
class StaffSignIn : public QDialog {
    Q_OBJECT
public:
    static constexpr int EndProgram = 2;

    explicit StaffSignIn(QWidget *parent = nullptr);

    QLineEdit *userNumber = nullptr;
    QLineEdit *password = nullptr;
    QLabel *refusal = nullptr; // why the last try was refused
    QPushButton *signInButton = nullptr;
    QPushButton *endButton = nullptr;

    // Checks what was typed; signs the person in and accepts, else says why and keeps asking.
    void trySignIn();

public slots:
    void reject() override {}
};

} // namespace qam
