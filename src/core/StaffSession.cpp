/*
 * Keeps the signed-in person in one static record. Someone counts as signed in only while their
 * trimmed user number is non-empty, and both staff settings are read from the setup texts on every
 * call.
 */
#include "StaffSession.h"

#include "Setup.h"

namespace qam::StaffSession {

namespace {
struct Person {
    QString number;
    QString name;
};
Person &current()
{
    static Person person;
    return person;
}
} // namespace

bool Required()
{
    return Setup::text(Setup::StaffSignInCode) == QStringLiteral("1");
}

int IdleMinutes()
{
    bool read = false;
    const int minutes = Setup::text(Setup::StaffIdleMinutesCode).toInt(&read);
    // "", "abc" or "-5" all give 10, while "0" gives 0.
    return read && minutes >= 0 ? minutes : 10;
}

void SignIn(const QString &userNumber, const QString &name)
{
    current() = {userNumber.trimmed(), name.trimmed()};
}

void SignOut()
{
    current() = {};
}

bool SignedIn()
{
    return !current().number.isEmpty();
}

QString Person()
{
    return SignedIn() ? QStringLiteral("%1 %2").arg(current().number, current().name).trimmed() : QString();
}

} // namespace qam::StaffSession
