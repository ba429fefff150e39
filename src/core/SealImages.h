#pragma once

#include <QString>

namespace qam {

// The doctors' seals (도장) printed over the "(인)" of a certificate: one PNG per doctor in the clinic's folder,
// "seal/<licence number>.png". Paths and files only; whether a file is a picture is for the layers with QtGui.
namespace SealImages {

// The licence number as it names a seal: its digits only, any script's digits written 0-9 ("제 12,345 호" and
// "１２３４５" both give "12345"); empty when there are none.
QString LicenceDigits(const QString &licence);

// Where the seal of a licence number lives, whether or not it is there; empty for a licence without digits.
QString PathFor(const QString &licence);

// The seal of the clinic's doctor (the licence number of the setup) when its file is there; else empty.
QString ClinicDoctorSeal();

// Copies `source` in as the seal of `licence`, replacing the one there: the file's bytes, never a link to it,
// readable by the clinic's group (0640), put in place whole or not at all. Empty when done, else why not (in
// Korean, naming the file); `installed` receives the seal's path.
QString Install(const QString &licence, const QString &source, QString *installed = nullptr);

// Removes the seal of `licence`. Empty when done, else why not (there was none, or it could not be removed).
QString Remove(const QString &licence, QString *removed = nullptr);

} // namespace SealImages
} // namespace qam
