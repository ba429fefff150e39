/*
 * Signs a staff member in at this workstation: trySignIn looks the user number up with UserSignIn,
 * checks the password only when the number is on file, clears the password field on every try, and
 * when it succeeds records the person in StaffSession before accepting. The end button closes the
 * dialog with the result EndProgram, and reject() is overridden to do nothing, so Esc does not
 * close the dialog.
 */
#include "StaffSignIn.h"

#include "codedata/HolidaySchedule.h"
#include "core/StaffSession.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qam {

StaffSignIn::StaffSignIn(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("직원 로그인"));
    setModal(true);
    userNumber = new QLineEdit(this);
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    refusal = new QLabel(this);
    refusal->setStyleSheet(QStringLiteral("color: #b00000"));
    signInButton = new QPushButton(QStringLiteral("로그인"), this);
    signInButton->setDefault(true);
    endButton = new QPushButton(QStringLiteral("종료"), this);
    endButton->setAutoDefault(false);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("사용자 번호"), userNumber);
    fields->addRow(QStringLiteral("암호"), password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(signInButton);
    buttons->addWidget(endButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("이 컴퓨터에서 일할 사람이 로그인합니다."), this));
    layout->addLayout(fields);
    layout->addWidget(refusal);
    layout->addLayout(buttons);
    connect(signInButton, &QPushButton::clicked, this, &StaffSignIn::trySignIn);
    connect(endButton, &QPushButton::clicked, this, [this] { done(EndProgram); });
    // Enter in the user number moves the focus to the password; qOverload picks the setFocus
    // overload that takes no arguments.
    connect(userNumber, &QLineEdit::returnPressed, password, qOverload<>(&QWidget::setFocus));
    userNumber->setFocus();
}

void StaffSignIn::trySignIn()
{
    UserSignIn check;
    const QString number = userNumber->text().trimmed();
    const bool onFile = check.lookUp(number);
    // A number that is not on file never reaches the password check, because && stops first.
    const bool accepted = onFile && check.accept(password->text());
    password->clear(); // never kept in the field, whatever the answer
    if (!accepted) {
        refusal->setText(onFile ? QStringLiteral("암호가 맞지 않습니다.") : QStringLiteral("등록되지 않은 사용자 번호입니다."));
        (onFile ? password : userNumber)->setFocus();
        return;
    }
    // The session gets the name from check before check.signOut() is called.
    StaffSession::SignIn(number, check.name());
    check.signOut(); // the password on file is forgotten
    refusal->clear();
    accept();
}

} // namespace qam
