#pragma once

#include <QString>
#include <QStringList>

namespace qam {

// Patient data is for the clinic's accounts only: files the program and its tools create are 0660 and folders
// 0770, for the group that owns the clinic's folder (the package's "qamchart"; a folder marked setgid, 2770,
// passes its group on). Called once at the start of every program.
void KeepNewFilesFromOthers();

// Files and folders under `root` that any account may read (at most `limit` of them, in path order).
QStringList WorldReadable(const QString &root, int limit = 20);

} // namespace qam
