#pragma once

#include <QString>

namespace qam {

// Who works at this workstation now. With staff sign-in on (setup code 393), a person signs in at the main menu
// with the user number and password of the users table, and every save, print and delete is recorded under that
// person; without it, the workstation's login stands for whoever works there.
namespace StaffSession {
// Whether the clinic has its staff sign in.
bool Required();
// Minutes without a key or a click before a signed-in person is signed out; 0: never.
int IdleMinutes();
void SignIn(const QString &userNumber, const QString &name);
void SignOut();
bool SignedIn();
// The person as the records name them: "3 김간호".
QString Person();
} // namespace StaffSession

} // namespace qam
